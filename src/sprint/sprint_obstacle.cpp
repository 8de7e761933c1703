/*
 * Draws one obstacle around its own origin from a stored kind, open lane and flags. configure sets
 * a fresh state, the cue and hit setters change a flag and ask for a redraw, and draw layers the
 * shadow, the optional cue arc and then the body for the kind. y grows downward, so negative y is
 * up the track. A hit lowers opacity through the fade factor and leaves the shapes as they are.
 */
#include "src/sprint/sprint_obstacle.h"

#include <array>

#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

using engine::Canvas;
using engine::Color;
using engine::PI;
using engine::Vector2;

namespace {

constexpr Color SHADOW(0.0f, 0.02f, 0.08f);
constexpr Color HURDLE_CUE = rgb_hex(0xffd35b);
constexpr Color BLOCK_CUE = rgb_hex(0x69dcff);
constexpr Color GATE_GREEN = rgb_hex(0x65f0c2);
constexpr Color HURDLE_BAR = rgb_hex(0xffbc58);
constexpr Color WIDE_BAR = rgb_hex(0xffb92f);
constexpr Color LEG = rgb_hex(0xf4fbff);
constexpr Color CHEVRON = rgb_hex(0xfff09a);
constexpr Color BLOCK_BODY = rgb_hex(0xe34c77);
constexpr Color BLOCK_STRIPE = rgb_hex(0xffd7e4);
constexpr Color GATE_PANEL = rgb_hex(0xff405f);
constexpr Color GATE_SLASH = rgb_hex(0xfff0f3);
constexpr double LANE_SPACING = 160.0;

Color at(const Color& color, double opacity) {
    return at_opacity(color, static_cast<float>(opacity));
}

}  // namespace

SprintObstacle::SprintObstacle(std::string name) : Node2D(std::move(name)) {}

// Clears the result flags as well, so an obstacle that has been used before starts over.
void SprintObstacle::configure(std::string_view kind, double distance_m, int lane, int safe_lane) {
    obstacle_type_ = std::string(kind);
    course_distance_m_ = distance_m;
    lane_ = lane;
    safe_lane_ = safe_lane;
    resolved_ = false;
    hit_ = false;
    cue_active_ = false;
    queue_redraw();
}

void SprintObstacle::set_cue_active(bool active) {
    if (active != cue_active_) {
        cue_active_ = active;
        queue_redraw();
    }
}

// Leaves resolved_ alone; a caller that wants both flags set must also call mark_resolved.
void SprintObstacle::mark_hit() {
    hit_ = true;
    queue_redraw();
}

void SprintObstacle::draw(Canvas& canvas) {
    const double fade = hit_ ? HIT_FADE : 1.0;
    // A unit circle stretched to 40.5 by 8.4 makes the flat oval shadow. The pop must come before
    // the rest, or the body would be squashed too.
    canvas.push_transform(engine::Transform2D::make({0.0, 39.0}, 0.0, {40.5, 8.4}));
    canvas.draw_circle({}, 1.0, at(SHADOW, 0.46 * fade));
    canvas.pop_transform();
    if (cue_active_) {
        draw_cue_arc(canvas);
    }
    if (obstacle_type_ == WIDE_HURDLE) {
        draw_wide_hurdle(canvas, fade);
    } else if (obstacle_type_ == BLOCK) {
        draw_block(canvas, fade);
    } else if (obstacle_type_ == GATE) {
        draw_gate(canvas, fade);
    } else {
        // A kind that matches none of the names above is drawn as a plain hurdle.
        draw_hurdle(canvas, fade);
    }
}

void SprintObstacle::draw_cue_arc(Canvas& canvas) const {
    // The larger radius just exceeds the wide hurdle's half width of 244.
    const double radius = spans_track() ? 246.0 : 50.0;
    Color color = GATE_GREEN;
    if (is_hurdle_kind()) {
        color = HURDLE_CUE;
    } else if (obstacle_type_ == BLOCK) {
        color = BLOCK_CUE;
    }
    // Both angles have a positive sine, so with y down the arc bows below the obstacle. It takes
    // no fade, so a cue is equally bright after a hit.
    canvas.draw_arc({0.0, 5.0}, radius, 0.12 * PI, 0.88 * PI, at(color, 0.88), 5.0, 31);
}

void SprintObstacle::draw_hurdle(Canvas& canvas, double fade) const {
    canvas.draw_line({-42.0, 13.0}, {42.0, 13.0}, at(HURDLE_BAR, fade), 9.0);
    for (double x : {-34.0, 34.0}) {
        canvas.draw_line({x, 13.0}, {x, 35.0}, at(LEG, fade), 7.0);
    }
}

// The chevrons are concave six-cornered arrows pointing up the track.
void SprintObstacle::draw_wide_hurdle(Canvas& canvas, double fade) const {
    canvas.draw_line({-244.0, 13.0}, {244.0, 13.0}, at(WIDE_BAR, fade), 11.0);
    for (double x : {-224.0, 0.0, 224.0}) {
        canvas.draw_line({x, 13.0}, {x, 38.0}, at(LEG, fade), 7.0);
    }
    for (double x : {-150.0, 0.0, 150.0}) {
        // Left wing, tip, right wing, then back along the inner edge: the points must go round in
        // order or the outline would cross itself.
        const std::array<Vector2, 6> chevron = {Vector2{x - 14.0, -7.0}, Vector2{x, -19.0},
                                                Vector2{x + 14.0, -7.0}, Vector2{x + 7.0, -1.0},
                                                Vector2{x, -7.0},        Vector2{x - 7.0, -1.0}};
        canvas.draw_polygon(chevron, at(CHEVRON, 0.9 * fade));
    }
}

void SprintObstacle::draw_block(Canvas& canvas, double fade) const {
    const std::array<Vector2, 4> body = {Vector2{-44.0, -30.0}, Vector2{44.0, -30.0},
                                         Vector2{38.0, 34.0}, Vector2{-38.0, 34.0}};
    canvas.draw_polygon(body, at(BLOCK_BODY, 0.88 * fade));
    for (double y : {-17.0, 2.0, 21.0}) {
        canvas.draw_line({-34.0, y}, {34.0, y}, at(BLOCK_STRIPE, 0.7 * fade), 4.0);
    }
}

// The open lane's plate and arch stay bright after a hit: they show where the way was.
void SprintObstacle::draw_gate(Canvas& canvas, double fade) const {
    for (int lane = 0; lane < 3; ++lane) {
        // Lanes 0, 1 and 2 land at x = -160, 0 and 160. A safe_lane_ outside that range would
        // leave all three closed.
        const double x = (lane - 1) * LANE_SPACING;
        if (lane == safe_lane_) {
            const std::array<Vector2, 4> plate = {Vector2{x - 54.0, 26.0}, Vector2{x + 54.0, 26.0},
                                                  Vector2{x + 42.0, 42.0}, Vector2{x - 42.0, 42.0}};
            canvas.draw_polygon(plate, at(GATE_GREEN, 0.34));
            // From PI to 2 PI is the upper half circle, since y grows downward.
            canvas.draw_arc({x, 0.0}, 34.0, PI, 2.0 * PI, at(GATE_GREEN, 0.78), 7.0, 19);
        } else {
            canvas.draw_rect(engine::Rect2{{x - 65.0, -28.0}, {130.0, 56.0}},
                             at(GATE_PANEL, 0.78 * fade));
            canvas.draw_line({x - 45.0, -15.0}, {x + 45.0, 15.0}, at(GATE_SLASH, fade), 6.0);
        }
    }
}

}  // namespace zenvar
