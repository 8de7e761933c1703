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

// The record of one climb run: its state, height, clock and telemetry, and at the end the run
// result with the official submission. It knows nothing of the tower or the screen: the main
// controller feeds it the climber every frame and tells it about pauses and origin rebases.
// Screen y grows downward, so an ascent is a decrease of y.
class RunManager : public engine::Node {
  public:
    static constexpr const EventFacts& EVENT = event_or_climb(CLIMB_EVENT_CODE);
    static constexpr int64_t TELEMETRY_SAMPLE_INTERVAL_MS = EVENT.telemetry_sample_interval_ms;
    static constexpr int64_t TELEMETRY_VERSION = 3;
    static constexpr int64_t TELEMETRY_SEGMENT_SIZE_M = 1000;
    static constexpr int64_t OFFICIAL_MAX_DURATION_MS = EVENT.official_max_duration_ms;
    static constexpr double MIN_METERS_PER_PIXEL = 0.001;
    // The highest start a run grant may ask for: far above any quick start the server offers
    // (a quick start lies below the player's official best), and within what the tower can
    // fast-forward to. A larger value from the server is taken as this.
    static constexpr int64_t MAX_START_HEIGHT_M = 100000;

    // The one reading of a run context's start height, for this record and the main controller
    // alike: for an official run `startHeightM` by its whole metres (a real counts by its whole
    // part), within 0..MAX_START_HEIGHT_M; 0 for a practice run.
    static int64_t start_height_of(const engine::Json& run_context, bool official);

    explicit RunManager(std::string name = "RunManager");

    RunLifecycle& lifecycle() { return lifecycle_; }
    const RunLifecycle& lifecycle() const { return lifecycle_; }

    void configure(double meters_per_pixel);
    void start_run(int64_t seed_value, double start_player_y, std::string official_run_id = "",
                   const engine::Json& run_context = engine::Json::object());
    void update_player_height(double player_y = 0, double player_x = 0,
                              double player_velocity_x = 0, double player_velocity_y = 0,
                              double input_axis = 0);
    // The run result; none when not playing.
    std::optional<RunResult> finish_run(double player_y = 0, double player_x = 0,
                                        double player_velocity_x = 0, double player_velocity_y = 0,
                                        double input_axis = 0);
    void apply_origin_rebase(double delta_y);

    int64_t current_run_height_m() const { return current_run_height_m_; }
    const std::string& current_mode_code() const { return current_mode_code_; }
    int64_t start_height_m() const { return start_height_m_; }
    double meters_per_pixel() const { return meters_per_pixel_; }

    // (current height m, stored climb best m)
    engine::Signal<int64_t, int64_t> height_changed;
    // The run result.
    engine::Signal<const RunResult&> run_finished;

    void enter_tree() override;

  private:
    struct Sample {
        double y = 0, x = 0, vx = 0, vy = 0, axis = 0;
    };

    int64_t stored_best() const;
    void emit_height();
    engine::Json make_checkpoint(int64_t t_ms, const Sample& s) const;
    engine::Json build_submission(int64_t duration_ms) const;
    engine::Json fallback_record_part() const;
    void on_rest(RunLifecycle::Rest rest);

    RunLifecycle lifecycle_{EVENT, RunLifecycle::CapRule::OFFICIAL_RUNS};
    int64_t current_run_height_m_ = 0;
    std::string current_mode_code_{EVENT.code};
    int64_t start_height_m_ = 0;
    double start_player_y_ = 0.0;
    double highest_ascent_px_ = 0.0;
    double origin_rebase_total_px_ = 0.0;
    double meters_per_pixel_ = 0.1;
};

}  // namespace zenvar
