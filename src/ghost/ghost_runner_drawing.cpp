// How a ghost is drawn: its afterimage and the figure of its replay kind, all in its local
// pixels around its place (y downward); the ghost's own opacity scales everything.
#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/ghost/ghost_runner.h"

namespace zenvar {

using engine::Canvas;
using engine::Color;
using engine::Vector2;

namespace {

constexpr double PI = engine::PI;
constexpr Color GHOST_SHADE = rgb_hex(0x051438, 0.54f);
constexpr Color GHOST_RIM = rgb_hex(0xe6faff, 0.78f);
constexpr Color GHOST_VISOR = rgb_hex(0x030d29, 0.76f);
constexpr Color NUMBER_ONE_GOLD = rgb_hex(0xffd138, 0.88f);
constexpr double AFTERIMAGE_ALPHA = 0.22;
constexpr double AFTERIMAGE_GLOW_PX = 12.0;
constexpr double AFTERIMAGE_CORE_PX = 7.0;
constexpr double AFTERIMAGE_SPARKLE_RADIUS_PX = 2.4;
constexpr std::string_view PREMIUM_TRAIL_PREFIX = "trail_premium_";

// Multiplies the alpha the colour already has and keeps its red, green and blue: NUMBER_ONE_GOLD
// at 0.88 with factor 0.5 comes out at 0.44.
Color scaled(const Color& color, double factor) {
    return Color(color, static_cast<float>(color.a * factor));
}

void draw_triangle(Canvas& canvas, Vector2 a, Vector2 b, Vector2 c, const Color& color) {
    const std::array<Vector2, 3> points{a, b, c};
    canvas.draw_polygon(points, color);
}

// `rx` and `ry` are half the width and half the height. Centre (0, 29) with 5 and 7, as the apex
// core uses it, spans x -5 to 5 and y 22 to 36.
void draw_diamond(Canvas& canvas, Vector2 centre, double rx, double ry, const Color& color) {
    const std::array<Vector2, 4> points{centre + Vector2{0.0, -ry}, centre + Vector2{rx, 0.0},
                                        centre + Vector2{0.0, ry}, centre + Vector2{-rx, 0.0}};
    canvas.draw_polygon(points, color);
}

}  // namespace

void GhostRunner::draw(Canvas& canvas) {
    // Archery has to leave here, before the switch: the default case would otherwise paint the
    // climb's disc for it, and the afterimage would show too.
    if (!shown_ || kind_ == ReplayKind::ARCHERY) {
        return;
    }
    draw_afterimage(canvas);
    switch (kind_) {
        case ReplayKind::DODGE:
            draw_dodge_craft(canvas);
            break;
        case ReplayKind::SPRINT:
            draw_sprint_runner(canvas);
            break;
        case ReplayKind::SKI_JUMP:
            draw_ski_jumper(canvas);
            break;
        default:
            draw_climb_ghost(canvas);
            break;
    }
}

// Fading segments from the ghost back along its last places, newest first.
void GhostRunner::draw_afterimage(Canvas& canvas) const {
    const size_t n = afterimage_.size();
    const bool sparkles = looks_.trail.starts_with(PREMIUM_TRAIL_PREFIX);
    // Starts at 1 because each segment joins a place to the one before it, so an empty list or a
    // single place draws nothing.
    for (size_t i = 1; i < n; ++i) {
        // Falls in equal steps with age. With n = 4 the three segments get 0.165, 0.11 and 0.055;
        // i stays below n, so even the oldest keeps some opacity.
        const double a = AFTERIMAGE_ALPHA * (1.0 - static_cast<double>(i) / static_cast<double>(n));
        // Subtracting the ghost's place turns the stored places into local pixels, so the trail
        // stays where it was laid while the ghost moves on.
        const Vector2 from = afterimage_[i - 1] - position();
        const Vector2 to = afterimage_[i] - position();
        // The wide, faint stroke goes under the core: at a = 0.165 its opacity is about 0.036, and
        // it shows as a soft edge 2.5 px wide on either side.
        canvas.draw_line(from, to, at_opacity(looks_.trail_end, static_cast<float>(a * 0.22)),
                         AFTERIMAGE_GLOW_PX, engine::LineCap::Round);
        canvas.draw_line(from, to, at_opacity(looks_.trail_end, static_cast<float>(a)),
                         AFTERIMAGE_CORE_PX, engine::LineCap::Round);
        // Marks places 3, 6, 9 and so on. The factor 1.8 lifts a sparkle above its segment and
        // still stays under 0.4.
        if (sparkles && i % 3 == 0) {
            canvas.draw_circle(to, AFTERIMAGE_SPARKLE_RADIUS_PX,
                               at_opacity(looks_.trail_end, static_cast<float>(1.8 * a)));
        }
    }
}

bool GhostRunner::wears_headwear() const {
    return role == WORLD_NUMBER_ONE_ROLE || looks_.crown != "crown_none";
}

Color GhostRunner::headwear_color() const {
    return role == WORLD_NUMBER_ONE_ROLE ? NUMBER_ONE_GOLD : at_opacity(looks_.crown_color, 0.82f);
}

// The climb's ghost: a translucent disc in the body colour with a pale rim, the skin's mark,
// a visor with an eye and a mouth, the accessory and the headwear.
void GhostRunner::draw_climb_ghost(Canvas& canvas) const {
    // Painted from back to front. The shade reaches 23 px, so the pale ring from 21 to 23 px
    // stands on a dark ground.
    canvas.draw_circle({}, 23.0, GHOST_SHADE);
    canvas.draw_circle({}, 20.5, at_opacity(looks_.body, 0.36f));
    canvas.draw_ring({}, 21.0, 23.0, GHOST_RIM);
    // Goes before the visor, which therefore tones down what lies under it: the celestial dots at
    // (-15, 0) and (15, 0) fall mostly inside its x -17 to 17.
    draw_skin_mark(canvas);
    canvas.draw_rect({{-17.0, -5.0}, {34.0, 10.0}}, GHOST_VISOR);
    canvas.draw_circle({-8.0, 0.0}, 2.6, at_opacity(looks_.accent, 0.92f));
    const std::array<Vector2, 3> mouth{Vector2{-5.0, 8.0}, Vector2{0.0, 11.5}, Vector2{5.0, 8.0}};
    canvas.draw_polyline(mouth, at_opacity(looks_.accent, 0.72f), 2.0);
    draw_accessory(canvas);
    if (wears_headwear()) {
        draw_crown(canvas, {0.0, -27.0});
    }
}

// Matches whole skin ids; a skin not listed leaves the disc plain. Angles are in radians and, with
// y downward, grow clockwise: 0 is right, PI / 2 down and PI * 1.5 up, so 0 to PI is the lower
// half.
void GhostRunner::draw_skin_mark(Canvas& canvas) const {
    const std::string& skin = looks_.skin;
    const double r = 15.0;
    if (skin == "skin_sunset") {
        canvas.draw_arc({}, r, 0.0, PI, at_opacity(looks_.accent, 0.48f), 2.5);
    } else if (skin == "skin_void") {
        canvas.draw_arc({}, r, -PI / 4.0, PI * 5.0 / 4.0, at_opacity(looks_.accent, 0.56f), 2.5);
    } else if (skin == "skin_premium_aurora") {
        canvas.draw_arc({}, r, PI * 1.1, PI * 1.9, rgb_hex(0xd987ff, 0.56f), 2.5);
    } else if (skin == "skin_premium_eclipse") {
        canvas.draw_arc({}, r, -PI / 3.0, PI / 3.0, rgb_hex(0xff59d6, 0.62f), 2.5);
    } else if (skin == "skin_premium_celestial") {
        for (const Vector2 at : {Vector2{0.0, -r}, Vector2{-r, 0.0}, Vector2{r, 0.0}}) {
            canvas.draw_circle(at, 2.2, rgb_hex(0x72c8ff, 0.76f));
        }
    } else if (skin == "skin_premium_hologram") {
        // 0.87 and 0.5 are close to the cosine and sine of 30 degrees, so the corners lie about r
        // from the centre. The first corner is given again at the end to close the outline.
        const std::array<Vector2, 7> facets{
            Vector2{0.0, -r}, Vector2{r * 0.87, -r * 0.5}, Vector2{r * 0.87, r * 0.5},
            Vector2{0.0, r},  Vector2{-r * 0.87, r * 0.5}, Vector2{-r * 0.87, -r * 0.5},
            Vector2{0.0, -r}};
        canvas.draw_polyline(facets, rgb_hex(0x64ffe8, 0.70f), 1.5);
    } else if (skin == "skin_premium_solar") {
        canvas.draw_arc({}, r, PI * 1.15, PI * 1.85, rgb_hex(0xffe46b, 0.72f), 2.5);
    }
}

// The accessory by the first word its id contains, simplified from the climber's.
void GhostRunner::draw_accessory(Canvas& canvas) const {
    const std::string& id = looks_.accessory;
    const Color c = at_opacity(looks_.accessory_color, 0.82f);
    const auto has = [&id](std::string_view word) { return id.find(word) != std::string::npos; };
    // The order of this chain decides, not the order of words in the id: an id with both
    // "hologram" and "celestial" gets the hologram ring.
    if (has("winglets") || has("star_fins")) {
        // How far the tip passes the rooted edge at x 20. Winglets end at (35, -8) and star fins
        // at (40, -10), mirrored on the left by `side`.
        const double reach = has("winglets") ? 15.0 : 20.0;
        for (const double side : {-1.0, 1.0}) {
            draw_triangle(canvas, {side * 20.0, -6.0}, {side * 20.0, 8.0},
                          {side * (20.0 + reach), -2.0 - reach * 0.4}, c);
        }
    } else if (has("thruster")) {
        for (const double side : {-1.0, 1.0}) {
            canvas.draw_circle({side * 12.0, 23.0}, 5.0, rgb_hex(0x0b173d, 0.82f));
            canvas.draw_circle({side * 12.0, 23.0}, 3.0, c);
        }
    } else if (has("cloud_ring")) {
        canvas.draw_arc({}, 30.0, 0.0, PI, c, 2.5);
    } else if (has("orbit_pack")) {
        canvas.draw_arc({}, 31.0, -PI / 4.0, PI * 0.75, c, 2.0);
        // Sits on the arc's starting end, at about (21.9, -21.9), so its angle and radius must
        // change together with the arc's.
        canvas.draw_circle(Vector2{std::cos(-PI / 4.0), std::sin(-PI / 4.0)} * 31.0, 3.0, c);
    } else if (has("strato_guard")) {
        canvas.draw_arc({}, 29.0, PI * 1.15, PI * 1.85, c, 2.5);
    } else if (has("apex_core")) {
        draw_diamond(canvas, {0.0, 29.0}, 5.0, 7.0, c);
    } else if (has("hologram")) {
        canvas.draw_arc({}, 33.0, 0.0, 2.0 * PI, c, 1.2);
    } else if (has("celestial")) {
        const double from = -PI / 4.0;
        const double to = PI * 0.75;
        canvas.draw_arc({}, 34.0, from, to, c, 1.8);
        for (const double angle : {from, (from + to) / 2.0, to}) {
            canvas.draw_circle(Vector2{std::cos(angle), std::sin(angle)} * 34.0, 2.4, c);
        }
    }
}

// Three peaks over a base line at `base_centre`, the middle one 20 px above it.
void GhostRunner::draw_crown(Canvas& canvas, Vector2 base_centre) const {
    // The points follow the border from the left foot over the peaks to the right foot, and the
    // closing edge makes the base. With a base at (0, -27) the side peaks reach y -40 and the
    // middle one -47.
    const Vector2 b = base_centre;
    const std::array<Vector2, 7> crown{b + Vector2{-15.0, 0.0}, b + Vector2{-15.0, -13.0},
                                       b + Vector2{-7.0, -6.0}, b + Vector2{0.0, -20.0},
                                       b + Vector2{7.0, -6.0},  b + Vector2{15.0, -13.0},
                                       b + Vector2{15.0, 0.0}};
    canvas.draw_polygon(crown, headwear_color());
}

// A pointed craft seen from above: hull, swept wings with pods, a dome with an accent canopy.
void GhostRunner::draw_dodge_craft(Canvas& canvas) const {
    const Color body = at_opacity(looks_.body, 0.72f);
    const Color accent = at_opacity(looks_.accent, 0.86f);
    draw_triangle(canvas, {0.0, -26.0}, {-10.0, 16.0}, {10.0, 16.0}, body);
    for (const double side : {-1.0, 1.0}) {
        draw_triangle(canvas, {side * 6.0, -2.0}, {side * 26.0, 14.0}, {side * 6.0, 12.0}, body);
        canvas.draw_circle({side * 24.0, 12.0}, 4.0, body);
    }
    canvas.draw_circle({0.0, -2.0}, 7.0, at_opacity(looks_.body, 0.9f));
    canvas.draw_circle({0.0, -4.0}, 4.0, accent);
    const std::string& module = looks_.module;
    const Color mc = at_opacity(looks_.module_color, 0.8f);
    const auto has = [&module](std::string_view w) { return module.find(w) != std::string::npos; };
    if (has("winglets")) {
        for (const double side : {-1.0, 1.0}) {
            canvas.draw_line({side * 26.0, 14.0}, {side * 30.0, 4.0}, mc, 2.0);
        }
    } else if (has("reactor") || has("ace")) {
        canvas.draw_arc({0.0, -2.0}, 11.0, 0.0, 2.0 * PI, mc, 1.5);
    } else if (has("radar")) {
        canvas.draw_arc({0.0, -32.0}, 4.0, 0.0, 2.0 * PI, mc, 1.5);
    } else if (has("armor") || has("black_vector")) {
        canvas.draw_arc({}, 32.0, PI * 1.1, PI * 1.9, mc, 2.5);
    } else if (has("jammer") || has("hologram") || has("celestial")) {
        canvas.draw_arc({}, 34.0, 0.0, 2.0 * PI, at_opacity(looks_.module_color, 0.35f), 1.2);
    }
    if (wears_headwear()) {
        // The colour arrives with its opacity already set, so scaled() halves what is there. The
        // marker comes after the module and so lies over a radar ring, which reaches up to the
        // same y -36.
        canvas.draw_arc({0.0, -36.0}, 7.0, 0.0, 2.0 * PI, scaled(headwear_color(), 0.5), 1.2);
        draw_diamond(canvas, {0.0, -36.0}, 3.5, 5.0, headwear_color());
    }
}

// A running stick figure: head, torso, arms, legs with accent shoes.
void GhostRunner::draw_sprint_runner(Canvas& canvas) const {
    const Color body = at_opacity(looks_.body, 0.82f);
    const Color accent = at_opacity(looks_.accent, 0.9f);
    canvas.draw_circle({0.0, -22.0}, 7.0, body);
    // The torso runs from the head's lower edge to the hip at (-2, 5), where both legs start.
    // Moving a joint means changing every line that shares it.
    canvas.draw_line({0.0, -15.0}, {-2.0, 5.0}, body, 4.0, engine::LineCap::Round);
    canvas.draw_line({0.0, -10.0}, {-11.0, -2.0}, body, 3.0, engine::LineCap::Round);
    canvas.draw_line({0.0, -10.0}, {10.0, -15.0}, body, 3.0, engine::LineCap::Round);
    canvas.draw_line({-2.0, 5.0}, {-10.0, 20.0}, body, 3.5, engine::LineCap::Round);
    canvas.draw_line({-2.0, 5.0}, {9.0, 18.0}, body, 3.5, engine::LineCap::Round);
    canvas.draw_circle({-10.0, 21.0}, 3.0, accent);
    canvas.draw_circle({9.0, 19.0}, 3.0, accent);
    if (wears_headwear()) {
        draw_crown(canvas, {0.0, -29.0});
    }
}

// Before take-off and for a while after it the jumper is seen from behind (skis parallel,
// then in a V); otherwise from the side in flight.
void GhostRunner::draw_ski_jumper(Canvas& canvas) const {
    const Color body = at_opacity(looks_.body, 0.82f);
    const Color skis = at_opacity(looks_.skis, 0.9f);
    const Color goggles = at_opacity(looks_.goggles, 0.92f);
    // A take-off time of 0 or less leaves both flags false, so the whole replay shows from the
    // side.
    const bool before_takeoff = takeoff_ms_ > 0 && replay_time_ms_ < takeoff_ms_;
    // Opens at takeoff_ms_ itself, so it never overlaps the flag above. Telemetry below the
    // minimum version skips this view and turns to the side right at take-off.
    const bool spread = takeoff_ms_ > 0 && telemetry_version_ >= SKI_TAKEOFF_VIEW_MIN_VERSION &&
                        replay_time_ms_ >= takeoff_ms_ &&
                        replay_time_ms_ < takeoff_ms_ + SKI_TAKEOFF_VIEW_MS;
    if (before_takeoff || spread) {
        for (const double side : {-1.0, 1.0}) {
            const Vector2 top{side * 6.0, 0.0};
            const Vector2 tip = spread ? Vector2{side * 18.0, -30.0} : Vector2{side * 6.0, -30.0};
            // The right ski starts at (6, 18); its tip stays at x 6 when parallel and moves out to
            // 18 in the V. The body is drawn afterwards, over the skis' middle.
            canvas.draw_line(top + Vector2{0.0, 18.0}, tip, skis, 3.0, engine::LineCap::Round);
        }
        canvas.draw_circle({0.0, 0.0}, 12.0, body);
        canvas.draw_rect({{-7.0, -5.0}, {14.0, 4.0}}, goggles);
        // Ends the view from behind, which leaves out the headwear.
        return;
    }
    canvas.draw_line({-28.0, 10.0}, {30.0, -4.0}, skis, 3.0, engine::LineCap::Round);
    canvas.draw_line({-26.0, 15.0}, {32.0, 1.0}, skis, 3.0, engine::LineCap::Round);
    canvas.draw_line({-6.0, 6.0}, {10.0, -6.0}, body, 7.0, engine::LineCap::Round);
    canvas.draw_line({-2.0, 2.0}, {-14.0, 8.0}, body, 3.0, engine::LineCap::Round);
    canvas.draw_circle({14.0, -10.0}, 6.0, body);
    canvas.draw_rect({{15.0, -13.0}, {6.0, 3.5}}, goggles);
    if (wears_headwear()) {
        draw_crown(canvas, {14.0, -16.0});
    }
}

}  // namespace zenvar
