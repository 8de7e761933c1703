/*
 * Draws the figure's gear, trail and sparks from plain lines, polygons and circles. It reads the
 * jumper afresh at each draw and keeps nothing but the reference, so there is no copy to hold in
 * step. The view mode selects the ski, goggles and crown geometry and the spark radius.
 * Coordinates are local to the figure and turn with its lean; the trail is stored in scene
 * positions and has to be converted first.
 */
#include "src/ski_jump/ski_jumper_overlay.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/math.h"
#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/ski_jump/ski_jumper.h"

namespace zenvar {

namespace {

using engine::Canvas;
using engine::Color;
using engine::Vector2;

using engine::PI;
constexpr Color SKI_OUTLINE = rgb_hex(0x102957);
constexpr double SKI_OUTLINE_WIDTH = 7.0;
constexpr double SKI_WIDTH = 4.0;
constexpr Color WHITE = Color::WHITE;
constexpr Color GOLD_CROWN = rgb_hex(0xffd45e);
constexpr Color CROWN_SHADOW(0.0f, 0.0f, 0.08f, 0.5f);

// The outline goes first and is wider: 7 against 4 leaves a dark edge of 1.5 on each side of the
// ski.
void draw_ski(Canvas& canvas, Vector2 from, Vector2 to, const Color& color) {
    canvas.draw_line(from, to, SKI_OUTLINE, SKI_OUTLINE_WIDTH, engine::LineCap::Round);
    canvas.draw_line(from, to, color, SKI_WIDTH, engine::LineCap::Round);
}

// Offsets are in the figure's turned frame: in the top view, whose node is rotated by half a
// circle, the local point (0, -52) ends up at (0, 52) before any lean.
Vector2 crown_centre(std::string_view view) {
    if (view == SkiJumper::VIEW_REAR) {
        return {0.0, -60.0};
    }
    if (view == SkiJumper::VIEW_SIDE) {
        return {-12.0, -54.0};
    }
    return {0.0, -52.0};
}

}  // namespace

// The jumper creates this child inside its own constructor, so the reference is only stored here
// and nothing is read through it yet.
SkiJumperOverlay::SkiJumperOverlay(const SkiJumper& jumper, std::string name)
    : engine::Node2D(std::move(name)), jumper_(jumper) {}

void SkiJumperOverlay::draw(Canvas& canvas) {
    draw_gear(canvas);
    draw_trail(canvas);
    draw_sparks(canvas);
}

// Decides by a case-sensitive search in the id: "ski_jump_goggles_clear" holds none of the words
// and stays plain. Goggles won as a reward are covered too, because apply_cosmetics() copies their
// id into goggles_id.
bool SkiJumperOverlay::fancy_goggles() const {
    for (const char* word : {"aurora", "night", "world", "country"}) {
        if (jumper_.goggles_id.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void SkiJumperOverlay::draw_gear(Canvas& canvas) const {
    const std::string& view = jumper_.view_mode();
    const Color& skis = jumper_.skis_color;
    if (view == SkiJumper::VIEW_REAR) {
        draw_ski(canvas, {-58.0, -40.0}, {-12.0, 80.0}, skis);
        draw_ski(canvas, {58.0, -40.0}, {12.0, 80.0}, skis);
    } else if (view == SkiJumper::VIEW_SIDE) {
        draw_ski(canvas, {-48.0, 18.0}, {58.0, 18.0}, skis);
        draw_ski(canvas, {-48.0, 26.0}, {58.0, 26.0}, skis);
        draw_side_goggles(canvas);
    } else {
        draw_ski(canvas, {-18.0, -72.0}, {-18.0, 72.0}, skis);
        draw_ski(canvas, {18.0, -72.0}, {18.0, 72.0}, skis);
        draw_top_goggles(canvas);
    }
    // Comes after the goggles, so the crown covers them where the two meet.
    if (jumper_.shows_crown()) {
        draw_crown(canvas);
    }
}

void SkiJumperOverlay::draw_top_goggles(Canvas& canvas) const {
    const Vector2 c{0.0, -18.0};
    const Color lens = at_opacity(jumper_.goggles_color, 0.96f);
    const Color rim = darken(jumper_.goggles_color, 0.58f);
    // Layered from back to front: the rim is 18 thick and the lens 11, which leaves 3.5 of rim
    // above and below, and the white glint lies on top.
    canvas.draw_line(c + Vector2{-30.0, 0.0}, c + Vector2{30.0, 0.0}, rim, 18.0,
                     engine::LineCap::Round);
    canvas.draw_line(c + Vector2{-24.0, 0.0}, c + Vector2{24.0, 0.0}, lens, 11.0,
                     engine::LineCap::Round);
    canvas.draw_line(c + Vector2{-19.0, -2.6}, c + Vector2{19.0, -2.6}, WHITE, 2.6,
                     engine::LineCap::Round);
    if (!fancy_goggles()) {
        return;
    }
    // Angles between PI and 2 PI have a negative sine, so the arc bends over the goggles on their
    // negative y side, stopping 0.14 radians short of each end.
    canvas.draw_arc(c, 32.0, PI + 0.14, 2.0 * PI - 0.14, at_opacity(lens, 0.58f), 3.2, 28);
    const Color fin = at_opacity(lens, 0.9f);
    for (const double side : {-1.0, 1.0}) {
        // The factor side mirrors the x offsets, so one set of numbers gives both fins.
        const Vector2 fin_points[3] = {c + Vector2{side * 30.0, -7.0},
                                       c + Vector2{side * 41.0, -12.0},
                                       c + Vector2{side * 31.0, 6.0}};
        canvas.draw_polygon(fin_points, fin);
    }
}

void SkiJumperOverlay::draw_side_goggles(Canvas& canvas) const {
    const Vector2 m{30.0, 24.0};
    const Color lens = at_opacity(jumper_.goggles_color, 0.96f);
    const Color rim = darken(jumper_.goggles_color, 0.62f);
    canvas.draw_line(m + Vector2{-50.0, 0.0}, m + Vector2{11.0, 0.0}, rim, 10.0,
                     engine::LineCap::Round);
    // The glass repeats the shield's shape about 3 further in (x from 1 to 14 inside -2 to 17), so
    // the shield remains visible as a frame. It has to be drawn before the glass.
    const Vector2 shield[5] = {m + Vector2{-2.0, -8.0}, m + Vector2{12.0, -8.0},
                               m + Vector2{17.0, 0.0}, m + Vector2{11.0, 8.0},
                               m + Vector2{-2.0, 7.0}};
    canvas.draw_polygon(shield, at_opacity(rim, 0.96f));
    const Vector2 glass[5] = {m + Vector2{1.0, -5.0}, m + Vector2{10.5, -5.0},
                              m + Vector2{14.0, 0.0}, m + Vector2{9.5, 5.0}, m + Vector2{1.0, 4.5}};
    canvas.draw_polygon(glass, lens);
    canvas.draw_line(m + Vector2{3.0, -3.0}, m + Vector2{10.0, -3.0}, Color(WHITE, 0.8f), 3.0,
                     engine::LineCap::Round);
    if (!fancy_goggles()) {
        return;
    }
    canvas.draw_circle(m + Vector2{15.0, 0.0}, 4.2, lighten(lens, 0.3f));
    canvas.draw_line(m + Vector2{-44.0, 0.0}, m + Vector2{-58.0, -12.0}, at_opacity(lens, 0.82f),
                     4.0, engine::LineCap::Round);
}

void SkiJumperOverlay::draw_crown(Canvas& canvas) const {
    // The world king's crown is gold whatever colour the profile carries.
    const Color colour =
        jumper_.crown_id == SkiJumper::WORLD_KING_CROWN ? GOLD_CROWN : jumper_.crown_color;
    const Vector2 base = crown_centre(jumper_.view_mode());
    const auto outline = [](Vector2 c) {
        return std::array<Vector2, 7>{c + Vector2{-17.0, 8.0}, c + Vector2{-15.0, -11.0},
                                      c + Vector2{-7.0, -1.0}, c + Vector2{0.0, -16.0},
                                      c + Vector2{7.0, -1.0},  c + Vector2{15.0, -11.0},
                                      c + Vector2{17.0, 8.0}};
    };
    // The shadow uses the same seven-point outline at the base position; the crown then lies 3
    // higher in the local frame, so a strip of the shadow shows along its lower edge.
    canvas.draw_polygon(outline(base), CROWN_SHADOW);
    const Vector2 c = base + Vector2{0.0, -3.0};
    canvas.draw_polygon(outline(c), at_opacity(colour, 0.94f));
    canvas.draw_line(c + Vector2{-17.0, 6.0}, c + Vector2{17.0, 6.0}, lighten(colour, 0.2f), 4.0);
    for (const double x : {-10.0, 0.0, 10.0}) {
        canvas.draw_circle(c + Vector2{x, 6.0}, 2.6, WHITE);
    }
}

void SkiJumperOverlay::draw_trail(Canvas& canvas) const {
    const auto& trail = jumper_.trail();
    const size_t n = trail.size();
    // A segment needs two points, so a trail of one draws nothing.
    if (n < 2) {
        return;
    }
    const Color core_rgb = jumper_.trail_end_color.lerp(jumper_.trail_start_color, 0.35f);
    for (size_t i = 1; i < n; ++i) {
        // Converted at every draw, since the same scene point has a new local position as soon as
        // the figure moves or turns.
        const Vector2 from = jumper_.to_local(trail[i - 1]);
        const Vector2 to = jumper_.to_local(trail[i]);
        // Weight falls from the newest segment to the oldest and drives both width and opacity.
        // With 18 points the first segment has w = 0.94 and a glow about 19 wide, the last w =
        // 0.06 and a glow of 3.
        const double w = 1.0 - static_cast<double>(i) / static_cast<double>(n);
        const float a = static_cast<float>(0.3 * w);
        canvas.draw_line(from, to, at_opacity(jumper_.trail_end_color, 0.42f * a), 18.0 * w + 2.0,
                         engine::LineCap::Round);
        canvas.draw_line(from, to, at_opacity(core_rgb, a), 5.0 * w + 1.0, engine::LineCap::Round);
    }
}

void SkiJumperOverlay::draw_sparks(Canvas& canvas) const {
    const double radius = jumper_.view_mode() == SkiJumper::VIEW_SIDE ? 54.0 : 62.0;
    // The angle comes from the clock and not from a counter, so the speed of the sparks doesn't
    // depend on how often they are drawn. Outside a tree they stand still at their phases.
    const double ms = tree() != nullptr ? static_cast<double>(tree()->clock().monotonic_ms()) : 0.0;
    struct Ring {
        int tier;
        Color colour;
        Vector2 centre;
        double radius;
        double phase;
    };
    // Each effect tier has its own ring. The radii differ so that the rings don't share a circle,
    // and the phases lie about a third of a turn apart.
    const Ring rings[3] = {
        {jumper_.skin_fx_tier, jumper_.accent_color, {0.0, 0.0}, radius, 0.0},
        {jumper_.skis_fx_tier, jumper_.skis_color, {0.0, 0.0}, radius + 13.0, 2.1},
        {jumper_.trail_fx_tier, jumper_.trail_end_color, {0.0, 18.0}, radius + 22.0, 4.2},
    };
    for (const Ring& ring : rings) {
        if (ring.tier <= 0) {
            continue;
        }
        const double t = ring.tier;
        // Higher tiers turn faster: tier 1 moves 0.001 radians a millisecond, a turn in about 6.3
        // seconds, and tier 3 moves 0.0012, a turn in about 5.2.
        const double turn = ms * (0.0009 + 0.0001 * t) + ring.phase;
        const double half = 2.0 + 0.65 * t;
        const Color stroke =
            at_opacity(lighten(ring.colour, 0.3f), static_cast<float>(0.38 + 0.13 * t));
        // The tier is also the number of sparks, spread evenly: tier 3 places them 120 degrees
        // apart. Tier 0 was skipped above, so the division by t is defined.
        for (int k = 0; k < ring.tier; ++k) {
            const double angle = turn + 2.0 * PI * k / t;
            const Vector2 p = ring.centre + Vector2{std::cos(angle), std::sin(angle)} * ring.radius;
            canvas.draw_line(p + Vector2{-half, 0.0}, p + Vector2{half, 0.0}, stroke, 1.5);
            canvas.draw_line(p + Vector2{0.0, -half}, p + Vector2{0.0, half}, WHITE, 1.1);
        }
    }
}

}  // namespace zenvar
