#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/render/color.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace zenvar::test {

// Draws a subtree whose coordinates are logical pixels into an image `scale` times larger,
// saved to the test artifacts as <name>.png when a name is given.
inline std::shared_ptr<engine::Texture> render_logical(engine::Node& root, int width, int height,
                                                       int scale, const std::string& name,
                                                       const engine::Color& background) {
    auto renderer = engine::Renderer::create_software(width * scale, height * scale, nullptr);
    if (!renderer)
        return nullptr;
    renderer->set_clear_color(background);
    renderer->draw_scene(root, engine::Vector2(width, height));
    auto image = renderer->read_pixels();
    if (image && !name.empty())
        image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/" + name + ".png");
    return image;
}

// Whether two colours are within `tolerance` 8-bit steps on red, green and blue.
inline bool near_rgb(const engine::Color& a, const engine::Color& b, int tolerance = 3) {
    const auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r8(), b.r8()) <= tolerance && d(a.g8(), b.g8()) <= tolerance &&
           d(a.b8(), b.b8()) <= tolerance;
}

}  // namespace zenvar::test
