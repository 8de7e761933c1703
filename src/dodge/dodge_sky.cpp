/*
 * Paints a banded vertical gradient and the range rings over it, and asks for a redraw only when a
 * colour differs after rounding to 8 bits per channel.
 */
#include "src/dodge/dodge_sky.h"

#include "src/data/draw_depth.h"
#include "src/ui/backdrop_drawing.h"

namespace zenvar {

DodgeSky::DodgeSky() : Control("DodgeSky") {
    set_mouse_filter(MouseFilter::Ignore);
    set_z_index(draw_depth::BENEATH_PARENT);
}

namespace {

// The colour as the screen shows it, so an easing between two zones redraws the sky only
// when a shown step changes.
engine::Color shown(const engine::Color& c) {
    return engine::Color::from_rgba8(c.r8(), c.g8(), c.b8(), c.a8());
}

}  // namespace

void DodgeSky::set_colors(const engine::Color& top, const engine::Color& bottom,
                          const engine::Color& rings) {
    const engine::Color t = shown(top);
    const engine::Color b = shown(bottom);
    const engine::Color r = shown(rings);
    // The stored colours are already rounded, so rounded values are compared with rounded ones.
    if (t == top_ && b == bottom_ && r == rings_) {
        return;
    }
    top_ = t;
    bottom_ = b;
    rings_ = r;
    queue_redraw();
}

void DodgeSky::draw(engine::Canvas& canvas) {
    const double w = size().x;
    const double share = size().y / BANDS;
    for (int i = 0; i < BANDS; ++i) {
        // Dividing by BANDS - 1 lets the last band reach the bottom colour exactly: 27 / 27 = 1.
        const float t = BANDS > 1 ? static_cast<float>(i) / (BANDS - 1) : 0.0f;
        // Each band runs 2 pixels into the next, which hides seams at fractional edges. At a
        // height of 840, band 1 covers 30 to 62 and band 2 starts at 60.
        backdrop::fill_band(canvas, engine::Rect2{{0.0, i * share}, {w, share + 2.0}},
                            top_.lerp(bottom_, t));
    }
    const engine::Vector2 centre{0.5 * w, 0.56 * size().y};
    for (double radius : RING_RADII) {
        // The radius is the middle of the stroke: 120 gives a ring from 119.3 to 120.7.
        canvas.draw_ring(centre, radius - RING_HALF_WIDTH, radius + RING_HALF_WIDTH, rings_);
    }
}

}  // namespace zenvar
