/*
 * Checks that filling triangles and copying textured quads straight into a surface gives the same
 * bytes as SDL's software renderer. The tests start two surfaces from one identical pattern, draw
 * the same geometry on each by the two routes, and compare them exactly, with and without a clip.
 * Other tests cover input the rasteriser must refuse, where the target has to stay unchanged. The
 * last test compares whole canvas shapes through the renderer instead of raw vertices. SDL's
 * queued drawing has to be flushed before its surface is read.
 */
#include "engine/render/surface_rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "render_test_support.h"

namespace engine {
namespace {

// Width and height differ, so code that mixes up the two axes shows up as a difference.
constexpr int WIDTH_PX = 96;
constexpr int HEIGHT_PX = 80;

// Lets a unique_ptr own an SDL surface, so it is freed on every way out of a test, including an
// early return from a failed ASSERT.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A surface with a pattern of colours and alphas (transparent, translucent and opaque
// pixels) for the triangles to blend onto.
SurfacePtr patterned_surface() {
    SurfacePtr s(
        SDL_CreateRGBSurfaceWithFormat(0, WIDTH_PX, HEIGHT_PX, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < HEIGHT_PX; ++y) {
        // Rows are stepped by pitch, in bytes, since SDL may pad a row beyond its width times
        // four.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < WIDTH_PX; ++x) {
            // Opaque bands 8 pixels wide repeat every 24 pixels (x 0 to 7, 24 to 31 and so on);
            // between them alpha changes from pixel to pixel. At (8, 0) it is 296 % 256 = 40, and
            // at (20, 28) it is 768 % 256 = 0. The result depends on x and y alone, so two calls
            // give equal surfaces to draw on.
            const uint8_t alpha = (x / 8) % 3 == 0 ? 255 : static_cast<uint8_t>((x * 37 + y) % 256);
            const uint8_t px[4] = {static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 3),
                                   static_cast<uint8_t>((x ^ y) * 7), alpha};
            // RGBA32 means the bytes lie in memory as red, green, blue, alpha whatever the
            // machine's byte order, so four bytes can be copied in as they are.
            std::memcpy(row + x * 4, px, 4);
        }
    }
    return s;
}

// The first pixel where two surfaces differ, as "x,y: rgba vs rgba", or "" when equal.
std::string first_difference(const SDL_Surface& a, const SDL_Surface& b) {
    // Walks the size of the first surface, so the second must be at least as large, and both must
    // have four bytes per pixel. Each surface uses its own pitch.
    for (int y = 0; y < a.h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a.pixels) + y * a.pitch;
        const auto* rb = static_cast<const uint8_t*>(b.pixels) + y * b.pitch;
        for (int x = 0; x < a.w; ++x) {
            // The comparison is exact and has no tolerance. It also counts a difference in the
            // colour of pixels whose alpha is 0, which nobody could see on screen.
            if (std::memcmp(ra + x * 4, rb + x * 4, 4) != 0) {
                std::string out = std::to_string(x) + "," + std::to_string(y) + ":";
                for (const uint8_t* p : {ra + x * 4, rb + x * 4}) {
                    out += " " + std::to_string(p[0]) + "/" + std::to_string(p[1]) + "/" +
                           std::to_string(p[2]) + "/" + std::to_string(p[3]);
                }
                return out;
            }
        }
    }
    return "";
}

