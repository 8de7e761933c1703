// What the ski-jump arena shows besides the jumper: the gauge of each phase, the flashes at
// each lock, the ski tip's contact marker, the timing feedback line and the phase, instruction
// and flight hint labels. All of it reads the round state; none of it changes the game.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "engine/ui/label.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/gameplay/run_math.h"
#include "src/services/localization_service.h"
#include "src/ski_jump/ski_jump_arena.h"

#include "engine/render/text_server.h"
#include "src/ski_jump/ski_jump_contact_marker.h"
#include "src/ski_jump/ski_jumper.h"

namespace zenvar {

namespace {

using engine::Canvas;
using engine::Color;
using engine::Rect2;
using engine::Vector2;
namespace rules = ski_jump;

constexpr double PI = 3.14159265358979323846;
constexpr Color GREEN = rgb_hex(0x65f0c2);
constexpr Color YELLOW = rgb_hex(0xfff09a);
constexpr Color AMBER = rgb_hex(0xffcf55);
constexpr Color CYAN = rgb_hex(0x67e8ff);
constexpr Color RED = rgb_hex(0xff718f);
constexpr Color FEEDBACK_RED = rgb_hex(0xff8da3);
constexpr Color BAR_FILL(0.03f, 0.12f, 0.28f, 0.82f);
constexpr Color LANDING_BAR_FILL(0.03f, 0.12f, 0.28f, 0.8f);
// The three colours named for a zone, a streak and the take-off flash are opaque bases. The
// drawing code pairs each with an alpha of its own, often one computed per frame, so an alpha set
// here would be replaced.
constexpr Color ZONE_GREEN(0.4f, 1.0f, 0.72f);
constexpr Color STREAK_RGB(0.75f, 0.94f, 1.0f);
constexpr Color TAKEOFF_FLASH_RGB(0.86f, 0.97f, 1.0f);
constexpr Color INSTRUCTION_COLOR(0.93f, 0.98f, 1.0f, 0.96f);
constexpr Color LABEL_SHADOW(0.0f, 0.02f, 0.08f, 0.96f);
constexpr Color LABEL_OUTLINE(0.0f, 0.02f, 0.08f, 0.72f);
// Equal to the header's FLIGHT_HINT_STEADY_ERROR, so the gauge marker and the flight hint turn
// green at the same balance error. Change the two together, or they will disagree on when the
// jumper is steady.
constexpr double BALANCE_STEADY = 0.035;
// The landing grade's text key is this prefix and the grade.
constexpr std::string_view LANDING_KEY_PREFIX = "SKI_JUMP_LANDING_";
// Errors above the steady limit and up to this one, inclusive, are yellow on the balance gauge;
// larger ones are red.
constexpr double BALANCE_WOBBLY = 0.11;

// The fixed look of one label, in the arena's design coordinates. The box and outline size are
// also what set_single_line_text measures against, so a change here moves the point at which a
// hint shrinks. The colour is only the first one: the refresh methods override it on the labels
// whose colour follows the game.
struct LabelSpec {
    const char* name;
    int font_size;
    Color color;
    Rect2 box;
    bool wrap;
    int outline_size;
};

constexpr LabelSpec PHASE_LABEL{"PhaseLabel", 27, YELLOW, {70, 238, 580, 44}, false, 4};
constexpr LabelSpec INSTRUCTION_LABEL{"InstructionLabel", 19,   INSTRUCTION_COLOR,
                                      {48, 282, 624, 70}, true, 4};
constexpr LabelSpec FEEDBACK_LABEL{"TimingFeedbackLabel", 26, GREEN, {60, 356, 600, 54}, false, 4};
// One line over the jumper's head: a hint too long for it at full size is set smaller.
constexpr LabelSpec FLIGHT_HINT_LABEL{"FlightHintLabel", 42, YELLOW, {28, 420, 664, 96}, false, 7};
// Shrinking stops here even if the text is still too wide, so a very long translation can exceed
// the box instead of becoming unreadably small.
constexpr int FLIGHT_HINT_MIN_FONT_SIZE = 24;

// Builds a label as a child of the parent and returns a plain pointer to it for later updates. The
// mouse filter is set to Ignore because these labels only show text and lie over the area where
// the player taps and drags.
engine::Label* make_label(engine::Node& parent, const LabelSpec& spec) {
    auto* label = parent.make_child<engine::Label>("", spec.name);
    label->set_position(spec.box.position);
    label->set_size(spec.box.size);
    label->set_horizontal_alignment(engine::HAlign::Center);
    label->set_vertical_alignment(engine::VAlign::Center);
    label->set_autowrap(spec.wrap);
    label->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    label->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, spec.font_size);
    label->add_theme_color_override(engine::ThemeColor::FONT_COLOR, spec.color);
    label->add_theme_color_override(engine::ThemeColor::FONT_SHADOW_COLOR, LABEL_SHADOW);
    label->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_X, 2);
    label->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_Y, 3);
    label->add_theme_color_override(engine::ThemeColor::FONT_OUTLINE_COLOR, LABEL_OUTLINE);
    label->add_theme_constant_override(engine::ThemeConstant::OUTLINE_SIZE, spec.outline_size);
    return label;
}

