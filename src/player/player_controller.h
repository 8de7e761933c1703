#pragma once

#include <memory>
#include <string>

#include "engine/core/logical_view.h"
#include "engine/core/signal.h"
#include "engine/physics/kinematic_body.h"
#include "engine/records/json.h"
#include "engine/render/node2d.h"

namespace zenvar {

struct GameBalance;
class MobileInput;
class PlayerVisual;
class BasicTrail;

// The climber's body. It bounces by itself: every landing on a platform throws it up again
// at jump_velocity, and the player only steers it sideways. It moves in the fixed physics
// step under gravity and steering, slides against the platforms (landing on their tops,
// passing up through them), tells the platform and the game that it landed, and stays inside
// the playfield.
//
// The path is integrated exactly for constant acceleration (each step moves by the mean of
// the old and new velocity), so a bounce peaks at jump_velocity^2 / (2 gravity) as the tower
// generator assumes when it spaces the platforms.
class PlayerController : public engine::Node2D {
  public:
    static constexpr double SIDE_CLAMP_PX = 24.0;
    static constexpr double LANDING_NORMAL_MIN_UP = 0.6;
    static constexpr double FLOOR_MAX_ANGLE_DEG = 50.0;
    // The collision box: 36 x 48 px around the centre.
    static constexpr double BODY_HALF_WIDTH_PX = 18.0;
    static constexpr double BODY_HALF_HEIGHT_PX = 24.0;
    // An axis closer to 0 than this counts as no steering.
    static constexpr double AXIS_DEAD_ZONE = 1e-6;

    explicit PlayerController(std::string name = "Player");

    void configure(std::shared_ptr<const GameBalance> balance, MobileInput* input,
                   double world_width);
    void set_world_width(double width) { world_width_ = width; }
    double world_width() const { return world_width_; }

    // Places the climber, zeroes its velocity and starts it moving with an empty trail.
    void reset_player(engine::Vector2 spawn_position);
    // Stops it where it is; the trail keeps its points.
    void stop();
    // Moves the body and its trail by a world origin shift.
    void rebase_origin(double shift_y);

    // Keeps deep copies of the cosmetic loadout and the reward flags for the other events'
    // arenas, and hands them to the figure; the trail gets the loadout and the king flag.
    void apply_online_profile(const engine::Json& cosmetics,
                              const engine::Json& reward_flags = engine::Json::object());
    void apply_online_rewards(const engine::Json& reward_flags);
    const engine::Json& equipped_cosmetics() const { return equipped_cosmetics_; }
    const engine::Json& reward_flags() const { return reward_flags_; }

    bool is_active() const { return active_; }
    const engine::Vector2& velocity() const { return velocity_; }
    void set_velocity(const engine::Vector2& velocity) { velocity_ = velocity; }
    const engine::KinematicBody& body() const { return body_; }
    // The child figure "Visual" and the child trail "BasicTrail".
    PlayerVisual* visual() const { return visual_; }
    BasicTrail* trail() const { return trail_; }

    // The platform landed on (its node).
    engine::Signal<engine::Node*> landed_on_platform;

    void physics_process(double delta) override;

  private:
    double steer(double vx, double axis, double delta) const;
    void land_and_bounce();

    std::shared_ptr<const GameBalance> balance_;
    MobileInput* input_source_ = nullptr;
    bool active_ = false;
    double world_width_ = engine::LOGICAL_WIDTH_PX;
    engine::Vector2 velocity_;
    engine::KinematicBody body_;
    PlayerVisual* visual_ = nullptr;
    BasicTrail* trail_ = nullptr;
    engine::Json equipped_cosmetics_ = engine::Json::object();
    engine::Json reward_flags_ = engine::Json::object();
};

}  // namespace zenvar
