#pragma once

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"

namespace zenvar {

// Filled eight-pointed star: four long points at `outer` straight up, right, down and
// left of the centre, and four short ones at `inner` from it on the diagonals between.
void draw_star(engine::Canvas& canvas, const engine::Vector2& centre, double outer, double inner,
               const engine::Color& color);

// The four-pointed spark the figures and widgets share: outer points at r, inner points
// at (+-0.28 r, +-0.28 r).
void draw_spark(engine::Canvas& canvas, const engine::Vector2& centre, double r,
                const engine::Color& color);

// A filled arrow pointing up, `scale` times its size: the tip 17 above the centre, the
// shoulders 17 left and right at the centre's height, a stem 14 wide reaching 17 below it.
void draw_up_chevron(engine::Canvas& canvas, const engine::Vector2& centre,
                     const engine::Color& color, double scale = 1.0);

// A filled crown 24 pixels wide with three tips, its base 5 below the centre.
void draw_mini_crown(engine::Canvas& canvas, const engine::Vector2& centre,
                     const engine::Color& color);

}  // namespace zenvar
