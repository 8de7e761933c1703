#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/logical_view.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/strings.h"
#include "engine/records/json.h"
#include "engine/render/color.h"
#include "engine/render/node2d.h"
#include "src/archery/archery_rules.h"

namespace engine {
class Canvas;
class Clock;
class InputEvent;
class Label;
}  // namespace engine

namespace zenvar {

class ArcheryTarget;
class LocalizationService;

// The archery match: five arrows (the base set), then bonus arrows one at a time for as long
// as each is perfect after a perfect base set. An arrow is aimed by dragging, drawn by pulling
// the finger down past a threshold and shot by lifting it. Its wind (from a balanced table
// built from the wind seed) and the release marker (a sine of the match clock) push the hit
// sideways; the score falls with the hit's distance from the target centre. The match ends
// with one integer, the rank value, which orders by total score and then by smaller total
// error.
//
// The arena also draws the sight, bow, gauge, arrow, trail, hit marker and quality sparks over
// its target child, and shows six labels. It animates in the per-frame
// update on the monotonic clock, in pixels of the viewport (y downward, target-relative
// fixed-point fields in hundredths of a pixel).
class ArcheryArena : public engine::Node2D {
  public:
    enum class Phase { READY, AIMING, ARROW_FLIGHT, SHOT_RESULT, COMPLETE };

    static constexpr int64_t BASE_ARROW_COUNT = ArcheryRules::BASE_ARROW_COUNT;
    static constexpr double TARGET_RADIUS_PX = 220.0;
    static constexpr double AIM_LIMIT_PX = 188.0;
    static constexpr double DRAW_THRESHOLD_PX = 78.0;
    static constexpr double AIM_DRAG_SENSITIVITY = 0.82;
    static constexpr int64_t FLIGHT_MS = 520;
    static constexpr int64_t RESULT_MS = 850;
    static constexpr int64_t PERFECT_SCORE_CENTI = ArcheryRules::PERFECT_SCORE_CENTI;
    static constexpr int64_t MAX_PULL_Q = 4000;

    using Shot = ArcheryRules::Shot;

    // The looks taken from the cosmetic loadout.
    struct Looks {
        engine::Color bow;
        engine::Color arrow;
        engine::Color trail_start;
        engine::Color trail_end;
        double trail_width = 0.0;
        engine::Color hit_effect;
        int skin_fx_tier = 0;
        int style_a_fx_tier = 0;
        int style_b_fx_tier = 0;
    };
    static Looks default_looks();

    // The arena's six labels, by role.
    enum class LabelRole { PHASE, WIND, RELEASE_GUIDE, SHOT_FEEDBACK, INSTRUCTION, ARROW_COUNT };

    explicit ArcheryArena(std::string name = "ArcheryArena");
    ~ArcheryArena() override;

    // The monotonic clock; the tree's when none is set.
    void set_clock(const engine::Clock* clock) { clock_override_ = clock; }

    // --- Match. ---
    void start_run(int64_t seed_value, int64_t requested_wind_seed, engine::Vector2 viewport_size);
    // Input and play end at once; no signal.
    void stop();
    // stop, phase READY, hidden, shots emptied, release guide hidden.
    void clear_arena();
    // While active, moves the match, flight and result start times later by a positive
    // duration, so neither the match clock nor the timers advance over a pause.
    void compensate_pause(int64_t duration_ms);
    // The final-arrow goal from a competition snapshot's rankMarkers (the smallest positive
    // rank value, the earlier marker on a tie). Anything malformed leaves no goal.
    void configure_competition(const engine::Json& snapshot);
    // Reads the archery looks from a cosmetic loadout; the reward flags are not read.
    void apply_online_profile(const engine::Json& cosmetics,
                              const engine::Json& rewards = engine::Json::object());

    // The current arrow's wind (the table extended first); 0 for an index outside it.
    int64_t get_current_wind_tenths();
    // The release marker at a match-clock time, or at the current match clock when negative.
    int64_t get_marker_q(int64_t at_elapsed_ms = -1) const;

    // --- Drawing rules, as pure functions. ---
    // The arrow's eased progress along its path at flight progress p (0..1).
    static double flight_ease(double p);
    // A score in hundredths as points with two decimals: 994 -> "9.94"; negative -> "0.00".
    static std::string format_score(int64_t score_centi);

    // --- State. ---
    bool active() const { return active_; }
    Phase phase() const { return phase_; }
    int64_t arrow_index() const { return arrow_index_; }
    int64_t bonus_arrow_count() const { return bonus_arrow_count_; }
    int64_t total_score_centi() const { return total_score_centi_; }
    int64_t total_error_q() const { return total_error_q_; }
    int64_t current_rank_value() const { return current_rank_value_; }
    int64_t elapsed_ms() const { return elapsed_ms_; }
    int64_t wind_seed() const { return wind_seed_; }
    const std::vector<int64_t>& winds_tenths() const { return winds_tenths_; }
    // The resolved shots as shot records, in order.
    engine::Json shots() const;
    const std::vector<Shot>& shot_list() const { return shots_; }
    // The match result (emitted with match_finished).
    engine::Json match_result() const;

