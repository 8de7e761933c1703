/*
 * Paints the animated sky behind a full-rect control: gradient, stars, planet rim, orbits with
 * satellites, then vertical lanes, from back to front. The constructor rolls the random layout
 * once from a fixed seed and keeps positions as fractions of the control's size, so a resize needs
 * no rebuild. After that no stored state moves: process() asks for a repaint, and draw() derives
 * star brightness and satellite places from one reading of the clock.
 */
#include "src/ui/world_hub_background.h"

#include <cmath>

#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/ui/backdrop_drawing.h"

namespace zenvar {

using backdrop::PI;
using engine::Canvas;
using engine::Color;
using engine::Vector2;

namespace {

constexpr int GRADIENT_BANDS = 28;
constexpr Color STAR_COLOR(0.72f, 0.9f, 1.0f);
constexpr Color RIM_COLOR(0.28f, 0.78f, 1.0f);
constexpr Color ORBIT_COLOR(0.73f, 0.48f, 1.0f, 0.055f);
constexpr Color LANE_COLOR(0.44f, 0.72f, 1.0f, 0.025f);
constexpr double SATELLITE_RADIUS_PX = 3.5;

}  // namespace

WorldHubBackground::WorldHubBackground(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
    make_decorations();
}

// The order of the random draws matters: three for each star, then one for each orbit. One more
// star or star field would shift the phases of the orbits too.
void WorldHubBackground::make_decorations() {
    engine::Rng rng(DECORATION_SEED);
    stars_.resize(STAR_COUNT);
    for (Star& s : stars_) {
        s.x = rng.randf_range(0.0, 1.0);
        s.y = rng.randf_range(0.0, 1.0);
        s.radius_px = rng.randf_range(0.8, 2.4);
    }
    orbits_.resize(ORBIT_COUNT);
    for (int k = 0; k < ORBIT_COUNT; ++k) {
        orbits_[k].radius_fraction = 0.58 + 0.12 * k;
        orbits_[k].phase = rng.randf_range(0.0, 2.0 * PI);
    }
}

Vector2 WorldHubBackground::orbit_centre(Vector2 size) {
    return {0.5 * size.x, 0.76 * size.y};
}

// The sine is mapped from -1..1 to 0..1, so the angle swings between 1.13 pi and 1.87 pi and back
// in about 39 s. It stays inside the arc that draw_orbits() strokes, 1.08 pi to 1.92 pi. A sine of
// 0 gives 1.5 pi, straight above the centre, because y grows downwards.
double WorldHubBackground::satellite_angle(const Orbit& orbit, double time_ms) {
    return 1.13 * PI + 0.74 * PI * (std::sin(time_ms * 0.00016 + orbit.phase) + 1.0) / 2.0;
}

void WorldHubBackground::process(double delta) {
    (void)delta;
    // Skipping hidden frames loses nothing: the animation follows the clock, not a sum of deltas.
    if (is_visible_in_tree()) {
        queue_redraw();
    }
}

void WorldHubBackground::draw(Canvas& canvas) {
    if (size().x <= 0.0 || size().y <= 0.0) {
        return;
    }
    // Outside a tree there is no clock, so the picture is that of time 0.
    const double now_ms =
        tree() != nullptr ? static_cast<double>(tree()->clock().monotonic_ms()) : 0.0;
    draw_gradient(canvas);
    draw_stars(canvas, now_ms);
    draw_planet_rim(canvas);
    draw_orbits(canvas, now_ms);
    draw_lanes(canvas);
}

void WorldHubBackground::draw_gradient(Canvas& canvas) const {
    const double w = size().x;
    const double h = size().y;
    const Color top = rgb_hex(0x05091D);
    const Color bottom = rgb_hex(0x16265B);
    // Neighbouring bands overlap slightly.
    const double band_h = h / GRADIENT_BANDS + 2.0;
    for (int k = 0; k < GRADIENT_BANDS; ++k) {
        const double t = k / static_cast<double>(GRADIENT_BANDS - 1);
        backdrop::fill_band(
            canvas, {0.0, t * h, w, band_h},
            top.lerp(bottom, static_cast<float>(backdrop::smoothstep(0.0, 1.0, t))));
    }
}

void WorldHubBackground::draw_stars(Canvas& canvas, double now_ms) const {
    const double w = size().x;
    const double h = size().y;
    for (size_t j = 0; j < stars_.size(); ++j) {
        const Star& s = stars_[j];
        // Opacity swings between 0.19 and 0.51 in about 13 s; the 1.9 radians per index keep
        // neighbours in the list out of step.
        const double opacity = 0.35 + 0.16 * std::sin(now_ms * 0.00048 + 1.9 * j);
        canvas.draw_circle({s.x * w, s.y * h}, s.radius_px,
                           Color(STAR_COLOR, static_cast<float>(opacity)));
    }
}

void WorldHubBackground::draw_planet_rim(Canvas& canvas) const {
    const double w = size().x;
    const Vector2 centre{0.5 * w, 0.72 * size().y};
    // The base radius grows with the width but the steps are fixed pixels: at 720 wide the arcs
    // lie at 302.4, 315.4 and 330.4, fainter outwards.
    constexpr double RADIUS_STEPS_PX[] = {0.0, 13.0, 28.0};
    constexpr float OPACITIES[] = {0.16f, 0.1236f, 0.0816f};
    for (int i = 0; i < 3; ++i) {
        canvas.draw_arc(centre, 0.42 * w + RADIUS_STEPS_PX[i], 1.05 * PI, 1.95 * PI,
                        Color(RIM_COLOR, OPACITIES[i]), 5.0);
    }
}

void WorldHubBackground::draw_orbits(Canvas& canvas, double now_ms) const {
    const double w = size().x;
    const Vector2 centre = orbit_centre(size());
    const Color satellite = rgb_hex(0xFFF0A1);
    for (const Orbit& orbit : orbits_) {
        const double radius = orbit.radius_fraction * w;
        canvas.draw_arc(centre, radius, 1.08 * PI, 1.92 * PI, ORBIT_COLOR, 2.0);
        const double angle = satellite_angle(orbit, now_ms);
        canvas.draw_circle(centre + Vector2{std::cos(angle), std::sin(angle)} * radius,
                           SATELLITE_RADIUS_PX, satellite);
    }
}

void WorldHubBackground::draw_lanes(Canvas& canvas) const {
    const double w = size().x;
    const double h = size().y;
    for (double x : {0.18 * w, 0.5 * w, 0.82 * w}) {
        canvas.draw_line({x, 0.0}, {x, h}, LANE_COLOR, 1.0);
    }
}

}  // namespace zenvar
