/*
 * Paints one cosmetic item as a stack of layers: card, gem for premium items, the item's own
 * drawing, then a quality finish. apply_item() reduces the record to a ThumbnailItem once and asks
 * for a redraw, and draw() then works from drawn_ alone. The layer functions are static and get
 * what they need through their arguments, so they keep no state between draws. Later layers cover
 * earlier ones, which makes the call order in draw() part of the picture.
 */
#include "src/ui/thumbnails/cosmetic_thumbnail.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/render/box_style.h"
#include "engine/render/canvas.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/cosmetics/cosmetic_shapes.h"
#include "src/ui/thumbnails/thumbnail_gear.h"
#include "src/ui/thumbnails/thumbnail_rewards.h"
#include "src/ui/thumbnails/thumbnail_skins.h"
#include "src/ui/thumbnails/thumbnail_trails.h"

namespace zenvar {

using engine::Color;
using engine::Vector2;

namespace {

constexpr double CARD_INSET_PX = 3.0;
constexpr double CARD_RADIUS_PX = 20.0;
constexpr Color CARD_FILL = rgb_hex(0x0D1737, 0.96f);
constexpr Color WHITE = Color::WHITE;

// Crowns and frames go without the finish at any tier; other categories get it from tier 1 up.
bool has_finish(const ThumbnailItem& item) {
    return item.fx_tier > 0 && item.category != "crown" && item.category != "frame";
}

}  // namespace

CosmeticThumbnail::CosmeticThumbnail(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
    // Gives the control a drawable state before the first apply_item(): an empty record becomes a
    // "skin" with the fallback accent.
    drawn_ = ThumbnailItem::from_item(item_);
    resized.connect(this, [this] { queue_redraw(); });
}

void CosmeticThumbnail::apply_item(const engine::Json& item) {
    // A record that is not an object is replaced by an empty one, so item() returns an object in
    // either case and the picture falls back to the default skin.
    item_ = item.is_object() ? item : engine::Json::object();
    drawn_ = ThumbnailItem::from_item(item_);
    queue_redraw();
}

void CosmeticThumbnail::enter_tree() {
    Control::enter_tree();
    set_mouse_filter(MouseFilter::Ignore);
    set_custom_minimum_size(MINIMUM_SIZE_PX);
}

void CosmeticThumbnail::draw(engine::Canvas& canvas) {
    const ThumbnailPass pass{canvas, size()};
    // Without an area there is nothing to draw, and the drawings below may rely on a positive
    // width and height.
    if (pass.size.x <= 0.0 || pass.size.y <= 0.0) {
        return;
    }
    draw_card(pass, drawn_.accent);
    if (drawn_.acquisition_type == "PREMIUM") {
        draw_premium_gem(pass, drawn_.accent);
    }
    draw_item(pass, drawn_);
    draw_quality_finish(pass, drawn_);
}

void CosmeticThumbnail::draw_card(const ThumbnailPass& pass, const Color& accent) {
    engine::BoxStyle card;
    card.bg_color = CARD_FILL;
    card.set_corner_radius_all(CARD_RADIUS_PX);
    card.border_width = 2.0;
    card.border_color = at_opacity(accent, 0.72f);
    const Vector2 s = pass.size;
    // The box is pulled in 3 px on each side, so at 104 x 104 the card measures 98 x 98.
    pass.canvas.draw_box(engine::Rect2({0.0, 0.0}, s).grow(-CARD_INSET_PX), card);
    pass.canvas.draw_arc(s * 0.5, 0.46 * pass.min_side(), -2.75, -0.35, at_opacity(accent, 0.18f),
                         2.0);
    pass.canvas.draw_line({19.0, 12.0}, {s.x - 19.0, 12.0}, at_opacity(WHITE, 0.07f), 1.0);
    pass.canvas.draw_circle(pass.at(0.78, 0.2), 24.0, at_opacity(accent, 0.08f));
    pass.canvas.draw_circle(pass.at(0.2, 0.82), 18.0, at_opacity(accent, 0.06f));
}

void CosmeticThumbnail::draw_premium_gem(const ThumbnailPass& pass, const Color& accent) {
    // The gem keeps 17 px from the right and top edges at any size, unlike the card's circles,
    // whose centres are fractions of the size.
    const Vector2 c{pass.size.x - 17.0, 17.0};
    const std::array<Vector2, 4> gem = {c + Vector2{0.0, -7.0}, c + Vector2{6.0, 0.0},
                                        c + Vector2{0.0, 7.0}, c + Vector2{-6.0, 0.0}};
    pass.canvas.draw_polygon(gem, at_opacity(accent, 0.92f));
    engine::StrokeStyle outline;
    outline.closed = true;
    pass.canvas.draw_polyline(gem, WHITE, 1.2, outline);
}

void CosmeticThumbnail::draw_item(const ThumbnailPass& pass, const ThumbnailItem& item) {
    const std::string& category = item.category;
    if (category == "accessory" || category == "module") {
        draw_thumbnail_style_item(pass, item);
    } else if (category == "goggles") {
        draw_thumbnail_goggles(pass, item);
    } else if (category == "skis") {
        draw_thumbnail_skis(pass, item);
    } else if (category == "bow") {
        draw_thumbnail_bow(pass, item);
    } else if (category == "arrow") {
        draw_thumbnail_arrow(pass, item);
    } else if (category == "hit_effect") {
        draw_thumbnail_hit_effect(pass, item);
    } else if (category == "trail") {
        draw_thumbnail_trail(pass, item);
    } else if (category == "crown") {
        draw_thumbnail_crown(pass, item);
    } else if (category == "frame") {
        draw_thumbnail_frame(pass, item);
    } else {
        // Takes "skin" and also any category not named above, so an unknown category still yields
        // a picture.
        draw_thumbnail_skin(pass, item);
    }
}

void CosmeticThumbnail::draw_quality_finish(const ThumbnailPass& pass, const ThumbnailItem& item) {
    if (!has_finish(item)) {
        return;
    }
    const double tier = item.fx_tier;
    const Vector2 centre = pass.size * 0.5;
    // Radius, opacity and stroke all grow with the tier. On a 104 px square, tier 1 gives a radius
    // of 34.84 and a stroke of 1.75, tier 3 a radius of 40.04 and a stroke of 2.85.
    const double radius = pass.min_side() * (0.31 + 0.025 * tier);
    pass.canvas.draw_arc(
        centre, radius, -2.7, -0.42,
        at_opacity(lighten(item.accent, 0.28f), static_cast<float>(0.15 + 0.07 * tier)),
        1.2 + 0.55 * tier);
    const Color spark =
        at_opacity(lighten(item.accent, 0.38f), static_cast<float>(0.48 + 0.13 * tier));
    // The bound is inclusive, so tier n gets n + 1 sparks, set 1.42 radians apart along the arc's
    // circle. Tier 1 has two, at -2.45 and -1.03; tier 3 has four, the last at 1.81, outside the
    // arc's own span.
    for (int k = 0; k <= item.fx_tier; ++k) {
        const double angle = -2.45 + 1.42 * k;
        draw_spark(pass.canvas, centre + Vector2{std::cos(angle), std::sin(angle)} * radius,
                   2.2 + 0.75 * tier, spark);
    }
    if (item.fx_tier >= 3) {
        const Vector2 glint = centre + Vector2{22.0, -22.0};
        pass.canvas.draw_circle(glint, 7.0, at_opacity(item.accent, 0.16f));
        pass.canvas.draw_circle(glint, 3.0, WHITE);
    }
}

}  // namespace zenvar
