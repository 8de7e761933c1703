#pragma once

#include <array>
#include <limits>
#include <string>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/render/node2d.h"

namespace zenvar {

// One homing missile of the dodge field. It flies at a fixed speed, turning toward the craft
// at a limited rate until its homing time is over, then straight on; the arena moves it, judges
// it and frees it. It draws itself nose along its heading in the look of its style.
class DodgeMissile : public engine::Node2D {
  public:
    static constexpr double COLLISION_RADIUS = 13.0;
    static constexpr double DEFAULT_FAR_MARGIN = 180.0;
    static constexpr int STYLE_COUNT = 5;
    // A heading this short (squared) is degenerate: the missile flies straight down.
    static constexpr double MIN_HEADING_SQUARED = 0.01;

    struct Look {
        engine::Color body;
        engine::Color accent;
        engine::Color flame;
        engine::Color indicator;
    };
    static const Look& look_of(int style);

    explicit DodgeMissile(std::string name = "DodgeMissile");

    void configure(const engine::Vector2& launch_point, const engine::Vector2& target_point,
                   double speed, double turn_rate, double homing_duration, int style = 0);
    void advance(double delta, const engine::Vector2& target_point);
    engine::Color get_signal_color() const;
    // More than margin beyond any side of the viewport.
    bool is_far_outside(const engine::Vector2& viewport_size,
                        double margin = DEFAULT_FAR_MARGIN) const;

    const engine::Vector2& velocity() const { return velocity_; }
    const engine::Vector2& previous_position() const { return previous_position_; }
    const engine::Vector2& launch_point() const { return launch_point_; }
    const engine::Vector2& target_point() const { return target_point_; }
    double speed() const { return speed_; }
    double turn_rate() const { return turn_rate_; }
    double homing_duration() const { return homing_duration_; }
    double age() const { return age_; }
    int style() const { return style_; }

    // The arena's near-miss bookkeeping of this missile.
    bool near_zone_entered = false;
    bool near_miss_registered = false;
    double closest_player_distance = std::numeric_limits<double>::infinity();

    void draw(engine::Canvas& canvas) override;

  private:
    engine::Vector2 velocity_;
    engine::Vector2 previous_position_;
    engine::Vector2 launch_point_;
    engine::Vector2 target_point_;
    double speed_ = 0.0;
    double turn_rate_ = 0.0;
    double homing_duration_ = 0.0;
    double age_ = 0.0;
    int style_ = 0;
};

}  // namespace zenvar
