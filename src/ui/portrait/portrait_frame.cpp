/*
 * Draws the frame around a portrait: three nested rounded boxes, then a decoration picked by the
 * frame id. draw_profile_frame is the entry for the whole frame and hands the id to
 * draw_decoration, which combines corner sparks, rank medallions, chevrons and a few special
 * shapes. An id that matches no branch leaves the plain boxes. Offsets and radii are fixed pixels,
 * so a larger frame spreads the ornaments apart without enlarging them. The digit helper also
 * serves the portrait's badge.
 */
#include "src/ui/portrait/portrait_frame.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/render/text_server.h"
#include "engine/render/text_style.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

using engine::BoxStyle;
using engine::Canvas;
using engine::Color;
using engine::PI;
using engine::Rect2;
using engine::Vector2;

namespace {

// Also used for the medallion's outer disc and its digit, so both match the plate's hue.
constexpr Color PLATE_FILL = rgb_hex(0x07112B);
constexpr Color KING_SPARK = rgb_hex(0xFFF4BA);
constexpr Color CHAMPION_SPARK = rgb_hex(0xD8FFF3);

enum class Corner { TopLeft, TopRight, BottomRight, BottomLeft };

// A point `inset` pixels in from both edges of a corner.
Vector2 corner_point(const Rect2& r, Corner corner, double inset) {
    // For a rectangle from (8, 8) to (212, 192) and an inset of 19, TopRight gives (193, 27).
    switch (corner) {
        case Corner::TopLeft:
            return r.position + Vector2{inset, inset};
        case Corner::TopRight:
            return {r.end().x - inset, r.position.y + inset};
        case Corner::BottomRight:
            return r.end() - Vector2{inset, inset};
        case Corner::BottomLeft:
            // BottomLeft leaves the switch for the return below, so the function returns a value
            // on every path.
            break;
    }
    return {r.position.x + inset, r.end().y - inset};
}

void corner_sparks(Canvas& canvas, const Rect2& r, std::initializer_list<Corner> corners,
                   double inset, double radius, const Color& color) {
    for (Corner corner : corners) {
        draw_spark(canvas, corner_point(r, corner, inset), radius, color);
    }
}

void draw_clouds(Canvas& canvas, const Rect2& r, const Color& frame) {
    const double left = r.position.x + 20.0;
    const double right = r.end().x - 20.0;
    const double top = r.position.y + 18.0;
    const double bottom = r.end().y - 18.0;
    for (const Vector2 p :
         {Vector2{left, top}, Vector2{right, top}, Vector2{right, bottom}, Vector2{left, bottom}}) {
        canvas.draw_circle(p, 10.0, at_opacity(frame, 0.38f));
        // The smaller puff is shifted to the right in every corner, so the clouds on the two sides
        // are not mirror images.
        canvas.draw_circle(p + Vector2{8.0, 2.0}, 7.0, at_opacity(frame, 0.26f));
    }
}

void draw_sunset(Canvas& canvas, const Rect2& r, const Color& frame) {
    const double cx = r.get_center().x;
    const double top = r.position.y;
    // The arc covers half a turn less 0.1 radians at each end. The fainter line crosses it 5
    // pixels below its centre and reaches 5 pixels past its radius on both sides.
    canvas.draw_arc({cx, top + 8.0}, 27.0, 0.1, PI - 0.1, at_opacity(frame, 0.9f), 5.0);
    canvas.draw_line({cx - 32.0, top + 13.0}, {cx + 32.0, top + 13.0}, at_opacity(frame, 0.4f),
                     2.0);
}

void draw_stratosphere(Canvas& canvas, const Rect2& r, const Color& frame) {
    for (Corner corner : {Corner::TopLeft, Corner::BottomRight}) {
        // An inset of 28 less the radius 19 and half the stroke leaves 7.5 pixels between the arc
        // and the frame's edges.
        const Vector2 c = corner_point(r, corner, 28.0);
        canvas.draw_arc(c, 19.0, -0.7, 2.5, at_opacity(frame, 0.72f), 3.0);
        canvas.draw_circle(c + Vector2{15.0, -10.0}, 3.5, Color::WHITE);
    }
}

// Medallion "2" for the silver frames, "3" for the others of a rank family.
char lower_rank_digit(const std::string& frame_id) {
    return frame_id.ends_with("silver") ? '2' : '3';
}

void draw_decoration(Canvas& canvas, const Rect2& r, const std::string& id, const Color& frame) {
    using C = Corner;
    // The order of the tests matters. The exact king and champion ids must come before the
    // frame_dodge_world_ and frame_dodge_country_ prefixes, which match them too: tested later,
    // frame_dodge_world_king would get the digit 3 and no sparks.
    if (id == "frame_cloud") {
        draw_clouds(canvas, r, frame);
    } else if (id == "frame_dodge_world_king" || id == "frame_world_king") {
        draw_rank_frame(canvas, r, '1', RankScope::World, frame);
        corner_sparks(canvas, r, {C::TopLeft, C::BottomRight}, 19.0, 8.0, KING_SPARK);
    } else if (id.starts_with("frame_dodge_world_")) {
        draw_rank_frame(canvas, r, lower_rank_digit(id), RankScope::World, frame);
    } else if (id == "frame_dodge_country_champion" || id == "frame_country_champion") {
        draw_rank_frame(canvas, r, '1', RankScope::Country, frame);
        corner_sparks(canvas, r, {C::TopLeft, C::BottomRight}, 19.0, 8.0, CHAMPION_SPARK);
    } else if (id.starts_with("frame_dodge_country_")) {
        draw_rank_frame(canvas, r, lower_rank_digit(id), RankScope::Country, frame);
    } else if (id == "frame_world_silver" || id == "frame_world_bronze") {
        // Without the dodge prefix, silver and bronze are matched by full id, so a further
        // frame_world_ or frame_country_ id needs a branch of its own.
        draw_rank_frame(canvas, r, lower_rank_digit(id), RankScope::World, frame);
    } else if (id == "frame_country_silver" || id == "frame_country_bronze") {
        draw_rank_frame(canvas, r, lower_rank_digit(id), RankScope::Country, frame);
    } else if (id == "frame_neon") {
        corner_sparks(canvas, r, {C::TopLeft, C::BottomRight}, 17.0, 8.0, frame);
    } else if (id == "frame_prism") {
        corner_sparks(canvas, r, {C::TopLeft, C::TopRight, C::BottomRight}, 18.0, 8.0,
                      lighten(frame, 0.18f));
    } else if (id == "frame_first_step") {
        const double cx = r.get_center().x;
        draw_frame_chevron(canvas, {cx, r.position.y + 15.0}, frame);
        draw_frame_chevron(canvas, {cx, r.end().y - 15.0}, frame);
    } else if (id == "frame_sunset") {
        draw_sunset(canvas, r, frame);
    } else if (id == "frame_stratosphere") {
        draw_stratosphere(canvas, r, frame);
    } else if (id == "frame_unknown") {
        corner_sparks(canvas, r, {C::TopLeft, C::TopRight, C::BottomRight, C::BottomLeft}, 16.0,
                      9.0, frame);
    } else if (id == "frame_dodge_survivor" || id == "frame_ski_jump_150m" ||
               id == "frame_archery_master") {
        corner_sparks(canvas, r, {C::TopLeft, C::BottomRight}, 20.0, 8.0, frame);
    }
}

BoxStyle box(const Color& fill, bool filled, double radius, double border_width,
             const Color& border) {
    BoxStyle style;
    style.bg_color = fill;
    style.draw_center = filled;
    style.set_corner_radius_all(radius);
    style.border_width = border_width;
    style.border_color = border;
    return style;
}

}  // namespace

