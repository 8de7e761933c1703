// The main controller's run lifecycle: starting a run, finishing it into a result, and what
// the background and the end-run dialog do to a running run.
#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/records/json.h"
#include "engine/render/camera2d.h"
#include "engine/ui/confirmation_dialog.h"
#include "src/audio/gameplay_feedback_audio.h"
#include "src/gameplay/ghost_race.h"
#include "src/gameplay/main.h"
#include "src/gameplay/run_manager.h"
#include "src/input/mobile_input.h"
#include "src/player/player_controller.h"
#include "src/services/record_service.h"
#include "src/tower/tower_generator.h"
#include "src/ui/game_ui.h"
#include "src/ui/hud_screen.h"
#include "src/ui/world_background.h"

namespace zenvar {

namespace {

bool is_climb_code(std::string_view mode_code) {
    return mode_code != "DODGE" && mode_code != "SPRINT" && mode_code != "SKI_JUMP" &&
           mode_code != "ARCHERY";
}

}  // namespace

int64_t Main::create_local_seed(int64_t unix_ms, int64_t monotonic_ms) {
    return (unix_ms ^ monotonic_ms) & 0x7FFFFFFF;
}

void Main::start_run(int64_t seed_value, std::string official_run_id,
                     const engine::Json& run_context) {
    if (!started_) {
        return;
    }
    const std::string mode_code = engine::get_string(run_context, "modeCode", active_mode_code_);
    if (!is_climb_code(mode_code)) {
        engine::Logger::instance().warn_once(
            "main_event_run_missing_" + mode_code,
            "Main: the " + mode_code + " event has no run in this game yet; nothing starts");
        return;
    }
    if (seed_value < 0) {
        seed_value = create_local_seed(tree()->clock().unix_ms(), now_ms());
    }
    start_up_run(seed_value, official_run_id, run_context);
}

void Main::start_up_run(int64_t seed_value, const std::string& official_run_id,
                        const engine::Json& run_context) {
    on_viewport_size_changed();
    show_only_backdrop(CLIMB_BACKGROUND_NODE);
    const bool official = !official_run_id.empty();
    const engine::Vector2 base{viewport_size_.x / 2.0,
                               viewport_size_.y - START_LINE_ABOVE_BOTTOM_PX};
    const int64_t start_height_m = RunManager::start_height_of(run_context, official);
    const engine::Vector2 start = tower_->start_run(seed_value, base, start_height_m);
    camera_->set_position({viewport_size_.x / 2.0, start.y - (base.y - viewport_size_.y / 2.0)});
    tower_->maintain(camera_->position().y, viewport_size_.y);

    player_->set_visible(true);
    player_->reset_player({start.x, start.y - SPAWN_ABOVE_PLATFORM_PX});
    if (ghost_race_ != nullptr) {
        ghost_race_->clear_competition();
    }
    if (world_background_ != nullptr) {
        world_background_->reset_altitude();
    }
    mobile_input_->clear();
    mobile_input_->set_enabled(true);

    run_manager_->start_run(seed_value, player_->position().y, official_run_id, run_context);
    last_run_was_official_ = official;
    const RecordService* service = records();
    const int64_t best_m = service != nullptr ? service->get_personal_best(CLIMB_MODE_CODE) : 0;
    game_ui_->show_playing(start_height_m, best_m, official);
    if (official && flows_.load_run_competition) {
        const std::string course_id = engine::get_string(run_context, "courseId", "");
        const engine::Vector2 at = player_->position();
        auto load = flows_.load_run_competition;
        tree()->call_deferred(
            this, [load, official_run_id, course_id, at] { load(official_run_id, course_id, at); });
    }
}

// The climb ends with the climber's last state, read before it is stopped.
void Main::finish_run() {
    if (!is_climb_code(active_mode_code_) || !run_manager_->is_playing()) {
        return;
    }
    const engine::Vector2 position = player_->position();
    const engine::Vector2 velocity = player_->velocity();
    const double axis = mobile_input_->get_horizontal_axis();
    mobile_input_->set_enabled(false);
    mobile_input_->clear();
    player_->stop();
    run_manager_->finish_run(position.y, position.x, velocity.x, velocity.y, axis);
}

void Main::on_run_finished(const engine::Json& result) {
    if (engine::get_string(result, "mode_code", std::string(CLIMB_MODE_CODE)) == CLIMB_MODE_CODE) {
        feedback_audio_->play_up_fail();
    }
    engine::Json shown = result;
    if (ghost_race_ != nullptr) {
        shown["competition"] = ghost_race_->get_summary();
        ghost_race_->clear_competition();
    }
    game_ui_->show_game_over(shown);
    const bool uncompleted_sprint = engine::get_string(shown, "mode_code", "") == "SPRINT" &&
                                    !engine::get_bool(shown, "completed", false);
    if (!uncompleted_sprint && engine::get_bool(shown, "official", false)) {
        if (flows_.verify_finished_run) {
            flows_.verify_finished_run(shown);
        }
        return;
    }
    game_ui_->show_practice_result();
}

// The further events' figures join the climber here with their arenas.
void Main::apply_player_profile(const engine::Json& cosmetics, const engine::Json& rewards) {
    player_->apply_online_profile(cosmetics, rewards);
}

void Main::apply_player_rewards(const engine::Json& rewards) {
    player_->apply_online_rewards(rewards);
}

// An official run sent to the background is abandoned whatever is open over it, so it can
// never be held paused; a practice run pauses the game unless the end-run dialog already
// holds it.
void Main::handle_application_backgrounded() {
    if (!active_run_is_playing()) {
        return;
    }
    if (active_run_is_official()) {
        abandon_backgrounded_official_run();
        return;
    }
    if (tree()->is_paused() || background_pause_running()) {
        return;
    }
    background_practice_pause_started_ms_ = now_ms();
    background_practice_owns_tree_pause_ = true;
    tree()->set_paused(true);
}

void Main::resume_backgrounded_practice() {
    if (!background_pause_running()) {
        return;
    }
    const int64_t paused_ms =
        std::max<int64_t>(0, now_ms() - background_practice_pause_started_ms_);
    background_practice_pause_started_ms_ = -1;
    if (background_practice_owns_tree_pause_ && tree()->is_paused()) {
        tree()->set_paused(false);
    }
    background_practice_owns_tree_pause_ = false;
    compensate_run_pause(paused_ms);
}

// The further events' run managers join these two tests with their runs.
bool Main::active_run_is_playing() const {
    return is_climb_code(active_mode_code_) && run_manager_->is_playing();
}

bool Main::active_run_is_official() const {
    return active_run_is_playing() && !run_manager_->current_run_id().empty();
}

void Main::abandon_backgrounded_official_run() {
    run_manager_->abandon_run();
    close_end_run_dialog();
    if (ghost_race_ != nullptr) {
        ghost_race_->clear_competition();
    }
    show_home();
    game_ui_->show_official_start_error(OFFICIAL_RUN_INTERRUPTED_ERROR);
    defer(flows_.refresh_online_home);
}

// Closing the dialog lifts its pause; the pause it reports finds no run left to repay.
void Main::close_end_run_dialog() {
    HudScreen* hud = game_ui_->hud_screen();
    engine::ConfirmationDialog* dialog = hud != nullptr ? hud->run_exit_dialog() : nullptr;
    if (dialog != nullptr && dialog->is_open()) {
        dialog->hide();
    }
}

void Main::on_run_exit_pressed() {
    if (!run_manager_->is_playing()) {
        return;
    }
    show_home();
    defer(flows_.refresh_online_home);
}

void Main::on_run_exit_cancelled(int64_t pause_duration_ms) {
    compensate_run_pause(pause_duration_ms);
}

// The climber counts time only in the physics step, which stood still during the pause.
void Main::compensate_run_pause(int64_t pause_duration_ms) {
    run_manager_->compensate_pause(pause_duration_ms);
}

}  // namespace zenvar
