#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/records/json.h"
#include "src/gameplay/checkpoint_sampler.h"
#include "src/gameplay/run_clock.h"
#include "src/gameplay/run_state.h"

namespace engine {
class Clock;
}

namespace zenvar {

class RecordService;

// The record of one dodge run, from its start to its result. The score is the survival time:
// the run clock from the start to the hit, paused time taken out. The main controller feeds
// it the craft and the live missile count every frame and hands it the arena's near-miss
// figures; it samples the telemetry, asks the records service for the local result and, for
// an official run, adds the submission.
class DodgeRunManager : public engine::Node {
  public:
    static constexpr std::string_view NODE_NAME = "DodgeRunManager";
    static constexpr std::string_view MODE_CODE = "DODGE";
    static constexpr int64_t TELEMETRY_SAMPLE_INTERVAL_MS = 500;
    static constexpr int64_t TELEMETRY_VERSION = 3;
    static constexpr int64_t TELEMETRY_SEGMENT_MS = 1000;
    static constexpr int64_t OFFICIAL_MAX_DURATION_MS = 7200000;
    static constexpr std::string_view PHYSICS_PROFILE = "dodge-v1";
    static constexpr int64_t MAX_MISSILE_COUNT = 64;

    explicit DodgeRunManager(std::string name = std::string(NODE_NAME));

    // The monotonic clock; the tree's when none is set.
    void set_clock(const engine::Clock* clock);

    void enter_ready();
    void start_run(int64_t seed_value, std::string official_run_id = "",
                   const engine::Json& run_context = engine::Json::object());
    void update_run(const engine::Vector2& player_position, const engine::Vector2& player_velocity,
                    bool dragging, int64_t active_missiles);
    // Accepted in every state: the total (at least 0) replaces the stored one, the best combo
    // only ever rises.
    void set_near_miss_stats(int64_t total, int64_t best_combo);
    // The run result; an empty object when not playing.
    engine::Json finish_run(const engine::Vector2& player_position,
                            const engine::Vector2& player_velocity, bool dragging,
                            int64_t active_missiles);
    void abandon_run();
    bool is_playing() const { return state_ == RunState::PLAYING; }
    // While playing the run clock (capped for an official run); otherwise the last survival.
    int64_t get_elapsed_ms() const;
    void compensate_pause(int64_t duration_ms);
    bool has_reached_official_time_limit() const;

    RunState state() const { return state_; }
    int64_t current_seed() const { return current_seed_; }
    const std::string& current_run_id() const { return current_run_id_; }
    const std::string& current_course_id() const { return current_course_id_; }
    int64_t current_survival_ms() const { return current_survival_ms_; }
    int64_t near_miss_total() const { return near_miss_total_; }
    int64_t best_near_miss_combo() const { return best_near_miss_combo_; }
    bool is_official() const { return !current_run_id_.empty(); }
    const engine::Json& checkpoints() const { return sampler_.samples(); }

    // (survival ms, stored dodge best ms)
    engine::Signal<int64_t, int64_t> elapsed_changed;
    engine::Signal<const engine::Json&> run_finished;
    // An official run's submission as the run ends, before its records are written: whoever
    // keeps it for sending does so first, so a process ending in between loses no run.
    engine::Signal<const engine::Json&> submission_ready;

    void enter_tree() override;

  private:
    struct CraftSample {
        engine::Vector2 position;
        engine::Vector2 velocity;
        bool dragging = false;
        int64_t missiles = 0;
    };

    RecordService* records() const;
    int64_t stored_best() const;
    void emit_elapsed();
    int64_t official_cap_ms() const;
    void sample(int64_t t_ms, bool forced, const CraftSample& craft);
    engine::Json build_submission(int64_t duration_ms) const;
    engine::Json fallback_record_part(int64_t duration_ms) const;

    RunState state_ = RunState::READY;
    int64_t current_seed_ = 0;
    std::string current_run_id_;
    std::string current_course_id_;
    int64_t current_survival_ms_ = 0;
    int64_t near_miss_total_ = 0;
    int64_t best_near_miss_combo_ = 0;
    RunClock clock_;
    CheckpointSampler sampler_{TELEMETRY_SAMPLE_INTERVAL_MS};
};

}  // namespace zenvar
