/*
 * Turns touch, mouse and key input into a sideways target and a jump request, then moves the
 * runner once per physics step. The input handlers only record intent; physics_process consumes
 * it, eases x toward the target, integrates the jump and passes the result to the figure and the
 * trail. reset_player must run first, since input and steps are ignored until it sets active_;
 * stop clears that flag again. One pointer is tracked at a time, so a second finger cannot take
 * over a gesture.
 */
#include "src/sprint/sprint_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/input/input_router.h"
#include "src/sprint/sprint_runner_visual.h"
#include "src/sprint/sprint_speed_trail.h"

namespace zenvar {

using engine::InputEvent;
using engine::Vector2;

SprintPlayer::SprintPlayer(std::string name) : Node2D(std::move(name)) {
    visual_ = make_child<SprintRunnerVisual>();
    // Drawn over the figure's shadow but below nothing else: the streaks trail behind the feet.
    speed_trail_ = make_child<SprintSpeedTrail>();
    move_child(speed_trail_, 0);
    hide();
}

int64_t SprintPlayer::now_ms() const {
    return tree() != nullptr ? tree()->clock().monotonic_ms() : 0;
}

double SprintPlayer::clamp_x(double x) const {
    // std::clamp needs its low bound to be no greater than the high one. On a viewport 150 px wide
    // the right limit would be 58, so it is raised to 92 and x is pinned there.
    const double hi = std::max(SIDE_MARGIN_PX, viewport_size_.x - SIDE_MARGIN_PX);
    return std::clamp(x, SIDE_MARGIN_PX, hi);
}

void SprintPlayer::reset_player(const Vector2& spawn_position, const Vector2& viewport_size) {
    viewport_size_ = viewport_size;
    running_line_y_ = spawn_position.y;
    set_position(spawn_position);
    target_x_ = spawn_position.x;
    velocity_ = {};
    lateral_velocity_ = 0.0;
    jump_height_ = 0.0;
    jump_velocity_ = 0.0;
    jump_requested_ = false;
    tracked_pointer_ = NO_POINTER;
    sideways_gesture_ = false;
    jumping_ = false;
    input_mask_ = 0;
    forward_speed_mps_ = BASE_FORWARD_SPEED_MPS;
    active_ = true;
    show();
    speed_trail_->set_active(true);
}

void SprintPlayer::stop() {
    active_ = false;
    jump_requested_ = false;
    sideways_gesture_ = false;
    tracked_pointer_ = NO_POINTER;
    velocity_ = {};
    lateral_velocity_ = 0.0;
    speed_trail_->set_active(false);
}

void SprintPlayer::apply_online_profile(const engine::Json& cosmetics,
                                        const engine::Json& rewards) {
    const engine::Json& flags = rewards.is_object() ? rewards : engine::Json::object();
    visual_->apply_cosmetics(cosmetics, flags);
    speed_trail_->apply_cosmetics(cosmetics, engine::get_bool(flags, "worldKingActive"));
}

void SprintPlayer::set_target_x(double value) {
    target_x_ = clamp_x(value);
}

void SprintPlayer::request_jump() {
    if (active_ && jump_height_ <= JUMP_READY_HEIGHT_PX) {
        jump_requested_ = true;
    }
}

void SprintPlayer::set_forward_speed(double value) {
    forward_speed_mps_ = std::max(value, 0.0);
    speed_trail_->set_speed(forward_speed_mps_);
}

void SprintPlayer::stumble(double strength) {
    visual_->flash_stumble(strength);
}

// --- Gestures ---

void SprintPlayer::press(int pointer, const Vector2& at) {
    tracked_pointer_ = pointer;
    press_position_ = at;
    // Drags are measured from here, so the runner does not leap to a finger that lands elsewhere.
    press_runner_x_ = position().x;
    press_time_ms_ = now_ms();
    sideways_gesture_ = false;
}

void SprintPlayer::release(const Vector2& at) {
    const bool tap = !sideways_gesture_ && at.distance_to(press_position_) <= TAP_MAX_DISTANCE_PX &&
                     now_ms() - press_time_ms_ <= TAP_MAX_DURATION_MS;
    tracked_pointer_ = NO_POINTER;
    sideways_gesture_ = false;
    if (tap) {
        request_jump();
    }
}

void SprintPlayer::drag(const Vector2& at) {
    const Vector2 d = at - press_position_;
    // Once set, the gesture stays sideways until release. A move of (20, 17) qualifies, as 20
    // reaches both 18 and 19.55; (20, 18) does not, as it needs 20.7. The first then shifts the
    // target by 22.4 px.
    if (!sideways_gesture_ && std::abs(d.x) >= HORIZONTAL_DRAG_START_PX &&
        std::abs(d.x) >= HORIZONTAL_DOMINANCE * std::abs(d.y)) {
        sideways_gesture_ = true;
    }
    if (sideways_gesture_) {
        set_target_x(press_runner_x_ + DRAG_SCALE * d.x);
    }
}

void SprintPlayer::unhandled_input(InputEvent& event) {
    if (!active_) {
        return;
    }
    switch (event.type) {
        case InputEvent::Type::ScreenTouch:
            if (event.pressed && tracked_pointer_ == NO_POINTER) {
                press(event.index, event.position);
            } else if (!event.pressed && tracked_pointer_ == event.index) {
                release(event.position);
            }
            // Touches are consumed even when they come from an untracked finger; the mouse cases
            // below leave their events unhandled.
            event.set_handled();
            break;
        case InputEvent::Type::ScreenDrag:
            if (tracked_pointer_ == event.index) {
                drag(event.position);
                event.set_handled();
            }
            break;
        case InputEvent::Type::MouseButton:
            if (event.button == InputEvent::MouseButtonIndex::Left) {
                if (event.pressed && tracked_pointer_ == NO_POINTER) {
                    press(MOUSE_POINTER, event.position);
                } else if (!event.pressed && tracked_pointer_ == MOUSE_POINTER) {
                    release(event.position);
                }
            }
            break;
        case InputEvent::Type::MouseMotion:
            if (tracked_pointer_ == MOUSE_POINTER &&
                (event.button_mask & InputEvent::MOUSE_MASK_LEFT) != 0) {
                drag(event.position);
            }
            break;
        default:
            break;
    }
}

// --- The step ---

const engine::InputMap* SprintPlayer::action_source() const {
    if (input_map_ != nullptr) {
        return input_map_;
    }
    if (tree() == nullptr) {
        return nullptr;
    }
    const auto* router = tree()->service<engine::InputRouter>();
    return router != nullptr ? &router->input_map() : nullptr;
}

void SprintPlayer::read_keys(double delta) {
    const engine::InputMap* map = action_source();
    if (map == nullptr) {
        return;
    }
    const double axis = map->get_axis("move_left", "move_right");
    if (std::abs(axis) > KEY_AXIS_DEAD_ZONE) {
        // Keys push the target, not the runner: a full axis for 1/60 s moves it about 14.7 px, and
        // the runner then follows with the same easing as for drags.
        set_target_x(target_x_ + axis * MAX_HORIZONTAL_SPEED * delta);
        input_mask_ |= axis < 0.0 ? INPUT_LEFT_KEY : INPUT_RIGHT_KEY;
    }
    if (map->is_action_just_pressed("ui_accept") || map->is_action_just_pressed("ui_up")) {
        request_jump();
    }
}

void SprintPlayer::physics_process(double delta) {
    if (!active_) {
        return;
    }
    // The mask describes this step only, so it is cleared before read_keys sets its bits. Reading
    // the keys first also lets a key jump start in the same step.
    input_mask_ = 0;
    read_keys(delta);
    if (jump_requested_ && jump_height_ <= JUMP_READY_HEIGHT_PX) {
        jump_requested_ = false;
        jump_velocity_ = JUMP_VELOCITY;
        jumping_ = true;
        input_mask_ |= INPUT_JUMP_STARTED;
    }
    if (jumping_) {
        // Height uses the velocity from before gravity is applied: at 1/60 s the first step rises
        // 8.5 px and leaves 488 px/s. The ideal arc peaks near 98.5 px and lasts about 0.77 s.
        jump_height_ += jump_velocity_ * delta;
        jump_velocity_ -= GRAVITY * delta;
        if (jump_height_ <= 0.0) {
            jump_height_ = 0.0;
            jump_velocity_ = 0.0;
            jumping_ = false;
        }
    }
    const Vector2 before = position();
    // The wanted speed is proportional to the distance and reaches the 880 limit about 52 px from
    // the target.
    const double desired = std::clamp((target_x_ - before.x) * HORIZONTAL_RESPONSE,
                                      -MAX_HORIZONTAL_SPEED, MAX_HORIZONTAL_SPEED);
    // The exponential keeps the easing factor between 0 and 1 for any positive step, about 0.25 at
    // 1/60 s, so a long step cannot overshoot the wanted speed.
    const double response = 1.0 - std::exp(-HORIZONTAL_RESPONSE * delta);
    lateral_velocity_ += (desired - lateral_velocity_) * response;
    set_position({clamp_x(before.x + lateral_velocity_ * delta), running_line_y_ - jump_height_});
    // Measured from the real displacement, so a runner held at the margin reports no sideways
    // speed. A zero delta keeps the old value instead of dividing by zero.
    if (delta > 0.0) {
        velocity_ = (position() - before) / delta;
    }
    visual_->set_motion(forward_speed_mps_, jump_height_, velocity_.x, delta);
    speed_trail_->set_speed(forward_speed_mps_);
}

}  // namespace zenvar
