#pragma once

#include <SDL.h>

#include <cstddef>
#include <span>

namespace engine {

// Fills untextured triangles straight onto an RGBA32 surface with the very pixels SDL2's
// software renderer gives them (vertex positions truncated to whole pixels, sampled at pixel
// centres with the top-left rule, colours interpolated per pixel in integers, SDL's blend),
// row span by row span. SDL fills each blended triangle into a cleared temporary image of
// its bounding box and blends all of that box back, which costs several times the pixels
// the triangle covers.
class SurfaceRasterizer {
  public:
    // Positions beyond this (in pixels, either sign) are left to SDL: its edge functions
    // are plain ints and stay exact only this far.
    static constexpr float MAX_COORDINATE_PX = 4096.0f;

    // Whether fill_triangles draws these triangles (indices into vertices, positions finite
    // and within range, the surface RGBA32 and not locked).
    static bool can_fill(const SDL_Surface& surface, std::span<const SDL_Vertex> vertices,
                         std::span<const int> indices);
    // Blends the triangles in order onto the surface within clip (already within it).
    static void fill_triangles(SDL_Surface& surface, const SDL_Rect& clip,
                               std::span<const SDL_Vertex> vertices, std::span<const int> indices);
};

}  // namespace engine
