#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/records/json.h"
#include "src/data/event_table.h"
#include "src/gameplay/run_lifecycle.h"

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
    static constexpr const EventFacts& EVENT = event_or_climb(SPRINT_EVENT_CODE);
    static constexpr int64_t TELEMETRY_SAMPLE_INTERVAL_MS = EVENT.telemetry_sample_interval_ms;
    static constexpr int64_t TELEMETRY_VERSION = 3;
    static constexpr int64_t TELEMETRY_SEGMENT_MS = 1000;
    static constexpr int64_t OFFICIAL_MAX_DURATION_MS = EVENT.official_max_duration_ms;
    static constexpr std::string_view PHYSICS_PROFILE = EVENT.submission_physics_profile;
    // The screen the telemetry's positions are normalised to.
    static constexpr double NORMALISED_WIDTH = 720.0;
    static constexpr double NORMALISED_HEIGHT = 1280.0;
    static constexpr int64_t MAX_INPUT_MASK = 7;
    static constexpr int64_t MAX_PROGRESS_CM = 65535;
    static constexpr int64_t MAX_SPEED_CM_S = 32767;
    static constexpr int64_t MAX_SAMPLED_COUNT = 32;

    explicit SprintRunManager(std::string name = std::string(NODE_NAME));

    // The run clock reads the true time after a finish, past the cap too: the cap only holds
    // the clock shown while playing. The sprint's run cannot be abandoned: the session ends it
    // as not completed.
    RunLifecycle& lifecycle() { return lifecycle_; }
    const RunLifecycle& lifecycle() const { return lifecycle_; }

    void start_run(int64_t seed_value, std::string official_run_id = "",
                   const engine::Json& run_context = engine::Json::object());
    void update_run(double progress_m, const SprintPlayer* player, double current_speed_mps,
                    int64_t hits, int64_t boosts);
    // The run result; none when not playing.
    std::optional<RunResult> finish_run(double progress_m, const SprintPlayer* player,
                                        double current_speed_mps, bool completed,
                                        const std::string& failure_reason = "", int64_t boosts = 0);
    int64_t current_elapsed_ms() const { return current_elapsed_ms_; }
    int64_t collision_count() const { return collision_count_; }
    int64_t perfect_boost_count() const { return perfect_boost_count_; }

    // (run time ms, stored sprint best ms)
    engine::Signal<int64_t, int64_t> elapsed_changed;
    engine::Signal<const RunResult&> run_finished;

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

    RunLifecycle lifecycle_{EVENT, RunLifecycle::CapRule::EVERY_RUN};
    int64_t current_elapsed_ms_ = 0;
    int64_t collision_count_ = 0;
    int64_t perfect_boost_count_ = 0;
};

}  // namespace zenvar
