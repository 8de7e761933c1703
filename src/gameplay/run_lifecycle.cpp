/*
 * Moves a run between READY, PLAYING and GAME_OVER and answers for its identity, time and cap. A
 * non-empty run id is what makes a run official, and that decides the cap and whether finish
 * builds a submission. The owner calls begin_result, completes the result, then passes it to
 * finish with callbacks for the submission and the record.
 */
#include "src/gameplay/run_lifecycle.h"

#include <cmath>
#include <utility>

#include "engine/core/clock.h"

namespace zenvar {

RunLifecycle::RunLifecycle(const EventFacts& event, CapRule cap_rule)
    : event_(&event), cap_rule_(cap_rule), sampler_(event.telemetry_sample_interval_ms) {}

std::string RunLifecycle::course_id_of(const engine::Json& run_context) {
    const engine::Json* value = engine::find_value(run_context, "courseId");
    if (value == nullptr) {
        return "";
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    // The number's own digits, whatever its size (2^64 - 1 included).
    if (value->is_number_integer()) {
        return value->dump();
    }
    // Fractions, booleans, null and nested values end here.
    return "";
}

int64_t RunLifecycle::unix_seconds() const {
    const engine::Clock* clock = clock_.clock();
    return clock != nullptr ? static_cast<int64_t>(std::floor(clock->unix_seconds())) : 0;
}

void RunLifecycle::start(int64_t seed, std::string run_id, std::string course_id) {
    seed_ = seed;
    run_id_ = std::move(run_id);
    course_id_ = std::move(course_id);
    final_elapsed_ms_ = 0;
    clock_.start();
    sampler_.reset();
    state_ = RunState::PLAYING;
}

RunResult RunLifecycle::begin_result() const {
    RunResult result;
    result.mode_code = event_->code;
    result.run_id = run_id_;
    result.official = is_official();
    // Only true while playing, so the result has to be begun before finish changes the state.
    result.official_time_limit_reached = has_reached_official_time_limit();
    return result;
}

void RunLifecycle::finish(RunResult& result, int64_t final_elapsed_ms,
                          const std::function<engine::Json()>& build_submission,
                          const std::function<engine::Json()>& write_record) {
    if (!is_playing()) {
        return;
    }
    if (result.official && result.completed) {
        // Both callbacks run while the state is still PLAYING, so get_elapsed_ms gives them the
        // running clock, not the final value stored below.
        result.submission = build_submission();
        submission_ready.emit(result.submission);
    }
    result.record = write_record();
    final_elapsed_ms_ = final_elapsed_ms;
    state_ = RunState::GAME_OVER;
}

void RunLifecycle::enter_ready() {
    // The run id stays, so is_official can still be true at READY.
    state_ = RunState::READY;
    final_elapsed_ms_ = 0;
    if (rest_handler_) {
        rest_handler_(Rest::READY);
    }
}

void RunLifecycle::abandon_run() {
    if (!is_playing()) {
        return;
    }
    run_id_.clear();
    course_id_.clear();
    final_elapsed_ms_ = 0;
    sampler_.reset();
    // Identity and state change before the handler runs, so it already sees a resting, unofficial
    // run.
    state_ = RunState::READY;
    if (rest_handler_) {
        rest_handler_(Rest::ABANDONED);
    }
}

void RunLifecycle::compensate_pause(int64_t duration_ms) {
    if (is_playing()) {
        clock_.compensate_pause(duration_ms);
    }
}

int64_t RunLifecycle::official_cap_ms() const {
    return is_official() ? event_->official_max_duration_ms : RunClock::NO_CAP;
}

int64_t RunLifecycle::get_elapsed_ms() const {
    if (!is_playing()) {
        return final_elapsed_ms_;
    }
    const int64_t cap_ms =
        cap_rule_ == CapRule::EVERY_RUN ? event_->official_max_duration_ms : official_cap_ms();
    return clock_.elapsed_ms_capped(cap_ms);
}

bool RunLifecycle::has_reached_official_time_limit() const {
    // Reads the uncapped clock; reaching the limit exactly counts, so with a cap of 60000 ms,
    // 59999 is false and 60000 true.
    return is_playing() && is_official() && clock_.elapsed_ms() >= event_->official_max_duration_ms;
}

}  // namespace zenvar
