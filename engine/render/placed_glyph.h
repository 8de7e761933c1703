#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace engine {

// One glyph ready to draw: a rectangle of an atlas page placed relative to the line origin
// (the top-left of the line box), in canvas units.
struct PlacedGlyph {
    std::shared_ptr<Texture> atlas;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // destination
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // normalised source coordinates
};

}  // namespace engine
