/*
 * A finished official run is kept in the pending queue first, then submitted, and polled if the
 * server is still verifying. Queue entries are removed only on a definite answer, so an
 * interrupted step leaves its entry behind. Visibility of the result card is tested anew after
 * each wait and decides what is shown, while the queue is updated whether or not the card is up.
 */
#include "src/gameplay/flows/run_verification_flow.h"

#include "engine/core/scene_tree.h"
#include "src/data/event_table.h"
#include "src/gameplay/flows/home_refresh_flow.h"
#include "src/gameplay/main.h"
#include "src/services/online_service.h"
#include "src/services/verdict.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/result_card_screen.h"

namespace zenvar {

using engine::Json;

namespace {

constexpr std::string_view DEFAULT_SUBMISSION_ERROR = "network_error";

}  // namespace

RunVerificationFlow::RunVerificationFlow() : OnlineFlow(std::string(NODE_NAME)) {}

OnlineService* RunVerificationFlow::online() const {
    return service<OnlineService>();
}

ResultCardScreen* RunVerificationFlow::result_card() const {
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<ResultCardScreen>() : nullptr;
}

bool RunVerificationFlow::is_visible(const std::string& mode_code,
                                     const std::string& run_id) const {
    // True implies that result_card() is not null, which is why callers use it without a check of
    // their own.
    return stage().main != nullptr && result_card() != nullptr &&
           is_official_result_visible(*stage().main, mode_code, run_id);
}

void RunVerificationFlow::keep_submission(const Json& submission) {
    if (OnlineService* service = online()) {
        service->queue_official_submission(submission);
    }
}

void RunVerificationFlow::verify_finished_run(const RunResult& result) {
    if (tree() == nullptr || result.run_id.empty() || result.submission.empty()) {
        return;
    }
    // The coroutine gets its own copies, because result is a reference that may be gone by the
    // time the reply arrives.
    tree()->spawn(submit(result.submission, result.run_id, std::string(result.mode_code)), this);
}

engine::Task<void> RunVerificationFlow::submit(Json submission, std::string run_id,
                                               std::string mode_code) {
    OnlineService* service = online();
    if (service == nullptr) {
        co_return;
    }
    // Already queued as the run ended: a reply that never comes leaves it to the retry.
    if (is_visible(mode_code, run_id)) {
        result_card()->show_verification_pending();
    }
    const Response reply = co_await service->runs().submit_official_run(submission);
    const bool visible = is_visible(mode_code, run_id);
    if (!reply.ok) {
        // A temporary failure keeps the queued submission for a later retry, and the card is told
        // that it was saved. Any other failure is final, so the entry is removed.
        const bool saved = reply.is_temporary_failure();
        if (!saved) {
            service->clear_pending_official_submission(run_id);
        }
        if (visible) {
            result_card()->show_submission_error(
                reply.error.empty() ? DEFAULT_SUBMISSION_ERROR : std::string_view(reply.error),
                saved);
        }
        co_return;
    }
    // The server has the run now; from here on only its verification can be outstanding.
    service->clear_pending_official_submission(run_id);
    const Verdict verdict = Verdict::from_reply(reply.data_or_empty());
    if (verdict.status() == Verdict::Status::VERIFYING) {
        // Queued before polling starts, so leaving the card at any point still leaves the
        // verification on record.
        service->queue_official_verification(run_id, mode_code);
        if (visible) {
            result_card()->show_verification_pending();
            co_await poll(run_id, mode_code);
        }
        co_return;
    }
    settle(verdict, mode_code, run_id, true);
}

engine::Task<void> RunVerificationFlow::poll(std::string run_id, std::string mode_code) {
    // 14 polls, each after a 3 s wait: about 42 s plus reply times before giving up.
    for (int attempt = 0; attempt < STATUS_POLLS; ++attempt) {
        co_await tree()->wait_seconds(STATUS_POLL_WAIT_S);
        OnlineService* service = online();
        if (service == nullptr || !is_visible(mode_code, run_id)) {
            co_return;
        }
        const Response reply = co_await service->runs().fetch_official_run_status(run_id);
        const Verdict verdict = Verdict::from_reply(reply.data_or_empty());
        // A failed request and an undecided verdict are treated alike: both go on to the next
        // poll.
        if (!reply.ok || !verdict.is_decided()) {
            continue;
        }
        service->clear_pending_official_verification(run_id);
        settle(verdict, mode_code, run_id, false);
        co_return;
    }
    // The queued verification is left in place here, and the card says that the verdict will come
    // later.
    if (is_visible(mode_code, run_id)) {
        result_card()->show_verification_deferred();
    }
}

void RunVerificationFlow::settle(const Verdict& verdict, const std::string& mode_code,
                                 const std::string& run_id, bool refresh_after_rejection) {
    if (is_visible(mode_code, run_id)) {
        result_card()->apply_verified_result(verdict.body());
    }
    // A rejection found by polling changes nothing on the server's side worth showing.
    if (verdict.status() == Verdict::Status::VERIFIED || refresh_after_rejection) {
        rewards_received.emit(verdict.rewards());
        home_refresh_wanted.emit();
    }
}

}  // namespace zenvar
