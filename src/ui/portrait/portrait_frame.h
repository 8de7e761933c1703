#pragma once

#include "engine/core/math.h"
#include "engine/render/box_style.h"
#include "engine/render/canvas.h"
#include "src/ui/portrait/portrait_look.h"

namespace zenvar {

enum class RankScope { World, Country };

// The profile frame: halo, plate and inner glow, then the decoration of the frame id. Sizes
// are pixels around the frame rectangle.
void draw_profile_frame(engine::Canvas& canvas, const engine::Rect2& frame_rect,
                        const PortraitLook& look);

// The rank medallion with its digit across the top border and the laurel along the bottom.
void draw_rank_frame(engine::Canvas& canvas, const engine::Rect2& frame_rect, char digit,
                     RankScope scope, const engine::Color& frame_color);

// A filled up-chevron 16 pixels tall around a point.
void draw_frame_chevron(engine::Canvas& canvas, engine::Vector2 point, const engine::Color& color);

// The inner glow box inside the plate.
engine::BoxStyle inner_glow_style(const engine::Color& frame_color);

// A digit in the interface's default font, centred on a box `width` wide around center_x
// with its baseline at baseline_y.
void draw_portrait_digit(engine::Canvas& canvas, char digit, double center_x, double width,
                         double baseline_y, int font_size, const engine::Color& color);

}  // namespace zenvar
