/*
 * Draws the reward items, crowns and frames, over the thumbnail's card. For a crown, the event
 * look found by the item's preview mode supplies the drawing function and receives the colour
 * already resolved; the "none" crown is settled before that lookup. A frame is a tinted plate with
 * an inner line, and its decoration is then chosen by the id. Sizes of ornaments are in pixels,
 * while the frame's rectangle follows the thumbnail's size.
 */
#include "src/ui/thumbnails/thumbnail_rewards.h"

#include <array>
#include <cmath>
#include <span>

#include "engine/render/box_style.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/cosmetics/cosmetic_shapes.h"
#include "src/ui/event_looks.h"
#include "src/ui/portrait/portrait_frame.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

using engine::Color;
using engine::PI;
using engine::Rect2;
using engine::Vector2;

namespace {

constexpr std::string_view WORLD_KING_CROWN_ID = "crown_world_king";
constexpr Color CROWN_FALLBACK = rgb_hex(0xDCEBFF);
constexpr Color FRAME_FALLBACK = rgb_hex(0x7EE9FF);
constexpr Color KING_GOLD = rgb_hex(0xFFD45E);
constexpr Color NONE_SIGN = rgb_hex(0x7EE9FF);
constexpr Color CROWN_SHADOW{0.0f, 0.0f, 0.06f, 0.45f};
constexpr Color JEWEL = rgb_hex(0x192047);
constexpr Color KING_JEWEL = rgb_hex(0xFFF3B0);
constexpr Color HEAD_OUTLINE = rgb_hex(0x0B173D);
constexpr Color HEAD_FACE = rgb_hex(0xE8F5FF);
constexpr Color BAND_DARK = rgb_hex(0x060B1F);
constexpr Color HAT_SPARK = rgb_hex(0xFFF4BA);
constexpr Color MEDALLION_DARK = rgb_hex(0x09132E);
constexpr Color KING_FRAME_SPARK = rgb_hex(0xFFF4BA);
constexpr Color CHAMPION_FRAME_SPARK = rgb_hex(0xD9FFF3);
constexpr Color WHITE = Color::WHITE;

// The crown's outline around its centre: base corners, side spikes, valleys, middle tip.
constexpr std::array<Vector2, 7> CROWN_OUTLINE = {
    Vector2{-35.0, 16.0}, Vector2{-31.0, -24.0}, Vector2{-12.0, -7.0}, Vector2{0.0, -35.0},
    Vector2{13.0, -7.0},  Vector2{31.0, -24.0},  Vector2{35.0, 16.0}};
// A smaller copy of the outline, point for point in the same order, used for the light line inside
// the crown. A change to the outline's shape needs the matching change here.
constexpr std::array<Vector2, 7> CROWN_INSET = {
    Vector2{-27.0, 9.0}, Vector2{-24.0, -13.0}, Vector2{-9.0, 0.0}, Vector2{0.0, -25.0},
    Vector2{10.0, 0.0},  Vector2{24.0, -13.0},  Vector2{27.0, 9.0}};

void band(const PortraitPen& pen, Vector2 from, Vector2 to, double width, const Color& color) {
    pen.canvas().draw_line(pen.at(from), pen.at(to), color, width);
}

void draw_none_sign(const ThumbnailPass& pass) {
    const PortraitPen pen(pass.canvas, pass.at(0.5, 0.52), 1.0);
    pen.ring({}, 31.0, 3.0, at_opacity(NONE_SIGN, 0.55f));
    pen.line({-18.0, 18.0}, {18.0, -18.0}, 4.0, at_opacity(NONE_SIGN, 0.72f));
}

// Affects only how strong the leaves are in draw_frame_rank(); the digit is passed separately.
enum class RankScope { World, Country };

void draw_frame_rank(engine::Canvas& canvas, const Rect2& frame, char digit, RankScope scope,
                     const Color& color) {
    const double cx = frame.get_center().x;
    // The medallion is centred 2 px below the frame's top edge, so it straddles that edge: 11 px
    // of its disc rise above it and 15 px hang below.
    const Vector2 medallion{cx, frame.position.y + 2.0};
    canvas.draw_circle(medallion, 13.0, MEDALLION_DARK);
    canvas.draw_circle(medallion, 11.0, color);
    draw_portrait_digit(canvas, digit, cx, 10.0, medallion.y + 5.5, 15, MEDALLION_DARK);
    const Color leaf = at_opacity(color, scope == RankScope::World ? 0.78f : 0.58f);
    const double bottom = frame.end().y;
    for (double side : {-1.0, 1.0}) {
        for (int k = 0; k < 3; ++k) {
            // Three leaves on each side climb outwards from the bottom edge: 18, 25 and 32 px from
            // the middle and 7, 11 and 15 px above the edge.
            canvas.draw_circle({cx + side * (18.0 + 7.0 * k), bottom - (7.0 + 4.0 * k)}, 3.2, leaf);
        }
    }
}

struct FrameCorners {
    Vector2 top_left, top_right, bottom_right, bottom_left;

