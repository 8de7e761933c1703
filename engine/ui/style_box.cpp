/*
 * Builds box styles and works out the space they leave for content. Sizes and rectangles are
 * computed through content_margin(), which resolves unset margins, so layout and drawing agree on
 * the same insets.
 */
#include "engine/ui/style_box.h"

#include <algorithm>

#include "engine/render/canvas.h"

namespace engine {

std::shared_ptr<StyleBox> StyleBox::make_flat() {
    auto style = std::make_shared<StyleBox>();
    style->box_.bg_color = Color::TRANSPARENT;
    return style;
}

std::shared_ptr<StyleBox> StyleBox::make_flat(const Color& bg_color) {
    auto style = make_flat();
    style->box_.bg_color = bg_color;
    return style;
}

std::shared_ptr<StyleBox> StyleBox::make_empty() {
    auto style = std::make_shared<StyleBox>();
    style->empty_ = true;
    // Explicit zeros replace the negative defaults, which stand for the border width.
    style->content_margins_ = {0.0, 0.0, 0.0, 0.0};
    return style;
}

void StyleBox::set_content_margin(Side side, double margin) {
    content_margins_[static_cast<size_t>(side)] = margin;
}

void StyleBox::set_content_margin_all(double margin) {
    content_margins_ = {margin, margin, margin, margin};
}

double StyleBox::content_margin(Side side) const {
    const double m = content_margins_[static_cast<size_t>(side)];
    // Zero is a real margin; only a negative value falls back to the border. With a 2 px border,
    // -1 yields 2 and 0 yields 0.
    if (m >= 0.0) {
        return m;
    }
    return empty_ ? 0.0 : box_.border_width;
}

Vector2 StyleBox::minimum_size() const {
    return {content_margin(Side::Left) + content_margin(Side::Right),
            content_margin(Side::Top) + content_margin(Side::Bottom)};
}

Rect2 StyleBox::content_rect(const Rect2& rect) const {
    const double l = content_margin(Side::Left);
    const double t = content_margin(Side::Top);
    // The size stops at zero when the margins exceed the rectangle: 20 px wide with margins of 14
    // and 14 gives width 0, though the position still moves by 14.
    return {rect.position + Vector2{l, t},
            {std::max(0.0, rect.size.x - l - content_margin(Side::Right)),
             std::max(0.0, rect.size.y - t - content_margin(Side::Bottom))}};
}

void StyleBox::draw(Canvas& canvas, const Rect2& rect) const {
    if (empty_ || rect.size.x <= 0.0 || rect.size.y <= 0.0) {
        return;
    }
    canvas.draw_box(rect, box_);
}

}  // namespace engine
