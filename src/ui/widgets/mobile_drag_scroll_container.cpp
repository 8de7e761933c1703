/*
 * Turns the vertical movement of one finger into scrolling. input() drops any tracking while the
 * container is hidden or another window is open, and otherwise sends touches to track_touch() and
 * drags of the followed finger to follow_drag(). A press inside the container starts tracking,
 * drags add up until they pass the deadzone, and the release ends it. The tracking fields belong
 * to a single touch and are cleared together by reset_tracking().
 */
#include "src/ui/widgets/mobile_drag_scroll_container.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/ui/window.h"

namespace zenvar {
namespace {

// A visible window under `node` other than `except`; hidden items are skipped with
// everything under them.
bool has_visible_window(const engine::Node* node, const engine::Window* except) {
    // This test comes first so that a window inside a hidden branch does not count as open.
    if (const auto* item = dynamic_cast<const engine::CanvasItem*>(node);
        item != nullptr && !item->is_visible()) {
        return false;
    }
    if (const auto* window = dynamic_cast<const engine::Window*>(node);
        window != nullptr && window != except) {
        return true;
    }
    return std::any_of(
        node->children().begin(), node->children().end(),
        [except](const auto& child) { return has_visible_window(child.get(), except); });
}

}  // namespace

MobileDragScrollContainer::MobileDragScrollContainer(std::string name)
    : engine::ScrollContainer(std::move(name)) {}

void MobileDragScrollContainer::set_drag_speed_multiplier(double multiplier) {
    // NaN would pass through std::clamp unchanged and then spoil every later offset; infinities
    // are ignored too.
    if (!std::isfinite(multiplier)) {
        return;
    }
    const double clamped =
        std::clamp(multiplier, MIN_DRAG_SPEED_MULTIPLIER, MAX_DRAG_SPEED_MULTIPLIER);
    // Rounds to the nearest step: 1.13 is 22.6 steps, so 23 steps or 1.15 is stored. Both limits
    // are whole numbers of steps, 5 and 40, so rounding cannot leave the range.
    drag_speed_multiplier_ =
        std::round(clamped / DRAG_SPEED_MULTIPLIER_STEP) * DRAG_SPEED_MULTIPLIER_STEP;
}

// last_touch_y_ is left alone because the next accepted press sets it before any drag reads it.
void MobileDragScrollContainer::reset_tracking() {
    tracked_touch_index_ = -1;
    accumulated_drag_y_ = 0.0;
    scroll_remainder_px_ = 0.0;
    scrolling_ = false;
}

bool MobileDragScrollContainer::other_window_open() const {
    const engine::SceneTree* scene = tree();
    return scene != nullptr && has_visible_window(scene->root(), owner_window());
}

void MobileDragScrollContainer::input(engine::InputEvent& event) {
    if (!is_visible_in_tree() || other_window_open()) {
        reset_tracking();
        return;
    }
    if (event.type == engine::InputEvent::Type::ScreenTouch) {
        track_touch(event);
    } else if (event.type == engine::InputEvent::Type::ScreenDrag &&
               event.index == tracked_touch_index_) {
        follow_drag(event);
    }
}

void MobileDragScrollContainer::track_touch(engine::InputEvent& event) {
    if (event.pressed) {
        // The first finger keeps the drag: a second one pressed meanwhile is ignored, and so are
        // its moves and release, since their index does not match.
        if (tracked_touch_index_ < 0 && global_rect().has_point(event.position)) {
            tracked_touch_index_ = event.index;
            last_touch_y_ = event.position.y;
            accumulated_drag_y_ = 0.0;
            scroll_remainder_px_ = 0.0;
            scrolling_ = false;
        }
        return;
    }
    if (event.index != tracked_touch_index_) {
        return;
    }
    // The check must come before reset_tracking(), which clears scrolling_. A touch that never
    // passed the deadzone is left as it is and can still tap a button.
    if (scrolling_) {
        // The event reaches the controls after this observer: they take it as no tap.
        event.set_cancelled();
    }
    reset_tracking();
}

void MobileDragScrollContainer::follow_drag(const engine::InputEvent& event) {
    const double step = event.position.y - last_touch_y_;
    last_touch_y_ = event.position.y;
    // The sum is signed, so jitter of 2 down and 2 up returns to 0 and does not start a scroll.
    // Once started, scrolling lasts until tracking is reset, even if the finger comes back to its
    // start.
    accumulated_drag_y_ += step;
    if (!scrolling_ && std::fabs(accumulated_drag_y_) >= scroll_deadzone_) {
        scrolling_ = true;
    }
    if (!scrolling_) {
        return;
    }
    // The offset stays whole pixels; the fraction rounding drops is kept for the next step.
    // At either end the remainder is dropped, so turning back moves the list at once.
    const double largest = std::max(0.0, std::round(v_scroll_range() - v_scroll_page()));
    // Moving the finger down lowers the offset. At offset 100 and multiplier 0.25, one pixel up
    // gives 100.25: 100 is set and 0.25 kept. The next gives 100.5, so 101 is set and -0.5 kept.
    // Two more bring the remainder to 0 at 101, one pixel for four.
    const double exact = v_scroll() + scroll_remainder_px_ - step * drag_speed_multiplier_;
    const double offset = std::clamp(std::round(exact), 0.0, largest);
    scroll_remainder_px_ = (exact < 0.0 || exact > largest) ? 0.0 : exact - offset;
    set_v_scroll(offset);
}

// A finger held down while the container is hidden and shown again must press anew before it
// scrolls.
void MobileDragScrollContainer::on_visibility_changed() {
    engine::ScrollContainer::on_visibility_changed();
    reset_tracking();
}

}  // namespace zenvar
