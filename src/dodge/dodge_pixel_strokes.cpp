#include "src/dodge/dodge_pixel_strokes.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace zenvar::pixel_strokes {

namespace {

using engine::Canvas;
using engine::Color;
using engine::Rect2;
using engine::Vector2;

// Whole output pixels [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

constexpr PixelBox EVERYWHERE{std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
                              std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};

bool maps_to_pixels(const Canvas& canvas) {
    return canvas.snapped_edges() && canvas.pixel_scale() == 1.0;
}

// Where the rasteriser puts a vertex: its position cut toward zero.
int cut(double v) {
    return static_cast<int>(static_cast<float>(v));
}

// The size the renderer gives an upright quad between two vertex positions: their difference
// as stored (floats), cut toward zero.
int cut_span(double from, double to) {
    return static_cast<int>(static_cast<float>(to) - static_cast<float>(from));
}

SDL_Color core_of(const Color& color) {
    return SDL_Color{color.r8(), color.g8(), color.b8(), color.a8()};
}

// A feather's pixel: its centre lies halfway between the opaque and the clear edge, where the
// rasteriser's interpolation gives one step less than half the alpha.
SDL_Color fringe_of(SDL_Color core) {
    core.a = static_cast<uint8_t>(std::max(0, core.a / 2 - 1));
    return core;
}

// Two triangles over an upright rectangle in one colour sharing their diagonal: the software
// renderer fills them as one rectangle.
void fill(Canvas& canvas, const PixelBox& unclipped, SDL_Color color,
          const PixelBox& within = EVERYWHERE) {
    const PixelBox box{std::max(unclipped.x0, within.x0), std::max(unclipped.y0, within.y0),
                       std::min(unclipped.x1, within.x1), std::min(unclipped.y1, within.y1)};
    if (box.x1 <= box.x0 || box.y1 <= box.y0 || color.a == 0) {
        return;
    }
    const auto x0 = static_cast<float>(box.x0), y0 = static_cast<float>(box.y0);
    const auto x1 = static_cast<float>(box.x1), y1 = static_cast<float>(box.y1);
    const std::array<SDL_Vertex, 4> corners = {{{{x0, y0}, color, {0.0f, 0.0f}},
                                                {{x1, y0}, color, {0.0f, 0.0f}},
                                                {{x1, y1}, color, {0.0f, 0.0f}},
                                                {{x0, y1}, color, {0.0f, 0.0f}}}};
    static constexpr std::array<int, 6> TRIANGLES = {0, 1, 2, 0, 2, 3};
    canvas.draw_triangles(corners, TRIANGLES);
}

// The one-pixel ring just outside a box, corners included.
void ring_around(Canvas& canvas, const PixelBox& b, SDL_Color color,
                 const PixelBox& within = EVERYWHERE) {
    fill(canvas, {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y0}, color, within);
    fill(canvas, {b.x0 - 1, b.y1, b.x1 + 1, b.y1 + 1}, color, within);
    fill(canvas, {b.x0 - 1, b.y0, b.x0, b.y1}, color, within);
    fill(canvas, {b.x1, b.y0, b.x1 + 1, b.y1}, color, within);
}

// The box minus the hole (which lies inside it), as four bands.
void fill_between(Canvas& canvas, const PixelBox& box, const PixelBox& hole, SDL_Color color,
                  const PixelBox& within) {
    fill(canvas, {box.x0, box.y0, box.x1, hole.y0}, color, within);
    fill(canvas, {box.x0, hole.y1, box.x1, box.y1}, color, within);
    fill(canvas, {box.x0, hole.y0, hole.x0, hole.y1}, color, within);
    fill(canvas, {hole.x1, hole.y0, box.x1, hole.y1}, color, within);
}

}  // namespace

void draw_upright_line(Canvas& canvas, const Vector2& from, const Vector2& to, const Color& color,
                       double width) {
    const bool horizontal = from.y == to.y;
    if (!maps_to_pixels(canvas) || !(horizontal || from.x == to.x) || from == to) {
        canvas.draw_line(from, to, color, width);
        return;
    }
    // A line thinner than the feather is drawn a feather wide and fainter.
    Color shown = color;
    if (width < 1.0) {
        shown.a *= static_cast<float>(width);
        width = 1.0;
    }
    const double half = width * 0.5;
    const double along0 = horizontal ? std::min(from.x, to.x) : std::min(from.y, to.y);
    const double along1 = horizontal ? std::max(from.x, to.x) : std::max(from.y, to.y);
    const double across = horizontal ? from.y : from.x;
    const int a0 = cut(along0), a1 = cut(along1);
    const int c0 = cut(across - half), c1 = cut(across + half);
    const auto box = [horizontal](int u0, int v0, int u1, int v1) {
        return horizontal ? PixelBox{u0, v0, u1, v1} : PixelBox{v0, u0, v1, u1};
    };
    const SDL_Color core = core_of(shown);
    const SDL_Color fringe = fringe_of(core);
    // A horizontal stroke's core is an upright quad in one colour whose corners come in the
    // order the renderer takes for a rectangle: it is filled from its corner and its size each
    // cut to whole pixels (this differs from the cut edges only where an edge lies less than a
    // pixel above zero). A vertical stroke's corners come in another order, so its core is
    // filled as triangles between the cut edges.
    const int core_end = horizontal ? c0 + cut_span(across - half, across + half) : c1;
    const int along_end = horizontal ? a0 + cut_span(along0, along1) : a1;
    fill(canvas, box(a0, c0, along_end, core_end), core);
    // The long sides' feathers, then the ends' (which cover the core's width only).
    fill(canvas, box(a0, c0 - 1, a1, c0), fringe);
    fill(canvas, box(a0, c1, a1, c1 + 1), fringe);
    fill(canvas, box(a0 - 1, c0, a0, c1), fringe);
    fill(canvas, box(a1, c0, a1 + 1, c1), fringe);
}

