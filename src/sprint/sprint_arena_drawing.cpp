// What the sprint arena draws itself (the track in perspective, the jump line, the distance
// ticks and the finish band) and its jump line label. None of it changes the course.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/core/strings.h"
#include "engine/render/canvas.h"
#include "engine/ui/label.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/services/localization_service.h"
#include "src/sprint/sprint_arena.h"
#include "src/sprint/sprint_obstacle.h"

namespace zenvar {

namespace {

using engine::Canvas;
using engine::Color;
using engine::Rect2;
using engine::Vector2;

constexpr Color FLOOR = rgb_hex(0x091a31, 0.92f);
constexpr Color FLOOR_EDGE = rgb_hex(0x43e6c5, 0.72f);
constexpr Color DIVIDER(0.64f, 0.84f, 1.0f, 0.33f);
constexpr Color STRIPE(0.55f, 0.83f, 1.0f);
constexpr Color GROUND_LINE = rgb_hex(0x8dfce0, 0.46f);
constexpr Color JUMP_LINE(1.0f, 0.78f, 0.22f);
constexpr Color TICK(0.7f, 0.9f, 1.0f, 0.28f);
constexpr Color FINISH_DARK = rgb_hex(0x142343);

constexpr Color LABEL_HURDLE(1.0f, 0.82f, 0.28f);
constexpr Color LABEL_BLOCK = rgb_hex(0x69dcff);
constexpr Color LABEL_GATE = rgb_hex(0x65f0c2);
constexpr Color LABEL_SHADOW(0.01f, 0.02f, 0.08f, 0.95f);
constexpr int LABEL_FONT_SIZE = 15;
constexpr int LABEL_Z = 200;
constexpr double LABEL_SIDE_PX = 210.0;
constexpr double LABEL_ABOVE_LINE_PX = 35.0;
constexpr double LABEL_MIN_WIDTH_PX = 180.0;
constexpr double LABEL_HEIGHT_PX = 30.0;
constexpr double LABEL_DIM_OPACITY = 0.58;
// Without the text service the label reads in English and the action is the key.
constexpr std::string_view FALLBACK_WORD = "JUMP LINE";

constexpr double TRACK_TOP_MARGIN_PX = 20.0;
constexpr double TRACK_BOTTOM_BELOW_GROUND_PX = 210.0;
constexpr double TRACK_BOTTOM_PAST_SCREEN_PX = 24.0;
constexpr double TRACK_MAX_HALF_WIDTH_PX = 338.0;
constexpr double DIVIDER_HALF_SPACING_PX = 80.0;
constexpr double STRIPE_STEP_M = 10.0;
constexpr double STRIPE_LAST_M = 120.0;
constexpr double TICK_STEP_M = 20.0;
constexpr double FINISH_BAND_AHEAD_M = 120.0;
constexpr double JUMP_LINE_PULSE_PER_MS = 0.018;

// Clamps the opacity before it reaches at_opacity, so callers may hand in the result of a fade or
// pulse formula without bounding it first.
Color at(const Color& color, double opacity) {
    return at_opacity(color, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

// Blocks and gates have their own colours; any other kind, including the empty one, takes the
// hurdle colour.
Color label_color(std::string_view kind) {
    if (kind == SprintObstacle::BLOCK) {
        return LABEL_BLOCK;
    }
    return kind == SprintObstacle::GATE ? LABEL_GATE : LABEL_HURDLE;
}

// Follows the same split as label_color, so the wording and the colour of a cue agree. The views
// point at string literals and stay valid after the call.
std::string_view action_key(std::string_view kind) {
    if (kind == SprintObstacle::BLOCK) {
        return "SPRINT_CUE_MOVE";
    }
    return kind == SprintObstacle::GATE ? "SPRINT_CUE_SAFE_LANE" : "SPRINT_CUE_JUMP";
}

}  // namespace

// --- The jump line label ---

void SprintArena::make_label() {
    // The label starts empty and hidden: refresh_label gives it text and layout_label its place.
    // Both use label_ without a null check, so this has to run before either of them.
    label_ = make_child<engine::Label>("", "JumpLineLabel");
    label_->set_z_index(LABEL_Z);
    label_->set_horizontal_alignment(engine::HAlign::Center);
    label_->set_vertical_alignment(engine::VAlign::Center);
    label_->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    label_->add_theme_font_size_override("font_size", LABEL_FONT_SIZE);
    label_->add_theme_color_override("font_shadow_color", LABEL_SHADOW);
    label_->add_theme_constant_override("shadow_offset_x", 2);
    label_->add_theme_constant_override("shadow_offset_y", 2);
    label_->hide();
}

void SprintArena::layout_label() {
    // Depends on the jump line and the viewport, so it has to run again when either changes. A
    // viewport 720 px wide gives 720 - 2 * 210 = 300 px of label; below 600 px the 180 px minimum
    // takes over.
    label_->set_position({LABEL_SIDE_PX, get_jump_line_y() - LABEL_ABOVE_LINE_PX});
    label_->set_size(
        {std::max(viewport_size_.x - 2.0 * LABEL_SIDE_PX, LABEL_MIN_WIDTH_PX), LABEL_HEIGHT_PX});
}

LocalizationService* SprintArena::localization() const {
    return service<LocalizationService>();
}

void SprintArena::enter_tree() {
    // The texts are looked up when the label is refreshed, so a change of language shows only
    // through this signal. Without the service there is nothing to follow and the fallback word
    // stays.
    if (LocalizationService* texts = localization()) {
        texts->locale_changed.connect(this, [this](const std::string&) { refresh_label(); });
    }
}

void SprintArena::refresh_label() {
    // Builds text and colour from cue_active_ and cue_kind_, so it has to be called after either
    // changes. With no cue the action is left out and the colour of the current cue_kind_ is
    // dimmed to 0.58.
    const LocalizationService* texts = localization();
    const std::string word =
        texts != nullptr ? texts->text("SPRINT_JUMP_LINE") : std::string(FALLBACK_WORD);
    std::string text;
    if (cue_active_) {
        const std::string_view key = action_key(cue_kind_);
        const std::string action = texts != nullptr ? texts->text(key) : std::string(key);
        text = engine::format_text("▲  %s · %s  ▲", {word, action});
    } else {
        text = engine::format_text("▲  %s  ▲", {word});
    }
    label_->set_text(std::move(text));
    label_->add_theme_color_override(
        "font_color", at(label_color(cue_kind_), cue_active_ ? 1.0 : LABEL_DIM_OPACITY));
}

// --- The draw pass ---

void SprintArena::draw(Canvas& canvas) {
    // Later calls paint over earlier ones, so the floor has to come first or it would cover the
    // lines.
    draw_track(canvas);
    draw_jump_line(canvas);
    draw_distance_ticks(canvas);
    draw_finish_band(canvas);
}

void SprintArena::draw_track(Canvas& canvas) const {
    const double w = viewport_size_.x;
    const double centre = w / 2.0;
    const double line = running_line_y_;
    const double ground = get_track_ground_y();
    // The far edge lies 125 * 7.2 - 20 = 880 px above the running line, which can be beyond the
    // top of the screen.
    const double top = line - TRACK_VISIBLE_DISTANCE_M * PIXELS_PER_METER + TRACK_TOP_MARGIN_PX;
    const double bottom = std::min(viewport_size_.y + TRACK_BOTTOM_PAST_SCREEN_PX,
                                   ground + TRACK_BOTTOM_BELOW_GROUND_PX);
    // The near half width grows with the viewport until the cap: 0.47 * 720 = 338.4 is cut to 338,
    // while 600 px gives 282.
    const double bottom_half = std::min(0.47 * w, TRACK_MAX_HALF_WIDTH_PX);
    // At 125 m the factor is 0.45, so a near half width of 338 px narrows to 152.1 px at the far
    // edge.
    const double far_factor = perspective_factor(TRACK_VISIBLE_DISTANCE_M);
    const double top_half = far_factor * bottom_half;
    // Corners run round the outline from the far left, so 0 to 3 is the left edge and 1 to 2 the
    // right. Another order would cross the polygon and misplace the edge lines.
    const std::array<Vector2, 4> floor = {
        Vector2{centre - top_half, top}, Vector2{centre + top_half, top},
        Vector2{centre + bottom_half, bottom}, Vector2{centre - bottom_half, bottom}};
    canvas.draw_polygon(floor, FLOOR);
    canvas.draw_line(floor[0], floor[3], FLOOR_EDGE, 5.0);
    canvas.draw_line(floor[1], floor[2], FLOOR_EDGE, 5.0);
    // 80 px is half the 160 px between LANE_OFFSETS, so the near ends fall midway between lane
    // centres; the far ends close in to 36 px.
    for (double side : {-1.0, 1.0}) {
        canvas.draw_line({centre + side * DIVIDER_HALF_SPACING_PX * far_factor, top},
                         {centre + side * DIVIDER_HALF_SPACING_PX, bottom}, DIVIDER, 3.0);
    }
    // The stripes do not depend on progress_m_ and stand still. Width and opacity fade linearly
    // over 125 m, so the last one, at 120 m, has t = 0.96 and an opacity of about 0.066.
    for (double d = 0.0; d <= STRIPE_LAST_M; d += STRIPE_STEP_M) {
        const double t = d / TRACK_VISIBLE_DISTANCE_M;
        // The drop below the running line shrinks with distance: 38 px at the runner, 17.1 px at
        // 120 m.
        const double y =
            line - PIXELS_PER_METER * d + TRACK_GROUND_OFFSET_Y * perspective_factor(d);
        const double half = bottom_half + (top_half - bottom_half) * t;
        canvas.draw_line({centre - half, y}, {centre + half, y},
                         at(STRIPE, 0.22 + (0.06 - 0.22) * t), 2.0);
    }
    canvas.draw_line({centre - 250.0, ground}, {centre + 250.0, ground}, GROUND_LINE, 4.0);
}

void SprintArena::draw_jump_line(Canvas& canvas) const {
    const double w = viewport_size_.x;
    const double y = get_jump_line_y();
    // Outside a scene tree there is no clock to read; time 0 then holds an active cue at its
    // middle opacity of 0.78.
    const double clock =
        tree() != nullptr ? static_cast<double>(tree()->clock().monotonic_ms()) : 0.0;
    // An active cue swings between 0.56 and 1.0, one cycle taking about 349 ms (2 pi / 0.018).
    // Without a cue the line is faint and steady.
    const double opacity =
        cue_active_ ? 0.78 + 0.22 * std::sin(JUMP_LINE_PULSE_PER_MS * clock) : 0.34;
    const Color color = at(JUMP_LINE, opacity);
    canvas.draw_line({104.0, y}, {w - 104.0, y}, color, cue_active_ ? 5.0 : 3.0);
    // y grows downward, so the tip at y - 15 makes both arrows point up.
    for (double x : {142.0, w - 142.0}) {
        const std::array<Vector2, 3> arrow = {Vector2{x, y - 15.0}, Vector2{x + 10.0, y + 1.0},
                                              Vector2{x - 10.0, y + 1.0}};
        canvas.draw_polygon(arrow, color);
    }
}

void SprintArena::draw_distance_ticks(Canvas& canvas) const {
    // Starts from the last 20 m mark at or behind the runner, so a tick stays on for a little
    // after it is passed. At 47 m the first mark is 40, 7 m behind and still drawn; at 50 m the
    // same mark is 10 m behind and skipped.
    const double first = std::floor(progress_m_ / TICK_STEP_M) * TICK_STEP_M;
    for (double mark = first; mark <= COURSE_LENGTH_M; mark += TICK_STEP_M) {
        const double ahead = mark - progress_m_;
        if (ahead < -8.0 || ahead > 120.0) {
            continue;
        }
        // Ticks are spaced evenly at 7.2 px per metre with no perspective: a mark 10 m ahead sits
        // 72 px above the running line.
        const double y = running_line_y_ - PIXELS_PER_METER * ahead;
        canvas.draw_line({86.0, y}, {118.0, y}, TICK, 2.0);
    }
}

void SprintArena::draw_finish_band(Canvas& canvas) const {
    const double remaining = COURSE_LENGTH_M - progress_m_;
    // The band appears once less than 120 m remain, that is past 240 m of progress, and comes down
    // to the running line as the remainder reaches 0.
    if (remaining >= FINISH_BAND_AHEAD_M) {
        return;
    }
    const double y = running_line_y_ - PIXELS_PER_METER * remaining;
    for (int column = 0; column < 12; ++column) {
        // Columns are 48 px wide but 47 px apart; the 1 px overlap keeps gaps from showing between
        // them. The band spans x = 78 to 643 whatever the viewport width.
        canvas.draw_rect(Rect2{{78.0 + 47.0 * column, y - 9.0}, {48.0, 18.0}},
                         column % 2 == 0 ? Color::WHITE : FINISH_DARK);
    }
}

}  // namespace zenvar