// The same triangles blended by SDL's software renderer and by the rasteriser, onto the
// same pattern within the same clip.
void expect_same_as_sdl(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                        const SDL_Rect* clip, const std::string& what) {
    SurfacePtr plain = patterned_surface();
    SurfacePtr fast = patterned_surface();
    // The renderer draws into the surface but does not own it, so the surface has to outlive the
    // renderer and is still there to compare afterwards.
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(plain.get());
    // A fatal assertion in a helper returns from the helper only; the calling test goes on with
    // its next case.
    ASSERT_NE(sdl, nullptr);
    // Geometry without a texture takes its blend mode from the renderer, whose default is no
    // blending. Without this call translucent triangles would overwrite the pattern instead of
    // mixing with it.
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    // A null clip turns clipping off in SDL.
    SDL_RenderSetClipRect(sdl, clip);
    SDL_RenderGeometry(sdl, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    // SDL queues drawing commands, so the pixels may not be in the surface until the flush.
    SDL_RenderFlush(sdl);
    SDL_DestroyRenderer(sdl);

    // Asks first whether the rasteriser accepts this input, since it is expected to take every
    // case passed here. The description names the case in the failure message.
    ASSERT_TRUE(SurfaceRasterizer::can_fill(*fast, vertices, indices)) << what;
    const SDL_Rect whole{0, 0, WIDTH_PX, HEIGHT_PX};
    // The rasteriser is given a real rectangle, not a null one: the whole surface when there is no
    // clip, otherwise the part of the clip that lies on the surface.
    SDL_Rect applied = whole;
    if (clip != nullptr) {
        SDL_IntersectRect(clip, &whole, &applied);
    }
    SurfaceRasterizer::fill_triangles(*fast, applied, vertices, indices);
    EXPECT_EQ(first_difference(*plain, *fast), "") << what;
}

// The texture coordinates are zero because these triangles are drawn without a texture.
SDL_Vertex vertex(float x, float y, SDL_Color c) {
    return SDL_Vertex{{x, y}, c, {0.0f, 0.0f}};
}

TEST(SurfaceRasterizerTest, TrianglesMatchSdlPixelForPixel) {
    const SDL_Color opaque{200, 40, 90, 255};
    const SDL_Color half{30, 220, 140, 128};
    const SDL_Color faint{255, 255, 255, 7};
    const SDL_Color clear{10, 20, 30, 0};
    struct Case {
        std::string name;
        std::vector<SDL_Vertex> vertices;
    };
    // Each case aims at one rule of coverage or blending. For instance, a corner at x = -0.9 lands
    // on 0 when the fraction is cut off but on -1 when it is rounded down, which would move the
    // left edge by a pixel. The flat and outside cases must leave the pattern as it was on both
    // routes.
    const std::vector<Case> cases = {
        {"whole-pixel opaque",
         {vertex(4, 4, opaque), vertex(60, 10, opaque), vertex(20, 70, opaque)}},
        {"fractional translucent",
         {vertex(3.7f, 5.2f, half), vertex(61.9f, 9.5f, half), vertex(19.1f, 70.99f, half)}},
        {"counter-clockwise", {vertex(20, 70, half), vertex(60, 10, half), vertex(4, 4, half)}},
        {"interpolated colours",
         {vertex(2.5f, 1.5f, opaque), vertex(90.2f, 30.7f, half), vertex(30.3f, 78.8f, clear)}},
        {"faint gradient to clear",
         {vertex(10, 10, faint), vertex(80, 12, clear), vertex(40, 60, faint)}},
        {"off every edge",
         {vertex(-30.6f, -20.2f, half), vertex(140.4f, 10.1f, opaque),
          vertex(20.5f, 130.9f, faint)}},
        {"negative fractions truncate toward zero",
         {vertex(-0.9f, -0.4f, opaque), vertex(30.5f, -0.6f, opaque),
          vertex(-0.7f, 40.2f, opaque)}},
        {"thin sliver", {vertex(5, 5, half), vertex(90, 6, half), vertex(5, 5.9f, half)}},
        {"flat (no area)", {vertex(5, 5, half), vertex(50, 5, half), vertex(70, 5, half)}},
        {"wholly outside", {vertex(-50, -50, half), vertex(-10, -40, half), vertex(-30, -5, half)}},
        {"horizontal top and bottom edges",
         {vertex(10, 20, half), vertex(70, 20, half), vertex(40, 50, half)}},
        {"vertical left edge", {vertex(10, 10, half), vertex(10, 60, half), vertex(70, 35, half)}},
    };
    // Covers x 13 to 63 and y 9 to 55, so it cuts through the larger triangles. A clipped triangle
    // must keep the colours it has unclipped, even though filling starts partway along a row.
    const SDL_Rect clip{13, 9, 51, 47};
    for (const Case& c : cases) {
        const std::vector<int> indices = {0, 1, 2};
        expect_same_as_sdl(c.vertices, indices, nullptr, c.name);
        expect_same_as_sdl(c.vertices, indices, &clip, c.name + " (clipped)");
    }
}

// Many triangles drawn one over another in order, as a canvas batch is; also the quads
// (two triangles sharing a diagonal, one colour, upright) SDL may draw as rectangles.
TEST(SurfaceRasterizerTest, OverlappingBatchesAndQuadsMatchSdl) {
    uint32_t seed = 7;
    auto next = [&seed](float range) {
        // A small generator with a fixed seed, so a failure can be repeated. Unsigned arithmetic
        // wraps by definition, and the low bits, which are the least random, are dropped. The
        // first step gives 1025555898; shifted and reduced that is 6077, so next(256) returns
        // about 15.56 and the first red is 15. Results stay below the range, so next(256) fits a
        // byte.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) % 100000) / 100000.0f * range;
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (int t = 0; t < 60; ++t) {
        for (int k = 0; k < 3; ++k) {
            // Every fourth triangle is opaque at all three corners; the others get a separate
            // alpha per corner, so alpha is interpolated as well as colour.
            const SDL_Color c{static_cast<uint8_t>(next(256)), static_cast<uint8_t>(next(256)),
                              static_cast<uint8_t>(next(256)),
                              static_cast<uint8_t>(t % 4 == 0 ? 255 : next(256))};
            // Positions run from -20 to just under 120 across and 100 down, past every side of the
            // surface. Each triangle has three vertices of its own, so the indices simply count
            // up.
            vertices.push_back(vertex(next(140) - 20, next(120) - 20, c));
            indices.push_back(static_cast<int>(vertices.size()) - 1);
        }
    }
    // All 60 go in one call, because a translucent triangle blends with what earlier ones left and
    // a wrong order would change the result.
    expect_same_as_sdl(vertices, indices, nullptr, "random overlapping triangles");

    for (const SDL_Color c : {SDL_Color{90, 160, 250, 255}, SDL_Color{250, 90, 20, 140}}) {
        // One rectangle on whole pixels, one on fractions, one over the top left corner and one
        // over the bottom right, each in an opaque and a translucent colour.
        for (const SDL_FRect r :
             {SDL_FRect{10, 12, 40, 30}, SDL_FRect{10.6f, 12.3f, 40.2f, 30.9f},
              SDL_FRect{-5.5f, -3.25f, 30.5f, 20.75f}, SDL_FRect{70.5f, 60.5f, 40, 40}}) {
            // Corners go clockwise from the top left, and the two triangles share the diagonal
            // from corner 0 to corner 2. If both triangles filled the pixels on that diagonal, the
            // translucent quad would show a seam.
            const std::vector<SDL_Vertex> quad = {vertex(r.x, r.y, c), vertex(r.x + r.w, r.y, c),
                                                  vertex(r.x + r.w, r.y + r.h, c),
                                                  vertex(r.x, r.y + r.h, c)};
            expect_same_as_sdl(quad, {0, 1, 2, 0, 2, 3}, nullptr,
                               "quad at " + std::to_string(r.x) + "," + std::to_string(r.y) +
                                   " alpha " + std::to_string(c.a));
        }
    }
}

// Triangles over a shared grid of corners, in orders where SDL pairs some of them into
// rectangles and not others: after a rectangle the pairing starts afresh, a triangle left
// over is drawn alone, and pairs sharing two corners but not upright, or not of one
// colour, stay triangles.
TEST(SurfaceRasterizerTest, RectanglePairingFollowsSdl) {
    // Five by five corners make sixteen cells. They span x -6.5 to 102.5 and y -4.75 to 85.25, so
    // the outer cells hang over all four sides of the surface.
    constexpr int N = 5;
    std::vector<SDL_Vertex> grid;
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            // Picks the corners where x and y are equal or differ by 4, such as (1, 1) and (4, 0).
            // A cell touching one has mixed colours and cannot be a plain rectangle, while the
            // cell at (2, 0) touches none and can, so both kinds occur in one batch.
            const bool odd = (x * 3 + y) % 4 == 0;
            const SDL_Color c = odd ? SDL_Color{250, 30, 60, 200} : SDL_Color{40, 90, 240, 150};
            grid.push_back(vertex(-6.5f + x * 27.25f, -4.75f + y * 22.5f, c));
        }
    }
    const auto at = [](int x, int y) { return y * N + x; };
    // Two triangles of the cell at (x, y), split along either diagonal.
    const auto cell = [&](int x, int y, bool other_diagonal) {
        // The corners a, b, c, d go clockwise from the top left. The split is along a to c, or
        // along b to d when the other diagonal is asked for.
        const int a = at(x, y), b = at(x + 1, y), c = at(x + 1, y + 1), d = at(x, y + 1);
        return other_diagonal ? std::vector<int>{a, b, d, b, c, d}
                              : std::vector<int>{a, b, c, a, c, d};
    };
    std::vector<std::vector<int>> orders;
    orders.push_back({});
    for (int y = 0; y + 1 < N; ++y) {
        for (int x = 0; x + 1 < N; ++x) {
            // The diagonal alternates like a chessboard, so pairing must recognise both splits.
            // The cell at (0, 0) gives indices 0, 1, 6, 0, 6, 5.
            const std::vector<int> c = cell(x, y, (x + y) % 2 == 1);
            orders.back().insert(orders.back().end(), c.begin(), c.end());
        }
    }
    // A lone triangle first shifts every pair by one.
    orders.push_back({at(0, 0), at(2, 0), at(1, 2)});
    // The first order is read only after push_back is done, since growing the outer vector may
    // move the inner ones.
    orders.back().insert(orders.back().end(), orders[0].begin(), orders[0].end());
    // Neighbouring triangles of two cells share two corners but make no rectangle.
    orders.push_back({at(0, 0), at(1, 1), at(0, 1), at(1, 1), at(0, 1), at(1, 2), at(1, 2),
                      at(2, 2), at(2, 3), at(1, 2), at(2, 3), at(1, 3)});
    // In the third order, the last two triangles do fill the cell at (1, 2), but its corner (2, 2)
    // has the other colour, so that pair stays triangles too.
    for (size_t i = 0; i < orders.size(); ++i) {
        expect_same_as_sdl(grid, orders[i], nullptr, "order " + std::to_string(i));
        const SDL_Rect clip{20, 15, 50, 40};
        expect_same_as_sdl(grid, orders[i], &clip, "order " + std::to_string(i) + " clipped");
    }
}

