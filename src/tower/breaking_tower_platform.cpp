#include "src/tower/breaking_tower_platform.h"

#include <algorithm>

#include "engine/render/canvas.h"

namespace zenvar {

BreakingTowerPlatform::BreakingTowerPlatform(std::string name)
    : TowerPlatform(std::move(name), PlatformKind::BREAKING) {}

void BreakingTowerPlatform::enter_tree() {
    set_platform_color(rgb_hex(0xb04a78));
    set_edge_color(rgb_hex(0xffd0e1));
    TowerPlatform::enter_tree();
}

void BreakingTowerPlatform::on_player_landed(engine::Node* player) {
    (void)player;
    if (stage_ != Stage::WHOLE) {
        return;
    }
    stage_ = Stage::BREAKING;
    stage_elapsed_s_ = 0.0;
}

// The delay and the fade count game time in the frame update, so both stop while the game is
// paused. The collision goes off within the frame the delay ends, after that frame's physics
// steps: nothing can land on the platform any more.
void BreakingTowerPlatform::process(double delta) {
    if (stage_ == Stage::BREAKING) {
        stage_elapsed_s_ += delta;
        if (stage_elapsed_s_ >= break_delay_) {
            start_fall();
        }
    } else if (stage_ == Stage::FALLING) {
        advance_fall(delta);
    }
}

void BreakingTowerPlatform::start_fall() {
    stage_ = Stage::FALLING;
    stage_elapsed_s_ = 0.0;
    fall_start_y_ = position().y;
    collider_mut().set_enabled(false);
}

void BreakingTowerPlatform::advance_fall(double delta) {
    stage_elapsed_s_ += delta;
    const double t = std::min(stage_elapsed_s_ / FADE_S, 1.0);
    set_modulate(modulate().with_alpha(static_cast<float>(1.0 - t)));
    set_position({position().x, fall_start_y_ + SINK_PX * t});
    if (t >= 1.0 && !is_queued_for_deletion()) {
        queue_free();
    }
}

void BreakingTowerPlatform::rebase_origin(double shift_y) {
    TowerPlatform::rebase_origin(shift_y);
    if (stage_ == Stage::FALLING) {
        fall_start_y_ += shift_y;
        hide();
        if (!is_queued_for_deletion()) {
            queue_free();
        }
    }
}

void BreakingTowerPlatform::draw(engine::Canvas& canvas) {
    TowerPlatform::draw(canvas);
    const engine::Vector2 crack[] = {{-7, -8}, {2, -2}, {-3, 3}, {8, 9}};
    canvas.draw_polyline(crack, rgb_hex(0x400f29).with_alpha(0.75f), 3.0);
}

}  // namespace zenvar
