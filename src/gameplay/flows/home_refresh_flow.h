#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/records/json.h"
#include "src/gameplay/flows/online_flow.h"

namespace zenvar {

class EventHomeScreen;
class OnlineService;
class ResultCardScreen;
struct SubmissionRetryResult;

// The online home refresh: brings the event home and the world hub up to date with the game
// server (the home state of the active event, the looks and reward flags for every figure, the
// counts of official runs waiting on this device, then a short home state of every other
// released event for the hub cards), and starts a retry of each waiting queue. The main
// controller starts it at start-up (deferred), on event selection, the world hub and home
// buttons, after leaving a run and after an abandoned official run; it runs on by itself while
// the player stays. A refresh is never refused while another is out (the player may have
// changed event meanwhile): the newest one's answer is shown, an older one's or one for an
// event the player left is dropped. Without the server the event home shows its offline state.
class HomeRefreshFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "HomeRefreshFlow";
    static constexpr std::string_view DEFAULT_REJECTION_REASON = "validation_failed";

    // What one pass over the pending submissions came to, as the home status line tells it.
    struct SubmissionTally {
        int64_t accepted = 0;
        int64_t rejected = 0;
        std::string rejection_reason;
    };

    HomeRefreshFlow();

    // Starts a refresh; the caller goes on at once.
    virtual void refresh_online_home();
    // A refresh the caller waits for.
    engine::Task<void> refresh();

    bool retrying_submissions() const { return retrying_submissions_; }
    bool retrying_verifications() const { return retrying_verifications_; }

    // Decides each settled entry by its status first: "REJECTED" is rejected, "VERIFYING" is
    // accepted (still being checked is not a rejection), "VERIFIED" is accepted unless its
    // `verified` says false. Entries still pending or whose reply failed count for neither.
    static SubmissionTally tally(const std::vector<SubmissionRetryResult>& results);

    // The equipped looks (cosmetic loadout) and reward flags of the player, for every figure.
    engine::Signal<engine::Json, engine::Json> profile_received;
    // New reward flags after a verified run.
    engine::Signal<engine::Json> rewards_received;

  private:
    engine::Task<void> retry_submissions();
    engine::Task<void> retry_verifications();
    engine::Task<void> fetch_hub_summaries(std::string active_mode, int64_t serial);
    // Tells the player once of queued runs found at start that can no longer be sent.
    void tell_unsendable_runs(OnlineService& service);
    bool is_current(const std::string& mode_code, int64_t serial) const;
    std::string active_mode_code() const;
    OnlineService* online() const;
    GameUI* ui() const { return stage().game_ui; }
    EventHomeScreen* home_screen() const;
    ResultCardScreen* result_card() const;

    // Serial of the newest refresh started; an older one's answer is stale.
    int64_t serial_ = 0;
    bool retrying_submissions_ = false;
    bool retrying_verifications_ = false;
};

// Whether the result card still shows the official run `run_id` of that event: its session has
// finished a run and that run is the one submitted.
bool is_official_result_visible(const Main& main, std::string_view mode_code,
                                std::string_view run_id);

}  // namespace zenvar