BoxStyle inner_glow_style(const Color& frame_color) {
    return box(at_opacity(frame_color, 0.018f), true, 18.0, 1.0, at_opacity(frame_color, 0.12f));
}

void draw_profile_frame(Canvas& canvas, const Rect2& frame_rect, const PortraitLook& look) {
    const Color& frame = look.frame_color;
    // Painted from back to front, with the decoration last so that medallions and sparks lie over
    // the plate's border. The corner radii 28, 24 and 18 follow the growth of 3, 0 and -8 pixels,
    // which keeps the rounded corners nearly parallel.
    canvas.draw_box(frame_rect.grow(3.0),
                    box(Color::TRANSPARENT, false, 28.0, 7.0, at_opacity(frame, 0.13f)));
    canvas.draw_box(frame_rect, box(at_opacity(PLATE_FILL, 0.44f), true, 24.0,
                                    look.has_rank_frame() ? 5.0 : 3.0, at_opacity(frame, 0.88f)));
    canvas.draw_box(frame_rect.grow(-8.0), inner_glow_style(frame));
    draw_decoration(canvas, frame_rect, look.frame_id, frame);
}

void draw_rank_frame(Canvas& canvas, const Rect2& frame_rect, char digit, RankScope scope,
                     const Color& frame_color) {
    const double cx = frame_rect.get_center().x;
    // The centre is 7 pixels below the top edge and the outer disc has radius 19, so the medallion
    // rises 12 pixels above the frame. With the portrait's inset of 8 it passes the control's top
    // by 4 pixels, and a clip at that edge would cut it.
    const Vector2 m{cx, frame_rect.position.y + 7.0};
    // The dark disc goes first; the smaller coloured one on top leaves a rim 3 pixels wide.
    canvas.draw_circle(m, 19.0, PLATE_FILL);
    canvas.draw_circle(m, 16.0, frame_color);
    canvas.draw_circle(m + Vector2{-4.0, -4.0}, 4.0, Color(Color::WHITE, 0.28f));
    draw_portrait_digit(canvas, digit, cx, 14.0, m.y + 7.0, 21, PLATE_FILL);

    const float leaf_opacity = scope == RankScope::World ? 0.86f : 0.64f;
    const double bottom = frame_rect.end().y;
    for (int side : {-1, 1}) {
        for (int k = 0; k < 4; ++k) {
            // Leaves climb outward from the middle: k = 0 lies 25 pixels to the side and 13 above
            // the bottom edge, k = 3 lies 58 and 34. The sign of side mirrors the branch.
            const Vector2 leaf{cx + side * (25.0 + 11.0 * k), bottom - (13.0 + 7.0 * k)};
            // The stem is drawn before the leaf's disc, which then covers the stem's inner end.
            canvas.draw_line(leaf, leaf + Vector2{side * 6.0, -7.0}, at_opacity(frame_color, 0.55f),
                             2.0);
            canvas.draw_circle(leaf, 5.0, at_opacity(frame_color, leaf_opacity));
        }
    }
}

