#pragma once

#include <string_view>

#include "engine/core/logical_view.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace engine {

// The logical viewport: always LOGICAL_WIDTH_PX wide, its height following the window's
// aspect (1280 at 9:16), so the seeded course, which depends on the width, is the same on
// every device. Maps window coordinates (SDL's window points) to logical pixels with one
// uniform scale. A service under the root named SERVICE_NAME; size_changed fires when the
// logical size changes.
class Viewport : public Node {
  public:
    static constexpr std::string_view SERVICE_NAME = "Viewport";

    Viewport();

    // Sets the window size in window points; sizes below one point are ignored (a
    // minimised window). Emits size_changed when the logical size changes.
    void set_window_size(Vector2 window_size);
    Vector2 window_size() const { return window_size_; }

    // Logical size in pixels.
    Vector2 size() const { return size_; }
    Rect2 get_visible_rect() const { return {{0.0, 0.0}, size_}; }
    // Logical pixels per window point.
    double window_to_logical_scale() const { return LOGICAL_WIDTH_PX / window_size_.x; }
    Vector2 window_to_logical(Vector2 window_position) const;
    Vector2 logical_to_window(Vector2 logical_position) const;

    // The logical height for a window of that size (at least one pixel).
    static double logical_height_for(Vector2 window_size);

    Signal<> size_changed;

  private:
    Vector2 window_size_{LOGICAL_WIDTH_PX, DEFAULT_LOGICAL_HEIGHT_PX};
    Vector2 size_{LOGICAL_WIDTH_PX, DEFAULT_LOGICAL_HEIGHT_PX};
};

}  // namespace engine
