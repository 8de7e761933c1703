#pragma once

#include <string>
#include <string_view>

#include "engine/core/task.h"
#include "src/gameplay/flows/online_flow.h"

namespace zenvar {

class GameUI;
class OnlineService;
class PublicProfileScreen;
class RankingsScreen;
struct Response;

// The public profiles road: opens a profile (the player's own for an empty id), searches
// profiles by nickname, shows the supporters hall, saves the own message and link, sends a
// reaction, looks up a profile's link for the external-link question and reports a profile.
// Open, search, hall, save and reaction run one at a time; link and report run beside them.
// A reply is shown only while what it was made for is still in front of the player in the
// same event (the profile screen with that profile, or the rankings for a search), else it is
// dropped.
class PublicProfileFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "PublicProfileFlow";
    static constexpr int64_t SEARCH_LIMIT = 10;
    static constexpr int64_t SUPPORTERS_LIMIT = 25;
    static constexpr std::string_view NOT_FOUND = "public_profile_not_found";
    static constexpr std::string_view NETWORK_UNAVAILABLE = "network_unavailable";
    static constexpr std::string_view UPDATE_FAILED = "profile_update_failed";
    static constexpr std::string_view LINK_UNAVAILABLE = "profile_link_unavailable";
    static constexpr std::string_view REPORT_FAILED = "profile_report_failed";
    static constexpr std::string_view REACTION_FAILED = "profile_reaction_failed";
    static constexpr std::string_view REPORT_RECEIVED_KEY = "REPORT_RECEIVED";

    PublicProfileFlow();

    void open_profile(std::string profile_id);
    void search(std::string query);
    void open_supporters_hall();
    void save_own_profile(std::string message, std::string external_url);
    void react(std::string profile_id, std::string reaction);
    void open_link(std::string profile_id);
    void report(std::string profile_id, std::string reason);

  protected:
    void connect_intents(GameUI& ui) override;

  private:
    // Runs one call of the open-search-save group, then a profile open that came meanwhile.
    engine::Task<void> then_open_waiting(engine::Task<void> work);
    engine::Task<void> fetch_profile(std::string profile_id);
    engine::Task<void> fetch_search(std::string query);
    engine::Task<void> fetch_hall();
    engine::Task<void> send_save(std::string message, std::string external_url);
    engine::Task<void> send_reaction(std::string profile_id, std::string reaction);
    engine::Task<void> resolve_link(std::string profile_id);
    engine::Task<void> send_report(std::string profile_id, std::string reason);
    // While the profile screen shows the profile it shows now, in the same event.
    StaleReplyGuard::Expectation profile_still_shown() const;
    StaleReplyGuard::Expectation rankings_still_shown() const;
    OnlineService* online() const;
    PublicProfileScreen* profile_screen() const;
    RankingsScreen* rankings() const;

    // A profile the player opened while another call of the group was out.
    std::string waiting_profile_id_;
    StaleReplyGuard link_guard_;
    StaleReplyGuard report_guard_;
};

}  // namespace zenvar
