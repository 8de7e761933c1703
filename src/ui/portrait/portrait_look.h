#pragma once

#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "engine/render/color.h"
#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

// What a character portrait draws: one player's cosmetic loadout for one event, turned into
// plain fields. Every field holds its default look until the first loadout arrives.
struct PortraitLook {
    static constexpr double MAX_TRAIL_WIDTH = 24.0;
    // The premium trails of every event begin with this.
    static constexpr std::string_view PREMIUM_TRAIL_PREFIX = "trail_premium_";

    std::string mode_code = "UP";
    std::string skin_id = "skin_default";
    engine::Color body_color = rgb_hex(0x7EE9FF);
    engine::Color accent_color = rgb_hex(0xFFF0A1);
    std::string trail_id = "trail_basic";
    engine::Color trail_start_color = rgba_hex(0x7352F200);
    engine::Color trail_end_color = rgba_hex(0x7DE8FFB8);
    double trail_width = 12.0;
    std::string crown_id = "crown_none";
    engine::Color crown_color = rgb_hex(0xDCEBFF);
    std::string frame_id = "frame_default";
    engine::Color frame_color = rgb_hex(0x7EE9FF);
    std::string goggles_id = "ski_jump_goggles_clear";
    engine::Color goggles_color = rgb_hex(0x8DEBFF);
    engine::Color skis_color = rgb_hex(0xEEFCFF);
    engine::Color bow_color = rgb_hex(0x74E7FF);
    engine::Color arrow_color = rgb_hex(0xFFF09A);
    std::string accessory_id = "up_accessory_none";
    engine::Color accessory_color = rgb_hex(0x7EE9FF);
    std::string module_id = "dodge_module_none";
    engine::Color module_color = rgb_hex(0x74DFF5);
    std::string aura_id = "none";
    std::string badge_id = "none";
    int skin_fx_tier = 0;
    int style_a_fx_tier = 0;
    int style_b_fx_tier = 0;
    bool world_king_active = false;
    // Not drawn until a loadout turns the aura on.
    engine::Color aura_color = rgb_hex(0x7EE9FF);

    // Every field but mode_code from a loadout (a flat object; anything else gives the default
    // look), with the owner's king flag.
    void apply_loadout(const engine::Json& character, bool king_active);
    // The code of an event of the event table; any other code gives the climb's.
    void select_mode(std::string_view next_mode_code);

    // Frames of the ranking rewards get a heavier border.
    bool has_rank_frame() const;
    // The aura rings show under the king look, with an aura, or with any crown.
    bool shows_aura() const;
    // The king look or any crown: the event's headwear is worn.
    bool wears_crown() const { return world_king_active || crown_id != "crown_none"; }
    int fx_tier_sum() const { return skin_fx_tier + style_a_fx_tier + style_b_fx_tier; }
};

// Looks chosen by a word an item id contains; an empty word matches nothing.
inline bool id_contains(std::string_view id, std::string_view word) {
    return !word.empty() && id.find(word) != std::string_view::npos;
}

// A loadout's trail width: a number, or text holding one (other text counts as 0), clamped to
// 0..MAX_TRAIL_WIDTH; absent or of another kind, the fallback.
double read_trail_width(const engine::Json& loadout, std::string_view key, double fallback);

}  // namespace zenvar
