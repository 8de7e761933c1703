// The presentation of the archery arena: its draw pass and its six labels.

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/box_style.h"
#include "engine/render/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "src/archery/archery_arena.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/services/localization_service.h"

namespace zenvar {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

constexpr double TAU = 6.28318530717958647692;

constexpr double BOW_ABOVE_BOTTOM_PX = 152.0;
constexpr double LAUNCH_ABOVE_BOTTOM_PX = 210.0;
constexpr double GAUGE_SIDE_INSET_PX = 94.0;
constexpr double GAUGE_TOP_PX = 790.0;
constexpr double GAUGE_HEIGHT_PX = 30.0;
constexpr double BOW_RADIUS_PX = 82.0;
// The two angles lie evenly about -1.57, which is straight up because y grows downward. At radius
// 82 they put the bow's tips about 45 px to either side of the centre and 69 px above it, close to
// where draw_bow ties the string, so a new radius or angle needs new string ends too.
constexpr double BOW_ARC_FROM_RAD = -2.15;
constexpr double BOW_ARC_TO_RAD = -0.99;
constexpr double MAX_DRAWN_PULL_PX = 145.0;
constexpr double NOCK_SHIFT_PER_PULL = 0.32;
// A share of the whole flight, not a time or a length in pixels.
constexpr double TRAIL_LAG = 0.18;

const Color NEAR_BLACK_BLUE{0.0f, 0.02f, 0.08f};
const Color LABEL_OUTLINE = at_opacity(NEAR_BLACK_BLUE, 0.9f);
constexpr int LABEL_OUTLINE_PX = 5;
const Color FEEDBACK_GOOD = rgb_hex(0x65F0C2);
const Color SIGHT_LOCKED = rgb_hex(0x65F0C2);
const Color SIGHT_FREE{0.72f, 0.84f, 0.94f, 0.72f};
const Color MARKER_COLOUR = rgb_hex(0xFFF09A);

// The box is a position and a size in fixed pixels. It does not follow viewport_size_ as the bow
// and the gauge's width do.
struct LabelSpec {
    ArcheryArena::LabelRole role;
    const char* name;
    int font_size;
    Color colour;
    Rect2 box;
    bool left_aligned;
};

// Rows may stand in any order, since build_labels files each label under its role, but each role
// needs a row: refresh_labels uses its labels without a null check. The feedback box (y 758 to
// 836) overlaps both the release guide (734 to 786) and the gauge (790 to 820).
const LabelSpec LABEL_SPECS[] = {
    {ArcheryArena::LabelRole::PHASE, "PhaseLabel", 29, rgb_hex(0xFFF09A), {24, 206, 270, 42}, true},
    {ArcheryArena::LabelRole::WIND, "WindLabel", 31, rgb_hex(0xE8FBFF), {20, 250, 282, 58}, true},
    {ArcheryArena::LabelRole::RELEASE_GUIDE,
     "ReleaseGuideLabel",
     27,
     rgb_hex(0xFFF4A8),
     {52, 734, 616, 52},
     false},
    {ArcheryArena::LabelRole::SHOT_FEEDBACK,
     "ShotFeedbackLabel",
     50,
     FEEDBACK_GOOD,
     {34, 758, 652, 78},
     false},
    {ArcheryArena::LabelRole::INSTRUCTION,
     "InstructionLabel",
     31,
     Color{0.96f, 0.99f, 1.0f},
     {32, 854, 656, 112},
     false},
    {ArcheryArena::LabelRole::ARROW_COUNT,
     "ArrowCountLabel",
     31,
     rgb_hex(0xF3F8FF),
     {142, 1016, 436, 60},
     false},
};

std::shared_ptr<engine::StyleBox> panel_style(const Color& fill, const Color& border,
                                              double left_margin, double right_margin) {
    auto style = engine::StyleBox::make_flat(fill);
    style->set_border_width_all(2.0);
    style->set_border_color(border);
    style->set_corner_radius_all(14.0);
    style->set_content_margin(engine::Side::Left, left_margin);
    style->set_content_margin(engine::Side::Right, right_margin);
    return style;
}

}  // namespace

// --- Labels ---

engine::Label* ArcheryArena::label(LabelRole role) const {
    // The role's numeric value is the slot. The pointer does not own the label, and callers that
    // can run before build_labels must check it for null.
    return labels_[static_cast<size_t>(role)];
}

