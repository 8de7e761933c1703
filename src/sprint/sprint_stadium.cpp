/*
 * Paints from back to front, sky, stand, track and then lane lines, so the order of the calls
 * decides what covers what. The track and its lines are laid out from the control's current size,
 * while the stand keeps a fixed height.
 */
#include "src/sprint/sprint_stadium.h"

#include <array>

#include "src/cosmetics/cosmetic_color.h"
#include "src/ui/backdrop_drawing.h"

namespace zenvar {

namespace {

using engine::Color;
using engine::Vector2;

constexpr Color STAND(0.02f, 0.06f, 0.14f, 0.92f);
constexpr Color TRACK = rgb_hex(0x16243f);
constexpr Color LANE_LINE = rgb_hex(0xe4f9ff, 0.3f);

}  // namespace

SprintStadium::SprintStadium(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
}

void SprintStadium::set_sky_color(const Color& color) {
    if (color != sky_color_) {
        sky_color_ = color;
        queue_redraw();
    }
}

void SprintStadium::draw(engine::Canvas& canvas) {
    const double w = size().x;
    const double h = size().y;
    if (w <= 0.0 || h <= 0.0) {
        return;
    }
    backdrop::fill_band(canvas, engine::Rect2{{0.0, 0.0}, {w, h}}, sky_color_);
    backdrop::fill_band(canvas, engine::Rect2{{0.0, 90.0}, {w, 220.0}}, STAND);
    // The trapezoid narrows towards the horizon: at a width of 540 it is 400 px wide at the bottom
    // and 104 px at the top.
    const std::array<Vector2, 4> track = {Vector2{70.0, h}, Vector2{218.0, HORIZON_Y_PX},
                                          Vector2{w - 218.0, HORIZON_Y_PX}, Vector2{w - 70.0, h}};
    canvas.draw_polygon(track, TRACK);
    for (double side : {-1.0, 1.0}) {
        canvas.draw_line({w / 2.0 + side * 80.0, h}, {w / 2.0 + side * 23.0, HORIZON_Y_PX},
                         LANE_LINE, 3.0);
    }
}

}  // namespace zenvar