// The last check uses the same shape with 50 in place of 5000 and valid indices, and is accepted.
// That shows each refusal comes from the one value changed: a corner far away, a coordinate that
// is not a number, or index 3 where the vertices end at 2. Converting NaN to an integer is
// undefined in C++, so it must be caught before any pixel is worked out.
TEST(SurfaceRasterizerTest, LeavesOutOfRangeInputToSdl) {
    SurfacePtr s = patterned_surface();
    const SDL_Color c{1, 2, 3, 255};
    const std::vector<SDL_Vertex> far = {vertex(0, 0, c), vertex(5000, 0, c), vertex(0, 10, c)};
    EXPECT_FALSE(SurfaceRasterizer::can_fill(*s, far, std::vector<int>{0, 1, 2}));
    const std::vector<SDL_Vertex> nan = {vertex(0, 0, c), vertex(std::nanf(""), 0, c),
                                         vertex(0, 10, c)};
    EXPECT_FALSE(SurfaceRasterizer::can_fill(*s, nan, std::vector<int>{0, 1, 2}));
    const std::vector<SDL_Vertex> ok = {vertex(0, 0, c), vertex(50, 0, c), vertex(0, 10, c)};
    EXPECT_FALSE(SurfaceRasterizer::can_fill(*s, ok, std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(SurfaceRasterizer::can_fill(*s, ok, std::vector<int>{0, 1, 2}));
}

// Canvas shapes replayed by a renderer on its own surface (filled by the rasteriser) and
// by one drawing through a plain SDL software renderer: the same pixels.
// A texture of straight-alpha pixels of every kind (clear, faint, translucent and opaque) in
// changing colours.
SurfacePtr patterned_texture(int width, int height) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < width; ++x) {
            static constexpr uint8_t ALPHAS[] = {0, 255, 3, 128, 254, 77, 255, 200};
            // Each row starts three entries further along the alpha table: row 0 at 0, row 1 at
            // 128, row 2 at 255. Neighbours therefore differ in both directions, and picking a
            // source pixel one column or row off changes the result. Clear pixels still carry a
            // colour.
            const uint8_t px[4] = {static_cast<uint8_t>(x * 23 + y), static_cast<uint8_t>(y * 11),
                                   static_cast<uint8_t>(255 - x * 9), ALPHAS[(x + 3 * y) % 8]};
            std::memcpy(row + x * 4, px, 4);
        }
    }
    return s;
}

