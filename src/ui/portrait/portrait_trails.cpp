/*
 * Picks a trail preview by event code and draws it around the figure's centre. The climb layers
 * strokes along a fixed curve and adds a finish chosen by trail id; the dodge craft gets plumes,
 * the sprinter streaks, the ski jumper spray and the archer a single path. Colours and width come
 * from the look. Some sizes are portrait units and others raw pixels, so check which one a helper
 * uses before changing a number.
 */
#include "src/ui/portrait/portrait_trails.h"

#include <algorithm>
#include <array>
#include <string>

#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

using engine::Color;
using engine::PI;
using engine::Vector2;

namespace {

// Same text as PortraitLook::PREMIUM_TRAIL_PREFIX, so the two have to change together.
constexpr std::string_view PREMIUM_PREFIX = "trail_premium_";
// Runs from the far tail at the lower left to the end near the figure; entry 0 is the tail, where
// the finishes are anchored.
constexpr std::array<Vector2, 5> CLIMB_TRAIL = {
    {{-126.0, 64.0}, {-95.0, 51.0}, {-66.0, 29.0}, {-35.0, 17.0}, {-12.0, 7.0}}};

// Stroke widths of the climb trail are pixels: a pen at C with positions in units.
void climb_stroke(const PortraitPass& pass, double width_px, const Color& color,
                  Vector2 shift = {}) {
    std::array<Vector2, CLIMB_TRAIL.size()> points;
    for (size_t i = 0; i < points.size(); ++i) {
        // The shift is added before scaling, so it is in portrait units even though the stroke
        // width is in pixels.
        points[i] = pass.center + (CLIMB_TRAIL[i] + shift) * pass.unit;
    }
    engine::StrokeStyle style;
    style.cap = engine::LineCap::Round;
    style.joint = engine::LineJoint::Round;
    pass.canvas.draw_polyline(points, color, width_px, style);
}

void draw_climb_finish(const PortraitPass& pass, const PortraitLook& look) {
    const std::string& id = look.trail_id;
    const Color& end = look.trail_end_color;
    // The tail in pixels. Finishes that add to p_px directly use pixel offsets, while those going
    // through the pen p grow with the portrait.
    const Vector2 p_px = pass.center + CLIMB_TRAIL[0] * pass.unit;
    const PortraitPen p(pass.canvas, p_px, pass.unit);
    if (id == "trail_comet") {
        for (int i = 0; i < 5; ++i) {
            // Each step moves 14 pixels right and 4 up while shrinking and fading: the radius goes
            // from 3.5 to 1.9 and the opacity from 0.76 to 0.36.
            pass.canvas.draw_circle(p_px + Vector2{14.0 * i, -4.0 * i}, 3.5 - 0.4 * i,
                                    at_opacity(end, static_cast<float>(0.76 - 0.1 * i)));
        }
    } else if (id == "trail_ember") {
        for (const Vector2 o : {Vector2{8.0, -25.0}, Vector2{38.0, 8.0}, Vector2{69.0, -18.0}}) {
            draw_spark(pass.canvas, p_px + o, 6.0, rgb_hex(0xFFB04D));
        }
    } else if (id == "trail_rainbow") {
        // Three parallel strokes 5 units apart; the width is multiplied by the unit here because
        // climb_stroke takes pixels.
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
    } else if (id.starts_with(PREMIUM_PREFIX)) {
        // Catches the premium trails that have no finish of their own, so it must stay after the
        // quantum and solar tests, whose ids share the prefix.
        for (const Vector2 o : {Vector2{14.0, -22.0}, Vector2{47.0, 7.0}, Vector2{80.0, -17.0}}) {
            p.spark(o, 6.0, end);
        }
    }
}

void draw_climb_trail(const PortraitPass& pass, const PortraitLook& look) {
    const double w = look.trail_width * pass.unit;
    const Color& start = look.trail_start_color;
    const Color& end = look.trail_end_color;
    // Widest and faintest first, so each narrower stroke lies on top. For a trail width of 12 at
    // unit 1 the strokes are 34, 22, 12 and 3.6 pixels wide.
    climb_stroke(pass, w + 22.0, at_opacity(end, 0.09f));
    climb_stroke(pass, w + 10.0, at_opacity(start, 0.24f));
    // At width 0 only the main stroke is left out; the two glows, then 22 and 10 pixels wide, and
    // the 2-pixel core are still drawn.
    if (w > 0.0) {
        climb_stroke(pass, w, at_opacity(end, 0.76f));
    }
    climb_stroke(pass, std::max(2.0, 0.3 * w), at_opacity(start, 0.82f));
    draw_climb_finish(pass, look);
}

void draw_snow_spray(const PortraitPass& pass, const PortraitLook& look) {
    const PortraitPen s(pass.canvas, pass.center + Vector2{-40.0, 64.0} * pass.unit, pass.unit);
    const Color& end = look.trail_end_color;
    // The angles keep both arcs above the spray's origin near the feet, the broad pale one inside
    // the thin bright one.
    s.arc({}, 34.0, -2.9, -0.15, 9.0, at_opacity(end, 0.3f));
    s.arc({}, 43.0, -2.7, -0.3, 3.0, at_opacity(end, 0.72f));
    for (const Vector2 o : {Vector2{-35.0, -9.0}, Vector2{-18.0, -25.0}, Vector2{5.0, -31.0}}) {
        s.disc(o, 3.5, at_opacity(end, 0.68f));
    }
}

void draw_arrow_path(const PortraitPass& pass, const PortraitLook& look) {
    const PortraitPen pen(pass.canvas, pass.center, pass.unit);
    // Trails thinner than 4 units are widened to 4 so the path stays visible; draw_trail has
    // already left out width 0.
    pen.polyline({{-116.0, 58.0}, {-74.0, 35.0}, {-31.0, 11.0}}, std::max(look.trail_width, 4.0),
                 at_opacity(look.trail_end_color, 0.64f));
}

// Plumes fanning down from the craft's nozzles, with the extras of the trail id.
void draw_dodge_engine_preview(const PortraitPass& pass, const PortraitLook& look) {
    const std::string& id = look.trail_id;
    const bool premium = id.starts_with(PREMIUM_PREFIX);
    // An afterburner that is not premium gets the third nozzle but keeps the shorter plume.
    const int nozzles = (premium || id_contains(id, "afterburner")) ? 3 : 2;
    const double plume = premium ? 98.0 : 74.0;
    const double w = look.trail_width;
    const Color& end = look.trail_end_color;
    const PortraitPen pen(pass.canvas, pass.center, pass.unit);
    for (int i = 0; i < nozzles; ++i) {
        // Centres the row on the craft: two nozzles sit at -11.5 and 11.5, three at -23, 0 and 23.
        const double x = (i - (nozzles - 1) / 2.0) * 23.0;
        const Vector2 nozzle{x, 51.0};
        // Scaling x by 1.18 spreads the plumes outward, from 23 to 27.14 for an outer nozzle,
        // while a middle one stays straight.
        const Vector2 tip{1.18 * x, 51.0 + plume};
        pen.line(nozzle, tip, w + 16.0, at_opacity(end, 0.13f));
        pen.line(nozzle, tip, w, at_opacity(end, 0.82f));
        // The white core is about a quarter of the plume, 2.88 for a width of 12, and never under
        // 2. It and the nozzle ring go on last to stay visible over the glow.
        pen.line(nozzle, tip, std::max(2.0, 0.24 * w), Color::WHITE);
        pen.ring(nozzle, 7.0, 3.0, look.accent_color);
    }
    if (id_contains(id, "plasma") || id_contains(id, "quantum")) {
        for (double d : {82.0, 112.0, 142.0}) {
            // The arcs widen with distance from the craft, from a radius of 22.92 at 82 to 26.52
            // at 142, and sweep the lower half.
            pen.arc({0.0, d}, 18.0 + 0.06 * d, 0.15, PI - 0.15, 3.0, at_opacity(end, 0.64f));
        }
    } else if (id_contains(id, "solar") || id_contains(id, "afterburner")) {
        for (const Vector2 p : {Vector2{-31.0, 92.0}, Vector2{28.0, 122.0}, Vector2{-9.0, 151.0}}) {
            pen.spark(p, 5.0, end);
        }
    }
}

// Streaks behind the runner's feet: their x offsets are pixels, everything else units.
void draw_sprint_speed_preview(const PortraitPass& pass, const PortraitLook& look) {
    const double u = pass.unit;
    const Vector2 base = pass.center + Vector2{-28.0, 57.0} * u;
    const Color& end = look.trail_end_color;
    for (int i = 0; i < 4; ++i) {
        // Each streak starts 18 pixels further back and ends 22 further back than the one before,
        // so the lengths grow from 70 to 82 pixels across, while the rows are spaced in units.
        const Vector2 from = base + Vector2{-22.0 - 18.0 * i, 14.0 * i * u};
        const Vector2 to = base + Vector2{-92.0 - 22.0 * i, (14.0 * i + 5.0) * u};
        // Lower streaks get thinner: a width of 12 gives 12, 10.3, 8.6 and 6.9 units. The floor of
        // 2 keeps them drawn even when the trail width is 0.
        const double width = std::max(2.0, look.trail_width - 1.7 * i) * u;
        pass.canvas.draw_line(from, to, at_opacity(end, static_cast<float>(0.82 - 0.12 * i)), width,
                              engine::LineCap::Round);
    }
    if (id_contains(look.trail_id, "afterimage") || look.trail_id.starts_with(PREMIUM_PREFIX)) {
        const PortraitPen pen(pass.canvas, pass.center, u);
        for (const Vector2 c : {Vector2{-84.0, -9.0}, Vector2{-118.0, 23.0}}) {
            pen.arc(c, 18.0, -1.0, 1.0, 3.0, at_opacity(end, 0.55f));
        }
    }
}

}  // namespace

void draw_trail(const PortraitPass& pass, const PortraitLook& look) {
    const std::string& id = look.trail_id;
    // An empty id draws no trail in any event, not even the plain climb strokes.
    if (id.empty()) {
        return;
    }
    const std::string& mode = look.mode_code;
    if (mode == "DODGE") {
        // Only the dodge and archery events test for a "none" id and a zero width; sprint, ski
        // jump and climb draw their preview for any id that is not empty.
        if (id != "dodge_trail_none" && look.trail_width > 0.0) {
            draw_dodge_engine_preview(pass, look);
        }
    } else if (mode == "SPRINT") {
        draw_sprint_speed_preview(pass, look);
    } else if (mode == "SKI_JUMP") {
        draw_snow_spray(pass, look);
    } else if (mode == "ARCHERY") {
        if (id != "archery_trail_none" && look.trail_width > 0.0) {
            draw_arrow_path(pass, look);
        }
    } else {
        // Takes the climb's own code and any code not named above.
        draw_climb_trail(pass, look);
    }
}

}  // namespace zenvar
