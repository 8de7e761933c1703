/*
 * Insets all children by four margins that are kept as theme constants, not as fields. set_margins
 * writes them as overrides and margin() reads them back for measuring and layout alike, so the
 * minimum size always matches the space layout_children takes away.
 */
#include "engine/ui/margin_container.h"

#include <algorithm>

namespace engine {
namespace {

// The order must follow the values of Side, because margin() uses the side as an index.
constexpr ThemeConstant MARGIN_KEYS[4] = {ThemeConstant::MARGIN_LEFT, ThemeConstant::MARGIN_TOP,
                                          ThemeConstant::MARGIN_RIGHT,
                                          ThemeConstant::MARGIN_BOTTOM};

}  // namespace

MarginContainer::MarginContainer(std::string name) : Container(std::move(name)) {}

// The casts drop fractions: 7.9 is stored as 7.
void MarginContainer::set_margins(double left, double top, double right, double bottom) {
    add_theme_constant_override(MARGIN_KEYS[0], static_cast<int>(left));
    add_theme_constant_override(MARGIN_KEYS[1], static_cast<int>(top));
    add_theme_constant_override(MARGIN_KEYS[2], static_cast<int>(right));
    add_theme_constant_override(MARGIN_KEYS[3], static_cast<int>(bottom));
}

double MarginContainer::margin(Side side) const {
    return theme_constant(MARGIN_KEYS[static_cast<size_t>(side)], 0);
}

Vector2 MarginContainer::content_minimum_size() const {
    return largest_child_minimum() + Vector2{margin(Side::Left) + margin(Side::Right),
                                             margin(Side::Top) + margin(Side::Bottom)};
}

double MarginContainer::content_minimum_height_for_width(double width) const {
    // Children are measured at the width they will really get: 200 with side margins 10 and 20
    // leaves 170. Margins wider than the label of space given leave 0, not a negative width.
    const double inner = std::max(0.0, width - margin(Side::Left) - margin(Side::Right));
    return largest_child_height_for_width(inner) + margin(Side::Top) + margin(Side::Bottom);
}

void MarginContainer::layout_children() {
    const double l = margin(Side::Left);
    const double t = margin(Side::Top);
    const Rect2 inner{l, t, std::max(0.0, size().x - l - margin(Side::Right)),
                      std::max(0.0, size().y - t - margin(Side::Bottom))};
    // Every child is fitted into the same rectangle, so several children overlap.
    for (Control* c : layout_items()) {
        fit_child_in_rect(c, inner);
    }
}

ThemeKeys MarginContainer::theme_keys() const {
    return Container::theme_keys().with(ThemeConstant::MARGIN_LEFT, ThemeConstant::MARGIN_TOP,
                                        ThemeConstant::MARGIN_RIGHT, ThemeConstant::MARGIN_BOTTOM);
}

}  // namespace engine