// Adds a textured quad the way the canvas does (corners clockwise from the top left, two
// triangles sharing the diagonal).
void add_textured_quad(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices,
                       const SDL_FRect& at, const SDL_FRect& uv, SDL_Color tint) {
    // Indices count from the vertices already present, so quads can be appended to one batch. The
    // second quad gets 4, 5, 6, 4, 6, 7.
    const int v = static_cast<int>(vertices.size());
    vertices.push_back({{at.x, at.y}, tint, {uv.x, uv.y}});
    vertices.push_back({{at.x + at.w, at.y}, tint, {uv.x + uv.w, uv.y}});
    vertices.push_back({{at.x + at.w, at.y + at.h}, tint, {uv.x + uv.w, uv.y + uv.h}});
    vertices.push_back({{at.x, at.y + at.h}, tint, {uv.x, uv.y + uv.h}});
    for (int k : {0, 1, 2, 0, 2, 3}) {
        indices.push_back(v + k);
    }
}

// Draws textured triangles with SDL's software renderer onto the pattern (within clip).
SurfacePtr drawn_by_sdl(const SDL_Surface& texture, const std::vector<SDL_Vertex>& vertices,
                        const std::vector<int>& indices, const SDL_Rect* clip) {
    SurfacePtr plain = patterned_surface();
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(plain.get());
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture.w, texture.h);
    // Textured geometry takes its blend mode from the texture, not from the renderer.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(t, nullptr, texture.pixels, texture.pitch);
    SDL_RenderSetClipRect(sdl, clip);
    SDL_RenderGeometry(sdl, t, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    SDL_RenderFlush(sdl);
    // The texture goes first, because destroying a renderer in SDL also frees the textures made
    // with it. The surface outlives both and is returned with the finished pixels.
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(sdl);
    return plain;
}

