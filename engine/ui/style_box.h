#pragma once

#include <array>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/box_style.h"
#include "engine/render/color.h"
#include "engine/ui/layout.h"

namespace engine {

class Canvas;

// The look of a panel, a label's background or a button face: a rounded box with fill,
// uniform border and soft shadow (always antialiased by the canvas), plus the content margins
// between its edge and what it holds. An empty style draws nothing and has no margins; it is
// the focus face, so no focus frame is ever drawn.
class StyleBox {
  public:
    // A flat style: transparent fill, no border, no shadow, margins following the border.
    static std::shared_ptr<StyleBox> make_flat();
    static std::shared_ptr<StyleBox> make_flat(const Color& bg_color);
    static std::shared_ptr<StyleBox> make_empty();

    bool is_empty() const { return empty_; }

    void set_bg_color(const Color& color) { box_.bg_color = color; }
    const Color& bg_color() const { return box_.bg_color; }
    void set_draw_center(bool draw) { box_.draw_center = draw; }
    void set_border_width_all(double width) { box_.border_width = width; }
    double border_width() const { return box_.border_width; }
    void set_border_color(const Color& color) { box_.border_color = color; }
    const Color& border_color() const { return box_.border_color; }
    void set_corner_radius_all(double radius) { box_.set_corner_radius_all(radius); }
    double corner_radius() const { return box_.corner_radius[0]; }
    void set_shadow_color(const Color& color) { box_.shadow_color = color; }
    const Color& shadow_color() const { return box_.shadow_color; }
    void set_shadow_size(double size) { box_.shadow_size = size; }
    double shadow_size() const { return box_.shadow_size; }
    void set_shadow_offset(Vector2 offset) { box_.shadow_offset = offset; }
    Vector2 shadow_offset() const { return box_.shadow_offset; }

    // A negative margin (the default) means "the border width".
    void set_content_margin(Side side, double margin);
    void set_content_margin_all(double margin);
    // The effective margin of a side.
    double content_margin(Side side) const;
    // Left + right and top + bottom margins.
    Vector2 minimum_size() const;
    // The rectangle left for content inside `rect`.
    Rect2 content_rect(const Rect2& rect) const;

    const BoxStyle& box() const { return box_; }
    void draw(Canvas& canvas, const Rect2& rect) const;

  private:
    BoxStyle box_;
    std::array<double, 4> content_margins_{-1.0, -1.0, -1.0, -1.0};
    bool empty_ = false;
};

}  // namespace engine
