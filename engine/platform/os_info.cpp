/*
 * Fills OsInfo from SDL, with the process locale starting equal to the system locale. The renderer
 * name is left empty here.
 */
#include "engine/platform/os_info.h"

#include <SDL.h>

#include "engine/core/strings.h"

namespace engine {

namespace {

std::string preferred_locale() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string locale;
    // The first entry is the most preferred; language "ko" with country "KR" gives "ko-KR", and a
    // missing country gives "ko".
    if (locales != nullptr && locales[0].language != nullptr && locales[0].language[0] != '\0') {
        locale = locales[0].language;
        if (locales[0].country != nullptr && locales[0].country[0] != '\0') {
            locale += "-";
            locale += locales[0].country;
        }
    }
    // The strings belong to this single allocation, so they are copied into locale before it is
    // freed.
    SDL_free(locales);
    return locale.empty() ? "en" : locale;
}

}  // namespace

std::string OsInfo::os_name_lower() const {
    return to_lower_ascii(os_name);
}

OsInfo OsInfo::detect() {
    OsInfo info;
    info.os_name = SDL_GetPlatform();
    info.system_locale = preferred_locale();
    info.locale = info.system_locale;
    return info;
}

}  // namespace engine
