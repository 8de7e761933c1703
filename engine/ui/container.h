#pragma once

#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace engine {

// A control that places its children itself (boxes, grids, margins, centring, panels,
// scrolling); the children's anchors and offsets are ignored. Containers let pointer events
// pass to their parent by default.
class Container : public Control {
  public:
    explicit Container(std::string name = "");

  protected:
    // The visible children that the container lays out, in tree order.
    std::vector<Control*> layout_items() const;
    // The largest minimum size among the children.
    Vector2 largest_child_minimum() const;
    // The tallest child's minimum height when each child is `width` wide.
    double largest_child_height_for_width(double width) const;
    bool any_child_has_height_for_width() const;
};

}  // namespace engine
