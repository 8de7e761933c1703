#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/render/color.h"
#include "src/data/event_table.h"
#include "src/ui/ui_toolkit.h"

namespace zenvar {

// One event of the game as the interface presents it. The title is shown unchanged in every
// language; the keys are text keys.
struct ModeDefinition {
    std::string_view code;
    std::string_view title;
    // Caption of the event's record (what is measured); empty for coming cards.
    std::string_view metric_key;
    // The event's description on its hub card.
    std::string_view description_key;
    // The emblem a hub card draws when it has no art; equal to the code.
    std::string_view visual;
    // The event's art in the packaged data; empty when it has none.
    std::string_view art_path;
    engine::Color accent;
    engine::Color secondary;
};

// The event home's two event-dependent lines.
struct ModeHomeTexts {
    std::string_view code;
    std::string_view description_key;
    std::string_view control_hint_key;
};

// How every event looks, keyed by the codes of the event table, and the coming cards LAUNCH
// and FALL, which exist only on the hub. Whether an event is offered is the event table's.
inline constexpr std::array<ModeDefinition, 7> MODE_DEFINITIONS = {{
    {"UP", "UP", "UP_HEIGHT_RECORD", "HUB_UP_CARD_DESC", "UP",
     "assets/ui/mode_art/up_event_art.png", rgb_hex(0x67e8ff), rgb_hex(0x2456a8)},
    {"DODGE", "DODGE", "DODGE_SURVIVAL_RECORD", "HUB_DODGE_CARD_DESC", "DODGE",
     "assets/ui/mode_art/dodge_event_art.png", rgb_hex(0xff718f), rgb_hex(0x6c275f)},
    {"SPRINT", "SPRINT", "SPRINT_TIME_RECORD", "HUB_SPRINT_CARD_DESC", "SPRINT", "",
     rgb_hex(0x63f5a6), rgb_hex(0x126b62)},
    {"SKI_JUMP", "SKI JUMP", "SKI_JUMP_DISTANCE_RECORD", "HUB_SKI_JUMP_CARD_DESC", "SKI_JUMP",
     "assets/ui/mode_art/ski_jump_event_art.png", rgb_hex(0x83caff), rgb_hex(0x24486d)},
    {"ARCHERY", "ARCHERY", "ARCHERY_SCORE_RECORD", "HUB_ARCHERY_CARD_DESC", "ARCHERY",
     "assets/ui/mode_art/archery_event_art.png", rgb_hex(0x65e7ff), rgb_hex(0x9c314f)},
    {"LAUNCH", "LAUNCH", "", "HUB_LAUNCH_CARD_DESC", "LAUNCH", "", rgb_hex(0xffc75f),
     rgb_hex(0x724431)},
    {"FALL", "FALL", "", "HUB_FALL_CARD_DESC", "FALL", "", rgb_hex(0xc18cff), rgb_hex(0x4b3576)},
}};

// The hub's cards after the released events: events still to come.
inline constexpr std::array<std::string_view, 2> COMING_CARD_CODES = {"LAUNCH", "FALL"};

namespace mode_definitions_detail {
constexpr std::array<std::string_view, RELEASED_EVENT_CODES.size() + COMING_CARD_CODES.size()>
display_order() {
    std::array<std::string_view, RELEASED_EVENT_CODES.size() + COMING_CARD_CODES.size()> out{};
    size_t i = 0;
    for (std::string_view code : RELEASED_EVENT_CODES) {
        out[i++] = code;
    }
    for (std::string_view code : COMING_CARD_CODES) {
        out[i++] = code;
    }
    return out;
}
}  // namespace mode_definitions_detail

// The hub shows one card per entry, in this order: the released events in hub order, then the
// coming cards.
inline constexpr auto MODE_DISPLAY_ORDER = mode_definitions_detail::display_order();

// The event home's description and control hint of each playable event.
inline constexpr std::array<ModeHomeTexts, 5> MODE_HOME_TEXTS = {{
    {"UP", "UP_RECORD_DESCRIPTION", "CONTROL_HINT"},
    {"DODGE", "DODGE_RECORD_DESCRIPTION", "DODGE_CONTROL_HINT"},
    {"SPRINT", "SPRINT_RECORD_DESCRIPTION", "SPRINT_CONTROL_HINT"},
    {"SKI_JUMP", "SKI_JUMP_RECORD_DESCRIPTION", "SKI_JUMP_CONTROL_HINT"},
    {"ARCHERY", "ARCHERY_RECORD_DESCRIPTION", "ARCHERY_CONTROL_HINT"},
}};

// The event home's colours for an event's accent: the description and control hint in white
// blended toward the accent, the official-run button in the accent (prominent), the practice
// button in the accent darkened (plain), the rankings button in the accent (plain).
struct HomeModeTheme {
    engine::Color description_text;
    engine::Color control_hint_text;
    engine::Color official_button;
    engine::Color practice_button;
    engine::Color rankings_button;
};
HomeModeTheme home_mode_theme(const engine::Color& accent);

// The row of `code`, or null when the code has none (codes are matched exactly).
const ModeDefinition* find_mode_definition(std::string_view code);
// True exactly when the code names a released event (the event table's fact).
bool is_mode_available(std::string_view code);
// The event home's lines of `code`, or null for an event that never reaches the event home.
const ModeHomeTexts* find_mode_home_texts(std::string_view code);

}  // namespace zenvar
