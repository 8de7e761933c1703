#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/records/json.h"
#include "src/data/event_table.h"
#include "src/gameplay/checkpoint_sampler.h"
#include "src/gameplay/run_clock.h"
#include "src/gameplay/run_state.h"

namespace engine {
class Clock;
}

namespace zenvar {

class RecordService;
class SprintPlayer;

// The record of one sprint, from its start to its result. The score is the completion time:
// the run clock from the start to the finish line, paused time taken out (lower is better).
// The main controller feeds it the course progress, the runner, the speed and the hit and
// boost counts every frame; it samples the telemetry with positions normalised to a
// 720 x 1280 screen, asks the records service for the local result and adds the submission
// to a completed official run only. A run that did not complete (the official time limit, or
// abandoned) gets a result that can set no record. There is no abandon without a result.
class SprintRunManager : public engine::Node {
  public:
    static constexpr std::string_view NODE_NAME = "SprintRunManager";
    static constexpr std::string_view MODE_CODE = "SPRINT";
    static constexpr int64_t TELEMETRY_SAMPLE_INTERVAL_MS =
        event_or_climb(MODE_CODE).telemetry_sample_interval_ms;
    static constexpr int64_t TELEMETRY_VERSION = 3;
    static constexpr int64_t TELEMETRY_SEGMENT_MS = 1000;
    static constexpr int64_t OFFICIAL_MAX_DURATION_MS =
        event_or_climb(MODE_CODE).official_max_duration_ms;
    static constexpr std::string_view PHYSICS_PROFILE =
        event_or_climb(MODE_CODE).submission_physics_profile;
    // The screen the telemetry's positions are normalised to.
    static constexpr double NORMALISED_WIDTH = 720.0;
    static constexpr double NORMALISED_HEIGHT = 1280.0;
    static constexpr int64_t MAX_INPUT_MASK = 7;
    static constexpr int64_t MAX_PROGRESS_CM = 65535;
    static constexpr int64_t MAX_SPEED_CM_S = 32767;
    static constexpr int64_t MAX_SAMPLED_COUNT = 32;

    explicit SprintRunManager(std::string name = std::string(NODE_NAME));

    // The monotonic clock; the tree's when none is set.
    void set_clock(const engine::Clock* clock);

    void enter_ready();
    void start_run(int64_t seed_value, std::string official_run_id = "",
                   const engine::Json& run_context = engine::Json::object());
    void update_run(double progress_m, const SprintPlayer* player, double current_speed_mps,
                    int64_t hits, int64_t boosts);
    // The run result; an empty object when not playing.
    engine::Json finish_run(double progress_m, const SprintPlayer* player, double current_speed_mps,
                            bool completed, const std::string& failure_reason = "",
                            int64_t boosts = 0);
    bool is_playing() const { return state_ == RunState::PLAYING; }
    // While playing the run clock, held at the cap (practice runs too); otherwise the last
    // finish time, uncapped.
    int64_t get_elapsed_ms() const;
    void compensate_pause(int64_t duration_ms);
    bool has_reached_official_time_limit() const;

    RunState state() const { return state_; }
    int64_t current_seed() const { return current_seed_; }
    const std::string& current_run_id() const { return current_run_id_; }
    const std::string& current_course_id() const { return current_course_id_; }
    int64_t current_elapsed_ms() const { return current_elapsed_ms_; }
    int64_t collision_count() const { return collision_count_; }
    int64_t perfect_boost_count() const { return perfect_boost_count_; }
    bool is_official() const { return !current_run_id_.empty(); }
    const engine::Json& checkpoints() const { return sampler_.samples(); }

    // (run time ms, stored sprint best ms)
    engine::Signal<int64_t, int64_t> elapsed_changed;
    engine::Signal<const engine::Json&> run_finished;
    // An official run's submission as the run ends, before its records are written: whoever
    // keeps it for sending does so first, so a process ending in between loses no run.
    engine::Signal<const engine::Json&> submission_ready;

    void enter_tree() override;

  private:
    RecordService* records() const;
    int64_t stored_best() const;
    void emit_elapsed();
    void sample(int64_t t_ms, bool forced, double progress_m, const SprintPlayer* player,
                double speed_mps);
    engine::Json build_submission(int64_t completion_ms) const;
    engine::Json fallback_record_part(int64_t duration_ms, bool completed,
                                      const std::string& failure_reason) const;

    RunState state_ = RunState::READY;
    int64_t current_seed_ = 0;
    std::string current_run_id_;
    std::string current_course_id_;
    int64_t current_elapsed_ms_ = 0;
    int64_t collision_count_ = 0;
    int64_t perfect_boost_count_ = 0;
    RunClock clock_;
    CheckpointSampler sampler_{TELEMETRY_SAMPLE_INTERVAL_MS};
};

}  // namespace zenvar
