#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine::test {

// Replays a canvas on a fresh software surface cleared to `background` and returns the
// pixels; also written to the test artifacts folder as <name>.png for a person to look at.
inline std::shared_ptr<Texture> render_canvas(const Canvas& canvas, int width, int height,
                                              const std::string& name,
                                              const Color& background = Color::BLACK) {
    auto renderer = Renderer::create_software(width, height, nullptr);
    if (!renderer)
        return nullptr;
    SDL_SetRenderDrawColor(renderer->sdl_renderer(), background.r8(), background.g8(),
                           background.b8(), background.a8());
    SDL_RenderClear(renderer->sdl_renderer());
    renderer->replay(canvas);
    auto image = renderer->read_pixels();
    if (image && !name.empty()) {
        image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/render_" + name + ".png");
    }
    return image;
}

inline void save_artifact(const Texture& image, const std::string& name) {
    image.save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/render_" + name + ".png");
}

// Channel values in 0..255 for readable expectations.
struct Rgba {
    int r, g, b, a;
};
inline Rgba rgba_at(const Texture& image, int x, int y) {
    const Color c = image.get_pixel(x, y);
    return {c.r8(), c.g8(), c.b8(), c.a8()};
}

}  // namespace engine::test
