/*
 * Lays one translucent fill over the whole control, then nested outlines whose overlapping strokes
 * darken the edges. The gameplay flag picks the fill's opacity, 0.08 in a match and 0.38
 * otherwise, and a redraw is requested only when the flag flips.
 */
#include "src/ski_jump/ski_jump_backdrop_shade.h"

#include "engine/render/canvas.h"

namespace zenvar {

namespace {

using engine::Color;

constexpr Color DIM_RGB(0.0f, 0.025f, 0.09f);
constexpr float IDLE_DIM_ALPHA = 0.38f;
constexpr float GAMEPLAY_DIM_ALPHA = 0.08f;
constexpr Color VIGNETTE(0.0f, 0.015f, 0.07f, 0.055f);
constexpr double VIGNETTE_WIDTH = 12.0;
constexpr int VIGNETTE_RINGS = 5;
constexpr double VIGNETTE_STEP = 10.0;

}  // namespace

SkiJumpBackdropShade::SkiJumpBackdropShade() : Control("BackdropShade") {
    set_mouse_filter(MouseFilter::Ignore);
}

void SkiJumpBackdropShade::set_gameplay(bool gameplay) {
    if (gameplay == gameplay_) {
        return;
    }
    gameplay_ = gameplay;
    queue_redraw();
}

void SkiJumpBackdropShade::draw(engine::Canvas& canvas) {
    const engine::Vector2 s = size();
    canvas.draw_rect(engine::Rect2({0.0, 0.0}, s),
                     Color(DIM_RGB, gameplay_ ? GAMEPLAY_DIM_ALPHA : IDLE_DIM_ALPHA));
    // The insets run 0, 10, 20, 30, 40. Each stroke is 12 wide but only 10 further in than the
    // last, so neighbours overlap by 2 and leave no gap.
    for (int i = 0; i < VIGNETTE_RINGS; ++i) {
        const double inset = VIGNETTE_STEP * i;
        canvas.draw_rect(engine::Rect2(inset, inset, s.x - 2.0 * inset, s.y - 2.0 * inset),
                         VIGNETTE, false, VIGNETTE_WIDTH);
    }
}

}  // namespace zenvar
