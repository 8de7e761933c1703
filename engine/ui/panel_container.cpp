/*
 * Draws a panel style behind its children and keeps them inside that style's content area.
 * Measuring adds the style's minimum size and layout uses its content rectangle, so both depend on
 * the same theme entry.
 */
#include "engine/ui/panel_container.h"

#include <algorithm>

namespace engine {

PanelContainer::PanelContainer(std::string name) : Container(std::move(name)) {
    set_mouse_filter(MouseFilter::Stop);
}

Vector2 PanelContainer::margins_size() const {
    const auto style = theme_stylebox(ThemeStyle::PANEL);
    return style ? style->minimum_size() : Vector2{};
}

Vector2 PanelContainer::content_minimum_size() const {
    return largest_child_minimum() + margins_size();
}

double PanelContainer::content_minimum_height_for_width(double width) const {
    const Vector2 m = margins_size();
    // The style's horizontal padding comes off before the children are measured, and its vertical
    // padding is added to the result.
    return largest_child_height_for_width(std::max(0.0, width - m.x)) + m.y;
}

void PanelContainer::layout_children() {
    const Rect2 full{{0.0, 0.0}, size()};
    const auto style = theme_stylebox(ThemeStyle::PANEL);
    // Without a style the children get the full area, matching the zero from margins_size.
    const Rect2 inner = style ? style->content_rect(full) : full;
    for (Control* c : layout_items()) {
        fit_child_in_rect(c, inner);
    }
}

void PanelContainer::draw(Canvas& canvas) {
    if (const auto style = theme_stylebox(ThemeStyle::PANEL)) {
        style->draw(canvas, {{0.0, 0.0}, size()});
    }
}

ThemeKeys PanelContainer::theme_keys() const {
    return Container::theme_keys().with(ThemeStyle::PANEL);
}

}  // namespace engine
