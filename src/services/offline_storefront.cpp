/*
 * Puts together a shop record without the game server, from a fixed table of five events and the
 * client's own catalog. The build takes the event's starter ids and default loadout, then walks
 * the catalog once and marks each item it keeps as owned or equipped against those two. Loadout
 * and starters are looked up through the same helper, so they come from one table row.
 */
#include "src/services/offline_storefront.h"

#include <algorithm>
#include <array>
#include <string>

#include "src/services/cosmetic_catalog.h"

namespace zenvar {

using engine::Json;

namespace {

// One event's row. Its views point at string literals, so starter_ids() can hand them out after it
// returns.
struct EventDefaults {
    std::string_view mode;
    std::array<std::string_view, 4> starter_ids;
    std::string_view skin;
    std::string_view style_a;
    std::string_view style_b;
    std::string_view body_color;
    std::string_view accent_color;
    std::string_view trail_start_color;
    std::string_view trail_end_color;
    int trail_width;
};

// UP has to stay the first row, because defaults_of() falls back to front(). styleA differs in
// kind by event: a module for DODGE, skis for SKI_JUMP, a bow for ARCHERY.
constexpr std::array<EventDefaults, 5> EVENT_DEFAULTS = {{
    {"UP",
     {"skin_default", "up_accessory_none", "trail_basic", "frame_default"},
     "skin_default",
     "up_accessory_none",
     "trail_basic",
     "#7EE9FF",
     "#FFF0A1",
     "#7352F200",
     "#7DE8FFB8",
     12},
    {"DODGE",
     {"dodge_skin_standard", "dodge_module_none", "dodge_trail_none", "frame_default"},
     "dodge_skin_standard",
     "dodge_module_none",
     "dodge_trail_none",
     "#74DFF5",
     "#E9FBFF",
     "#00000000",
     "#00000000",
     0},
    {"SPRINT",
     {"sprint_skin_standard", "sprint_trail_standard", "crown_none", "frame_default"},
     "sprint_skin_standard",
     "up_accessory_none",
     "sprint_trail_standard",
     "#58EFA7",
     "#FFF09A",
     "#2CFF9C00",
     "#8CFFD0FF",
     10},
    {"SKI_JUMP",
     {"ski_jump_skin_standard", "ski_jump_trail_snow", "ski_jump_skis_nordic", "frame_default"},
     "ski_jump_skin_standard",
     "ski_jump_skis_nordic",
     "ski_jump_trail_snow",
     "#63D9FF",
     "#FFF09A",
     "#D7F7FF00",
     "#D7F7FFFF",
     11},
    {"ARCHERY",
     {"archery_skin_standard", "archery_bow_recurve", "archery_trail_none", "frame_default"},
     "archery_skin_standard",
     "archery_bow_recurve",
     "archery_trail_none",
     "#EAF8FF",
     "#65E7FF",
     "#00000000",
     "#00000000",
     0},
}};

// The slots every event's loadout names the same way, with their colours.
constexpr std::array<std::array<std::string_view, 4>, 9> SHARED_SLOTS = {{
    {"goggles", "ski_jump_goggles_clear", "gogglesColor", "#8DEBFF"},
    {"skis", "ski_jump_skis_nordic", "skisColor", "#EEFCFF"},
    {"bow", "archery_bow_recurve", "bowColor", "#74E7FF"},
    {"arrow", "archery_arrow_classic", "arrowColor", "#FFF09A"},
    {"hit_effect", "archery_hit_clean", "hitEffectColor", "#65F0C2"},
    {"accessory", "up_accessory_none", "accessoryColor", "#7EE9FF"},
    {"module", "dodge_module_none", "moduleColor", "#74DFF5"},
    {"crown", "crown_none", "crownColor", "#DCEBFF"},
    {"frame", "frame_default", "frameColor", "#7EE9FF"},
}};

// Unknown codes read as the climb, the game's main event.
const EventDefaults& defaults_of(std::string_view mode_code) {
    // The match is exact and case-sensitive: "DODGE" finds the second row, while "dodge" finds
    // none and gets the UP row.
    const auto found = std::find_if(EVENT_DEFAULTS.begin(), EVENT_DEFAULTS.end(),
                                    [&](const EventDefaults& d) { return d.mode == mode_code; });
    return found == EVENT_DEFAULTS.end() ? EVENT_DEFAULTS.front() : *found;
}

// The loadout key an item fills: its style slot when it names one, else its category.
std::string equip_slot_of(const Json& item) {
    // Only the two style names are taken from equipSlot. An item naming "styleA" is compared with
    // the loadout's styleA; with any other value its category is the key.
    const std::string slot =
        engine::get_string(engine::get_object(item, "visualConfig"), "equipSlot");
    if (slot == "styleA" || slot == "styleB") {
        return slot;
    }
    return engine::get_string(item, "category");
}

}  // namespace

Json OfflineStorefront::default_loadout(std::string_view mode_code) {
    const EventDefaults& d = defaults_of(mode_code);
    Json loadout = Json::object();
    loadout["skin"] = d.skin;
    loadout["styleA"] = d.style_a;
    loadout["styleB"] = d.style_b;
    // styleB is a trail in all five rows, so one id fills both keys; for UP both hold
    // "trail_basic".
    loadout["trail"] = d.style_b;
    loadout["bodyColor"] = d.body_color;
    loadout["accentColor"] = d.accent_color;
    loadout["trailStartColor"] = d.trail_start_color;
    loadout["trailEndColor"] = d.trail_end_color;
    loadout["trailWidth"] = d.trail_width;
    // Each row fills two keys: the bow row sets "bow" to "archery_bow_recurve" and "bowColor" to
    // "#74E7FF". None of them is a key set above, so the event's own values stay.
    for (const auto& [slot, id, colour_key, colour] : SHARED_SLOTS) {
        loadout[std::string(slot)] = id;
        loadout[std::string(colour_key)] = colour;
    }
    return loadout;
}

std::vector<std::string_view> OfflineStorefront::starter_ids(std::string_view mode_code) {
    const auto& ids = defaults_of(mode_code).starter_ids;
    return {ids.begin(), ids.end()};
}

Json OfflineStorefront::build(std::string_view mode_code) const {
    const std::vector<std::string_view> starters = starter_ids(mode_code);
    const Json loadout = default_loadout(mode_code);

    Json inventory = Json::array();
    for (std::string_view id : starters) {
        inventory.push_back(id);
    }
    Json catalog = Json::array();
    for (Json& item : catalog_.event_catalog(mode_code)) {
        if (!CosmeticCatalog::catalog_supports_mode(item, mode_code)) {
            continue;
        }
        const std::string id = engine::get_string(item, "id");
        const bool premium = engine::get_string(item, "acquisitionType") == "PREMIUM";
        const bool starter = std::find(starters.begin(), starters.end(), id) != starters.end();
        // In UP, an item with id "trail_basic" and category "trail" is owned as a starter and
        // equipped, because the loadout's trail has that id. A premium item is owned even when it
        // is no starter.
        item["owned"] = starter || premium;
        item["equipped"] = engine::get_string(loadout, equip_slot_of(item)) == id;
        if (premium) {
            inventory.push_back(id);
        }
        catalog.push_back(std::move(item));
    }

    Json storefront = Json::object();
    // The code goes in as given: an unknown one keeps its own name here, although the loadout and
    // starters are those of UP.
    storefront["modeCode"] = mode_code;
    storefront["wallet"] = Json{{"balance", 0}, {"lifetimeEarned", 0}};
    storefront["equipped"] = loadout;
    storefront["inventory"] = std::move(inventory);
    storefront["catalog"] = std::move(catalog);
    storefront["rewards"] = Json{{"worldKingActive", false}, {"formerZenvar", false}};
    return storefront;
}

}  // namespace zenvar
