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

class ArcheryArena;
class RecordService;

// The record of one archery match: state, clock and identity of the run, the running rank
// value for the heads-up display, and at the end the run result with, for an official run,
// the submission whose telemetry holds one checkpoint per shot. The run clock is capped at
// two hours for practice and official runs alike; only official runs are ended by the cap.
class ArcheryRunManager : public engine::Node {
  public:
    static constexpr const EventFacts& EVENT = event_or_climb(ARCHERY_EVENT_CODE);
    static constexpr int64_t TELEMETRY_VERSION = 8;
    static constexpr int64_t TELEMETRY_SAMPLE_INTERVAL_MS = EVENT.telemetry_sample_interval_ms;
    static constexpr int64_t OFFICIAL_MAX_DURATION_MS = EVENT.official_max_duration_ms;
    static constexpr std::string_view PHYSICS_PROFILE = EVENT.submission_physics_profile;
    static constexpr std::string_view METRIC = EVENT.telemetry_metric;
    static constexpr std::string_view CONTROL = "aim-draw-release-v1";
    static constexpr std::string_view SCORING_PROFILE = "five-arrow-endless-perfect-v2";
    static constexpr std::string_view WIND_PROFILE = "balanced-lateral-bonus-v2";

    explicit ArcheryRunManager(std::string name = "ArcheryRunManager");

    RunLifecycle& lifecycle() { return lifecycle_; }
    const RunLifecycle& lifecycle() const { return lifecycle_; }

    void start_run(int64_t seed_value, int64_t wind_seed_value, std::string official_run_id = "",
                   const engine::Json& run_context = engine::Json::object());
    // Stores the clock and the arena's running rank value, then reports them.
    void update_run(const ArcheryArena& arena);
    // The run result; none when not playing.
    std::optional<RunResult> finish_run(const engine::Json& match_result);

    // One telemetry checkpoint per shot record (entries that are not records are skipped).
    static engine::Json build_checkpoints(const engine::Json& shots);

    int64_t current_wind_seed() const { return current_wind_seed_; }
    int64_t current_rank_value() const { return current_rank_value_; }

    // (rank value, stored archery best rank value)
    engine::Signal<int64_t, int64_t> score_changed;
    // The run result.
    engine::Signal<const RunResult&> run_finished;

    void enter_tree() override;

  private:
    RecordService* records() const;
    int64_t stored_best() const;
    void emit_score();
    engine::Json build_submission(const engine::Json& match_result, int64_t rank_value,
                                  int64_t duration_ms) const;
    // The run's local result, written by the records service when there is one.
    engine::Json write_record(const engine::Json& match_result, int64_t rank_value) const;

    RunLifecycle lifecycle_{EVENT, RunLifecycle::CapRule::EVERY_RUN};
    int64_t current_wind_seed_ = 0;
    int64_t current_rank_value_ = 0;
};

}  // namespace zenvar
