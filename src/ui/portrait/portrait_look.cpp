/*
 * Turns a JSON loadout into the plain fields that the drawing code reads. Each id, colour, width
 * and tier is read with a fallback first; then rewrite rules run over the ids, and the king flag
 * and aura colour are derived last from the rewritten result. The event code is set apart from
 * this by select_mode, so a new loadout leaves it alone.
 */
#include "src/ui/portrait/portrait_look.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "src/cosmetics/cosmetic_loadout.h"
#include "src/data/event_table.h"

namespace zenvar {

using engine::Json;

namespace {

constexpr std::string_view FORMER_FRAME_ID = "frame_former_zenvar";
constexpr std::string_view RANK_BOW_PREFIXES[] = {"archery_bow_world_", "archery_bow_country_"};
constexpr std::string_view RANK_BOW_STEM = "archery_bow_";
constexpr std::string_view RANK_HEADWEAR_STEM = "archery_headwear_";
constexpr std::string_view RANK_GOGGLES_PREFIX = "ski_jump_goggles_";
constexpr std::string_view KING_SUFFIX = "world_king";
constexpr std::string_view CHAMPION_AURA_ID = "country_champion_aura";
constexpr engine::Color KING_AURA = rgb_hex(0xFFD45E);
constexpr engine::Color CHAMPION_AURA = rgb_hex(0x65F0C2);

std::string read_id(const Json& loadout, std::string_view key, std::string fallback) {
    return engine::get_string(loadout, key, std::move(fallback));
}

// Text that is exactly one finite number ("12", "7.5"), else nothing.
std::optional<double> parse_real(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // strtod sets errno on a range error but never clears it, so a stale ERANGE would reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Text such as "12px" stops at the p and fails the end test; "inf" and "nan" parse in full and
    // are caught by isfinite.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The rank bows of the archery rankings are worn as headwear.
std::string map_crown_id(std::string crown) {
    for (std::string_view prefix : RANK_BOW_PREFIXES) {
        if (crown.starts_with(prefix)) {
            // Only the stem is swapped and the rest is kept: "archery_bow_world_king" becomes
            // "archery_headwear_world_king", which still ends in the king suffix.
            return std::string(RANK_HEADWEAR_STEM) + crown.substr(RANK_BOW_STEM.size());
        }
    }
    return crown;
}

}  // namespace

double read_trail_width(const Json& loadout, std::string_view key, double fallback) {
    const Json* value = engine::find_value(loadout, key);
    double width = fallback;
    if (value != nullptr && value->is_number()) {
        width = value->get<double>();
    } else if (value != nullptr && value->is_string()) {
        // Text that is no number gives 0, not the fallback; the fallback stays for a missing key
        // or another JSON kind.
        width = parse_real(value->get_ref<const std::string&>()).value_or(0.0);
    }
    // Must come before the clamp, which would let NaN through and turn infinity into the maximum
    // instead of 0. A finite 30 is clamped to 24.
    if (!std::isfinite(width)) {
        width = 0.0;
    }
    return std::clamp(width, 0.0, PortraitLook::MAX_TRAIL_WIDTH);
}

void PortraitLook::apply_loadout(const Json& character, bool king_active) {
    const Json& c = character;
    skin_id = read_id(c, "skin", "skin_default");
    body_color = read_cosmetic_color(c, "bodyColor", rgb_hex(0x7EE9FF));
    accent_color = read_cosmetic_color(c, "accentColor", rgb_hex(0xFFF0A1));
    trail_id = read_id(c, "trail", "trail_basic");
    trail_start_color = read_cosmetic_color(c, "trailStartColor", rgba_hex(0x7352F200));
    trail_end_color = read_cosmetic_color(c, "trailEndColor", rgba_hex(0x7DE8FFB8));
    trail_width = read_trail_width(c, "trailWidth", 12.0);
    crown_id = read_id(c, "crown", "crown_none");
    crown_color = read_cosmetic_color(c, "crownColor", rgb_hex(0xDCEBFF));
    frame_id = read_id(c, "frame", "frame_default");
    frame_color = read_cosmetic_color(c, "frameColor", rgb_hex(0x7EE9FF));
    goggles_id = read_id(c, "goggles", "ski_jump_goggles_clear");
    goggles_color = read_cosmetic_color(c, "gogglesColor", rgb_hex(0x8DEBFF));
    skis_color = read_cosmetic_color(c, "skisColor", rgb_hex(0xEEFCFF));
    bow_color = read_cosmetic_color(c, "bowColor", rgb_hex(0x74E7FF));
    arrow_color = read_cosmetic_color(c, "arrowColor", rgb_hex(0xFFF09A));
    // The style slot fills in for whichever of accessory and module the loadout leaves out.
    accessory_id = read_id(c, "accessory", read_id(c, "styleA", "up_accessory_none"));
    accessory_color = read_cosmetic_color(c, "accessoryColor", rgb_hex(0x7EE9FF));
    module_id = read_id(c, "module", read_id(c, "styleA", "dodge_module_none"));
    module_color = read_cosmetic_color(c, "moduleColor", rgb_hex(0x74DFF5));
    aura_id = read_id(c, "aura", "none");
    badge_id = read_id(c, "badge", "none");
    skin_fx_tier = read_fx_tier(c, "skinFxTier");
    style_a_fx_tier = read_fx_tier(c, "styleAFxTier");
    style_b_fx_tier = read_fx_tier(c, "styleBFxTier");

    // Only the id is replaced; the frame colour read above stays and can still become the aura
    // colour.
    if (frame_id == FORMER_FRAME_ID) {
        frame_id = "frame_default";
    }
    crown_id = map_crown_id(std::move(crown_id));
    // A rank goggles id arrives in the crown slot, so it overrides both goggles fields. crown_id
    // keeps its value, so wears_crown() and shows_aura() still hold.
    if (crown_id.starts_with(RANK_GOGGLES_PREFIX)) {
        goggles_id = crown_id;
        goggles_color = crown_color;
    }
    // Either the caller's flag or the crown's suffix is enough. This has to follow the id mapping
    // and precede the aura choice, where the king colour beats the champion colour and the frame
    // colour is the last resort.
    world_king_active = king_active || crown_id.ends_with(KING_SUFFIX);
    if (world_king_active) {
        aura_color = KING_AURA;
    } else if (aura_id == CHAMPION_AURA_ID) {
        aura_color = CHAMPION_AURA;
    } else {
        aura_color = frame_color;
    }
}

void PortraitLook::select_mode(std::string_view next_mode_code) {
    mode_code = std::string(event_or_climb(next_mode_code).code);
}

bool PortraitLook::has_rank_frame() const {
    // The dodge prefixes need their own tests because the match is at the start:
    // "frame_dodge_world_1" does not begin with "frame_world_".
    return frame_id.starts_with("frame_world_") || frame_id.starts_with("frame_country_") ||
           frame_id.starts_with("frame_dodge_world_") ||
           frame_id.starts_with("frame_dodge_country_");
}

bool PortraitLook::shows_aura() const {
    return world_king_active || aura_id != "none" || crown_id != "crown_none";
}

}  // namespace zenvar
