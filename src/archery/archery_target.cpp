/*
 * Paints the target as full discs from the outermost ring inwards, so each smaller disc covers the
 * middle of the one before and leaves a visible band.
 */
#include "src/archery/archery_target.h"

#include <utility>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/data/draw_depth.h"

namespace zenvar {

namespace {

using engine::Color;

using engine::TAU;

// Target rings by pairs from the centre: gold, red, blue, dark navy, off-white.
Color ring_colour(int ring) {
    static const Color COLOURS[] = {rgb_hex(0xFFD84F), rgb_hex(0xEF535F), rgb_hex(0x4DA9E9),
                                    rgb_hex(0x20283B), rgb_hex(0xF7F7F2)};
    // Rings 1 and 2 give index 0, rings 9 and 10 index 4. A ring above 10 would read past the
    // table.
    return COLOURS[(ring - 1) / 2];
}

}  // namespace

ArcheryTarget::ArcheryTarget(std::string name) : Node2D(std::move(name)) {
    set_z_index(draw_depth::BENEATH_PARENT);
}

void ArcheryTarget::draw(engine::Canvas& canvas) {
    const engine::Vector2 centre{0.0, 0.0};
    const Color outline = at_opacity(Color{0.02f, 0.04f, 0.1f}, 0.56f);
    for (int ring = RING_COUNT; ring >= 1; --ring) {
        // Ring 10 reaches 220 px from the centre and ring 1 reaches 22 px.
        const double radius = RING_STEP_PX * ring;
        canvas.draw_circle(centre, radius, ring_colour(ring));
        canvas.draw_arc(centre, radius, 0.0, TAU, outline, 2.0);
    }
    canvas.draw_circle(centre, 4.0, rgb_hex(0x202020));
}

}  // namespace zenvar
