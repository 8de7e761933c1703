/*
 * Paints a skin as a small vector figure on a shop tile. The entry point at the end finds the
 * event looks that own the skin's id and hands the tile to that event's figure function. Each
 * figure takes a body and an accent colour from the item, sets a pen at a fraction of the tile and
 * draws its parts as offsets from there, y growing downwards. Nothing is kept between calls and
 * later shapes cover earlier ones, so the order of the draw calls is what makes outlines, fills
 * and highlights work. Words in the item's id then add marks or replace colours.
 */
#include "src/ui/thumbnails/thumbnail_skins.h"

#include <array>
#include <cmath>
#include <string_view>

#include "src/cosmetics/cosmetic_color.h"
#include "src/cosmetics/cosmetic_shapes.h"
#include "src/ui/event_looks.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

using engine::Color;
using engine::DEG;
using engine::PI;
using engine::Vector2;

namespace {

constexpr Color WHITE = Color::WHITE;

struct SkinColors {
    Color body;
    Color accent;
};

// The defaults come from the calling figure, so the same item without colours looks different on a
// robot and on an archer.
SkinColors skin_colors(const ThumbnailItem& item, const Color& body, const Color& accent) {
    return {item.color("bodyColor", body), item.color("accentColor", accent)};
}

// --- Climb robot -------------------------------------------------------------------------

constexpr Color ROBOT_BODY = rgb_hex(0x7EE9FF);
constexpr Color ROBOT_ACCENT = rgb_hex(0xFFF0A1);
constexpr Color ROBOT_OUTLINE = rgb_hex(0x0B173D);
constexpr Color ROBOT_VISOR = rgb_hex(0x07152F);
// Given as float channels because it needs an alpha; the hex colours around it are opaque.
constexpr Color ROBOT_SHADOW{0.0f, 0.0f, 0.06f, 0.38f};

// A closed five-sided outline with two chords across it. The chords reuse corners by index (1 to 3
// and 0 to 2), so reordering the points moves them too. The hues are fixed: the item's accent has
// no effect on this look.
void draw_robot_hologram(const PortraitPen& pen) {
    const std::array<Vector2, 5> facet = {Vector2{-22.0, -7.0}, Vector2{-3.0, -23.0},
                                          Vector2{20.0, -7.0}, Vector2{7.0, 18.0},
                                          Vector2{-15.0, 17.0}};
    pen.polyline(facet, 2.3, rgb_hex(0x64FFE8), true);
    pen.line(facet[1], facet[3], 2.0, rgb_hex(0xFF83F4));
    pen.line(facet[0], facet[2], 1.4, at_opacity(WHITE, 0.42f));
}

// The pen's origin is the centre of the robot's head, so these marks land on the face. The first
// word found wins: an id with both "sunset" and "void" gets the sunset bands alone, which makes
// the order of the tests part of the look. An id with none of the words gets no mark.
void draw_robot_decoration(const PortraitPen& pen, const ThumbnailItem& item, const Color& accent) {
    if (item.id_has("sunset")) {
        pen.arc({}, 21.0, 0.15, PI - 0.15, 5.0, at_opacity(accent, 0.62f));
        pen.line({-20.0, 8.0}, {20.0, 8.0}, 2.0, at_opacity(accent, 0.28f));
    } else if (item.id_has("void")) {
        pen.arc({}, 19.0, -0.8, 4.4, 4.0, at_opacity(accent, 0.72f));
        pen.disc({13.0, -15.0}, 3.0, WHITE);
    } else if (item.id_has("aurora")) {
        pen.arc({}, 20.0, -2.5, 0.5, 5.0, rgb_hex(0xD987FF));
        pen.arc({}, 14.0, -2.4, 0.6, 3.0, rgb_hex(0x74F4FF));
    } else if (item.id_has("eclipse")) {
        pen.arc({}, 20.0, -1.4, 1.7, 5.0, rgb_hex(0xFF59D6));
        pen.disc({14.0, -16.0}, 3.0, rgb_hex(0xFFF0C9));
    } else if (item.id_has("celestial")) {
        for (const Vector2& p :
             {Vector2{20.0, 0.0}, Vector2{0.0, 20.0}, Vector2{-20.0, 0.0}, Vector2{0.0, -20.0}}) {
            pen.spark(p, 4.0, rgb_hex(0x72C8FF));
        }
        pen.arc({}, 17.0, -2.8, 0.35, 2.0, WHITE);
    } else if (item.id_has("hologram")) {
        draw_robot_hologram(pen);
    } else if (item.id_has("solar")) {
        pen.arc({}, 20.0, -2.9, 0.2, 5.0, rgb_hex(0xFFE46B));
        // Rays start at 21 units from the centre and end at 26. With y pointing down, negative
        // angles point up: -60 degrees gives d = (0.5, -0.87), a ray from about (10.5, -18.2) to
        // (13, -22.5).
        for (double degrees : {-150.0, -105.0, -60.0, -15.0, 30.0}) {
            const Vector2 d{std::cos(degrees * DEG), std::sin(degrees * DEG)};
            pen.line(d * 21.0, d * 26.0, 2.0, rgb_hex(0xFFF1A1));
        }
    } else if (item.id_has("mint")) {
        // Each stripe climbs 8 units from left to right; the one for y = 12 runs from (-18, 12) to
        // (18, 4).
        for (double y : {-12.0, 0.0, 12.0}) {
            pen.line({-18.0, y}, {18.0, y - 8.0}, 2.0, at_opacity(accent, 0.46f));
        }
    } else if (item.id_has("rose")) {
        pen.arc({}, 17.0, -2.7, 2.4, 3.0, at_opacity(accent, 0.62f));
        pen.disc({12.0, -13.0}, 3.0, rgb_hex(0xFFF0F7));
    } else if (item.id_has("glacier") || item.id_has("cloudstep")) {
        pen.polyline({{0.0, -21.0}, {16.0, 0.0}, {0.0, 18.0}, {-16.0, 0.0}}, 2.2,
                     at_opacity(accent, 0.7f), true);
    } else if (item.id_has("starlight")) {
        pen.spark({}, 13.0, accent);
    } else if (item.id_has("orbit")) {
        pen.arc({}, 19.0, -0.65, 2.55, 3.0, at_opacity(accent, 0.78f));
        pen.disc({16.0, -10.0}, 3.0, WHITE);
    } else if (item.id_has("rewarded")) {
        pen.spark({0.0, -2.0}, 10.0, accent);
    }
}

}  // namespace