TEST(SurfaceRasterizerTest, TexturedRectanglesMatchSdlPixelForPixel) {
    SurfacePtr texture = patterned_texture(24, 20);
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Color tinted{200, 40, 90, 255};
    const SDL_Color faded{255, 255, 255, 100};
    const SDL_Color tinted_faded{30, 220, 140, 128};
    // Texture coordinates are fractions of the texture, so 0 to 1 covers all 24 by 20 pixels.
    const SDL_FRect whole_uv{0.0f, 0.0f, 1.0f, 1.0f};
    struct Case {
        std::string name;
        SDL_FRect at;
        SDL_FRect uv;
    };
    // Cases differ in whether the source is scaled. The region case starts at pixel (0.25 * 24,
    // 0.5 * 20) = (6, 10) and is 12 by 10 pixels, the size of its target, so it is a plain copy.
    // In the one-pixel case the source is only 1.2 by 1.2 pixels, stretched over 24 by 20. The
    // cases past an edge check that cutting the target leaves the remaining pixels sampling the
    // same source places.
    const std::vector<Case> cases = {
        {"at its size", {10, 12, 24, 20}, whole_uv},
        {"at its size on fractions", {10.6f, 12.3f, 24, 20}, whole_uv},
        {"a region at its size", {40, 8, 12, 10}, {0.25f, 0.5f, 0.5f, 0.5f}},
        {"off the top left", {-9.5f, -6.25f, 24, 20}, whole_uv},
        {"off the bottom right", {80, 70, 24, 20}, whole_uv},
        {"scaled up", {20.4f, 9.7f, 61, 47}, whole_uv},
        {"scaled down", {5, 40, 13, 9}, whole_uv},
        {"scaled, uneven", {30, 30, 50, 11}, {0.1f, 0.05f, 0.7f, 0.8f}},
        {"wholly off the surface", {200, 10, 24, 20}, whole_uv},
        {"a source of one pixel", {10, 10, 24, 20}, {0.5f, 0.5f, 0.05f, 0.06f}},
        {"scaled past the top left", {-15.5f, -9.25f, 61, 47}, whole_uv},
        {"scaled past the bottom right", {60.7f, 50.2f, 50, 41}, {0.1f, 0.05f, 0.7f, 0.8f}},
        {"scaled past every edge", {-20, -30, 140, 120}, whole_uv},
    };
    const SDL_Rect clip{13, 9, 51, 47};
    for (const Case& c : cases) {
        // The four tints cover no change, colour only, alpha only, and both together.
        for (const SDL_Color tint : {white, tinted, faded, tinted_faded}) {
            std::vector<SDL_Vertex> vertices;
            std::vector<int> indices;
            add_textured_quad(vertices, indices, c.at, c.uv, tint);
            // A second quad over the first: the copies go in order.
            add_textured_quad(vertices, indices, {c.at.x + 5, c.at.y + 3, c.at.w, c.at.h}, c.uv,
                              tint);
            // The cast gives both list entries the same type; with a bare nullptr the compiler
            // could not deduce the type of the list.
            for (const SDL_Rect* applied_clip : {static_cast<const SDL_Rect*>(nullptr), &clip}) {
                const std::string what = c.name + " tint " + std::to_string(tint.r) + "/" +
                                         std::to_string(tint.a) + (applied_clip ? " clipped" : "");
                SurfacePtr plain = drawn_by_sdl(*texture, vertices, indices, applied_clip);
                // A fresh pattern each time, because the copy blends with whatever the surface
                // already holds.
                SurfacePtr fast = patterned_surface();
                const SDL_Rect whole{0, 0, WIDTH_PX, HEIGHT_PX};
                // The clip is passed as it is, without the intersection done for plain triangles;
                // it already lies wholly on the surface.
                ASSERT_TRUE(SurfaceRasterizer::copy_textured(
                    *fast, applied_clip != nullptr ? *applied_clip : whole, *texture, vertices,
                    indices))
                    << what;
                EXPECT_EQ(first_difference(*plain, *fast), "") << what;
            }
        }
    }
}