    explicit FrameCorners(const Rect2& r)
        : top_left(r.position),
          top_right(r.position.x + r.size.x, r.position.y),
          bottom_right(r.end()),
          bottom_left(r.position.x, r.position.y + r.size.y) {}
    // Clockwise from the top left.
    std::array<Vector2, 4> all() const { return {top_left, top_right, bottom_right, bottom_left}; }
};

void sparks_on(engine::Canvas& canvas, std::span<const Vector2> points, double radius,
               const Color& color) {
    for (const Vector2& p : points) {
        draw_spark(canvas, p, radius, color);
    }
}

// Sparks at the top-left and bottom-right corners, `inset` pixels in from both edges.
void corner_pair_sparks(engine::Canvas& canvas, const FrameCorners& corners, double inset,
                        double radius, const Color& color) {
    const std::array<Vector2, 2> points = {corners.top_left + Vector2{inset, inset},
                                           corners.bottom_right - Vector2{inset, inset}};
    sparks_on(canvas, points, radius, color);
}

// Border only: the centre is switched off so that the box does not paint over what lies inside it.
// draw_thumbnail_frame() switches it on again for the plate.
engine::BoxStyle outline_box(double radius, double border, const Color& color) {
    engine::BoxStyle style;
    style.draw_center = false;
    style.set_corner_radius_all(radius);
    style.border_width = border;
    style.border_color = color;
    return style;
}

// Draws exactly one decoration, the first whose test matches. One id is compared whole and the
// others by words they contain, so the order matters: "former" comes before the rank words, and an
// id holding both gets corner sparks and a small crown instead of a numbered medallion.
// `inner_line` is used by the "neon" branch alone.
void draw_frame_decoration(engine::Canvas& canvas, const Rect2& frame, const ThumbnailItem& item,
                           const Color& color, const engine::BoxStyle& inner_line) {
    const FrameCorners corners(frame);
    const std::array<Vector2, 4> all = corners.all();
    if (item.id == "frame_dodge_world_king") {
        draw_frame_rank(canvas, frame, '1', RankScope::World, color);
        corner_pair_sparks(canvas, corners, 7.0, 5.5, KING_FRAME_SPARK);
    } else if (item.id_has("cloud")) {
        for (const Vector2& p : all) {
            canvas.draw_circle(p, 9.0, at_opacity(color, 0.88f));
            canvas.draw_circle(p + Vector2{8.0, 1.0}, 6.0, at_opacity(color, 0.7f));
        }
    } else if (item.id_has("former")) {
        sparks_on(canvas, all, 8.0, color);
        draw_mini_crown(canvas, {frame.get_center().x, frame.position.y - 2.0}, color);
    } else if (item.id_has("world_silver") || item.id_has("world_bronze")) {
        // The branch has already settled that the id is silver or bronze, so a missing "silver"
        // means rank 3.
        draw_frame_rank(canvas, frame, item.id_has("silver") ? '2' : '3', RankScope::World, color);
    } else if (item.id_has("country_champion")) {
        draw_frame_rank(canvas, frame, '1', RankScope::Country, color);
        corner_pair_sparks(canvas, corners, 7.0, 5.0, CHAMPION_FRAME_SPARK);
    } else if (item.id_has("country_silver") || item.id_has("country_bronze")) {
        draw_frame_rank(canvas, frame, item.id_has("silver") ? '2' : '3', RankScope::Country,
                        color);
    } else if (item.id_has("neon")) {
        // Reuses the inner line's style 4 px outside the frame, which makes a second outline
        // around the plate.
        canvas.draw_box(frame.grow(4.0), inner_line);
        const std::array<Vector2, 2> points = {corners.top_left, corners.bottom_right};
        sparks_on(canvas, points, 6.0, color);
    } else if (item.id_has("first_step")) {
        const double cx = frame.get_center().x;
        draw_up_chevron(canvas, {cx, frame.position.y + 9.0}, color, 0.34);
        draw_up_chevron(canvas, {cx, frame.end().y - 9.0}, color, 0.34);
    } else if (item.id_has("sunset")) {
        // Angles from 0 to PI lie below the centre, so the arc hangs down from the frame's top
        // edge.
        canvas.draw_arc({frame.get_center().x, frame.position.y + 4.0}, 13.0, 0.1, PI - 0.1, color,
                        3.0);
    } else if (item.id_has("stratosphere")) {
        const Vector2 c = frame.get_center();
        canvas.draw_arc(c, 24.0, -0.5, 2.65, at_opacity(color, 0.75f), 2.0);
        canvas.draw_circle(c + Vector2{20.0, -12.0}, 3.0, WHITE);
    } else if (item.id_has("unknown")) {
        sparks_on(canvas, all, 6.5, color);
    } else {
        // Frames without a known word get a plain dot on each corner.
        for (const Vector2& p : all) {
            canvas.draw_circle(p, 4.0, lighten(color, 0.18f));
        }
    }
}

}  // namespace

