#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/logical_view.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/strings.h"
#include "engine/records/json.h"
#include "engine/render/color.h"
#include "engine/render/node2d.h"
#include "src/ski_jump/ski_jump_rules.h"

namespace engine {
class Clock;
class InputEvent;
class Label;
}  // namespace engine

namespace zenvar {

class LocalizationService;
class SkiJumpContactMarker;
class SkiJumper;

// The ski jump's playfield: a match of one jump round, or a chain of them while every round
// scores the maximum. Each round locks the speed on a sweeping gauge, takes off from the
// in-run, balances the jumper against the round's wind by a sideways drag and lands with a
// tap. The arena moves in the fixed-rate physics step on its round clock, which every lock
// first raises to the microsecond time of the touch, so a lock is timed at the touch and not at
// the next step. It draws its gauges and flashes itself; the jumper, the labels and the ski
// tip's contact marker are its children above that drawing. Coordinates are those of a
// 720 x 1280 design.
class SkiJumpArena : public engine::Node2D {
  public:
    enum class Phase { READY, SPEED, RUN_IN, FLIGHT, LANDED };

    static constexpr int64_t DEFAULT_COURSE_SEED = ski_jump::DEFAULT_COURSE_SEED;
    static constexpr engine::Vector2 DEFAULT_VIEWPORT_SIZE{engine::LOGICAL_WIDTH_PX,
                                                           engine::DEFAULT_LOGICAL_HEIGHT_PX};
    static constexpr std::string_view LANDING_APPROACH = "LANDING_APPROACH";
    static constexpr double JUMPER_START_SCALE = 1.08;
    static constexpr double SKI_TIP_AHEAD_PX = 72.7;
    static constexpr double TAKEOFF_TARGET_Y = 605.33;
    static constexpr double PERFECT_OVERLAP_PX = 8.0;
    static constexpr double NEAR_OVERLAP_PX = 26.0;
    static constexpr double FEEDBACK_SHOW_S = 1.05;
    static constexpr double FEEDBACK_HIDE_IN_BALANCE_S = 0.55;
    static constexpr double SPEED_FLASH_DECAY_PER_S = 4.8;
    static constexpr double LANDING_FLASH_DECAY_PER_S = 3.8;
    static constexpr double FLIGHT_HINT_STEADY_ERROR = 0.035;

    // What the round shows and what the run manager, the main controller and the drawing read.
    struct RoundState {
        bool active = false;
        Phase phase = Phase::READY;
        double elapsed_s = 0.0;
        double speed_quality = 0.0;
        int64_t speed_error_ms = 0;
        int64_t speed_offset_ms = 0;
        int64_t speed_timestamp_ms = 0;
        double run_in_progress = 0.0;
        double takeoff_quality = 0.0;
        int64_t takeoff_error_ms = 0;
        int64_t takeoff_offset_ms = 0;
        int64_t takeoff_timestamp_ms = 0;
        double flight_progress = 0.0;
        double wind_force = 0.0;
        double flight_control_target = 0.0;
        double flight_control_trim = 0.0;
        double balance_error = 0.0;
        double flight_stability_quality = 1.0;
        double landing_quality_value = 0.0;
        int64_t landing_error_ms = 0;
        int64_t landing_offset_ms = 0;
        int64_t landing_timestamp_ms = 0;
        std::string landing_quality;
        double distance_m = 0.0;
        int input_mask = 0;
        int bonus_round_count = 0;
    };

    // The timing feedback line after a lock.
    struct TimingFeedback {
        std::string stage_key;
        std::string grade_key;
        int64_t offset_ms = 0;
        bool automatic = false;
        double time_left_s = 0.0;
    };

    explicit SkiJumpArena(std::string name = "SkiJumpArena");
    ~SkiJumpArena() override;

    // The monotonic clock of the round and match clocks; the tree's when none is set.
    void set_clock(const engine::Clock* clock) { clock_override_ = clock; }

    void start_run(int64_t seed_value, engine::Vector2 viewport_size);
    void stop();
    void clear_arena();
    void apply_online_profile(const engine::Json& cosmetics,
                              const engine::Json& rewards = engine::Json::object());
    void compensate_pause(int64_t duration_ms);
    // Completed rounds plus the current round's shown distance, in cm (never negative).
    int64_t get_distance_cm() const;
    std::string get_phase_name() const;

    const RoundState& round() const { return round_; }
    bool active() const { return round_.active; }
    double distance_m() const { return round_.distance_m; }
    double run_in_progress() const { return round_.run_in_progress; }
    SkiJumper* jumper() const { return jumper_; }
    const engine::Vector2& viewport_size() const { return viewport_size_; }
    int64_t base_seed() const { return base_seed_; }
    int64_t round_seed() const { return round_seed_; }
    int64_t completed_distance_cm() const { return completed_distance_cm_; }
    const engine::Json& round_results() const { return rounds_; }
    bool bonus_round_pending() const { return bonus_due_us_ > 0; }
    bool in_landing_stage() const { return landing_stage_; }
    // The match clock in ms: truncated, at least 0; 0 before any match.
    int64_t match_clock_ms() const;
    // The ski tip, 72.7 px ahead of the jumper by its vertical scale.
    engine::Vector2 ski_tip_position() const;
    engine::Vector2 takeoff_target() const;
    // Green within 8 px of the take-off target, amber within 26 px, cyan beyond.
    engine::Color contact_color() const;
    bool has_perfect_overlap() const;
    const TimingFeedback& timing_feedback() const { return feedback_; }
    // Flash strengths 0..1.
    double speed_flash() const { return speed_flash_; }
    double takeoff_flash() const { return takeoff_flash_; }
    double landing_flash() const { return landing_flash_; }

