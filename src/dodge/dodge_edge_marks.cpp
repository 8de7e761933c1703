/*
 * Draws scrolling ticks near both sides of the control and, once danger passes a threshold, a
 * double pulsing border. show_at only stores the danger and clock and asks for a redraw. draw then
 * works out each position and opacity from those two values and the current size, so nothing
 * accumulates between frames.
 */
#include "src/dodge/dodge_edge_marks.h"

#include <algorithm>
#include <cmath>

#include "src/dodge/dodge_pixel_strokes.h"

namespace zenvar {

using engine::Canvas;
using engine::Color;
using engine::Rect2;

namespace {

Color at(const Color& color, double opacity) {
    return Color(color, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

void outline(Canvas& canvas, double inset, double w, double h, const Color& color, double width) {
    pixel_strokes::draw_upright_frame(
        canvas, Rect2{{inset, inset}, {w - 2.0 * inset, h - 2.0 * inset}}, color, width);
}

}  // namespace

DodgeEdgeMarks::DodgeEdgeMarks() : Control("DodgeEdgeMarks") {
    set_mouse_filter(MouseFilter::Ignore);
}

void DodgeEdgeMarks::show_at(double danger, double clock_ms) {
    danger_ = danger;
    clock_ms_ = clock_ms;
    queue_redraw();
}

void DodgeEdgeMarks::draw(Canvas& canvas) {
    const double w = size().x;
    const double h = size().y;
    if (w <= 0.0 || h <= 0.0) {
        return;
    }
    const Color tick = at(Color(0.49f, 0.87f, 1.0f), 0.09);
    const double scroll = std::fmod(clock_ms_ * 0.025, 180.0);
    for (double share : {0.11, 0.89}) {
        const double x = share * w;
        const double outward = share < 0.5 ? -18.0 : 18.0;
        for (int k = 0; k < 7; ++k) {
            // Wrapping over the height plus 120 and shifting back by 60 makes a tick leave and
            // re-enter outside the visible area.
            const double y = std::fmod(180.0 * k + scroll, h + 120.0) - 60.0;
            canvas.draw_line({x, y}, {x + outward, y + 14.0}, tick, 2.0);
        }
    }
    if (danger_ > MIN_DANGER) {
        // At danger 1 the opacity swings between 0.26 and 0.62, about once a second.
        const Color border =
            at(Color(1.0f, 0.24f, 0.38f), danger_ * (0.44 + 0.18 * std::sin(clock_ms_ * 0.006)));
        outline(canvas, 9.0, w, h, border, 2.0);
        outline(canvas, 15.0, w, h, border, 2.0);
    }
}

}  // namespace zenvar
