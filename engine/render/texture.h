#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/color.h"

struct SDL_Surface;

namespace engine {

// An image in main memory (RGBA, 8 bits a channel, straight alpha) that canvases draw.
// Renderers upload it lazily and upload again whenever version() changes, so glyph atlases
// and generated images can be edited after they were first drawn.
class Texture {
  public:
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    // A transparent image; null when the size is not positive or too large.
    static std::shared_ptr<Texture> create(int width, int height);
    // Takes a copy of the surface converted to RGBA.
    static std::shared_ptr<Texture> from_surface(SDL_Surface* surface);
    // PNG (or any format SDL2_image reads). A missing or unreadable file yields null.
    static std::shared_ptr<Texture> load(const std::string& path);
    static bool exists(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    // Call after editing pixels so renderers upload the new content.
    void mark_changed() { ++version_; }
    // How renderers combine it with the pixels below.
    enum class Blend {
        Alpha,     // the usual: straight alpha
        Opaque,    // every pixel is opaque: copied without blending
        Multiply,  // each channel scales what is below (255 keeps it)
        Add,       // each channel is added to what is below
    };
    void set_blend(Blend blend) { blend_ = blend; }
    // Edits only ever fill pixels nothing was drawn from yet (a glyph atlas adding glyphs), so
    // a drawing made before an edit still shows the same after it.
    void set_grows_only(bool grows_only) { grows_only_ = grows_only; }
    bool grows_only() const { return grows_only_; }
    Blend blend() const { return blend_; }

    Color get_pixel(int x, int y) const;  // transparent outside the image
    void set_pixel(int x, int y, const Color& color);
    void fill(const Color& color);
    SDL_Surface* surface() const { return surface_; }

    // Encoded in memory, then written atomically (atomic_write: temporary file, sync, rename).
    struct SaveResult {
        bool ok = false;
        std::string error;
    };
    SaveResult save_png(const std::string& path) const;

  private:
    explicit Texture(SDL_Surface* rgba_surface);

    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    uint64_t id_ = 0;
    uint64_t version_ = 1;
    Blend blend_ = Blend::Alpha;
    bool grows_only_ = false;
};

}  // namespace engine
