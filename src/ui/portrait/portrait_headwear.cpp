#include "src/ui/portrait/portrait_headwear.h"

#include <array>
#include <cmath>
#include <string>

#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

using engine::Color;
using engine::DEG;
using engine::PI;
using engine::Vector2;

namespace {

constexpr Color KING_GOLD = rgb_hex(0xFFD45E);
constexpr Color KING_GEM = rgb_hex(0xFFF4B0);
constexpr Color PLAIN_GEM = rgb_hex(0x7180AA);
constexpr Color HAT_SPARK = rgb_hex(0xFFF4BA);

constexpr std::array<Vector2, 7> CROWN = {{{-34.0, 8.0},
                                           {-30.0, -23.0},
                                           {-10.0, -5.0},
                                           {0.0, -32.0},
                                           {12.0, -5.0},
                                           {32.0, -23.0},
                                           {34.0, 8.0}}};

void draw_crown(const PortraitPass& pass, const PortraitLook& look) {
    const PortraitPen k(pass.canvas, pass.center + Vector2{0.0, -67.0} * pass.unit, pass.unit);
    const bool king = look.world_king_active;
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

void draw_archery_rank_headwear(const PortraitPass& pass, const PortraitLook& look) {
    const PortraitPen a(pass.canvas, pass.center + Vector2{-4.0, -48.0} * pass.unit, pass.unit);
    const bool king = look.world_king_active || look.crown_id.ends_with("world_king");
    const Color color = king ? KING_GOLD : look.crown_color;
    if (king) {
        a.line({-40.0, -19.0}, {40.0, -19.0}, 12.0, at_opacity(HEADWEAR_SHADOW_RGB, 0.52f));
        a.line({-38.0, -19.0}, {38.0, -19.0}, 8.0, color);
        a.polygon({{-25.0, -20.0}, {27.0, -20.0}, {17.0, -52.0}, {-18.0, -52.0}},
                  darken(color, 0.12f));
        a.line({-24.0, -29.0}, {24.0, -29.0}, 7.0, lighten(color, 0.24f));
        a.spark({0.0, -30.0}, 7.0, HAT_SPARK);
        return;
    }
    a.line({-27.0, -7.0}, {28.0, -7.0}, 13.0, at_opacity(HEADWEAR_SHADOW_RGB, 0.55f));
    a.line({-25.0, -7.0}, {26.0, -7.0}, 8.0, color);
    a.disc({1.0, -7.0}, 8.0, lighten(color, 0.2f));
    a.disc({1.0, -7.0}, 3.0, Color::WHITE);
    for (double s : {-1.0, 1.0}) {
        const Vector2 knot{s * 25.0, -4.0};
        a.line(knot, knot + Vector2{s * 13.0, 13.0}, 5.0, at_opacity(color, 0.84f));
    }
}

void draw_dodge_champion_module(const PortraitPass& pass, const PortraitLook& look) {
    const PortraitPen m(pass.canvas, pass.center + Vector2{0.0, -64.0} * pass.unit, pass.unit);
    const Color color = look.world_king_active ? KING_GOLD : look.crown_color;
    m.ring({}, 34.0, 7.0, at_opacity(color, 0.28f));
    m.arc({}, 27.0, -2.8, 0.35, 5.0, color);
    m.polygon({{-22.0, 9.0}, {0.0, -18.0}, {22.0, 9.0}, {0.0, 18.0}}, at_opacity(color, 0.74f));
    m.disc({}, 7.0, Color::WHITE);
    const double turn = 0.02 * static_cast<double>(pass.clock_ms);
    for (double base : {0.0, 120.0, 240.0}) {
        const double angle = (base + turn) * DEG;
        m.disc(Vector2{std::cos(angle), std::sin(angle)} * 36.0, 4.0, color);
    }
}

}  // namespace

void draw_headwear(const PortraitPass& pass, const PortraitLook& look) {
    const std::string& mode = look.mode_code;
    const bool crowned = look.world_king_active || look.crown_id != "crown_none";
    if (!crowned) {
        if (mode == "UP") {
            draw_up_arrow(pass, look);
        }
        return;
    }
    // Rank goggles are worn by the ski jumper itself.
    const bool goggles_worn = mode == "SKI_JUMP" && look.crown_id.starts_with("ski_jump_goggles_");
    if (mode == "DODGE") {
        draw_dodge_champion_module(pass, look);
    } else if (mode == "ARCHERY") {
        draw_archery_rank_headwear(pass, look);
    } else if (!goggles_worn) {
        draw_crown(pass, look);
    }
}

}  // namespace zenvar
