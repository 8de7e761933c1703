#pragma once

#include <string_view>

namespace zenvar {

// The four kinds of tower platform; each has its own template (colours, behaviour).
enum class PlatformKind { NORMAL, MOVING, BREAKING, SMALL };

constexpr std::string_view platform_kind_name(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::MOVING:
            return "moving";
        case PlatformKind::BREAKING:
            return "breaking";
        case PlatformKind::SMALL:
            return "small";
        case PlatformKind::NORMAL:
            break;
    }
    return "normal";
}

}  // namespace zenvar
