/*
 * Lays tapped catalog items over a copy of the equipped loadout, guided by a table of the colour
 * keys that each category writes. A reset replaces the copy; items applied after it add up, so
 * different categories combine while a second item of one category overwrites the first. The king
 * look is worked out on request from the storefront's flag, the last reward item and the crown now
 * in the copy.
 */
#include "src/ui/widgets/shop_preview.h"

#include <array>
#include <string>
#include <string_view>

#include "src/cosmetics/cosmetic_loadout.h"

namespace zenvar {

using engine::Json;

namespace {

// One colour key a category writes into the loadout, read from the look with its default.
struct ColorKey {
    // An empty loadout key marks an unused place in a row; apply_item skips it.
    std::string_view loadout_key;
    std::string_view look_key;
    std::string_view fallback;
};

struct PreviewCategory {
    std::string_view category;
    std::array<ColorKey, 2> colors;
};

constexpr std::array<PreviewCategory, 11> PREVIEW_CATEGORIES = {{
    {"skin", {{{"bodyColor", "bodyColor", "#7EE9FF"}, {"accentColor", "accentColor", "#FFF0A1"}}}},
    {"trail",
     {{{"trailStartColor", "startColor", "#7352F200"},
       {"trailEndColor", "endColor", "#7DE8FFB8"}}}},
    {"crown", {{{"crownColor", "color", "#DCEBFF"}, {}}}},
    {"frame", {{{"frameColor", "color", "#7EE9FF"}, {}}}},
    {"goggles", {{{"gogglesColor", "color", "#8DEBFF"}, {}}}},
    {"skis", {{{"skisColor", "color", "#EEFCFF"}, {}}}},
    {"bow", {{{"bowColor", "color", "#74E7FF"}, {}}}},
    {"arrow", {{{"arrowColor", "color", "#FFF09A"}, {}}}},
    {"hit_effect", {{{"hitEffectColor", "color", "#65F0C2"}, {}}}},
    {"accessory", {{{"accessoryColor", "color", "#7EE9FF"}, {}}}},
    {"module", {{{"moduleColor", "color", "#74DFF5"}, {}}}},
}};
constexpr double DEFAULT_TRAIL_WIDTH = 12.0;

const PreviewCategory* find_category(std::string_view category) {
    for (const PreviewCategory& row : PREVIEW_CATEGORIES) {
        if (row.category == category) {
            return &row;
        }
    }
    return nullptr;
}

// A look value kept as the catalog gives it; a missing one is the default text.
Json look_value(const Json& look, std::string_view key, std::string_view fallback) {
    // A JSON null counts as missing. Other values keep their JSON type, so readers of the loadout
    // may meet a colour that is not text.
    const Json* value = engine::find_value(look, key);
    return value != nullptr && !value->is_null() ? *value : Json(std::string(fallback));
}

}  // namespace

void ShopPreview::reset(const Json& equipped, bool world_king_active) {
    // Anything but an object is replaced by an empty one, so that apply_item can write its keys.
    loadout_ = equipped.is_object() ? equipped : Json::object();
    base_world_king_ = world_king_active;
    king_override_ = false;
}

bool ShopPreview::apply_item(const Json& item) {
    const std::string id = engine::get_string(item, "id");
    const std::string category = engine::get_string(item, "category");
    if (id.empty() || category.empty()) {
        return false;
    }
    const int tier = cosmetic_fx_tier(item);
    const Json look = engine::get_object(item, "visualConfig");
    const std::string slot = engine::get_string(look, "equipSlot");
    // Style slots are filled before the category lookup, so an item of a category outside the
    // table still takes its slot although the call returns false.
    if (slot == "styleA" || slot == "styleB") {
        loadout_[slot] = id;
        loadout_[slot + "FxTier"] = tier;
    }
    const PreviewCategory* row = find_category(category);
    if (row == nullptr) {
        return false;
    }
    loadout_[category] = id;
    // Defaults are written too, so no colour of an earlier item survives: a trail without endColor
    // sets trailEndColor to #7DE8FFB8.
    for (const ColorKey& key : row->colors) {
        if (!key.loadout_key.empty()) {
            loadout_[std::string(key.loadout_key)] = look_value(look, key.look_key, key.fallback);
        }
    }
    if (category == "skin") {
        loadout_["skinFxTier"] = tier;
    } else if (category == "trail") {
        loadout_["trailWidth"] = engine::get_double(look, "width", DEFAULT_TRAIL_WIDTH);
    }
    const Json* reward_code = engine::find_value(item, "rewardCode");
    const bool has_reward_code = reward_code != nullptr && !reward_code->is_null();
    // Any crown decides the override, so an ordinary crown tried after the king's turns it off.
    // Frames and bows decide it only when they carry a reward code; other items leave it as it
    // was.
    const bool reward_item =
        category == "crown" || ((category == "frame" || category == "bow") && has_reward_code);
    if (reward_item) {
        king_override_ = id == "crown_world_king" ||
                         engine::get_string(item, "rewardCode") == "WORLD_KING_CROWN";
    }
    return true;
}

bool ShopPreview::king_look() const {
    // The suffix test also catches a king crown that came with the equipped loadout, where no item
    // has set the override.
    return base_world_king_ || king_override_ ||
           engine::get_string(loadout_, "crown").ends_with("world_king");
}

}  // namespace zenvar
