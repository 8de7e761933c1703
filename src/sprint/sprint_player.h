#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/logical_view.h"
#include "engine/core/math.h"
#include "engine/records/json.h"
#include "engine/render/node2d.h"

namespace engine {
class InputMap;
}

namespace zenvar {

class SprintRunnerVisual;
class SprintSpeedTrail;

// The sprint runner: it runs forward by itself (the arena moves the course), slides sideways
// toward a target x set by a sideways drag or the keys, and jumps on a tap or the accept key.
// Its jump is a fixed ballistic arc in pixels above the running line, advanced in the physics
// step after the arena's, so the arena always judges the runner as its previous step left it.
class SprintPlayer : public engine::Node2D {
  public:
    static constexpr std::string_view NODE_NAME = "Player";
    static constexpr double HORIZONTAL_RESPONSE = 17.0;
    static constexpr double MAX_HORIZONTAL_SPEED = 880.0;
    static constexpr double JUMP_VELOCITY = 510.0;
    static constexpr double GRAVITY = 1320.0;
    static constexpr double TAP_MAX_DISTANCE_PX = 14.0;
    static constexpr int64_t TAP_MAX_DURATION_MS = 320;
    static constexpr double HORIZONTAL_DRAG_START_PX = 18.0;
    static constexpr double HORIZONTAL_DOMINANCE = 1.15;
    // The runner's x (and its target) stays this far from either screen edge.
    static constexpr double SIDE_MARGIN_PX = 92.0;
    // A sideways drag moves the target this much farther than the finger.
    static constexpr double DRAG_SCALE = 1.12;
    // A jump is accepted only this close to the ground.
    static constexpr double JUMP_READY_HEIGHT_PX = 0.5;
    static constexpr double KEY_AXIS_DEAD_ZONE = 0.05;
    static constexpr double BASE_FORWARD_SPEED_MPS = 10.2;
    // Bits of input_mask.
    static constexpr int INPUT_LEFT_KEY = 1;
    static constexpr int INPUT_RIGHT_KEY = 2;
    static constexpr int INPUT_JUMP_STARTED = 4;
    // The tracked pointer: none, or the mouse, which has no pointer index.
    static constexpr int NO_POINTER = -1;
    static constexpr int MOUSE_POINTER = -2;

    explicit SprintPlayer(std::string name = std::string(NODE_NAME));

    void reset_player(const engine::Vector2& spawn_position, const engine::Vector2& viewport_size);
    // At rest with its last pose and height; the trail stops.
    void stop();
    void apply_online_profile(const engine::Json& cosmetics,
                              const engine::Json& rewards = engine::Json::object());
    void set_target_x(double value);
    // Only while active and on the ground (within 0.5 px); otherwise dropped.
    void request_jump();
    void set_forward_speed(double value);
    void stumble(double strength = 1.0);

    bool is_active() const { return active_; }
    bool jumping() const { return jumping_; }
    double jump_height() const { return jump_height_; }
    double jump_velocity() const { return jump_velocity_; }
    const engine::Vector2& velocity() const { return velocity_; }
    int input_mask() const { return input_mask_; }
    double forward_speed_mps() const { return forward_speed_mps_; }
    double target_x() const { return target_x_; }
    double running_line_y() const { return running_line_y_; }
    const engine::Vector2& viewport_size() const { return viewport_size_; }
    bool jump_requested() const { return jump_requested_; }
    bool sideways_gesture() const { return sideways_gesture_; }
    int tracked_pointer() const { return tracked_pointer_; }

    SprintRunnerVisual* visual() const { return visual_; }
    SprintSpeedTrail* speed_trail() const { return speed_trail_; }

    // The actions' source; the tree's InputRouter when none is set.
    void set_input_map(const engine::InputMap* input_map) { input_map_ = input_map; }

    void unhandled_input(engine::InputEvent& event) override;
    void physics_process(double delta) override;

  private:
    const engine::InputMap* action_source() const;
    int64_t now_ms() const;
    double clamp_x(double x) const;
    void press(int pointer, const engine::Vector2& at);
    void release(const engine::Vector2& at);
    void drag(const engine::Vector2& at);
    void read_keys(double delta);

    bool active_ = false;
    bool jumping_ = false;
    double jump_height_ = 0.0;
    double jump_velocity_ = 0.0;
    engine::Vector2 velocity_;
    double lateral_velocity_ = 0.0;
    int input_mask_ = 0;
    double forward_speed_mps_ = BASE_FORWARD_SPEED_MPS;
    engine::Vector2 viewport_size_{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
    double running_line_y_ = 0.0;
    double target_x_ = 0.0;
    int tracked_pointer_ = NO_POINTER;
    engine::Vector2 press_position_;
    double press_runner_x_ = 0.0;
    int64_t press_time_ms_ = 0;
    bool jump_requested_ = false;
    bool sideways_gesture_ = false;
    SprintRunnerVisual* visual_ = nullptr;
    SprintSpeedTrail* speed_trail_ = nullptr;
    const engine::InputMap* input_map_ = nullptr;
};

}  // namespace zenvar