// Safe to repeat: a filled slot 0 stands for the whole set, so a second call adds no duplicate
// children.
void ArcheryArena::build_labels() {
    if (labels_[0] != nullptr) {
        return;
    }
    for (const LabelSpec& spec : LABEL_SPECS) {
        auto made = std::make_unique<engine::Label>("", spec.name);
        // Taken before the move into add_child, which leaves `made` empty. The child list then
        // owns the label and labels_ only points to it.
        engine::Label* l = made.get();
        l->set_mouse_filter(engine::Control::MouseFilter::Ignore);
        l->set_position(spec.box.position);
        l->set_size(spec.box.size);
        l->set_horizontal_alignment(spec.left_aligned ? engine::HAlign::Left
                                                      : engine::HAlign::Center);
        l->set_vertical_alignment(engine::VAlign::Center);
        l->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, spec.font_size);
        l->add_theme_color_override(engine::ThemeColor::FONT_COLOR, spec.colour);
        l->add_theme_color_override(engine::ThemeColor::FONT_OUTLINE_COLOR, LABEL_OUTLINE);
        l->add_theme_constant_override(engine::ThemeConstant::OUTLINE_SIZE, LABEL_OUTLINE_PX);
        add_child(std::move(made));
        labels_[static_cast<size_t>(spec.role)] = l;
    }
    // These settings look labels up by role, so they must follow the loop that fills labels_.
    label(LabelRole::INSTRUCTION)->set_autowrap(true);
    label(LabelRole::WIND)
        ->add_theme_stylebox_override(engine::ThemeStyle::NORMAL,
                                      panel_style(Color{0.01f, 0.055f, 0.13f, 0.92f},
                                                  Color{0.4f, 0.91f, 1.0f, 0.88f}, 16.0, 12.0));
    label(LabelRole::ARROW_COUNT)
        ->add_theme_stylebox_override(engine::ThemeStyle::NORMAL,
                                      panel_style(Color{0.01f, 0.04f, 0.11f, 0.9f},
                                                  Color{1.0f, 0.84f, 0.31f, 0.78f}, 12.0, 12.0));
    // Both start hidden and return by different routes: refresh_labels decides on the guide, while
    // the feedback waits for show_shot_feedback.
    label(LabelRole::RELEASE_GUIDE)->hide();
    label(LabelRole::SHOT_FEEDBACK)->hide();
}

// Without a localization service the key itself is shown and the values are dropped.
std::string ArcheryArena::text(std::string_view key,
                               const std::vector<engine::FormatValue>& values) const {
    if (const LocalizationService* texts = localization()) {
        return texts->text(key, values);
    }
    return std::string(key);
}

void ArcheryArena::show_shot_feedback(std::string message, const Color& colour) {
    engine::Label* feedback = label(LabelRole::SHOT_FEEDBACK);
    if (feedback == nullptr) {
        return;
    }
    feedback->set_text(std::move(message));
    // The override stays on the label after hiding, so each message has to bring its own colour.
    feedback->add_theme_color_override(engine::ThemeColor::FONT_COLOR, colour);
    feedback->show();
}

void ArcheryArena::hide_shot_feedback() {
    if (engine::Label* feedback = label(LabelRole::SHOT_FEEDBACK)) {
        feedback->hide();
    }
}

