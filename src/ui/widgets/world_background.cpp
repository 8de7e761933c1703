/*
 * Keeps the climb's altitude and paints the sky that belongs to it. A new altitude sets the target
 * and the region at once; process then eases the shown altitude toward the target and asks for a
 * redraw only when something moves. Drawing blends a look for the shown altitude and paints its
 * layers from back to front. Decorations are made once in the constructor, and their movement is
 * computed from altitude and clock at each draw, so drawing changes no state.
 */
#include "src/ui/widgets/world_background.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "src/ui/backdrop_drawing.h"

namespace zenvar {

using engine::Canvas;
using engine::Color;
using engine::PI;
using engine::Vector2;

namespace {

// Layers whose blended weight is this small are not drawn at all.
constexpr double MIN_LAYER_WEIGHT = 0.005;
constexpr int GRADIENT_BANDS = 24;
// The sun sets along a straight path until this altitude and stays low above it.
constexpr double SUNSET_ALTITUDE_M = 680.0;
// Clouds wrap through a band this far beyond the top and bottom edges.
constexpr double CLOUD_MARGIN_PX = 110.0;
constexpr int AURORA_POINTS = 20;

constexpr Color SUN_GLOW(1.0f, 0.72f, 0.32f);
constexpr Color SUN_CORE(1.0f, 0.91f, 0.64f);
constexpr Color STAR_COLOR(0.76f, 0.9f, 1.0f);
constexpr Color CLOUD_COLOR(0.91f, 0.96f, 1.0f);
constexpr Color HORIZON_COLOR(0.2f, 0.62f, 1.0f);
constexpr Color LANE_COLOR(0.55f, 0.72f, 1.0f);

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

Color at(const Color& color, double opacity) {
    return Color(color, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

// The values are matched by position, and the weights are all doubles, so a changed field order in
// SkyLook would still compile and mix up layers. The blend in look_at depends on the same order.
SkyLook look_of(const AltitudeRegion& r) {
    return {r.top, r.bottom, r.clouds, r.stars, r.sun, r.horizon, r.aurora, r.dust};
}

}  // namespace

WorldBackground::WorldBackground(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
    // Clouds reach past the screen's edges; clipped to the screen, a sky at rest is small
    // enough to be kept as one picture.
    set_clip_children(true);
    make_decorations();
}

// The fixed seed gives the same sky each time. All decorations share one number sequence, so
// changing a count or the order of the calls also changes everything generated after it. Cloud
// centres may lie a tenth of the width outside either side, which lets clouds be cut by the
// screen's edge.
void WorldBackground::make_decorations() {
    engine::Rng rng(DECORATION_SEED);
    stars_.resize(STAR_COUNT);
    for (Star& s : stars_) {
        s.x = rng.randf_range(0.0, 1.0);
        s.y = rng.randf_range(0.0, 1.0);
        s.radius_px = rng.randf_range(0.8, 2.8);
    }
    clouds_.resize(CLOUD_COUNT);
    for (Cloud& c : clouds_) {
        c.x = rng.randf_range(-0.1, 1.1);
        c.y = rng.randf_range(0.0, 1.0);
        c.scale = rng.randf_range(0.65, 1.5);
    }
    dust_.resize(DUST_COUNT);
    for (DustMote& d : dust_) {
        d.x = rng.randf_range(0.0, 1.0);
        d.y = rng.randf_range(0.0, 1.0);
        d.length = rng.randf_range(1.0, 4.0);
    }
}

void WorldBackground::set_altitude(int64_t altitude_m) {
    target_altitude_m_ = static_cast<double>(std::max<int64_t>(altitude_m, 0));
    // The region follows the target, not the shown altitude: going from 100 to 130 m announces
    // CLOUD SEA while the sky is still easing upward. The index is stored before the signal goes
    // out, so a handler that asks for the region name gets the new one.
    const int region = region_index_at(target_altitude_m_);
    if (region != region_index_) {
        region_index_ = region;
        region_changed.emit(std::string(ALTITUDE_REGIONS[region].name));
    }
}

void WorldBackground::reset_altitude() {
    target_altitude_m_ = 0.0;
    shown_altitude_m_ = 0.0;
    region_index_ = 0;
    // The redraw must be requested here: process compares the altitude only with its value at the
    // start of the same frame, so it would not notice this jump.
    queue_redraw();
}

std::string WorldBackground::get_region_name() const {
    return std::string(ALTITUDE_REGIONS[region_index_].name);
}

int WorldBackground::region_index_at(double altitude_m) {
    int index = 0;
    // Keeps the last match, which is right only while the table is sorted by rising start. An
    // altitude of 340 gives index 2, 339.9 gives 1, and one below the first start keeps 0.
    for (int i = 0; i < static_cast<int>(ALTITUDE_REGIONS.size()); ++i) {
        if (ALTITUDE_REGIONS[i].start_m <= altitude_m) {
            index = i;
        }
    }
    return index;
}

SkyLook WorldBackground::look_at(double altitude_m) {
    const int i = region_index_at(altitude_m);
    const AltitudeRegion& current = ALTITUDE_REGIONS[i];
    if (i + 1 >= static_cast<int>(ALTITUDE_REGIONS.size())) {
        return look_of(current);
    }
    const AltitudeRegion& next = ALTITUDE_REGIONS[i + 1];
    const double span = std::max(next.transition_m, 1.0);
    // The blend ends exactly at the next region's start. For CLOUD SEA it runs from 25 to 120 m;
    // at 72.5 m t is 0.5 and the cloud weight is 0.61, halfway from 0.22 to 1. A transition must
    // not be longer than the region below it, or t would already be above 0 at that region's start
    // and the sky would jump there.
    const double t = backdrop::smoothstep(next.start_m - span, next.start_m, altitude_m);
    const auto tf = static_cast<float>(t);
    return {current.top.lerp(next.top, tf),      current.bottom.lerp(next.bottom, tf),
            mix(current.clouds, next.clouds, t), mix(current.stars, next.stars, t),
            mix(current.sun, next.sun, t),       mix(current.horizon, next.horizon, t),
            mix(current.aurora, next.aurora, t), mix(current.dust, next.dust, t)};
}

// Only the stars and the aurora move with the clock; the rest of the sky follows the shown
// altitude, so a sky at rest below the stars is drawn once and kept.
void WorldBackground::process(double delta) {
    const double before_m = shown_altitude_m_;
    if (delta > 0.0) {
        // The exponential makes the easing independent of the frame rate: after one second about 9
        // % of the distance is left, whether it took 30 frames or 120.
        const double weight = 1.0 - std::exp(-EASING_RATE_PER_S * delta);
        shown_altitude_m_ += (target_altitude_m_ - shown_altitude_m_) * weight;
        if (std::abs(target_altitude_m_ - shown_altitude_m_) < SETTLED_ALTITUDE_M) {
            shown_altitude_m_ = target_altitude_m_;
        }
    }
    const SkyLook look = look_at(shown_altitude_m_);
    // Uses the same threshold as draw, so a layer too faint to be drawn causes no redraws. Another
    // layer that is made to move with the clock must be added to this test, or it would stand
    // still once the altitude settles.
    const bool moves_with_clock = look.stars > MIN_LAYER_WEIGHT || look.aurora > MIN_LAYER_WEIGHT;
    if (moves_with_clock || shown_altitude_m_ != before_m) {
        queue_redraw();
    }
}

double WorldBackground::time_ms() const {
    // Outside a tree there is no clock; time 0 still gives the stars and the aurora a valid, fixed
    // phase.
    return tree() != nullptr ? static_cast<double>(tree()->clock().monotonic_ms()) : 0.0;
}

void WorldBackground::draw(Canvas& canvas) {
    if (size().x <= 0.0 || size().y <= 0.0) {
        return;
    }
    const SkyLook look = look_at(shown_altitude_m_);
    const double now_ms = time_ms();
    // The order of the calls is the depth order: clouds pass in front of the sun and stars, and
    // the lanes lie over everything. The lanes have no threshold, because they keep a faint
    // opacity even without stars.
    draw_gradient(canvas, look);
    if (look.sun > MIN_LAYER_WEIGHT) {
        draw_sun(canvas, look.sun);
    }
    if (look.stars > MIN_LAYER_WEIGHT) {
        draw_stars(canvas, look.stars, now_ms);
    }
    if (look.clouds > MIN_LAYER_WEIGHT) {
        draw_clouds(canvas, look.clouds);
    }
    if (look.horizon > MIN_LAYER_WEIGHT) {
        draw_horizon(canvas, look.horizon);
    }
    if (look.aurora > MIN_LAYER_WEIGHT) {
        draw_aurora(canvas, look.aurora, now_ms);
    }
    if (look.dust > MIN_LAYER_WEIGHT) {
        draw_dust(canvas, look.dust);
    }
    draw_lanes(canvas, look.stars);
}

void WorldBackground::draw_gradient(Canvas& canvas, const SkyLook& look) const {
    const double w = size().x;
    // Each band is one pixel taller than an even share, and the bands are stacked by that height,
    // so together they reach 24 px past the bottom edge, where clipping cuts them. At a height of
    // 1920 a band is 81 px and the last one spans 1863 to 1944.
    const double band_h = size().y / GRADIENT_BANDS + 1.0;
    for (int k = 0; k < GRADIENT_BANDS; ++k) {
        const double t =
            backdrop::smoothstep(0.0, 1.0, k / static_cast<double>(GRADIENT_BANDS - 1));
        backdrop::fill_band(canvas, {0.0, k * band_h, w, band_h},
                            look.top.lerp(look.bottom, static_cast<float>(t)));
    }
}

void WorldBackground::draw_sun(Canvas& canvas, double weight) const {
    const double w = size().x;
    const double h = size().y;
    const double p = std::clamp(shown_altitude_m_ / SUNSET_ALTITUDE_M, 0.0, 1.0);
    // At 340 m the sun is halfway, at 0.495 of the width and 0.42 of the height. The path ends at
    // 680 m, where NIGHT SKY starts with a sun weight of 0, so the sun has faded out when it gets
    // there.
    const Vector2 centre = Vector2{0.76 * w, 0.18 * h}.lerp({0.23 * w, 0.66 * h}, p);
    // The circles go from widest to smallest, so their thin opacities add up toward the bright
    // core.
    canvas.draw_circle(centre, 78.0, at(SUN_GLOW, weight * 0.035));
    canvas.draw_circle(centre, 62.0, at(SUN_GLOW, weight * 0.067));
    canvas.draw_circle(centre, 48.0, at(SUN_GLOW, weight * 0.095));
    canvas.draw_circle(centre, 31.0, at(SUN_CORE, weight * 0.88));
}

void WorldBackground::draw_stars(Canvas& canvas, double weight, double now_ms) const {
    const double w = size().x;
    const double h = size().y;
    // Bigger stars slide down faster as the climber rises.
    const double drift = backdrop::fraction(shown_altitude_m_ * 0.00009);
    for (size_t j = 0; j < stars_.size(); ++j) {
        const Star& s = stars_[j];
        // The radius sets the speed: at 1000 m a star of radius 2.8 has moved about 0.043 of the
        // height and one of 0.8 about 0.028. The fraction brings a star that leaves the bottom
        // back in at the top.
        const double y = backdrop::fraction(s.y + drift * (0.25 + 0.08 * s.radius_px));
        // Opacity swings between 0.33 and 0.83 over about 25 seconds; the offset per index keeps
        // the stars from pulsing together.
        const double twinkle = 0.58 + 0.25 * std::sin(now_ms * 0.00025 + 1.7 * j);
        canvas.draw_circle({s.x * w, y * h}, s.radius_px, at(STAR_COLOR, weight * twinkle));
    }
}

void WorldBackground::draw_clouds(Canvas& canvas, double weight) const {
    const double w = size().x;
    const double h = size().y;
    const double wrap_h = h + 2.0 * CLOUD_MARGIN_PX;
    const double shift = backdrop::wrap(shown_altitude_m_ * 0.73, wrap_h);
    for (const Cloud& c : clouds_) {
        const double r = 42.0 * c.scale;
        // Wrapping over the taller range and then subtracting the margin puts centres between -110
        // and the height plus 110. The largest cloud reaches 63 px from its centre, so passing
        // from the bottom to the top happens out of sight.
        const Vector2 centre{
            c.x * w,
            backdrop::wrap(c.y * h + shift * (0.35 + 0.18 * c.scale), wrap_h) - CLOUD_MARGIN_PX};
        const Color color = at(CLOUD_COLOR, weight * (0.08 + 0.035 * c.scale));
        canvas.draw_circle(centre + Vector2{-0.55 * r, 6.0}, 0.68 * r, color);
        canvas.draw_circle(centre, r, color);
        canvas.draw_circle(centre + Vector2{0.62 * r, 9.0}, 0.72 * r, color);
        canvas.draw_rect({centre.x - 1.15 * r, centre.y + 3.0, 2.3 * r, 0.66 * r}, color);
    }
}

void WorldBackground::draw_horizon(Canvas& canvas, double weight) const {
    const double w = size().x;
    // The centre lies below the screen, so only the top of a large circle shows: at 1080 x 1920 it
    // is at y 2726 with a radius of 1134, which puts the crest near y 1592. The further rings grow
    // outward and get fainter.
    const Vector2 centre{0.5 * w, 1.42 * size().y};
    constexpr double RADIUS_STEPS_PX[] = {0.0, 9.0, 18.0, 31.0};
    constexpr double OPACITIES[] = {0.34, 0.286, 0.232, 0.154};
    const double from = 189.0 * PI / 180.0;
    const double to = 351.0 * PI / 180.0;
    for (int i = 0; i < 4; ++i) {
        canvas.draw_arc(centre, 1.05 * w + RADIUS_STEPS_PX[i], from, to,
                        at(HORIZON_COLOR, weight * OPACITIES[i]), 8.0);
    }
}

void WorldBackground::draw_aurora(Canvas& canvas, double weight, double now_ms) const {
    const double w = size().x;
    const double h = size().y;
    const Color colors[] = {rgb_hex(0x68FFD0), rgb_hex(0x8F8DFF), rgb_hex(0xFF78DC)};
    constexpr double OPACITIES[] = {0.13, 0.11, 0.09};
    constexpr double WIDTHS_PX[] = {18.0, 15.0, 12.0};
    std::array<Vector2, AURORA_POINTS> points;
    for (int b = 0; b < 3; ++b) {
        for (int k = 0; k < AURORA_POINTS; ++k) {
            const double wave = std::sin(0.62 * k + now_ms * 0.00018 + b) * (34.0 + 9.0 * b);
            // Dividing by one less than the point count puts the last point on the right edge. The
            // three ribbons rest at 0.2, 0.32 and 0.44 of the height and swing by 34, 43 and 52
            // px.
            points[k] = {w * k / (AURORA_POINTS - 1), h * (0.2 + 0.12 * b) + wave};
        }
        canvas.draw_polyline(points, at(colors[b], weight * OPACITIES[b]), WIDTHS_PX[b]);
    }
}

void WorldBackground::draw_dust(Canvas& canvas, double weight) const {
    const double w = size().x;
    const double h = size().y;
    const Color violet = at(rgb_hex(0xD8A8FF), weight * 0.32);
    const Color cyan = at(rgb_hex(0x84E9FF), weight * 0.32);
    for (size_t j = 0; j < dust_.size(); ++j) {
        const DustMote& d = dust_[j];
        // Longer streaks fall faster, which gives depth: at 3000 m one of length 4 has moved 24 px
        // and one of length 1 only 6 px.
        const double y = backdrop::wrap(d.y * h + shown_altitude_m_ * 0.002 * d.length, h);
        canvas.draw_line({d.x * w, y}, {d.x * w, y + 4.0 * d.length}, j % 3 == 0 ? violet : cyan,
                         0.65 * d.length);
    }
}

void WorldBackground::draw_lanes(Canvas& canvas, double star_weight) const {
    const double w = size().x;
    const double h = size().y;
    // Opacity doubles from 0.035 to 0.07 as the stars come out.
    const Color color = at(LANE_COLOR, 0.035 + 0.035 * star_weight);
    for (double x : {0.18 * w, 0.5 * w, 0.82 * w}) {
        canvas.draw_line({x, 0.0}, {x, h}, color, 2.0);
    }
}

}  // namespace zenvar
