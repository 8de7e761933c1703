#pragma once

#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/render/node2d.h"
#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

// The streaks behind the sprint runner's feet, longer the faster it runs, in the style of the
// equipped trail (streaks, flame tongues, dots, sparkles), gold for the world king. It
// animates and draws only while active: from the runner's reset to its stop.
class SprintSpeedTrail : public engine::Node2D {
  public:
    static constexpr std::string_view NODE_NAME = "SpeedTrail";
    static constexpr std::string_view DEFAULT_TRAIL = "sprint_trail_standard";
    static constexpr engine::Color DEFAULT_COLOR = rgb_hex(0x62f5dd);

    explicit SprintSpeedTrail(std::string name = std::string(NODE_NAME));

    void set_active(bool active);
    bool is_active() const { return active_; }
    void set_speed(double next_speed);
    void apply_cosmetics(const engine::Json& cosmetics, bool king_active = false);

    const std::string& trail_id() const { return trail_id_; }
    // The colour drawn: gold for the world king, else the trail's.
    engine::Color drawn_color() const;
    double speed() const { return speed_; }
    double phase() const { return phase_; }
    // 22 + 1.7 x speed px.
    double length() const;
    bool draws_sparkles() const;

    void process(double delta) override;
    void draw(engine::Canvas& canvas) override;

  private:
    bool active_ = false;
    std::string trail_id_{DEFAULT_TRAIL};
    engine::Color color_ = DEFAULT_COLOR;
    bool world_king_ = false;
    double speed_ = 0.0;
    double phase_ = 0.0;
};

}  // namespace zenvar
