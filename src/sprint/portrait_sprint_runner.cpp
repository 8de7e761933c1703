/*
 * Draws the runner for a portrait in two steps: it settles the body and accent colours, then
 * paints the shadow, limbs, torso and head from back to front. The calls overlap on purpose, so
 * their order is part of the picture.
 */
#include "src/sprint/portrait_sprint_runner.h"

#include <string_view>

#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

using engine::Color;
using engine::PI;
using engine::Vector2;

namespace {

// Scales the figure as a whole through the pen's unit, so the coordinates below need no change
// when the size does.
constexpr double FACTOR = 1.25;

struct SkinColors {
    std::string_view words[2];
    Color body;
    Color accent;
};
constexpr SkinColors SKIN_COLORS[] = {
    {{"velocity", ""}, rgb_hex(0x23BFC7), rgb_hex(0xD9FFFF)},
    {{"neon", "hologram"}, rgb_hex(0x30206B), rgb_hex(0x63FFD2)},
    {{"gold", "solar"}, rgb_hex(0xD99A31), rgb_hex(0xFFF4A8)},
    {{"void", "eclipse"}, rgb_hex(0x20153D), rgb_hex(0xA878FF)},
    {{"lightning", "celestial"}, rgb_hex(0x3776D8), rgb_hex(0xF6FF69)},
    {{"aero", "aurora"}, rgb_hex(0xE34E66), rgb_hex(0xFFFFFF)},
    {{"blaze", ""}, rgb_hex(0xEF592B), rgb_hex(0xFFD158)},
};

}  // namespace

void draw_sprint_runner(const PortraitPass& pass, const PortraitLook& look) {
    const PortraitPen pen(pass.canvas, pass.center, FACTOR * pass.unit);
    Color body = look.body_color;
    Color accent = look.accent_color;
    // The first matching row wins, so the order of the table matters; a match replaces both
    // colours of the look, and without one they stay.
    for (const SkinColors& row : SKIN_COLORS) {
        if (id_contains(look.skin_id, row.words[0]) || id_contains(look.skin_id, row.words[1])) {
            body = row.body;
            accent = row.accent;
            break;
        }
    }
    pen.disc({0.0, 58.0}, 35.0, at_opacity(FIGURE_SHADOW_RGB, 0.28f));
    // Far limbs first, darker, so the near ones overlap them.
    pen.line({-15.0, -14.0}, {-47.0, 16.0}, 13.0, darken(body, 0.12f));
    pen.line({-3.0, 25.0}, {-42.0, 68.0}, 15.0, darken(body, 0.18f));
    pen.line({-44.0, 68.0}, {-17.0, 69.0}, 10.0, accent);
    // The torso covers the inner ends of the far limbs, and the near arm and leg painted after it
    // overlap its edge.
    pen.polygon({{-17.0, -25.0}, {25.0, -25.0}, {17.0, 29.0}, {-11.0, 29.0}}, body);
    pen.line({-12.0, -17.0}, {17.0, 18.0}, 7.0, accent);
    pen.line({20.0, -11.0}, {50.0, -34.0}, 13.0, body);
    pen.line({18.0, 23.0}, {58.0, 48.0}, 15.0, body);
    pen.line({55.0, 49.0}, {76.0, 45.0}, 10.0, accent);
    pen.disc({0.0, -51.0}, 22.0, lighten(body, 0.16f));
    // The band is 5 wide at radius 20, so it runs from 17.5 to 22.5 and just covers the rim of the
    // head's disc on its negative y half.
    pen.arc({0.0, -51.0}, 20.0, PI, 2.0 * PI, 5.0, accent);
}

}  // namespace zenvar