// Sets the text at the label's own size, or at the largest smaller size that keeps it on one line.
void set_single_line_text(engine::Label& label, const LabelSpec& spec, int min_font_size,
                          std::string text) {
    // The size depends on the text alone, so an unchanged text needs no new measuring. This keeps
    // the repeated calls from refresh_labels cheap, while a change of language brings a different
    // text and so a fresh fit.
    if (label.text() == text) {
        return;
    }
    int size = spec.font_size;
    if (engine::TextServer* text_server = label.text_server()) {
        // The outline takes space on both sides of the line. For the flight hint that leaves 664 -
        // 2 * 7 = 650 px, and the loop tries 42, 41, 40 and so on until the line fits or the
        // minimum is reached. Without a text server there is nothing to measure with, and the full
        // size stays.
        const double room = spec.box.size.x - 2.0 * spec.outline_size;
        while (size > min_font_size && text_server->line_width(text, size) > room) {
            --size;
        }
    }
    label.add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, size);
    label.set_text(std::move(text));
}

// A colour override draws the label again even when it is the colour it has, so a label whose
// text and colour stay would be drawn anew every frame: only a new colour is set.
void set_font_color(engine::Label& label, const Color& color) {
    if (label.has_theme_color_override(engine::ThemeColor::FONT_COLOR) &&
        label.theme_color(engine::ThemeColor::FONT_COLOR, color) == color) {
        return;
    }
    label.add_theme_color_override(engine::ThemeColor::FONT_COLOR, color);
}

// Colours the landing ring and the landing flash. A grade that is neither telemark nor safe,
// including an empty one before any landing, gives red.
Color grade_color(std::string_view grade) {
    if (grade == rules::GRADE_TELEMARK) {
        return GREEN;
    }
    return grade == rules::GRADE_SAFE ? YELLOW : RED;
}

// Compares the untranslated text key, so the colour does not depend on the language. Keys other
// than the perfect and good ones get the softer red.
Color feedback_color(std::string_view grade_key) {
    if (grade_key == "SKI_JUMP_TIMING_PERFECT") {
        return GREEN;
    }
    return grade_key == "SKI_JUMP_TIMING_GOOD" ? YELLOW : FEEDBACK_RED;
}

void draw_ring(Canvas& canvas, Vector2 c, double radius, const Color& color, double width,
               int segments) {
    // A closed ring of n segments has n + 1 points, the last lying on the first, so 56 segments
    // ask for 57 points.
    canvas.draw_arc(c, radius, 0.0, 2.0 * PI, color, width, segments + 1);
}

}  // namespace

// Must run before any refresh method, since those use the label pointers without a null check. The
// labels start hidden.
void SkiJumpArena::make_labels() {
    phase_label_ = make_label(*this, PHASE_LABEL);
    instruction_label_ = make_label(*this, INSTRUCTION_LABEL);
    feedback_label_ = make_label(*this, FEEDBACK_LABEL);
    flight_hint_label_ = make_label(*this, FLIGHT_HINT_LABEL);
    hide_all_labels();
}

