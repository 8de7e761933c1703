/*
 * Animates a backdrop of stars and satellites over a separate still child. Star places and orbit
 * phases are generated once at construction, and each frame derives brightness and angles from
 * them and the clock, so no motion is accumulated between frames. The child receives the same
 * orbit radii and uses the same centre function, which keeps the satellites on the painted paths.
 */
#include "src/ui/hub/world_hub_background.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/data/draw_depth.h"
#include "src/ui/backdrop_drawing.h"
#include "src/ui/hub/world_hub_sky.h"

namespace zenvar {

using backdrop::PI;
using engine::Canvas;
using engine::Color;
using engine::Vector2;

namespace {

constexpr Color STAR_COLOR(0.72f, 0.9f, 1.0f);
constexpr double SATELLITE_RADIUS_PX = 3.5;

}  // namespace

WorldHubBackground::WorldHubBackground(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
    // This must come before the radii are collected below, since it fills orbits_; with the order
    // swapped the sky would receive an empty list.
    make_decorations();
    sky_ = make_child<WorldHubSky>();
    sky_->set_z_index(draw_depth::BENEATH_PARENT);
    std::vector<double> radii;
    for (const Orbit& orbit : orbits_) {
        radii.push_back(orbit.radius_fraction);
    }
    sky_->set_orbit_radii(std::move(radii));
    // The game sizes its backdrops directly, outside any layout pass.
    resized.connect(this, [this] { sky_->set_size(size()); });
}

void WorldHubBackground::make_decorations() {
    // Stars and phases share one generator, so the order and number of draws are part of the
    // result. Another draw per star, or a different star count, would also change every orbit's
    // phase.
    engine::Rng rng(DECORATION_SEED);
    stars_.resize(STAR_COUNT);
    for (Star& s : stars_) {
        s.x = rng.randf_range(0.0, 1.0);
        s.y = rng.randf_range(0.0, 1.0);
        s.radius_px = rng.randf_range(0.8, 2.4);
    }
    orbits_.resize(ORBIT_COUNT);
    for (int k = 0; k < ORBIT_COUNT; ++k) {
        // The radii run from 0.58 to 1.06 of the width.
        orbits_[k].radius_fraction = 0.58 + 0.12 * k;
        orbits_[k].phase = rng.randf_range(0.0, 2.0 * PI);
    }
}

Vector2 WorldHubBackground::orbit_centre(Vector2 size) {
    return {0.5 * size.x, 0.76 * size.y};
}

double WorldHubBackground::satellite_angle(const Orbit& orbit, double time_ms) {
    // The sine is mapped to 0..1, so the angle swings between 1.13 and 1.87 PI and back in about
    // 39 s. With y pointing down this is the arc above the centre, 1.5 PI being straight up. The
    // range stays inside the 1.08 to 1.92 PI that the sky paints, so a satellite never leaves its
    // path's ends.
    return 1.13 * PI + 0.74 * PI * (std::sin(time_ms * 0.00016 + orbit.phase) + 1.0) / 2.0;
}

void WorldHubBackground::process(double delta) {
    (void)delta;
    if (is_visible_in_tree()) {
        queue_redraw();
    }
}

void WorldHubBackground::draw(Canvas& canvas) {
    if (size().x <= 0.0 || size().y <= 0.0) {
        return;
    }
    const double now_ms =
        tree() != nullptr ? static_cast<double>(tree()->clock().monotonic_ms()) : 0.0;
    draw_stars(canvas, now_ms);
    draw_satellites(canvas, now_ms);
}

void WorldHubBackground::draw_stars(Canvas& canvas, double now_ms) const {
    const double w = size().x;
    const double h = size().y;
    for (size_t j = 0; j < stars_.size(); ++j) {
        const Star& s = stars_[j];
        // Opacity swings between 0.19 and 0.51 about every 13 s; the 1.9 radians per index keep
        // neighbouring stars out of step.
        const double opacity = 0.35 + 0.16 * std::sin(now_ms * 0.00048 + 1.9 * j);
        canvas.draw_circle({s.x * w, s.y * h}, s.radius_px,
                           Color(STAR_COLOR, static_cast<float>(opacity)));
    }
}

void WorldHubBackground::draw_satellites(Canvas& canvas, double now_ms) const {
    const double w = size().x;
    const Vector2 centre = orbit_centre(size());
    const Color satellite = rgb_hex(0xFFF0A1);
    for (const Orbit& orbit : orbits_) {
        // The radius is scaled by the width on both axes, so an orbit stays circular whatever the
        // widget's shape.
        const double angle = satellite_angle(orbit, now_ms);
        canvas.draw_circle(
            centre + Vector2{std::cos(angle), std::sin(angle)} * (orbit.radius_fraction * w),
            SATELLITE_RADIUS_PX, satellite);
    }
}

}  // namespace zenvar