// Built from back to front: legs, arms, torso, head, then the face marks. The torso hides the tops
// of the limbs and the head hides the top of the torso, so moving a part earlier or later bares a
// joint.
void draw_thumbnail_climb_robot(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const auto [body, accent] = skin_colors(item, ROBOT_BODY, ROBOT_ACCENT);
    const PortraitPen pen(pass.canvas, pass.at(0.5, 0.56), 1.0);
    // The sign mirrors one leg into two. A 10 wide dark line under a 5.5 wide fill leaves an
    // outline of 2.25 on either side; the other outlined limbs are made the same way.
    for (double side : {-1.0, 1.0}) {
        pen.line({side * 4.95, 20.0}, {side * 9.0, 37.0}, 10.0, ROBOT_OUTLINE);
        pen.line({side * 4.95, 20.0}, {side * 9.0, 37.0}, 5.5, darken(body, 0.08f));
    }
    // The arms are not mirrored: the left one hangs down to (-30, 19) and the right one is raised
    // to (29, -14). Both begin inside the torso drawn after them, which covers the shoulder ends.
    const std::array<std::array<Vector2, 2>, 2> arms = {
        {{Vector2{-15.0, 5.0}, Vector2{-30.0, 19.0}}, {Vector2{15.0, 4.0}, Vector2{29.0, -14.0}}}};
    for (const auto& arm : arms) {
        pen.line(arm[0], arm[1], 11.0, ROBOT_OUTLINE);
    }
    for (const auto& arm : arms) {
        pen.line(arm[0], arm[1], 6.0, lighten(body, 0.08f));
    }
    pen.polygon({{-18.0, 3.0}, {18.0, 3.0}, {14.0, 27.0}, {0.0, 33.0}, {-14.0, 27.0}},
                ROBOT_OUTLINE);
    pen.polygon({{-14.0, 5.0}, {14.0, 5.0}, {11.0, 23.0}, {0.0, 28.0}, {-11.0, 23.0}},
                darken(body, 0.06f));
    pen.line({-10.0, 13.0}, {10.0, 13.0}, 2.5, at_opacity(accent, 0.76f));
    // Wider than the head and 2 units lower, so it shows below the chin and not above: it reaches
    // down to 2 + 30 = 32 against the outline's 28, while its top, 2 - 30 = -28, just meets the
    // outline's.
    pen.disc({0.0, 2.0}, 30.0, ROBOT_SHADOW);
    pen.disc({}, 28.0, ROBOT_OUTLINE);
    pen.disc({}, 23.5, lighten(body, 0.1f));
    pen.disc({2.0, 0.0}, 17.5, ROBOT_VISOR);
    pen.disc({9.0, -5.0}, 4.2, at_opacity(accent, 0.96f));
    pen.disc({10.0, -6.0}, 1.4, WHITE);
    pen.arc({}, 23.0, 2.65, 5.65, 2.2, at_opacity(WHITE, 0.24f));
    // Comes after the visor and the rim highlight, which would otherwise paint over the marks.
    draw_robot_decoration(pen, item, accent);
    // The chevron is drawn straight on the canvas and not through the pen, so its place above the
    // head is first turned into a canvas point.
    draw_up_chevron(pass.canvas, pen.at({0.0, -41.0}), accent, 0.85);
}

