#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "engine/records/json.h"
#include "src/services/response.h"

namespace zenvar {

class OnlineService;

// One handled entry of a pass over the pending submissions.
struct SubmissionRetryResult {
    std::string run_id;
    std::string mode_code;
    // The resubmission's reply, or the status request's when that settled the run.
    Response response;
    bool still_pending = false;
};

// One handled entry of a pass over the pending verifications.
struct VerificationRetryResult {
    std::string run_id;
    std::string mode_code;
    Response response;
};

// The official runs' road: issuing a run for the active event, submitting it, asking after its
// verdict and its competition, and the passes over the session's two pending queues.
class RunsClient {
  public:
    static constexpr double OFFICIAL_RUN_RETRY_DELAY_S = 0.35;
    static constexpr size_t CLIENT_REQUEST_ID_BYTES = 16;
    // A resubmission's success whose body is no run verdict (an HTML page, an empty body, a
    // status the game does not know): the pass answers it as a temporary failure.
    static constexpr std::string_view MALFORMED_SERVER_RESULT = Response::MALFORMED_SERVER_RESULT;

    explicit RunsClient(OnlineService& session) : session_(&session) {}

    static std::string_view physics_profile_for(std::string_view mode_code);

    // ok, or the runtime error of official runs (no status); sends nothing.
    Response can_start_official_run() const;
    // Asks the server for a run; a temporary failure is sent once more after
    // OFFICIAL_RUN_RETRY_DELAY_S with the same body, its `clientRequestId` included.
    engine::Task<Response> request_official_run(std::string ad_reward_session_id = "",
                                                std::string quick_start_method = "NONE",
                                                std::string quick_start_ad_session_id = "",
                                                std::string ranked_attempt_method = "AUTO");
    engine::Task<Response> fetch_run_competition(std::string run_id);
    engine::Task<Response> submit_official_run(engine::Json submission);
    engine::Task<Response> fetch_official_run_status(std::string run_id);

    engine::Task<std::vector<SubmissionRetryResult>> retry_pending_official_submissions();
    engine::Task<std::vector<VerificationRetryResult>> retry_pending_official_verifications();

  private:
    OnlineService* session_;
};

}  // namespace zenvar
