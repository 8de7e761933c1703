#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/signal.h"
#include "engine/records/json.h"
#include "src/data/event_table.h"
#include "src/gameplay/checkpoint_sampler.h"
#include "src/gameplay/run_clock.h"
#include "src/gameplay/run_result.h"
#include "src/gameplay/run_state.h"

namespace engine {
class Clock;
}

namespace zenvar {

// What every event's run manager keeps of a run: its state, clock, seed, run id and course
// id, the telemetry sampler, the official cap, the repayment of pauses, and the order in which
// a run's end hands on its submission and writes its records. The run manager adds its own
// values and rules, and is told through the rest handler when a run comes to rest without a
// result, so it can drop its own values and report them.
//
// READY -> start -> PLAYING -> finish -> GAME_OVER; abandon_run forgets a playing run without a
// result; enter_ready returns to READY keeping the run's identity. Calls in the wrong state
// change nothing.
class RunLifecycle {
  public:
    // Which runs' clock stops at the official cap while playing.
    enum class CapRule { OFFICIAL_RUNS, EVERY_RUN };
    // How a run came to rest without a result.
    enum class Rest { READY, ABANDONED };

    RunLifecycle(const EventFacts& event, CapRule cap_rule);

    // The run context's course id as text: a text as it stands, a whole number written out,
    // anything else (or nothing) empty.
    static std::string course_id_of(const engine::Json& run_context);

    const EventFacts& event() const { return *event_; }

    // The monotonic clock; the tree's when none is set.
    void set_clock(const engine::Clock* clock) { clock_.set_clock(clock); }
    void set_default_clock(const engine::Clock* clock) { clock_.set_default_clock(clock); }
    const RunClock& clock() const { return clock_; }
    // The wall clock's whole seconds; 0 without a clock.
    int64_t unix_seconds() const;

    // Called after enter_ready and abandon_run have done their part.
    void set_rest_handler(std::function<void(Rest)> handler) { rest_handler_ = std::move(handler); }

    // A new run from any state: the identity is taken, the clock starts, the samples go.
    void start(int64_t seed, std::string run_id, std::string course_id);
    // The result of the playing run as far as the lifecycle knows it (event, run id, official,
    // the time limit); the run manager says whether the run completed, then finishes it.
    RunResult begin_result() const;
    // The playing run ends into `result`. An official run that completed its course first gets
    // its submission from build_submission and hands it on with submission_ready, before
    // write_record writes anything of the run, so a process ending in between loses no run;
    // then the result takes its record. The run clock reads final_elapsed_ms until the next
    // rest or start.
    void finish(RunResult& result, int64_t final_elapsed_ms,
                const std::function<engine::Json()>& build_submission,
                const std::function<engine::Json()>& write_record);
    void enter_ready();
    void abandon_run();
    void compensate_pause(int64_t duration_ms);

    RunState state() const { return state_; }
    bool is_playing() const { return state_ == RunState::PLAYING; }
    bool is_official() const { return !run_id_.empty(); }
    int64_t current_seed() const { return seed_; }
    const std::string& current_run_id() const { return run_id_; }
    const std::string& current_course_id() const { return course_id_; }

    // While playing the run clock (stopped at the cap as the cap rule says); otherwise the
    // final run clock of a finished run, or 0.
    int64_t get_elapsed_ms() const;
    // The cap of this run: the event's official cap for an official run, none for practice.
    int64_t official_cap_ms() const;
    bool has_reached_official_time_limit() const;

    CheckpointSampler& sampler() { return sampler_; }
    const engine::Json& checkpoints() const { return sampler_.samples(); }

    // An official run's submission as the run ends, before its records are written: whoever
    // keeps it for sending does so first.
    engine::Signal<const engine::Json&> submission_ready;

  private:
    const EventFacts* event_;
    CapRule cap_rule_;
    RunState state_ = RunState::READY;
    int64_t seed_ = 0;
    std::string run_id_;
    std::string course_id_;
    int64_t final_elapsed_ms_ = 0;
    RunClock clock_;
    CheckpointSampler sampler_;
    std::function<void(Rest)> rest_handler_;
};

}  // namespace zenvar