namespace {

// --- Dodge craft -------------------------------------------------------------------------

constexpr Color CRAFT_BODY = rgb_hex(0x74DFF5);
constexpr Color CRAFT_ACCENT = rgb_hex(0xE9FBFF);
constexpr Color CRAFT_OUTLINE = rgb_hex(0x09142E);
constexpr Color CRAFT_SHADOW{0.0f, 0.0f, 0.08f, 0.5f};
constexpr Color LENS_SHADOW{0.0f, 0.0f, 0.05f, 0.38f};
constexpr Color LENS_DARK = rgb_hex(0x06142D);
constexpr Color LENS_SHINE = rgb_hex(0xE8FBFF);
// Shared by the hull's lens, the eclipse arc and the closing highlight, which move together when
// it changes. The other decorations carry their own coordinates and have to be adjusted by hand.
constexpr Vector2 LENS_CENTRE{0.0, -5.0};

// Serves the shadow alone. The visible hull is made of separate body and wing shapes, so a change
// to their outer corners has to be repeated here or the shadow no longer fits.
constexpr std::array<Vector2, 10> CRAFT_SILHOUETTE = {
    Vector2{0.0, -32.0}, Vector2{12.0, -12.0}, Vector2{37.0, 7.0},   Vector2{32.0, 23.0},
    Vector2{12.0, 16.0}, Vector2{0.0, 30.0},   Vector2{-12.0, 16.0}, Vector2{-32.0, 23.0},
    Vector2{-37.0, 7.0}, Vector2{-12.0, -12.0}};
// Left wing tip, left wing root, nose, right wing root, right wing tip.
constexpr std::array<Vector2, 5> CRAFT_LEADING_EDGE = {Vector2{-37.0, 7.0}, Vector2{-12.0, -12.0},
                                                       Vector2{0.0, -32.0}, Vector2{12.0, -12.0},
                                                       Vector2{37.0, 7.0}};

// Layers the craft from below: shadow, fuselage, both wings with their pods, then the lens, which
// covers the place where the wings meet the fuselage.
void draw_craft_hull(const PortraitPen& pen, const Color& body, const Color& accent) {
    pen.moved({0.0, 5.0}).polygon(CRAFT_SILHOUETTE, CRAFT_SHADOW);
    pen.polygon(
        {{0.0, -32.0}, {10.0, -10.0}, {7.0, 22.0}, {0.0, 29.0}, {-7.0, 22.0}, {-10.0, -10.0}},
        CRAFT_OUTLINE);
    pen.polygon({{0.0, -28.0}, {6.0, -9.0}, {4.0, 18.0}, {0.0, 24.0}, {-4.0, 18.0}, {-6.0, -9.0}},
                lighten(body, 0.08f));
    // Every x is multiplied by the sign, so one set of numbers gives both wings; for s = 1 the pod
    // sits at (27, 14), for s = -1 at (-27, 14).
    for (double s : {-1.0, 1.0}) {
        pen.polygon({{s * 10.0, -9.0}, {s * 37.0, 7.0}, {s * 32.0, 23.0}, {s * 11.0, 15.0}},
                    CRAFT_OUTLINE);
        pen.polygon({{s * 13.0, -5.0}, {s * 32.0, 8.0}, {s * 28.0, 18.0}, {s * 13.0, 11.0}},
                    darken(body, 0.17f));
        const Vector2 pod{s * 27.0, 14.0};
        pen.disc(pod, 6.7, CRAFT_OUTLINE);
        pen.disc(pod, 4.1, lighten(body, 0.07f));
        // Sits 1.5 lower than the pod yet stays inside its fill: 1.5 + 2.1 = 3.6, less than 4.1.
        pen.disc(pod + Vector2{0.0, 1.5}, 2.1, at_opacity(accent, 0.9f));
    }
    // A second pen with its origin on the lens, so the discs below are given relative to it. They
    // shrink as they go, each leaving a ring of the one before, and the last three drift up and to
    // the right to suggest a reflection.
    const PortraitPen lens = pen.moved(LENS_CENTRE);
    lens.disc({0.0, 2.0}, 20.5, LENS_SHADOW);
    lens.disc({}, 19.5, CRAFT_OUTLINE);
    lens.disc({}, 15.8, lighten(body, 0.12f));
    lens.disc({}, 11.5, LENS_DARK);
    lens.disc({1.0, -1.0}, 7.5, at_opacity(darken(accent, 0.12f), 0.96f));
    lens.disc({2.0, -2.0}, 4.2, LENS_SHINE);
    lens.disc({4.0, -4.0}, 1.4, WHITE);
}

// The reach runs from the centre to a corner, so a reach of 3.5 makes a diamond 7 units wide and 7
// high.
void small_diamond(const PortraitPen& pen, Vector2 c, double reach, const Color& color) {
    pen.polygon({c + Vector2{0.0, -reach}, c + Vector2{reach, 0.0}, c + Vector2{0.0, reach},
                 c + Vector2{-reach, 0.0}},
                color);
}

// The five premium looks decorated by their exact id; false for any other id.
bool draw_craft_premium(const PortraitPen& pen, const ThumbnailItem& item) {
    // Whole ids are compared here, unlike the word tests elsewhere. The accent is not passed in,
    // so these looks keep their fixed hues whatever colours the item has. The result tells the
    // caller whether a decoration was drawn.
    if (item.id == "skin_premium_eclipse") {
        // Painted over the finished hull, this dark plate also covers the lower part of the lens.
        pen.polygon(
            {{-28.0, 18.0}, {-10.0, 2.0}, {0.0, 8.0}, {10.0, 2.0}, {28.0, 18.0}, {0.0, 25.0}},
            rgb_hex(0x090812));
        pen.arc(LENS_CENTRE, 25.0, -2.75, 0.25, 3.8, rgb_hex(0xFF59D6));
    } else if (item.id == "skin_premium_celestial") {
        pen.arc({}, 25.0, -2.7, 0.45, 3.4, rgb_hex(0x72C8FF));
        pen.arc({0.0, -4.0}, 16.0, 0.15, 2.95, 2.0, rgb_hex(0xBFE9FF));
        for (const Vector2& p :
             {Vector2{-25.0, 18.0}, Vector2{25.0, 18.0}, Vector2{0.0, -29.0}, Vector2{13.0, 5.0}}) {
            pen.disc(p, 2.3, WHITE);
        }
    } else if (item.id == "skin_premium_hologram") {
        // Left open, so the line runs from wing to wing over the nose without a stroke along the
        // tail.
        pen.polyline({{-29.0, 20.0}, {-11.0, -3.0}, {0.0, -33.0}, {11.0, -3.0}, {29.0, 20.0}}, 3.0,
                     rgb_hex(0x64FFE8));
        for (const Vector2& p : {Vector2{-23.0, 15.0}, Vector2{23.0, 15.0}, Vector2{-8.0, -14.0},
                                 Vector2{8.0, -14.0}}) {
            small_diamond(pen, p, 3.5, rgb_hex(0xD8FFFB));
        }
    } else if (item.id == "skin_premium_solar") {
        for (double s : {-1.0, 1.0}) {
            pen.line({s * 28.0, 18.0}, {s * 9.0, 3.0}, 3.6, rgb_hex(0xFFE46B));
            pen.disc({s * 25.0, 17.0}, 3.4, rgb_hex(0xFFF3A6));
        }
        pen.arc({0.0, -6.0}, 24.0, -2.55, 0.55, 3.8, rgb_hex(0xFFB02E));
    } else if (item.id == "skin_premium_aurora") {
        pen.arc({}, 25.0, -2.85, 0.18, 4.2, rgb_hex(0xD987FF));
        pen.arc({0.0, -2.0}, 18.0, -2.65, 0.38, 2.4, rgb_hex(0x63FFD0));
    } else {
        return false;
    }
    return true;
}

// The exact premium ids go first and end the work, so a premium look never gets a second mark from
// a word in its id. After that the first word found wins. Some marks use the item's accent and
// others a fixed hue, so recolouring an item does not change every look.
void draw_craft_decoration(const PortraitPen& pen, const ThumbnailItem& item, const Color& accent) {
    if (draw_craft_premium(pen, item)) {
        return;
    }
    if (item.id_has("neon")) {
        pen.polyline(CRAFT_LEADING_EDGE, 2.4, accent);
    } else if (item.id_has("void")) {
        pen.arc({}, 23.0, -2.8, 0.3, 3.0, accent);
    } else if (item.id_has("plasma")) {
        pen.arc({}, 25.0, -2.8, 0.2, 3.5, rgb_hex(0xFF63DF));
    } else if (item.id_has("ion")) {
        pen.disc({-24.0, 18.0}, 3.4, accent);
        pen.disc({24.0, 18.0}, 3.4, accent);
    } else if (item.id_has("afterburner")) {
        // Written out for each side instead of mirrored in a loop because the two flames differ in
        // colour.
        pen.line({-26.0, 19.0}, {-8.0, 9.0}, 3.0, rgb_hex(0xFF9C45));
        pen.line({26.0, 19.0}, {8.0, 9.0}, 3.0, rgb_hex(0xFFD76A));
    } else if (item.id_has("recon")) {
        pen.ring({}, 8.0, 2.0, accent);
    } else if (item.id_has("arctic")) {
        for (double s : {-1.0, 1.0}) {
            pen.line({s * 24.0, 19.0}, {s * 10.8, 5.0}, 3.0, rgb_hex(0xDFF8FF));
        }
    } else if (item.id_has("crimson")) {
        pen.polyline(CRAFT_LEADING_EDGE, 3.0, rgb_hex(0xFFB269));
    } else if (item.id_has("cobalt")) {
        for (const Vector2& p : {Vector2{-24.0, 18.0}, Vector2{24.0, 18.0}, Vector2{0.0, -18.0}}) {
            pen.ring(p, 4.0, 2.0, accent);
        }
    } else if (item.id_has("storm")) {
        pen.polyline(
            {{-25.0, 19.0}, {-7.0, 7.0}, {-12.0, 2.0}, {8.0, -12.0}, {2.0, 2.0}, {25.0, 18.0}}, 3.0,
            rgb_hex(0xF7E96B));
    }
}

}  // namespace

