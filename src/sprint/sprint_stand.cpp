/*
 * Fills the control with the sky colour and lays a fixed-height, slightly translucent band across
 * it from y 90 to y 310. An equal sky colour is ignored, so setting it repeatedly asks for no
 * redraw.
 */
#include "src/sprint/sprint_stand.h"

#include "src/ui/backdrop_drawing.h"

namespace zenvar {

namespace {

constexpr engine::Color STAND(0.02f, 0.06f, 0.14f, 0.92f);

}  // namespace

SprintStand::SprintStand(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
}

void SprintStand::set_sky_color(const engine::Color& color) {
    if (color != sky_color_) {
        sky_color_ = color;
        queue_redraw();
    }
}

void SprintStand::draw(engine::Canvas& canvas) {
    const double w = size().x;
    const double h = size().y;
    if (w <= 0.0 || h <= 0.0) {
        return;
    }
    backdrop::fill_band(canvas, engine::Rect2{{0.0, 0.0}, {w, h}}, sky_color_);
    backdrop::fill_band(canvas, engine::Rect2{{0.0, 90.0}, {w, 220.0}}, STAND);
}

}  // namespace zenvar
