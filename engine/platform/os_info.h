#pragma once

#include <string>

namespace engine {

// What the game may ask about the system it runs on. The build's feature tags and debug flag are
// ProjectSettings' (has_feature, is_debug_build, is_production_release), kept in one place.
struct OsInfo {
    // As the platform reports it: "Linux", "Windows", "Mac OS X", "Android", "iOS".
    std::string os_name;
    // The operating system's locale as it reports it: the user's preferred language, a hyphen
    // and a region ("ko-KR"), or a language alone ("en") when the system names no region. Never
    // changed by the game: the device's country is read from it.
    std::string system_locale = "en";
    // The process locale: the system locale at start, then the game's active interface language
    // (sent to the game server as the player's locale).
    std::string locale = "en";
    // Name of the active renderer, filled in once the renderer exists ("software", "opengl").
    std::string renderer_name;

    // os_name in lower case (sent to the game server as the platform name).
    std::string os_name_lower() const;
    bool is_android() const { return os_name_lower() == "android"; }
    bool is_ios() const { return os_name_lower() == "ios"; }

    // Reads the running system (SDL).
    static OsInfo detect();
};

}  // namespace engine