void SkiJumpArena::hide_all_labels() {
    for (engine::Label* label :
         {phase_label_, instruction_label_, feedback_label_, flight_hint_label_}) {
        label->set_visible(false);
    }
}

LocalizationService* SkiJumpArena::localization() const {
    return service<LocalizationService>();
}

// Without a localization service the key itself is returned and the values are dropped, so a label
// then reads, for example, SKI_JUMP_PHASE_SPEED.
std::string SkiJumpArena::text(std::string_view key,
                               const std::vector<engine::FormatValue>& values) const {
    if (const LocalizationService* texts = localization()) {
        return texts->text(key, values);
    }
    return std::string(key);
}

void SkiJumpArena::enter_tree() {
    if (LocalizationService* texts = localization()) {
        // Both the labels and the feedback line are rebuilt from keys and round state, so a
        // language change shows at once, even in the middle of a round.
        texts->locale_changed.connect(this, [this](const std::string&) {
            refresh_labels();
            refresh_feedback_line();
        });
    }
}

Vector2 SkiJumpArena::ski_tip_position() const {
    // Screen y grows downwards, so ahead means a smaller y. At the start scale of 1.08 the tip is
    // 72.7 * 1.08, about 78.5 px, above the jumper's position, and a centred jumper at y 683.85
    // has its tip on the take-off target.
    return jumper_->position() - Vector2{0.0, SKI_TIP_AHEAD_PX * jumper_->scale().y};
}

Vector2 SkiJumpArena::takeoff_target() const {
    return {viewport_size_.x / 2.0, TAKEOFF_TARGET_Y};
}

Color SkiJumpArena::contact_color() const {
    // Straight-line distance, so a sideways offset counts as much as one along the track. Both
    // limits are inclusive, and the green one is the limit has_perfect_overlap uses, so the marker
    // turns green just when the tap-now instruction appears.
    const double d = (ski_tip_position() - takeoff_target()).length();
    if (d <= PERFECT_OVERLAP_PX) {
        return GREEN;
    }
    return d <= NEAR_OVERLAP_PX ? AMBER : CYAN;
}

bool SkiJumpArena::has_perfect_overlap() const {
    return (ski_tip_position() - takeoff_target()).length() <= PERFECT_OVERLAP_PX;
}

// Takes its place from the jumper's current position and scale, so it has to run after the jumper
// is placed, or the marker trails behind it. While hidden, the marker keeps its last place and
// colour.
void SkiJumpArena::refresh_contact_marker() {
    const bool shown = round_.active && round_.phase == Phase::RUN_IN;
    contact_marker_->set_visible(shown);
    if (shown) {
        contact_marker_->set_position(ski_tip_position());
        contact_marker_->set_color(contact_color());
    }
}