// Rewrites the labels from the match state, except the shot feedback, which has its own show and
// hide. It does nothing until there are winds to show and labels to write to.
void ArcheryArena::refresh_labels() {
    if (winds_tenths_.empty() || labels_[0] == nullptr) {
        return;
    }
    const bool aiming = phase_ == Phase::AIMING;
    // Bonus arrows count from 1: with five base arrows, index 5 gives 5 - 4 = 1 and index 6 gives
    // 2. The floor of 1 only affects base arrows, whose texts do not use the number.
    const int64_t bonus_number = std::max<int64_t>(arrow_index_ - (BASE_ARROW_COUNT - 1), 1);

    std::string phase_text;
    // The index tests must come before the plain aiming case, which would otherwise also take the
    // final arrow (index 4) and the bonus arrows.
    if (aiming && arrow_index_ >= BASE_ARROW_COUNT) {
        phase_text = text("ARCHERY_BONUS_ARROW", {bonus_number});
    } else if (aiming && arrow_index_ == BASE_ARROW_COUNT - 1) {
        phase_text = text("ARCHERY_FINAL_ARROW");
    } else if (aiming) {
        phase_text = text("ARCHERY_PHASE_AIM");
    } else if (phase_ == Phase::ARROW_FLIGHT) {
        phase_text = text("ARCHERY_PHASE_FLIGHT");
    } else {
        phase_text = text("ARCHERY_PHASE_RESULT");
    }
    label(LabelRole::PHASE)->set_text(phase_text);

    // The sign becomes the arrow and the size is shown in whole units: -23 reads as "←" and 2.3. A
    // wind of 0 points right.
    const int64_t wind = get_current_wind_tenths();
    label(LabelRole::WIND)
        ->set_text(text("ARCHERY_WIND", {std::string(wind >= 0 ? "→" : "←"),
                                         static_cast<double>(std::abs(wind)) / 10.0}));

    std::string instruction;
    if (aiming) {
        // A positive goal replaces both drawing hints, even while the draw is locked. In the
        // result phase the text stays empty, which clears the previous instruction.
        const int64_t needed = final_arrow_goal_needed();
        if (needed > 0) {
            instruction = text("ARCHERY_FINAL_ARROW_GOAL", {goal_rank_, format_score(needed)});
        } else {
            instruction = text(draw_locked_ ? "ARCHERY_AIM_RELEASE_HINT" : "ARCHERY_DRAW_HINT");
        }
    } else if (phase_ == Phase::ARROW_FLIGHT) {
        instruction = text("ARCHERY_FLIGHT_HINT");
    }
    label(LabelRole::INSTRUCTION)->set_text(instruction);

    engine::Label* guide = label(LabelRole::RELEASE_GUIDE);
    guide->set_text(text("ARCHERY_RELEASE_GUIDE"));
    // The same condition under which draw() shows the gauge during aiming, so the guide and the
    // moving marker appear together.
    guide->set_visible(aiming && draw_locked_);

    label(LabelRole::ARROW_COUNT)
        ->set_text(arrow_index_ >= BASE_ARROW_COUNT
                       ? text("ARCHERY_BONUS_COUNT", {bonus_number})
                       : text("ARCHERY_ARROW_COUNT", {arrow_index_ + 1, BASE_ARROW_COUNT}));
}

// --- Geometry ---

Vector2 ArcheryArena::bow_centre() const {
    return {viewport_size_.x / 2.0, viewport_size_.y - BOW_ABOVE_BOTTOM_PX};
}

// 58 px above bow_centre (210 - 152), on the same vertical line.
Vector2 ArcheryArena::launch_point() const {
    return {viewport_size_.x / 2.0, viewport_size_.y - LAUNCH_ABOVE_BOTTOM_PX};
}

// Only the width follows the viewport: at 720 px wide the gauge is 720 - 188 = 532 px and its
// centre lies at x = 360.
Rect2 ArcheryArena::gauge_rect() const {
    return {GAUGE_SIDE_INSET_PX, GAUGE_TOP_PX, viewport_size_.x - 2.0 * GAUGE_SIDE_INSET_PX,
            GAUGE_HEIGHT_PX};
}

double ArcheryArena::flight_progress() const {
    if (!flight_started_ms_) {
        return 0.0;
    }
    // The clamp holds the arrow on its hit once FLIGHT_MS has passed, until the phase changes, and
    // keeps a clock reading earlier than the start at 0.
    return std::clamp(
        static_cast<double>(now_ms() - *flight_started_ms_) / static_cast<double>(FLIGHT_MS), 0.0,
        1.0);
}

// A point on the straight line from the launch (0) to the hit (1). Hits are kept in hundredths of
// a pixel from the target's centre, so hit_x_q = 1500 lands 15 px to its right. With no pending
// shot it stays at the launch point.
Vector2 ArcheryArena::flight_point(double fraction) const {
    if (!pending_shot_) {
        return launch_point();
    }
    const Vector2 hit =
        target_centre_ + Vector2{static_cast<double>(pending_shot_->hit_x_q) / 100.0,
                                 static_cast<double>(pending_shot_->hit_y_q) / 100.0};
    return launch_point() + (hit - launch_point()) * fraction;
}