void draw_thumbnail_dodge_craft(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const auto [body, accent] = skin_colors(item, CRAFT_BODY, CRAFT_ACCENT);
    const PortraitPen pen(pass.canvas, pass.at(0.5, 0.55), 1.0);
    draw_craft_hull(pen, body, accent);
    draw_craft_decoration(pen, item, accent);
    // Drawn after the decoration so that an arc or plate crossing the lens does not hide the shine
    // on its rim.
    pen.arc(LENS_CENTRE, 15.5, 2.55, 5.75, 2.0, at_opacity(WHITE, 0.25f));
}

namespace {

// --- Sprint runner -----------------------------------------------------------------------

constexpr Color RUNNER_BODY = rgb_hex(0x58EFA7);
constexpr Color RUNNER_ACCENT = rgb_hex(0xFFF09A);

// Colours tied to a word in the id. They replace the item's own colours, not just its missing
// ones.
struct RunnerPair {
    std::string_view word;
    Color body;
    Color accent;
};
// Searched from the top and left at the first hit, so an id with two of these words takes the
// upper pair.
constexpr std::array<RunnerPair, 4> RUNNER_PAIRS = {{
    {"solar", rgb_hex(0xEF592B), rgb_hex(0xFFD158)},
    {"eclipse", rgb_hex(0x20153D), rgb_hex(0xA878FF)},
    {"aurora", rgb_hex(0xE34E66), WHITE},
    {"hologram", rgb_hex(0x30206B), rgb_hex(0x63FFD2)},
}};

}  // namespace