TEST(SurfaceRasterizerTest, LeavesTexturedShapesSdlDrawsOtherwiseToSdl) {
    SurfacePtr texture = patterned_texture(24, 20);
    const SDL_Color tint{200, 40, 90, 255};
    struct Case {
        std::string name;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Case> cases;
    // Adds a case with an ordinary upright quad, so that only the source region can be the reason
    // for refusal.
    const auto quad = [&](std::string name, SDL_FRect at, SDL_FRect uv) {
        Case c{std::move(name), {}, {}};
        add_textured_quad(c.vertices, c.indices, at, uv, tint);
        cases.push_back(std::move(c));
    };
    // The source starts at the right edge and has a negative width, which mirrors it.
    quad("flipped source", {10, 10, 24, 20}, {1.0f, 0.0f, -1.0f, 1.0f});
    // 0.01 of 24 pixels is 0.24, less than one whole source column.
    quad("source narrower than a pixel", {10, 10, 24, 20}, {0.0f, 0.0f, 0.01f, 1.0f});
    // The source runs from 0.5 to 1.5 in both directions, half of it beyond the texture.
    quad("source past the texture", {50, 20, 30, 30}, {0.5f, 0.5f, 1.0f, 1.0f});
    Case skewed{"skewed quad", {}, {}};
    add_textured_quad(skewed.vertices, skewed.indices, {10, 10, 24, 20}, {0, 0, 1, 1}, tint);
    // Lowering only the top right corner by 3 pixels means the four corners no longer form an
    // upright rectangle.
    skewed.vertices[1].position.y += 3.0f;
    cases.push_back(skewed);
    Case lone{"lone triangle", skewed.vertices, {0, 1, 2}};
    cases.push_back(lone);
    Case mixed{"one colour per corner", {}, {}};
    add_textured_quad(mixed.vertices, mixed.indices, {10, 10, 24, 20}, {0, 0, 1, 1}, tint);
    // One differing corner is enough: a copy applies a single tint to the whole quad and cannot
    // blend between corners.
    mixed.vertices[2].color = SDL_Color{1, 2, 3, 255};
    cases.push_back(mixed);
    for (const Case& c : cases) {
        SurfacePtr fast = patterned_surface();
        SurfacePtr untouched = patterned_surface();
        EXPECT_FALSE(SurfaceRasterizer::copy_textured(*fast, SDL_Rect{0, 0, WIDTH_PX, HEIGHT_PX},
                                                      *texture, c.vertices, c.indices))
            << c.name;
        // Refusal must come before the first pixel is written. A caller that then draws the batch
        // through SDL would otherwise blend part of it twice.
        EXPECT_EQ(first_difference(*untouched, *fast), "") << c.name << " drew before refusing";
    }
}

TEST(SurfaceRasterizerTest, CanvasShapesMatchThePlainSdlPath) {
    struct Case {
        std::string name;
        // A plain function pointer is enough because the lambdas below capture nothing; each gets
        // its canvas as an argument.
        void (*draw)(Canvas&);
    };
    const std::vector<Case> cases = {
        {"rect on whole pixels",
         [](Canvas& c) { c.draw_rect(Rect2(10, 10, 50, 30), Color(0.2f, 0.6f, 1.0f)); }},
        {"rect on fractions, translucent",
         [](Canvas& c) { c.draw_rect(Rect2(10.4f, 9.6f, 50.3f, 30.7f), Color(1, 0.5f, 0, 0.6f)); }},
        {"rect off the top left",
         [](Canvas& c) { c.draw_rect(Rect2(-12.5f, -7.25f, 40, 30), Color(0, 1, 0.4f, 0.8f)); }},
        {"rect off the bottom right",
         [](Canvas& c) { c.draw_rect(Rect2(70.3f, 60.6f, 60, 60), Color(1, 1, 1, 0.3f)); }},
        {"stroked rect",
         [](Canvas& c) { c.draw_rect(Rect2(8.5f, 8.5f, 60, 40), Color(1, 0, 0.5f), false, 3.0); }},
        {"circles",
         [](Canvas& c) {
             c.draw_circle({30.3f, 30.7f}, 22.4, Color(0.9f, 0.8f, 0.1f, 0.7f));
             c.draw_circle({70, 50}, 30, Color(0.1f, 0.3f, 0.9f));
         }},
        {"ring and arc",
         [](Canvas& c) {
             c.draw_ring({48, 40}, 14, 30, Color(0.5f, 1, 0.5f, 0.5f));
             c.draw_arc({48, 40}, 20, 0.3, 4.0, Color(1, 0.2f, 0.2f), 4.0, 0, LineCap::Round);
         }},
        {"polyline and concave polygon",
         [](Canvas& c) {
             const Vector2 line[] = {{2, 70}, {30.5f, 10.25f}, {60, 60}, {94, 5}};
             c.draw_polyline(line, Color(1, 1, 1, 0.9f), 5.0);
             // The third corner, (40, 35), bends inwards, so filling it as if it were convex would
             // also cover the notch.
             const Vector2 shape[] = {{10, 10}, {80, 15}, {40, 35}, {75, 70}, {5, 65}};
             c.draw_polygon(shape, Color(0.3f, 0.2f, 0.8f, 0.5f));
         }},
        {"rounded box with border and shadow",
         [](Canvas& c) {
             BoxStyle style;
             style.bg_color = Color(0.15f, 0.18f, 0.25f, 0.95f);
             style.set_corner_radius_all(10);
             style.border_width = 2;
             style.border_color = Color(0.4f, 0.7f, 1.0f);
             style.shadow_color = Color(0, 0, 0, 0.4f);
             style.shadow_size = 6;
             style.shadow_offset = {0, 3};
             c.draw_box(Rect2(12.5f, 10.5f, 60, 45), style);
         }},
        {"clipped",
         [](Canvas& c) {
             c.push_clip_rect(Rect2(20.5f, 15.5f, 40, 30));
             c.draw_circle({40, 30}, 28, Color(1, 0.4f, 0.7f, 0.75f));
             // The rectangle drawn next lies wholly outside the clip, which begins at (20.5, 15.5)
             // and spans 40 by 30 in x and y, except for a small corner; it appears in full only
             // once the clip has been removed.
             c.pop_clip_rect();
             c.draw_rect(Rect2(0, 0, 20, 20), Color(0, 0, 0, 0.5f));
         }},
    };
    // The transparent background makes shapes blend onto zero alpha, where the resulting alpha and
    // colour depend on the shape alone.
    for (const Color background : {Color(0.3f, 0.35f, 0.4f), Color::TRANSPARENT}) {
        for (const Case& c : cases) {
            Canvas canvas;
            canvas.set_snapped_edges(true);
            c.draw(canvas);
            // One recorded canvas is replayed by both routes, so a difference can only come from
            // how the pixels are drawn, not from how the shapes were built.
            const auto fast = test::render_canvas(canvas, WIDTH_PX, HEIGHT_PX, "", background);
            ASSERT_NE(fast, nullptr);

            SurfacePtr surface(
                SDL_CreateRGBSurfaceWithFormat(0, WIDTH_PX, HEIGHT_PX, 32, SDL_PIXELFORMAT_RGBA32));
            SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
            ASSERT_NE(sdl, nullptr);
            {
                // This renderer has no text server, which is enough because the cases draw no
                // text. The inner scope ends its life before the SDL renderer it points to is
                // destroyed.
                Renderer plain(sdl, nullptr);
                SDL_SetRenderDrawColor(sdl, background.r8(), background.g8(), background.b8(),
                                       background.a8());
                // Clearing writes the colour without blending, so the new surface starts with
                // exactly the background, alpha included.
                SDL_RenderClear(sdl);
                plain.replay(canvas);
                SDL_RenderFlush(sdl);
            }
            SDL_DestroyRenderer(sdl);
            EXPECT_EQ(first_difference(*fast->surface(), *surface), "") << c.name;
        }
    }
}

}  // namespace
}  // namespace engine
