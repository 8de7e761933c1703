/*
 * Builds on a flat toggle button, which keeps the press handling and state while this code adds
 * the box and tick. The same shift, box size plus separation, widens the minimum size and moves
 * the text, so the two must stay in step.
 */
#include "engine/ui/check_box.h"

#include <cmath>

#include "engine/render/canvas.h"

namespace engine {

CheckBox::CheckBox(std::string text, std::string name) : Button(std::move(text), std::move(name)) {
    set_toggle_mode(true);
    set_flat(true);
    set_text_alignment(HAlign::Left);
}

Vector2 CheckBox::extra_minimum_size() const {
    return {check_size() + check_separation(), 0.0};
}

Rect2 CheckBox::text_rect() const {
    Rect2 r = Button::text_rect();
    const double shift = check_size() + check_separation();
    r.position.x += shift;
    // With the defaults the shift is 26 + 10 = 36, so a content width of 100 leaves 64 for text,
    // and one of 30 leaves 0 rather than a negative width.
    r.size.x = std::max(0.0, r.size.x - shift);
    return r;
}

void CheckBox::draw(Canvas& canvas) {
    // Calls the base version explicitly, because the box belongs at the unshifted left edge.
    const Rect2 content = Button::text_rect();
    const double s = check_size();
    const Rect2 box{content.position.x, std::floor((size().y - s) * 0.5), s, s};
    BoxStyle style;
    style.bg_color = theme_color(ThemeColor::CHECK_BOX_COLOR, Color(0.04f, 0.08f, 0.2f, 0.9f));
    style.border_width = 2.0;
    style.border_color = theme_color(ThemeColor::CHECK_COLOR, Color(0.4f, 0.91f, 1.0f, 1.0f));
    style.set_corner_radius_all(6.0);
    canvas.draw_box(box, style);
    if (is_pressed()) {
        const Vector2 pts[3] = {box.position + Vector2{s * 0.24, s * 0.52},
                                box.position + Vector2{s * 0.43, s * 0.72},
                                box.position + Vector2{s * 0.78, s * 0.3}};
        canvas.draw_polyline(pts, style.border_color, 3.0);
    }
    // Draws no face because the button is flat, and places the text through the overridden
    // text_rect().
    Button::draw(canvas);
}

ThemeKeys CheckBox::theme_keys() const {
    return Button::theme_keys().with(ThemeColor::CHECK_COLOR, ThemeColor::CHECK_BOX_COLOR,
                                     ThemeConstant::CHECK_SIZE, ThemeConstant::CHECK_SEPARATION);
}

}  // namespace engine
