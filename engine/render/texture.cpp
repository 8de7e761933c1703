#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/io/file_io.h"

namespace engine {

namespace {

std::atomic<uint64_t> next_texture_id{1};

// Largest side we accept; also keeps width * height * 4 far from overflow.
constexpr int MAX_SIDE_PX = 16384;

// An SDL stream that writes into a string, so a PNG is encoded in memory and then written
// to disk in one atomic step.
struct MemoryStream {
    std::string bytes;
    size_t position = 0;
};

MemoryStream& stream_of(SDL_RWops* rw) {
    return *static_cast<MemoryStream*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL memory_size(SDL_RWops* rw) {
    return static_cast<Sint64>(stream_of(rw).bytes.size());
}

Sint64 SDLCALL memory_seek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemoryStream& m = stream_of(rw);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.position)
                                                : static_cast<Sint64>(m.bytes.size());
    const Sint64 target = base + offset;
    if (target < 0) {
        return SDL_SetError("seek before the start of the stream");
    }
    m.position = static_cast<size_t>(target);
    return target;
}

size_t SDLCALL memory_read(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t SDLCALL memory_write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    MemoryStream& m = stream_of(rw);
    const size_t length = size * count;
    if (m.position + length > m.bytes.size()) {
        m.bytes.resize(m.position + length);
    }
    std::memcpy(m.bytes.data() + m.position, data, length);
    m.position += length;
    return count;
}

int SDLCALL memory_close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// The surface as PNG bytes; false (with SDL's reason in error) when encoding fails.
bool encode_png(SDL_Surface* surface, std::string& png, std::string& error) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        error = SDL_GetError();
        return false;
    }
    MemoryStream stream;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = memory_size;
    rw->seek = memory_seek;
    rw->read = memory_read;
    rw->write = memory_write;
    rw->close = memory_close;
    rw->hidden.unknown.data1 = &stream;
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        error = IMG_GetError();
        return false;
    }
    png = std::move(stream.bytes);
    return true;
}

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
    if (width <= 0 || height <= 0 || width > MAX_SIDE_PX || height > MAX_SIDE_PX) {
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        return nullptr;
    }
    SDL_FillRect(s, nullptr, 0);
    return std::shared_ptr<Texture>(new Texture(s));
}

std::shared_ptr<Texture> Texture::from_surface(SDL_Surface* surface) {
    if (surface == nullptr || surface->w > MAX_SIDE_PX || surface->h > MAX_SIDE_PX) {
        return nullptr;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (s == nullptr) {
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(s));
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
    if (!exists(path)) {
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        return nullptr;
    }
    auto texture = from_surface(loaded);
    SDL_FreeSurface(loaded);
    return texture;
}

bool Texture::exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

Color Texture::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color::TRANSPARENT;
    }
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const uint8_t* p = row + x * 4;
    return Color::from_rgba8(p[0], p[1], p[2], p[3]);
}

void Texture::set_pixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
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
    std::string png;
    std::string error;
    if (!encode_png(surface_, png, error)) {
        return {false, "cannot encode PNG for " + path + ": " + error};
    }
    if (WriteResult written = atomic_write(path, png); !written.ok) {
        return {false, written.error};
    }
    return {true, ""};
}

}  // namespace engine
