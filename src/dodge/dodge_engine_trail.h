#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/records/json.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/render/node2d.h"

namespace zenvar {

// The dodge craft's exhaust: two or three pulsing plumes opposite the craft's motion (not
// turned with the figure), in the trail item's finish, with the item's accent and quality
// sparks. Draws nothing while inactive or for the trail "dodge_trail_none".
class DodgeEngineTrail : public engine::Node2D {
  public:
    static constexpr std::string_view NODE_NAME = "engine_trail";
    static constexpr std::string_view NO_TRAIL_ID = "dodge_trail_none";
    static constexpr double PULSE_RATE_PER_S = 7.5;
    static constexpr double MAX_SPEED = 920.0;
    // Below this squared speed the plumes point down the screen.
    static constexpr double MIN_DIRECTION_SPEED_SQUARED = 225.0;

    explicit DodgeEngineTrail(std::string name = std::string(NODE_NAME));

    void set_active(bool active) { active_ = active; }
    bool is_active() const { return active_; }
    void reset_trail();
    void apply_cosmetics(const engine::Json& cosmetics, bool world_king_active = false);

    const std::string& trail_id() const { return trail_id_; }
    const engine::Color& finish_color() const { return finish_color_; }
    int fx_tier() const { return fx_tier_; }
    bool draws_plumes() const { return active_ && trail_id_ != NO_TRAIL_ID; }
    int nozzle_count() const;
    // The direction the craft flies in, as the plumes read it (up the screen at rest).
    engine::Vector2 flight_direction() const;

    void process(double delta) override;
    void draw(engine::Canvas& canvas) override;

  private:
    engine::Vector2 craft_velocity() const;

    bool active_ = false;
    engine::Json loadout_ = engine::Json::object();
    std::string trail_id_{NO_TRAIL_ID};
    bool world_king_active_ = false;
    engine::Color finish_color_;
    int fx_tier_ = 0;
    double pulse_ = 0.0;
};

}  // namespace zenvar
