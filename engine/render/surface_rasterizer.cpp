#include "engine/render/surface_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// floor(n / d) for d > 0 and |n| below 2^53: the quotient in doubles, truncated, is within one
// of the true one, and the integer checks make it exact (far cheaper than a 64-bit integer
// division, which the rows of a gradient would otherwise pay four times each).
inline int64_t floor_div(int64_t n, int64_t d) {
    int64_t q = static_cast<int64_t>(static_cast<double>(n) / static_cast<double>(d));
    if (q * d > n) {
        --q;
    } else if ((q + 1) * d <= n) {
        ++q;
    }
    return q;
}

// SDL's blend of one colour onto a span of pixels (its blit of the temporary image): each
// channel becomes part + (channel * keep) >> 8, two channels at a time in one 32-bit word (a
// product stays below 2^16, and part plus the kept share stays below 256, so no channel
// reaches into the next), a loop the compiler runs eight pixels at a time with AVX2.
inline uint32_t blend_word(uint32_t v, uint32_t part, uint32_t keep) {
    constexpr uint32_t EVEN = 0x00FF00FFu;
    const uint32_t even = (((v & EVEN) * keep) >> 8) & EVEN;
    const uint32_t odd = (((v >> 8) & EVEN) * keep) & ~EVEN;
    return part + even + odd;
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void blend_span(uint32_t* __restrict d, int64_t pixels, uint32_t part, uint32_t keep) {
    for (int64_t i = 0; i < pixels; ++i) {
        d[i] = blend_word(d[i], part, keep);
    }
}

// One colour over a span, as blend_pixel gives it pixel by pixel.
void fill_span(uint8_t* d, int64_t pixels, const SDL_Color& c) {
    if (c.a == 0) {
        return;
    }
    auto* words = reinterpret_cast<uint32_t*>(d);
    uint32_t value = 0;
    if (c.a == 255) {
        const uint8_t px[4] = {c.r, c.g, c.b, 255};
        std::memcpy(&value, px, 4);
        std::fill_n(words, pixels, value);
        return;
    }
    const uint32_t a = c.a;
    const uint8_t part[4] = {
        static_cast<uint8_t>((c.r * a) >> 8), static_cast<uint8_t>((c.g * a) >> 8),
        static_cast<uint8_t>((c.b * a) >> 8), static_cast<uint8_t>((255 * a) >> 8)};
    std::memcpy(&value, part, 4);
    // Most spans are short (the rows of small shapes): those are not worth a call.
    constexpr int64_t SHORT_SPAN_PX = 16;
    if (pixels < SHORT_SPAN_PX) {
        for (int64_t i = 0; i < pixels; ++i) {
            words[i] = blend_word(words[i], value, 255 - a);
        }
        return;
    }
    blend_span(words, pixels, value, 255 - a);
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

// floor(value / divisor) of a value that grows by a fixed step, kept from step to step without
// dividing: q and what is left over, 0 <= rem < divisor.
struct FloorStep {
    int64_t divisor = 1;
    int64_t q = 0;
    int64_t rem = 0;
    int64_t dq = 0;
    int64_t drem = 0;

    void set_step(int64_t step, int64_t d) {
        divisor = d;
        dq = floor_div(step, d);
        drem = step - dq * d;
    }
    void set_value(int64_t value) {
        q = floor_div(value, divisor);
        rem = value - q * divisor;
    }
    void next() {
        rem += drem;
        const int64_t carry = rem >= divisor ? 1 : 0;
        rem -= carry * divisor;
        q += dq + carry;
    }
};

// Where one edge bounds the rows' spans, stepped from row to row. For an edge that steps by s
// per pixel, the pixels of a row inside it are those with w + bias + x * s >= 0: from
// -floor((w + bias) / s) on when s > 0, up to floor((w + bias) / -s) when s < 0, all or none
// of them when s == 0 (the value itself, "divided" by one, decides).
struct EdgeWalk {
    int64_t step = 0;
    FloorStep bound_x;

    void start(int64_t value, int64_t s, int64_t step_y) {
        step = s;
        bound_x.set_step(step_y, s == 0 ? 1 : (s > 0 ? s : -s));
        bound_x.set_value(value);
    }
    // Narrows [lo, hi] to the pixels inside this edge on the current row.
    void bound(int64_t& lo, int64_t& hi) const {
        if (step > 0) {
            lo = std::max(lo, -bound_x.q);
        } else if (step < 0) {
            hi = std::min(hi, bound_x.q);
        } else if (bound_x.q < 0) {
            hi = -1;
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
    const uint8_t a0[4] = {c0.r, c0.g, c0.b, c0.a};
    const uint8_t a1[4] = {c1.r, c1.g, c1.b, c1.a};
    const uint8_t a2[4] = {c2.r, c2.g, c2.b, c2.a};
    // Each channel's value along a row, floor(weighted sum / area).
    FloorStep ch[4];
    // Colours that change only from row to row (a vertical gradient) are one colour a row.
    bool one_colour_a_row = uniform;
    if (!uniform) {
        one_colour_a_row = true;
        for (int k = 0; k < 4; ++k) {
            const int64_t step = step_x[0] * a0[k] + step_x[1] * a1[k] + step_x[2] * a2[k];
            ch[k].set_step(step, area);
            one_colour_a_row = one_colour_a_row && step == 0;
        }
    }
    EdgeWalk edges[3];
    for (int e = 0; e < 3; ++e) {
        edges[e].start(row[e] + bias[e], step_x[e], step_y[e]);
    }
    auto* line = static_cast<uint8_t*>(surface.pixels) + box.y * surface.pitch + box.x * 4;
    for (int y = 0; y < box.h; ++y, line += surface.pitch) {
        // The pixels of this row inside all three edges.
        int64_t lo = 0, hi = box.w - 1;
        for (const EdgeWalk& edge : edges) {
            edge.bound(lo, hi);
        }
        if (lo <= hi) {
            uint8_t* d = line + lo * 4;
            const int64_t count = hi - lo + 1;
            if (uniform) {
                fill_span(d, count, c0);
            } else {
                const int64_t w0 = row[0] + lo * step_x[0], w1 = row[1] + lo * step_x[1],
                              w2 = row[2] + lo * step_x[2];
                for (int k = 0; k < 4; ++k) {
                    ch[k].set_value(w0 * a0[k] + w1 * a1[k] + w2 * a2[k]);
                }
                const auto value = [&](int k) { return static_cast<uint8_t>(ch[k].q); };
                if (one_colour_a_row) {
                    fill_span(d, count, SDL_Color{value(0), value(1), value(2), value(3)});
                } else {
                    for (int64_t i = 0; i < count; ++i, d += 4) {
                        blend_pixel(d, value(0), value(1), value(2), value(3));
                        for (FloorStep& c : ch) {
                            c.next();
                        }
                    }
                }
            }
        }
        for (int e = 0; e < 3; ++e) {
            row[e] += step_y[e];
            edges[e].bound_x.next();
        }
    }
}

// Whether two triangles in a row make an upright rectangle of one colour, as SDL's software
// renderer tells (exactly two shared vertex indices; the corner with the smallest x and y and
// the one with the largest, with the third corner of each triangle on their axes), and those
// two corners.
bool as_quad(std::span<const SDL_Vertex> vertices, const int prev[3], const int next[3],
             int& top_left, int& bottom_right) {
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
    top_left = a;
    bottom_right = b;
    return true;
}

// The rectangle SDL fills for an untextured quad: its corner truncated, its size truncated
// and at least a pixel; one of no size is dropped (an empty rectangle draws nothing).
SDL_Rect fill_rect_of(const SDL_FPoint& pa, const SDL_FPoint& pb) {
    const float w = pb.x - pa.x, h = pb.y - pa.y;
    if (w == 0.0f || h == 0.0f) {
        return SDL_Rect{0, 0, 0, 0};
    }
    return SDL_Rect{static_cast<int>(pa.x), static_cast<int>(pa.y),
                    std::max(static_cast<int>(w), 1), std::max(static_cast<int>(h), 1)};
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

// x / 255 rounded down, exactly, for x below 65535.
inline uint32_t div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// How SDL blits a rectangle of the texture: its source and destination (already truncated as
// its renderer queues them) and the tint.
struct TexturedCopy {
    enum class Path {
        Unscaled,
        // Scaled within the surface, by SDL's generic blitter.
        Scaled,
        // Scaled past the surface: SDL stretches the source into an image of the destination's
        // size first and blits that.
        Stretched,
    };
    SDL_Rect src{};
    SDL_Rect dst{};
    SDL_Color tint{};
    Path path = Path::Unscaled;
    bool drawn = true;  // false: SDL leaves it out (outside the texture or the surface)
};

// The copy SDL's software renderer makes of a textured quad with these corners; false when
// SDL would draw it another way (a flipped or empty source).
bool to_copy(const SDL_Surface& surface, const SDL_Surface& texture, const SDL_Vertex& a,
             const SDL_Vertex& b, const SDL_Color& tint, TexturedCopy& out) {
    const int texw = texture.w, texh = texture.h;
    SDL_Rect s;
    s.x = static_cast<int>(a.tex_coord.x * texw);
    s.y = static_cast<int>(a.tex_coord.y * texh);
    s.w = static_cast<int>(b.tex_coord.x * texw - s.x);
    s.h = static_cast<int>(b.tex_coord.y * texh - s.y);
    if (s.w <= 0 || s.h <= 0) {
        return false;
    }
    out.tint = tint;
    const SDL_Rect whole{0, 0, texw, texh};
    const SDL_FRect d{a.position.x, a.position.y, b.position.x - a.position.x,
                      b.position.y - a.position.y};
    const SDL_FRect view{0.0f, 0.0f, static_cast<float>(surface.w), static_cast<float>(surface.h)};
    if (!SDL_IntersectRect(&s, &whole, &out.src) || !SDL_HasIntersectionF(&d, &view)) {
        out.drawn = false;
        return true;
    }
    out.dst = SDL_Rect{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                       static_cast<int>(d.h)};
    if (out.src.w == out.dst.w && out.src.h == out.dst.h) {
        out.path = TexturedCopy::Path::Unscaled;
        return true;
    }
    // Scaled to nothing, it draws nothing either way.
    out.drawn = out.dst.w > 0 && out.dst.h > 0;
    const bool inside = out.dst.x >= 0 && out.dst.y >= 0 && out.dst.x + out.dst.w <= surface.w &&
                        out.dst.y + out.dst.h <= surface.h;
    out.path = inside ? TexturedCopy::Path::Scaled : TexturedCopy::Path::Stretched;
    return true;
}

// SDL's generic blit of a tinted straight-alpha pixel over another (its slow blitter: tint,
// alpha premultiplied, then blended, each step divided by 255 and rounded down).
inline void blit_tinted(uint8_t* d, const uint8_t* s, const uint32_t (&tint)[4]) {
    const uint32_t a = div255(s[3] * tint[3]);
    const uint32_t keep = 255 - a;
    for (int k = 0; k < 3; ++k) {
        uint32_t c = div255(s[k] * tint[k]);
        if (a < 255) {
            c = div255(c * a);
        }
        d[k] = static_cast<uint8_t>(c + div255(keep * d[k]));
    }
    d[3] = static_cast<uint8_t>(a + div255(keep * d[3]));
}

#if defined(__SSE2__)
// Two pixels' channels as eight 16-bit lanes.
inline __m128i widen_two(const uint8_t* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                             _mm_setzero_si128());
}

inline void store_two(uint8_t* p, __m128i lanes) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lanes, _mm_setzero_si128()));
}

// div255 in every lane (each below 65535).
inline __m128i div255_lanes(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha lane copied into its four lanes.
inline __m128i spread_alpha(__m128i lanes) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xFF), 0xFF);
}

