/*
 * Finds rows of the mode tables by exact code and derives the event home's colours from an accent.
 * Found rows are pointers into the constexpr tables, so they stay valid for the whole run and the
 * caller must not free them.
 */
#include "src/ui/mode_definitions.h"

#include <algorithm>

namespace zenvar {

namespace {
// Blend weights: at 0.20, a channel with white 1.0 and accent 0.5 becomes 0.9.
constexpr float DESCRIPTION_TOWARD_ACCENT = 0.20f;
constexpr float CONTROL_HINT_TOWARD_ACCENT = 0.24f;
constexpr float PRACTICE_DARKENED_BY = 0.24f;
}  // namespace

HomeModeTheme home_mode_theme(const engine::Color& accent) {
    // Filled by position, so the order must follow the fields of HomeModeTheme.
    return {engine::Color::WHITE.lerp(accent, DESCRIPTION_TOWARD_ACCENT),
            engine::Color::WHITE.lerp(accent, CONTROL_HINT_TOWARD_ACCENT), accent,
            accent.darkened(PRACTICE_DARKENED_BY), accent};
}

const ModeDefinition* find_mode_definition(std::string_view code) {
    const auto it = std::find_if(MODE_DEFINITIONS.begin(), MODE_DEFINITIONS.end(),
                                 [code](const ModeDefinition& d) { return d.code == code; });
    return it == MODE_DEFINITIONS.end() ? nullptr : &*it;
}

bool is_mode_available(std::string_view code) {
    return is_event_released(code);
}

const ModeHomeTexts* find_mode_home_texts(std::string_view code) {
    const auto it = std::find_if(MODE_HOME_TEXTS.begin(), MODE_HOME_TEXTS.end(),
                                 [code](const ModeHomeTexts& t) { return t.code == code; });
    return it == MODE_HOME_TEXTS.end() ? nullptr : &*it;
}

}  // namespace zenvar
