/*
 * Draws gear items in code, each function reading the item's `color` with its own fallback and
 * stacking strokes, discs and polygons on the card. Most drawings use a pen whose origin is a
 * fraction of the thumbnail's size while its shapes are in pixels, so a larger thumbnail moves
 * them without enlarging them. The skis and the arrow instead take their end points from
 * fractions, so their length follows the size and only their thickness is fixed. Where a drawing
 * has variants, words in the item's id choose them. Nothing is kept between calls.
 */
#include "src/ui/thumbnails/thumbnail_gear.h"

#include <array>
#include <cmath>

#include "src/cosmetics/cosmetic_color.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

using engine::Color;
using engine::PI;
using engine::Vector2;

namespace {

constexpr Color STYLE_FALLBACK = rgb_hex(0x7EE9FF);
constexpr Color GOGGLES_FALLBACK = rgb_hex(0x8DEBFF);
constexpr Color SKIS_FALLBACK = rgb_hex(0xEEFCFF);
constexpr Color BOW_FALLBACK = rgb_hex(0x74E7FF);
constexpr Color ARROW_FALLBACK = rgb_hex(0xFFF09A);
constexpr Color HIT_EFFECT_FALLBACK = rgb_hex(0x65F0C2);
constexpr Color NOZZLE_DARK = rgb_hex(0x07112B);
constexpr Color HEAD_OUTLINE = rgb_hex(0x0B173D);
constexpr Color GOGGLES_FACE = rgb_hex(0xD8ECFF);
constexpr Color GOGGLES_FACE_SHADOW{0.03f, 0.1f, 0.25f, 0.92f};
constexpr Color SKI_EDGE = rgb_hex(0x102957);
constexpr Color CARBON_HATCH = rgb_hex(0xA9BAD0);
constexpr Color SOLAR_SPARK = rgb_hex(0xFFF09A);
constexpr Color NOCKED_ARROW = rgb_hex(0xFFF09A);
constexpr Color SHAFT_SHADOW{0.0f, 0.0f, 0.08f, 0.58f};
constexpr Color WHITE = Color::WHITE;

// A straight stroke with square-cut ends, for bands, straps and lenses.
void band(const PortraitPen& pen, Vector2 from, Vector2 to, double width, const Color& color) {
    pen.canvas().draw_line(pen.at(from), pen.at(to), color, width);
}

// A diamond `width` wide and `height` tall around `centre`.
std::array<Vector2, 4> diamond(Vector2 centre, double width, double height) {
    return {centre + Vector2{0.0, -0.5 * height}, centre + Vector2{0.5 * width, 0.0},
            centre + Vector2{0.0, 0.5 * height}, centre + Vector2{-0.5 * width, 0.0}};
}

// One triangle is mirrored through `side`, which multiplies x only, so both wings keep the same
// height.
void draw_wings(const PortraitPen& pen, const Color& color) {
    for (double side : {-1.0, 1.0}) {
        pen.polygon({{side * 10.0, 5.0}, {side * 42.0, -18.0}, {side * 31.0, 20.0}},
                    at_opacity(color, 0.88f));
    }
}

// Every point hangs off `root`, so moving it moves the whole fin with its spark. On the right side
// the root is (8, 4), the upper tip (51, -21) and the spark (44, -16), just inside that tip.
void draw_star_fins(const PortraitPen& pen, const Color& color) {
    for (double side : {-1.0, 1.0}) {
        const Vector2 root{side * 8.0, 4.0};
        pen.polygon({root, root + Vector2{side * 43.0, -25.0}, root + Vector2{side * 30.0, 22.0}},
                    at_opacity(color, 0.9f));
        pen.spark(root + Vector2{side * 36.0, -20.0}, 5.0, lighten(color, 0.2f));
    }
}

void draw_thrusters(const PortraitPen& pen, const Color& color) {
    for (double side : {-1.0, 1.0}) {
        const Vector2 nozzle{side * 20.0, 5.0};
        // The dark disc goes first and is 6 px larger in radius, which leaves a dark rim around
        // the coloured one. The flame starts 7 px below the centre, at the coloured disc's edge,
        // and runs 25 px down.
        pen.disc(nozzle, 13.0, NOZZLE_DARK);
        pen.disc(nozzle, 7.0, color);
        pen.line(nozzle + Vector2{0.0, 7.0}, nozzle + Vector2{0.0, 32.0}, 6.0,
                 at_opacity(color, 0.72f));
    }
}

void draw_jammer(const PortraitPen& pen, const Color& color) {
    for (double side : {-1.0, 1.0}) {
        const Vector2 emitter{side * 29.0, 0.0};
        pen.line({side * 12.0, 7.0}, emitter, 5.0, color);
        pen.arc(emitter, 14.0, -1.25, 1.25, 3.0, at_opacity(color, 0.76f));
    }
}

void draw_ringed_core(const PortraitPen& pen, const Color& color) {
    pen.ring({}, 35.0, 5.0, at_opacity(color, 0.76f));
    // Four discs a quarter turn apart, centred on the ring's own radius of 35; the two values have
    // to change together.
    for (int k = 0; k < 4; ++k) {
        const double angle = k * PI / 2.0;
        pen.disc(Vector2{std::cos(angle), std::sin(angle)} * 35.0, 4.0, lighten(color, 0.2f));
    }
}

}  // namespace