void draw_long_line(Canvas& canvas, const Vector2& from, const Vector2& to, const Color& color,
                    double width) {
    constexpr double MAX_PIECE_PX = 40.0;
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(from.distance_to(to) / MAX_PIECE_PX)));
    std::vector<Vector2> points;
    points.reserve(static_cast<size_t>(pieces) + 1);
    for (int i = 0; i <= pieces; ++i) {
        points.push_back(from.lerp(to, static_cast<double>(i) / pieces));
    }
    canvas.draw_polyline(points, color, width);
}

void draw_steep_line(Canvas& canvas, const Vector2& from, const Vector2& to, const Color& color,
                     double width) {
    const Vector2 top = from.y <= to.y ? from : to;
    const Vector2 bottom = from.y <= to.y ? to : from;
    const double rise = bottom.y - top.y;
    if (!maps_to_pixels(canvas) || width < 1.0 || rise <= 0.0 ||
        std::fabs(bottom.x - top.x) > rise) {
        draw_long_line(canvas, from, to, color, width);
        return;
    }
    const double half = width * 0.5;
    const double slope = (bottom.x - top.x) / rise;
    const SDL_Color core = core_of(color);
    const SDL_Color fringe = fringe_of(core);
    const auto columns_at = [&](int row) {
        const double centre = top.x + slope * (row + 0.5 - top.y);
        return std::pair{static_cast<int>(std::floor(centre - half)),
                         static_cast<int>(std::floor(centre + half))};
    };
    const int first = static_cast<int>(std::floor(top.y));
    const int end = static_cast<int>(std::ceil(bottom.y));
    int run_start = first;
    std::pair<int, int> run = columns_at(first);
    for (int row = first + 1; row <= end; ++row) {
        const std::pair<int, int> cols = row < end ? columns_at(row) : std::pair{0, 0};
        if (row < end && cols == run) {
            continue;
        }
        fill(canvas, {run.first, run_start, run.second, row}, core);
        fill(canvas, {run.first - 1, run_start, run.first, row}, fringe);
        fill(canvas, {run.second, run_start, run.second + 1, row}, fringe);
        run_start = row;
        run = cols;
    }
}

void fill_upright_rect(Canvas& canvas, const Rect2& rect, const Color& color) {
    if (!maps_to_pixels(canvas)) {
        canvas.draw_rect(rect, color);
        return;
    }
    const Rect2 r = rect.abs();
    // The feathered rectangle's core is itself an upright quad in one colour, which the
    // renderer fills from its corner and its size each cut to whole pixels; its fringe follows
    // the true edges.
    const int x0 = cut(r.position.x), y0 = cut(r.position.y);
    const SDL_Color core = core_of(color);
    fill(canvas,
         {x0, y0, x0 + cut_span(r.position.x, r.end().x), y0 + cut_span(r.position.y, r.end().y)},
         core);
    ring_around(canvas, {x0, y0, cut(r.end().x), cut(r.end().y)}, fringe_of(core));
}

namespace {

// The outline, within a rectangle when one is given.
void frame(Canvas& canvas, const Rect2& rect, const Color& color, double width,
           const Rect2* within) {
    const Rect2 r = rect.abs();
    const double half = width * 0.5;
    if (!maps_to_pixels(canvas) || width < 1.0 || r.size.x <= width || r.size.y <= width) {
        if (within != nullptr) {
            canvas.push_clip_rect(*within);
        }
        canvas.draw_rect(rect, color, false, width);
        if (within != nullptr) {
            canvas.pop_clip_rect();
        }
        return;
    }
    const PixelBox part = within == nullptr
                              ? EVERYWHERE
                              : PixelBox{cut(within->position.x), cut(within->position.y),
                                         cut(within->end().x), cut(within->end().y)};
    const PixelBox outer{cut(r.position.x - half), cut(r.position.y - half), cut(r.end().x + half),
                         cut(r.end().y + half)};
    const PixelBox inner{cut(r.position.x + half), cut(r.position.y + half), cut(r.end().x - half),
                         cut(r.end().y - half)};
    const SDL_Color core = core_of(color);
    const SDL_Color fringe = fringe_of(core);
    fill_between(canvas, outer, inner, core, part);
    ring_around(canvas, outer, fringe, part);
    fill_between(canvas, inner, {inner.x0 + 1, inner.y0 + 1, inner.x1 - 1, inner.y1 - 1}, fringe,
                 part);
}

}  // namespace

void draw_upright_frame(Canvas& canvas, const Rect2& rect, const Color& color, double width) {
    frame(canvas, rect, color, width, nullptr);
}

void draw_upright_frame(Canvas& canvas, const Rect2& rect, const Color& color, double width,
                        const Rect2& within) {
    frame(canvas, rect, color, width, &within);
}

}  // namespace zenvar::pixel_strokes