// The bindings are not const because a matching pair overwrites both colours before anything is
// drawn. Id words change the runner's colours only; no extra marks are added.
void draw_thumbnail_sprint_runner(const ThumbnailPass& pass, const ThumbnailItem& item) {
    auto [body, accent] = skin_colors(item, RUNNER_BODY, RUNNER_ACCENT);
    for (const RunnerPair& pair : RUNNER_PAIRS) {
        if (item.id_has(pair.word)) {
            body = pair.body;
            accent = pair.accent;
            break;
        }
    }
    const PortraitPen pen(pass.canvas, pass.at(0.5, 0.55), 1.0);
    pen.disc({0.0, -25.0}, 12.0, lighten(body, 0.16f));
    pen.arc({0.0, -25.0}, 11.0, PI, 2.0 * PI, 3.0, accent);
    pen.polygon({{-13.0, -10.0}, {13.0, -10.0}, {17.0, 17.0}, {-11.0, 18.0}}, body);
    pen.line({-8.0, -5.0}, {10.0, 13.0}, 4.0, accent);
    // The limbs on the left are darkened and those on the right keep the body colour or close to
    // it, which sets one side further back without any outline.
    pen.line({-9.0, -5.0}, {-28.0, 13.0}, 7.0, darken(body, 0.12f));
    pen.line({12.0, -4.0}, {30.0, -18.0}, 7.0, body);
    pen.line({-1.0, 17.0}, {-24.0, 42.0}, 8.0, darken(body, 0.16f));
    pen.line({11.0, 16.0}, {35.0, 30.0}, 8.0, body);
    pen.line({-25.0, 42.0}, {-10.0, 42.0}, 6.0, accent);
    pen.line({34.0, 30.0}, {47.0, 28.0}, 6.0, accent);
}