// Rebuilds the texts from the phase and round state, so it can be called at any time and as often
// as needed. It sets the visibility of the instruction and the flight hint but leaves that of the
// phase and feedback labels alone, and in READY it changes nothing.
void SkiJumpArena::refresh_labels() {
    const double flight_t = flight_time_s();
    switch (round_.phase) {
        case Phase::READY:
            break;
        case Phase::SPEED:
            phase_label_->set_text(text("SKI_JUMP_PHASE_SPEED"));
            instruction_label_->set_text(text("SKI_JUMP_SPEED_HINT"));
            set_font_color(*instruction_label_, INSTRUCTION_COLOR);
            instruction_label_->set_visible(true);
            flight_hint_label_->set_visible(false);
            break;
        case Phase::RUN_IN: {
            // Rounds halves away from zero: a speed quality of 0.875 is 87.5 and shows as 88%.
            const int64_t percent = run_math::round_half_away(round_.speed_quality * 100.0);
            phase_label_->set_text(
                engine::format_text("%s  •  %d%%", {text("SKI_JUMP_PHASE_RUN_IN"), percent}));
            // One test picks both the wording and the colour, so they cannot disagree within a
            // refresh.
            const bool perfect = has_perfect_overlap();
            instruction_label_->set_text(
                text(perfect ? "SKI_JUMP_TAP_NOW" : "SKI_JUMP_TAKEOFF_HINT"));
            set_font_color(*instruction_label_, perfect ? GREEN : INSTRUCTION_COLOR);
            instruction_label_->set_visible(true);
            flight_hint_label_->set_visible(false);
            break;
        }
        case Phase::FLIGHT:
            if (!landing_stage_) {
                // The clamp holds the countdown at 0.0 if the flight time passes the balance time
                // before the landing stage is set.
                const double left_s = std::max(0.0, rules::BALANCE_CONTROL_DURATION_S - flight_t);
                phase_label_->set_text(engine::format_text(
                    "%s  •  %0.1f s", {text("SKI_JUMP_PHASE_BALANCE"), left_s}));
                set_single_line_text(*flight_hint_label_, FLIGHT_HINT_LABEL,
                                     FLIGHT_HINT_MIN_FONT_SIZE, text("SKI_JUMP_BALANCE_BIG_HINT"));
            } else {
                phase_label_->set_text(text("SKI_JUMP_PHASE_FLIGHT"));
                set_single_line_text(*flight_hint_label_, FLIGHT_HINT_LABEL,
                                     FLIGHT_HINT_MIN_FONT_SIZE,
                                     text("SKI_JUMP_BALANCE_AND_LAND_HINT"));
            }
            instruction_label_->set_visible(false);
            // Either wording of the hint follows the balance error, because the jumper is still to
            // be kept steady in the landing stage.
            set_font_color(
                *flight_hint_label_,
                std::abs(round_.balance_error) <= FLIGHT_HINT_STEADY_ERROR ? GREEN : YELLOW);
            // The landing can be locked while the phase is still FLIGHT; from then on the hint has
            // nothing left to ask for.
            flight_hint_label_->set_visible(!landing_locked_);
            break;
        case Phase::LANDED:
            // A pending bonus round takes the phase line, so the landing grade is written there
            // only when no bonus round is due.
            if (bonus_round_pending()) {
                phase_label_->set_text(
                    text("SKI_JUMP_BONUS_UNLOCKED", {int64_t{round_.bonus_round_count}}));
                instruction_label_->set_text(text("SKI_JUMP_BONUS_CONTINUE"));
            } else {
                phase_label_->set_text(
                    text(std::string(LANDING_KEY_PREFIX) + round_.landing_quality));
                instruction_label_->set_text("");
            }
            instruction_label_->set_visible(false);
            flight_hint_label_->set_visible(false);
            break;
    }
}

// Stores keys and numbers instead of finished text, so refresh_feedback_line can translate the
// line again later. A new lock replaces a line still on show and restarts its time.
void SkiJumpArena::show_timing_feedback(std::string_view stage_key, const rules::TimingLock& lock) {
    feedback_.stage_key = std::string(stage_key);
    feedback_.grade_key =
        std::string(rules::feedback_grade_key(lock.error_ms, lock.offset_ms, lock.automatic));
    feedback_.offset_ms = lock.offset_ms;
    feedback_.automatic = lock.automatic;
    feedback_.time_left_s = FEEDBACK_SHOW_S;
    refresh_feedback_line();
}

void SkiJumpArena::refresh_feedback_line() {
    if (feedback_.time_left_s <= 0.0) {
        feedback_label_->set_visible(false);
        return;
    }
    const std::string stage = text(feedback_.stage_key);
    const std::string grade = text(feedback_.grade_key);
    // An automatic lock has no touch to time, so its offset is left out. Otherwise the sign is
    // always written: 12 gives +12 ms and -12 gives -12 ms.
    feedback_label_->set_text(
        feedback_.automatic
            ? engine::format_text("%s  •  %s", {stage, grade})
            : engine::format_text("%s  •  %s  •  %+d ms", {stage, grade, feedback_.offset_ms}));
    set_font_color(*feedback_label_, feedback_color(feedback_.grade_key));
    // The line is fully opaque until 0.4 s are left and then fades evenly, with 0.2 s left giving
    // an alpha of 0.5. Of the 1.05 s it is shown, the first 0.65 s are therefore at full strength.
    feedback_label_->set_modulate(Color(
        1.0f, 1.0f, 1.0f, static_cast<float>(std::clamp(feedback_.time_left_s * 2.5, 0.0, 1.0))));
    feedback_label_->set_visible(true);
}

