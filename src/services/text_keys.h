#pragma once

#include <span>
#include <string_view>

namespace zenvar {

// One text key that the game asks the translations table for, with the
// value placeholders its texts take, in order and space-separated ("%s %d"),
// empty for a text that takes no values. Every language's text of the key
// must have exactly these placeholders (tests/services checks the packaged
// table against this list), so a caller can rely on the values it passes.
struct TextKey {
    std::string_view key;
    std::string_view placeholders;
};

// Every key the code looks up, also those it builds from a prefix and a code
// ("ERROR_" + code, "REGION_" + name, "COUNTRY_NAME_" + country, ...). A
// feature that shows a new text adds its key here and its six texts to
// localization/translations.json.
std::span<const TextKey> registered_text_keys();

}  // namespace zenvar
