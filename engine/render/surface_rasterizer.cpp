#include "engine/render/surface_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// SDL's triangle positions: whole pixels (truncated toward zero) in fixed point with one
// fractional bit, so pixel centres fall on odd values.
struct FixedPoint {
    int x = 0;
    int y = 0;
};

FixedPoint to_fixed(const SDL_FPoint& p) {
    return {static_cast<int>(p.x) * 2, static_cast<int>(p.y) * 2};
}

int cross(const FixedPoint& a, const FixedPoint& b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// The top-left rule: pixels centred exactly on a top or left edge belong to the triangle.
bool is_top_left(const FixedPoint& a, const FixedPoint& b, bool clockwise) {
    if (clockwise) {
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    }
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t floor_div(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

// SDL's blend of a straight-alpha colour onto a pixel (its blit of the temporary image).
inline void blend_pixel(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) {
        return;
    }
    if (a == 255) {
        d[0] = static_cast<uint8_t>(r);
        d[1] = static_cast<uint8_t>(g);
        d[2] = static_cast<uint8_t>(b);
        d[3] = 255;
        return;
    }
    const uint32_t keep = 255 - a;
    d[0] = static_cast<uint8_t>(((r * a) >> 8) + ((d[0] * keep) >> 8));
    d[1] = static_cast<uint8_t>(((g * a) >> 8) + ((d[1] * keep) >> 8));
    d[2] = static_cast<uint8_t>(((b * a) >> 8) + ((d[2] * keep) >> 8));
    d[3] = static_cast<uint8_t>(((255 * a) >> 8) + ((d[3] * keep) >> 8));
}

// One colour channel's per-pixel value, floor(weighted sum / area), stepped along a row
// without dividing at every pixel.
struct ChannelStep {
    int64_t q = 0;
    int64_t rem = 0;
    int64_t dq = 0;
    int64_t drem = 0;
    int64_t area = 1;

    void start(int64_t sum, int64_t step, int64_t a) {
        area = a;
        q = sum / a;
        rem = sum % a;
        dq = step / a;
        drem = step % a;
    }
    void next() {
        q += dq;
        rem += drem;
        if (rem < 0) {
            rem += area;
            --q;
        } else if (rem >= area) {
            rem -= area;
            ++q;
        }
    }
};

void fill_triangle(SDL_Surface& surface, const SDL_Rect& clip, const SDL_Vertex& v0,
                   const SDL_Vertex& v1, const SDL_Vertex& v2) {
    const FixedPoint d0 = to_fixed(v0.position), d1 = to_fixed(v1.position),
                     d2 = to_fixed(v2.position);
    int area = cross(d0, d1, d2.x, d2.y);
    if (area == 0) {
        return;
    }
    const SDL_Color c0 = v0.color, c1 = v1.color, c2 = v2.color;
    const bool uniform =
        std::memcmp(&c0, &c1, sizeof c0) == 0 && std::memcmp(&c1, &c2, sizeof c1) == 0;
    if (uniform && c0.a == 0) {
        return;
    }
    const int min_x = std::min({d0.x, d1.x, d2.x}), max_x = std::max({d0.x, d1.x, d2.x});
    const int min_y = std::min({d0.y, d1.y, d2.y}), max_y = std::max({d0.y, d1.y, d2.y});
    const SDL_Rect bounds{min_x >> 1, min_y >> 1, (max_x - min_x) >> 1, (max_y - min_y) >> 1};
    SDL_Rect box;
    if (!SDL_IntersectRect(&bounds, &clip, &box)) {
        return;
    }
    const bool clockwise = area > 0;
    area = std::abs(area);
    const int sign = clockwise ? 1 : -1;
    // Edge functions at the centre of the box's first pixel and their steps per pixel.
    const int px = box.x * 2 + 1, py = box.y * 2 + 1;
    int64_t row[3] = {int64_t{sign} * cross(d1, d2, px, py), int64_t{sign} * cross(d2, d0, px, py),
                      int64_t{sign} * cross(d0, d1, px, py)};
    const int64_t step_x[3] = {int64_t{sign} * (d1.y - d2.y) * 2, int64_t{sign} * (d2.y - d0.y) * 2,
                               int64_t{sign} * (d0.y - d1.y) * 2};
    const int64_t step_y[3] = {int64_t{sign} * (d2.x - d1.x) * 2, int64_t{sign} * (d0.x - d2.x) * 2,
                               int64_t{sign} * (d1.x - d0.x) * 2};
    const int64_t bias[3] = {is_top_left(d1, d2, clockwise) ? 0 : -1,
                             is_top_left(d2, d0, clockwise) ? 0 : -1,
                             is_top_left(d0, d1, clockwise) ? 0 : -1};
    auto* line = static_cast<uint8_t*>(surface.pixels) + box.y * surface.pitch + box.x * 4;
    for (int y = 0; y < box.h; ++y, line += surface.pitch) {
        // The pixels of this row inside all three edges: w + bias >= 0 for each.
        int64_t lo = 0, hi = box.w - 1;
        for (int e = 0; e < 3 && lo <= hi; ++e) {
            const int64_t w = row[e] + bias[e], s = step_x[e];
            if (s == 0) {
                if (w < 0) {
                    hi = -1;
                }
            } else if (s > 0) {
                lo = std::max(lo, -floor_div(w, s));
            } else {
                hi = std::min(hi, floor_div(w, -s));
            }
        }
        if (lo <= hi) {
            uint8_t* d = line + lo * 4;
            const int64_t count = hi - lo + 1;
            if (uniform) {
                for (int64_t i = 0; i < count; ++i, d += 4) {
                    blend_pixel(d, c0.r, c0.g, c0.b, c0.a);
                }
            } else {
                const int64_t w0 = row[0] + lo * step_x[0], w1 = row[1] + lo * step_x[1],
                              w2 = row[2] + lo * step_x[2];
                ChannelStep ch[4];
                const uint8_t a0[4] = {c0.r, c0.g, c0.b, c0.a};
                const uint8_t a1[4] = {c1.r, c1.g, c1.b, c1.a};
                const uint8_t a2[4] = {c2.r, c2.g, c2.b, c2.a};
                for (int k = 0; k < 4; ++k) {
                    ch[k].start(w0 * a0[k] + w1 * a1[k] + w2 * a2[k],
                                step_x[0] * a0[k] + step_x[1] * a1[k] + step_x[2] * a2[k], area);
                }
                for (int64_t i = 0; i < count; ++i, d += 4) {
                    blend_pixel(d, static_cast<uint32_t>(ch[0].q), static_cast<uint32_t>(ch[1].q),
                                static_cast<uint32_t>(ch[2].q), static_cast<uint32_t>(ch[3].q));
                    for (ChannelStep& c : ch) {
                        c.next();
                    }
                }
            }
        }
        for (int e = 0; e < 3; ++e) {
            row[e] += step_y[e];
        }
    }
}

// Whether two triangles in a row make an upright rectangle of one colour, as SDL's software
// renderer tells (exactly two shared vertex indices; the corner with the smallest x and y and
// the one with the largest, with the third corner of each triangle on their axes), and the
// rectangle SDL then fills: its corner truncated, its size truncated and at least a pixel.
bool as_rectangle(std::span<const SDL_Vertex> vertices, const int prev[3], const int next[3],
                  SDL_Rect& rect, SDL_Color& color) {
    int shared = 0;
    for (int j = 0; j < 3; ++j) {
        shared += (prev[j] == next[0] || prev[j] == next[1] || prev[j] == next[2]) ? 1 : 0;
    }
    if (shared != 2) {
        return false;
    }
    const auto at = [&](int k) { return vertices[k].position; };
    const SDL_FPoint p0 = at(next[0]), p1 = at(next[1]), p2 = at(next[2]);
    int a = 0, b = 0;
    if (p0.x <= p1.x && p0.y <= p1.y) {
        a = (p0.x <= p2.x && p0.y <= p2.y) ? next[0] : next[2];
    } else {
        a = (p1.x <= p2.x && p1.y <= p2.y) ? next[1] : next[2];
    }
    if (p0.x >= p1.x && p0.y >= p1.y) {
        b = (p0.x >= p2.x && p0.y >= p2.y) ? next[0] : next[2];
    } else {
        b = (p1.x >= p2.x && p1.y >= p2.y) ? next[1] : next[2];
    }
    const int c = (next[0] != a && next[0] != b)   ? next[0]
                  : (next[1] != a && next[1] != b) ? next[1]
                                                   : next[2];
    const int c2 = (prev[0] != a && prev[0] != b)   ? prev[0]
                   : (prev[1] != a && prev[1] != b) ? prev[1]
                                                    : prev[2];
    const SDL_FPoint pa = at(a), pb = at(b);
    const auto on_axes = [&](const SDL_FPoint& pc) {
        return (pa.x == pc.x && pb.y == pc.y) || (pa.y == pc.y && pb.x == pc.x);
    };
    if (!on_axes(at(c)) || !on_axes(at(c2))) {
        return false;
    }
    const SDL_Color ca = vertices[a].color;
    for (int k : {b, c, c2}) {
        if (std::memcmp(&vertices[k].color, &ca, sizeof ca) != 0) {
            return false;
        }
    }
    const float w = pb.x - pa.x, h = pb.y - pa.y;
    // A rectangle of no size is dropped (an empty rectangle draws nothing).
    rect = (w != 0.0f && h != 0.0f)
               ? SDL_Rect{static_cast<int>(pa.x), static_cast<int>(pa.y),
                          std::max(static_cast<int>(w), 1), std::max(static_cast<int>(h), 1)}
               : SDL_Rect{0, 0, 0, 0};
    color = vertices[next[0]].color;
    return true;
}

// A blended rectangle's rows: each byte becomes part[byte % 4] + byte * keep / 255 (the
// division done exactly without dividing, for products up to 255 * 255), in blocks of 32
// bytes the compiler runs many at a time (AVX2 where the processor has it).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void blend_rectangle_rows(uint8_t* line, int pitch, int pixels, int rows,
                          const uint8_t (&part)[4], uint16_t keep) {
    constexpr int BLOCK = 32;
    uint8_t pattern[BLOCK];
    for (int j = 0; j < BLOCK; ++j) {
        pattern[j] = part[j % 4];
    }
    const auto blend = [keep](uint8_t add, uint8_t v) {
        const auto m = static_cast<uint16_t>(v * keep);
        return static_cast<uint8_t>(add + (static_cast<uint16_t>(m + 1 + (m >> 8)) >> 8));
    };
    const int n = pixels * 4;
    for (int y = 0; y < rows; ++y, line += pitch) {
        uint8_t* __restrict d = line;
        int i = 0;
        for (; i + BLOCK <= n; i += BLOCK) {
            for (int j = 0; j < BLOCK; ++j) {
                d[i + j] = blend(pattern[j], d[i + j]);
            }
        }
        for (; i < n; i += 4) {
            for (int j = 0; j < 4; ++j) {
                d[i + j] = blend(part[j], d[i + j]);
            }
        }
    }
}

// SDL's blended rectangle fill: the colour premultiplied, each channel over the pixel
// through integer division by 255.
void fill_rectangle(SDL_Surface& surface, const SDL_Rect& clip, const SDL_Rect& rect,
                    const SDL_Color& color) {
    SDL_Rect box;
    if (rect.w <= 0 || rect.h <= 0 || !SDL_IntersectRect(&rect, &clip, &box)) {
        return;
    }
    const uint32_t a = color.a;
    const uint8_t part[4] = {static_cast<uint8_t>(color.r * a / 255),
                             static_cast<uint8_t>(color.g * a / 255),
                             static_cast<uint8_t>(color.b * a / 255), static_cast<uint8_t>(a)};
    auto* line = static_cast<uint8_t*>(surface.pixels) + box.y * surface.pitch + box.x * 4;
    blend_rectangle_rows(line, surface.pitch, box.w, box.h, part, static_cast<uint16_t>(255 - a));
}

}  // namespace

