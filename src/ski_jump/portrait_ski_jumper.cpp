/*
 * Paints the ski jumper's portrait from back to front with strokes, polygons and discs.
 * draw_ski_jumper() settles the colours, sets up a pen placed and scaled for the portrait, and
 * calls the helpers in an order where later shapes cover earlier ones: shadow, skis, legs and
 * suit, arms, head, goggles. Many parts are drawn twice, a wide dark shape under a narrower
 * coloured one, and the rim left over is the outline. Changing one width of such a pair therefore
 * changes the outline too.
 */
#include "src/ski_jump/portrait_ski_jumper.h"

#include <string>
#include <string_view>

#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

using engine::Color;
using engine::PI;
using engine::Vector2;

namespace {

// The shapes are laid out in design units. At pass.unit 2 the pen's scale is 2.08, and ORIGIN
// shifts the figure by (4.16, 10.4) from the centre.
constexpr double FACTOR = 1.04;
constexpr Vector2 ORIGIN{2.0, 5.0};
constexpr Color OUTLINE = rgb_hex(0x102957);
constexpr Color FACE = rgb_hex(0x071B40);
constexpr Color POLE = rgb_hex(0xB9DCF4);
constexpr Vector2 HELMET{-5.0, -49.0};

struct SkinColors {
    std::string_view words[2];
    Color body;
    Color accent;
};
constexpr SkinColors SKIN_COLORS[] = {
    {{"ice", ""}, rgb_hex(0xE7FBFF), rgb_hex(0x69DCFF)},
    {{"aurora", ""}, rgb_hex(0x8154D9), rgb_hex(0x65F0C2)},
    {{"gold", "solar"}, rgb_hex(0xD99A31), rgb_hex(0xFFF4A8)},
    {{"void", "eclipse"}, rgb_hex(0x1C1941), rgb_hex(0xA878FF)},
};

// Starts from the look's own colours and lets the first matching row replace both, so the order of
// the rows decides for an id that matches more than one.
void skin_colors(const PortraitLook& look, Color& body, Color& accent) {
    body = look.body_color;
    accent = look.accent_color;
    for (const SkinColors& row : SKIN_COLORS) {
        if (id_contains(look.skin_id, row.words[0]) || id_contains(look.skin_id, row.words[1])) {
            body = row.body;
            accent = row.accent;
            return;
        }
    }
}

void draw_skis(const PortraitPen& pen, const PortraitLook& look, const Color& accent) {
    for (double y : {62.0, 71.0}) {
        // For y 62 the ski runs from (-86, 65) to (86, 58), so its tip sits 7 units higher than
        // its back, as y grows downwards here.
        const Vector2 back{-86.0, y + 3.0};
        const Vector2 tip{86.0, y - 4.0};
        const Vector2 along = (tip - back).normalized();
        pen.line(back, tip, 11.0, OUTLINE);
        pen.line(back, tip, 6.5, look.skis_color);
        // Moving along the ski's own direction keeps the stripe on its slope while it stops 10
        // units short of the back and 6 short of the tip.
        pen.line(back + along * 10.0, tip - along * 6.0, 2.2, at_opacity(accent, 0.72f));
    }
}

void draw_legs_and_suit(const PortraitPen& pen, const Color& body, const Color& accent) {
    // One set of points serves both legs: side -1 puts the boot at x -25 and side 1 at x 25. The
    // suit is painted after the legs and covers the hip ends.
    for (double side : {-1.0, 1.0}) {
        const Vector2 hip{side * 10.0, 22.0};
        const Vector2 knee{side * 18.0, 43.0};
        const Vector2 boot{side * 25.0, 59.0};
        pen.polyline({hip, knee, boot}, 20.0, OUTLINE);
        pen.polyline({hip, knee, boot}, 12.0, lighten(body, 0.06f));
        pen.line(boot + Vector2{-8.0, 3.0}, boot + Vector2{8.0, 3.0}, 10.0, OUTLINE);
    }
    pen.polygon({{-32.5, -29.0}, {32.5, -29.0}, {28.0, 20.0}, {0.0, 35.0}, {-28.0, 20.0}}, OUTLINE);
    pen.polygon({{-26.5, -24.0}, {26.5, -24.0}, {23.0, 16.0}, {0.0, 28.0}, {-23.0, 16.0}}, body);
    pen.line({-20.0, -11.0}, {22.0, 12.0}, 8.0, accent);
    pen.line({-16.0, 4.0}, {16.0, 23.0}, 3.0, Color(Color::WHITE, 0.2f));
}

void draw_arms(const PortraitPen& pen, const Color& body, const Color& accent) {
    const Vector2 left_hand{-46.0, 18.0};
    const Vector2 right_hand{48.0, 13.0};
    const Vector2 arms[2][2] = {{{-25.0, -14.0}, left_hand}, {{22.0, -16.0}, right_hand}};
    for (const auto& arm : arms) {
        pen.line(arm[0], arm[1], 17.0, OUTLINE);
        pen.line(arm[0], arm[1], 10.0, lighten(body, 0.11f));
    }
    // The hands come after the arms to cover their ends, and the poles after the hands, so each
    // pole starts on top of its glove.
    for (const Vector2 hand : {left_hand, right_hand}) {
        pen.disc(hand, 8.0, OUTLINE);
        pen.disc(hand, 5.0, accent);
    }
    pen.line(left_hand, {-67.0, 70.0}, 3.5, POLE);
    pen.line(right_hand, {68.0, 67.0}, 3.5, POLE);
}

bool has_special_lenses(const std::string& goggles_id) {
    for (std::string_view word : {"aurora", "night", "world", "country"}) {
        if (id_contains(goggles_id, word)) {
            return true;
        }
    }
    return false;
}

void draw_goggles(const PortraitPen& head, const PortraitLook& look) {
    // This offset adds to the helmet's: -5 + 3 and -49 - 6 put the middle of the goggles at (-2,
    // -55) in the figure's units.
    const PortraitPen v = head.moved({3.0, -6.0});
    const Color& lens = look.goggles_color;
    const Color rim = darken(lens, 0.62f);
    v.line({-34.0, 0.0}, {34.0, 0.0}, 20.0, rim);
    v.line({-27.0, 0.0}, {27.0, 0.0}, 13.0, at_opacity(lens, 0.98f));
    v.line({-22.0, -3.0}, {15.0, -3.0}, 3.0, Color::WHITE);
    v.line({-2.5, 5.5}, {2.5, 5.5}, 3.5, rim);
    // Plain goggles end here; the arc and the two mirrored side points below are extras for ids
    // with one of the special words.
    if (!has_special_lenses(look.goggles_id)) {
        return;
    }
    v.arc({}, 35.0, PI + 0.14, 2.0 * PI - 0.14, 3.5, at_opacity(lens, 0.58f));
    for (double side : {-1.0, 1.0}) {
        v.polygon({{side * 30.0, -2.0}, {side * 40.0, -10.0}, {side * 37.0, 3.0}},
                  at_opacity(lens, 0.88f));
    }
}

}  // namespace

void draw_ski_jumper(const PortraitPass& pass, const PortraitLook& look) {
    const double scale = FACTOR * pass.unit;
    const PortraitPen pen(pass.canvas, pass.center + ORIGIN * scale, scale);
    Color body;
    Color accent;
    skin_colors(look, body, accent);
    pen.disc({0.0, 68.0}, 55.0, at_opacity(FIGURE_SHADOW_RGB, 0.25f));
    draw_skis(pen, look, accent);
    draw_legs_and_suit(pen, body, accent);
    draw_arms(pen, body, accent);
    const PortraitPen head = pen.moved(HELMET);
    head.disc({3.0, 5.0}, 38.0, at_opacity(FIGURE_SHADOW_RGB, 0.37f));
    head.disc({}, 37.0, OUTLINE);
    head.disc({}, 32.5, lighten(body, 0.23f));
    head.disc({3.0, 2.0}, 24.0, FACE);
    draw_goggles(head, look);
    // The accent arc comes last so that the goggles cannot cover it.
    head.arc({}, 30.0, -2.78, -0.38, 4.5, at_opacity(accent, 0.78f));
}

}  // namespace zenvar
