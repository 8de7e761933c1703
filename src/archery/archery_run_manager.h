#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/records/json.h"
#include "src/data/event_table.h"
#include "src/gameplay/run_clock.h"
#include "src/gameplay/run_state.h"

namespace engine {
class Clock;
}

namespace zenvar {

class ArcheryArena;
class RecordService;

// The record of one archery match: state, clock and identity of the run, the running rank
// value for the heads-up display, and at the end the run result with, for an official run,
// the submission whose telemetry holds one checkpoint per shot. The run clock is capped at
// two hours for practice and official runs alike; only official runs are ended by the cap.
class ArcheryRunManager : public engine::Node {
  public:
    static constexpr std::string_view MODE_CODE = "ARCHERY";
    static constexpr const EventFacts& EVENT = event_or_climb(MODE_CODE);
    static constexpr int64_t TELEMETRY_VERSION = 8;
    static constexpr int64_t TELEMETRY_SAMPLE_INTERVAL_MS = EVENT.telemetry_sample_interval_ms;
    static constexpr int64_t OFFICIAL_MAX_DURATION_MS = EVENT.official_max_duration_ms;
    static constexpr std::string_view PHYSICS_PROFILE = EVENT.submission_physics_profile;
    static constexpr std::string_view METRIC = EVENT.telemetry_metric;
    static constexpr std::string_view CONTROL = "aim-draw-release-v1";
    static constexpr std::string_view SCORING_PROFILE = "five-arrow-endless-perfect-v2";
    static constexpr std::string_view WIND_PROFILE = "balanced-lateral-bonus-v2";

    explicit ArcheryRunManager(std::string name = "ArcheryRunManager");

    // The monotonic clock; the tree's when none is set.
    void set_clock(const engine::Clock* clock);

    void enter_ready();
    void start_run(int64_t seed_value, int64_t wind_seed_value, std::string official_run_id = "",
                   const engine::Json& run_context = engine::Json::object());
    // Stores the clock and the arena's running rank value, then reports them.
    void update_run(const ArcheryArena& arena);
    // The run result of a match result; an empty object when not playing.
    engine::Json finish_run(const engine::Json& match_result);
    void abandon_run();
    bool is_playing() const { return state_ == RunState::PLAYING; }
    int64_t get_elapsed_ms() const;
    void compensate_pause(int64_t duration_ms);
    bool has_reached_official_time_limit() const;

    // One telemetry checkpoint per shot record (entries that are not records are skipped).
    static engine::Json build_checkpoints(const engine::Json& shots);

    RunState state() const { return state_; }
    int64_t current_seed() const { return current_seed_; }
    int64_t current_wind_seed() const { return current_wind_seed_; }
    const std::string& current_run_id() const { return current_run_id_; }
    const std::string& current_course_id() const { return current_course_id_; }
    int64_t current_rank_value() const { return current_rank_value_; }
    int64_t current_elapsed_ms() const { return current_elapsed_ms_; }
    bool is_official() const { return !current_run_id_.empty(); }

    // (rank value, stored archery best rank value)
    engine::Signal<int64_t, int64_t> score_changed;
    // The run result.
    engine::Signal<const engine::Json&> run_finished;
    // An official run's submission as the run ends, before its records are written: whoever
    // keeps it for sending does so first, so a process ending in between loses no run.
    engine::Signal<const engine::Json&> submission_ready;

    void enter_tree() override;

  private:
    RecordService* records() const;
    int64_t stored_best() const;
    void emit_score();
    engine::Json build_submission(const engine::Json& match_result, int64_t rank_value,
                                  int64_t duration_ms) const;

    RunState state_ = RunState::READY;
    int64_t current_seed_ = 0;
    int64_t current_wind_seed_ = 0;
    std::string current_run_id_;
    std::string current_course_id_;
    int64_t current_rank_value_ = 0;
    int64_t current_elapsed_ms_ = 0;
    RunClock clock_;
};

}  // namespace zenvar
