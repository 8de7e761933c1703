/*
 * Turns the colour values of a cosmetic loadout into engine colours: the lookup by key passes what
 * it finds to the text conversion, and a failure at either stage ends in the caller's fallback.
 */
#include "src/cosmetics/cosmetic_color.h"

#include <optional>
#include <string>

namespace zenvar {

engine::Color cosmetic_color(const engine::Json& value, const engine::Color& fallback) {
    if (!value.is_string())
        return fallback;
    // Reads the text in place, so the string check above has to come first.
    const std::optional<engine::Color> parsed =
        engine::Color::from_html(value.get_ref<const std::string&>());
    return parsed.value_or(fallback);
}

engine::Color read_cosmetic_color(const engine::Json& loadout, std::string_view key,
                                  const engine::Color& fallback) {
    const engine::Json* value = engine::find_value(loadout, key);
    return value ? cosmetic_color(*value, fallback) : fallback;
}

engine::Color lighten(const engine::Color& color, float k) {
    return color.lightened(k);
}

engine::Color darken(const engine::Color& color, float k) {
    return color.darkened(k);
}

}  // namespace zenvar