inline __m128i alpha_lanes() {
    return _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
}
#endif

// SDL's blit of untinted straight-alpha pixels (its MMX blitter, the same blend as that of its
// triangles' temporary images) over a row of n pixels, two at a time where the processor has
// SSE2.
void blit_row_plain(uint8_t* d, const uint8_t* s, int n) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i full = _mm_set1_epi16(255);
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha_mask = alpha_lanes();
    for (; x + 2 <= n; x += 2) {
        const __m128i src = widen_two(s + x * 4);
        const __m128i dst = widen_two(d + x * 4);
        const __m128i a = spread_alpha(src);
        const __m128i keep = _mm_sub_epi16(full, a);
        // The alpha lane of the source counts as 255 in the product (SDL's mask).
        const __m128i factor =
            _mm_or_si128(_mm_andnot_si128(alpha_mask, src), _mm_and_si128(alpha_mask, full));
        const __m128i blended = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(factor, a), 8),
                                              _mm_srli_epi16(_mm_mullo_epi16(dst, keep), 8));
        // Clear pixels keep what is below, opaque ones are copied.
        const __m128i clear = _mm_cmpeq_epi16(a, zero);
        const __m128i opaque = _mm_cmpeq_epi16(a, full);
        __m128i out = _mm_or_si128(_mm_and_si128(opaque, src), _mm_andnot_si128(opaque, blended));
        out = _mm_or_si128(_mm_and_si128(clear, dst), _mm_andnot_si128(clear, out));
        store_two(d + x * 4, out);
    }
