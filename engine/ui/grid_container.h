#pragma once

#include <string>
#include <vector>

#include "engine/ui/container.h"

namespace engine {

// Lays its children out in rows of `columns` cells, filled left to right. A column is as wide
// as its widest child and a row as tall as its tallest; columns (rows) with an expanding child
// share the free width (height) equally. Theme constants "h_separation" and "v_separation"
// (default 4).
class GridContainer : public Container {
  public:
    static constexpr int DEFAULT_SEPARATION = 4;

    explicit GridContainer(std::string name = "");
    ThemeKeys theme_keys() const override;

    void set_columns(int columns);
    int columns() const { return columns_; }

    bool has_height_for_width() const override;
    void layout_children() override;

  protected:
    Vector2 content_minimum_size() const override;
    double content_minimum_height_for_width(double width) const override;

  private:
    struct Tracks {
        std::vector<AxisSpan> columns;
        std::vector<AxisSpan> rows;
    };
    std::vector<BoxItem> column_items(const std::vector<Control*>& items) const;
    std::vector<BoxItem> row_items(const std::vector<Control*>& items,
                                   const std::vector<AxisSpan>& columns) const;
    int column_count() const { return columns_ < 1 ? 1 : columns_; }

    int columns_ = 1;
};

}  // namespace engine
