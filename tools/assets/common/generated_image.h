#pragma once

// What the image generator programs share: reading their command line, starting SDL and the
// fonts, and drawing one picture with our canvas and software renderer into a PNG file.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/render/text_server.h"

namespace generated_image {

// Reads "<output> [fonts dir]", starts SDL and loads the fonts. Prints why and answers null
// when any of it fails; `output_name` names the first argument in the usage line.
std::unique_ptr<engine::TextServer> start(int argc, char** argv, const char* output_name);

// Paints a `width_px` x `height_px` picture on a transparent surface and writes it to `path`
// with straight alpha, as PNG stores it. Prints why and answers false when it fails.
// An open ring with round ends from `start_rad` to `end_rad` (clockwise on screen), its colour
// going from `from` to `to` and back along the way; both logos carry one.
struct Ring {
    engine::Vector2 center;
    double radius_px = 0.0;
    double width_px = 0.0;
    double start_rad = 0.0;
    double end_rad = 0.0;
    int steps = 0;
    engine::Color from;
    engine::Color to;
};
void draw_ring(engine::Canvas& canvas, const Ring& ring);

bool write_png(engine::TextServer& text, int width_px, int height_px, const std::string& path,
               const std::function<void(engine::Canvas&)>& paint);

}  // namespace generated_image
