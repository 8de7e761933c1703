/*
 * Draws the dodge's trail, module, crown and hub card figure, and gathers them with borrowed craft
 * and thumbnail drawers in the table DODGE_LOOKS. The interface reaches the functions here through
 * that table. The portrait functions first test whether the item is worn, then pass on to a drawer
 * that picks shapes by words in the item's id. Shapes are given in figure units around a centre,
 * with y pointing down, and the pen scales them. Nothing is kept between calls, so motion comes
 * from the clock or time passed in.
 */
#include "src/dodge/dodge_looks.h"

#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/data/event_table.h"
#include "src/dodge/portrait_dodge_craft.h"
#include "src/ui/game_ui.h"
#include "src/ui/thumbnails/thumbnail_rewards.h"
#include "src/ui/thumbnails/thumbnail_skins.h"
#include "src/ui/thumbnails/thumbnail_trails.h"

namespace zenvar {

using engine::Color;
using engine::DEG;
using engine::Json;
using engine::PI;
using engine::Vector2;
using Layer = ModeHubFigure::Layer;

namespace {

// Fixed colours: gold replaces the crown's own colour for a world king, and the other four belong
// to the hub figure. The remaining parts take their colours from the look or the accent.
constexpr Color KING_GOLD = rgb_hex(0xFFD45E);
constexpr Color CANOPY = rgb_hex(0xfff3a6);
constexpr Color EXHAUST = rgb_hex(0x67e8ff);
constexpr Color MISSILE_TAIL = rgb_hex(0xff718f);
constexpr Color MISSILE_TIP = rgb_hex(0xfff0a1);

// The angle is in radians from +x. As y points down, a growing angle turns clockwise on the
// screen.
Vector2 on_circle(double radius, double angle) {
    return Vector2{std::cos(angle), std::sin(angle)} * radius;
}

// Plumes fanning down from the craft's nozzles, with the extras of the trail id.
void draw_dodge_engine_preview(const PortraitPass& pass, const PortraitLook& look) {
    const std::string& id = look.trail_id;
    const bool premium = id.starts_with(PortraitLook::PREMIUM_TRAIL_PREFIX);
    // The nozzle count is chosen apart from the extras below, so a premium plasma trail gets both
    // three nozzles and the plasma arcs.
    const int nozzles = (premium || id_contains(id, "afterburner")) ? 3 : 2;
    const double plume = premium ? 98.0 : 74.0;
    const double w = look.trail_width;
    const Color& end = look.trail_end_color;
    const PortraitPen pen(pass.canvas, pass.center, pass.unit);
    for (int i = 0; i < nozzles; ++i) {
        // Centres the row on x = 0: two nozzles sit at -11.5 and 11.5, three at -23, 0 and 23.
        const double x = (i - (nozzles - 1) / 2.0) * 23.0;
        const Vector2 nozzle{x, 51.0};
        // The tip lies 18% further out than its nozzle, so a plume from x = 23 ends at 27.14 while
        // a middle one stays straight.
        const Vector2 tip{1.18 * x, 51.0 + plume};
        // Glow, colour and white core share one line and go from wide to narrow, since each is
        // painted over the last. The core keeps at least 2 units: a width of 5 would give only
        // 1.2.
        pen.line(nozzle, tip, w + 16.0, at_opacity(end, 0.13f));
        pen.line(nozzle, tip, w, at_opacity(end, 0.82f));
        pen.line(nozzle, tip, std::max(2.0, 0.24 * w), Color::WHITE);
        pen.ring(nozzle, 7.0, 3.0, look.accent_color);
    }
    if (id_contains(id, "plasma") || id_contains(id, "quantum")) {
        for (double d : {82.0, 112.0, 142.0}) {
            // The angles run through the lower half, so each arc bulges away from the craft. Its
            // radius grows with the distance, from 22.92 at 82 to 26.52 at 142.
            pen.arc({0.0, d}, 18.0 + 0.06 * d, 0.15, PI - 0.15, 3.0, at_opacity(end, 0.64f));
        }
    } else if (id_contains(id, "solar") || id_contains(id, "afterburner")) {
        for (const Vector2 p : {Vector2{-31.0, 92.0}, Vector2{28.0, 122.0}, Vector2{-9.0, 151.0}}) {
            pen.spark(p, 5.0, end);
        }
    }
}

void draw_trail(const PortraitPass& pass, const PortraitLook& look) {
    // The width has to be tested too: at zero the glow would still be 16 units wide and the core
    // 2.
    if (look.trail_id != "dodge_trail_none" && look.trail_width > 0.0) {
        draw_dodge_engine_preview(pass, look);
    }
}

// The dodge craft's module, by the first word its id contains.
void draw_module(const PortraitPen& pen, const std::string& id, const Color& c) {
    // The order of the tests matters when an id contains two of these words. An id with none of
    // them draws nothing.
    if (id_contains(id, "winglets")) {
        for (double s : {-1.0, 1.0}) {
            pen.line({s * 48.0, 12.0}, {s * 76.0, 22.0}, 7.0, c);
        }
    } else if (id_contains(id, "armor")) {
        // Negative angles lie above the centre, so this arc passes over the craft from its left to
        // just below its right side.
        pen.arc({}, 73.0, -2.75, 0.35, 8.0, at_opacity(c, 0.62f));
    } else if (id_contains(id, "reactor")) {
        pen.disc({}, 23.0, at_opacity(c, 0.22f));
        pen.ring({}, 20.0, 5.0, c);
        pen.disc({}, 7.0, Color::WHITE);
    } else if (id_contains(id, "radar")) {
        const Vector2 dish{0.0, -74.0};
        pen.ring(dish, 18.0, 4.0, c);
        pen.line(dish, dish + Vector2{14.0, -9.0}, 3.0, lighten(c, 0.25f));
    } else if (id_contains(id, "ace")) {
        for (double s : {-1.0, 1.0}) {
            pen.ring({s * 49.0, 18.0}, 16.0, 4.0, at_opacity(c, 0.76f));
        }
    } else if (id_contains(id, "jammer")) {
        for (double s : {-1.0, 1.0}) {
            const Vector2 emitter{s * 57.0, -2.0};
            pen.line({s * 40.0, 8.0}, emitter, 5.0, c);
            pen.arc(emitter, 13.0, -1.2, 1.2, 3.0, at_opacity(c, 0.7f));
        }
    } else if (id_contains(id, "black_vector")) {
        pen.polyline({{0.0, -39.0}, {45.0, 0.0}, {0.0, 39.0}, {-45.0, 0.0}}, 5.0,
                     at_opacity(c, 0.82f), true);
    } else if (id_contains(id, "hologram")) {
        pen.ring({}, 77.0, 3.0, at_opacity(c, 0.5f));
    } else if (id_contains(id, "celestial")) {
        pen.arc({}, 78.0, -0.4, 2.75, 4.0, at_opacity(c, 0.58f));
        // Two beads cap the ends of the arc and the third sits close to its middle, so these
        // angles must change along with the arc's.
        for (double angle : {-0.4, 1.15, 2.75}) {
            pen.disc(on_circle(78.0, angle), 6.0, lighten(c, 0.25f));
        }
    }
}

void draw_style_item(const PortraitPass& pass, const PortraitLook& look) {
    if (look.module_id != "dodge_module_none") {
        draw_module(PortraitPen(pass.canvas, pass.center, pass.unit), look.module_id,
                    look.module_color);
    }
}

void draw_dodge_champion_module(const PortraitPass& pass, const PortraitLook& look) {
    // The centre is in canvas coordinates, so the 64 units upward are scaled by hand here.
    // Everything drawn with this pen is then relative to the raised point.
    const PortraitPen m(pass.canvas, pass.center + Vector2{0.0, -64.0} * pass.unit, pass.unit);
    const Color color = look.world_king_active ? KING_GOLD : look.crown_color;
    m.ring({}, 34.0, 7.0, at_opacity(color, 0.28f));
    m.arc({}, 27.0, -2.8, 0.35, 5.0, color);
    m.polygon({{-22.0, 9.0}, {0.0, -18.0}, {22.0, 9.0}, {0.0, 18.0}}, at_opacity(color, 0.74f));
    m.disc({}, 7.0, Color::WHITE);
    // In degrees: 0.02 per millisecond is 20 a second, a full turn in 18 seconds. With three equal
    // dots 120 degrees apart, the picture repeats every 6.
    const double turn = 0.02 * static_cast<double>(pass.clock_ms);
    for (double base : {0.0, 120.0, 240.0}) {
        const double angle = (base + turn) * DEG;
        m.disc(Vector2{std::cos(angle), std::sin(angle)} * 36.0, 4.0, color);
    }
}

void draw_headwear(const PortraitPass& pass, const PortraitLook& look) {
    if (look.wears_crown()) {
        draw_dodge_champion_module(pass, look);
    }
}

// The missiles, drawn after the craft, never reach it, so they move on the layer below it with
// the exhaust.
void draw_hub_figure(const PortraitPen& pen, Layer layer, const Color& accent,
                     const Color& secondary, double t) {
    (void)secondary;
    // Only the moving layer reads the time. The back arcs and the hull come out the same for any
    // t, so they must stay free of it if they are to be drawn once and kept.
    if (layer == Layer::Back) {
        pen.arc({}, 60.0, -2.0, 2.0, 4.0, at_opacity(accent, 0.18f));
        pen.arc({}, 42.0, -2.0, 2.0, 3.0, at_opacity(accent, 0.18f));
        return;
    }
    if (layer == Layer::Moving) {
        // The flame's length swings between 9 and 23 units and stays positive, so it never flips
        // up into the hull.
        const double flame = 16.0 + 7.0 * std::sin(12.0 * t);
        for (double x : {-9.0, 9.0}) {
            pen.line({x, 36.0}, {x, 36.0 + flame}, 6.0, EXHAUST);
        }
        for (double side : {-1.0, 1.0}) {
            // Adding the side to the phase keeps the two missiles out of step. They move only up
            // and down at x = -91 and 91, well clear of the wing tips at -55 and 55.
            const Vector2 m{91.0 * side, 34.0 * std::sin(2.0 * t + side)};
            pen.line(m + Vector2{0.0, 12.0}, m + Vector2{0.0, 34.0}, 6.0,
                     at_opacity(MISSILE_TAIL, 0.48f));
            pen.line(m + Vector2{0.0, 12.0}, m + Vector2{0.0, -8.0}, 8.0, accent);
            pen.disc(m + Vector2{0.0, -10.0}, 5.0, MISSILE_TIP);
        }
        return;
    }
    // The outline runs clockwise from the nose, and its left half mirrors the right. A point moved
    // on one side needs the same move on the other.
    pen.polygon({{0.0, -55.0},
                 {13.0, -14.0},
                 {55.0, 22.0},
                 {52.0, 34.0},
                 {14.0, 24.0},
                 {0.0, 40.0},
                 {-14.0, 24.0},
                 {-52.0, 34.0},
                 {-55.0, 22.0},
                 {-13.0, -14.0}},
                at_opacity(accent, 0.92f));
    pen.disc({0.0, -16.0}, 8.0, CANOPY);
}

// The text receives the near-miss count first and the best combo second.
std::string result_detail(const GameUI& ui, const Json& result) {
    return ui.t("DODGE_NEAR_MISS_RESULT", {engine::get_int(result, "near_misses"),
                                           engine::get_int(result, "best_near_miss_combo")});
}

}  // namespace

// Designated initialisers must follow the order in which EventLooks declares its fields, and a
// field left out takes its default. The id prefixes here must agree with the ids tested above,
// such as "dodge_trail_none".
const EventLooks DODGE_LOOKS = {
    .code = DODGE_EVENT_CODE,
    .portrait_figure = draw_dodge_craft,
    .portrait_trail = draw_trail,
    .portrait_style_item = draw_style_item,
    .portrait_headwear = draw_headwear,
    .hub_figure = draw_hub_figure,
    .skin_id_prefix = "dodge_skin_",
    .thumbnail_skin = draw_thumbnail_dodge_craft,
    .trail_id_prefix = "dodge_trail_",
    .thumbnail_trail = draw_thumbnail_engine_exhaust,
    .thumbnail_crown = draw_thumbnail_champion_beacon,
    .result_detail = result_detail,
    .hud = {.movement_hints = false,
            .zone_banner = {"DODGE_ENTERING_ZONE", 2200},
            .zone_key_prefix = "DODGE_ZONE_",
            .near_miss_toast = {"DODGE_NEAR_MISS_COMBO", 1200},
            .hit_toast = {},
            .boost_toast = {}},
    .ranking_preview = {{92310, 87540, 81260, 74820, 68190}, 17},
};

}  // namespace zenvar
