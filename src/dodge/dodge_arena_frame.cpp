/*
 * Derives the whole picture from the viewport size, so storing a new size and queueing a redraw is
 * enough to lay it out again. The panel keeps fixed margins of 22 pixels at each side, 132 above
 * and 48 below.
 */
#include "src/dodge/dodge_arena_frame.h"

#include "src/data/draw_depth.h"
#include "src/dodge/dodge_pixel_strokes.h"

namespace zenvar {

using engine::Canvas;
using engine::Color;
using engine::Vector2;

DodgeArenaFrame::DodgeArenaFrame() : Node2D("DodgeArenaFrame") {
    set_z_index(draw_depth::BENEATH_PARENT);
}

void DodgeArenaFrame::set_viewport_size(const Vector2& size) {
    if (size == viewport_size_) {
        return;
    }
    viewport_size_ = size;
    queue_redraw();
}

void DodgeArenaFrame::draw(Canvas& canvas) {
    const double w = viewport_size_.x;
    const double h = viewport_size_.y;
    const engine::Rect2 frame{{22.0, 132.0}, {w - 44.0, h - 180.0}};
    pixel_strokes::fill_upright_rect(canvas, frame, Color(0.08f, 0.14f, 0.30f, 0.13f));
    pixel_strokes::draw_upright_frame(canvas, frame, Color(0.45f, 0.88f, 1.0f, 0.2f), 2.0);
    const Color bracket(0.53f, 0.94f, 1.0f, 0.48f);
    const Vector2 lo = frame.position;
    const Vector2 hi = frame.end();
    // Corners are copied from lo and hi, so the exact comparisons below can tell the sides apart.
    // In an 800 by 600 viewport the top right corner (778, 132) gets arms to (744, 132) and (778,
    // 166).
    for (const Vector2& corner : {lo, Vector2(hi.x, lo.y), hi, Vector2(lo.x, hi.y)}) {
        const double inward_x = corner.x == lo.x ? 34.0 : -34.0;
        const double inward_y = corner.y == lo.y ? 34.0 : -34.0;
        pixel_strokes::draw_upright_line(canvas, corner, corner + Vector2(inward_x, 0.0), bracket,
                                         3.0);
        pixel_strokes::draw_upright_line(canvas, corner, corner + Vector2(0.0, inward_y), bracket,
                                         3.0);
    }
    const Color guide(0.45f, 0.72f, 1.0f, 0.045f);
    // Shares are of the viewport's width, not the panel's.
    for (double share : {0.25, 0.5, 0.75}) {
        pixel_strokes::draw_upright_line(canvas, {w * share, 132.0}, {w * share, h - 48.0}, guide);
    }
}

}  // namespace zenvar
