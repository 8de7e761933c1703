#pragma once

#include "engine/core/math.h"
#include "engine/render/color.h"

namespace engine {

// A panel: rounded rectangle with optional fill, border and soft drop shadow.
struct BoxStyle {
    Color bg_color = Color::WHITE;
    bool draw_center = true;
    // Corner radii: top-left, top-right, bottom-right, bottom-left.
    double corner_radius[4] = {0.0, 0.0, 0.0, 0.0};
    double border_width = 0.0;  // drawn inside the rectangle
    Color border_color = Color::BLACK;
    Color shadow_color = Color::TRANSPARENT;
    double shadow_size = 0.0;  // width of the soft edge around the shadow
    Vector2 shadow_offset{0.0, 0.0};

    void set_corner_radius_all(double radius) {
        for (double& r : corner_radius) {
            r = radius;
        }
    }
};

}  // namespace engine
