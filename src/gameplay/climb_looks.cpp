/*
 * Supplies the climb's drawing functions and fixed settings to the interface through one table,
 * CLIMB_LOOKS. The portrait functions receive a pass with its canvas, centre and unit, and a look
 * that selects shapes and colours by id; the hub figure is drawn one layer at a time from a time
 * value. The trail's strokes and its finish share one path of five points. Sizes come in two
 * kinds, portrait units and raw pixels, and the two must not be mixed up. No state is kept between
 * calls.
 */
#include "src/gameplay/climb_looks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/data/event_table.h"
#include "src/gameplay/portrait_climb_robot.h"
#include "src/ui/game_ui.h"
#include "src/ui/portrait/portrait_headwear.h"
#include "src/ui/thumbnails/thumbnail_rewards.h"
#include "src/ui/thumbnails/thumbnail_skins.h"
#include "src/ui/thumbnails/thumbnail_trails.h"

namespace zenvar {

using engine::Color;
using engine::Json;
using engine::PI;
using engine::Vector2;
using Layer = ModeHubFigure::Layer;

namespace {

// The trail's path in portrait units, from its far end at the lower left to just beside the
// figure. draw_climb_finish uses the first point as its origin, so moving that point moves the
// ornaments too.
constexpr std::array<Vector2, 5> CLIMB_TRAIL = {
    {{-126.0, 64.0}, {-95.0, 51.0}, {-66.0, 29.0}, {-35.0, 17.0}, {-12.0, 7.0}}};
constexpr Color NOZZLE_DARK = rgb_hex(0x0B173D);
constexpr Color CLIMBER_BALL = rgb_hex(0xdffbff);
constexpr Color GOLD_ARROW = rgb_hex(0xffe286);

// With y downward, growing angles turn clockwise on screen: PI / 2 gives the point straight below
// the centre.
Vector2 on_circle(double radius, double angle) {
    return Vector2{std::cos(angle), std::sin(angle)} * radius;
}

// Stroke widths of the climb trail are pixels: a pen at C with positions in units.
void climb_stroke(const PortraitPass& pass, double width_px, const Color& color,
                  Vector2 shift = {}) {
    std::array<Vector2, CLIMB_TRAIL.size()> points;
    for (size_t i = 0; i < points.size(); ++i) {
        // The shift is added before scaling, so it is in units while width_px stays in pixels.
        // With centre (100, 100) and unit 0.5, the first point lands at (37, 132).
        points[i] = pass.center + (CLIMB_TRAIL[i] + shift) * pass.unit;
    }
    engine::StrokeStyle style;
    style.cap = engine::LineCap::Round;
    style.joint = engine::LineJoint::Round;
    pass.canvas.draw_polyline(points, color, width_px, style);
}

// Adds the ornament of the trail's id on top of the strokes. An id that matches no branch gets
// none and keeps the bare strokes.
void draw_climb_finish(const PortraitPass& pass, const PortraitLook& look) {
    const std::string& id = look.trail_id;
    const Color& end = look.trail_end_color;
    // The far end of the trail is kept both as a pixel position and as a pen. Offsets added to
    // p_px stay the same number of pixels at any portrait size, while those given to p scale with
    // the unit.
    const Vector2 p_px = pass.center + CLIMB_TRAIL[0] * pass.unit;
    const PortraitPen p(pass.canvas, p_px, pass.unit);
    if (id == "trail_comet") {
        // The dots run from the trail's end toward the figure, shrinking and fading: the last, i =
        // 4, sits at (56, -16) pixels with radius 1.9 and opacity 0.36.
        for (int i = 0; i < 5; ++i) {
            pass.canvas.draw_circle(p_px + Vector2{14.0 * i, -4.0 * i}, 3.5 - 0.4 * i,
                                    at_opacity(end, static_cast<float>(0.76 - 0.1 * i)));
        }
    } else if (id == "trail_ember") {
        for (const Vector2 o : {Vector2{8.0, -25.0}, Vector2{38.0, 8.0}, Vector2{69.0, -18.0}}) {
            draw_spark(pass.canvas, p_px + o, 6.0, rgb_hex(0xFFB04D));
        }
    } else if (id == "trail_rainbow") {
        // climb_stroke takes its width in pixels, so 2.4 units must be multiplied here; the shifts
        // of 5 are scaled inside it. The lines lie 5 units apart vertically.
        const double u = pass.unit;
        climb_stroke(pass, 2.4 * u, rgb_hex(0xFF72C7), {0.0, -5.0});
        climb_stroke(pass, 2.4 * u, rgb_hex(0xFFE66D));
        climb_stroke(pass, 2.4 * u, rgb_hex(0x6FFFF1), {0.0, 5.0});
    } else if (id == "trail_void" || id == "trail_nightfall") {
        for (const Vector2 o : {Vector2{15.0, -22.0}, Vector2{50.0, 7.0}, Vector2{82.0, -17.0}}) {
            p.disc(o, 4.0, rgb_hex(0xB69CFF));
        }
    } else if (id == "trail_breeze") {
        for (const Vector2 o : {Vector2{17.0, -17.0}, Vector2{49.0, 6.0}, Vector2{79.0, -14.0}}) {
            p.arc(o, 8.0, -1.0, 1.4, 2.0, rgb_hex(0xE8FDFF));
        }
    } else if (id == "trail_premium_quantum") {
        for (const Vector2 o : {Vector2{14.0, -21.0}, Vector2{46.0, 7.0}, Vector2{78.0, -16.0}}) {
            p.disc(o, 7.0, at_opacity(end, 0.2f));
            p.disc(o, 3.0, rgb_hex(0xE5FFFB));
        }
    } else if (id == "trail_premium_solar") {
        for (const Vector2 o : {Vector2{15.0, -24.0}, Vector2{47.0, 8.0}, Vector2{81.0, -18.0}}) {
            p.spark(o, 7.0, rgb_hex(0xFFE46B));
        }
    } else if (id.starts_with(PortraitLook::PREMIUM_TRAIL_PREFIX)) {
        // The prefix is tested after the full ids, because a premium trail with a branch of its
        // own would otherwise end up here. The sparks take the trail's end colour.
        for (const Vector2 o : {Vector2{14.0, -22.0}, Vector2{47.0, 7.0}, Vector2{80.0, -17.0}}) {
            p.spark(o, 6.0, end);
        }
    }
}

// Layers the trail from a wide, faint glow to a narrow, strong core, so each stroke leaves the
// edges of the wider ones visible. A w of 10 pixels gives widths 32, 20, 10 and 3.
void draw_climb_trail(const PortraitPass& pass, const PortraitLook& look) {
    const double w = look.trail_width * pass.unit;
    const Color& start = look.trail_start_color;
    const Color& end = look.trail_end_color;
    // The 22 and 10 are pixels added to a scaled width, so the glow remains even for a trail of
    // width 0. The middle stroke is then skipped and the core drawn at its minimum of 2 pixels.
    climb_stroke(pass, w + 22.0, at_opacity(end, 0.09f));
    climb_stroke(pass, w + 10.0, at_opacity(start, 0.24f));
    if (w > 0.0) {
        climb_stroke(pass, w, at_opacity(end, 0.76f));
    }
    climb_stroke(pass, std::max(2.0, 0.3 * w), at_opacity(start, 0.82f));
    draw_climb_finish(pass, look);
}

// The climb robot's accessory, by the first word its id contains.
void draw_accessory(const PortraitPen& pen, const std::string& id, const Color& c) {
    // The tests run in order and the first match ends them, so an id holding two of these words
    // gets the earlier shape. An id with none of them draws nothing.
    if (id_contains(id, "winglets")) {
        for (double s : {-1.0, 1.0}) {
            pen.polygon({{s * 30.0, 14.0}, {s * 60.0, 3.0}, {s * 49.0, 29.0}},
                        at_opacity(c, 0.86f));
        }
    } else if (id_contains(id, "star_fins")) {
        for (double s : {-1.0, 1.0}) {
            pen.polygon({{s * 28.0, 8.0}, {s * 66.0, -12.0}, {s * 53.0, 25.0}},
                        at_opacity(c, 0.9f));
            pen.disc({s * 61.0, -8.0}, 5.0, lighten(c, 0.25f));
        }
    } else if (id_contains(id, "thruster")) {
        for (double s : {-1.0, 1.0}) {
            pen.disc({s * 22.0, 48.0}, 9.0, NOZZLE_DARK);
            pen.disc({s * 22.0, 48.0}, 5.0, c);
        }
    } else if (id_contains(id, "cloud_ring")) {
        // Sine is positive between 0.1 and PI - 0.1, so this is the lower half of a ring, sagging
        // below the figure.
        pen.arc({0.0, 30.0}, 62.0, 0.1, PI - 0.1, 7.0, at_opacity(c, 0.7f));
    } else if (id_contains(id, "orbit_pack")) {
        pen.arc({}, 65.0, -0.8, 2.6, 5.0, at_opacity(c, 0.72f));
        // (52, -39) is exactly 65 from the centre, so the disc sits on the arc; a new radius needs
        // a new position.
        pen.disc({52.0, -39.0}, 7.0, lighten(c, 0.25f));
    } else if (id_contains(id, "strato_guard")) {
        pen.arc({}, 75.0, -2.8, -0.35, 8.0, at_opacity(c, 0.72f));
        pen.arc({}, 65.0, -2.75, -0.4, 3.0, at_opacity(c, 0.25f));
    } else if (id_contains(id, "apex_core")) {
        pen.polygon({{0.0, 28.0}, {14.0, 44.0}, {0.0, 60.0}, {-14.0, 44.0}}, at_opacity(c, 0.9f));
        pen.disc({0.0, 44.0}, 5.0, Color::WHITE);
    } else if (id_contains(id, "hologram")) {
        pen.ring({}, 67.0, 3.0, at_opacity(c, 0.58f));
        for (int k = 0; k < 4; ++k) {
            // Quarter turns put the discs at the right, bottom, left and top of the ring.
            pen.disc(on_circle(67.0, k * PI / 2.0), 5.0, c);
        }
    } else if (id_contains(id, "celestial")) {
        pen.arc({}, 72.0, -0.35, 2.85, 4.0, at_opacity(c, 0.6f));
        // The outer two angles are the ends of the arc above and 1.25 is halfway between them, so
        // these change together with the arc.
        for (double angle : {-0.35, 1.25, 2.85}) {
            pen.disc(on_circle(72.0, angle), 6.0, lighten(c, 0.25f));
        }
    }
}

void draw_style_item(const PortraitPass& pass, const PortraitLook& look) {
    if (look.accessory_id != "up_accessory_none") {
        draw_accessory(PortraitPen(pass.canvas, pass.center, pass.unit), look.accessory_id,
                       look.accessory_color);
    }
}

void draw_up_arrow(const PortraitPass& pass, const PortraitLook& look) {
    const PortraitPen pen(pass.canvas, pass.center, pass.unit);
    pen.polygon({{0.0, -96.0},
                 {26.0, -70.0},
                 {10.0, -70.0},
                 {10.0, -46.0},
                 {-10.0, -46.0},
                 {-10.0, -70.0},
                 {-26.0, -70.0}},
                look.accent_color);
}

// Uncrowned, the climber shows the arrow of the climb over its head.
void draw_headwear(const PortraitPass& pass, const PortraitLook& look) {
    if (look.wears_crown()) {
        draw_portrait_crown(pass, look);
    } else {
        draw_up_arrow(pass, look);
    }
}

// An arrow pointing up from `base`, `length` long with a head `head_width` wide.
void up_arrow(const PortraitPen& pen, Vector2 base, double length, double head_width,
              double stem_width, const Color& color) {
    // The stem stops inside the head so that no gap shows between them. For the hub's arrow the
    // head is 20.8 high and the stem ends 16.64 below the tip, an overlap of 4.16.
    const double head_height = 0.8 * head_width;
    const Vector2 tip = base - Vector2{0.0, length};
    pen.line(base, tip + Vector2{0.0, head_height * 0.8}, stem_width, color);
    pen.polygon({tip, tip + Vector2{0.5 * head_width, head_height},
                 tip + Vector2{-0.5 * head_width, head_height}},
                color);
}

void draw_hub_figure(const PortraitPen& pen, Layer layer, const Color& accent,
                     const Color& secondary, double t) {
    (void)secondary;
    // Draws just the layer asked for, so the moving ball can be drawn apart from the bars and the
    // arrow.
    if (layer == Layer::Back) {
        for (int i = 0; i < 5; ++i) {
            // Five bars climb 29 units at a time, each 7 shorter and more opaque than the one
            // below. The sine staggers them sideways: the lowest is centred, the top one sits
            // about 16 units to the right.
            const double y = 58.0 - 29.0 * i;
            const double half = 0.5 * (82.0 - 7.0 * i);
            const double shift = 19.0 * std::sin(2.1 * i);
            pen.line({shift - half, y}, {shift + half, y}, 7.0,
                     at_opacity(accent, static_cast<float>(0.34 + 0.1 * i)));
        }
    } else if (layer == Layer::Moving) {
        // The ball rises 55 units, from y = 44 toward -11, then jumps back and starts over each
        // time t grows by 2.75. At t = 3 the remainder is 5 and y is 39.
        const Vector2 ball{-6.0, 44.0 - std::fmod(20.0 * t, 55.0)};
        pen.disc(ball, 14.0, accent);
        pen.disc(ball, 12.0, CLIMBER_BALL);
    } else {
        up_arrow(pen, {56.0, 47.0}, 94.0, 26.0, 8.0, GOLD_ARROW);
    }
}

// The climb's card shows its value and best alone.
std::string result_detail(const GameUI& ui, const Json& result) {
    (void)ui;
    (void)result;
    return "";
}

}  // namespace

// The drawing functions defined above are local to this source, so other code reaches them through
// this table. Designated initializers must follow the order in which EventLooks declares its
// fields. The extern declaration in the header gives this constant external linkage, which a const
// at namespace scope otherwise lacks.
const EventLooks CLIMB_LOOKS = {
    .code = CLIMB_EVENT_CODE,
    .portrait_figure = draw_mascot,
    .portrait_trail = draw_climb_trail,
    .portrait_style_item = draw_style_item,
    .portrait_headwear = draw_headwear,
    .hub_figure = draw_hub_figure,
    .skin_id_prefix = "",
    .thumbnail_skin = draw_thumbnail_climb_robot,
    .trail_id_prefix = "",
    .thumbnail_trail = draw_thumbnail_climb_trail,
    .thumbnail_crown = draw_thumbnail_plain_crown,
    .result_detail = result_detail,
    .hud = {.movement_hints = true,
            .zone_banner = {},
            .zone_key_prefix = "",
            .near_miss_toast = {},
            .hit_toast = {},
            .boost_toast = {}},
    .ranking_preview = {{12540, 11880, 10920, 9750, 8630}, 130},
};

}  // namespace zenvar