void SkiJumpArena::step_feedback_and_flashes(double delta) {
    // Flashes fade linearly and stop at zero, which keeps their alpha from going negative. From
    // full strength the speed and take-off flashes last about 0.21 s (1 / 4.8) and the landing
    // flash about 0.26 s (1 / 3.8).
    speed_flash_ = std::max(0.0, speed_flash_ - SPEED_FLASH_DECAY_PER_S * delta);
    takeoff_flash_ = std::max(0.0, takeoff_flash_ - SPEED_FLASH_DECAY_PER_S * delta);
    landing_flash_ = std::max(0.0, landing_flash_ - LANDING_FLASH_DECAY_PER_S * delta);
    // The step that brings the time to zero still calls the refresh, and that call hides the line.
    // Later steps skip it.
    if (feedback_.time_left_s > 0.0) {
        feedback_.time_left_s = std::max(0.0, feedback_.time_left_s - delta);
        refresh_feedback_line();
    }
}

void SkiJumpArena::draw(Canvas& canvas) {
    if (!is_visible()) {
        return;
    }
    switch (round_.phase) {
        case Phase::SPEED:
            draw_speed_gauge(canvas);
            break;
        case Phase::RUN_IN:
            draw_run_in_feedback(canvas);
            break;
        case Phase::FLIGHT:
            if (!landing_stage_) {
                draw_balance_gauge(canvas);
            } else {
                draw_landing_feedback(canvas);
            }
            break;
        case Phase::LANDED:
            draw_landing_feedback(canvas);
            break;
        case Phase::READY:
            break;
    }
    // Drawn last so that the flashes tint the gauges too.
    draw_flashes(canvas);
}

void SkiJumpArena::draw_speed_gauge(Canvas& canvas) const {
    const double left = 96.0;
    // On the 720 px design the bar runs from x 96 to 624 and is centred on 360.
    const double width = viewport_size_.x - 2.0 * left;
    const double top = 900.0;
    const double height = 34.0;
    const double cx = left + width / 2.0;
    canvas.draw_rect(Rect2(left, top, width, height), BAR_FILL);
    canvas.draw_rect(Rect2(cx - 16.0, top - 10.0, 32.0, height + 20.0), Color(ZONE_GREEN, 0.32f));
    canvas.draw_line({cx, top - 17.0}, {cx, top + height + 17.0}, Color(ZONE_GREEN, 0.78f), 2.0);
    const Vector2 pointer[3] = {{cx - 10.0, top - 20.0}, {cx + 10.0, top - 20.0}, {cx, top - 7.0}};
    canvas.draw_polygon(pointer, GREEN);
    // The marker freezes where the tap caught it.
    const int64_t clock_ms =
        speed_locked_ ? round_.speed_timestamp_ms : rules::to_ms(round_.elapsed_s);
    // The marker sweeps right for the first half of the period and back left for the second. A
    // quarter of the way through the period, r is 0.5 and x is 96 + 528 * 0.5 = 360, the middle of
    // the green zone. The two branches meet at the right end only while the period is twice the
    // half.
    const int64_t s = clock_ms % rules::SPEED_SWEEP_PERIOD_MS;
    const double half = static_cast<double>(rules::SPEED_SWEEP_HALF_MS);
    const double r = s <= rules::SPEED_SWEEP_HALF_MS
                         ? static_cast<double>(s) / half
                         : static_cast<double>(rules::SPEED_SWEEP_PERIOD_MS - s) / half;
    const double x = left + width * r;
    canvas.draw_line({x, top - 15.0}, {x, top + height + 15.0}, YELLOW, 6.0);
}

