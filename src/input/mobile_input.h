#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/node.h"

namespace engine {
class InputMap;
}

namespace zenvar {

// The climb's steering: one axis from -1 (left) to 1 (right). The keyboard actions come first;
// without them every finger on the screen counts for the half it is on, right minus left, so
// one finger on each side cancels out. On a desktop the held left mouse button counts as one
// more finger. The platform never turns a touch into mouse events (nor the mouse into touches),
// so one physical press is one pointer here. Only presses the interface did not consume are
// taken, and only while enabled.
class MobileInput : public engine::Node {
  public:
    static constexpr std::string_view ACTION_LEFT = "move_left";
    static constexpr std::string_view ACTION_RIGHT = "move_right";

    explicit MobileInput(std::string name = "MobileInput");

    // Switching does not forget fingers: the caller clears at every switch.
    void set_enabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // -1..1; 0 while not enabled.
    double get_horizontal_axis() const;
    // Forgets every finger.
    void clear() { touch_sides_.clear(); }
    size_t touch_count() const { return touch_sides_.size(); }

    // The actions' source; the tree's InputRouter when none is set.
    void set_input_map(const engine::InputMap* input_map) { input_map_ = input_map; }

    void unhandled_input(engine::InputEvent& event) override;

  private:
    const engine::InputMap* action_source() const;
    double half_viewport_width() const;

    bool enabled_ = false;
    // The held left mouse button's place among the fingers (whose indices are never negative).
    static constexpr int MOUSE_POINTER = -1;

    std::map<int, int> touch_sides_;  // finger index or MOUSE_POINTER -> -1 left, +1 right
    const engine::InputMap* input_map_ = nullptr;
};

}  // namespace zenvar
