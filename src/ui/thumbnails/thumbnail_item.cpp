/*
 * Turns a catalog record into the ThumbnailItem that the drawings read, filling in defaults for
 * absent keys and choosing the accent that tints the card, gem and finish. Which colour key gives
 * the accent depends on the category.
 */
#include "src/ui/thumbnails/thumbnail_item.h"

#include "src/cosmetics/cosmetic_color.h"
#include "src/cosmetics/cosmetic_loadout.h"

namespace zenvar {

namespace {

constexpr engine::Color SKIN_ACCENT_FALLBACK = rgb_hex(0x7EE9FF);
constexpr engine::Color ITEM_ACCENT_FALLBACK = rgb_hex(0xFFF0A1);
constexpr engine::Color OTHER_ACCENT = rgb_hex(0x7EE9FF);

// A category outside this list, other than "skin" and "trail", gets the fixed accent whatever
// colours its record holds.
bool takes_colour_key(std::string_view category) {
    for (std::string_view known : {"crown", "frame", "accessory", "module", "goggles", "skis",
                                   "bow", "arrow", "hit_effect"}) {
        if (category == known) {
            return true;
        }
    }
    return false;
}

}  // namespace

ThumbnailItem ThumbnailItem::from_item(const engine::Json& item) {
    ThumbnailItem result;
    result.id = engine::get_string(item, "id");
    result.category = engine::get_string(item, "category", "skin");
    result.acquisition_type = engine::get_string(item, "acquisitionType");
    result.preview_mode = engine::get_string(item, "previewMode", "UP");
    result.fx_tier = cosmetic_fx_tier(item);
    // Has to be set before the accent is chosen, because color() reads from `look`.
    result.look = engine::get_object(item, "visualConfig");
    if (result.category == "skin") {
        result.accent = result.color("accentColor", SKIN_ACCENT_FALLBACK);
    } else if (result.category == "trail") {
        // A trail is accented by its end colour but shares the skins' fallback.
        result.accent = result.color("endColor", SKIN_ACCENT_FALLBACK);
    } else if (takes_colour_key(result.category)) {
        result.accent = result.color("color", ITEM_ACCENT_FALLBACK);
    } else {
        result.accent = OTHER_ACCENT;
    }
    return result;
}

engine::Color ThumbnailItem::color(std::string_view key, const engine::Color& fallback) const {
    return read_cosmetic_color(look, key, fallback);
}

}  // namespace zenvar
