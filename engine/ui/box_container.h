#pragma once

#include <string>

#include "engine/ui/container.h"

namespace engine {

// Lays its children out in a row or a column, `separation` pixels apart (theme constant
// "separation", default 4). Expanding children share the free space by stretch ratio; with
// none expanding, the block is placed by the alignment.
class BoxContainer : public Container {
  public:
    static constexpr int DEFAULT_SEPARATION = 4;

    BoxContainer(bool vertical, std::string name = "");
    ThemeKeys theme_keys() const override;

    bool is_vertical() const { return vertical_; }
    void set_alignment(BoxAlignment alignment);
    BoxAlignment alignment() const { return alignment_; }
    int separation() const;

    bool has_height_for_width() const override;
    void layout_children() override;

  protected:
    Vector2 content_minimum_size() const override;
    double content_minimum_height_for_width(double width) const override;

  private:
    // The width a child takes in a column `width` wide.
    static double child_width_in_column(const Control* child, double width);
    std::vector<BoxItem> main_axis_items(const std::vector<Control*>& items, double cross) const;

    bool vertical_;
    BoxAlignment alignment_ = BoxAlignment::Begin;
};

class VBoxContainer : public BoxContainer {
  public:
    explicit VBoxContainer(std::string name = "") : BoxContainer(true, std::move(name)) {}
};

class HBoxContainer : public BoxContainer {
  public:
    explicit HBoxContainer(std::string name = "") : BoxContainer(false, std::move(name)) {}
};

}  // namespace engine