// Tests the id word by word and stops at the first match, so the order of the branches decides for
// an id that holds several words: one with both "radar" and "orbit" is drawn as a radar. A word
// counts anywhere in the id, so a short one such as "ace" also matches inside a longer word. New
// words belong before any branch that would catch the same id.
void draw_thumbnail_style_item(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const Color color = item.color("color", STYLE_FALLBACK);
    const PortraitPen pen(pass.canvas, pass.at(0.5, 0.53), 1.0);
    if (item.id_has("winglets")) {
        draw_wings(pen, color);
    } else if (item.id_has("star_fins")) {
        draw_star_fins(pen, color);
    } else if (item.id_has("thruster")) {
        draw_thrusters(pen, color);
    } else if (item.id_has("armor")) {
        pen.arc({}, 37.0, -2.8, 0.35, 9.0, at_opacity(color, 0.78f));
    } else if (item.id_has("strato_guard")) {
        pen.arc({}, 42.0, -2.8, -0.35, 8.0, at_opacity(color, 0.78f));
        pen.arc({}, 32.0, -2.7, -0.45, 3.0, at_opacity(color, 0.28f));
    } else if (item.id_has("apex_core")) {
        // The corners are (0, -34), (30, 0), (0, 34) and (-30, 0). The same shape serves the faint
        // fill and then the outline, so the two cannot drift apart.
        const auto shape = diamond({}, 60.0, 68.0);
        pen.polygon(shape, at_opacity(color, 0.36f));
        pen.polyline(shape, 4.0, color, true);
        pen.disc({}, 8.0, WHITE);
    } else if (item.id_has("reactor")) {
        pen.disc({}, 27.0, at_opacity(color, 0.22f));
        pen.ring({}, 24.0, 6.0, color);
        pen.disc({}, 8.0, WHITE);
    } else if (item.id_has("radar")) {
        pen.ring({}, 30.0, 4.0, color);
        pen.line({}, {25.0, -18.0}, 4.0, lighten(color, 0.25f));
    } else if (item.id_has("jammer")) {
        draw_jammer(pen, color);
    } else if (item.id_has("black_vector")) {
        pen.polyline(diamond({}, 80.0, 78.0), 5.0, color, true);
    } else if (item.id_has("cloud_ring") || item.id_has("orbit") || item.id_has("ace") ||
               item.id_has("hologram") || item.id_has("celestial")) {
        draw_ringed_core(pen, color);
    } else {
        // An id without a known word still gets a neutral ring and disc in the item's colour.
        pen.ring({}, 31.0, 4.0, at_opacity(color, 0.42f));
        pen.disc({}, 12.0, at_opacity(color, 0.72f));
    }
}

// Builds the picture from back to front: head, face, face shadow, goggles, highlight. The winged
// variants then add to this base and replace nothing in it.
void draw_thumbnail_goggles(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const Color color = item.color("color", GOGGLES_FALLBACK);
    const Color rim = darken(color, 0.6f);
    const PortraitPen pen(pass.canvas, pass.at(0.5, 0.54), 1.0);
    pen.disc({0.0, 2.0}, 40.0, HEAD_OUTLINE);
    pen.disc({0.0, 2.0}, 34.0, GOGGLES_FACE);
    pen.disc({2.0, 5.0}, 27.0, GOGGLES_FACE_SHADOW);
    // The rim is a wider stroke under the lens. With 25 against 16 px in thickness and 47 against
    // 38 in half length, 4.5 px of rim shows above and below and 9 px at each end.
    band(pen, {-47.0, -3.0}, {47.0, -3.0}, 25.0, rim);
    band(pen, {-38.0, -3.0}, {38.0, -3.0}, 16.0, at_opacity(color, 0.98f));
    band(pen, {-30.0, -7.0}, {20.0, -7.0}, 3.5, WHITE);
    band(pen, {-3.0, 5.0}, {3.0, 5.0}, 4.0, rim);
    // Ids with none of these four words are finished here; the rest go on to the arc and the side
    // wings.
    if (!(item.id_has("aurora") || item.id_has("night") || item.id_has("world") ||
          item.id_has("country"))) {
        return;
    }
    // Angles between PI and 2 PI lie above the centre because y grows downwards, so this arc
    // passes over the head. The 0.18 taken off at both ends keeps it clear of the band.
    pen.arc({0.0, -3.0}, 47.0, PI + 0.18, 2.0 * PI - 0.18, 4.0, at_opacity(color, 0.58f));
    for (double side : {-1.0, 1.0}) {
        const Vector2 root{side * 41.0, -5.0};
        pen.polygon({root, root + Vector2{side * 12.0, -10.0}, root + Vector2{side * 8.0, 7.0}},
                    at_opacity(color, 0.88f));
    }
}

