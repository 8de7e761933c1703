/*
 * Keeps images in main memory as SDL surfaces and writes them out as PNG. create(), from_surface()
 * and load() all end in the private constructor with a surface in RGBA32 format, which lets the
 * pixel access and the encoder treat each pixel as four bytes in the order R, G, B, A. Those three
 * report failure with null, whereas save_png() builds the whole file in memory first and returns a
 * reason when encoding or writing fails.
 */
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <zlib.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/io/file_io.h"

namespace engine {

namespace {

// Shared by all textures; atomic, so textures created on different threads still get different
// ids.
std::atomic<uint64_t> next_texture_id{1};

// Largest side we accept; also keeps width * height * 4 far from overflow.
constexpr int MAX_SIDE_PX = 16384;

// PNG is written by the game's own encoder: 8-bit RGBA rows, each filtered by its difference
// from the row above, deflated at zlib's fastest level, which makes a screenshot or a share
// card several times faster than the general encoder's default level.
constexpr int PNG_DEFLATE_LEVEL = Z_BEST_SPEED;
constexpr uint8_t PNG_FILTER_UP = 2;

// Most significant byte first, as PNG requires: 258 is written as 0, 0, 1, 2.
void put_u32(std::string& out, uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(bytes, 4);
}

// type is four letters plus the terminating zero, which is not written. The length counts data
// alone while the checksum covers type and data, so start is taken after the length has been
// appended.
void put_chunk(std::string& out, const char (&type)[5], std::string_view data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* crc_from = reinterpret_cast<const Bytef*>(out.data() + start);
    put_u32(out, static_cast<uint32_t>(crc32(0, crc_from, static_cast<uInt>(data.size() + 4))));
}

// The surface (RGBA in memory) as PNG bytes; false with the reason in error.
bool encode_png(SDL_Surface* surface, std::string& png, std::string& error) {
    // Rows are packed without the surface's padding, each with one filter byte in front: an image
    // 100 pixels wide gives 401 bytes a row.
    const size_t row_bytes = static_cast<size_t>(surface->w) * 4;
    std::string filtered;
    filtered.resize((row_bytes + 1) * static_cast<size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        const auto* above = row - surface->pitch;
        auto* out = reinterpret_cast<uint8_t*>(filtered.data()) + y * (row_bytes + 1);
        out[0] = PNG_FILTER_UP;
        for (size_t x = 0; x < row_bytes; ++x) {
            // The difference wraps modulo 256 and the reader's addition wraps back: 10 below 250
            // is stored as 16, and 250 + 16 gives 10 again. The first row has nothing above it and
            // is stored unchanged.
            out[1 + x] = static_cast<uint8_t>(row[x] - (y > 0 ? above[x] : 0));
        }
    }
    // The worst-case size, so the output always has room; compress2 then replaces deflated_size
    // with the bytes really used, and the resize after it drops the rest.
    uLongf deflated_size = compressBound(static_cast<uLong>(filtered.size()));
    std::string deflated(deflated_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &deflated_size,
                  reinterpret_cast<const Bytef*>(filtered.data()),
                  static_cast<uLong>(filtered.size()), PNG_DEFLATE_LEVEL) != Z_OK) {
        error = "deflate failed";
        return false;
    }
    deflated.resize(deflated_size);
    std::string header;
    put_u32(header, static_cast<uint32_t>(surface->w));
    put_u32(header, static_cast<uint32_t>(surface->h));
    header += std::string{8, 6, 0, 0, 0};  // 8 bits a channel, RGBA, deflate, no interlace
    png.assign("\x89PNG\r\n\x1a\n", 8);
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", deflated);
    put_chunk(png, "IEND", {});
    return true;
}

}  // namespace

// Takes ownership of the surface, which must not be null and must already be RGBA32; the
// destructor frees it.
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
    // SDL hands the pixels over cleared.
    return std::shared_ptr<Texture>(new Texture(s));
}

std::shared_ptr<Texture> Texture::from_surface(SDL_Surface* surface) {
    if (surface == nullptr || surface->w > MAX_SIDE_PX || surface->h > MAX_SIDE_PX) {
        return nullptr;
    }
    // Conversion makes a new surface, so the caller still owns the one passed in.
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
    // The texture holds its own converted copy, so the decoded surface is released whether or not
    // from_surface() succeeded.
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
    // Rows start pitch bytes apart, which can be more than width * 4.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const uint8_t* p = row + x * 4;
    return Color::from_rgba8(p[0], p[1], p[2], p[3]);
}

// Positions outside the image are ignored. version_ stays as it is, so a caller can set many
// pixels and then call mark_changed() once; fill() calls it itself.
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
    // Encoding comes first, so a failure here leaves the file at path untouched.
    if (!encode_png(surface_, png, error)) {
        return {false, "cannot encode PNG for " + path + ": " + error};
    }
    if (WriteResult written = atomic_write(path, png); !written.ok) {
        return {false, written.error};
    }
    return {true, ""};
}

}  // namespace engine