void draw_thumbnail_plain_crown(const ThumbnailPass& pass, const ThumbnailItem& item,
                                const Color& item_color) {
    Color color = item_color;
    // This one id overrides the item's colour with gold and also brings the halo and the lighter
    // jewels.
    const bool king = item.id == WORLD_KING_CROWN_ID;
    if (king) {
        color = KING_GOLD;
        // The halo is centred on the thumbnail, while the crown's own centre sits slightly lower,
        // at 0.54 of the height.
        const PortraitPen halo(pass.canvas, pass.size * 0.5, 1.0);
        halo.ring({}, 42.0, 4.0, at_opacity(KING_GOLD, 0.16f));
        halo.ring({}, 34.0, 4.0, at_opacity(KING_GOLD, 0.16f));
    }
    const PortraitPen pen(pass.canvas, pass.at(0.5, 0.54), 1.0);
    // The shadow is the same outline moved 5 px down. It has to be drawn first, so that only the
    // part below the crown stays visible.
    pen.moved({0.0, 5.0}).polygon(CROWN_OUTLINE, CROWN_SHADOW);
    pen.polygon(CROWN_OUTLINE, color);
    pen.polyline(CROWN_INSET, 2.0, at_opacity(WHITE, 0.34f), true);
    // Runs between the outline's two base corners, (-35, 16) and (35, 16), and covers the
    // polygon's lower edge.
    band(pen, {-35.0, 16.0}, {35.0, 16.0}, 7.0, lighten(color, 0.24f));
    for (double x : {-20.0, 0.0, 20.0}) {
        pen.disc({x, 7.0}, 4.2, king ? KING_JEWEL : JEWEL);
        // A small highlight, one pixel up and left of each jewel's centre.
        pen.disc({x - 1.0, 6.0}, 1.3, WHITE);
    }
    // Relies on the order of points in CROWN_OUTLINE: 1 and 5 are the side spikes and 3 is the
    // middle tip. Adding or moving a point there means new indices here.
    for (const Vector2& tip : {CROWN_OUTLINE[1], CROWN_OUTLINE[3], CROWN_OUTLINE[5]}) {
        pen.disc(tip, 3.0, lighten(color, 0.32f));
    }
}

