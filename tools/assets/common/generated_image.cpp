/*
 * Turns a caller's drawing code into a PNG file. `start` comes first: it checks the arguments,
 * initialises SDL and hands over the loaded text server, which must outlive each `write_png` call
 * because renderer and canvas both hold its address. `write_png` lets the callback fill a canvas,
 * replays that on a software renderer, reads the pixels back and saves them. Failures go to stderr
 * and come back as null or false.
 */
#include "tools/assets/common/generated_image.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace generated_image {

namespace {

// The software renderer blends onto a transparent surface in premultiplied form.
void unpremultiply(engine::Texture& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const engine::Color c = image.get_pixel(x, y);
            // Alpha 0 would divide by zero and alpha 1 changes nothing, so both are skipped. A
            // stored red of 0.25 at alpha 0.5 becomes 0.5.
            if (c.a > 0.0f && c.a < 1.0f) {
                image.set_pixel(x, y, engine::Color(c.r / c.a, c.g / c.a, c.b / c.a, c.a));
            }
        }
    }
    image.mark_changed();
}

}  // namespace

void draw_ring(engine::Canvas& canvas, const Ring& ring) {
    std::vector<engine::Vector2> points;
    std::vector<engine::Color> colors;
    // Both ends are included, so `steps` segments need `steps + 1` points; `steps` must be at
    // least 1 because it divides below.
    for (int i = 0; i <= ring.steps; ++i) {
        const double t = static_cast<double>(i) / ring.steps;
        const double angle = ring.start_rad + (ring.end_rad - ring.start_rad) * t;
        points.push_back(ring.center +
                         engine::Vector2{std::cos(angle), std::sin(angle)} * ring.radius_px);
        // The cosine gives weight 0 at t = 0, 1 at t = 0.5 and 0 again at t = 1, without a visible
        // kink at the middle.
        colors.push_back(
            ring.from.lerp(ring.to, static_cast<float>(0.5 - 0.5 * std::cos(t * 2 * engine::PI))));
    }
    engine::StrokeStyle stroke;
    stroke.cap = engine::LineCap::Round;
    canvas.draw_polyline_colors(points, colors, ring.width_px, stroke);
}

std::unique_ptr<engine::TextServer> start(int argc, char** argv, const char* output_name) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <%s> [fonts dir]\n", argv[0], output_name);
        return nullptr;
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return nullptr;
    }
    auto text = std::make_unique<engine::TextServer>(
        argc == 3 ? argv[2] : engine::TextServer::default_fonts_dir());
    if (const auto loaded = text->load(); !loaded.ok) {
        std::fprintf(stderr, "%s\n", loaded.error.c_str());
        return nullptr;
    }
    return text;
}

bool write_png(engine::TextServer& text, int width_px, int height_px, const std::string& path,
               const std::function<void(engine::Canvas&)>& paint) {
    auto renderer = engine::Renderer::create_software(width_px, height_px, &text);
    if (!renderer) {
        std::fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawColor(renderer->sdl_renderer(), 0, 0, 0, 0);
    SDL_RenderClear(renderer->sdl_renderer());
    engine::Canvas canvas(&text);
    paint(canvas);
    renderer->replay(canvas);
    auto image = renderer->read_pixels();
    if (!image) {
        std::fprintf(stderr, "could not read the picture back\n");
        return false;
    }
    unpremultiply(*image);
    if (const auto saved = image->save_png(path); !saved.ok) {
        std::fprintf(stderr, "%s\n", saved.error.c_str());
        return false;
    }
    return true;
}

}  // namespace generated_image
