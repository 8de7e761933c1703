/*
 * Places glyph bitmaps in rows (shelves) on square texture pages, left to right and then
 * downwards, and hands back where each one landed. The last page is the one tried; when it has no
 * room, a new page is started and earlier ones are not revisited. Nothing is freed or moved, so a
 * slot's place stays valid as long as its page, which the slot shares.
 */
#include "engine/render/glyph_atlas.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

// Must stay in step with the placement in add(): a glyph goes on the current shelf if its width is
// left there, otherwise on a new shelf.
bool GlyphAtlas::fits(const Page& page, int width, int height) const {
    const int pad = PADDING_PX;
    if (page.cursor_x + width + pad <= PAGE_SIZE_PX &&
        page.shelf_y + std::max(page.shelf_height, height + pad) <= PAGE_SIZE_PX) {
        return true;
    }
    // A new shelf below the current one.
    return width + pad <= PAGE_SIZE_PX &&
           page.shelf_y + page.shelf_height + height + pad <= PAGE_SIZE_PX;
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::add(SDL_Surface* glyph, int src_x, int src_y, int width,
                                                int height) {
    const int pad = PADDING_PX;
    if (glyph == nullptr || width <= 0 || height <= 0 || width + pad > PAGE_SIZE_PX ||
        height + pad > PAGE_SIZE_PX || glyph->format->BytesPerPixel != 4) {
        return std::nullopt;
    }
    if (pages_.empty() || !fits(pages_.back(), width, height)) {
        auto texture = Texture::create(PAGE_SIZE_PX, PAGE_SIZE_PX);
        if (!texture) {
            return std::nullopt;
        }
        // Glyphs already placed are not overwritten, so the renderer leaves this page's version
        // out of its drawing hashes, and a new glyph does not change the hashes of drawings that
        // use older ones.
        texture->set_grows_only(true);
        pages_.push_back(Page{texture, pad, 0, pad});
    }
    Page& page = pages_.back();
    // With the cursor at 1000, a glyph 30 wide needs 1000 + 30 + 1 = 1031 > 1024, so it opens a
    // shelf just below the tallest glyph of the current one.
    if (page.cursor_x + width + pad > PAGE_SIZE_PX) {
        page.shelf_y += page.shelf_height;
        page.shelf_height = 0;
        page.cursor_x = pad;
    }
    const int x = page.cursor_x, y = page.shelf_y;
    page.cursor_x += width + pad;
    page.shelf_height = std::max(page.shelf_height, height + pad);

    SDL_Surface* dst = page.texture->surface();
    // The mask and shift come from the source's own format, so the order of its channels does not
    // matter; the output is written byte by byte with alpha last.
    const Uint32 alpha_mask = glyph->format->Amask;
    const int alpha_shift = glyph->format->Ashift;
    SDL_LockSurface(glyph);
    for (int row = 0; row < height; ++row) {
        const auto* src =
            reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(glyph->pixels) +
                                            (src_y + row) * glyph->pitch) +
            src_x;
        auto* out = static_cast<uint8_t*>(dst->pixels) + (y + row) * dst->pitch + x * 4;
        for (int col = 0; col < width; ++col) {
            out[4 * col + 0] = 255;
            out[4 * col + 1] = 255;
            out[4 * col + 2] = 255;
            out[4 * col + 3] = static_cast<uint8_t>((src[col] & alpha_mask) >> alpha_shift);
        }
    }
    SDL_UnlockSurface(glyph);
    page.texture->mark_changed();
    return Slot{page.texture, x, y, width, height};
}

}  // namespace engine
