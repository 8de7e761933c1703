#pragma once

#include <cstdint>
#include <string_view>

#include "engine/records/json.h"
#include "engine/render/color.h"

namespace zenvar {

// Colours of the drawn figures and widgets. Every figure, trail and widget that
// reads a colour from a cosmetic loadout goes through these, so a look shows the
// same everywhere.

// 0xRRGGBB as an opaque colour, or at the given opacity.
constexpr engine::Color rgb_hex(uint32_t rrggbb, float opacity = 1.0f) {
    return engine::Color(static_cast<float>((rrggbb >> 16) & 0xff) / 255.0f,
                         static_cast<float>((rrggbb >> 8) & 0xff) / 255.0f,
                         static_cast<float>(rrggbb & 0xff) / 255.0f, opacity);
}

// 0xRRGGBBAA, alpha last as in the loadout's texts.
constexpr engine::Color rgba_hex(uint32_t rrggbbaa) {
    return rgb_hex(rrggbbaa >> 8, static_cast<float>(rrggbbaa & 0xff) / 255.0f);
}

// A loadout colour value: text in HTML hexadecimal notation (an optional "#",
// then 3, 4, 6 or 8 hex digits, alpha last). Anything else (absent, null, a
// number, a colour name, a wrong digit count) gives the caller's fallback.
engine::Color cosmetic_color(const engine::Json& value, const engine::Color& fallback);

// The colour at key of a loadout, with the same rule; a loadout that is not an
// object gives the fallback too.
engine::Color read_cosmetic_color(const engine::Json& loadout, std::string_view key,
                                  const engine::Color& fallback);

// Red, green and blue moved the fraction k of the way to full; alpha kept.
engine::Color lighten(const engine::Color& color, float k);
// Red, green and blue multiplied by 1 - k; alpha kept.
engine::Color darken(const engine::Color& color, float k);
// A colour "at" an opacity: its red, green and blue with that opacity in place
// of its own alpha (not multiplied with it).
constexpr engine::Color at_opacity(const engine::Color& color, float opacity) {
    return engine::Color(color, opacity);
}

}  // namespace zenvar
