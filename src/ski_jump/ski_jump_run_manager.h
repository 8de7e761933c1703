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
class SkiJumpArena;

// The run of one ski-jump match from its start to its result: state and identity, the run
// clock (capped for practice runs too), telemetry checkpoints of the arena every 50 ms with
// positions normalised to a 720 x 1280 screen, and at the end the record part with the
// official submission that carries the timing of every jump round. Its value is the match
// total distance in centimetres, read from the arena.
class SkiJumpRunManager : public engine::Node {
  public:
    static constexpr std::string_view NODE_NAME = "SkiJumpRunManager";
    static constexpr const EventFacts& EVENT = event_or_climb(SKI_JUMP_EVENT_CODE);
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

    RunLifecycle& lifecycle() { return lifecycle_; }
    const RunLifecycle& lifecycle() const { return lifecycle_; }

    void start_run(int64_t seed_value, std::string official_run_id = "",
                   const engine::Json& run_context = engine::Json::object());
    void update_run(const SkiJumpArena& arena);
    // The run result; none when not playing.
    std::optional<RunResult> finish_run(const SkiJumpArena& arena, const engine::Json& jump_result);
    int64_t current_distance_cm() const { return current_distance_cm_; }

    // One telemetry checkpoint of the arena at run clock t_ms.
    static engine::Json make_checkpoint(int64_t t_ms, const SkiJumpArena& arena);
    // The submission's telemetry extensions from a match result (the last jump round's timing
    // at its top level) and the match total; a missing key gives 0, false or the named default.
    static engine::Json build_extensions(const engine::Json& jump_result,
                                         int64_t final_distance_cm);

    // (current distance cm, stored ski-jump best cm)
    engine::Signal<int64_t, int64_t> distance_changed;
    engine::Signal<const RunResult&> run_finished;

    void enter_tree() override;

  private:
    RecordService* records() const;
    void emit_distance();
    engine::Json build_submission(const engine::Json& jump_result, int64_t duration_ms) const;
    // The run's local result, written by the records service when there is one.
    engine::Json write_record(const engine::Json& jump_result) const;

    RunLifecycle lifecycle_{EVENT, RunLifecycle::CapRule::EVERY_RUN};
    int64_t current_distance_cm_ = 0;
};

}  // namespace zenvar
