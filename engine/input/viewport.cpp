/*
 * Keeps the window size and the logical size derived from it, and converts points between the two
 * spaces.
 */
#include "engine/input/viewport.h"

#include <cmath>
#include <string>

namespace engine {

Viewport::Viewport() : Node(std::string(SERVICE_NAME)) {
    set_pause_mode(PauseMode::Always);
}

double Viewport::logical_height_for(Vector2 window_size) {
    // Written as negated comparisons so that NaN fails too.
    if (!(window_size.x >= 1.0) || !(window_size.y >= 1.0)) {
        return DEFAULT_LOGICAL_HEIGHT_PX;
    }
    return std::fmax(1.0, std::round(LOGICAL_WIDTH_PX * window_size.y / window_size.x));
}

void Viewport::set_window_size(Vector2 window_size) {
    if (!(window_size.x >= 1.0) || !(window_size.y >= 1.0)) {
        return;
    }
    // Stored even when the logical size stays the same: doubling both window sides keeps the
    // aspect but halves the scale.
    window_size_ = window_size;
    const Vector2 size{LOGICAL_WIDTH_PX, logical_height_for(window_size)};
    if (size == size_) {
        return;
    }
    size_ = size;
    size_changed.emit();
}

Vector2 Viewport::window_to_logical(Vector2 window_position) const {
    return window_position * window_to_logical_scale();
}

Vector2 Viewport::logical_to_window(Vector2 logical_position) const {
    return logical_position / window_to_logical_scale();
}

}  // namespace engine
