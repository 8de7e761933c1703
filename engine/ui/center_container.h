/*
 * Declares a container whose minimum size is the largest among its children on each axis, and
 * whose height depends on its width as soon as one child's does.
 */
#pragma once

#include <string>

#include "engine/ui/container.h"

namespace engine {

// Shows each child at its minimum size, centred.
class CenterContainer : public Container {
  public:
    explicit CenterContainer(std::string name = "") : Container(std::move(name)) {}

    bool has_height_for_width() const override { return any_child_has_height_for_width(); }
    void layout_children() override;

  protected:
    Vector2 content_minimum_size() const override { return largest_child_minimum(); }
    double content_minimum_height_for_width(double width) const override;
};

}  // namespace engine
