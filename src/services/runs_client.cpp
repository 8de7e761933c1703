/*
 * Carries official runs to the server: a run is requested, submitted, and asked about until its
 * verdict is decided. The calls go through the session's authorized_request and answer a Response,
 * so refusals decided on the device and server replies reach the caller in one form. The two retry
 * passes reuse the same submit and status calls and work on queues held by the session. A
 * submission found to be VERIFYING is handed from the first queue to the second, where the
 * verification pass keeps asking for it.
 */
#include "src/services/runs_client.h"

#include <set>
#include <utility>

#include "engine/core/crypto.h"
#include "engine/core/scene_tree.h"
#include "engine/core/strings.h"
#include "engine/net/url_path.h"
#include "src/data/event_table.h"
#include "src/services/online_service.h"
#include "src/services/verdict.h"

namespace zenvar {

using engine::HttpMethod;
using engine::Json;

namespace {

// Reads through data_or_empty(), so a reply without data is judged as an empty object rather than
// as null.
Verdict verdict_of(const Response& response) {
    return Verdict::from_reply(response.data_or_empty());
}

// Run "r1" with the action "submit" gives /v1/runs/r1/submit.
engine::UrlPath run_path(const std::string& run_id, std::string_view action) {
    engine::UrlPath path("/v1/runs");
    path.segment(run_id).segment(action);
    return path;
}

// A resubmission's success is a run verdict only when its body names one of the verdict
// statuses; anything else came from a server in trouble (or a proxy in front of it), and a
// queued run must not leave its queue on it.
Response as_server_result(Response reply) {
    if (!reply.ok) {
        return reply;
    }
    if (reply.has_data() && verdict_of(reply).is_known()) {
        return reply;
    }
    // Status 0 makes is_temporary_failure() true, so a 200 that carries a web page is reported
    // like a lost connection and not like a refusal.
    return Response::refusal(0, std::string(RunsClient::MALFORMED_SERVER_RESULT));
}

std::string mode_of(const Json& entry) {
    const std::string mode = engine::get_string(entry, "modeCode");
    return mode.empty() ? std::string(OnlineService::DEFAULT_MODE_CODE) : mode;
}

}  // namespace

std::string_view RunsClient::physics_profile_for(std::string_view mode_code) {
    return event_or_climb(mode_code).request_physics_profile;
}

Response RunsClient::can_start_official_run() const {
    const std::string error =
        session_->get_runtime_operation_error(RuntimeControls::OPERATION_OFFICIAL_RUNS);
    if (!error.empty()) {
        return Response::refusal(0, error);
    }
    // `data` stays null here, so has_data() is false even though the answer is ok.
    Response open;
    open.ok = true;
    return open;
}

engine::Task<Response> RunsClient::request_official_run(std::string ad_reward_session_id,
                                                        std::string quick_start_method,
                                                        std::string quick_start_ad_session_id,
                                                        std::string ranked_attempt_method) {
    const std::string closed =
        session_->get_runtime_operation_error(RuntimeControls::OPERATION_OFFICIAL_RUNS);
    if (!closed.empty()) {
        co_return Response::refusal(503, closed);
    }
    Json body = Json::object();
    // The mode code and the physics profile are both read before the first suspension, so the two
    // describe the same event even if the active one changes while the request is in flight.
    body["modeCode"] = session_->active_mode_code();
    body["clientBuild"] = CLIENT_BUILD;
    body["physicsProfile"] = physics_profile_for(session_->active_mode_code());
    body["rankedAttemptMethod"] = ranked_attempt_method;
    if (!ad_reward_session_id.empty()) {
        body["adRewardSessionId"] = ad_reward_session_id;
    }
    body["quickStartMethod"] = quick_start_method;
    if (!quick_start_ad_session_id.empty()) {
        body["quickStartAdSessionId"] = quick_start_ad_session_id;
    }
    // One id for this request and its resend, so a server that already granted the first
    // attempt answers the same grant instead of charging a second one.
    const std::string client_request_id = engine::random_hex(CLIENT_REQUEST_ID_BYTES);
    // Without an id the server could not tell a resend from a new request, so nothing is sent.
    if (client_request_id.empty()) {
        co_return Response::refusal(0, "client_request_id_unavailable");
    }
    body["clientRequestId"] = client_request_id;
    Response reply = co_await session_->authorized_request(HttpMethod::Post, "/v1/runs", body);
    // A refusal such as 409 is returned at once. Status 0, 500 and above, or a transport error
    // leads to one resend, whose reply is final whatever it says. Without a scene tree there is
    // nothing to wait on, and the first reply stands.
    if (reply.is_temporary_failure() && session_->tree() != nullptr) {
        co_await session_->tree()->wait_seconds(OFFICIAL_RUN_RETRY_DELAY_S,
                                                engine::TimerMode::Always);
        reply = co_await session_->authorized_request(HttpMethod::Post, "/v1/runs", body);
    }
    co_return reply;
}

engine::Task<Response> RunsClient::fetch_run_competition(std::string run_id) {
    if (run_id.empty()) {
        co_return Response::refusal(0, "missing_run_id");
    }
    co_return co_await session_->authorized_request(HttpMethod::Get,
                                                    run_path(run_id, "competition"));
}

engine::Task<Response> RunsClient::submit_official_run(Json submission) {
    const std::string run_id = engine::get_string(submission, "runId");
    if (run_id.empty()) {
        co_return Response::refusal(0, "missing_run_id");
    }
    // The id travels in the path instead of the body. `submission` is this coroutine's own copy,
    // so the queued entry a retry pass made it from keeps its runId.
    submission.erase("runId");
    co_return co_await session_->authorized_request(HttpMethod::Post, run_path(run_id, "submit"),
                                                    std::move(submission));
}

engine::Task<Response> RunsClient::fetch_official_run_status(std::string run_id) {
    if (run_id.empty()) {
        co_return Response::refusal(0, "missing_run_id");
    }
    co_return co_await session_->authorized_request(HttpMethod::Get, run_path(run_id, "status"));
}

// Sends the queued submissions one after another. An entry is settled when its resubmission, or
// failing that the status request, answers a known verdict; otherwise it is reported with
// still_pending set and its id is not handed over for removal.
engine::Task<std::vector<SubmissionRetryResult>> RunsClient::retry_pending_official_submissions() {
    std::vector<SubmissionRetryResult> results;
    std::set<std::string> settled;
    SubmissionRetryResult result;
    Response status;
    // A local copy, because the loop suspends at each request and the session's queue may change
    // meanwhile.
    const Json entries = session_->pending_submissions().read();
    for (const Json& entry : entries) {
        if (!entry.is_object()) {
            continue;
        }
        result.run_id = engine::get_string(entry, "runId");
        result.mode_code = mode_of(entry);
        // `result` is reused for each entry, so the flag left by the previous one has to be
        // cleared.
        result.still_pending = false;
        result.response = as_server_result(co_await submit_official_run(entry));
        if (result.response.ok) {
            // The run is queued for verification before its submission is removed below, so it is
            // not missing from both queues if the pass stops in between.
            if (verdict_of(result.response).status() == Verdict::Status::VERIFYING) {
                session_->queue_official_verification(result.run_id, result.mode_code);
            }
            settled.insert(result.run_id);
        } else {
            // A failed resubmission does not prove that the run is unknown to the server: an
            // earlier submission may have arrived while its reply was lost. If the resubmission
            // answers 409 and the status then names a known verdict, the run is settled and the
            // status reply replaces the 409. If the status request fails too, the 409 stays in the
            // result.
            status = co_await fetch_official_run_status(result.run_id);
            const Verdict verdict = verdict_of(status);
            if (status.ok && verdict.is_known()) {
                if (verdict.status() == Verdict::Status::VERIFYING) {
                    session_->queue_official_verification(result.run_id, result.mode_code);
                }
                settled.insert(result.run_id);
                result.response = status;
            } else {
                result.still_pending = true;
            }
        }
        results.push_back(result);
    }
    // Removal waits for the end of the pass and goes by run id, so a pass that is cut short leaves
    // its entries queued for the next one.
    session_->pending_submissions().remove_settled(settled);
    co_return results;
}

// Asks for the status of each queued run. A failed request or a verdict that is not decided yet
// still yields a result, but the run is not marked as settled.
engine::Task<std::vector<VerificationRetryResult>>
RunsClient::retry_pending_official_verifications() {
    std::vector<VerificationRetryResult> results;
    std::set<std::string> settled;
    VerificationRetryResult result;
    const Json entries = session_->pending_verifications().read();
    for (const Json& entry : entries) {
        result.run_id = engine::get_string(entry, "runId");
        if (!entry.is_object() || result.run_id.empty()) {
            settled.insert(result.run_id);
            continue;
        }
        result.mode_code = mode_of(entry);
        result.response = co_await fetch_official_run_status(result.run_id);
        // Being known is not enough here, unlike in the submission pass: this queue exists to wait
        // for a decision.
        if (result.response.ok && verdict_of(result.response).is_decided()) {
            settled.insert(result.run_id);
        }
        results.push_back(result);
    }
    session_->pending_verifications().remove_settled(settled);
    co_return results;
}

}  // namespace zenvar
