#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/logical_view.h"
#include "engine/core/math.h"
#include "engine/records/json.h"
#include "engine/render/node2d.h"
#include "src/dodge/dodge_field_rules.h"

namespace engine {
class InputMap;
}

namespace zenvar {

class DodgeCraftVisual;
class DodgeEngineTrail;

// The craft the player flies in the dodge. A relative one-finger drag (or the mouse, or the
// keys) moves a target point; the craft follows it with a smoothed, speed-limited motion in
// the fixed physics step and stays inside the playfield. Putting a finger down does not move
// the craft: only the finger's displacement does, scaled, from where the craft was.
class DodgePlayer : public engine::Node2D {
  public:
    static constexpr std::string_view NODE_NAME = "player";
    static constexpr double COLLISION_RADIUS = 19.0;
    static constexpr double DRAG_SCALE = 1.08;
    static constexpr double MAX_SPEED = DodgeFieldRules::CRAFT_MAX_SPEED_PX_S;
    static constexpr double FOLLOW_RESPONSE = 18.0;
    // The playfield inside the viewport: x from 38 to w - 38, y from 145 to h - 62.
    static constexpr double FIELD_SIDE_MARGIN = DodgeFieldRules::FIELD_SIDE_MARGIN_PX;
    static constexpr double FIELD_TOP = DodgeFieldRules::FIELD_TOP_PX;
    static constexpr double FIELD_BOTTOM_MARGIN = DodgeFieldRules::FIELD_BOTTOM_MARGIN_PX;
    // A keyboard direction shorter than this counts as none.
    static constexpr double MIN_KEY_DIRECTION_SQUARED = 0.01;

    explicit DodgePlayer(std::string name = std::string(NODE_NAME));

    void reset_player(const engine::Vector2& spawn_position, const engine::Vector2& viewport_size);
    // At rest where it is; it stays visible and the plumes vanish.
    void stop();
    void apply_online_profile(const engine::Json& cosmetics,
                              const engine::Json& rewards = engine::Json::object());
    void set_target_position(const engine::Vector2& point);

    bool is_active() const { return active_; }
    bool dragging() const { return dragging_; }
    const engine::Vector2& velocity() const { return velocity_; }
    const engine::Vector2& target_position() const { return target_; }
    const engine::Vector2& viewport_size() const { return viewport_size_; }
    engine::Vector2 clamp_to_field(const engine::Vector2& point) const;

    DodgeCraftVisual* visual() const { return visual_; }
    DodgeEngineTrail* engine_trail() const { return engine_trail_; }

    // The actions' source; the tree's InputRouter when none is set.
    void set_input_map(const engine::InputMap* input_map) { input_map_ = input_map; }

    void unhandled_input(engine::InputEvent& event) override;
    void physics_process(double delta) override;

  private:
    const engine::InputMap* action_source() const;
    void begin_steering(const engine::Vector2& pointer);
    void steer_to(const engine::Vector2& pointer);
    engine::Vector2 key_direction() const;

    bool active_ = false;
    bool dragging_ = false;
    bool mouse_steering_ = false;
    engine::Vector2 velocity_;
    engine::Vector2 target_;
    engine::Vector2 viewport_size_{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
    std::optional<int> steering_finger_;
    engine::Vector2 steer_start_pointer_;
    engine::Vector2 steer_start_craft_;
    DodgeCraftVisual* visual_ = nullptr;
    DodgeEngineTrail* engine_trail_ = nullptr;
    const engine::InputMap* input_map_ = nullptr;
};

}  // namespace zenvar
