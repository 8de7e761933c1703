#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game may ask about the system it runs on and the build it is.
struct OsInfo {
    // As the platform reports it: "Linux", "Windows", "Mac OS X", "Android", "iOS".
    std::string os_name;
    // The user's preferred locale as a language, a hyphen and a region ("ko-KR"), or a language
    // alone ("en") when the system names no region.
    std::string locale = "en";
    // Name of the active renderer, filled in once the renderer exists ("software", "opengl").
    std::string renderer_name;
    // Build feature tags: "test" in a test build, "production" otherwise.
    std::vector<std::string> features;
    bool debug_build = false;

    // os_name in lower case (sent to the game server as the platform name).
    std::string os_name_lower() const;
    bool is_android() const { return os_name_lower() == "android"; }
    bool is_ios() const { return os_name_lower() == "ios"; }
    bool has_feature(std::string_view tag) const;

    // Reads the running system (SDL) and the build's compile definitions.
    static OsInfo detect();
};

}  // namespace engine