    engine::Vector2 viewport_size() const { return viewport_size_; }
    engine::Vector2 target_centre() const { return target_centre_; }
    engine::Vector2 aim_offset() const { return aim_offset_; }
    double pull_px() const { return pull_px_; }
    bool is_drawing() const { return drawing_; }
    bool is_draw_locked() const { return draw_locked_; }
    int captured_touch() const { return captured_touch_; }
    const Looks& looks() const { return looks_; }
    int64_t goal_rank() const { return goal_rank_; }
    int64_t goal_rank_value() const { return goal_rank_value_; }
    // The score the final base arrow needs to pass the goal marker; 0 when no goal text shows.
    int64_t final_arrow_goal_needed() const;
    engine::Label* label(LabelRole role) const;
    ArcheryTarget* target() const { return target_; }

    // Bow centre, launch point and the accuracy gauge's rectangle for this viewport.
    engine::Vector2 bow_centre() const;
    engine::Vector2 launch_point() const;
    engine::Rect2 gauge_rect() const;
    // Where the arrow is drawn during the flight (the launch point outside a flight).
    engine::Vector2 arrow_position() const;

    // --- Signals. ---
    engine::Signal<> draw_started;
    engine::Signal<> arrow_released;
    engine::Signal<int64_t> shot_resolved;
    engine::Signal<const engine::Json&> match_finished;

    void ready() override;
    void process(double delta) override;
    void input(engine::InputEvent& event) override;
    void unhandled_input(engine::InputEvent& event) override;
    void draw(engine::Canvas& canvas) override;

  private:
    const engine::Clock* clock() const;
    int64_t now_ms() const;
    LocalizationService* localization() const;

    // Input.
    void begin_draw(engine::Vector2 position);
    void update_draw(engine::Vector2 position);
    void release_draw(engine::Vector2 position);
    void shoot();
    void resolve_pending_shot();
    void next_arrow();
    void complete_match();
    void ensure_wind(int64_t arrow_index);
    bool base_set_perfect() const;

    // Labels.
    void build_labels();
    void refresh_labels();
    void show_shot_feedback(std::string text, const engine::Color& color);
    void hide_shot_feedback();
    std::string text(std::string_view key,
                     const std::vector<engine::FormatValue>& values = {}) const;

    // Draw pass.
    void draw_sight(engine::Canvas& canvas) const;
    void draw_gauge(engine::Canvas& canvas, int64_t marker) const;
    void draw_bow(engine::Canvas& canvas) const;
    void draw_flight(engine::Canvas& canvas) const;
    // The flight's progress 0..1 and a point at a straight-line fraction of its path.
    double flight_progress() const;
    engine::Vector2 flight_point(double fraction) const;
    void draw_hit_marker(engine::Canvas& canvas) const;
    void draw_quality_orbits(engine::Canvas& canvas) const;
    void draw_orbit(engine::Canvas& canvas, engine::Vector2 centre, double radius, int tier,
                    const engine::Color& color, double phase_offset) const;
    static void draw_spark(engine::Canvas& canvas, engine::Vector2 at, double size,
                           const engine::Color& color);

    const engine::Clock* clock_override_ = nullptr;
    bool active_ = false;
    Phase phase_ = Phase::READY;
    int64_t arrow_index_ = 0;
    int64_t bonus_arrow_count_ = 0;
    int64_t total_score_centi_ = 0;
    int64_t total_error_q_ = 0;
    int64_t current_rank_value_ = 0;
    int64_t elapsed_ms_ = 0;
    int64_t wind_seed_ = 0;
    std::vector<int64_t> winds_tenths_;
    std::vector<Shot> shots_;
    std::optional<Shot> pending_shot_;

    engine::Vector2 viewport_size_{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
    engine::Vector2 target_centre_;
    engine::Vector2 aim_offset_;
    engine::Vector2 press_position_;
    engine::Vector2 last_pointer_position_;
    int captured_touch_ = -1;
    bool drawing_ = false;
    bool draw_locked_ = false;
    double pull_px_ = 0.0;
    // Monotonic start times; empty while unset (a clock may well read 0 at a real start).
    int64_t match_started_ms_ = 0;
    std::optional<int64_t> flight_started_ms_;
    std::optional<int64_t> result_started_ms_;
    engine::Vector2 last_hit_offset_;
    int64_t last_score_centi_ = 0;
    int64_t goal_rank_ = 0;
    int64_t goal_rank_value_ = 0;

    Looks looks_ = default_looks();
    std::array<engine::Label*, 6> labels_{};
    ArcheryTarget* target_ = nullptr;
};

}  // namespace zenvar
