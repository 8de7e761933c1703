/*
 * Finds a locale's region by taking parts off its front in order: the language is dropped, a
 * script is skipped, and the next part counts if it looks like a country code.
 */
#include "engine/core/locale_region.h"

#include "engine/core/strings.h"

namespace engine {

namespace {

constexpr size_t COUNTRY_CODE_CHARS = 2;
constexpr size_t SCRIPT_CHARS = 4;

bool is_ascii_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool all_letters(std::string_view text) {
    for (const char c : text) {
        if (!is_ascii_letter(c)) {
            return false;
        }
    }
    return true;
}

// The next "-" or "_" separated part of `rest`, taken off its front.
std::string_view take_part(std::string_view& rest) {
    // Without a separator, cut is npos: the whole of rest is returned and later calls yield empty
    // parts.
    const size_t cut = rest.find_first_of("-_");
    const std::string_view part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    return part;
}

}  // namespace

bool is_country_code(std::string_view text) {
    return text.size() == COUNTRY_CODE_CHARS && all_letters(text);
}

std::string locale_region(std::string_view locale) {
    // Cut before splitting, or "de_DE.UTF-8" would give "DE.UTF" as its second part.
    std::string_view rest = locale.substr(0, locale.find_first_of(".@"));
    take_part(rest);  // the language
    std::string_view part = take_part(rest);
    if (part.size() == SCRIPT_CHARS && all_letters(part)) {
        part = take_part(rest);
    }
    return is_country_code(part) ? to_upper_ascii(part) : std::string();
}

}  // namespace engine
