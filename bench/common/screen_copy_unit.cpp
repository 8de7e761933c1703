/*
 * Times two ways of blending a translucent full-screen picture onto a surface in main memory: the
 * game's compose and SDL's software renderer. Both paths fill their pictures with the same pattern
 * and go through the same timing loop, so their figures can be compared. Setup stays outside the
 * timed calls. A path that cannot get its surfaces or textures answers 0 ms, which marks the whole
 * result as not ok.
 */
#include "bench/common/screen_copy_unit.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/render/retained_layers.h"
#include "engine/render/texture.h"

namespace bench {

namespace {

constexpr int WIDTH_PX = 720;
constexpr int HEIGHT_PX = 1280;
constexpr int COPIES = 60;

// A picture half see-through with varied colours, as a translucent kept picture is.
void fill_translucent(SDL_Surface& surface, uint8_t alpha) {
    for (int y = 0; y < surface.h; ++y) {
        // Rows are stepped by the pitch, which may be wider than the pixels in it. The surface
        // must have four bytes a pixel.
        auto* row = static_cast<uint8_t*>(surface.pixels) + y * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            const uint8_t rgba[4] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 200, alpha};
            std::memcpy(row + x * 4, rgba, 4);
        }
    }
}

// Times each call on its own and keeps the shortest, so a call interrupted by other work does not
// raise the result as it would an average.
template <typename Copy>
double fastest_ms(Copy copy) {
    double best = 1e9;
    for (int i = 0; i < COPIES; ++i) {
        const auto start = std::chrono::steady_clock::now();
        copy();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

double time_compose() {
    std::shared_ptr<engine::Texture> adds = engine::Texture::create(WIDTH_PX, HEIGHT_PX);
    std::shared_ptr<engine::Texture> through = engine::Texture::create(WIDTH_PX, HEIGHT_PX);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, WIDTH_PX, HEIGHT_PX, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!adds || !through || target == nullptr) {
        // SDL_FreeSurface accepts null, so this covers a failure of either texture as well as of
        // the target.
        SDL_FreeSurface(target);
        return 0.0;
    }
    // The two alphas, 128 and 127, add up to 255.
    fill_translucent(*adds->surface(), 128);
    fill_translucent(*through->surface(), 127);
    // The target is filled once, before the timing, and is not reset between the copies.
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 40, 90, 160));
    const SDL_Rect whole{0, 0, WIDTH_PX, HEIGHT_PX};
    const double ms = fastest_ms([&] {
        engine::RetainedLayers::compose(*target, whole, SDL_Point{0, 0}, through.get(), *adds);
    });
    SDL_FreeSurface(target);
    return ms;
}

double time_sdl_copy() {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, WIDTH_PX, HEIGHT_PX, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* pixels =
        SDL_CreateRGBSurfaceWithFormat(0, WIDTH_PX, HEIGHT_PX, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* image = nullptr;
    // The pixel surface is only the source for the texture; without it or the renderer the image
    // stays null and the time 0.
    if (renderer != nullptr && pixels != nullptr) {
        fill_translucent(*pixels, 128);
        image = SDL_CreateTextureFromSurface(renderer, pixels);
    }
    double ms = 0.0;
    if (image != nullptr) {
        SDL_SetTextureBlendMode(image, SDL_BLENDMODE_BLEND);
        ms = fastest_ms([&] {
            SDL_RenderCopy(renderer, image, nullptr, nullptr);
            // Flushed inside the timed call, so the time covers the blending and not just the
            // request for it.
            SDL_RenderFlush(renderer);
        });
        SDL_DestroyTexture(image);
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    SDL_FreeSurface(pixels);
    SDL_FreeSurface(surface);
    return ms;
}

}  // namespace

ScreenCopyUnit time_screen_copy_unit() {
    ScreenCopyUnit unit;
    unit.compose_ms = time_compose();
    unit.sdl_copy_ms = time_sdl_copy();
    // Both times must be positive, which also lets callers divide by compose_ms once ok is set.
    unit.ok = unit.compose_ms > 0.0 && unit.sdl_copy_ms > 0.0;
    return unit;
}

}  // namespace bench
