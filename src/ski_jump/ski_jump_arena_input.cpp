// The ski-jump arena's input: one finger at a time, or the left mouse button. A press makes
// the speed and take-off locks; in the flight a drag trims the balance and the release of a
// short tap lands.
#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "src/ski_jump/ski_jump_arena.h"

namespace zenvar {

namespace {

namespace rules = ski_jump;
using engine::InputEvent;

bool is_left_button(const InputEvent& event) {
    return event.is_mouse_button() && event.button == InputEvent::MouseButtonIndex::Left;
}

}  // namespace

void SkiJumpArena::input(InputEvent& event) {
    handle_input(event);
}

void SkiJumpArena::unhandled_input(InputEvent& event) {
    handle_input(event);
}

void SkiJumpArena::release_finger() {
    tracked_finger_ = -1;
    pressed_ = false;
}

void SkiJumpArena::handle_input(InputEvent& event) {
    if (!round_.active || event.is_handled() || passes_through(event)) {
        return;
    }
    if (round_.phase == Phase::FLIGHT && handle_flight_input(event)) {
        event.set_handled();
        return;
    }
    if (event.is_touch()) {
        if (event.pressed && tracked_finger_ < 0) {
            tracked_finger_ = event.index;
            pressed_ = true;
            handle_stage_input();
        } else if (!event.pressed && event.index == tracked_finger_) {
            release_finger();
        }
        event.set_handled();
        return;
    }
    if (is_left_button(event)) {
        if (event.pressed && !pressed_) {
            pressed_ = true;
            handle_stage_input();
        } else if (!event.pressed) {
            pressed_ = false;
        }
        event.set_handled();
    }
}

// A press that begins on the area left to the interface, and everything of that finger or
// click until its release, is not the arena's.
bool SkiJumpArena::passes_through(const InputEvent& event) {
    const bool indexed = event.index >= 0 && event.index < 32;
    const uint32_t bit = indexed ? 1u << event.index : 0u;
    const bool in_area = pass_through_ && pass_through_(event.position);
    if (event.is_touch() && indexed) {
        if (event.pressed && in_area && event.index != tracked_finger_) {
            passed_fingers_ |= bit;
            return true;
        }
        if (!event.pressed && (passed_fingers_ & bit) != 0) {
            passed_fingers_ &= ~bit;
            return true;
        }
        return false;
    }
    if (event.is_drag()) {
        return indexed && (passed_fingers_ & bit) != 0;
    }
    if (is_left_button(event)) {
        if (event.pressed && in_area && !pressed_) {
            mouse_passed_ = true;
            return true;
        }
        if (!event.pressed && mouse_passed_) {
            mouse_passed_ = false;
            return true;
        }
    }
    return false;
}

void SkiJumpArena::handle_stage_input() {
    raise_round_clock();
    if (round_.phase == Phase::SPEED) {
        lock_speed();
    } else if (round_.phase == Phase::RUN_IN) {
        lock_takeoff(false);
    }
}

// The finger (or the mouse, which tracks no finger index) that steers and lands.
bool SkiJumpArena::handle_flight_input(InputEvent& event) {
    const bool mouse_owns_press = pressed_ && tracked_finger_ < 0;
    const bool press = (event.is_touch() && event.pressed && tracked_finger_ < 0 && !pressed_) ||
                       (is_left_button(event) && event.pressed && !pressed_);
    if (press) {
        tracked_finger_ = event.is_touch() ? event.index : -1;
        pressed_ = true;
        finger_travel_px_ = 0.0;
        return true;
    }
    const bool motion = (event.is_drag() && pressed_ && event.index == tracked_finger_) ||
                        (event.type == InputEvent::Type::MouseMotion && mouse_owns_press);
    if (motion) {
        finger_travel_px_ += event.relative.length();
        const bool balance_ready =
            !landing_stage_ && flight_time_s() >= rules::FLIGHT_CENTER_HOLD_S;
        if (balance_ready) {
            round_.flight_control_target = std::clamp(
                round_.flight_control_target + rules::FLIGHT_DRAG_SENSITIVITY * event.relative.x,
                -rules::FLIGHT_TRIM_LIMIT, rules::FLIGHT_TRIM_LIMIT);
        }
        return true;
    }
    const bool release =
        (event.is_touch() && !event.pressed && pressed_ && event.index == tracked_finger_) ||
        (is_left_button(event) && !event.pressed && mouse_owns_press);
    if (release) {
        release_flight_touch();
        return true;
    }
    return false;
}

void SkiJumpArena::release_flight_touch() {
    raise_round_clock();
    if (landing_stage_ && !landing_locked_ &&
        round_.flight_progress >= rules::AUTO_LANDING_PROGRESS) {
        // Too late to be a landing tap: it counts as the automatic landing.
        lock_landing(true);
        land();
    } else if (landing_stage_ && !landing_locked_ &&
               finger_travel_px_ < rules::FLIGHT_GESTURE_DRAG_THRESHOLD_PX &&
               round_.flight_progress >= rules::LANDING_TAP_MIN_PROGRESS) {
        lock_landing(false);
    }
    release_finger();
}

}  // namespace zenvar
