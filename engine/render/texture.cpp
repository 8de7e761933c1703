#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

std::atomic<uint64_t> next_texture_id{1};

// Largest side we accept; also keeps width * height * 4 far from overflow.
constexpr int MAX_SIDE_PX = 16384;

}  // namespace

Texture::Texture(SDL_Surface* rgba_surface)
    : surface_(rgba_surface),
      width_(rgba_surface->w),
      height_(rgba_surface->h),
      id_(next_texture_id.fetch_add(1)) {}

Texture::~Texture() {
    SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE_PX || height > MAX_SIDE_PX)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr)
        return nullptr;
    SDL_FillRect(s, nullptr, 0);
    return std::shared_ptr<Texture>(new Texture(s));
}

std::shared_ptr<Texture> Texture::from_surface(SDL_Surface* surface) {
    if (surface == nullptr || surface->w > MAX_SIDE_PX || surface->h > MAX_SIDE_PX)
        return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (s == nullptr)
        return nullptr;
    return std::shared_ptr<Texture>(new Texture(s));
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
    if (!exists(path))
        return nullptr;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
        return nullptr;
    auto texture = from_surface(loaded);
    SDL_FreeSurface(loaded);
    return texture;
}

bool Texture::exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

Color Texture::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Color::TRANSPARENT;
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const uint8_t* p = row + x * 4;
    return Color::from_rgba8(p[0], p[1], p[2], p[3]);
}

void Texture::set_pixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    auto* row = static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch;
    uint8_t* p = row + x * 4;
    p[0] = color.r8();
    p[1] = color.g8();
    p[2] = color.b8();
    p[3] = color.a8();
}

void Texture::fill(const Color& color) {
    SDL_FillRect(surface_, nullptr,
                 SDL_MapRGBA(surface_->format, color.r8(), color.g8(), color.b8(), color.a8()));
    mark_changed();
}

Texture::SaveResult Texture::save_png(const std::string& path) const {
    const std::string temporary = path + ".tmp";
    if (IMG_SavePNG(surface_, temporary.c_str()) != 0) {
        std::remove(temporary.c_str());
        return {false, std::string("cannot write PNG: ") + IMG_GetError()};
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::remove(temporary.c_str());
        return {false, "cannot replace " + path + ": " + ec.message()};
    }
    return {true, ""};
}

}  // namespace engine
