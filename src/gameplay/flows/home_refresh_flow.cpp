/*
 * Fetches the active event's home state, spreads it over the home screen, the result card and the
 * profile listeners, starts the queue retries and then walks the other events for their hub cards.
 * Each refresh takes a serial, and answers are compared with the newest one after a wait. A retry
 * that settled something awaits refresh itself, so the two flags decide whether that inner refresh
 * may start the same retry again.
 */
#include "src/gameplay/flows/home_refresh_flow.h"

#include "engine/core/scene_tree.h"
#include "engine/core/strings.h"
#include "src/data/event_table.h"
#include "src/gameplay/main.h"
#include "src/services/online_service.h"
#include "src/services/verdict.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/screens/world_hub_screen.h"

namespace zenvar {

using engine::Json;

namespace {

constexpr std::string_view STALE_MODE_ERROR = "stale_mode_response";

Verdict verdict_of(const Response& response) {
    return Verdict::from_reply(response.data_or_empty());
}

}  // namespace

bool is_official_result_visible(const Main& main, std::string_view mode_code,
                                std::string_view run_id) {
    // An empty run id never matches, so a finished practice run, whose id is empty too, is not
    // taken for an official result.
    const EventSession* session = main.session_of(event_or_climb(mode_code).code);
    return session != nullptr && !run_id.empty() && session->state() == RunState::GAME_OVER &&
           session->current_run_id() == run_id;
}

HomeRefreshFlow::HomeRefreshFlow() : OnlineFlow(std::string(NODE_NAME)) {}

// Without a main controller the climb counts as the active event.
std::string HomeRefreshFlow::active_mode_code() const {
    return stage().main != nullptr ? stage().main->active_mode_code()
                                   : std::string(CLIMB_EVENT_CODE);
}

OnlineService* HomeRefreshFlow::online() const {
    return service<OnlineService>();
}

void HomeRefreshFlow::refresh_online_home() {
    if (tree() != nullptr) {
        tree()->spawn(refresh(), this);
    }
}

EventHomeScreen* HomeRefreshFlow::home_screen() const {
    return ui() != nullptr ? ui()->screen_as<EventHomeScreen>() : nullptr;
}

ResultCardScreen* HomeRefreshFlow::result_card() const {
    return ui() != nullptr ? ui()->screen_as<ResultCardScreen>() : nullptr;
}

bool HomeRefreshFlow::is_current(const std::string& mode_code, int64_t serial) const {
    // The serial catches a newer refresh; the mode code catches an event change that has not
    // started one yet.
    return serial == serial_ && active_mode_code() == mode_code;
}

engine::Task<void> HomeRefreshFlow::refresh() {
    // Taken before the first wait: with serial_ at 4 this refresh holds 5, and it turns stale as
    // soon as another raises serial_ to 6.
    const int64_t serial = ++serial_;
    const std::string mode_code = active_mode_code();
    OnlineService* service = online();
    if (service == nullptr) {
        if (EventHomeScreen* home = home_screen()) {
            home->show_online_unavailable();
        }
        co_return;
    }
    const Response reply = co_await service->live_ops().fetch_home_state();
    if (!is_current(mode_code, serial)) {
        co_return;
    }
    // An answer for the account deleted while it was on its way shows nothing of it.
    if (service->has_locally_deleted_account()) {
        if (EventHomeScreen* home = home_screen()) {
            home->show_account_deleted();
        }
        co_return;
    }
    if (!reply.ok) {
        EventHomeScreen* home = home_screen();
        // A stale-mode reply leaves the home as it stands, since it does not mean that the server
        // is out of reach.
        if (home == nullptr || reply.error == STALE_MODE_ERROR) {
            co_return;
        }
        home->show_online_unavailable();
        tell_unsendable_runs(*service);
        co_return;
    }
    if (EventHomeScreen* home = home_screen()) {
        home->show_online_home(reply.data);
    }
    // Emitted whether or not there is a home screen, because the figures need their looks either
    // way.
    profile_received.emit(
        engine::get_object(engine::get_object(reply.data, "profile"), "cosmetics"),
        engine::get_object(reply.data, "rewards"));
    // Both counts are read once, so the numbers on the card and the decisions to retry below
    // agree.
    const size_t submissions = service->get_pending_submission_count();
    const size_t verifications = service->get_pending_verification_count();
    if (ResultCardScreen* card = result_card()) {
        card->show_official_queue_status(static_cast<int64_t>(submissions),
                                         static_cast<int64_t>(verifications));
    }
    tell_unsendable_runs(*service);
    // Spawned rather than awaited, so the hub walk below does not wait for the queue. The flag
    // matters because retry_submissions comes back through here while its own pass is still open.
    if (submissions > 0 && !retrying_submissions_) {
        tree()->spawn(retry_submissions(), this);
    }
    if (verifications > 0 && !retrying_verifications_) {
        tree()->spawn(retry_verifications(), this);
    }
    co_await fetch_hub_summaries(mode_code, serial);
}

void HomeRefreshFlow::tell_unsendable_runs(OnlineService& service) {
    // The card is looked up before the count is taken, so a notice that is told once is not used
    // up with nowhere to show it.
    ResultCardScreen* card = result_card();
    if (card == nullptr) {
        return;
    }
    if (const size_t unsendable = service.take_unsendable_run_count(); unsendable > 0) {
        card->show_official_runs_unsendable(static_cast<int64_t>(unsendable));
    }
}

// Asks for one event at a time and skips the active one, which refresh has already shown. A failed
// reply leaves that event's card alone and the walk goes on. Only the serial is compared here, so
// changing the event without a new refresh does not stop it. The mode is taken by value to live in
// the coroutine across the waits.
engine::Task<void> HomeRefreshFlow::fetch_hub_summaries(std::string active_mode, int64_t serial) {
    for (std::string_view code : RELEASED_EVENT_CODES) {
        OnlineService* service = online();
        if (code == active_mode || service == nullptr) {
            continue;
        }
        // Arguments of an awaited call are kept in named locals: GCC 12 mishandles temporaries
        // made inside a co_await expression.
        std::string mode_code(code);
        const Response reply = co_await service->live_ops().fetch_home_state_for_mode(mode_code);
        // A newer refresh walks the cards again with fresher answers.
        if (serial != serial_) {
            co_return;
        }
        WorldHubScreen* hub = ui() != nullptr ? ui()->screen_as<WorldHubScreen>() : nullptr;
        if (reply.ok && hub != nullptr) {
            hub->set_mode_hub_summary(code, reply.data);
        }
    }
}

HomeRefreshFlow::SubmissionTally HomeRefreshFlow::tally(
    const std::vector<SubmissionRetryResult>& results) {
    SubmissionTally counted;
    for (const SubmissionRetryResult& result : results) {
        if (result.still_pending || !result.response.ok) {
            continue;
        }
        const Verdict verdict = verdict_of(result.response);
        // Refusal is tested first, so a reply that has the status VERIFIED but counts as a refusal
        // is not added to the accepted ones. A status that fits neither branch is not counted.
        if (verdict.is_refusal()) {
            // The old count is compared, so only the first refusal sets the reason: VERIFYING,
            // REJECTED, REJECTED gives accepted 1, rejected 2 and the reason of the second entry.
            if (counted.rejected++ == 0) {
                counted.rejection_reason = verdict.rejection_reason_or(DEFAULT_REJECTION_REASON);
            }
        } else if (verdict.status() == Verdict::Status::VERIFYING ||
                   verdict.status() == Verdict::Status::VERIFIED) {
            ++counted.accepted;
        }
    }
    return counted;
}

engine::Task<void> HomeRefreshFlow::retry_submissions() {
    OnlineService* service = online();
    if (service == nullptr) {
        co_return;
    }
    retrying_submissions_ = true;
    const std::vector<SubmissionRetryResult> results =
        co_await service->runs().retry_pending_official_submissions();
    const SubmissionTally counted = tally(results);
    // Read before the refresh, so the message at the end tells what this pass left behind.
    const auto remaining = static_cast<int64_t>(service->get_pending_submission_count());
    if (counted.accepted > 0 || counted.rejected > 0) {
        // The flag stays up during this refresh. If 2 of 3 queued runs were settled, the refresh
        // finds 1 waiting but starts no second pass over it.
        co_await refresh();
    }
    retrying_submissions_ = false;
    // Told after the refresh, which writes its own queue status to the same card.
    if (ResultCardScreen* card = result_card()) {
        card->show_official_submission_retry_result(counted.accepted, counted.rejected, remaining,
                                                    counted.rejection_reason);
    }
}

engine::Task<void> HomeRefreshFlow::retry_verifications() {
    OnlineService* service = online();
    if (service == nullptr) {
        co_return;
    }
    retrying_verifications_ = true;
    const std::vector<VerificationRetryResult> results =
        co_await service->runs().retry_pending_official_verifications();
    int64_t resolved = 0;
    for (const VerificationRetryResult& result : results) {
        const Verdict verdict = verdict_of(result.response);
        // Undecided entries and failed replies do not count as resolved, so a pass that settles
        // nothing causes no refresh.
        if (!result.response.ok || !verdict.is_decided()) {
            continue;
        }
        ++resolved;
        // An entry without a mode code is treated as a climb run.
        const std::string mode =
            result.mode_code.empty() ? std::string(CLIMB_EVENT_CODE) : result.mode_code;
        // The verdict goes on the card only while that very run is showing; a later run's result
        // must not be overwritten. The entry counts as resolved in both cases.
        if (stage().main != nullptr &&
            is_official_result_visible(*stage().main, mode, result.run_id) &&
            result_card() != nullptr) {
            result_card()->apply_verified_result(verdict.body());
        }
        // Outside the test above, because rewards are due even when the player has left the
        // result.
        if (verdict.status() == Verdict::Status::VERIFIED) {
            rewards_received.emit(verdict.rewards());
        }
    }
    // Lowered before the refresh, unlike the submissions flag, so the refresh may start another
    // pass for entries still waiting. Such a chain ends with the first pass that resolves nothing.
    retrying_verifications_ = false;
    if (resolved > 0) {
        co_await refresh();
        if (ResultCardScreen* card = result_card()) {
            card->show_official_verification_updated();
        }
    }
}

}  // namespace zenvar
