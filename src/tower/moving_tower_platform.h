#pragma once

#include <string>

#include "src/tower/tower_platform.h"

namespace zenvar {

// A platform that swings sideways around the x it had when it entered the tree, moving in the
// fixed physics step; a climber standing on it is carried with its surface velocity.
class MovingTowerPlatform : public TowerPlatform {
  public:
    static constexpr double DEFAULT_TRAVEL_PX = 72.0;
    static constexpr double DEFAULT_CYCLE_S = 2.7;

    explicit MovingTowerPlatform(std::string name = "MovingTowerPlatform");

    // Set by the generator before the platform enters the tree.
    void configure_motion(double distance_px, double phase_rad);
    double travel_distance() const { return travel_distance_; }
    double cycle_seconds() const { return cycle_seconds_; }
    void set_cycle_seconds(double seconds) { cycle_seconds_ = seconds; }
    double phase() const { return phase_; }
    double swing_center_x() const { return swing_center_x_; }

    void enter_tree() override;
    void physics_process(double delta) override;
    void draw(engine::Canvas& canvas) override;

  private:
    double travel_distance_ = DEFAULT_TRAVEL_PX;
    double cycle_seconds_ = DEFAULT_CYCLE_S;
    double phase_ = 0.0;
    double elapsed_s_ = 0.0;
    double swing_center_x_ = 0.0;
};

}  // namespace zenvar
