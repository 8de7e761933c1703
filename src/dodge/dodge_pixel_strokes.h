#pragma once

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"

// Upright lines, outlines and fills of the dodge's screens drawn as the rectangles of whole
// output pixels that the feathered shapes cover. SDL's software renderer blends a triangle
// through a scratch surface the size of its bounding box, so a full-width scanline or a
// screen-high frame costs many times its pixels; an upright rectangle in one colour it fills
// as one rectangle instead. The rectangles repeat what the feathered shape shows there: the
// core at its alpha and a one-pixel fringe at the alpha the rasteriser gives a feather's pixel
// centre (vertex positions cut to whole pixels first). Where the canvas does not map one to
// one onto snapped output pixels (a scaled or a GPU output) the shapes are drawn as usual.
namespace zenvar::pixel_strokes {

// A horizontal or vertical line with butt ends, as Canvas::draw_line draws it.
void draw_upright_line(engine::Canvas& canvas, const engine::Vector2& from,
                       const engine::Vector2& to, const engine::Color& color, double width = 1.0);
// A slanted line as a polyline of short collinear pieces: the software rasteriser scans each
// triangle's bounding box, so one long slanted stroke would cost its box, not its area.
void draw_long_line(engine::Canvas& canvas, const engine::Vector2& from, const engine::Vector2& to,
                    const engine::Color& color, double width);
// A line steeper than 45 degrees with its ends off the canvas (a streak across the screen), as
// the rows of whole pixels its stroke covers: runs of rows where it keeps its columns.
void draw_steep_line(engine::Canvas& canvas, const engine::Vector2& from, const engine::Vector2& to,
                     const engine::Color& color, double width);
// A filled rectangle, as Canvas::draw_rect draws it.
void fill_upright_rect(engine::Canvas& canvas, const engine::Rect2& rect,
                       const engine::Color& color);
// A rectangle's outline centred on its edges, as Canvas::draw_rect(..., false, width) draws it.
void draw_upright_frame(engine::Canvas& canvas, const engine::Rect2& rect,
                        const engine::Color& color, double width);
// The part of that outline within a rectangle of whole pixels.
void draw_upright_frame(engine::Canvas& canvas, const engine::Rect2& rect,
                        const engine::Color& color, double width, const engine::Rect2& within);

}  // namespace zenvar::pixel_strokes
