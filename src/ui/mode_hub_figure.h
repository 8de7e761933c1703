#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"

namespace zenvar {

// The animated figure of an event card without art, around `center`, every length multiplied
// by `scale`; t is the engine clock in seconds. Visual types without a figure of their own
// ("ARCHERY" among them) draw the glow discs alone.
void draw_mode_hub_figure(engine::Canvas& canvas, std::string_view visual_type,
                          engine::Vector2 center, double scale, const engine::Color& accent,
                          const engine::Color& secondary, double t);

}  // namespace zenvar