#endif
    for (; x < n; ++x) {
        const uint8_t* p = s + x * 4;
        blend_pixel(d + x * 4, p[0], p[1], p[2], p[3]);
    }
}

// blit_tinted over a row of n pixels, two at a time where the processor has SSE2.
void blit_row_tinted(uint8_t* d, const uint8_t* s, int n, const SDL_Color& colour) {
    const uint32_t tint[4] = {colour.r, colour.g, colour.b, colour.a};
    int x = 0;
#if defined(__SSE2__)
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alpha_mask = alpha_lanes();
    const __m128i t = _mm_set_epi16(static_cast<int16_t>(tint[3]), static_cast<int16_t>(tint[2]),
                                    static_cast<int16_t>(tint[1]), static_cast<int16_t>(tint[0]),
                                    static_cast<int16_t>(tint[3]), static_cast<int16_t>(tint[2]),
                                    static_cast<int16_t>(tint[1]), static_cast<int16_t>(tint[0]));
    for (; x + 2 <= n; x += 2) {
        const __m128i tinted = div255_lanes(_mm_mullo_epi16(widen_two(s + x * 4), t));
        const __m128i a = spread_alpha(tinted);
        // Premultiplying by an opaque alpha leaves a channel as it is (c * 255 / 255 = c).
        const __m128i premultiplied = div255_lanes(_mm_mullo_epi16(tinted, a));
        const __m128i src =
            _mm_or_si128(_mm_and_si128(alpha_mask, a), _mm_andnot_si128(alpha_mask, premultiplied));
        const __m128i keep = _mm_sub_epi16(full, a);
        const __m128i below = div255_lanes(_mm_mullo_epi16(widen_two(d + x * 4), keep));
        store_two(d + x * 4, _mm_add_epi16(src, below));
    }
#endif
    for (; x < n; ++x) {
        blit_tinted(d + x * 4, s + x * 4, tint);
    }
}

