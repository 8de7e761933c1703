/*
 * Gives containers their shared child queries. All of them go through layout_items(), so measuring
 * and placing agree on which children count.
 */
#include "engine/ui/container.h"

#include <algorithm>

namespace engine {

Container::Container(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Pass);
}

std::vector<Control*> Container::layout_items() const {
    std::vector<Control*> items;
    items.reserve(child_count());
    for (const auto& node : children()) {
        auto* c = as_control(node.get());
        // Hidden children take no space, and top-level controls are placed in the root's
        // coordinates, so neither belongs to the container's layout.
        if (c != nullptr && c->is_visible() && !c->is_top_level_control()) {
            items.push_back(c);
        }
    }
    return items;
}

Vector2 Container::largest_child_minimum() const {
    Vector2 result;
    for (const Control* c : layout_items()) {
        const Vector2 m = c->combined_minimum_size();
        result.x = std::max(result.x, m.x);
        result.y = std::max(result.y, m.y);
    }
    return result;
}

double Container::largest_child_height_for_width(double width) const {
    double result = 0.0;
    for (const Control* c : layout_items()) {
        // Only a filling child is measured at the full width; another keeps its minimum, so with a
        // minimum of 80 in a width of 200 it is measured at 80.
        const double w = (c->h_size_flags() & SIZE_FILL) != 0
                             ? width
                             : std::min(width, c->combined_minimum_size().x);
        result = std::max(result, c->combined_minimum_height_for_width(w));
    }
    return result;
}

bool Container::any_child_has_height_for_width() const {
    for (const Control* c : layout_items()) {
        if (c->has_height_for_width()) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
