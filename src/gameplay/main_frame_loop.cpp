// The main controller's frame loop: the climb's step, the camera that follows the climber,
// the world origin rebase, and the viewport size.
#include <cmath>

#include "engine/input/viewport.h"
#include "engine/render/camera2d.h"
#include "src/data/game_balance.h"
#include "src/gameplay/ghost_race.h"
#include "src/gameplay/main.h"
#include "src/gameplay/run_manager.h"
#include "src/input/mobile_input.h"
#include "src/player/player_controller.h"
#include "src/tower/tower_generator.h"

namespace zenvar {

namespace {

bool is_further_event(std::string_view mode_code) {
    return mode_code == "DODGE" || mode_code == "SPRINT" || mode_code == "SKI_JUMP" ||
           mode_code == "ARCHERY";
}

}  // namespace

// Exactly one event step runs a frame. The further events' steps come with their arenas and
// run managers; until then nothing of theirs plays.
void Main::process(double delta) {
    if (!started_ || is_further_event(active_mode_code_)) {
        return;
    }
    process_climb_run(delta);
}

void Main::process_climb_run(double delta) {
    if (!run_manager_->is_playing() || player_ == nullptr) {
        return;
    }
    if (run_manager_->has_reached_official_time_limit()) {
        finish_run();
        return;
    }
    const engine::Vector2 position = player_->position();
    const engine::Vector2 velocity = player_->velocity();
    run_manager_->update_player_height(position.y, position.x, velocity.x, velocity.y,
                                       mobile_input_->get_horizontal_axis());
    if (ghost_race_ != nullptr) {
        ghost_race_->advance(run_manager_->current_run_height_m(), run_manager_->get_elapsed_ms());
    }
    update_camera(delta);
    maybe_rebase_world_origin();
    tower_->maintain(camera_->position().y, viewport_size_.y);
    const double fall_line_y =
        camera_->position().y + viewport_size_.y / 2.0 + balance_->death_margin;
    if (player_->position().y > fall_line_y) {
        finish_run();
    }
}

// The camera rises toward the position that puts the climber on the follow line and never
// comes down, so a falling climber leaves through the bottom of the view.
void Main::update_camera(double delta) {
    const double follow_line_px = balance_->camera_follow_screen_ratio * viewport_size_.y;
    const double wanted_y = player_->position().y + viewport_size_.y / 2.0 - follow_line_px;
    engine::Vector2 position = camera_->position();
    if (wanted_y < position.y) {
        const double weight = 1.0 - std::exp(-balance_->camera_smoothing * delta);
        position.y += (wanted_y - position.y) * weight;
    }
    position.x = viewport_size_.x / 2.0;
    camera_->set_position(position);
}

// Keeps climb coordinates near the origin however high the climb goes; the picture and the
// height stay as they were.
void Main::maybe_rebase_world_origin() {
    if (camera_->position().y >= TowerGenerator::ORIGIN_REBASE_TRIGGER_Y_PX) {
        return;
    }
    const double shift = TowerGenerator::ORIGIN_REBASE_SHIFT_Y_PX;
    player_->rebase_origin(shift);
    camera_->set_position(camera_->position() + engine::Vector2{0.0, shift});
    tower_->rebase_origin(shift);
    if (ghost_race_ != nullptr) {
        ghost_race_->rebase_origin(shift);
    }
    run_manager_->apply_origin_rebase(shift);
}

engine::Vector2 Main::usable_viewport_size(engine::Vector2 measured) {
    // A device that reports no usable size gets the default logical view.
    if (measured.x <= 0.0 || measured.y <= 0.0) {
        return {engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
    }
    return measured;
}

void Main::on_viewport_size_changed() {
    const engine::Viewport* view = viewport();
    viewport_size_ = usable_viewport_size(view != nullptr ? view->size() : engine::Vector2{});
    if (player_ != nullptr) {
        player_->set_world_width(viewport_size_.x);
    }
    tower_->configure(balance_, difficulty_profile_, viewport_size_.x);
    size_backdrops();
}

void Main::centre_camera() {
    camera_->set_position({viewport_size_.x / 2.0, viewport_size_.y / 2.0});
}

}  // namespace zenvar
