#pragma once

#include <string>
#include <string_view>

namespace engine {

// Two ASCII letters, either case: the shape of a country code ("KR", "de").
bool is_country_code(std::string_view text);

// The region of a locale as an upper-case country code, or empty when it names none. The
// locale is a language, then optionally a four-letter script and a region, separated by "-"
// or "_"; a POSIX encoding or modifier is ignored: "ko-KR", "de_DE.UTF-8", "zh-Hant-TW" and
// "sr_RS@latin" give "KR", "DE", "TW" and "RS"; "en", "C", "es-419" and "" give "".
std::string locale_region(std::string_view locale);

}  // namespace engine
