/*
 * Draws the archer's portrait from fixed points around a local origin, with y pointing down.
 * draw_archer sets up one pen that holds place and scale, and the helpers draw through it. Later
 * parts cover earlier ones, so the order of calls is the layering: shadow, legs, tunic, head, then
 * arms and bow.
 */
#include "src/archery/portrait_archer.h"

#include <array>

#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

using engine::Color;
using engine::Vector2;

namespace {

constexpr double FACTOR = 1.02;
constexpr Vector2 ORIGIN{4.0, 8.0};
constexpr Color OUTLINE = rgb_hex(0x102957);
constexpr Vector2 HEAD{-8.0, -55.0};
constexpr Vector2 BOW_HAND{72.0, -10.0};
constexpr Vector2 DRAW_HAND{-33.0, -29.0};
constexpr std::array<Vector2, 5> TUNIC = {
    {{-30.0, -24.0}, {30.0, -24.0}, {26.0, 20.0}, {0.0, 38.0}, {-26.0, 20.0}}};

void draw_tunic(const PortraitPen& pen, const PortraitLook& look) {
    pen.polygon(TUNIC, OUTLINE);
    std::array<Vector2, 5> inner = TUNIC;
    for (Vector2& p : inner) {
        // Shrinks towards the local origin, which lies inside the shape, so a dark rim stays all
        // round: the corner at x 30 moves to 24.6.
        p *= 0.82;
    }
    pen.polygon(inner, look.body_color);
    pen.line({-20.0, -7.0}, {18.0, 17.0}, 7.0, look.accent_color);
}

void draw_bow_and_arrow(const PortraitPen& pen, const PortraitLook& look) {
    // Each arm is a wide dark line under a narrower coloured one; 17 against 11 leaves 3 units of
    // outline on either side.
    pen.line({20.0, -12.0}, BOW_HAND, 17.0, OUTLINE);
    pen.line({20.0, -12.0}, BOW_HAND, 11.0, lighten(look.body_color, 0.08f));
    pen.line({-18.0, -13.0}, DRAW_HAND, 16.0, OUTLINE);
    pen.line({-18.0, -13.0}, DRAW_HAND, 10.0, darken(look.body_color, 0.05f));
    // Just short of a half circle, open towards the archer. Its radius equals the tips' vertical
    // offset, so the string meets the ends of the bow.
    pen.arc(BOW_HAND, 61.0, -1.55, 1.55, 8.0, look.bow_color);
    const Vector2 upper_tip = BOW_HAND + Vector2{1.0, -61.0};
    const Vector2 lower_tip = BOW_HAND + Vector2{1.0, 61.0};
    pen.line(upper_tip, DRAW_HAND, 2.5, Color::WHITE);
    pen.line(DRAW_HAND, lower_tip, 2.5, Color::WHITE);
    // The shaft ends at x 149, inside the head, which spans 137 to 151.
    pen.line(DRAW_HAND, BOW_HAND + Vector2{77.0, 0.0}, 5.0, look.arrow_color);
    pen.polygon({BOW_HAND + Vector2{79.0, 0.0}, BOW_HAND + Vector2{65.0, 7.0},
                 BOW_HAND + Vector2{65.0, -7.0}},
                look.arrow_color);
}

}  // namespace

void draw_archer(const PortraitPass& pass, const PortraitLook& look) {
    const double scale = FACTOR * pass.unit;
    // The offset grows with the figure: a unit of 2 gives a scale of 2.04 and a shift of (8.16,
    // 16.32).
    const PortraitPen pen(pass.canvas, pass.center + ORIGIN * scale, scale);
    pen.disc({0.0, 67.0}, 54.0, at_opacity(FIGURE_SHADOW_RGB, 0.24f));
    for (double x : {-16.0, 16.0}) {
        // The upper end sits at x 8.8 for a foot at 16, a spot the tunic covers afterwards.
        pen.line({0.55 * x, 25.0}, {x, 68.0}, 18.0, OUTLINE);
        pen.line({0.55 * x, 25.0}, {x, 68.0}, 12.0, look.body_color);
    }
    draw_tunic(pen, look);
    pen.disc(HEAD, 27.0, OUTLINE);
    pen.disc(HEAD, 22.0, lighten(look.body_color, 0.16f));
    pen.arc(HEAD + Vector2{3.0, -2.0}, 14.0, -1.2, 1.3, 6.0, look.accent_color);
    draw_bow_and_arrow(pen, look);
}

}  // namespace zenvar