bool SurfaceRasterizer::can_fill(const SDL_Surface& surface, std::span<const SDL_Vertex> vertices,
                                 std::span<const int> indices) {
    if (surface.format == nullptr || surface.format->format != SDL_PIXELFORMAT_RGBA32 ||
        SDL_MUSTLOCK(&surface)) {
        return false;
    }
    for (int i : indices) {
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            return false;
        }
        // NaN fails both comparisons.
        const SDL_FPoint& p = vertices[i].position;
        if (!(std::fabs(p.x) <= MAX_COORDINATE_PX && std::fabs(p.y) <= MAX_COORDINATE_PX)) {
            return false;
        }
    }
    return true;
}

void SurfaceRasterizer::fill_triangles(SDL_Surface& surface, const SDL_Rect& clip,
                                       std::span<const SDL_Vertex> vertices,
                                       std::span<const int> indices) {
    // SDL looks at each triangle together with the one before: two that make an upright
    // rectangle in one colour are filled as that rectangle instead, and the walk starts
    // afresh after it.
    bool held = false;
    int prev[3] = {0, 0, 0};
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int next[3] = {indices[i], indices[i + 1], indices[i + 2]};
        if (!held) {
            std::copy(next, next + 3, prev);
            held = true;
            continue;
        }
        SDL_Rect rect;
        SDL_Color color;
        if (as_rectangle(vertices, prev, next, rect, color)) {
            fill_rectangle(surface, clip, rect, color);
            held = false;
            continue;
        }
        fill_triangle(surface, clip, vertices[prev[0]], vertices[prev[1]], vertices[prev[2]]);
        std::copy(next, next + 3, prev);
    }
    if (held) {
        fill_triangle(surface, clip, vertices[prev[0]], vertices[prev[1]], vertices[prev[2]]);
    }
}

}  // namespace engine
