/*
 * Moves the climber one physics step at a time and relaunches it on landing. physics_process()
 * reads the steering axis, moves the collision body, copies its result back to the node, holds it
 * between the side limits and then lets land_and_bounce() set the upward speed. Until configure()
 * has supplied a balance and an input and reset_player() has activated it, a step does nothing. y
 * grows downward, so upward speeds are negative.
 */
#include "src/player/player_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/physics_world.h"
#include "src/cosmetics/basic_trail.h"
#include "src/data/game_balance.h"
#include "src/input/mobile_input.h"
#include "src/player/player_visual.h"
#include "src/tower/tower_platform.h"

namespace zenvar {

namespace {
// Ends exactly on `to` when no more than a step remains, so it never swings past: from 90 to 100
// with a step of 15 gives 100.
double move_toward(double from, double to, double max_step) {
    if (std::fabs(to - from) <= max_step) {
        return to;
    }
    return from + (to > from ? max_step : -max_step);
}
}  // namespace

PlayerController::PlayerController(std::string name) : Node2D(std::move(name)) {
    body_.set_half_extents({BODY_HALF_WIDTH_PX, BODY_HALF_HEIGHT_PX});
    body_.set_floor_max_angle(FLOOR_MAX_ANGLE_DEG * std::numbers::pi / 180.0);
    // The trail comes first so that the figure is drawn over the ribbon's newest end.
    trail_ = make_child<BasicTrail>("BasicTrail");
    visual_ = make_child<PlayerVisual>("Visual");
}

void PlayerController::configure(std::shared_ptr<const GameBalance> balance, MobileInput* input,
                                 double world_width) {
    balance_ = std::move(balance);
    input_source_ = input;
    world_width_ = world_width;
}

void PlayerController::reset_player(engine::Vector2 spawn_position) {
    set_global_position(spawn_position);
    velocity_ = {};
    body_.reset_contacts();
    active_ = true;
    trail_->set_active(true);
    trail_->reset_trail();
}

void PlayerController::stop() {
    active_ = false;
    velocity_ = {};
    body_.reset_contacts();
    trail_->set_active(false);
}

void PlayerController::rebase_origin(double shift_y) {
    translate({0.0, shift_y});
    trail_->rebase_origin(shift_y);
}

void PlayerController::apply_online_profile(const engine::Json& cosmetics,
                                            const engine::Json& reward_flags) {
    equipped_cosmetics_ = cosmetics.is_object() ? cosmetics : engine::Json::object();
    reward_flags_ = reward_flags.is_object() ? reward_flags : engine::Json::object();
    visual_->apply_cosmetics(equipped_cosmetics_, reward_flags_);
    trail_->apply_cosmetics(equipped_cosmetics_,
                            engine::get_bool(reward_flags_, "worldKingActive"));
}

void PlayerController::apply_online_rewards(const engine::Json& reward_flags) {
    // The stored loadout is passed to the method that overwrites it; the conditional there makes a
    // temporary copy first, so it keeps its contents.
    apply_online_profile(equipped_cosmetics_, reward_flags);
}

double PlayerController::steer(double vx, double axis, double delta) const {
    const GameBalance& b = *balance_;
    if (std::fabs(axis) > AXIS_DEAD_ZONE) {
        return move_toward(vx, axis * b.horizontal_max_speed, b.horizontal_acceleration * delta);
    }
    return move_toward(vx, 0.0, b.horizontal_deceleration * delta);
}

void PlayerController::physics_process(double delta) {
    if (!active_ || !balance_ || input_source_ == nullptr) {
        return;
    }
    const GameBalance& b = *balance_;
    const double axis = input_source_->get_horizontal_axis();
    const engine::Vector2 old_velocity = velocity_;
    // The cap limits falling only; a rising speed is negative and passes std::min unchanged.
    const engine::Vector2 new_velocity{
        steer(velocity_.x, axis, delta),
        std::min(velocity_.y + b.gravity * delta, b.terminal_velocity)};

    // The node's place leads and the body follows, as reset_player() and rebase_origin() set only
    // the node's.
    body_.set_position(global_position());
    body_.set_velocity(new_velocity);
    // Moving by the mean of the step's old and new velocity follows the exact path under
    // constant gravity, so a bounce reaches its full v^2/2g at any step rate.
    body_.move_and_slide(engine::PhysicsWorld::space_for(this), delta,
                         (old_velocity + new_velocity) * (0.5 * delta));
    velocity_ = body_.velocity();

    engine::Vector2 position = body_.position();
    const double min_x = SIDE_CLAMP_PX;
    // std::clamp needs a lower limit that is not above the upper: a 40 px world would give 16
    // here, so 24 serves as both.
    const double max_x = std::max(min_x, world_width_ - SIDE_CLAMP_PX);
    const double clamped_x = std::clamp(position.x, min_x, max_x);
    if (clamped_x != position.x) {
        position.x = clamped_x;
        velocity_.x = 0.0;
    }
    set_global_position(position);

    // Checked after the node has its final place, so whoever hears of the landing sees it there.
    if (body_.is_on_floor() && velocity_.y >= 0.0) {
        land_and_bounce();
    }
}

void PlayerController::land_and_bounce() {
    for (const engine::KinematicCollision& c : body_.slide_collisions()) {
        // One landing reports one collider, the first with an upward enough normal.
        if (-c.normal.y > LANDING_NORMAL_MIN_UP && c.collider_owner != nullptr) {
            if (auto* platform = dynamic_cast<TowerPlatform*>(c.collider_owner)) {
                platform->on_player_landed(this);
            }
            landed_on_platform.emit(c.collider_owner);
            break;
        }
    }
    // Set last, so it replaces any vertical speed given during the callbacks.
    velocity_.y = -balance_->jump_velocity;
}

}  // namespace zenvar