void SkiJumpArena::draw_run_in_feedback(Canvas& canvas) const {
    const double v = rules::smooth_step(round_.run_in_progress);
    const double clock_s = round_.elapsed_s;
    const Color streak(STREAK_RGB, static_cast<float>(0.14 + 0.2 * v));
    for (int i = 0; i < 10; ++i) {
        // Each streak's place is worked out from the clock and the eased progress alone, so no
        // streak state is kept between frames. The streaks start 97 px apart and the clock factor
        // grows from 190 to 700 as the progress rises.
        const double raw = 97.0 * i - clock_s * (190.0 + 510.0 * v);
        // Wraps into 0 to 760 with floor, because raw goes negative as the clock runs and a plain
        // remainder would keep the minus sign. For the first streak at 1 s with v at 0, raw is
        // -190, the floor is -1, the wrapped value is 570 and y is 880.
        const double y = 310.0 + (raw - 760.0 * std::floor(raw / 760.0));
        const double inset = 50.0 + 17.0 * (i % 4);
        for (const double x : {inset, viewport_size_.x - inset}) {
            // The length grows with the eased progress, from nothing at the start to 70 px at full
            // speed. Each streak is mirrored at the same inset from the other edge.
            canvas.draw_line({x, y}, {x, y + 70.0 * v}, streak, 3.0);
        }
    }
    const Vector2 target = takeoff_target();
    const bool perfect = has_perfect_overlap();
    // Swings between 0 and 4 px, so the outer ring breathes between radius 58 and 62 while the
    // inner ring and the dot stay still.
    const double pulse = 2.0 + 2.0 * std::sin(8.0 * clock_s);
    const Color target_color = perfect ? GREEN : AMBER;
    canvas.draw_circle(target, 68.0 + pulse, Color(target_color, perfect ? 0.22f : 0.16f));
    draw_ring(canvas, target, 58.0 + pulse, target_color, perfect ? 9.0 : 8.0, 56);
    draw_ring(canvas, target, 28.0, perfect ? rgb_hex(0xb8ffe8) : Color(1.0f, 0.96f, 0.72f, 0.96f),
              5.0, 32);
    canvas.draw_circle(target, 8.0, perfect ? GREEN : rgb_hex(0xfff6b8));
    canvas.draw_line(ski_tip_position(), target, Color(contact_color(), 0.34f), 2.0);
}

void SkiJumpArena::draw_balance_gauge(Canvas& canvas) const {
    const double left = 104.0;
    const double width = viewport_size_.x - 2.0 * left;
    const double top = 1028.0;
    const double height = 24.0;
    const double cx = left + width / 2.0;
    const double cy = top + height / 2.0;
    canvas.draw_rect(Rect2(left, top, width, height), BAR_FILL);
    // The zone's 56 px width is a drawn size and is not derived from the steady limit; the
    // marker's colour is what follows the limits.
    canvas.draw_rect(Rect2(cx - 28.0, top - 8.0, 56.0, height + 16.0), Color(ZONE_GREEN, 0.28f));
    canvas.draw_line({cx, top - 12.0}, {cx, top + height + 12.0}, GREEN, 3.0);
    const double error = std::abs(round_.balance_error);
    const Color colour = error <= BALANCE_STEADY ? GREEN : (error <= BALANCE_WOBBLY ? YELLOW : RED);
    // The clamp and the factor 0.46 keep the marker inside the bar however large the error is.
    // With a 512 px bar the full limit moves it about 235.5 px from the centre, and half the limit
    // about 118 px.
    const double x = cx + std::clamp(round_.balance_error / rules::BALANCE_ERROR_LIMIT, -1.0, 1.0) *
                              0.46 * width;
    canvas.draw_circle({x, cy}, 15.0, Color(colour, 0.22f));
    canvas.draw_line({x, top - 11.0}, {x, top + height + 11.0}, colour, 5.0);
    const Color arrow(STREAK_RGB, 0.72f);
    for (const double side : {-1.0, 1.0}) {
        const double end = side < 0.0 ? left : left + width;
        // The side sign mirrors one arrow to both ends, pointing outwards: on the left its base is
        // at x 99 and its tip at x 84.
        const Vector2 head[3] = {{end + side * 20.0, cy},
                                 {end + side * 5.0, top - 9.0},
                                 {end + side * 5.0, top + height + 9.0}};
        canvas.draw_polygon(head, arrow);
    }
}