void draw_thumbnail_skis(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const Color color = item.color("color", SKIS_FALLBACK);
    const Vector2 from = pass.at(0.22, 0.75);
    const Vector2 to = pass.at(0.8, 0.28);
    // Point on the skis' shared centre line: t = 0 is the lower left end, t = 1 the upper right
    // one. Neither ski lies on that line; each is shifted 9 px up or down from it.
    const auto along = [&](double t) { return from + (to - from) * t; };
    engine::Canvas& canvas = pass.canvas;
    for (double shift : {-9.0, 9.0}) {
        const Vector2 offset{0.0, shift};
        // The 11 px dark stroke has to come before the 6 px coloured one; what stays visible is an
        // edge of 2.5 px on each side.
        canvas.draw_line(from + offset, to + offset, SKI_EDGE, 11.0, engine::LineCap::Round);
        canvas.draw_line(from + offset, to + offset, color, 6.0, engine::LineCap::Round);
        canvas.draw_line(along(0.12) + offset, along(0.88) + offset, at_opacity(WHITE, 0.32f), 1.5);
    }
    if (item.id_has("carbon")) {
        // The hatches are centred between the skis, without the shift, and are long enough to
        // cross both. They slope against the skis, which rise to the right. An id with "carbon"
        // and "solar" gets the hatches only.
        for (double t : {0.35, 0.55, 0.75}) {
            const Vector2 p = along(t);
            canvas.draw_line(p + Vector2{-8.0, -8.0}, p + Vector2{8.0, 8.0}, CARBON_HATCH, 2.0);
        }
    } else if (item.id_has("solar")) {
        draw_spark(canvas, pass.at(0.67, 0.37), 7.0, SOLAR_SPARK);
    }
}

void draw_thumbnail_bow(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const Color color = item.color("color", BOW_FALLBACK);
    const PortraitPen pen(pass.canvas, pass.at(0.54, 0.52), 1.0);
    // The arc stops just short of a quarter turn each way and bulges to the right. Its ends lie at
    // about (0.8, 39) and (0.8, -39), which is where the string's end points at x = 1 meet it; a
    // new radius needs new string ends.
    pen.arc({}, 39.0, -1.55, 1.55, 13.0, at_opacity(color, 0.26f));
    pen.arc({}, 39.0, -1.55, 1.55, 7.0, color);
    const Vector2 pull{-27.0, 0.0};
    pen.polyline({{1.0, -39.0}, pull, {1.0, 39.0}}, 2.0, WHITE);
    // Shares `pull` with the string, so the arrow stays on it. The tip at x = 42 reaches 3 px past
    // the bow's radius of 39.
    pen.line(pull, {42.0, 0.0}, 4.0, NOCKED_ARROW);
}

void draw_thumbnail_arrow(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const Color color = item.color("color", ARROW_FALLBACK);
    const Vector2 tail = pass.at(0.18, 0.72);
    const Vector2 end = pass.at(0.82, 0.28);
    engine::Canvas& canvas = pass.canvas;
    canvas.draw_line(tail, end, SHAFT_SHADOW, 9.0, engine::LineCap::Round);
    canvas.draw_line(tail, end, color, 5.0, engine::LineCap::Round);
    // A unit vector, so the head keeps its size and follows the shaft on a thumbnail that is not
    // square. The two ends differ for any positive size, which draw() has made sure of.
    const Vector2 direction = (end - tail).normalized();
    const Vector2 across{-direction.y, direction.x};
    const Vector2 base = end - direction * 8.0;
    // The tip lies 9 px beyond the shaft's end and the base 8 px before it, giving a head 17 px
    // long and 14 px wide that covers the shaft's round cap.
    const std::array<Vector2, 3> head = {end + direction * 9.0, base + across * 7.0,
                                         base - across * 7.0};
    canvas.draw_polygon(head, color);
}

void draw_thumbnail_hit_effect(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const Color color = item.color("color", HIT_EFFECT_FALLBACK);
    const PortraitPen pen(pass.canvas, pass.size * 0.5, 1.0);
    for (double radius : {15.0, 27.0, 39.0}) {
        // Rings fade outwards: the opacity is about 0.71 at radius 15, 0.53 at 27 and 0.36 at 39.
        // The formula falls below zero past a radius of about 64.
        pen.ring({}, radius, 4.0, at_opacity(color, static_cast<float>(0.92 - radius / 70.0)));
    }
    for (int k = 0; k < 8; ++k) {
        const double angle = k * PI / 4.0;
        const Vector2 direction{std::cos(angle), std::sin(angle)};
        // Eight rays, 45 degrees apart, run from 31 to 45 px and so cut through the outer ring at
        // 39.
        band(pen, direction * 31.0, direction * 45.0, 3.0, color);
    }
}

}  // namespace zenvar
