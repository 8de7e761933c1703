#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/records/json.h"
#include "src/gameplay/flows/online_flow.h"

namespace engine {
class ProjectSettings;
}  // namespace engine

namespace zenvar {

class GameUI;
class OnlineService;
class RankedProfileScreen;
class RankingsScreen;
struct Response;

// The rankings road: opens the active event's rankings (the world and country top lists, the
// player's own showcases, then the places around the player), saves a showcase, looks up a
// showcase's link for the external-link question, reports a showcase, and edits the player's
// own ranked profile. A rankings load or showcase save runs one at a time; every reply is shown
// only while the screen it was made for is still in front of the player in the same event
// (and no run plays), else it is dropped. A development build with "online/test_ranking_preview"
// set shows a fixed preview instead of server data.
class RankingsFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "RankingsFlow";
    static constexpr std::string_view PREVIEW_SETTING = "online/test_ranking_preview";
    static constexpr int64_t TOP_LIST_LIMIT = 20;
    static constexpr int64_t NEIGHBOURHOOD_LIMIT = 5;
    // Only a player ranked below this place gets the places around them.
    static constexpr int64_t NEIGHBOURHOOD_AFTER_RANK = 20;
    // Places shown above the player's own in a neighbourhood list.
    static constexpr int64_t NEIGHBOURS_ABOVE = 2;
    static constexpr std::string_view NETWORK_UNAVAILABLE = "network_unavailable";
    static constexpr std::string_view SHOWCASE_UPDATE_FAILED = "showcase_update_failed";
    static constexpr std::string_view SHOWCASE_LINK_UNAVAILABLE = "showcase_link_unavailable";
    static constexpr std::string_view SHOWCASE_REPORT_FAILED = "showcase_report_failed";
    static constexpr std::string_view PROFILE_UPDATE_FAILED = "profile_update_failed";
    static constexpr std::string_view REPORT_RECEIVED_KEY = "REPORT_RECEIVED";
    static constexpr std::string_view PREVIEW_STATUS_KEY = "TEST_RANKING_PREVIEW";

    // `settings` decides the test preview; null: never.
    explicit RankingsFlow(const engine::ProjectSettings* settings = nullptr);

    // The first of a neighbourhood list for a rank: two places above the player's own, so the
    // player stands third of five.
    static int64_t neighbour_offset(int64_t rank);
    // The fixed rankings of the preview: {home, world, country}.
    static engine::Json build_test_ranking_preview(std::string_view mode_code,
                                                   std::string_view country_code);
    bool uses_test_preview() const;

    // The rankings button; nothing while a rankings load or save is in flight.
    void open_rankings();
    // The player left the rankings: every answer still on its way is dropped.
    void close();
    void save_showcase(std::string role, std::optional<std::string> message,
                       std::optional<std::string> external_url);
    void open_showcase_link(std::string showcase_id);
    void report_showcase(std::string showcase_id, std::string reason);

    // The ranked profile form for the player's own profile: opened from the profile last drawn
    // at once, then from the server's record; in the preview only from the profile drawn, with
    // the preview's notice.
    void edit_ranked_profile();
    // The form's save, taken only while the form was opened here for editing.
    void submit_ranked_profile(std::string nickname, std::string country_code);
    void cancel_ranked_profile_edit();
    bool is_editing_ranked_profile() const { return editing_profile_; }
    int64_t ranking_serial() const { return ranking_serial_; }

    // The player left the rankings for the event home.
    engine::Signal<> return_wanted;

  protected:
    void connect_intents(GameUI& ui) override;

  private:
    engine::Task<void> load();
    engine::Task<void> load_neighbourhoods(engine::Json home_state, std::string mode_code,
                                           int64_t serial);
    engine::Task<void> save(std::string role, std::optional<std::string> message,
                            std::optional<std::string> external_url);
    engine::Task<void> resolve_link(std::string showcase_id);
    engine::Task<void> report(std::string showcase_id, std::string reason);
    engine::Task<void> fetch_profile_for_edit(int64_t serial);
    engine::Task<void> save_ranked_profile(int64_t serial, std::string nickname,
                                           std::string country_code);
    void show_preview();
    bool neighbourhood_current(int64_t serial, const std::string& mode_code) const;
    // While `screen` shows in the same event and no run plays.
    StaleReplyGuard::Expectation showing(ScreenId screen) const;
    bool still_showing(ScreenId screen, const std::string& mode_code) const;
    ScreenId top_visible_screen() const;
    std::string active_mode() const;
    OnlineService* online() const;
    RankingsScreen* rankings() const;
    RankedProfileScreen* profile_form() const;

    const engine::ProjectSettings* settings_;
    int64_t ranking_serial_ = 0;
    // The screen the running load expects: where it began, then the rankings once they show.
    ScreenId load_screen_ = ScreenId::Home;
    StaleReplyGuard link_guard_;
    StaleReplyGuard report_guard_;
    int64_t edit_serial_ = 0;
    bool editing_profile_ = false;
};

}  // namespace zenvar
