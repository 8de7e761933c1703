/*
 * Fills the control's whole area with one colour, and asks for a redraw whenever that colour is
 * set.
 */
#include "engine/ui/color_rect.h"

#include "engine/render/canvas.h"

namespace engine {

ColorRect::ColorRect(const Color& color, std::string name)
    : Control(std::move(name)), color_(color) {}

void ColorRect::set_color(const Color& color) {
    color_ = color;
    queue_redraw();
}

void ColorRect::draw(Canvas& canvas) {
    canvas.draw_rect({{0.0, 0.0}, size()}, color_);
}

}  // namespace engine
