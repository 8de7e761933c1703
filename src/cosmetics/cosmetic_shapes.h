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

}  // namespace zenvar
