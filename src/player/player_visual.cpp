/*
 * Draws the climber as vector shapes from a cosmetic loadout and reward flags. apply_cosmetics()
 * turns the JSON into stored ids, colours, tiers and flags and asks for a redraw; draw() then
 * paints from these fields, back to front, with the clock as its only other input. That clock
 * moves the quality sparks, so process() asks for a new picture each frame only when the tiers add
 * up to more than zero and the figure is visible. Ids without a matching branch add no mark or
 * accessory.
 */
#include "src/player/player_visual.h"

#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/scene_tree.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/cosmetics/cosmetic_loadout.h"
#include "src/cosmetics/cosmetic_shapes.h"

namespace zenvar {

namespace {

using engine::Canvas;
using engine::Color;
using engine::Json;
using engine::LineCap;
using engine::PI;
using engine::TAU;
using engine::Vector2;

constexpr std::string_view DEFAULT_SKIN_ID = "skin_default";
constexpr std::string_view NO_CROWN_ID = "crown_none";
constexpr std::string_view NO_ACCESSORY_ID = "up_accessory_none";
constexpr std::string_view CHAMPION_AURA_ID = "country_champion_aura";
// A crown whose id ends in this counts as the king's even without the reward flag.
constexpr std::string_view WORLD_KING_SUFFIX = "world_king";

constexpr Color DEFAULT_BODY_COLOR = rgb_hex(0x7ee9ff);
constexpr Color DEFAULT_ACCENT_COLOR = rgb_hex(0xfff0a1);
constexpr Color DEFAULT_CROWN_COLOR = rgb_hex(0xdcebff);
constexpr Color DEFAULT_ACCESSORY_COLOR = rgb_hex(0x7ee9ff);

constexpr Color OUTLINE_COLOR = rgb_hex(0x0b173d);
constexpr Color VISOR_COLOR = rgb_hex(0x07152f);
constexpr Color KING_RING_COLOR = rgb_hex(0xffbf40, 0.28f);
constexpr Color CHAMPION_RING_COLOR = rgb_hex(0x66f0c2, 0.24f);
constexpr Color CHAMPION_BADGE_COLOR = rgb_hex(0x65f0c2);
constexpr Color HELMET_SHADOW_COLOR = rgb_hex(0x00000d, 0.34f);
constexpr Color CROWN_SHADOW_COLOR = rgb_hex(0x00000a, 0.48f);
constexpr Color KING_CROWN_COLOR = rgb_hex(0xffd45e);

constexpr float SHELL_LIGHTEN = 0.08f;
constexpr float LEG_DARKEN = 0.08f;
constexpr float TORSO_DARKEN = 0.06f;

// The figure's reference points, in local pixels around the body's centre.
constexpr Vector2 RING_CENTRE{0.0, -1.0};
constexpr Vector2 HELMET_CENTRE{0.0, -12.0};
constexpr double HELMET_OUTLINE_RADIUS_PX = 22.0;
// Leaves 3.5 px of the outline disc showing all round.
constexpr double HELMET_SHELL_RADIUS_PX = 18.5;
constexpr int ARC_POINTS = 40;

bool ends_with(std::string_view text, std::string_view suffix) {
    // The length test comes first because the subtraction is unsigned: for a shorter text it would
    // wrap to a huge start and substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// With y downward, angles grow clockwise on screen: 0 points right, PI / 2 down and -PI / 2 up.
Vector2 polar(const Vector2& centre, double radius, double angle) {
    return centre + Vector2(std::cos(angle), std::sin(angle)) * radius;
}

// An outline stroke with a narrower coloured stroke on top.
void outlined_stroke(Canvas& canvas, const Vector2& from, const Vector2& to, double outline_px,
                     double inner_px, const Color& color) {
    // The visible border is half the difference of the widths: the legs' 8 and 4.5 px leave 1.75
    // px on each side, and the round caps carry it round the ends.
    canvas.draw_line(from, to, OUTLINE_COLOR, outline_px, LineCap::Round);
    canvas.draw_line(from, to, color, inner_px, LineCap::Round);
}

void arc(Canvas& canvas, const Vector2& centre, double radius, double from, double to,
         const Color& color, double width_px) {
    canvas.draw_arc(centre, radius, from, to, color, width_px, ARC_POINTS, LineCap::Round);
}

// An upward arrow with its tip at tip_y and its stem ending at base_y.
void up_arrow(Canvas& canvas, double tip_y, double base_y, double half_width, const Color& color) {
    // The head takes the upper 48 % of the length and the stem 38 % of the width. The torso's
    // arrow, with tip 3, base 15 and half width 5, gets its shoulders at y 8.76 and a stem from x
    // -1.9 to 1.9.
    const double length = base_y - tip_y;
    const double shoulder_y = tip_y + length * 0.48;
    const double stem_half = half_width * 0.38;
    const std::array<Vector2, 7> points = {{{0.0, tip_y},
                                            {half_width, shoulder_y},
                                            {stem_half, shoulder_y},
                                            {stem_half, base_y},
                                            {-stem_half, base_y},
                                            {-stem_half, shoulder_y},
                                            {-half_width, shoulder_y}}};
    canvas.draw_polygon(points, color);
}

std::string read_text(const Json& loadout, std::string_view key, std::string_view fallback) {
    // A missing key and a value of another type both give the fallback, so get() is reached only
    // for a string.
    const Json* value = engine::find_value(loadout, key);
    return value != nullptr && value->is_string() ? value->get<std::string>()
                                                  : std::string(fallback);
}

}  // namespace

PlayerVisual::PlayerVisual(std::string name) : Node2D(std::move(name)) {
    // An empty loadout fills the fields with their fallbacks, so the figure can be drawn before a
    // profile arrives.
    apply_cosmetics(Json::object());
}

void PlayerVisual::apply_cosmetics(const Json& cosmetics, const Json& reward_flags) {
    skin_id_ = read_text(cosmetics, "skin", DEFAULT_SKIN_ID);
    body_color_ = read_cosmetic_color(cosmetics, "bodyColor", DEFAULT_BODY_COLOR);
    accent_color_ = read_cosmetic_color(cosmetics, "accentColor", DEFAULT_ACCENT_COLOR);
    crown_id_ = read_text(cosmetics, "crown", NO_CROWN_ID);
    crown_color_ = read_cosmetic_color(cosmetics, "crownColor", DEFAULT_CROWN_COLOR);
    // The key "accessory" wins, then "styleA", then the id for none.
    accessory_id_ =
        read_text(cosmetics, "accessory", read_text(cosmetics, "styleA", NO_ACCESSORY_ID));
    accessory_color_ = read_cosmetic_color(cosmetics, "accessoryColor", DEFAULT_ACCESSORY_COLOR);
    skin_fx_tier_ = read_fx_tier(cosmetics, "skinFxTier");
    accessory_fx_tier_ = read_fx_tier(cosmetics, "styleAFxTier");
    // Needs crown_id_ from above, as the suffix of the equipped crown can set the flag by itself;
    // testing it earlier would look at the previous loadout's crown.
    world_king_active_ = engine::get_bool(reward_flags, "worldKingActive") ||
                         ends_with(crown_id_, WORLD_KING_SUFFIX);
    country_champion_active_ = engine::get_bool(reward_flags, "countryChampionAuraActive") ||
                               read_text(cosmetics, "aura", "none") == CHAMPION_AURA_ID;
    queue_redraw();
}

bool PlayerVisual::wears_crown() const {
    // The king wears a crown even with "crown_none" equipped; draw_headwear() then paints it in
    // KING_CROWN_COLOR.
    return world_king_active_ || crown_id_ != NO_CROWN_ID;
}

void PlayerVisual::process(double delta) {
    (void)delta;
    // The sparks are the only moving part, so without them the last picture is still right.
    if (skin_fx_tier_ + accessory_fx_tier_ > 0 && is_visible_in_tree()) {
        queue_redraw();
    }
}

double PlayerVisual::clock_ms() const {
    return tree() != nullptr ? static_cast<double>(tree()->clock().monotonic_ms()) : 0.0;
}

void PlayerVisual::draw(Canvas& canvas) {
    // Later steps cover earlier ones: the torso hides the inner ends of the arms and legs, the
    // helmet sits over the torso's top, and the headwear lies over the helmet's edge.
    draw_reward_ring(canvas);
    draw_boots_and_legs(canvas);
    draw_arms(canvas);
    draw_torso(canvas);
    draw_helmet(canvas);
    draw_skin_mark(canvas);
    draw_accessory(canvas);
    draw_quality_sparks(canvas, skin_fx_tier_, {0.0, -7.0}, 31.0, 0.0, accent_color_);
    // The second set runs on a wider circle with a phase offset of 2.4 rad, so with equal tiers
    // both turn at the same speed without lining up.
    draw_quality_sparks(canvas, accessory_fx_tier_, {0.0, 2.0}, 39.0, 2.4, accessory_color_);
    draw_headwear(canvas);
}

void PlayerVisual::draw_reward_ring(Canvas& canvas) const {
    // The king's ring takes the place of the champion's ring and shield when both flags are set.
    if (world_king_active_) {
        canvas.draw_ring(RING_CENTRE, 34.0 - 2.0, 34.0 + 2.0, KING_RING_COLOR);
        return;
    }
    if (!country_champion_active_) {
        return;
    }
    canvas.draw_ring(RING_CENTRE, 33.0 - 1.5, 33.0 + 1.5, CHAMPION_RING_COLOR);
    // A small shield at the figure's left: x -31 to -21, y -13 to 7.
    const std::array<Vector2, 5> shield = {
        {{-31.0, -13.0}, {-21.0, -13.0}, {-21.0, 0.0}, {-26.0, 7.0}, {-31.0, 0.0}}};
    canvas.draw_polygon(shield, CHAMPION_BADGE_COLOR);
}

void PlayerVisual::draw_boots_and_legs(Canvas& canvas) const {
    for (double side : {-1.0, 1.0}) {
        const double x = 7.0 * side;
        canvas.draw_circle({x, 28.0}, 7.0, at_opacity(accent_color_, 0.10f));
        canvas.draw_line({x, 23.0}, {x, 34.0}, at_opacity(accent_color_, 0.58f), 3.0,
                         LineCap::Round);
    }
    const Color leg = darken(body_color_, LEG_DARKEN);
    // A second loop, so that both legs lie over both glows. The accent strokes run on to y 34, 8
    // px past the legs' ends at 26.
    for (double side : {-1.0, 1.0}) {
        outlined_stroke(canvas, {7.0 * side, 15.0}, {10.0 * side, 26.0}, 8.0, 4.5, leg);
    }
}

void PlayerVisual::draw_arms(Canvas& canvas) const {
    const Color shell = lighten(body_color_, SHELL_LIGHTEN);
    // One hand hangs low at (-26, 11) and the other is raised at (25, -13), so the figure is not a
    // mirror image.
    const std::array<std::array<Vector2, 2>, 2> arms = {
        {{{{-13.0, 1.0}, {-26.0, 11.0}}}, {{{13.0, 0.0}, {25.0, -13.0}}}}};
    for (const auto& arm : arms) {
        outlined_stroke(canvas, arm[0], arm[1], 9.0, 5.0, shell);
    }
    for (const auto& arm : arms) {
        canvas.draw_circle(arm[1], 5.0, OUTLINE_COLOR);
        canvas.draw_circle(arm[1], 3.0, accent_color_);
    }
}

void PlayerVisual::draw_torso(Canvas& canvas) const {
    const std::array<Vector2, 5> outline = {
        {{-15.0, -3.0}, {15.0, -3.0}, {11.5, 13.0}, {0.0, 23.0}, {-11.5, 13.0}}};
    const std::array<Vector2, 5> inset = {
        {{-12.0, -0.5}, {12.0, -0.5}, {9.0, 11.5}, {0.0, 19.5}, {-9.0, 11.5}}};
    canvas.draw_polygon(outline, OUTLINE_COLOR);
    canvas.draw_polygon(inset, darken(body_color_, TORSO_DARKEN));
    canvas.draw_line({-11.0, 7.0}, {11.0, 7.0}, at_opacity(accent_color_, 0.72f), 2.0);
    up_arrow(canvas, 3.0, 15.0, 5.0, accent_color_);
}

void PlayerVisual::draw_helmet(Canvas& canvas) const {
    canvas.draw_circle({0.0, -10.0}, 23.0, HELMET_SHADOW_COLOR);
    canvas.draw_circle(HELMET_CENTRE, HELMET_OUTLINE_RADIUS_PX, OUTLINE_COLOR);
    canvas.draw_circle(HELMET_CENTRE, HELMET_SHELL_RADIUS_PX, lighten(body_color_, SHELL_LIGHTEN));
    // Shifted 2 px right of the shell, so the face looks to that side; the glint at (7.9, -16.9)
    // likewise sits up and right within the eye.
    canvas.draw_circle(HELMET_CENTRE + Vector2(2.0, 0.0), 13.2, VISOR_COLOR);
    canvas.draw_circle({7.0, -16.0}, 3.0, at_opacity(accent_color_, 0.95f));
    canvas.draw_circle({7.9, -16.9}, 1.1, Color::WHITE);
    // From about 166 to 292 degrees: up the left side and just past the top.
    arc(canvas, HELMET_CENTRE, 18.0, PI * 0.92, PI * 1.62, at_opacity(Color::WHITE, 0.23f), 2.0);
}

void PlayerVisual::draw_skin_mark(Canvas& canvas) const {
    const Vector2 c = HELMET_CENTRE;
    const std::string& id = skin_id_;
    // Whole ids are compared, and the marks go on the finished helmet, over the visor.
    if (id == "skin_sunset") {
        arc(canvas, c, 15.5, 0.2, PI - 0.2, at_opacity(accent_color_, 0.62f), 2.5);
    } else if (id == "skin_void") {
        // A full turn less 0.6 rad on either side of the top, which leaves a gap of about 69
        // degrees where the headwear stands.
        arc(canvas, c, 20.0, -PI / 2.0 + 0.6, 1.5 * PI - 0.6, at_opacity(accent_color_, 0.76f),
            3.0);
    } else if (id == "skin_premium_aurora") {
        arc(canvas, c, 20.0, -2.7, -0.25, rgb_hex(0xd987ff), 2.5);
        arc(canvas, c, 16.0, -2.6, -0.35, rgb_hex(0x74f4ff), 2.0);
    } else if (id == "skin_premium_eclipse") {
        arc(canvas, c, 19.0, -0.95, 0.95, rgb_hex(0xff59d6), 3.0);
        canvas.draw_circle(c + Vector2(12.5, -13.0), 2.2, rgb_hex(0xfff0c9));
    } else if (id == "skin_premium_celestial") {
        // The dot above sits beside the headwear's middle so that an arrow or crown leaves it
        // in sight.
        for (const Vector2& offset :
             {Vector2(-8.0, -23.5), Vector2(-24.5, 0.0), Vector2(24.5, 0.0)}) {
            canvas.draw_circle(c + offset, 2.4, rgb_hex(0x72c8ff));
        }
    } else if (id == "skin_premium_hologram") {
        // These corners are measured from the body's centre, not from `c` like the other marks,
        // and enclose both helmet and torso. The closed option adds the last edge, so the first
        // corner is not repeated.
        const std::array<Vector2, 6> facets = {
            {{0.0, -38.0}, {22.0, -27.0}, {24.0, 7.0}, {0.0, 26.0}, {-24.0, 7.0}, {-22.0, -27.0}}};
        canvas.draw_polyline(facets, rgb_hex(0x64ffe8), 1.5,
                             {.joint = engine::LineJoint::Miter, .closed = true});
        canvas.draw_line(facets[5], facets[2], rgb_hex(0xff83f4), 1.5);
    } else if (id == "skin_premium_solar") {
        arc(canvas, c, 20.0, -PI + 0.3, -0.3, rgb_hex(0xffe46b), 3.0);
        for (double degrees : {-135.0, -90.0, -45.0, 0.0}) {
            // Rays point up-left, up, up-right and right, each from 23 to 28 px, clear of the
            // helmet's 22 px edge.
            const double angle = degrees * PI / 180.0;
            canvas.draw_line(polar(c, 23.0, angle), polar(c, 28.0, angle), rgb_hex(0xfff1a1), 2.0,
                             LineCap::Round);
        }
    } else if (id == "skin_mint") {
        for (double k : {-1.0, 0.0, 1.0}) {
            canvas.draw_line(c + Vector2(7.0 * k + 4.0, -13.0), c + Vector2(7.0 * k - 4.0, 13.0),
                             at_opacity(accent_color_, 0.42f), 2.5, LineCap::Round);
        }
    } else if (id == "skin_rose") {
        // Open on the left, where a gap of 1 rad is centred on PI.
        arc(canvas, c, 17.0, -PI + 0.5, PI - 0.5, at_opacity(accent_color_, 0.62f), 2.5);
    } else if (id == "skin_glacier" || id == "skin_cloudstep") {
        const std::array<Vector2, 4> diamond = {{c + Vector2(0.0, -25.0), c + Vector2(25.0, 0.0),
                                                 c + Vector2(0.0, 25.0), c + Vector2(-25.0, 0.0)}};
        canvas.draw_polyline(diamond, at_opacity(accent_color_, 0.68f), 2.0,
                             {.joint = engine::LineJoint::Miter, .closed = true});
    } else if (id == "skin_starlight") {
        draw_spark(canvas, c + Vector2(2.0, 0.0), 8.0, at_opacity(accent_color_, 0.72f));
    } else if (id == "skin_orbit") {
        arc(canvas, c, 20.0, -0.35, PI / 2.0 + 0.45, accent_color_, 2.5);
        canvas.draw_circle(c + Vector2(15.0, -14.0), 2.2, Color::WHITE);
    } else if (id == "skin_rewarded_sky") {
        draw_spark(canvas, c + Vector2(2.0, 0.0), 6.5, at_opacity(accent_color_, 0.72f));
    }
}

void PlayerVisual::draw_accessory(Canvas& canvas) const {
    const std::string& id = accessory_id_;
    const Color& color = accessory_color_;
    const Color bright = lighten(color, 0.5f);
    const auto contains = [&id](std::string_view word) {
        return id.find(word) != std::string::npos;
    };
    // The order decides: an id holding two of these words gets the shape of the earlier branch
    // only.
    if (contains("winglets")) {
        for (double s : {-1.0, 1.0}) {
            const std::array<Vector2, 3> wing = {
                {{14.0 * s, 5.0}, {26.0 * s, 1.0}, {15.0 * s, 14.0}}};
            canvas.draw_polygon(wing, at_opacity(color, 0.88f));
        }
    } else if (contains("star_fins")) {
        for (double s : {-1.0, 1.0}) {
            const std::array<Vector2, 3> fin = {
                {{14.0 * s, 3.0}, {33.0 * s, -7.0}, {16.0 * s, 18.0}}};
            canvas.draw_polygon(fin, at_opacity(color, 0.92f));
            canvas.draw_circle({29.0 * s, -4.5}, 1.9, bright);
        }
    } else if (contains("thruster")) {
        for (double s : {-1.0, 1.0}) {
            canvas.draw_circle({11.0 * s, 17.0}, 5.5, OUTLINE_COLOR);
            canvas.draw_circle({11.0 * s, 17.0}, 3.4, color);
        }
    } else if (contains("cloud_ring")) {
        arc(canvas, {0.0, 0.0}, 30.0, 0.15, PI - 0.15, at_opacity(color, 0.72f), 3.0);
    } else if (contains("orbit_pack")) {
        const Vector2 c{0.0, -2.0};
        arc(canvas, c, 31.0, -0.45, PI / 2.0 + 0.6, at_opacity(color, 0.74f), 2.5);
        // The bead stands apart from the arc: its angle of -0.8 is 0.35 rad before the start,
        // about 11 px along the circle.
        canvas.draw_circle(polar(c, 31.0, -0.8), 3.0, bright);
    } else if (contains("strato_guard")) {
        // Both arcs pass over the helmet outside its 22 px edge, the inner one shorter and
        // fainter.
        arc(canvas, HELMET_CENTRE, 28.0, -PI + 0.35, -0.35, at_opacity(color, 0.74f), 3.0);
        arc(canvas, HELMET_CENTRE, 24.5, -PI + 0.5, -0.5, at_opacity(color, 0.28f), 2.0);
    } else if (contains("apex_core")) {
        const std::array<Vector2, 4> diamond = {
            {{0.0, 15.5}, {5.0, 21.5}, {0.0, 27.5}, {-5.0, 21.5}}};
        canvas.draw_polygon(diamond, at_opacity(color, 0.9f));
        canvas.draw_circle({0.0, 21.5}, 1.6, Color::WHITE);
    } else if (contains("hologram")) {
        canvas.draw_ring(RING_CENTRE, 33.0 - 0.75, 33.0 + 0.75, at_opacity(color, 0.55f));
    } else if (contains("celestial")) {
        const double from = -0.6;
        const double to = PI / 2.0 + 0.5;
        arc(canvas, RING_CENTRE, 34.0, from, to, at_opacity(color, 0.62f), 2.0);
        for (double angle : {from, (from + to) / 2.0, to}) {
            canvas.draw_circle(polar(RING_CENTRE, 34.0, angle), 2.4, bright);
        }
    }
}

void PlayerVisual::draw_quality_sparks(Canvas& canvas, int tier, const Vector2& centre,
                                       double radius, double phase_offset,
                                       const Color& color) const {
    if (tier <= 0) {
        return;
    }
    const double n = tier;
    // Higher tiers turn faster: tier 2 moves at 0.00124 rad per ms, so one round takes about 5.1
    // s.
    const double phase = clock_ms() * (0.001 + n * 0.00012) + phase_offset;
    // Tier 2 draws at 0.64; the sum reaches 1.0 at tier 5.
    const Color spark_color = at_opacity(lighten(color, 0.3f), static_cast<float>(0.4 + 0.12 * n));
    for (int i = 0; i < tier; ++i) {
        const Vector2 at = polar(centre, radius, phase + i * TAU / n);
        // Swings between 0.48 and 1; adding i makes neighbours pulse out of step.
        const double pulse = 0.74 + 0.26 * std::sin(2.0 * phase + i);
        const double size = (1.5 + 0.55 * n) * pulse;
        canvas.draw_line(at - Vector2(size, 0.0), at + Vector2(size, 0.0), spark_color, 1.3);
        canvas.draw_line(at - Vector2(0.0, size), at + Vector2(0.0, size), spark_color, 1.3);
    }
}

void PlayerVisual::draw_headwear(Canvas& canvas) const {
    if (!wears_crown()) {
        // Without a crown an arrow stands in, its base 7 px below the helmet's top at y -34.
        up_arrow(canvas, -42.0, -27.0, 6.5, accent_color_);
        return;
    }
    const Color crown = world_king_active_ ? KING_CROWN_COLOR : crown_color_;
    // Kept apart from the outline so that the same three points serve as its tips and carry the
    // dots drawn last.
    const std::array<Vector2, 3> peaks = {{{-15.0, -40.0}, {0.0, -46.0}, {15.0, -40.0}}};
    const std::array<Vector2, 7> shape = {
        {{-15.0, -29.0}, peaks[0], {-7.0, -35.0}, peaks[1], {7.0, -35.0}, peaks[2], {15.0, -29.0}}};
    std::array<Vector2, 7> shadow = shape;
    for (Vector2& p : shadow) {
        p.y += 2.0;
    }
    // The shadow is the same outline moved 2 px down and goes first, so only a strip below the
    // crown shows.
    canvas.draw_polygon(shadow, CROWN_SHADOW_COLOR);
    canvas.draw_polygon(shape, crown);
    canvas.draw_line({-15.0, -25.0}, {15.0, -25.0}, lighten(crown, 0.25f), 2.5);
    for (const Vector2& peak : peaks) {
        canvas.draw_circle(peak, 1.8, lighten(crown, 0.35f));
    }
}

}  // namespace zenvar
