/*
 * Paints the still part of the backdrop from back to front: gradient, planet rim, orbit paths,
 * lanes. The gradient has to come first because it fills the area under the rest. Apart from the
 * size, the orbit radii are the sole input, and a change to either queues a redraw. Without radii
 * the other parts are still drawn.
 */
#include "src/ui/hub/world_hub_sky.h"

#include <utility>

#include "src/cosmetics/cosmetic_color.h"
#include "src/ui/backdrop_drawing.h"
#include "src/ui/hub/world_hub_background.h"

namespace zenvar {

using backdrop::PI;
using engine::Canvas;
using engine::Color;
using engine::Vector2;

namespace {

constexpr Color RIM_COLOR(0.28f, 0.78f, 1.0f);
constexpr Color ORBIT_COLOR(0.73f, 0.48f, 1.0f, 0.055f);
constexpr Color LANE_COLOR(0.44f, 0.72f, 1.0f, 0.025f);

}  // namespace

WorldHubSky::WorldHubSky() : Control("WorldHubSky") {
    set_mouse_filter(MouseFilter::Ignore);
    set_clip_contents(true);
    resized.connect(this, [this] { queue_redraw(); });
}

void WorldHubSky::set_orbit_radii(std::vector<double> radius_fractions) {
    // The list is compared by value before it is moved in, so handing over equal radii leaves the
    // kept picture alone.
    if (radius_fractions != orbit_radii_) {
        orbit_radii_ = std::move(radius_fractions);
        queue_redraw();
    }
}

void WorldHubSky::draw(Canvas& canvas) {
    if (size().x <= 0.0 || size().y <= 0.0) {
        return;
    }
    draw_gradient(canvas);
    draw_planet_rim(canvas);
    draw_orbit_paths(canvas);
    draw_lanes(canvas);
}

void WorldHubSky::draw_gradient(Canvas& canvas) const {
    const double w = size().x;
    const double h = size().y;
    const Color top = rgb_hex(0x05091D);
    const Color bottom = rgb_hex(0x16265B);
    // Neighbouring bands overlap slightly.
    const double band_h = h / GRADIENT_BANDS + 2.0;
    for (int k = 0; k < GRADIENT_BANDS; ++k) {
        // Dividing by the band count less one makes t run from exactly 0 to exactly 1, so both end
        // colours are reached. The count must therefore stay above 1, or the first step would
        // divide zero by zero.
        const double t = k / static_cast<double>(GRADIENT_BANDS - 1);
        backdrop::fill_band(
            canvas, {0.0, t * h, w, band_h},
            top.lerp(bottom, static_cast<float>(backdrop::smoothstep(0.0, 1.0, t))));
    }
}

void WorldHubSky::draw_planet_rim(Canvas& canvas) const {
    const double w = size().x;
    const Vector2 centre{0.5 * w, 0.72 * size().y};
    // The steps are pixels added to a radius that scales with the width, so the glow keeps its
    // thickness: at w = 400 the radii are 168, 181 and 196, each fainter than the last.
    constexpr double RADIUS_STEPS_PX[] = {0.0, 13.0, 28.0};
    constexpr float OPACITIES[] = {0.16f, 0.1236f, 0.0816f};
    for (int i = 0; i < 3; ++i) {
        canvas.draw_arc(centre, 0.42 * w + RADIUS_STEPS_PX[i], 1.05 * PI, 1.95 * PI,
                        Color(RIM_COLOR, OPACITIES[i]), 5.0);
    }
}

void WorldHubSky::draw_orbit_paths(Canvas& canvas) const {
    const double w = size().x;
    // The centre comes from the backdrop's function, as for the satellites; a separate copy of the
    // numbers could drift and pull them off the paths.
    const Vector2 centre = WorldHubBackground::orbit_centre(size());
    for (double radius_fraction : orbit_radii_) {
        canvas.draw_arc(centre, radius_fraction * w, 1.08 * PI, 1.92 * PI, ORBIT_COLOR, 2.0);
    }
}

void WorldHubSky::draw_lanes(Canvas& canvas) const {
    const double w = size().x;
    const double h = size().y;
    for (double x : {0.18 * w, 0.5 * w, 0.82 * w}) {
        canvas.draw_line({x, 0.0}, {x, h}, LANE_COLOR, 1.0);
    }
}

}  // namespace zenvar
