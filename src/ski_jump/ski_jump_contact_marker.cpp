/*
 * Draws a ring and a disc around the node's own origin in one shared colour, so moving the node
 * moves both; only a real colour change requests a redraw.
 */
#include "src/ski_jump/ski_jump_contact_marker.h"

#include <cmath>
#include <utility>

#include "engine/core/math.h"
#include "engine/render/canvas.h"

namespace zenvar {

namespace {
using engine::PI;
}

SkiJumpContactMarker::SkiJumpContactMarker(std::string name) : engine::Node2D(std::move(name)) {}

void SkiJumpContactMarker::set_color(const engine::Color& color) {
    if (color != color_) {
        color_ = color;
        queue_redraw();
    }
}

// The ring first, then the disc over it.
void SkiJumpContactMarker::draw(engine::Canvas& canvas) {
    // A full circle of 24 segments takes 25 points, the last falling on the first at 2 PI to close
    // the ring.
    canvas.draw_arc({0.0, 0.0}, RING_RADIUS, 0.0, 2.0 * PI, color_, RING_WIDTH, RING_SEGMENTS + 1);
    canvas.draw_circle({0.0, 0.0}, DISC_RADIUS, color_);
}

}  // namespace zenvar