// Where a blit of a w x h block from (sx, sy) to (dx, dy) lands once SDL has cut its
// destination to the clip (the source moved along); false when nothing is left.
struct BlitArea {
    int sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
};

// One axis of clip_blit: the block [to, to + length) cut to [clip_from, clip_from + clip_length).
void clip_axis(int clip_from, int clip_length, int& from, int& to, int& length) {
    if (int over = clip_from - to; over > 0) {
        length -= over;
        to += over;
        from += over;
    }
    if (int over = to + length - clip_from - clip_length; over > 0) {
        length -= over;
    }
}

bool clip_blit(const SDL_Rect& clip, BlitArea& a) {
    clip_axis(clip.x, clip.w, a.sx, a.dx, a.w);
    clip_axis(clip.y, clip.h, a.sy, a.dy, a.h);
    return a.w > 0 && a.h > 0;
}

// A row blitted as SDL blits it: with its fast blitter when the tint is plain white and
// opaque, its generic one otherwise.
void blit_row(uint8_t* d, const uint8_t* s, int n, const SDL_Color& tint) {
    if ((tint.r & tint.g & tint.b) == 255 && tint.a == 255) {
        blit_row_plain(d, s, n);
    } else {
        blit_row_tinted(d, s, n, tint);
    }
}

uint8_t* pixel_at(SDL_Surface& surface, int x, int y) {
    return static_cast<uint8_t*>(surface.pixels) + y * surface.pitch + x * 4;
}

const uint8_t* pixel_at(const SDL_Surface& surface, int x, int y) {
    return static_cast<const uint8_t*>(surface.pixels) + y * surface.pitch + x * 4;
}