void draw_thumbnail_champion_beacon(const ThumbnailPass& pass, const ThumbnailItem& item,
                                    const Color& item_color) {
    Color color = item_color;
    if (item.id == WORLD_KING_CROWN_ID) {
        color = KING_GOLD;
    }
    const PortraitPen pen(pass.canvas, pass.at(0.5, 0.52), 1.0);
    pen.ring({}, 35.0, 6.0, at_opacity(color, 0.22f));
    pen.arc({}, 27.0, -2.8, 0.35, 4.0, color);
    // A kite rather than an even diamond: its side corners lie 8 px below the centre, and the top
    // and bottom ones 21 px from it.
    pen.polygon({{-20.0, 8.0}, {0.0, -21.0}, {20.0, 8.0}, {0.0, 21.0}}, at_opacity(color, 0.78f));
    pen.disc({}, 6.0, WHITE);
    // Three discs a third of a turn apart on the outer ring's radius of 35, the first at (35, 0)
    // and the others near (-17.5, 30.3) and (-17.5, -30.3).
    for (int k = 0; k < 3; ++k) {
        const double angle = k * 2.0 * PI / 3.0;
        pen.disc(Vector2{std::cos(angle), std::sin(angle)} * 35.0, 4.0, lighten(color, 0.18f));
    }
}

void draw_thumbnail_rank_headwear(const ThumbnailPass& pass, const ThumbnailItem& item,
                                  const Color& color) {
    const PortraitPen pen(pass.canvas, pass.at(0.5, 0.55), 1.0);
    pen.disc({0.0, 8.0}, 30.0, HEAD_OUTLINE);
    pen.disc({0.0, 8.0}, 24.0, HEAD_FACE);
    // Tests the end of the id, so it accepts more ids than the comparison with WORLD_KING_CROWN_ID
    // used above. This variant is drawn in gold and ignores `color`; the return keeps the headband
    // off the hat.
    if (item.id.ends_with("world_king")) {
        // The dark stroke is 5 px thicker and 2 px longer at each end than the gold one over it,
        // which gives the brim an outline.
        band(pen, {-42.0, -12.0}, {42.0, -12.0}, 13.0, BAND_DARK);
        band(pen, {-40.0, -12.0}, {40.0, -12.0}, 8.0, KING_GOLD);
        // The hat's body is drawn after the brim and before its band and spark, which lie on top
        // of it.
        pen.polygon({{-27.0, -13.0}, {28.0, -13.0}, {18.0, -48.0}, {-19.0, -48.0}},
                    darken(KING_GOLD, 0.12f));
        band(pen, {-25.0, -24.0}, {25.0, -24.0}, 7.0, lighten(KING_GOLD, 0.24f));
        pen.spark({0.0, -25.0}, 7.0, HAT_SPARK);
        return;
    }
    band(pen, {-31.0, 2.0}, {31.0, 2.0}, 14.0, BAND_DARK);
    band(pen, {-29.0, 2.0}, {29.0, 2.0}, 9.0, color);
    pen.disc({0.0, 2.0}, 9.0, lighten(color, 0.2f));
    pen.disc({0.0, 2.0}, 3.0, WHITE);
    pen.line({28.0, 5.0}, {42.0, 22.0}, 6.0, at_opacity(color, 0.86f));
}

void draw_thumbnail_crown(const ThumbnailPass& pass, const ThumbnailItem& item) {
    // Handled before the event look is consulted, so an empty crown slot looks the same for every
    // preview mode.
    if (item.id == "crown_none") {
        draw_none_sign(pass);
        return;
    }
    event_looks_or_climb(item.preview_mode)
        .thumbnail_crown(pass, item, item.color("color", CROWN_FALLBACK));
}

void draw_thumbnail_frame(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const Color color = item.color("color", FRAME_FALLBACK);
    const Vector2 origin = pass.at(0.18, 0.19);
    // The second argument is a size, not a corner. Fractions 0.18 + 0.64 = 0.82 and 0.19 + 0.62 =
    // 0.81 leave equal margins on opposite sides; at 104 x 104 the frame is 66.56 x 64.48.
    const Rect2 frame(origin, pass.at(0.64, 0.62));
    engine::BoxStyle plate = outline_box(13.0, 4.0, at_opacity(color, 0.9f));
    plate.draw_center = true;
    plate.bg_color = at_opacity(color, 0.055f);
    pass.canvas.draw_box(frame, plate);
    const engine::BoxStyle inner_line =
        outline_box(9.0, 1.0, at_opacity(lighten(color, 0.28f), 0.34f));
    pass.canvas.draw_box(frame.grow(-7.0), inner_line);
    // Comes last, since the medallion, sparks and dots lie over the plate's border.
    draw_frame_decoration(pass.canvas, frame, item, color, inner_line);
}

}  // namespace zenvar