namespace {

// --- Ski jumper --------------------------------------------------------------------------

constexpr Color JUMPER_BODY = rgb_hex(0x63D9FF);
constexpr Color JUMPER_ACCENT = rgb_hex(0xFFF09A);
constexpr Color JUMPER_OUTLINE = rgb_hex(0x102957);
constexpr Color JUMPER_SKI = rgb_hex(0xEEFCFF);
constexpr Color JUMPER_POLE = rgb_hex(0xB9DCF4);
constexpr Color JUMPER_VISOR = rgb_hex(0x071B40);
constexpr Color JUMPER_SHADOW{0.0f, 0.0f, 0.05f, 0.36f};

}  // namespace

// The skis go down first so that the legs stand on them, then the torso covers the hips, the arms
// lie over the torso, and the head comes last.
void draw_thumbnail_ski_jumper(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const auto [body, accent] = skin_colors(item, JUMPER_BODY, JUMPER_ACCENT);
    const PortraitPen pen(pass.canvas, pass.at(0.5, 0.54), 1.0);
    for (double y : {26.0, 34.0}) {
        // Adding 2 on the left and taking 2 off on the right tilts the ski: for y = 26 it runs
        // from (-48, 28) up to (51, 24).
        pen.line({-48.0, y + 2.0}, {51.0, y - 2.0}, 8.0, JUMPER_OUTLINE);
        pen.line({-48.0, y + 2.0}, {51.0, y - 2.0}, 4.5, JUMPER_SKI);
    }
    for (double s : {-1.0, 1.0}) {
        const std::array<Vector2, 3> leg = {Vector2{s * 7.0, 5.0}, Vector2{s * 12.0, 19.0},
                                            Vector2{s * 19.0, 27.0}};
        pen.polyline(leg, 10.0, JUMPER_OUTLINE);
        pen.polyline(leg, 5.5, lighten(body, 0.07f));
    }
    pen.polygon({{-17.0, -24.0}, {15.0, -25.0}, {20.0, 8.0}, {1.0, 17.0}, {-19.0, 9.0}},
                JUMPER_OUTLINE);
    pen.polygon({{-13.0, -20.0}, {11.0, -21.0}, {15.0, 5.0}, {1.0, 12.0}, {-14.0, 6.0}}, body);
    pen.line({-10.0, -11.0}, {12.0, 4.0}, 4.0, accent);
    for (double s : {-1.0, 1.0}) {
        const Vector2 shoulder{s * 14.0, -15.0};
        const Vector2 hand{s * 28.0, 5.0};
        pen.line(shoulder, hand, 9.0, JUMPER_OUTLINE);
        pen.line(shoulder, hand, 5.0, lighten(body, 0.1f));
        pen.disc(hand, 4.5, accent);
        // Starts at the hand, after the glove, so the pole's upper end lies on top of it.
        pen.line(hand, {s * 39.0, 34.0}, 2.0, JUMPER_POLE);
    }
    // The head gets its own origin. Its outline reaches down to -38 + 19 = -19, past the torso's
    // top edge near -25, so the two overlap and no neck is needed.
    const PortraitPen head = pen.moved({-3.0, -38.0});
    head.disc({2.0, 3.0}, 19.5, JUMPER_SHADOW);
    head.disc({}, 19.0, JUMPER_OUTLINE);
    head.disc({}, 15.5, lighten(body, 0.22f));
    head.disc({2.0, 1.0}, 11.2, JUMPER_VISOR);
    head.arc({1.0, -1.0}, 10.0, PI + 0.15, 2.0 * PI - 0.15, 3.5, accent);
    head.disc({7.0, -5.0}, 2.1, WHITE);
}

