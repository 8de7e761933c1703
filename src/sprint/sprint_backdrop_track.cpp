/*
 * Paints the masts, the track and its lane lines from the control's current size alone, holding no
 * state between draws.
 */
#include "src/sprint/sprint_backdrop_track.h"

#include <array>

#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

namespace {

using engine::Color;
using engine::Vector2;

constexpr Color MAST = rgb_hex(0xd9f7ff, 0.24f);
constexpr Color LAMP = rgb_hex(0xf4fbff, 0.62f);
constexpr Color TRACK = rgb_hex(0x16243f);
constexpr Color LANE_LINE = rgb_hex(0xe4f9ff, 0.3f);

}  // namespace

SprintBackdropTrack::SprintBackdropTrack(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
}

void SprintBackdropTrack::draw(engine::Canvas& canvas) {
    const double w = size().x;
    const double h = size().y;
    if (w <= 0.0 || h <= 0.0) {
        return;
    }
    // The masts keep fixed heights and stand 90 px in from each side, so only their spacing
    // follows the width.
    for (double x : {90.0, w - 90.0}) {
        canvas.draw_line({x, 70.0}, {x, 400.0}, MAST, 5.0);
        canvas.draw_circle({x, 78.0}, 12.0, LAMP);
    }
    const std::array<Vector2, 4> track = {Vector2{70.0, h}, Vector2{218.0, HORIZON_Y},
                                          Vector2{w - 218.0, HORIZON_Y}, Vector2{w - 70.0, h}};
    canvas.draw_polygon(track, TRACK);
    // Lane lines close in from 80 px off centre at the bottom to 23 px at the horizon.
    for (double side : {-1.0, 1.0}) {
        canvas.draw_line({w / 2.0 + side * 80.0, h}, {w / 2.0 + side * 23.0, HORIZON_Y}, LANE_LINE,
                         3.0);
    }
}

}  // namespace zenvar