void draw_frame_chevron(Canvas& canvas, Vector2 p, const Color& color) {
    // The points follow the outline from the tip clockwise, giving a head 18 pixels wide on a
    // shaft 8 wide. The shape is concave where the shaft meets the head, so the order of the
    // points cannot be changed freely.
    const std::array<Vector2, 7> arrow = {
        p + Vector2{0.0, -8.0}, p + Vector2{9.0, 1.0},  p + Vector2{4.0, 1.0},
        p + Vector2{4.0, 8.0},  p + Vector2{-4.0, 8.0}, p + Vector2{-4.0, 1.0},
        p + Vector2{-9.0, 1.0},
    };
    canvas.draw_polygon(arrow, color);
}

void draw_portrait_digit(Canvas& canvas, char digit, double center_x, double width,
                         double baseline_y, int font_size, const Color& color) {
    engine::TextServer* text = canvas.text_server();
    // Without a text server there are no font measures; the digit is left out and the shapes
    // around it are still drawn.
    if (text == nullptr) {
        return;
    }
    engine::TextStyle style;
    style.size = font_size;
    style.color = color;
    engine::TextBoxLayout layout;
    layout.h_align = engine::HAlign::Center;
    // The boxes are only 12 or 14 pixels wide, so a digit that does not quite fit must not be
    // replaced by an ellipsis.
    layout.ellipsis = false;
    // The text box is placed by its top edge, so the ascent is taken off the baseline: a baseline
    // at 22 with an ascent of 16 gives a top of 6.
    const double top = baseline_y - text->ascent(font_size);
    canvas.draw_text_box({center_x - 0.5 * width, top, width, text->line_height(font_size)},
                         std::string(1, digit), style, layout);
}

}  // namespace zenvar
