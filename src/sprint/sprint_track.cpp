/*
 * Derives the whole floor from two stored inputs, the screen size and the runner's line, together
 * with the constants of SprintArena. set_layout asks for a redraw only when one of them differs,
 * and draw then paints the floor first and the lines over it.
 */
#include "src/sprint/sprint_track.h"

#include <algorithm>
#include <array>

#include "src/cosmetics/cosmetic_color.h"
#include "src/sprint/sprint_arena.h"

namespace zenvar {

namespace {

using engine::Color;
using engine::Vector2;

constexpr Color FLOOR = rgb_hex(0x091a31, 0.92f);
constexpr Color FLOOR_EDGE = rgb_hex(0x43e6c5, 0.72f);
constexpr Color DIVIDER(0.64f, 0.84f, 1.0f, 0.33f);
constexpr Color STRIPE(0.55f, 0.83f, 1.0f);
constexpr Color GROUND_LINE = rgb_hex(0x8dfce0, 0.46f);

constexpr double TOP_MARGIN_PX = 20.0;
constexpr double BOTTOM_BELOW_GROUND_PX = 210.0;
constexpr double BOTTOM_PAST_SCREEN_PX = 24.0;
constexpr double MAX_HALF_WIDTH_PX = 338.0;
constexpr double DIVIDER_HALF_SPACING_PX = 80.0;
constexpr double STRIPE_STEP_M = 10.0;
constexpr double STRIPE_LAST_M = 120.0;

}  // namespace

SprintTrack::SprintTrack(std::string name) : Node2D(std::move(name)) {}

void SprintTrack::set_layout(const Vector2& viewport_size, double running_line_y) {
    if (viewport_size == viewport_size_ && running_line_y == running_line_y_) {
        return;
    }
    viewport_size_ = viewport_size;
    running_line_y_ = running_line_y;
    queue_redraw();
}

void SprintTrack::draw(engine::Canvas& canvas) {
    using A = SprintArena;
    const double w = viewport_size_.x;
    if (w <= 0.0 || viewport_size_.y <= 0.0) {
        return;
    }
    const double centre = w / 2.0;
    const double line = running_line_y_;
    const double ground = line + A::TRACK_GROUND_OFFSET_Y;
    const double top = line - A::TRACK_VISIBLE_DISTANCE_M * A::PIXELS_PER_METER + TOP_MARGIN_PX;
    // The floor ends at whichever is higher on the screen: with a height of 960 and the ground at
    // 800, min(984, 1010) gives 984.
    const double bottom =
        std::min(viewport_size_.y + BOTTOM_PAST_SCREEN_PX, ground + BOTTOM_BELOW_GROUND_PX);
    // A width of 540 gives a half width of 253.8 px; from about 720 px on, the cap of 338 holds.
    const double bottom_half = std::min(0.47 * w, MAX_HALF_WIDTH_PX);
    const double far_factor = A::perspective_factor(A::TRACK_VISIBLE_DISTANCE_M);
    // The edges and the dividers shrink by the same far factor, so they converge together.
    const double top_half = far_factor * bottom_half;
    // The corners run top left, top right, bottom right, bottom left. The edge lines below pick
    // them by index, so the order matters.
    const std::array<Vector2, 4> floor = {
        Vector2{centre - top_half, top}, Vector2{centre + top_half, top},
        Vector2{centre + bottom_half, bottom}, Vector2{centre - bottom_half, bottom}};
    canvas.draw_polygon(floor, FLOOR);
    canvas.draw_line(floor[0], floor[3], FLOOR_EDGE, 5.0);
    canvas.draw_line(floor[1], floor[2], FLOOR_EDGE, 5.0);
    for (double side : {-1.0, 1.0}) {
        canvas.draw_line({centre + side * DIVIDER_HALF_SPACING_PX * far_factor, top},
                         {centre + side * DIVIDER_HALF_SPACING_PX, bottom}, DIVIDER, 3.0);
    }
    for (double d = 0.0; d <= STRIPE_LAST_M; d += STRIPE_STEP_M) {
        const double t = d / A::TRACK_VISIBLE_DISTANCE_M;
        // Distance moves a stripe up linearly, while its drop below the running line is scaled by
        // the perspective factor at that distance.
        const double y =
            line - A::PIXELS_PER_METER * d + A::TRACK_GROUND_OFFSET_Y * A::perspective_factor(d);
        const double half = bottom_half + (top_half - bottom_half) * t;
        // Stripes fade with distance: the opacity is 0.22 at the runner, 0.14 halfway and 0.06 at
        // the visible limit.
        canvas.draw_line({centre - half, y}, {centre + half, y},
                         at_opacity(STRIPE, static_cast<float>(0.22 + (0.06 - 0.22) * t)), 2.0);
    }
    canvas.draw_line({centre - 250.0, ground}, {centre + 250.0, ground}, GROUND_LINE, 4.0);
}

}  // namespace zenvar
