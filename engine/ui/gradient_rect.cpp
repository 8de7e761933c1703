#include "engine/ui/gradient_rect.h"

#include <SDL.h>

#include "engine/render/canvas.h"

namespace engine {

GradientRect::GradientRect(const Color& top, const Color& bottom, std::string name)
    : Control(std::move(name)), top_(top), bottom_(bottom) {
    set_mouse_filter(MouseFilter::Ignore);
}

void GradientRect::set_colors(const Color& top, const Color& bottom) {
    top_ = top;
    bottom_ = bottom;
    queue_redraw();
}

void GradientRect::draw(Canvas& canvas) {
    const Vector2 s = size();
    if (s.x <= 0.0 || s.y <= 0.0) {
        return;
    }
    // Four triangles around a centre of the mean colour: the colour then runs linearly from
    // edge to edge, and SDL's software renderer does not take the quad for a flat rectangle.
    const auto vertex = [](double x, double y, const Color& c) {
        return SDL_Vertex{{static_cast<float>(x), static_cast<float>(y)},
                          {c.r8(), c.g8(), c.b8(), c.a8()},
                          {0.0f, 0.0f}};
    };
    const Color middle = top_.lerp(bottom_, 0.5f);
    const SDL_Vertex vertices[5] = {vertex(0.0, 0.0, top_), vertex(s.x, 0.0, top_),
                                    vertex(s.x, s.y, bottom_), vertex(0.0, s.y, bottom_),
                                    vertex(s.x * 0.5, s.y * 0.5, middle)};
    const int indices[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    canvas.draw_triangles(vertices, indices);
}

}  // namespace engine
