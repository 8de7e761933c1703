#pragma once

#include <string>

#include "engine/ui/scroll_container.h"

namespace zenvar {

// A vertical scroll container that a one-finger drag scrolls wherever it starts inside it,
// also on a button. It watches every input event before the controls inside it and consumes
// none; the release of a drag that scrolled is marked cancelled, so the button under the
// finger does not fire. Nothing is tracked while the container is hidden or while any other
// window (a dialog or popup) is open anywhere in the scene.
class MobileDragScrollContainer : public engine::ScrollContainer {
  public:
    static constexpr double DEFAULT_SCROLL_DEADZONE_PX = 3.0;
    static constexpr double MIN_DRAG_SPEED_MULTIPLIER = 0.25;
    static constexpr double MAX_DRAG_SPEED_MULTIPLIER = 2.0;
    static constexpr double DRAG_SPEED_MULTIPLIER_STEP = 0.05;

    explicit MobileDragScrollContainer(std::string name = "");

    // Vertical drag, in pixels, that a touch must reach (either way) before it scrolls.
    void set_scroll_deadzone(double deadzone_px) { scroll_deadzone_ = deadzone_px; }
    double scroll_deadzone() const { return scroll_deadzone_; }
    // Scroll distance per pixel of finger movement, kept within 0.25..2.0 in steps of 0.05;
    // a value that is not a number is ignored.
    void set_drag_speed_multiplier(double multiplier);
    double drag_speed_multiplier() const { return drag_speed_multiplier_; }

    // The touch being followed (-1 when none) and whether it has become a scrolling drag.
    int tracked_touch_index() const { return tracked_touch_index_; }
    bool is_drag_scrolling() const { return scrolling_; }

    void input(engine::InputEvent& event) override;

  protected:
    void on_visibility_changed() override;

  private:
    void reset_tracking();
    // Whether a visible window other than the one this container lies in is open.
    bool other_window_open() const;
    void track_touch(engine::InputEvent& event);
    void follow_drag(const engine::InputEvent& event);

    double scroll_deadzone_ = DEFAULT_SCROLL_DEADZONE_PX;
    double drag_speed_multiplier_ = 1.0;
    int tracked_touch_index_ = -1;
    double last_touch_y_ = 0.0;
    double accumulated_drag_y_ = 0.0;
    // What the last rounded offset left out of the exact drag, carried into the next step so
    // slow drags (below a pixel per step, or at small multipliers) still scroll with the finger.
    double scroll_remainder_px_ = 0.0;
    bool scrolling_ = false;
};

}  // namespace zenvar
