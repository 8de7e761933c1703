/*
 * Measures and places children in a grid, filling rows left to right, so child i goes to column i
 * % n and row i / n. Columns are always worked out first, because a child's height can depend on
 * the width it gets; the resulting spans then feed the row heights. Measuring and layout share the
 * same helpers and separations, which keeps the reported minimum in step with the placement.
 */
#include "engine/ui/grid_container.h"

#include <algorithm>

namespace engine {

GridContainer::GridContainer(std::string name) : Container(std::move(name)) {}

// The value is stored as given; column_count() raises anything below 1 to 1, so the divisions by n
// stay valid.
void GridContainer::set_columns(int columns) {
    columns_ = columns;
    update_minimum_size();
}

std::vector<BoxItem> GridContainer::column_items(const std::vector<Control*>& items) const {
    const size_t n = static_cast<size_t>(column_count());
    // With fewer items than columns, only the used columns exist: 2 items in 5 columns make 2, and
    // no separation is spent on empty ones.
    std::vector<BoxItem> cols(std::min(n, items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        BoxItem& col = cols[i % n];
        col.min_size = std::max(col.min_size, items[i]->combined_minimum_size().x);
        col.expand = col.expand || (items[i]->h_size_flags() & SIZE_EXPAND) != 0;
    }
    return cols;
}

std::vector<BoxItem> GridContainer::row_items(const std::vector<Control*>& items,
                                              const std::vector<AxisSpan>& columns) const {
    const size_t n = static_cast<size_t>(column_count());
    // Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and no items give none.
    std::vector<BoxItem> rows((items.size() + n - 1) / n);
    for (size_t i = 0; i < items.size(); ++i) {
        const Control* c = items[i];
        BoxItem& row = rows[i / n];
        const AxisSpan cell = columns[i % n];
        // Height is asked at the width the child will take in its cell under its size flags, which
        // may differ from the cell's.
        const double w = fit_axis(c->combined_minimum_size().x, c->h_size_flags(), cell).size;
        row.min_size = std::max(row.min_size, c->combined_minimum_height_for_width(w));
        row.expand = row.expand || (c->v_size_flags() & SIZE_EXPAND) != 0;
    }
    return rows;
}

Vector2 GridContainer::content_minimum_size() const {
    const std::vector<Control*> items = layout_items();
    const size_t n = static_cast<size_t>(column_count());
    // No width is known yet, so rows use the children's plain minimum heights.
    std::vector<BoxItem> rows((items.size() + n - 1) / n);
    for (size_t i = 0; i < items.size(); ++i) {
        rows[i / n].min_size = std::max(rows[i / n].min_size, items[i]->combined_minimum_size().y);
    }
    return {box_minimum(column_items(items),
                        theme_constant(ThemeConstant::H_SEPARATION, DEFAULT_SEPARATION)),
            box_minimum(rows, theme_constant(ThemeConstant::V_SEPARATION, DEFAULT_SEPARATION))};
}

bool GridContainer::has_height_for_width() const {
    return any_child_has_height_for_width();
}

double GridContainer::content_minimum_height_for_width(double width) const {
    const std::vector<Control*> items = layout_items();
    const std::vector<AxisSpan> cols = distribute_box(
        column_items(items), width, theme_constant(ThemeConstant::H_SEPARATION, DEFAULT_SEPARATION),
        BoxAlignment::Begin);
    return box_minimum(row_items(items, cols),
                       theme_constant(ThemeConstant::V_SEPARATION, DEFAULT_SEPARATION));
}

void GridContainer::layout_children() {
    const std::vector<Control*> items = layout_items();
    const size_t n = static_cast<size_t>(column_count());
    const std::vector<AxisSpan> cols = distribute_box(
        column_items(items), size().x,
        theme_constant(ThemeConstant::H_SEPARATION, DEFAULT_SEPARATION), BoxAlignment::Begin);
    const std::vector<AxisSpan> rows = distribute_box(
        row_items(items, cols), size().y,
        theme_constant(ThemeConstant::V_SEPARATION, DEFAULT_SEPARATION), BoxAlignment::Begin);
    for (size_t i = 0; i < items.size(); ++i) {
        const AxisSpan c = cols[i % n];
        const AxisSpan r = rows[i / n];
        fit_child_in_rect(items[i], {c.position, r.position, c.size, r.size});
    }
}

ThemeKeys GridContainer::theme_keys() const {
    return Container::theme_keys().with(ThemeConstant::H_SEPARATION, ThemeConstant::V_SEPARATION);
}

}  // namespace engine
