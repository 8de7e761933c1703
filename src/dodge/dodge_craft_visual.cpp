/*
 * Turns a cosmetics record and a rewards record into a drawn craft. apply_cosmetics resolves both
 * into ids, colours, effect tiers and ranks held in members, and set_motion keeps the heading and
 * speed ratio; the drawing methods read that state and change none of it. Everything is laid out
 * nose up around the origin, and the node's rotation turns the figure as a whole. The sparks alone
 * read the clock, and the redraw queued on each visible frame keeps them moving and shows a new
 * speed ratio.
 */
#include "src/dodge/dodge_craft_visual.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/core/scene_tree.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/cosmetics/cosmetic_loadout.h"

namespace zenvar {

namespace {

using engine::Canvas;
using engine::Color;
using engine::Json;
using engine::LineCap;
using engine::PI;
using engine::TAU;
using engine::Vector2;

// Has no palette row and matches no skin mark, so a default craft shows the plain hull in the
// record's colours.
constexpr std::string_view DEFAULT_SKIN_ID = "dodge_skin_standard";
constexpr std::string_view NO_CROWN_ID = "crown_none";
constexpr std::string_view NO_MODULE_ID = "dodge_module_none";
constexpr std::string_view WORLD_KING_SUFFIX = "world_king";

constexpr Color DEFAULT_BODY = rgb_hex(0x74DFF5);
constexpr Color DEFAULT_ACCENT = rgb_hex(0xE9FBFF);
constexpr Color DEFAULT_CROWN = rgb_hex(0xDCEBFF);
constexpr Color DEFAULT_MODULE = rgb_hex(0x74DFF5);

constexpr Color OUTLINE = rgb_hex(0x09142E);
constexpr Color GLASS = rgb_hex(0x06142D);
constexpr Color GOLD = rgb_hex(0xFFD45E);
constexpr Color WHITE = Color::WHITE;

struct SkinPalette {
    std::string_view id;
    Color body;
    Color accent;
};

// Skins whose colours are fixed. A full id match replaces the record's body and accent colours,
// while an id without a row, such as skin_premium_solar, keeps them.
constexpr std::array<SkinPalette, 8> SKIN_PALETTES = {{
    {"dodge_skin_stealth", rgb_hex(0x1B2635), rgb_hex(0x86A2B8)},
    {"dodge_skin_neon", rgb_hex(0x15345A), rgb_hex(0x51FFF0)},
    {"dodge_skin_gold", rgb_hex(0xD79B32), rgb_hex(0xFFF1A1)},
    {"dodge_skin_void", rgb_hex(0x211641), rgb_hex(0xB58AFF)},
    {"dodge_skin_plasma", rgb_hex(0x8D2B89), rgb_hex(0xFF6FE5)},
    {"dodge_skin_ion", rgb_hex(0x2F77BA), rgb_hex(0x70EAFF)},
    {"dodge_skin_afterburner", rgb_hex(0xB9472E), rgb_hex(0xFFD06A)},
    {"dodge_skin_rewarded_recon", rgb_hex(0x3B6E70), rgb_hex(0x99FFE3)},
}};

// The figure's reference points, nose up, in pixels around the craft's centre.
constexpr Vector2 NOSE{0.0, -36.0};
constexpr Vector2 CANOPY{0.0, -6.0};
// Wing tip pods sit at plus and minus POD_X. The hull, the tip_to_tip line and several marks share
// this point, so moving it moves them together.
constexpr double POD_X = 27.0;
constexpr double POD_Y = 15.0;
constexpr Vector2 CROWN_CENTRE{0.0, -43.0};

bool contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// The size test comes first because the subtraction is unsigned and would wrap around for a text
// shorter than the suffix.
bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// An empty string counts as missing, so a blank id in the record also ends up as the fallback.
std::string read_text(const Json& cosmetics, std::string_view key, std::string_view fallback) {
    const std::string value = engine::get_string(cosmetics, key, "");
    return value.empty() ? std::string(fallback) : value;
}

// Clamping lets callers pass sums that pass 1, as the spark opacity does from tier 5 on.
Color at(const Color& color, double opacity) {
    return at_opacity(color, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

// With y growing toward the tail, angle 0 points right and -PI / 2 points at the nose. The
// negative arc angles in the drawing code therefore pass over the front of the craft.
Vector2 polar(const Vector2& centre, double radius, double angle) {
    return centre + Vector2(std::cos(angle), std::sin(angle)) * radius;
}

// The same points mirrored across the figure's axis.
template <size_t N>
std::array<Vector2, N> mirrored(const std::array<Vector2, N>& points) {
    std::array<Vector2, N> out;
    for (size_t i = 0; i < N; ++i) {
        // Point order is kept, so the same index names the same corner on both sides; draw_hull
        // relies on this to find the wing's side.
        out[i] = {-points[i].x, points[i].y};
    }
    return out;
}

// The outline goes on after the fill and is centred on the edge, so half its width covers the rim
// of the fill.
void fill_outlined(Canvas& canvas, std::span<const Vector2> points, const Color& fill,
                   double width = 2.0) {
    canvas.draw_polygon(points, fill);
    canvas.draw_polyline(points, OUTLINE, width, {LineCap::Butt, engine::LineJoint::Round, true});
}

void closed_stroke(Canvas& canvas, std::span<const Vector2> points, const Color& color,
                   double width) {
    canvas.draw_polyline(points, color, width, {LineCap::Round, engine::LineJoint::Round, true});
}

// The radius is the middle of the band: 38 with a width of 3.5 covers 36.25 to 39.75.
void ring(Canvas& canvas, const Vector2& centre, double radius, double width, const Color& color) {
    canvas.draw_ring(centre, radius - width * 0.5, radius + width * 0.5, color);
}

// Chevron plate over the tail between the wing roots.
void tail_plate(Canvas& canvas, const Color& color) {
    const std::array<Vector2, 5> plate = {
        {{-12.0, 8.0}, {0.0, 2.0}, {12.0, 8.0}, {8.0, 22.0}, {-8.0, 22.0}}};
    canvas.draw_polygon(plate, color);
}

// Joins the two pods through one point on the axis, which sets how far forward the line peaks.
void tip_to_tip(Canvas& canvas, const Vector2& over, const Color& color, double width) {
    const std::array<Vector2, 3> line = {{{-POD_X, POD_Y}, over, {POD_X, POD_Y}}};
    canvas.draw_polyline(line, color, width, {LineCap::Round, engine::LineJoint::Round, false});
}

// Takes a colour for each side because the afterburner mark uses two different ones.
void wing_strokes(Canvas& canvas, const Color& left, const Color& right, double width) {
    canvas.draw_line({-24.0, 10.0}, {-11.0, 2.0}, left, width, LineCap::Round);
    canvas.draw_line({24.0, 10.0}, {11.0, 2.0}, right, width, LineCap::Round);
}

void diamond(Canvas& canvas, const Vector2& centre, double half_w, double half_h,
             const Color& color) {
    const std::array<Vector2, 4> d = {{{centre.x, centre.y - half_h},
                                       {centre.x + half_w, centre.y},
                                       {centre.x, centre.y + half_h},
                                       {centre.x - half_w, centre.y}}};
    canvas.draw_polygon(d, color);
}

}  // namespace

// Accepts a bare id or a longer one with the same ending; the suffixes start with an underscore,
// so the bare ids need their own comparison. Anything else becomes a Beacon, including crown_none,
// which matters when a world king wears no crown.
DodgeCraftVisual::CrownShape DodgeCraftVisual::crown_shape_of(std::string_view crown_id) {
    if (crown_id == "crown_crystal" || ends_with(crown_id, "_crown_crystal")) {
        return CrownShape::Diamond;
    }
    if (crown_id == "crown_silver" || crown_id == "crown_bronze" ||
        ends_with(crown_id, "_crown_world_silver") || ends_with(crown_id, "_crown_world_bronze")) {
        return CrownShape::Shield;
    }
    return CrownShape::Beacon;
}

// An angle of -PI / 2 faces up, which matches the unrotated figure. Applying an empty record fills
// the members with the defaults before the first draw.
DodgeCraftVisual::DodgeCraftVisual(std::string name)
    : Node2D(std::move(name)), motion_angle_(-PI / 2.0) {
    apply_cosmetics(Json::object());
}

// Rebuilds the whole appearance on each call, so a key left out returns to its default instead of
// keeping the earlier value. A record that is not an object is treated as empty.
void DodgeCraftVisual::apply_cosmetics(const Json& cosmetics, const Json& rewards) {
    const Json& c = cosmetics.is_object() ? cosmetics : Json::object();
    const Json& r = rewards.is_object() ? rewards : Json::object();
    skin_id_ = read_text(c, "skin", DEFAULT_SKIN_ID);
    body_color_ = read_cosmetic_color(c, "bodyColor", DEFAULT_BODY);
    accent_color_ = read_cosmetic_color(c, "accentColor", DEFAULT_ACCENT);
    // Must run after the record's colours are read, because a matching palette is meant to win
    // over them.
    for (const SkinPalette& palette : SKIN_PALETTES) {
        if (palette.id == skin_id_) {
            body_color_ = palette.body;
            accent_color_ = palette.accent;
        }
    }
    crown_id_ = read_text(c, "crown", NO_CROWN_ID);
    crown_color_ = read_cosmetic_color(c, "crownColor", DEFAULT_CROWN);
    // The key styleA stands in when module is missing or empty, and NO_MODULE_ID when both are.
    // The effect tier comes from styleAFxTier in either case.
    module_id_ = read_text(c, "module", read_text(c, "styleA", NO_MODULE_ID));
    module_color_ = read_cosmetic_color(c, "moduleColor", DEFAULT_MODULE);
    skin_fx_tier_ = read_fx_tier(c, "skinFxTier");
    module_fx_tier_ = read_fx_tier(c, "styleAFxTier");
    // Either the reward flag or a crown id with the world king ending is enough.
    world_king_active_ =
        engine::get_bool(r, "worldKingActive") || ends_with(crown_id_, WORLD_KING_SUFFIX);
    // Rank 2 wins when both flags are set, and 0 means no rank to show.
    world_rank_ = engine::get_bool(r, "worldRank2Active")   ? 2
                  : engine::get_bool(r, "worldRank3Active") ? 3
                                                            : 0;
    country_rank_ = engine::get_bool(r, "countryChampionActive") ? 1 : 0;
    queue_redraw();
}

// A world king has a crown drawn even when the chosen id is crown_none.
bool DodgeCraftVisual::shows_crown() const {
    return world_king_active_ || crown_id_ != NO_CROWN_ID;
}

void DodgeCraftVisual::set_motion(const Vector2& velocity) {
    speed_ratio_ = std::clamp(velocity.length() / MAX_SPEED, 0.0, 1.0);
    // Below the threshold the heading is left alone, so a craft that stops keeps facing the way it
    // last flew instead of turning to the angle of a tiny or zero vector.
    if (velocity.length_squared() > MIN_TURN_SPEED_SQUARED) {
        const double target = velocity.angle();
        // The remainder picks the shorter way round. Turning from 3.0 to -3.0 radians gives a
        // difference of -6.0, which becomes about +0.28, a small step across the seam instead of
        // nearly a full turn back. A fixed share of it is applied per call, so the turning speed
        // follows how often this method runs.
        const double turn = std::remainder(target - motion_angle_, TAU);
        motion_angle_ = std::remainder(motion_angle_ + turn * TURN_SHARE, TAU);
    }
    // Drawn nose up, so the figure turns a quarter beyond the motion angle.
    set_rotation(motion_angle_ + PI / 2.0);
}

// Without a tree the time is 0, so the sparks hold one fixed pose.
double DodgeCraftVisual::clock_ms() const {
    return tree() != nullptr ? static_cast<double>(tree()->clock().monotonic_ms()) : 0.0;
}

// The step is not needed because the animation reads the absolute clock. Skipping hidden craft
// saves redraws without leaving the sparks behind.
void DodgeCraftVisual::process(double delta) {
    (void)delta;
    if (is_visible_in_tree()) {
        queue_redraw();
    }
}

// Runs from back to front: the halo lies beneath the hull, the marks cover hull and canopy, and
// the crown ends on top. Reordering the calls would hide details.
void DodgeCraftVisual::draw(Canvas& canvas) {
    draw_halo(canvas);
    draw_hull(canvas);
    draw_canopy(canvas);
    draw_nozzles(canvas);
    draw_skin_mark(canvas);
    draw_module_mark(canvas);
    draw_sparks(canvas, skin_fx_tier_, {0.0, -5.0}, 32.0, 0.0, accent_color_);
    // Turns on a wider circle and starts 2.3 radians further on, so at equal tiers, where both
    // sets turn at the same rate, the two stay apart.
    draw_sparks(canvas, module_fx_tier_, {}, 43.0, 2.3, module_color_);
    if (shows_crown()) {
        draw_crown(canvas);
    }
}

// Shows one honour at most: world king first, then world rank, then country rank.
void DodgeCraftVisual::draw_halo(Canvas& canvas) const {
    if (world_king_active_) {
        ring(canvas, {}, 38.0, 3.5, at(GOLD, 0.3));
        ring(canvas, {}, 46.0, 3.5, at(GOLD, 0.12));
        // Six beads, 60 degrees apart, at radius 43, which lies between the two rings.
        for (int i = 0; i < 6; ++i) {
            canvas.draw_circle(polar({}, 43.0, i * PI / 3.0), 3.2, rgb_hex(0xFFF1A1));
        }
    } else if (world_rank_ == 2 || world_rank_ == 3) {
        const Color colour = world_rank_ == 2 ? rgb_hex(0xD7E7FF) : rgb_hex(0xD98E57);
        // Curves over the nose, while the country arc below, from 0.3 to 2.8, curves behind the
        // tail.
        canvas.draw_arc({}, 39.0, -2.7, -0.4, at(colour, 0.7), 4.0);
    } else if (country_rank_ == 1) {
        canvas.draw_arc({}, 38.0, 0.3, 2.8, at(rgb_hex(0x65F0C2), 0.6), 3.0);
    }
}

void DodgeCraftVisual::draw_hull(Canvas& canvas) const {
    // Shadow of the whole delta silhouette, shifted toward the tail.
    const std::array<Vector2, 8> silhouette = {{{0.0, -31.0},
                                                {12.0, -3.0},
                                                {37.0, 19.0},
                                                {11.0, 25.0},
                                                {0.0, 37.0},
                                                {-11.0, 25.0},
                                                {-37.0, 19.0},
                                                {-12.0, -3.0}}};
    canvas.draw_polygon(silhouette, Color(0.0f, 0.01f, 0.06f, 0.44f));

    const std::array<Vector2, 4> right_wing = {
        {{8.0, -10.0}, {36.0, 12.0}, {33.0, 20.0}, {9.0, 16.0}}};
    const Color wing_fill = darken(body_color_, 0.17f);
    const Color highlight = at(lighten(body_color_, 0.28f), 0.64);
    // Both wings come before the fuselage, whose sides then cover the wing roots at x = 8 and 9.
    for (const auto& wing : {right_wing, mirrored(right_wing)}) {
        fill_outlined(canvas, wing, wing_fill);
        // Corner 1 is the outer front of the wing, so the sign of its x tells the right wing from
        // the mirrored left one.
        const double side = wing[1].x > 0 ? 1.0 : -1.0;
        canvas.draw_line({10.0 * side, -5.0}, {31.0 * side, 12.0}, highlight, 2.2, LineCap::Round);
    }

    const std::array<Vector2, 6> fuselage = {
        {NOSE, {9.0, -14.0}, {10.0, 18.0}, {0.0, 29.0}, {-10.0, 18.0}, {-9.0, -14.0}}};
    fill_outlined(canvas, fuselage, lighten(body_color_, 0.08f));

    for (double side : {-1.0, 1.0}) {
        const Vector2 pod{POD_X * side, POD_Y};
        canvas.draw_circle(pod, 7.3, OUTLINE);
        canvas.draw_circle(pod, 4.6, lighten(body_color_, 0.05f));
        // The glow grows from 2.4 at rest to 3.1 at full speed. Shifted 2 toward the tail it
        // reaches 5.1 from the pod's centre, still within the 7.3 outline disc.
        canvas.draw_circle(pod + Vector2(0.0, 2.0), 2.4 + 0.7 * speed_ratio_,
                           at(accent_color_, 0.88));
    }
}

void DodgeCraftVisual::draw_canopy(Canvas& canvas) const {
    // Stacks discs from large to small, so each leaves a rim of the one beneath. The dark 20 pixel
    // disc, for example, stays visible as a 3.5 pixel edge around the 16.5 one. The last two discs
    // sit up and to the left as a glint.
    canvas.draw_circle(CANOPY + Vector2(0.0, 2.0), 21.0, Color(0.0f, 0.01f, 0.06f, 0.3f));
    canvas.draw_circle(CANOPY, 20.0, OUTLINE);
    canvas.draw_circle(CANOPY, 16.5, lighten(body_color_, 0.12f));
    canvas.draw_circle(CANOPY, 12.2, GLASS);
    canvas.draw_circle(CANOPY, 8.2, at(darken(accent_color_, 0.12f), 0.94));
    canvas.draw_circle(CANOPY + Vector2(-2.6, -2.8), 4.6, rgb_hex(0xE8FBFF));
    canvas.draw_circle(CANOPY + Vector2(-3.6, -3.8), 1.6, WHITE);
    canvas.draw_arc(CANOPY, 16.0, 2.55, 5.75, at(WHITE, 0.25), 1.5);
}

void DodgeCraftVisual::draw_nozzles(Canvas& canvas) const {
    for (double side : {-1.0, 1.0}) {
        const Vector2 nozzle{7.0 * side, 23.0};
        canvas.draw_circle(nozzle, 5.0, OUTLINE);
        // Swells with speed like the pod glow, from 2.5 to 3.3, inside a dark rim of 5.
        canvas.draw_circle(nozzle, 2.5 + 0.8 * speed_ratio_, at(accent_color_, 0.84));
    }
    canvas.draw_line({-9.0, 16.0}, {9.0, 16.0}, at(accent_color_, 0.72), 2.4, LineCap::Round);
}

// Adds at most one mark, from the first branch that fits. Full premium ids are tested before the
// word searches, and a word matches anywhere in the id, so short ones reach far: an id containing
// "fusion" would take the ion mark unless an earlier branch claimed it. An id that fits nothing
// leaves the hull unmarked.
void DodgeCraftVisual::draw_skin_mark(Canvas& canvas) const {
    const std::string_view id = skin_id_;
    const Color accent = accent_color_;
    if (id == "skin_premium_eclipse") {
        tail_plate(canvas, rgb_hex(0x090812));
        canvas.draw_arc({}, 25.0, -2.7, -0.44, rgb_hex(0xFF59D6), 4.0);
        canvas.draw_circle({-POD_X, POD_Y}, 3.2, accent);
        canvas.draw_circle({POD_X, POD_Y}, 3.2, accent);
    } else if (id == "skin_premium_celestial") {
        canvas.draw_arc({}, 25.0, -2.7, -0.44, rgb_hex(0x72C8FF), 3.5);
        // Positive angles put this arc along the tail side of the canopy, opposite the larger one
        // over the nose.
        canvas.draw_arc(CANOPY, 16.0, 0.5, 2.64, rgb_hex(0xBFE9FF), 2.0);
        for (const Vector2& star :
             {Vector2(-20.0, 8.0), Vector2(20.0, 8.0), Vector2(0.0, -31.0), Vector2(9.0, 10.0)}) {
            canvas.draw_circle(star, 2.4, WHITE);
        }
    } else if (id == "skin_premium_hologram") {
        // Peaks at (0, -32), 4 pixels behind the tip of the nose.
        tip_to_tip(canvas, NOSE + Vector2(0.0, 4.0), rgb_hex(0x64FFE8), 3.2);
        for (const Vector2& d : {Vector2(-20.0, 10.0), Vector2(20.0, 10.0), Vector2(-13.0, -8.0),
                                 Vector2(13.0, -8.0)}) {
            diamond(canvas, d, 2.6, 3.4, rgb_hex(0xD8FFFB));
        }
    } else if (id == "skin_premium_solar") {
        for (double side : {-1.0, 1.0}) {
            canvas.draw_line({34.0 * side, 13.0}, {14.0 * side, 3.0}, rgb_hex(0xFFE46B), 4.0,
                             LineCap::Round);
            canvas.draw_circle({POD_X * side, POD_Y}, 3.8, rgb_hex(0xFFF3A6));
        }
        canvas.draw_arc({}, 24.0, -2.7, -0.44, rgb_hex(0xFFB02E), 4.0);
    } else if (id == "skin_premium_aurora") {
        canvas.draw_arc({}, 25.0, -2.7, -0.44, rgb_hex(0xD987FF), 4.5);
        canvas.draw_arc({}, 18.0, -2.6, -0.54, rgb_hex(0x63FFD0), 2.6);
        wing_strokes(canvas, rgb_hex(0xB8FFF0), rgb_hex(0xB8FFF0), 3.0);
    } else if (contains(id, "stealth")) {
        tail_plate(canvas, rgb_hex(0x090D18));
    } else if (contains(id, "neon")) {
        tip_to_tip(canvas, NOSE + Vector2(0.0, 4.0), accent, 3.0);
    } else if (contains(id, "gold")) {
        wing_strokes(canvas, rgb_hex(0xFFF1A1), rgb_hex(0xFFF1A1), 3.0);
    } else if (contains(id, "void")) {
        canvas.draw_arc({}, 21.0, -2.7, -0.44, at(accent, 0.84), 3.0);
        for (const Vector2& dot : {Vector2(-20.0, 9.0), Vector2(20.0, 9.0), Vector2(0.0, -30.0)}) {
            canvas.draw_circle(dot, 2.2, WHITE);
        }
    } else if (contains(id, "plasma")) {
        canvas.draw_arc({}, 24.0, -2.7, -0.44, rgb_hex(0xFF62DB), 4.0);
        canvas.draw_arc({}, 17.0, -2.6, -0.54, rgb_hex(0x65FFF0), 2.0);
    } else if (contains(id, "ion")) {
        canvas.draw_circle({-19.0, 8.0}, 4.5, at(accent, 0.82));
        canvas.draw_circle({19.0, 8.0}, 4.5, at(accent, 0.82));
    } else if (contains(id, "afterburner")) {
        wing_strokes(canvas, rgb_hex(0xFF8A45), rgb_hex(0xFFDC6B), 4.0);
    } else if (contains(id, "recon")) {
        // The translucent disc darkens the middle first so that the accent ring stands out against
        // it.
        canvas.draw_circle({}, 8.0, Color(0.1f, 0.2f, 0.25f, 0.65f));
        ring(canvas, {}, 8.0, 2.0, accent);
    } else if (contains(id, "arctic")) {
        wing_strokes(canvas, rgb_hex(0xDFF8FF), rgb_hex(0xDFF8FF), 3.2);
        diamond(canvas, CANOPY + Vector2(0.0, -3.0), 3.2, 5.0, accent);
    } else if (contains(id, "crimson")) {
        tip_to_tip(canvas, {0.0, -25.0}, rgb_hex(0xFFB269), 3.5);
    } else if (contains(id, "cobalt")) {
        for (const Vector2& c : {Vector2(-19.0, 9.0), Vector2(19.0, 9.0), CANOPY}) {
            std::array<Vector2, 8> octagon;
            for (size_t i = 0; i < octagon.size(); ++i) {
                // Starting at an eighth of PI turns the octagon so that flat sides, not corners,
                // face the nose and the tail.
                octagon[i] = polar(c, 5.0, PI / 8.0 + static_cast<double>(i) * PI / 4.0);
            }
            closed_stroke(canvas, octagon, accent, 2.4);
        }
    } else if (contains(id, "storm")) {
        const std::array<Vector2, 6> bolt = {
            {{-30.0, 12.0}, {-14.0, 2.0}, {-6.0, 12.0}, {6.0, 0.0}, {14.0, 12.0}, {30.0, 2.0}}};
        // Mitred joints keep the bolt's corners sharp where the other open lines round them.
        canvas.draw_polyline(bolt, rgb_hex(0xF7E96B), 3.5,
                             {LineCap::Round, engine::LineJoint::Miter, false});
    }
}

// Follows the same rule as the skin marks: words are searched in order and the first match wins.
// The word "ace" is short enough to match inside others, so an id containing "space" would stop
// there before reaching the branches below it.
void DodgeCraftVisual::draw_module_mark(Canvas& canvas) const {
    const std::string_view id = module_id_;
    const Color c = module_color_;
    if (id == NO_MODULE_ID) {
        return;
    }
    if (contains(id, "winglets")) {
        for (double side : {-1.0, 1.0}) {
            canvas.draw_line({28.0 * side, 14.0}, {42.0 * side, 4.0}, c, 4.5, LineCap::Round);
        }
    } else if (contains(id, "armor")) {
        canvas.draw_arc({}, 33.0, -2.75, 0.4, at(c, 0.68), 5.0);
    } else if (contains(id, "reactor")) {
        canvas.draw_circle({}, 11.0, at(c, 0.24));
        ring(canvas, {}, 9.0, 2.8, c);
        canvas.draw_circle({}, 3.2, WHITE);
    } else if (contains(id, "radar")) {
        const Vector2 dish{0.0, -31.0};
        ring(canvas, dish, 8.0, 2.8, c);
        canvas.draw_line(dish, dish + Vector2(5.0, -5.0), lighten(c, 0.25f), 2.0, LineCap::Round);
    } else if (contains(id, "ace")) {
        for (double side : {-1.0, 1.0}) {
            canvas.draw_circle({POD_X * side, POD_Y}, 8.5, at(c, 0.28));
            ring(canvas, {POD_X * side, POD_Y}, 8.5, 2.2, c);
        }
    } else if (contains(id, "jammer")) {
        for (double side : {-1.0, 1.0}) {
            // The two angles mirror each other across the axis and place the emitters at about
            // (27.9, -13.5) and (-27.9, -13.5).
            const Vector2 emitter = polar({}, 31.0, side > 0 ? -0.45 : PI + 0.45);
            canvas.draw_line({18.0 * side, 4.0}, emitter, c, 3.0, LineCap::Round);
            // Taking the direction of the arm itself makes the small arc bulge outward from its
            // end on either side.
            const double facing = (emitter - Vector2(18.0 * side, 4.0)).angle();
            canvas.draw_arc(emitter, 7.0, facing - 0.9, facing + 0.9, at(c, 0.72), 2.0);
        }
    } else if (contains(id, "black_vector")) {
        const std::array<Vector2, 4> d = {{{0.0, -24.0}, {30.0, 0.0}, {0.0, 24.0}, {-30.0, 0.0}}};
        closed_stroke(canvas, d, at(c, 0.82), 3.2);
    } else if (contains(id, "hologram")) {
        ring(canvas, {}, 39.0, 2.2, at(c, 0.52));
    } else if (contains(id, "celestial")) {
        canvas.draw_arc({}, 40.0, -0.4, 2.75, at(c, 0.58), 2.4);
        // The first and last beads cap the ends of the arc above, and 1.15 lies close to its
        // middle at 1.175.
        for (double angle : {-0.4, 1.15, 2.75}) {
            canvas.draw_circle(polar({}, 40.0, angle), 3.0, lighten(c, 0.25f));
        }
    }
}

void DodgeCraftVisual::draw_sparks(Canvas& canvas, int tier, const Vector2& centre, double radius,
                                   double phase_offset, const Color& color) const {
    // Besides skipping the work, this keeps a tier of 0 from reaching the division by n below.
    if (tier <= 0) {
        return;
    }
    // The tier sets the number, speed, size and brightness of the sparks at once. Tier 3 gives
    // three sparks 120 degrees apart with arms of 3.35 pixels and opacity 0.78, turning once in
    // about 4.3 seconds.
    const double n = tier;
    const double phase = clock_ms() * (0.0011 + 0.00012 * n) + phase_offset;
    const double arm = 1.7 + 0.55 * n;
    const Color stroke = at(lighten(color, 0.35f), 0.42 + 0.12 * n);
    for (int i = 0; i < tier; ++i) {
        const Vector2 at_point = polar(centre, radius, phase + i * TAU / n);
        canvas.draw_line(at_point - Vector2(arm, 0.0), at_point + Vector2(arm, 0.0), stroke, 1.4);
        canvas.draw_line(at_point - Vector2(0.0, arm), at_point + Vector2(0.0, arm), WHITE, 1.1);
    }
}

// World king status changes the colour to gold and widens the ring from 14 to 18, but the shape
// still comes from the crown id.
void DodgeCraftVisual::draw_crown(Canvas& canvas) const {
    const Color colour = world_king_active_ ? GOLD : crown_color_;
    ring(canvas, CROWN_CENTRE, world_king_active_ ? 18.0 : 14.0, 4.0, at(colour, 0.36));
    switch (crown_shape_of(crown_id_)) {
        case CrownShape::Diamond:
            diamond(canvas, CROWN_CENTRE, 10.0, 13.0, at(colour, 0.86));
            break;
        case CrownShape::Shield: {
            const Vector2 o = CROWN_CENTRE;
            // Flat edge toward the nose and point toward the tail, so it stands upright when the
            // craft faces up.
            const std::array<Vector2, 5> shield = {
                {o + Vector2(-12.0, -10.0), o + Vector2(12.0, -10.0), o + Vector2(12.0, 2.0),
                 o + Vector2(0.0, 12.0), o + Vector2(-12.0, 2.0)}};
            canvas.draw_polygon(shield, at(colour, 0.84));
            break;
        }
        case CrownShape::Beacon: {
            canvas.draw_circle(CROWN_CENTRE, 9.0, at(colour, 0.78));
            canvas.draw_circle(CROWN_CENTRE, 3.5, WHITE);
            // Repeats the ring's radius from above so that the beads sit on the ring; the two must
            // change together. The first bead is at the front and the others follow at 120
            // degrees.
            const double orbit = world_king_active_ ? 18.0 : 14.0;
            for (int i = 0; i < 3; ++i) {
                canvas.draw_circle(polar(CROWN_CENTRE, orbit, -PI / 2.0 + i * TAU / 3.0), 3.2,
                                   lighten(colour, 0.18f));
            }
            break;
        }
    }
}

}  // namespace zenvar