// A copy at its own size, clipped as SDL's blit clips it.
void copy_unscaled(SDL_Surface& surface, const SDL_Rect& clip, const SDL_Surface& texture,
                   const TexturedCopy& copy) {
    BlitArea a{copy.src.x, copy.src.y, copy.dst.x, copy.dst.y, copy.src.w, copy.src.h};
    if (!clip_blit(clip, a)) {
        return;
    }
    for (int y = 0; y < a.h; ++y) {
        blit_row(pixel_at(surface, a.dx, a.dy + y), pixel_at(texture, a.sx, a.sy + y), a.w,
                 copy.tint);
    }
}

// SDL's nearest-pixel stepping through a source of `from` pixels for `to` pixels: 16.16 fixed
// point from the middle of the first pixel; the source pixel of destination pixel k.
struct NearestStep {
    uint64_t inc = 0;
    NearestStep(int from, int to) : inc(static_cast<uint32_t>((from << 16) / to)) {}
    int at(int k) const {
        return static_cast<int>((inc / 2 + static_cast<uint64_t>(k) * inc) >> 16);
    }
};

// The source pixels destination pixels first .. first + picked.size() of a row take, from
// source row y starting at column x0, in a row of their own.
void pick_row(const SDL_Surface& texture, int x0, int y, const NearestStep& step, int first,
              std::vector<uint32_t>& picked) {
    for (size_t x = 0; x < picked.size(); ++x) {
        std::memcpy(&picked[x], pixel_at(texture, x0 + step.at(first + static_cast<int>(x)), y), 4);
    }
}

// A scaled copy reaching past the surface: SDL stretches the source into an image the size of
// the destination and blits that image at its own size (with its fast blitter for a plain
// tint), clipped as any blit.
void copy_stretched(SDL_Surface& surface, const SDL_Rect& clip, const SDL_Surface& texture,
                    const TexturedCopy& copy) {
    BlitArea a{0, 0, copy.dst.x, copy.dst.y, copy.dst.w, copy.dst.h};
    if (!clip_blit(clip, a)) {
        return;
    }
    const NearestStep step_x(copy.src.w, copy.dst.w), step_y(copy.src.h, copy.dst.h);
    std::vector<uint32_t> picked(static_cast<size_t>(a.w));
    for (int y = 0; y < a.h; ++y) {
        pick_row(texture, copy.src.x, copy.src.y + step_y.at(a.sy + y), step_x, a.sx, picked);
        blit_row(pixel_at(surface, a.dx, a.dy + y), reinterpret_cast<const uint8_t*>(picked.data()),
                 a.w, copy.tint);
    }
}

// One axis of a scaled blit's clipping, as SDL does it in doubles: the destination
// [to, to + to_length) cut to [clip_from, clip_from + clip_length), the source [from, from +
// from_length) cut back by the share cut off, both then rounded to whole pixels.
void clip_scaled_axis(int clip_from, int clip_length, int& from, int& from_length, int& to,
                      int& to_length) {
    const double scale = static_cast<double>(to_length) / from_length;
    double s0 = from, s1 = s0 + from_length;
    double d0 = to - clip_from, d1 = d0 + to_length;
    if (d0 < 0) {
        s0 -= d0 / scale;
        d0 = 0;
    }
    if (d1 > clip_length) {
        s1 -= (d1 - clip_length) / scale;
        d1 = clip_length;
    }
    from = static_cast<int>(std::round(s0));
    from_length = static_cast<int>(std::round(s1 - s0));
    to = static_cast<int>(std::round(d0 + clip_from));
    to_length = static_cast<int>(std::round(d1 - d0));
}

// A scaled copy (nearest pixel) within the surface, clipped as SDL clips a scaled blit; then
// SDL's generic blitter steps through the source in 16.16 fixed point from the middle of a
// pixel, whatever the tint.
void copy_scaled(SDL_Surface& surface, const SDL_Rect& clip, const SDL_Surface& texture,
                 const TexturedCopy& copy) {
    SDL_Rect src = copy.src, dst = copy.dst;
    clip_scaled_axis(clip.x, clip.w, src.x, src.w, dst.x, dst.w);
    clip_scaled_axis(clip.y, clip.h, src.y, src.h, dst.y, dst.h);
    const SDL_Rect whole{0, 0, texture.w, texture.h};
    SDL_IntersectRect(&whole, &src, &src);
    SDL_IntersectRect(&clip, &dst, &dst);
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) {
        return;
    }
    const NearestStep step_x(src.w, dst.w), step_y(src.h, dst.h);
    std::vector<uint32_t> picked(static_cast<size_t>(dst.w));
    for (int y = 0; y < dst.h; ++y) {
        pick_row(texture, src.x, src.y + step_y.at(y), step_x, 0, picked);
        blit_row_tinted(pixel_at(surface, dst.x, dst.y + y),
                        reinterpret_cast<const uint8_t*>(picked.data()), dst.w, copy.tint);
    }
}

