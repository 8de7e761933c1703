#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"

// Small helpers the drawn backdrops share.
namespace zenvar::backdrop {

using engine::PI;

// 0 below from, 1 above to, the cubic 3t^2 - 2t^3 of the clamped ratio between.
inline double smoothstep(double from, double to, double x) {
    if (to == from) {
        return x < from ? 0.0 : 1.0;
    }
    const double t = std::clamp((x - from) / (to - from), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// The fractional part, in [0, 1) also for negative values.
inline double fraction(double x) {
    return x - std::floor(x);
}

// x modulo m for m > 0, in [0, m).
inline double wrap(double x, double m) {
    const double r = std::fmod(x, m);
    return r < 0.0 ? r + m : r;
}

// A solid rectangle with hard edges, for the gradient bands that tile the screen: feathered
// edges would let the clear colour show as a seam where two bands meet. It is drawn as four
// triangles around its centre because SDL's software renderer fills a two-triangle
// axis-aligned quad as a whole-pixel rectangle that drops a fractional last row.
inline void fill_band(engine::Canvas& canvas, const engine::Rect2& rect,
                      const engine::Color& color) {
    const SDL_Color c{color.r8(), color.g8(), color.b8(), color.a8()};
    const auto vertex = [&](engine::Vector2 p) {
        return SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {0.0f, 0.0f}};
    };
    const engine::Vector2 lo = rect.position;
    const engine::Vector2 hi = rect.end();
    const SDL_Vertex vertices[5] = {vertex(lo), vertex({hi.x, lo.y}), vertex(hi),
                                    vertex({lo.x, hi.y}), vertex(rect.get_center())};
    const int indices[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    canvas.draw_triangles(vertices, indices);
}

}  // namespace zenvar::backdrop
