#pragma once

#include <string>

#include "engine/core/math.h"
#include "src/gameplay/flows/online_flow.h"

namespace zenvar {

// Loads the competition snapshot of an official run and hands it to the ghost race, only
// while the same run (run id, course, seed) is still playing; the playing event's session
// takes it first (EventSession::configure_competition: archery's final-arrow goal).
class RunCompetitionFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "RunCompetitionFlow";

    RunCompetitionFlow() : OnlineFlow(std::string(NODE_NAME)) {}

    // The run's id and course, and where the player's figure started.
    virtual void load_run_competition(const std::string& run_id, const std::string& course_id,
                                      engine::Vector2 start_position) = 0;
};

}  // namespace zenvar