bool in_range(const SDL_FPoint& p, float limit) {
    // NaN fails both comparisons.
    return std::fabs(p.x) <= limit && std::fabs(p.y) <= limit;
}

bool drawable_rgba(const SDL_Surface& surface) {
    return surface.format != nullptr && surface.format->format == SDL_PIXELFORMAT_RGBA32 &&
           !SDL_MUSTLOCK(&surface);
}

}  // namespace

bool SurfaceRasterizer::can_fill(const SDL_Surface& surface, std::span<const SDL_Vertex> vertices,
                                 std::span<const int> indices) {
    if (!drawable_rgba(surface)) {
        return false;
    }
    return std::all_of(indices.begin(), indices.end(), [&](int i) {
        return i >= 0 && static_cast<size_t>(i) < vertices.size() &&
               in_range(vertices[i].position, MAX_COORDINATE_PX);
    });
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
        int a = 0, b = 0;
        if (as_quad(vertices, prev, next, a, b)) {
            fill_rectangle(surface, clip, fill_rect_of(vertices[a].position, vertices[b].position),
                           vertices[next[0]].color);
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

void SurfaceRasterizer::clear(SDL_Surface& surface, const SDL_Rect& rect, const SDL_Color& color) {
    const SDL_Rect whole{0, 0, surface.w, surface.h};
    SDL_Rect box;
    if (!SDL_IntersectRect(&rect, &whole, &box)) {
        return;
    }
    const uint32_t value = SDL_MapRGBA(surface.format, color.r, color.g, color.b, color.a);
    for (int y = 0; y < box.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface.pixels) +
                                                (box.y + y) * surface.pitch) +
                    box.x;
        std::fill_n(row, box.w, value);
    }
}

bool SurfaceRasterizer::copy_textured(SDL_Surface& surface, const SDL_Rect& clip,
                                      const SDL_Surface& texture,
                                      std::span<const SDL_Vertex> vertices,
                                      std::span<const int> indices) {
    if (!drawable_rgba(surface) || !drawable_rgba(texture) || indices.size() % 6 != 0) {
        return false;
    }
    // SDL refuses texture coordinates outside the texture (NaN fails here too).
    const auto in_texture = [](const SDL_FPoint& uv) {
        return uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f;
    };
    for (int i : indices) {
        if (i < 0 || static_cast<size_t>(i) >= vertices.size() ||
            !in_range(vertices[i].position, MAX_COORDINATE_PX) ||
            !in_texture(vertices[i].tex_coord)) {
            return false;
        }
    }
    // SDL pairs each triangle with the one before and starts afresh after a rectangle: with
    // every pair a rectangle, the pairs are the triangles two by two.
    std::vector<TexturedCopy> copies;
    copies.reserve(indices.size() / 6);
    for (size_t i = 0; i < indices.size(); i += 6) {
        const int prev[3] = {indices[i], indices[i + 1], indices[i + 2]};
        const int next[3] = {indices[i + 3], indices[i + 4], indices[i + 5]};
        int a = 0, b = 0;
        TexturedCopy copy;
        if (!as_quad(vertices, prev, next, a, b) ||
            !to_copy(surface, texture, vertices[a], vertices[b], vertices[next[0]].color, copy)) {
            return false;
        }
        copies.push_back(copy);
    }
    for (const TexturedCopy& copy : copies) {
        if (!copy.drawn) {
            continue;
        }
        switch (copy.path) {
            case TexturedCopy::Path::Unscaled:
                copy_unscaled(surface, clip, texture, copy);
                break;
            case TexturedCopy::Path::Scaled:
                copy_scaled(surface, clip, texture, copy);
                break;
            case TexturedCopy::Path::Stretched:
                copy_stretched(surface, clip, texture, copy);
                break;
        }
    }
    return true;
}

}  // namespace engine
