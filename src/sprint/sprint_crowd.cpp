/*
 * Draws a grid of twinkling lights and two masts; set_progress stores a new progress value and
 * asks for a redraw, and draw derives each light's brightness from that value alone, so equal
 * progress gives equal lights.
 */
#include "src/sprint/sprint_crowd.h"

#include <algorithm>
#include <cmath>

#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

namespace {

constexpr engine::Color CROWD_GREEN = rgb_hex(0x65f0c2);
constexpr engine::Color CROWD_PINK = rgb_hex(0xff718f);
constexpr engine::Color MAST = rgb_hex(0xd9f7ff, 0.24f);
constexpr engine::Color LAMP = rgb_hex(0xf4fbff, 0.62f);

}  // namespace

SprintCrowd::SprintCrowd(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
}

void SprintCrowd::set_progress(double progress_m) {
    if (progress_m != progress_m_) {
        progress_m_ = progress_m;
        queue_redraw();
    }
}

void SprintCrowd::draw(engine::Canvas& canvas) {
    if (size().x <= 0.0 || size().y <= 0.0) {
        return;
    }
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLUMNS; ++c) {
            const engine::Color colour = (c + r) % 3 == 0 ? CROWD_GREEN : CROWD_PINK;
            // The sine is mapped to 0..1, so opacity runs from 0.18 to 0.48; at column 0, row 0
            // and progress 0 it is 0.33. The column and row terms put neighbours out of phase.
            const double opacity =
                0.18 + 0.3 * (0.5 + 0.5 * std::sin(7.0 * c + 13.0 * r + 0.08 * progress_m_));
            canvas.draw_circle(
                {18.0 + 41.0 * c, 130.0 + 31.0 * r}, 3.0,
                at_opacity(colour, static_cast<float>(std::clamp(opacity, 0.0, 1.0))));
        }
    }
    for (double x : {90.0, size().x - 90.0}) {
        canvas.draw_line({x, 70.0}, {x, 400.0}, MAST, 5.0);
        canvas.draw_circle({x, 78.0}, 12.0, LAMP);
    }
}

}  // namespace zenvar
