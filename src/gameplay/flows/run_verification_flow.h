#pragma once

#include "engine/records/json.h"
#include "src/gameplay/flows/online_flow.h"

namespace zenvar {

// Submission and verification of an official result: the main controller hands it every
// official result (with its submission and the ghost race's competition) while the result
// card shows it; the verdict is shown only while that result is still on screen.
class RunVerificationFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "RunVerificationFlow";

    RunVerificationFlow() : OnlineFlow(std::string(NODE_NAME)) {}

    virtual void verify_finished_run(const engine::Json& result) = 0;
};

}  // namespace zenvar
