/*
 * Builds small filled figures as polygons around a centre and hands each to the canvas in one
 * call. The spark is a star with a derived inner distance, while the chevron and the crown come
 * from fixed outlines. Y grows downward, so negative offsets point up.
 */
#include "src/cosmetics/cosmetic_shapes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace zenvar {

namespace {
constexpr double SPARK_INNER_OFFSET = 0.28;
}

void draw_star(engine::Canvas& canvas, const engine::Vector2& centre, double outer, double inner,
               const engine::Color& color) {
    std::array<engine::Vector2, 8> points;
    for (int k = 0; k < 8; ++k) {
        // Starts straight up and turns 45 degrees a step, so even k lands on the axes and odd k on
        // the diagonals.
        const double angle = -std::numbers::pi / 2.0 + k * std::numbers::pi / 4.0;
        const double distance = k % 2 == 0 ? outer : inner;
        points[k] = centre + engine::Vector2(std::cos(angle), std::sin(angle)) * distance;
    }
    canvas.draw_polygon(points, color);
}

void draw_spark(engine::Canvas& canvas, const engine::Vector2& centre, double r,
                const engine::Color& color) {
    // draw_star takes a distance, not an offset per axis, and a diagonal point lies sqrt 2 times
    // its offset away: r = 10 gives a distance of about 3.96 and offsets of 2.8.
    draw_star(canvas, centre, r, SPARK_INNER_OFFSET * std::numbers::sqrt2 * r, color);
}

void draw_up_chevron(engine::Canvas& canvas, const engine::Vector2& centre,
                     const engine::Color& color, double scale) {
    using engine::Vector2;
    const std::array<Vector2, 7> outline = {
        Vector2{0.0, -17.0}, Vector2{17.0, 0.0}, Vector2{7.0, 0.0},  Vector2{7.0, 17.0},
        Vector2{-7.0, 17.0}, Vector2{-7.0, 0.0}, Vector2{-17.0, 0.0}};
    std::array<Vector2, 7> points;
    for (size_t i = 0; i < outline.size(); ++i) {
        // Scaling before adding the centre makes the arrow grow around the centre instead of
        // shifting it.
        points[i] = centre + outline[i] * scale;
    }
    canvas.draw_polygon(points, color);
}

void draw_mini_crown(engine::Canvas& canvas, const engine::Vector2& centre,
                     const engine::Color& color) {
    using engine::Vector2;
    const std::array<Vector2, 7> points = {
        centre + Vector2{-12.0, 5.0}, centre + Vector2{-10.0, -6.0}, centre + Vector2{-3.0, 0.0},
        centre + Vector2{0.0, -10.0}, centre + Vector2{4.0, 0.0},    centre + Vector2{10.0, -6.0},
        centre + Vector2{12.0, 5.0}};
    canvas.draw_polygon(points, color);
}

}  // namespace zenvar