    engine::Label* phase_label() const { return phase_label_; }
    engine::Label* instruction_label() const { return instruction_label_; }
    engine::Label* feedback_label() const { return feedback_label_; }
    engine::Label* flight_hint_label() const { return flight_hint_label_; }
    SkiJumpContactMarker* contact_marker() const { return contact_marker_; }

    // Every touch and left mouse button event while a match is active; a consumed one is
    // marked handled, so it reaches no control. Both input hooks come here.
    void handle_input(engine::InputEvent& event);
    // Where a press is left to the interface (the heads-up display's end-run button): such a
    // touch or click, with its release, goes on to the controls and makes no lock.
    void set_input_pass_through(std::function<bool(engine::Vector2)> area) {
        pass_through_ = std::move(area);
    }

    // A round started ("SPEED"), the in-run, the flight, its landing stage, the landing.
    engine::Signal<const std::string&> phase_changed;
    // "SPEED", "TAKEOFF" or "LANDING" with the lock's quality.
    engine::Signal<const std::string&, double> timing_locked;
    // The match result, once per match that a landing ends.
    engine::Signal<const engine::Json&> jump_finished;

    void enter_tree() override;
    void physics_process(double delta) override;
    void input(engine::InputEvent& event) override;
    void unhandled_input(engine::InputEvent& event) override;
    void draw(engine::Canvas& canvas) override;

  private:
    // ski_jump_arena.cpp: rounds, phases, locks, flight and results.
    int64_t now_us() const;
    void begin_round(int64_t seed);
    void step_speed();
    void step_run_in();
    void begin_flight();
    void step_flight(double delta);
    void lock_speed();
    void lock_takeoff(bool automatic);
    void lock_landing(bool automatic);
    void land();
    void raise_round_clock();
    void update_run_in_progress();
    void update_flight_progress();
    double flight_time_s() const;
    int64_t projected_distance_cm() const;
    engine::Json build_round_result(int64_t final_cm) const;
    engine::Json build_match_result() const;
    void place_jumper();
    void place_on_run_in(double progress);

    // Input: the finger and the left mouse button.
    bool handle_flight_input(engine::InputEvent& event);
    bool passes_through(const engine::InputEvent& event);
    void handle_stage_input();
    void release_flight_touch();
    void release_finger();

    // Drawing: gauges, flashes, the contact marker, labels and feedback.
    void make_labels();
    void refresh_labels();
    void show_timing_feedback(std::string_view stage_key, const ski_jump::TimingLock& lock);
    void refresh_feedback_line();
    void step_feedback_and_flashes(double delta);
    void refresh_contact_marker();
    void hide_all_labels();
    std::string text(std::string_view key,
                     const std::vector<engine::FormatValue>& values = {}) const;
    LocalizationService* localization() const;
    void draw_speed_gauge(engine::Canvas& canvas) const;
    void draw_run_in_feedback(engine::Canvas& canvas) const;
    void draw_balance_gauge(engine::Canvas& canvas) const;
    void draw_landing_feedback(engine::Canvas& canvas) const;
    void draw_flashes(engine::Canvas& canvas) const;

    const engine::Clock* clock_override_ = nullptr;
    engine::Vector2 viewport_size_ = DEFAULT_VIEWPORT_SIZE;
    RoundState round_;

    // Input.
    int tracked_finger_ = -1;
    bool pressed_ = false;
    double finger_travel_px_ = 0.0;
    std::function<bool(engine::Vector2)> pass_through_;
    // Fingers (one bit per index) and the mouse whose press went on to the interface.
    uint32_t passed_fingers_ = 0;
    bool mouse_passed_ = false;

    // Locks: flag, automatic flag and the round clock at the lock.
    bool speed_locked_ = false;
    double speed_lock_time_s_ = 0.0;
    bool takeoff_locked_ = false;
    bool takeoff_automatic_ = false;
    double takeoff_lock_time_s_ = 0.0;
    bool landing_locked_ = false;
    bool landing_automatic_ = false;
    double landing_lock_time_s_ = 0.0;
    double landing_lock_progress_ = 0.0;

    double run_in_duration_s_ = ski_jump::RUN_IN_MAX_DURATION_S;
    double run_in_start_s_ = 0.0;
    double flight_duration_s_ = ski_jump::BASE_FLIGHT_DURATION_S;
    double flight_start_s_ = 0.0;
    double stability_integral_ = 0.0;
    double stability_time_s_ = 0.0;
    bool landing_stage_ = false;
    bool round_clock_started_ = false;
    int64_t round_origin_us_ = 0;

    // Match.
    int64_t base_seed_ = DEFAULT_COURSE_SEED;
    int64_t round_seed_ = DEFAULT_COURSE_SEED;
    int64_t completed_distance_cm_ = 0;
    engine::Json rounds_ = engine::Json::array();
    bool match_clock_started_ = false;
    int64_t match_origin_us_ = 0;
    int64_t round_start_match_ms_ = 0;
    int64_t bonus_due_us_ = 0;

    // Feedback.
    double speed_flash_ = 0.0;
    double takeoff_flash_ = 0.0;
    double landing_flash_ = 0.0;
    TimingFeedback feedback_;

    SkiJumper* jumper_ = nullptr;
    engine::Label* phase_label_ = nullptr;
    engine::Label* instruction_label_ = nullptr;
    engine::Label* feedback_label_ = nullptr;
    engine::Label* flight_hint_label_ = nullptr;
    SkiJumpContactMarker* contact_marker_ = nullptr;
};

}  // namespace zenvar
