/*
 * Paints the dodge craft's portrait in layers, each over the one before: shadow, fuselage, wings,
 * canopy, then the finish that sets its skin apart. draw_dodge_craft picks a body and an accent
 * colour by skin id and hands them to the drawing steps with a pen enlarged for the hull. A finish
 * is looked up first by the whole id and, if there is none, by a word inside it; a skin that
 * matches neither keeps the plain craft. Nothing is kept between calls.
 */
#include "src/dodge/portrait_dodge_craft.h"

#include <array>
#include <string>
#include <string_view>

#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

using engine::Color;
using engine::Vector2;

namespace {

// Hull points are drawn 1.48 times as large as portrait units, so the nose at y = -38 lands about
// 56 units above the centre. The stroke scale is not enlarged with them.
constexpr double HULL_FACTOR = 1.48;
constexpr Color OUTLINE = rgb_hex(0x09142E);
constexpr Color LENS_DARK = rgb_hex(0x06142D);
constexpr Color PUPIL = rgb_hex(0xE8FBFF);
// Middle of the canopy in hull units; y grows downward, so -6 lies toward the nose.
constexpr Vector2 LENS{0.0, -6.0};

// The whole outline in one ring, clockwise from the nose, used for the shadow. Its wing corners
// (39, 7) and (34, 25) are repeated in draw_hull and partly in leading_edges, so reshaping a wing
// means changing all of them together.
constexpr std::array<Vector2, 10> SILHOUETTE = {{{0.0, -38.0},
                                                 {14.0, -15.0},
                                                 {39.0, 7.0},
                                                 {34.0, 25.0},
                                                 {13.0, 18.0},
                                                 {0.0, 34.0},
                                                 {-13.0, 18.0},
                                                 {-34.0, 25.0},
                                                 {-39.0, 7.0},
                                                 {-14.0, -15.0}}};

// The id is a view that owns no text; the rows below point at string literals, which last as long
// as the program.
struct SkinColors {
    std::string_view id;
    Color body;
    Color accent;
};
// A skin listed here is drawn in these colours whatever its look carries.
constexpr SkinColors SKIN_COLORS[] = {
    {"skin_premium_aurora", rgb_hex(0x63FFD0), rgb_hex(0xD987FF)},
    {"skin_premium_eclipse", rgb_hex(0x19152F), rgb_hex(0xFF59D6)},
    {"skin_premium_celestial", rgb_hex(0xEEF7FF), rgb_hex(0x72C8FF)},
    {"skin_premium_hologram", rgb_hex(0x8174FF), rgb_hex(0x64FFE8)},
    {"skin_premium_solar", rgb_hex(0xFF7047), rgb_hex(0xFFE46B)},
    {"dodge_skin_stealth", rgb_hex(0x1B2635), rgb_hex(0x86A2B8)},
    {"dodge_skin_neon", rgb_hex(0x15345A), rgb_hex(0x51FFF0)},
    {"dodge_skin_gold", rgb_hex(0xD79B32), rgb_hex(0xFFF1A1)},
    {"dodge_skin_void", rgb_hex(0x211641), rgb_hex(0xB58AFF)},
    {"dodge_skin_plasma", rgb_hex(0x8D2B89), rgb_hex(0xFF6FE5)},
    {"dodge_skin_ion", rgb_hex(0x2F77BA), rgb_hex(0x70EAFF)},
    {"dodge_skin_afterburner", rgb_hex(0xB9472E), rgb_hex(0xFFD06A)},
    {"dodge_skin_rewarded_recon", rgb_hex(0x3B6E70), rgb_hex(0x99FFE3)},
};

struct CraftColors {
    Color body;
    Color accent;
};

// Matches the full id. A skin without a row, such as one named by the word cobalt, falls back to
// the look's own colours.
CraftColors craft_colors(const PortraitLook& look) {
    for (const SkinColors& row : SKIN_COLORS) {
        if (look.skin_id == row.id) {
            return {row.body, row.accent};
        }
    }
    return {look.body_color, look.accent_color};
}

void draw_hull(const PortraitPen& hull, const CraftColors& c) {
    // The shadow's offset is 7 times the stroke scale, so it grows with the portrait but not with
    // the hull's 1.48 factor. It has to come first to lie under the craft.
    hull.moved_px({0.0, 7.0 * hull.stroke_scale()})
        .polygon(SILHOUETTE, at_opacity(FIGURE_SHADOW_RGB, 0.46f));
    hull.polygon(
        {{0.0, -38.0}, {12.0, -12.0}, {8.0, 22.0}, {0.0, 32.0}, {-8.0, 22.0}, {-12.0, -12.0}},
        OUTLINE);
    // This plate lies inside the dark one drawn just before, and the rim left between them is the
    // outline: 5 units at the nose, 6 at the tail.
    hull.polygon(
        {{0.0, -33.0}, {7.0, -12.0}, {5.0, 18.0}, {0.0, 26.0}, {-5.0, 18.0}, {-7.0, -12.0}},
        lighten(c.body, 0.08f));
    // s mirrors one set of coordinates across the craft's long axis: -1 gives the left wing, 1 the
    // right.
    for (double s : {-1.0, 1.0}) {
        const std::array<Vector2, 4> wing = {
            {{s * 11.0, -11.0}, {s * 39.0, 7.0}, {s * 34.0, 25.0}, {s * 12.0, 16.0}}};
        hull.polygon(wing, OUTLINE);
        // The inner plate is the wing drawn smaller about its own middle.
        const Vector2 middle = (wing[0] + wing[1] + wing[2] + wing[3]) * 0.25;
        std::array<Vector2, 4> inner = wing;
        // For the right wing the middle is (24, 9.25), so the corner (11, -11) moves to (14.64,
        // -5.33). Scaling about the craft's centre instead would pull the plate toward the
        // fuselage.
        for (Vector2& p : inner) {
            p = middle + (p - middle) * 0.72;
        }
        hull.polygon(inner, darken(c.body, 0.17f));
        hull.line({s * 16.0, 1.0}, {s * 30.0, 12.0}, 3.0,
                  at_opacity(lighten(c.body, 0.28f), 0.68f));
        const Vector2 pod{s * 28.0, 15.0};
        hull.disc(pod, 8.0, OUTLINE);
        hull.disc(pod, 5.0, lighten(c.body, 0.06f));
        hull.disc(pod + Vector2{0.0, 2.0}, 2.8, at_opacity(c.accent, 0.9f));
    }
}

void draw_canopy(const PortraitPen& hull, const CraftColors& c) {
    // The discs shrink from 21 to 1.7 units, so their order matters: a larger one drawn later
    // would hide those before it. The last three centres also step up and to the right, which
    // makes the lens look lit from there.
    const PortraitPen lens = hull.moved(LENS);
    lens.moved_px({0.0, 3.0 * hull.stroke_scale()})
        .disc({}, 22.0, at_opacity(FIGURE_SHADOW_RGB, 0.34f));
    lens.disc({}, 21.0, OUTLINE);
    lens.disc({}, 17.0, lighten(c.body, 0.12f));
    lens.disc({}, 12.5, LENS_DARK);
    lens.disc({1.0, -1.0}, 8.5, at_opacity(darken(c.accent, 0.12f), 0.96f));
    lens.disc({2.0, -2.0}, 4.8, PUPIL);
    lens.disc({4.0, -4.0}, 1.7, Color::WHITE);
    // Angles are in radians; with y downward, 2.55 to 5.75 passes over the upper side of the lens.
    lens.arc({}, 16.5, 2.55, 5.75, 3.0, Color(Color::WHITE, 0.25f));
}

// Along the leading edges: wingtip, shoulder, nose, shoulder, wingtip.
void leading_edges(const PortraitPen& hull, const Color& color) {
    hull.polyline({{-39.0, 7.0}, {-14.0, -15.0}, {0.0, -38.0}, {14.0, -15.0}, {39.0, 7.0}}, 3.0,
                  color);
}

// Returns whether the skin has a finish of its own, so that the caller knows to try the word
// finishes. The colours here are fixed and do not follow the table above.
bool draw_exact_finish(const PortraitPen& hull, const std::string& skin) {
    if (skin == "skin_premium_eclipse") {
        hull.polygon(
            {{-29.0, 18.0}, {-11.0, 1.0}, {0.0, 8.0}, {11.0, 1.0}, {29.0, 18.0}, {0.0, 26.0}},
            rgb_hex(0x090812));
        hull.arc({0.0, -5.0}, 25.0, -2.75, 0.25, 4.0, rgb_hex(0xFF59D6));
    } else if (skin == "skin_premium_celestial") {
        hull.arc({}, 25.0, -2.7, 0.45, 3.5, rgb_hex(0x72C8FF));
        hull.arc({0.0, -4.0}, 16.0, 0.15, 2.95, 2.0, rgb_hex(0xBFE9FF));
        for (const Vector2 p :
             {Vector2{-25.0, 18.0}, Vector2{25.0, 18.0}, Vector2{0.0, -29.0}, Vector2{13.0, 5.0}}) {
            hull.dot(p, 2.5, Color::WHITE);
        }
    } else if (skin == "skin_premium_hologram") {
        hull.polyline({{-29.0, 20.0}, {-11.0, -3.0}, {0.0, -33.0}, {11.0, -3.0}, {29.0, 20.0}}, 3.2,
                      rgb_hex(0x64FFE8));
        for (const Vector2 p : {Vector2{-23.0, 15.0}, Vector2{23.0, 15.0}, Vector2{-8.0, -14.0},
                                Vector2{8.0, -14.0}}) {
            // Dividing by the hull's scale cancels its enlargement: r is 4 / 1.48, about 2.7 hull
            // units, which comes out as 4 portrait units.
            const double r = 4.0 * hull.stroke_scale() / hull.scale();
            hull.polygon({p + Vector2{0.0, -r}, p + Vector2{r, 0.0}, p + Vector2{0.0, r},
                          p + Vector2{-r, 0.0}},
                         rgb_hex(0xD8FFFB));
        }
    } else if (skin == "skin_premium_solar") {
        for (double s : {-1.0, 1.0}) {
            hull.line({s * 28.0, 18.0}, {s * 9.0, 3.0}, 4.0, rgb_hex(0xFFE46B));
            hull.dot({s * 25.0, 17.0}, 3.8, rgb_hex(0xFFF3A6));
        }
        hull.arc({0.0, -6.0}, 24.0, -2.55, 0.55, 4.0, rgb_hex(0xFFB02E));
    } else if (skin == "skin_premium_aurora") {
        hull.arc({}, 25.0, -2.85, 0.18, 4.5, rgb_hex(0xD987FF));
        hull.arc({0.0, -2.0}, 18.0, -2.65, 0.38, 2.6, rgb_hex(0x63FFD0));
    } else {
        return false;
    }
    return true;
}

// Finishes named by a word of the skin id; `flat` draws in portrait units.
void draw_word_finish(const PortraitPen& hull, const PortraitPen& flat, const std::string& skin,
                      const Color& accent) {
    // The first word found decides, so the order counts for an id that holds two of them. Neon,
    // void and cobalt use the craft's accent; the others have fixed colours.
    if (id_contains(skin, "neon")) {
        leading_edges(hull, accent);
    } else if (id_contains(skin, "void")) {
        flat.arc({}, 32.0, -2.7, 0.4, 4.0, at_opacity(accent, 0.86f));
    } else if (id_contains(skin, "plasma")) {
        flat.arc({}, 35.0, -2.8, 0.2, 5.0, rgb_hex(0xFF63DF));
    } else if (id_contains(skin, "arctic")) {
        for (double s : {-1.0, 1.0}) {
            flat.line({s * 25.0, 25.0}, {s * 10.5, 5.0}, 4.0, rgb_hex(0xDFF8FF));
        }
    } else if (id_contains(skin, "crimson")) {
        leading_edges(hull, rgb_hex(0xFFB269));
    } else if (id_contains(skin, "cobalt")) {
        for (const Vector2 p : {Vector2{-28.0, 22.0}, Vector2{28.0, 22.0}, Vector2{0.0, -22.0}}) {
            flat.ring(p, 6.0, 2.5, accent);
        }
    } else if (id_contains(skin, "storm")) {
        flat.polyline(
            {{-27.0, 22.0}, {-8.0, 7.0}, {-14.0, 1.0}, {9.0, -16.0}, {3.0, 2.0}, {27.0, 22.0}}, 4.0,
            rgb_hex(0xF7E96B));
    }
}

}  // namespace

void draw_dodge_craft(const PortraitPass& pass, const PortraitLook& look) {
    // Both pens share one centre: a distance of 10 is 14.8 portrait units with hull and 10 with
    // flat.
    const PortraitPen hull(pass.canvas, pass.center, HULL_FACTOR * pass.unit, pass.unit);
    const PortraitPen flat(pass.canvas, pass.center, pass.unit);
    const CraftColors colors = craft_colors(look);
    draw_hull(hull, colors);
    draw_canopy(hull, colors);
    if (!draw_exact_finish(hull, look.skin_id)) {
        draw_word_finish(hull, flat, look.skin_id, colors.accent);
    }
}

}  // namespace zenvar
