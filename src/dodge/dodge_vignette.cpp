/*
 * Draws one side's share of a set of nested translucent frames that darken the screen's edges.
 * band() splits the border so that four controls of equal size, one for each side, cover it
 * without overlapping, and draw() cuts the same frames to that strip. set_night settles the frame
 * colours and requests a redraw when they change.
 */
#include "src/dodge/dodge_vignette.h"

#include <algorithm>
#include <string>

#include "src/dodge/dodge_pixel_strokes.h"

namespace zenvar {

using engine::Color;
using engine::Rect2;

namespace {

constexpr Color SHADE(0.0f, 0.01f, 0.05f);

std::string name_of(DodgeVignette::Side side) {
    switch (side) {
        case DodgeVignette::Side::Top:
            return "DodgeVignetteTop";
        case DodgeVignette::Side::Bottom:
            return "DodgeVignetteBottom";
        case DodgeVignette::Side::Left:
            return "DodgeVignetteLeft";
        default:
            return "DodgeVignetteRight";
    }
}

}  // namespace

DodgeVignette::DodgeVignette(Side side) : Control(name_of(side)), side_(side) {
    set_mouse_filter(MouseFilter::Ignore);
}

void DodgeVignette::set_night(double night) {
    std::array<Color, OUTLINES> shown{};
    for (int k = 0; k < OUTLINES; ++k) {
        // The outermost frame, k = 0, is the strongest, and each one inward loses 0.006 down to
        // 0.018. A night weight of 1 adds 0.004 to every frame.
        const double opacity = 0.018 + 0.006 * (OUTLINES - 1 - k) + 0.004 * night;
        const Color c(SHADE, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
        // As the screen shows it, so an easing night weight redraws only on a shown step.
        shown[k] = Color::from_rgba8(c.r8(), c.g8(), c.b8(), c.a8());
    }
    if (shown == colors_) {
        return;
    }
    colors_ = shown;
    queue_redraw();
}

Rect2 DodgeVignette::band() const {
    const double w = size().x;
    const double h = size().y;
    // Limited to half of either side, so opposite bands can meet but not overlap: at a height of
    // 100, d is at most 50 and h - 2d does not go negative.
    const double d = std::min({DEPTH_PX, 0.5 * w, 0.5 * h});
    switch (side_) {
        case Side::Top:
            return {{0.0, 0.0}, {w, d}};
        case Side::Bottom:
            return {{0.0, h - d}, {w, d}};
        case Side::Left:
            // The upright bands begin below the top band and end above the bottom one, which own
            // the corners; shared corners would be blended twice.
            return {{0.0, d}, {d, h - 2.0 * d}};
        default:
            return {{w - d, d}, {d, h - 2.0 * d}};
    }
}

void DodgeVignette::draw(engine::Canvas& canvas) {
    const double w = size().x;
    const double h = size().y;
    if (w <= 0.0 || h <= 0.0) {
        return;
    }
    const Rect2 part = band();
    for (int k = 0; k < OUTLINES; ++k) {
        const double inset = STEP_PX * k;
        // The whole frame is passed along with the strip to keep, so the pieces drawn by
        // neighbouring sides join up.
        pixel_strokes::draw_upright_frame(canvas,
                                          Rect2{{inset, inset}, {w - 2.0 * inset, h - 2.0 * inset}},
                                          colors_[k], WIDTH_PX, part);
    }
}

}  // namespace zenvar
