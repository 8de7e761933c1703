/*
 * Draws a crown above the figure in its own pen, whose origin sits 67 portrait units over the
 * centre. Layers go back to front: shadow, body, inner highlight, brim, then gems and peak tips,
 * so reordering the calls would bury the details.
 */
#include "src/ui/portrait/portrait_headwear.h"

#include <array>

#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

using engine::Color;
using engine::Vector2;

namespace {

constexpr Color KING_GOLD = rgb_hex(0xFFD45E);
constexpr Color KING_GEM = rgb_hex(0xFFF4B0);
constexpr Color PLAIN_GEM = rgb_hex(0x7180AA);

// Outline from the left foot over the peaks to the right foot; the odd entries 1, 3 and 5 are the
// peaks, which the tip discs pick by index.
constexpr std::array<Vector2, 7> CROWN = {{{-34.0, 8.0},
                                           {-30.0, -23.0},
                                           {-10.0, -5.0},
                                           {0.0, -32.0},
                                           {12.0, -5.0},
                                           {32.0, -23.0},
                                           {34.0, 8.0}}};

}  // namespace

void draw_portrait_crown(const PortraitPass& pass, const PortraitLook& look) {
    const PortraitPen k(pass.canvas, pass.center + Vector2{0.0, -67.0} * pass.unit, pass.unit);
    const bool king = look.world_king_active;
    // The king gold overrides the player's crown colour, and the brim and tips are lightened from
    // whichever was chosen.
    const Color color = king ? KING_GOLD : look.crown_color;
    k.moved({0.0, 5.0}).polygon(CROWN, at_opacity(HEADWEAR_SHADOW_RGB, 0.52f));
    k.polygon(CROWN, color);
    k.polyline({{-28.0, 2.0},
                {-25.0, -12.0},
                {-9.0, 1.0},
                {0.0, -24.0},
                {11.0, 1.0},
                {26.0, -12.0},
                {28.0, 2.0}},
               2.5, Color(Color::WHITE, 0.34f));
    k.line({-34.0, 8.0}, {34.0, 8.0}, 6.0, lighten(color, 0.2f));
    for (double x : {-20.0, 0.0, 20.0}) {
        k.disc({x, 5.0}, 4.0, king ? KING_GEM : PLAIN_GEM);
        k.disc({x - 1.0, 4.0}, 1.3, Color::WHITE);
    }
    for (const Vector2 peak : {CROWN[1], CROWN[3], CROWN[5]}) {
        k.disc(peak, 3.4, lighten(color, 0.3f));
    }
}

}  // namespace zenvar
