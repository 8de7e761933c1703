#pragma once

#include <cstdint>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/records/json.h"
#include "src/gameplay/flows/online_flow.h"
#include "src/gameplay/run_result.h"

namespace zenvar {

class OnlineService;
class Verdict;
class ResultCardScreen;

// Submission and verification of an official result. The main controller hands it every
// official submission the moment its run ends (keep_submission, before the run's records are
// written), then the result (with its submission and the ghost race's competition) while the
// result card shows it. The run stays in the pending submissions from its end until the server
// has taken (or refused) it, so neither leaving the card nor the end of the process at any
// point loses it: a later home refresh sends it again. A "VERIFYING" answer always queues
// the verification; only while the result card still shows that run are the verdict and the
// polling's progress presented, and the polling stops once the card is gone.
class RunVerificationFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "RunVerificationFlow";
    static constexpr int STATUS_POLLS = 14;
    static constexpr double STATUS_POLL_WAIT_S = 3.0;

    RunVerificationFlow();

    // Puts a run that just ended in the pending submissions (durably, before returning).
    void keep_submission(const engine::Json& submission);
    virtual void verify_finished_run(const RunResult& result);

    // New reward flags after a verdict, for every figure.
    engine::Signal<engine::Json> rewards_received;
    // The verdict changed the player's coins or ranks: the home state is worth refreshing.
    engine::Signal<> home_refresh_wanted;

  private:
    engine::Task<void> submit(engine::Json submission, std::string run_id, std::string mode_code);
    engine::Task<void> poll(std::string run_id, std::string mode_code);
    // Shows a decided verdict (when its card is still up), its rewards and the refresh.
    void settle(const Verdict& verdict, const std::string& mode_code, const std::string& run_id,
                bool refresh_after_rejection);
    bool is_visible(const std::string& mode_code, const std::string& run_id) const;
    OnlineService* online() const;
    ResultCardScreen* result_card() const;
};

}  // namespace zenvar
