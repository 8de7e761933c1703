/*
 * Swings the platform on a sine of accumulated physics time and gives the collider a matching
 * surface velocity. The position must be set before the platform enters the tree, because
 * enter_tree takes the swing's centre from it.
 */
#include "src/tower/moving_tower_platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"

namespace zenvar {

MovingTowerPlatform::MovingTowerPlatform(std::string name)
    : TowerPlatform(std::move(name), PlatformKind::MOVING) {}

void MovingTowerPlatform::configure_motion(double distance_px, double phase_rad) {
    travel_distance_ = distance_px;
    phase_ = phase_rad;
}

void MovingTowerPlatform::enter_tree() {
    set_platform_color(rgb_hex(0x3867d6));
    set_edge_color(rgb_hex(0x7ee9ff));
    swing_center_x_ = position().x;
    TowerPlatform::enter_tree();
}

void MovingTowerPlatform::physics_process(double delta) {
    elapsed_s_ += delta;
    const double previous_x = position().x;
    const double angle = elapsed_s_ / cycle_seconds_ * 2.0 * std::numbers::pi + phase_;
    // With 72 px of travel, a 2.7 s cycle and phase 0, the platform is 72 px right of its centre
    // after 0.675 s.
    const double new_x = swing_center_x_ + std::sin(angle) * travel_distance_;
    // Only x is computed; y is read back, so a vertical shift made elsewhere is kept.
    set_position({new_x, position().y});
    sync_collider();
    // The velocity comes from the distance really moved in this step; the lower bound on delta
    // avoids a division by zero.
    collider_mut().set_surface_velocity({(new_x - previous_x) / std::max(delta, 0.001), 0.0});
}

void MovingTowerPlatform::draw(engine::Canvas& canvas) {
    TowerPlatform::draw(canvas);
    const engine::Color arrow = engine::Color::WHITE.with_alpha(0.70f);
    for (const double side : {-1.0, 1.0}) {
        const double cx = 19.0 * side;
        const engine::Vector2 points[] = {
            {cx + 8.0 * side, 1.0}, {cx - 2.0 * side, 1.0 - 5.0}, {cx - 2.0 * side, 1.0 + 5.0}};
        canvas.draw_polygon(points, arrow);
    }
}

}  // namespace zenvar
