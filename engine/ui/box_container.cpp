/*
 * Measures and places children along one main axis, vertical or horizontal. Both measuring for a
 * given width and the layout itself turn the visible children into BoxItems and use the same
 * separation. In a row both also run distribute_box, so heights are measured at the widths it
 * hands out.
 */
#include "engine/ui/box_container.h"

#include <algorithm>

namespace engine {

BoxContainer::BoxContainer(bool vertical, std::string name)
    : Container(std::move(name)), vertical_(vertical) {}

void BoxContainer::set_alignment(BoxAlignment alignment) {
    alignment_ = alignment;
    queue_layout();
}

int BoxContainer::separation() const {
    return theme_constant(ThemeConstant::SEPARATION, DEFAULT_SEPARATION);
}

// A filling child takes the column width but never less than its minimum. With a minimum of 80, a
// column of 200 gives 200 and one of 50 gives 80; without SIZE_FILL both give 80.
double BoxContainer::child_width_in_column(const Control* child, double width) {
    const double min = child->combined_minimum_size().x;
    return (child->h_size_flags() & SIZE_FILL) != 0 ? std::max(width, min) : min;
}

// `cross` matters only in a column, where it is the column width that decides how tall wrapped
// children become. A row ignores it.
std::vector<BoxItem> BoxContainer::main_axis_items(const std::vector<Control*>& items,
                                                   double cross) const {
    std::vector<BoxItem> result;
    result.reserve(items.size());
    for (const Control* c : items) {
        BoxItem item;
        if (vertical_) {
            item.min_size = c->combined_minimum_height_for_width(child_width_in_column(c, cross));
            item.expand = (c->v_size_flags() & SIZE_EXPAND) != 0;
        } else {
            item.min_size = c->combined_minimum_size().x;
            item.expand = (c->h_size_flags() & SIZE_EXPAND) != 0;
        }
        item.stretch_ratio = c->stretch_ratio();
        result.push_back(item);
    }
    return result;
}

Vector2 BoxContainer::content_minimum_size() const {
    const std::vector<Control*> items = layout_items();
    double main = 0.0;
    double cross = 0.0;
    for (const Control* c : items) {
        const Vector2 m = c->combined_minimum_size();
        main += vertical_ ? m.y : m.x;
        cross = std::max(cross, vertical_ ? m.x : m.y);
    }
    // The guard also keeps size() - 1 from wrapping around when there are no children. Three
    // children of 10, 20 and 30 at separation 4 need 60 + 8 = 68.
    if (!items.empty()) {
        main += separation() * static_cast<double>(items.size() - 1);
    }
    return vertical_ ? Vector2{cross, main} : Vector2{main, cross};
}

bool BoxContainer::has_height_for_width() const {
    return any_child_has_height_for_width();
}

double BoxContainer::content_minimum_height_for_width(double width) const {
    const std::vector<Control*> items = layout_items();
    if (vertical_) {
        return box_minimum(main_axis_items(items, width), separation());
    }
    // A child's height depends on its share of the row, so the widths are distributed first and
    // each child is then measured at the width it will get. The tallest one sets the row height.
    const std::vector<BoxItem> main = main_axis_items(items, 0.0);
    const std::vector<AxisSpan> spans = distribute_box(main, width, separation(), alignment_);
    double height = 0.0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Control* c = items[i];
        const AxisSpan h = fit_axis(c->combined_minimum_size().x, c->h_size_flags(), spans[i]);
        height = std::max(height, c->combined_minimum_height_for_width(h.size));
    }
    return height;
}

void BoxContainer::layout_children() {
    const std::vector<Control*> items = layout_items();
    const Vector2 s = size();
    const std::vector<BoxItem> main = main_axis_items(items, s.x);
    const std::vector<AxisSpan> spans =
        distribute_box(main, vertical_ ? s.y : s.x, separation(), alignment_);
    for (size_t i = 0; i < items.size(); ++i) {
        const Rect2 cell = vertical_ ? Rect2{0.0, spans[i].position, s.x, spans[i].size}
                                     : Rect2{spans[i].position, 0.0, spans[i].size, s.y};
        fit_child_in_rect(items[i], cell);
    }
}

ThemeKeys BoxContainer::theme_keys() const {
    return Container::theme_keys().with(ThemeConstant::SEPARATION);
}

}  // namespace engine
