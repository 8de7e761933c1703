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
class SkiJumpArena;

// The run of one ski-jump match from its start to its result: state and identity, the run
// clock (capped for practice runs too), telemetry checkpoints of the arena every 50 ms with
// positions normalised to a 720 x 1280 screen, and at the end the record part with the
// official submission that carries the timing of every jump round. Its value is the match
// total distance in centimetres, read from the arena.
class SkiJumpRunManager : public engine::Node {
  public:
    static constexpr std::string_view NODE_NAME = "SkiJumpRunManager";
    static constexpr std::string_view MODE_CODE = "SKI_JUMP";
    static constexpr const EventFacts& EVENT = event_or_climb(MODE_CODE);
    static constexpr int64_t TELEMETRY_SAMPLE_INTERVAL_MS = EVENT.telemetry_sample_interval_ms;
    static constexpr int64_t TELEMETRY_VERSION = 8;
    static constexpr int64_t OFFICIAL_MAX_DURATION_MS = EVENT.official_max_duration_ms;
    // The submission's rule profile ("ski-jump-v5"). The official run itself is requested
    // under the table's request profile, "ski-jump-v4": the two names differ on purpose.
    static constexpr std::string_view PHYSICS_PROFILE = EVENT.submission_physics_profile;
    static constexpr std::string_view METRIC = EVENT.telemetry_metric;
    static constexpr int64_t TELEMETRY_SEGMENT_CM = 1000;
    static constexpr int64_t MIN_DURATION_MS = 1000;
    static constexpr double NORMALISED_WIDTH = 720.0;
    static constexpr double NORMALISED_HEIGHT = 1280.0;

    explicit SkiJumpRunManager(std::string name = std::string(NODE_NAME));

    // The monotonic clock; the tree's when none is set.
    void set_clock(const engine::Clock* clock);

    void enter_ready();
    void start_run(int64_t seed_value, std::string official_run_id = "",
                   const engine::Json& run_context = engine::Json::object());
    void update_run(const SkiJumpArena& arena);
    // The run result; an empty object when not playing.
    engine::Json finish_run(const SkiJumpArena& arena, const engine::Json& jump_result);
    void abandon_run();
    bool is_playing() const { return state_ == RunState::PLAYING; }
    int64_t get_elapsed_ms() const;
    void compensate_pause(int64_t duration_ms);
    bool has_reached_official_time_limit() const;

    RunState state() const { return state_; }
    int64_t current_seed() const { return current_seed_; }
    const std::string& current_run_id() const { return current_run_id_; }
    const std::string& current_course_id() const { return current_course_id_; }
    int64_t current_distance_cm() const { return current_distance_cm_; }
    int64_t current_elapsed_ms() const { return current_elapsed_ms_; }
    bool is_official() const { return !current_run_id_.empty(); }
    const engine::Json& checkpoints() const { return sampler_.samples(); }

    // One telemetry checkpoint of the arena at run clock t_ms.
    static engine::Json make_checkpoint(int64_t t_ms, const SkiJumpArena& arena);
    // The submission's telemetry extensions from a match result (the last jump round's timing
    // at its top level) and the match total; a missing key gives 0, false or the named default.
    static engine::Json build_extensions(const engine::Json& jump_result,
                                         int64_t final_distance_cm);

    // (current distance cm, stored ski-jump best cm)
    engine::Signal<int64_t, int64_t> distance_changed;
    engine::Signal<const engine::Json&> run_finished;
    // An official run's submission as the run ends, before its records are written: whoever
    // keeps it for sending does so first, so a process ending in between loses no run.
    engine::Signal<const engine::Json&> submission_ready;

    void enter_tree() override;

  private:
    RecordService* records() const;
    void emit_distance();
    int64_t run_clock_ms() const;
    engine::Json build_submission(const engine::Json& jump_result) const;

    RunState state_ = RunState::READY;
    int64_t current_seed_ = 0;
    std::string current_run_id_;
    std::string current_course_id_;
    int64_t current_distance_cm_ = 0;
    int64_t current_elapsed_ms_ = 0;
    RunClock clock_;
    CheckpointSampler sampler_{TELEMETRY_SAMPLE_INTERVAL_MS};
};

}  // namespace zenvar