Vector2 ArcheryArena::arrow_position() const {
    if (phase_ != Phase::ARROW_FLIGHT) {
        return launch_point();
    }
    return flight_point(flight_ease(flight_progress()));
}

// --- Draw pass ---

void ArcheryArena::draw(engine::Canvas& canvas) {
    if (!is_visible()) {
        return;
    }
    // Later calls paint over earlier ones, so the bow covers the sight and the arrow covers the
    // gauge.
    if (phase_ == Phase::AIMING) {
        draw_sight(canvas);
        if (draw_locked_) {
            draw_gauge(canvas, get_marker_q());
        }
        draw_bow(canvas);
    } else if (phase_ == Phase::ARROW_FLIGHT) {
        // The marker stands still in flight, at the value the shot was released with, or in the
        // middle if there is no shot.
        draw_gauge(canvas, pending_shot_ ? pending_shot_->release_q : 0);
        draw_flight(canvas);
    } else {
        draw_hit_marker(canvas);
    }
    // Drawn in each phase, also when the bow itself is not.
    draw_quality_orbits(canvas);
}

void ArcheryArena::draw_sight(engine::Canvas& canvas) const {
    const Color colour = draw_locked_ ? SIGHT_LOCKED : SIGHT_FREE;
    const Vector2 at = target_centre_ + aim_offset_;
    canvas.draw_circle(at, 22.0, at_opacity(colour, 0.2f));
    canvas.draw_arc(at, 15.0, 0.0, TAU, colour, 5.0);
    for (const double side : {-1.0, 1.0}) {
        canvas.draw_line(at + Vector2{19.0 * side, 0.0}, at + Vector2{32.0 * side, 0.0}, colour,
                         4.0);
    }
}

void ArcheryArena::draw_gauge(engine::Canvas& canvas, int64_t marker) const {
    const Rect2 panel = gauge_rect();
    engine::BoxStyle box;
    box.bg_color = Color{0.02f, 0.08f, 0.17f, 0.86f};
    box.border_width = 2.0;
    box.border_color = Color{0.43f, 0.92f, 1.0f, 0.72f};
    box.set_corner_radius_all(12.0);
    canvas.draw_box(panel, box);
    const double centre_x = panel.get_center().x;
    // The highlighted zone is always 30 px to each side of the centre, so its share of the
    // marker's range shrinks as the gauge widens: about ±113 of 1000 at a width of 532.
    canvas.draw_rect({centre_x - 30.0, panel.position.y - 8.0, 60.0, panel.size.y + 16.0},
                     Color{0.34f, 1.0f, 0.72f, 0.3f});
    // A marker of ±1000 reaches the panel's ends: at a width of 532, 500 stands 133 px right of
    // the centre. The value is not clamped here.
    const double x = centre_x + static_cast<double>(marker) / 1000.0 * (panel.size.x / 2.0);
    canvas.draw_line({x, panel.position.y - 12.0}, {x, panel.end().y + 12.0}, MARKER_COLOUR, 7.0);
}

void ArcheryArena::draw_bow(engine::Canvas& canvas) const {
    const Vector2 centre = bow_centre();
    canvas.draw_arc(centre, BOW_RADIUS_PX, BOW_ARC_FROM_RAD, BOW_ARC_TO_RAD, looks_.bow, 9.0);
    // The string runs from the bow's two tips to the nocking point, which the pull draws back
    // toward the player.
    const Vector2 nock =
        centre + Vector2{0.0, NOCK_SHIFT_PER_PULL * std::min(pull_px_, MAX_DRAWN_PULL_PX)};
    for (const double side : {-1.0, 1.0}) {
        canvas.draw_line(centre + Vector2{45.0 * side, -70.0}, nock, Color::WHITE, 3.0);
    }
    // The arrow moves with the nock. Undrawn, its tip is 92 px above the bow's centre; at the full
    // 145 px of pull the nock drops 46.4 px and the tip is 45.6 px above.
    canvas.draw_line(nock + Vector2{0.0, 4.0}, nock - Vector2{0.0, 92.0}, looks_.arrow, 5.0);
}

