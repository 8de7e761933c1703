#pragma once

#include <string>

#include "engine/ui/container.h"

namespace engine {

// Keeps its children inside margins: theme constants "margin_left", "margin_top",
// "margin_right" and "margin_bottom" (default 0), or set_margins().
class MarginContainer : public Container {
  public:
    explicit MarginContainer(std::string name = "");
    ThemeKeys theme_keys() const override;

    void set_margins(double left, double top, double right, double bottom);
    double margin(Side side) const;

    bool has_height_for_width() const override { return any_child_has_height_for_width(); }
    void layout_children() override;

  protected:
    Vector2 content_minimum_size() const override;
    double content_minimum_height_for_width(double width) const override;
};

}  // namespace engine
