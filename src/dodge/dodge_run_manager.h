#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/records/json.h"
#include "src/data/event_table.h"
#include "src/gameplay/run_lifecycle.h"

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
    static constexpr const EventFacts& EVENT = event_or_climb(DODGE_EVENT_CODE);
    static constexpr int64_t TELEMETRY_SAMPLE_INTERVAL_MS = EVENT.telemetry_sample_interval_ms;
    static constexpr int64_t TELEMETRY_VERSION = 3;
    static constexpr int64_t TELEMETRY_SEGMENT_MS = 1000;
    static constexpr int64_t OFFICIAL_MAX_DURATION_MS = EVENT.official_max_duration_ms;
    static constexpr std::string_view PHYSICS_PROFILE = EVENT.submission_physics_profile;
    static constexpr int64_t MAX_MISSILE_COUNT = 64;

    explicit DodgeRunManager(std::string name = std::string(NODE_NAME));

    RunLifecycle& lifecycle() { return lifecycle_; }
    const RunLifecycle& lifecycle() const { return lifecycle_; }

    void start_run(int64_t seed_value, std::string official_run_id = "",
                   const engine::Json& run_context = engine::Json::object());
    void update_run(const engine::Vector2& player_position, const engine::Vector2& player_velocity,
                    bool dragging, int64_t active_missiles);
    // Accepted in every state: the total (at least 0) replaces the stored one, the best combo
    // only ever rises.
    void set_near_miss_stats(int64_t total, int64_t best_combo);
    // The run result; none when not playing.
    std::optional<RunResult> finish_run(const engine::Vector2& player_position,
                                        const engine::Vector2& player_velocity, bool dragging,
                                        int64_t active_missiles);
    int64_t current_survival_ms() const { return current_survival_ms_; }
    int64_t near_miss_total() const { return near_miss_total_; }
    int64_t best_near_miss_combo() const { return best_near_miss_combo_; }

    // (survival ms, stored dodge best ms)
    engine::Signal<int64_t, int64_t> elapsed_changed;
    engine::Signal<const RunResult&> run_finished;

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
    void on_rest(RunLifecycle::Rest rest);
    void sample(int64_t t_ms, bool forced, const CraftSample& craft);
    engine::Json build_submission(int64_t duration_ms) const;
    engine::Json fallback_record_part(int64_t duration_ms) const;

    RunLifecycle lifecycle_{EVENT, RunLifecycle::CapRule::OFFICIAL_RUNS};
    int64_t current_survival_ms_ = 0;
    int64_t near_miss_total_ = 0;
    int64_t best_near_miss_combo_ = 0;
};

}  // namespace zenvar
