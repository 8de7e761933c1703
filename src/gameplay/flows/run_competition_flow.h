#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/records/json.h"
#include "src/gameplay/flows/online_flow.h"
#include "src/gameplay/flows/stale_reply_guard.h"

namespace zenvar {

class EventSession;

// Loads the competition snapshot of an official run and hands it on (competition_loaded),
// only while the same run (run id, course, seed) is still playing. Main gives it to the
// playing event's session first (EventSession::configure_competition: archery's final-arrow
// goal), then to the ghost race. One loader serves every event: what differs between events
// (where their ghosts start) is read from the event table, and an event that has no session
// never plays a run to load for.
//
// A failed request, a reply after the run ended or was replaced, and a snapshot of another
// course or seed are dropped without a message: the run goes on without a ghost race. A newer
// run's load makes an older one's reply stale.
class RunCompetitionFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "RunCompetitionFlow";

    RunCompetitionFlow() : OnlineFlow(std::string(NODE_NAME)) {}

    // The run's id and course, and where the player's figure started.
    virtual void load_run_competition(const std::string& run_id, const std::string& course_id,
                                      engine::Vector2 start_position);

    // The snapshot of the playing run `run_id` of event `mode_code`: its ghosts start at
    // `start_position` and join at the run clock `elapsed_ms`.
    engine::Signal<const std::string&, const engine::Json&, engine::Vector2, int64_t>
        competition_loaded;

  private:
    engine::Task<void> load(std::string run_id, std::string course_id,
                            engine::Vector2 start_position);
    // The session playing the official run `run_id`, or null.
    EventSession* session_playing(const std::string& run_id) const;

    StaleReplyGuard guard_;
};

}  // namespace zenvar
