/*
 * Centres each visible child at its minimum width and at the height that width requires.
 */
#include "engine/ui/center_container.h"

#include <algorithm>
#include <cmath>

namespace engine {

double CenterContainer::content_minimum_height_for_width(double width) const {
    double height = 0.0;
    for (const Control* c : layout_items()) {
        height = std::max(height, c->combined_minimum_height_for_width(
                                      std::min(width, c->combined_minimum_size().x)));
    }
    return height;
}

void CenterContainer::layout_children() {
    for (Control* c : layout_items()) {
        const double w = c->combined_minimum_size().x;
        const double h = c->combined_minimum_height_for_width(w);
        // Rounds down to whole pixels: a child 40 wide in 101 starts at 30, not 30.5. One wider
        // than the container starts at a negative position.
        c->set_layout_rect(
            {std::floor((size().x - w) * 0.5), std::floor((size().y - h) * 0.5), w, h});
    }
}

}  // namespace engine
