#pragma once

// Folding what a subtree draws into one 64-bit hash: the renderer's drawing hashes and the
// keys of its kept pictures are made with the same steps.
#include <bit>
#include <cstdint>

#include "engine/render/color.h"

namespace engine::draw_hash {

inline uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

inline uint64_t mix(uint64_t h, double v) {
    return mix(h, std::bit_cast<uint64_t>(v));
}

inline uint64_t mix(uint64_t h, const Color& c) {
    return mix(h, (static_cast<uint64_t>(c.r8()) << 24) | (static_cast<uint64_t>(c.g8()) << 16) |
                      (static_cast<uint64_t>(c.b8()) << 8) | c.a8());
}

}  // namespace engine::draw_hash