void ArcheryArena::draw_flight(engine::Canvas& canvas) const {
    const double p = flight_progress();
    const Vector2 arrow = arrow_position();
    const double width = looks_.trail_width;
    if (width > 0.0) {
        // The tail trails in raw progress, without the easing arrow_position applies: at p = 0.5
        // it is 0.32 of the way along. The floor keeps it at the launch point for the first 18% of
        // the flight.
        const Vector2 tail = flight_point(std::max(p - TRAIL_LAG, 0.0));
        canvas.draw_line(tail, arrow, at_opacity(looks_.trail_end, 0.58f), width);
        // The bright core goes over the wide, fainter band and never gets thinner than 2 px: a
        // width of 5 would give 1.7.
        canvas.draw_line(tail, arrow, at_opacity(looks_.trail_start, 0.88f),
                         std::max(width * 0.34, 2.0));
        const int tier = looks_.style_b_fx_tier;
        for (int k = 1; k <= tier; ++k) {
            // Dividing by tier + 1 keeps sparks off both ends of the trail: tier 3 puts them at
            // 1/4, 1/2 and 3/4. Tier 0 draws none.
            const double fraction = static_cast<double>(k) / static_cast<double>(tier + 1);
            draw_spark(canvas, tail + (arrow - tail) * fraction, 2.2 + 0.6 * tier,
                       looks_.trail_end);
        }
    }
    // The shaft hangs straight down from the tip, whatever the direction of flight.
    canvas.draw_line(arrow, arrow + Vector2{0.0, 54.0}, looks_.arrow, 7.0);
    canvas.draw_circle(arrow, 8.0, lighten(looks_.arrow, 0.28f));
}

void ArcheryArena::draw_hit_marker(engine::Canvas& canvas) const {
    // last_hit_offset_ is already in pixels, unlike the shot's hit values.
    const Vector2 at = target_centre_ + last_hit_offset_;
    canvas.draw_circle(at, 13.0, at_opacity(NEAR_BLACK_BLUE, 0.68f));
    canvas.draw_circle(at, 18.0, at_opacity(looks_.hit_effect, 0.18f));
    canvas.draw_arc(at, 10.0, 0.0, TAU, looks_.hit_effect, 4.0);
    canvas.draw_line(at + Vector2{0.0, 8.0}, at + Vector2{0.0, 62.0}, looks_.arrow, 6.0);
}

void ArcheryArena::draw_quality_orbits(engine::Canvas& canvas) const {
    const Vector2 centre = bow_centre();
    draw_orbit(canvas, centre + Vector2{24.0, -32.0}, 55.0, looks_.skin_fx_tier, looks_.hit_effect,
               0.0);
    // The offset of 2.2 radians keeps the two orbits out of step when their tiers, and so their
    // speeds, are equal.
    draw_orbit(canvas, centre + Vector2{-18.0, 0.0}, 82.0, looks_.style_a_fx_tier, looks_.bow, 2.2);
}

void ArcheryArena::draw_orbit(engine::Canvas& canvas, Vector2 centre, double radius, int tier,
                              const Color& colour, double phase_offset) const {
    if (tier <= 0) {
        return;
    }
    const double t = static_cast<double>(tier);
    // The angle comes from the clock alone, so no state is kept between frames. Tier 3 turns
    // 0.00105 radians per ms, a full circle in about 6 seconds, and higher tiers turn faster.
    const double turn = static_cast<double>(now_ms()) * (0.00075 + 0.0001 * t) + phase_offset;
    for (int k = 0; k < tier; ++k) {
        // Spreads the sparks evenly: three of them stand 120 degrees apart.
        const double angle = turn + static_cast<double>(k) * TAU / t;
        draw_spark(canvas, centre + Vector2{std::cos(angle), std::sin(angle)} * radius,
                   2.0 + 0.65 * t, colour);
    }
}

// `size` is half the length of each stroke of the cross.
void ArcheryArena::draw_spark(engine::Canvas& canvas, Vector2 at, double size,
                              const Color& colour) {
    canvas.draw_line(at - Vector2{size, 0.0}, at + Vector2{size, 0.0},
                     at_opacity(lighten(colour, 0.32f), 0.62f), 1.5);
    canvas.draw_line(at - Vector2{0.0, size}, at + Vector2{0.0, size}, Color::WHITE, 1.1);
}

}  // namespace zenvar
