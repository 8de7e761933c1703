/*
 * Turns touch, mouse and key input into a target point and moves the craft toward it in the
 * physics step. Pointer events change the target and the steering state but never the position, so
 * several drags between two ticks collapse into the last target. Steering targets and each step's
 * position pass through clamp_to_field, which works with the viewport size handed to reset_player.
 * While active_ is false, input and physics steps are both ignored; reset_player sets it and stop
 * clears it.
 */
#include "src/dodge/dodge_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/input/input_router.h"
#include "src/dodge/dodge_craft_visual.h"
#include "src/dodge/dodge_engine_trail.h"

namespace zenvar {

using engine::InputEvent;
using engine::Vector2;

DodgePlayer::DodgePlayer(std::string name) : Node2D(std::move(name)) {
    // The plumes lie beneath the figure.
    engine_trail_ = make_child<DodgeEngineTrail>();
    visual_ = make_child<DodgeCraftVisual>();
}

Vector2 DodgePlayer::clamp_to_field(const Vector2& point) const {
    // The upper bounds are never let below the lower ones, because std::clamp is undefined when
    // they cross. A viewport 60 wide would give 60 - 38 = 22, which is raised to 38, so x becomes
    // 38.
    const double max_x = std::max(FIELD_SIDE_MARGIN, viewport_size_.x - FIELD_SIDE_MARGIN);
    const double max_y = std::max(FIELD_TOP, viewport_size_.y - FIELD_BOTTOM_MARGIN);
    return {std::clamp(point.x, FIELD_SIDE_MARGIN, max_x), std::clamp(point.y, FIELD_TOP, max_y)};
}

void DodgePlayer::reset_player(const Vector2& spawn_position, const Vector2& viewport_size) {
    viewport_size_ = viewport_size;
    set_position(spawn_position);
    // The target starts on the craft; a target left from the last run would pull it away at once.
    // The spawn point is taken as given, and the first physics step clamps the position.
    target_ = spawn_position;
    velocity_ = {};
    steering_finger_.reset();
    mouse_steering_ = false;
    dragging_ = false;
    active_ = true;
    show();
    engine_trail_->set_active(true);
    engine_trail_->reset_trail();
}

void DodgePlayer::stop() {
    active_ = false;
    dragging_ = false;
    mouse_steering_ = false;
    steering_finger_.reset();
    velocity_ = {};
    engine_trail_->set_active(false);
    engine_trail_->reset_trail();
}

void DodgePlayer::apply_online_profile(const engine::Json& cosmetics, const engine::Json& rewards) {
    const engine::Json& flags = rewards.is_object() ? rewards : engine::Json::object();
    visual_->apply_cosmetics(cosmetics, flags);
    engine_trail_->apply_cosmetics(cosmetics, engine::get_bool(flags, "worldKingActive"));
}

void DodgePlayer::set_target_position(const Vector2& point) {
    target_ = clamp_to_field(point);
}

void DodgePlayer::begin_steering(const Vector2& pointer) {
    steer_start_pointer_ = pointer;
    steer_start_craft_ = position();
}

void DodgePlayer::steer_to(const Vector2& pointer) {
    // The displacement is measured from the press, not from the last event: 100 pixels to the
    // right put the target 108 to the right of where the craft was. Only the result is clamped, so
    // a pointer pushed past the edge has to come back by the overshoot before the target leaves
    // it.
    set_target_position(steer_start_craft_ + (pointer - steer_start_pointer_) * DRAG_SCALE);
}

void DodgePlayer::unhandled_input(InputEvent& event) {
    if (!active_) {
        return;
    }
    switch (event.type) {
        case InputEvent::Type::ScreenTouch:
            // The first finger keeps the steering until it lifts. Further fingers change nothing,
            // yet their touches are still marked handled. An empty steering_finger_ equals no
            // index, so a stray release or drag does not match.
            if (event.pressed && !steering_finger_) {
                steering_finger_ = event.index;
                dragging_ = true;
                begin_steering(event.position);
            } else if (!event.pressed && steering_finger_ == event.index) {
                steering_finger_.reset();
                dragging_ = false;
            }
            event.set_handled();
            break;
        case InputEvent::Type::ScreenDrag:
            if (steering_finger_ == event.index) {
                steer_to(event.position);
                event.set_handled();
            }
            break;
        case InputEvent::Type::MouseButton:
            if (event.button == InputEvent::MouseButtonIndex::Left) {
                dragging_ = event.pressed;
                mouse_steering_ = event.pressed;
                if (event.pressed) {
                    begin_steering(event.position);
                }
            }
            break;
        case InputEvent::Type::MouseMotion:
            // Both flags are needed: dragging_ alone is also set by a finger, and mouse motion
            // must not steer during a touch drag.
            if (dragging_ && mouse_steering_) {
                steer_to(event.position);
            }
            break;
        default:
            break;
    }
}

// A map set by set_input_map wins over the router. The result is null outside a tree or without a
// router, and key_direction then reads as no key held.
const engine::InputMap* DodgePlayer::action_source() const {
    if (input_map_ != nullptr) {
        return input_map_;
    }
    if (tree() == nullptr) {
        return nullptr;
    }
    const auto* router = tree()->service<engine::InputRouter>();
    return router != nullptr ? &router->input_map() : nullptr;
}

Vector2 DodgePlayer::key_direction() const {
    const engine::InputMap* map = action_source();
    if (map == nullptr) {
        return {};
    }
    Vector2 direction{map->get_axis("move_left", "move_right"), map->get_axis("ui_up", "ui_down")};
    const double length = direction.length();
    // Shortens diagonals, so (1, 1) becomes about (0.71, 0.71), while a partial deflection such as
    // (0.5, 0) stays as it is.
    return length > 1.0 ? direction / length : direction;
}

void DodgePlayer::physics_process(double delta) {
    if (!active_) {
        return;
    }
    const Vector2 keys = key_direction();
    if (keys.length_squared() > MIN_KEY_DIRECTION_SQUARED) {
        // Keys take over from a mouse drag: motion needs dragging_, so the mouse steers again only
        // after a new press.
        dragging_ = false;
        // The step is added to the old target, not to the craft, so the target itself travels at
        // MAX_SPEED. Normalizing gives a weak deflection past the threshold the same speed as a
        // full one.
        set_target_position(target_ + keys.normalized() * (MAX_SPEED * delta));
    }
    Vector2 desired = (target_ - position()) * FOLLOW_RESPONSE;
    const double desired_speed = desired.length();
    if (desired_speed > MAX_SPEED) {
        desired = desired * (MAX_SPEED / desired_speed);
    }
    // The exponential form keeps the smoothing nearly independent of the step length. At a delta
    // of 1/60 the factor is 1 - exp(-0.3), so the velocity closes about 26 percent of its gap to
    // the desired one.
    velocity_ += (desired - velocity_) * (1.0 - std::exp(-FOLLOW_RESPONSE * delta));
    const Vector2 before = position();
    set_position(clamp_to_field(before + velocity_ * delta));
    if (delta > 0.0) {
        // The velocity is taken back from the distance really covered. A craft held at the edge
        // therefore has none into the wall, and can turn away without first working off a stored
        // push. A zero delta would divide by zero.
        velocity_ = (position() - before) / delta;
    }
    visual_->set_motion(velocity_);
}

}  // namespace zenvar
