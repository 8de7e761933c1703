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

    // Sets every pixel of rect (within the surface) to the colour, as SDL's clear does, with
    // plain stores: SDL's fill streams past the cache, so the drawing that follows at once
    // reads every pixel back from memory.
    static void clear(SDL_Surface& surface, const SDL_Rect& rect, const SDL_Color& color);

    // Copies textured triangles (a straight-alpha texture blended over the surface, tinted by
    // the vertex colours) with the very pixels SDL2's software renderer gives them, when every
    // triangle pairs into an upright rectangle of one colour as SDL tells them: SDL copies each
    // such rectangle pixel by pixel through its generic blitter, several times slower. Answers
    // false, drawing nothing, when SDL would draw any of them another way (a lone or skewed
    // triangle, a flipped or empty source, a scaled copy reaching past the surface), or the
    // input is out of range, the surfaces not RGBA32 or locked.
    static bool copy_textured(SDL_Surface& surface, const SDL_Rect& clip,
                              const SDL_Surface& texture, std::span<const SDL_Vertex> vertices,
                              std::span<const int> indices);
};

}  // namespace engine