namespace {

// --- Archer ------------------------------------------------------------------------------

constexpr Color ARCHER_BODY = rgb_hex(0xEAF8FF);
constexpr Color ARCHER_ACCENT = rgb_hex(0x65E7FF);

}  // namespace

// The pen stands left of the middle, at 0.45, which leaves room for the bow: it reaches 33 + 33 =
// 66 units to the right, while the back foot is only 22 to the left.
void draw_thumbnail_archer(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const auto [body, accent] = skin_colors(item, ARCHER_BODY, ARCHER_ACCENT);
    const PortraitPen pen(pass.canvas, pass.at(0.45, 0.56), 1.0);
    pen.disc({-8.0, -29.0}, 14.0, body);
    pen.line({-4.0, -13.0}, {2.0, 23.0}, 14.0, body);
    pen.line({-4.0, 0.0}, {30.0, -8.0}, 8.0, body);
    pen.line({-5.0, 22.0}, {-22.0, 42.0}, 8.0, darken(body, 0.1f));
    pen.line({5.0, 22.0}, {25.0, 40.0}, 8.0, body);
    // The angles stop just short of a quarter turn each way (PI / 2 is about 1.571), so the bow is
    // almost a half circle.
    pen.arc({33.0, -8.0}, 33.0, -1.55, 1.55, 6.0, accent);
}

// The member pointer tells the shared lookup which prefix to compare with the id; trails use the
// same lookup with theirs. The result is called at once, so every set of looks the lookup can
// return has to provide a thumbnail_skin.
void draw_thumbnail_skin(const ThumbnailPass& pass, const ThumbnailItem& item) {
    thumbnail_owner_looks(item, &EventLooks::skin_id_prefix).thumbnail_skin(pass, item);
}

}  // namespace zenvar