void SkiJumpArena::draw_landing_feedback(Canvas& canvas) const {
    // Uses the locked speed and take-off errors with the stability so far, so the reticle marks
    // where a perfectly timed landing would be and can shift while the stability still changes.
    rules::ScoreInputs in;
    in.speed_error_ms = round_.speed_error_ms;
    in.takeoff_error_ms = round_.takeoff_error_ms;
    in.automatic_takeoff = takeoff_automatic_;
    in.stability = round_.flight_stability_quality;
    const Vector2 reticle =
        rules::flight_path_point(rules::projected_distance_cm(in), rules::PERFECT_LANDING_PROGRESS,
                                 round_.speed_quality, round_.takeoff_quality);
    const double clock_s = round_.elapsed_s;
    // Is 1 at the perfect landing progress and falls to 0 at 0.28 before or after it; 0.14 away
    // gives 0.5. It brightens the ring from alpha 0.48 to 0.92 as the moment to tap comes near.
    const double proximity = std::clamp(
        1.0 - std::abs(round_.flight_progress - rules::PERFECT_LANDING_PROGRESS) / 0.28, 0.0, 1.0);
    const double r = 31.0 + 2.5 * std::sin(9.0 * clock_s);
    canvas.draw_circle(reticle, r + 7.0,
                       Color(ZONE_GREEN, static_cast<float>(0.09 + 0.08 * proximity)));
    const Color ring(ZONE_GREEN, static_cast<float>(0.48 + 0.44 * proximity));
    draw_ring(canvas, reticle, r, ring, 6.0, 40);
    for (const Vector2 dir : {Vector2{-1, 0}, Vector2{1, 0}, Vector2{0, -1}, Vector2{0, 1}}) {
        // The four ticks run from 20 to 43 px from the centre, so they cross the ring at each
        // radius it pulses through, 28.5 to 33.5.
        canvas.draw_line(reticle + dir * 20.0, reticle + dir * 43.0, ring, 4.0);
    }

    const double left = 104.0;
    const double width = viewport_size_.x - 2.0 * left;
    const double top = 1104.0;
    const double height = 28.0;
    canvas.draw_rect(Rect2(left, top, width, height), LANDING_BAR_FILL);
    // The same constant places the zone on the bar and the peak of the reticle's brightness, so
    // both cues point to the same moment.
    const double zone_x = left + width * rules::PERFECT_LANDING_PROGRESS;
    canvas.draw_rect(Rect2(zone_x - 15.0, top - 10.0, 30.0, height + 20.0),
                     Color(ZONE_GREEN, 0.3f));
    // After the lock the marker stays at the progress of the tap, even if the flight progress
    // moves on.
    const double at = landing_locked_ ? landing_lock_progress_ : round_.flight_progress;
    const double x = left + width * at;
    canvas.draw_line({x, top - 14.0}, {x, top + height + 14.0}, YELLOW, 6.0);
    if (landing_locked_) {
        draw_ring(canvas, {x, top + height / 2.0}, 19.0,
                  Color(grade_color(round_.landing_quality), 0.82f), 5.0, 32);
    }
}

// Each strength from 0 to 1 is scaled to a low peak alpha, 0.18, 0.26 or 0.16, so the playfield
// stays visible beneath. The landing flash takes the grade's colour, so the grade has to be set by
// the time that flash starts.
void SkiJumpArena::draw_flashes(Canvas& canvas) const {
    const Rect2 whole({0.0, 0.0}, viewport_size_);
    if (speed_flash_ > 0.0) {
        canvas.draw_rect(whole, Color(ZONE_GREEN, static_cast<float>(0.18 * speed_flash_)));
    }
    if (takeoff_flash_ > 0.0) {
        canvas.draw_rect(whole,
                         Color(TAKEOFF_FLASH_RGB, static_cast<float>(0.26 * takeoff_flash_)));
    }
    if (landing_flash_ > 0.0) {
        canvas.draw_rect(whole, Color(grade_color(round_.landing_quality),
                                      static_cast<float>(0.16 * landing_flash_)));
    }
}

}  // namespace zenvar
