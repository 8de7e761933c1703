/*
 * Draws the climb robot back to front: the body, then the head, then a finish chosen by the skin
 * id, so later shapes cover earlier ones. draw_mascot places one pen at the pass's centre and
 * scale and hands it to the three helpers, which keep no state. Coordinates are figure units
 * around that centre, with y growing downward. Head parts use a second pen moved to HEAD, so their
 * numbers count from the head's centre.
 */
#include "src/gameplay/portrait_climb_robot.h"

#include <cmath>
#include <string>

#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

using engine::Color;
using engine::DEG;
using engine::PI;
using engine::Vector2;

namespace {

constexpr Color OUTLINE = rgb_hex(0x0B173D);
constexpr Color VISOR = rgb_hex(0x07152F);
// Shared by the head and its finish, so both move together when it changes; the hologram facet's
// two lower corners are set from the figure's origin and stay behind.
constexpr Vector2 HEAD{0.0, -35.0};

// Limbs come before the torso, which covers their inner ends. Outlines are wider shapes drawn
// first: a leg 20 wide under one 12 wide leaves a 4-unit rim on both sides.
void draw_body(const PortraitPen& pen, const PortraitLook& look, const Color& shell) {
    const Color& accent = look.accent_color;
    pen.disc({0.0, 70.0}, 52.0, at_opacity(FIGURE_SHADOW_RGB, 0.28f));
    for (double x : {-18.0, 18.0}) {
        pen.disc({x, 72.0}, 15.0, at_opacity(accent, 0.1f));
        pen.line({x, 59.0}, {x, 87.0}, 7.0, at_opacity(accent, 0.62f));
    }
    for (double x : {-17.0, 17.0}) {
        // The factor brings the tops together: for x = 17 the leg runs from 9.35 out to 17.
        pen.line({0.55 * x, 30.0}, {x, 65.0}, 20.0, OUTLINE);
        pen.line({0.55 * x, 30.0}, {x, 65.0}, 12.0, darken(look.body_color, 0.08f));
        // These offsets are not mirrored, so both feet point right: -22 to -9 and 12 to 25.
        pen.line({x - 5.0, 70.0}, {x + 8.0, 70.0}, 13.0, OUTLINE);
    }
    // The left arm hangs, the right one is raised.
    const Vector2 arms[2][2] = {{{-29.0, -2.0}, {-63.0, 28.0}}, {{29.0, -5.0}, {61.0, -49.0}}};
    for (const auto& arm : arms) {
        pen.line(arm[0], arm[1], 23.0, OUTLINE);
        pen.line(arm[0], arm[1], 13.0, shell);
    }
    // Each hand sits just past its arm's end, (-63, 28) against (-66, 31), so an arm moved above
    // needs its hand moved here too.
    for (const Vector2 hand : {Vector2{-66.0, 31.0}, Vector2{64.0, -53.0}}) {
        pen.disc(hand, 13.0, OUTLINE);
        pen.disc(hand, 8.0, accent);
    }
    pen.polygon({{-37.0, -10.0}, {37.0, -10.0}, {31.0, 30.0}, {0.0, 52.0}, {-31.0, 30.0}}, OUTLINE);
    pen.polygon({{-30.0, -6.0}, {30.0, -6.0}, {25.0, 26.0}, {0.0, 44.0}, {-25.0, 26.0}},
                darken(look.body_color, 0.06f));
    pen.line({-23.0, 10.0}, {23.0, 10.0}, 6.0, at_opacity(accent, 0.7f));
    // An arrow pointing up, tip at y = 3 and shaft down to 34; drawn after the bar at y = 10, it
    // covers the bar's middle.
    pen.polygon({{0.0, 3.0},
                 {15.0, 18.0},
                 {7.0, 18.0},
                 {7.0, 34.0},
                 {-7.0, 34.0},
                 {-7.0, 18.0},
                 {-15.0, 18.0}},
                accent);
}

void draw_head(const PortraitPen& pen, const PortraitLook& look, const Color& shell) {
    const PortraitPen head = pen.moved(HEAD);
    head.disc({0.0, 4.0}, 42.0, at_opacity(FIGURE_SHADOW_RGB, 0.3f));
    head.disc({}, 41.0, OUTLINE);
    head.disc({}, 35.0, shell);
    // Set 4 units right of the shell's centre, the visor reaches x = 30 and still lies inside the
    // shell's radius of 35.
    head.disc({4.0, 0.0}, 26.0, VISOR);
    head.disc({14.0, -7.0}, 7.0, at_opacity(look.accent_color, 0.96f));
    head.disc({16.0, -9.0}, 2.5, Color::WHITE);
    head.arc({}, 34.0, 2.62, 5.7, 4.0, Color(Color::WHITE, 0.24f));
}

// The skin's finish over the head; `pen` is placed at the figure's origin C.
void draw_up_robot_finish(const PortraitPen& pen, const PortraitLook& look) {
    // Ids must match exactly; one without a branch leaves the robot plain. The premium finishes
    // carry fixed colours, while the others take the look's accent.
    const std::string& skin = look.skin_id;
    const Color& accent = look.accent_color;
    const PortraitPen head = pen.moved(HEAD);
    if (skin == "skin_sunset") {
        head.arc({}, 31.0, 0.12, PI - 0.12, 7.0, at_opacity(accent, 0.66f));
    } else if (skin == "skin_void") {
        head.arc({}, 29.0, -0.7, 4.35, 6.0, at_opacity(accent, 0.76f));
        // Lies by the arc's start: radius 29 at -0.7 rad is about (22, -19).
        head.disc({24.0, -20.0}, 4.5, Color::WHITE);
    } else if (skin == "skin_premium_aurora") {
        head.arc({}, 31.0, -2.6, 0.45, 8.0, rgb_hex(0xD987FF));
        head.arc({}, 23.0, -2.45, 0.55, 4.0, rgb_hex(0x74F4FF));
    } else if (skin == "skin_premium_eclipse") {
        head.arc({}, 31.0, -1.4, 1.7, 8.0, rgb_hex(0xFF59D6));
        head.disc({23.0, -21.0}, 4.0, rgb_hex(0xFFF0C9));
    } else if (skin == "skin_premium_celestial") {
        for (const Vector2 p :
             {Vector2{28.0, 0.0}, Vector2{0.0, 28.0}, Vector2{-28.0, 0.0}, Vector2{0.0, -28.0}}) {
            head.spark(p, 4.5, rgb_hex(0x72C8FF));
        }
    } else if (skin == "skin_premium_hologram") {
        // The facet reaches from the head down over the torso.
        const Vector2 top = HEAD + Vector2{-4.0, -31.0};
        // Uses the unmoved pen because the facet mixes head points, shifted by HEAD, with torso
        // points counted from the figure's origin; the top works out at (-4, -66).
        pen.polyline({HEAD + Vector2{-26.0, -8.0},
                      top,
                      HEAD + Vector2{27.0, -8.0},
                      {18.0, 34.0},
                      {-20.0, 32.0}},
                     4.0, rgb_hex(0x64FFE8), true);
        pen.line(top, {18.0, 34.0}, 3.0, rgb_hex(0xFF83F4));
    } else if (skin == "skin_premium_solar") {
        head.arc({}, 31.0, -2.9, 0.2, 8.0, rgb_hex(0xFFE46B));
        for (double deg : {-150.0, -105.0, -60.0, -15.0, 30.0}) {
            // Each ray starts within the arc's band, 27 to 35 from the centre, and ends 2 units
            // outside it.
            const Vector2 dir{std::cos(deg * DEG), std::sin(deg * DEG)};
            head.line(dir * 30.0, dir * 37.0, 3.0, rgb_hex(0xFFF1A1));
        }
    } else if (skin == "skin_mint") {
        for (double y : {-20.0, -5.0, 10.0}) {
            head.line({-26.0, y}, {26.0, y - 10.0}, 3.0, at_opacity(accent, 0.48f));
        }
    } else if (skin == "skin_rose") {
        head.arc({}, 27.0, -2.7, 2.4, 5.0, at_opacity(accent, 0.66f));
    } else if (skin == "skin_glacier" || skin == "skin_cloudstep") {
        head.polyline({{0.0, -29.0}, {25.0, 0.0}, {0.0, 28.0}, {-25.0, 0.0}}, 4.0,
                      at_opacity(accent, 0.7f), true);
    } else if (skin == "skin_starlight") {
        head.spark({}, 17.0, accent);
    } else if (skin == "skin_orbit") {
        head.arc({}, 29.0, -0.7, 2.5, 5.0, at_opacity(accent, 0.8f));
        head.disc({27.0, -18.0}, 4.5, Color::WHITE);
    } else if (skin == "skin_rewarded_sky") {
        head.spark({0.0, -4.0}, 13.0, accent);
    }
}

}  // namespace

void draw_mascot(const PortraitPass& pass, const PortraitLook& look) {
    const PortraitPen pen(pass.canvas, pass.center, pass.unit);
    // Lightened once here so that arms and head match; torso and legs darken the same body colour
    // instead.
    const Color shell = lighten(look.body_color, 0.1f);
    draw_body(pen, look, shell);
    draw_head(pen, look, shell);
    draw_up_robot_finish(pen, look);
}

}  // namespace zenvar
