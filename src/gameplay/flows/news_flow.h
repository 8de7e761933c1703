#pragma once

#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/records/json.h"
#include "src/gameplay/flows/online_flow.h"

namespace zenvar {

class GameUI;
class LiveOpsScreen;
class OnlineService;

// The news road: opening news and rewards (live operations) and leaving it, the attendance,
// coupon and mail claims, the "seen" mark of an urgent announcement, and the one check for
// urgent announcements the main controller starts at start-up (deferred, after the home
// refresh). One news request at a time; a reply shows only while news and rewards is still in
// front of the player. After a successful claim the home is refreshed (the coins changed).
class NewsFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "NewsFlow";
    static constexpr std::string_view NETWORK_ERROR = "network_error";

    // Where news and rewards was opened from, and so where BACK goes.
    enum class Origin { WorldHub, EventHome, Settings };

    NewsFlow();

    // Fetches the live operations once: the badges, and an urgent notice when one is due.
    // A failure shows nothing.
    virtual void check_urgent_announcements();

    // The badges again from the server, for the account now active (after a switch, a link
    // or a Google restore); no notice opens. A failure leaves the badges as they were.
    void refresh_summary();

    // Ignored while a news request is out. A repeated open while news shows (the language
    // changed) keeps where it was opened from.
    void open_live_ops();
    void close_live_ops();
    void claim_attendance();
    void redeem_coupon(std::string code);
    void claim_mail(std::string mail_id);
    void mark_announcement_seen(std::string announcement_id);

    Origin origin() const { return origin_; }

    // BACK: Main opens settings again, or shows the hub or the event home.
    engine::Signal<Origin> return_wanted;
    // A claim paid out: Main refreshes the home state.
    engine::Signal<> home_refresh_wanted;

  protected:
    void connect_intents(GameUI& ui) override;

  private:
    engine::Task<void> load();
    engine::Task<void> check(bool with_notice);
    engine::Task<void> attendance();
    engine::Task<void> coupon(std::string code);
    engine::Task<void> mail(std::string mail_id);
    engine::Task<void> seen(std::string announcement_id);
    OnlineService* online() const;
    LiveOpsScreen* screen() const;

    Origin origin_ = Origin::WorldHub;
};

}  // namespace zenvar
