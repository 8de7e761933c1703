#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/texture.h"

struct SDL_Surface;

namespace engine {

// Packs glyph bitmaps into large textures (shelf packing). Each glyph is stored as white with
// its coverage in alpha, so the vertex colour tints it.
class GlyphAtlas {
  public:
    static constexpr int PAGE_SIZE_PX = 1024;
    static constexpr int PADDING_PX = 1;

    struct Slot {
        std::shared_ptr<Texture> page;
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Copies the alpha of the given region of a rendered glyph (any 32-bit format with alpha)
    // into a free place; nullopt when the region is larger than a page.
    std::optional<Slot> add(SDL_Surface* glyph, int src_x, int src_y, int width, int height);
    size_t page_count() const { return pages_.size(); }

  private:
    struct Page {
        std::shared_ptr<Texture> texture;
        int shelf_y = 0;       // top of the current shelf
        int shelf_height = 0;  // tallest glyph on it
        int cursor_x = 0;
    };

    bool fits(const Page& page, int width, int height) const;

    std::vector<Page> pages_;
};

}  // namespace engine
