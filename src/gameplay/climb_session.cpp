/*
 * Connects the climb's nodes and moves them through a run in a fixed order. Attaching builds the
 * tower, sky and climber, the viewport size then configures the tower, and start_run places
 * everything before the run manager begins. Each step reports the climber, moves the camera,
 * shifts the origin if needed, extends the tower and checks for a fall. Results travel back
 * through the run manager's signals, which this session passes on as its own.
 */
#include "src/gameplay/climb_session.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/logical_view.h"
#include "engine/render/camera2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "src/audio/gameplay_feedback_audio.h"
#include "src/data/difficulty_profile.h"
#include "src/data/game_balance.h"
#include "src/gameplay/ghost_race.h"
#include "src/gameplay/run_manager.h"
#include "src/input/mobile_input.h"
#include "src/player/player_controller.h"
#include "src/tower/tower_generator.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/widgets/world_background.h"

namespace zenvar {

// A null balance or profile is replaced by a default one, so later code reads both without a
// check. The run manager is made here, which lets lifecycle() work before attaching; the tower,
// climber and sky stay null until on_attach.
ClimbSession::ClimbSession(std::shared_ptr<const GameBalance> balance,
                           std::shared_ptr<const DifficultyProfile> difficulty_profile)
    : EventSession(std::string(NODE_NAME)),
      balance_(balance ? std::move(balance) : std::make_shared<const GameBalance>()),
      difficulty_profile_(difficulty_profile ? std::move(difficulty_profile)
                                             : std::make_shared<const DifficultyProfile>()),
      viewport_size_{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX},
      run_manager_(make_child<RunManager>()) {}

ClimbSession::~ClimbSession() = default;

RunLifecycle& ClimbSession::lifecycle() const {
    return run_manager_->lifecycle();
}

bool ClimbSession::on_attach() {
    const EventStage& on = stage();
    // Everything the session uses without a later check must be present, and the test comes before
    // any node is made. The ghost race is not among them, so its use is guarded where it occurs.
    if (on.world == nullptr || on.camera == nullptr || on.background_layer == nullptr ||
        on.mobile_input == nullptr || on.feedback_audio == nullptr || on.game_ui == nullptr) {
        return false;
    }
    tower_ = on.world->make_child<TowerGenerator>();
    world_background_ =
        on.background_layer->make_child<WorldBackground>(std::string(event().backdrop_node));
    // Without a HUD screen the attach still succeeds; just the altitude region is not shown.
    if (HudScreen* hud = on.game_ui->screen_as<HudScreen>()) {
        world_background_->region_changed.connect(
            hud, [hud](const std::string& region) { hud->show_altitude_region(region); });
    }
    run_manager_->configure(balance_->meters_per_pixel);
    connect_run_manager();
    create_player();
    return true;
}

// The run manager's progress is the session's; the sky follows the height.
void ClimbSession::connect_run_manager() {
    run_manager_->height_changed.connect(this, [this](int64_t height_m, int64_t best_m) {
        progress_changed.emit(height_m, best_m);
        world_background_->set_altitude(height_m);
    });
    // The fail sound is started before the result is passed on to the session's own listeners.
    run_manager_->run_finished.connect(this, [this](const RunResult& result) {
        stage().feedback_audio->play_up_fail();
        run_finished.emit(result);
    });
}

// The climber is made once and kept; it learns the measured width right after.
void ClimbSession::create_player() {
    player_ = stage().world->make_child<PlayerController>();
    player_->set_visible(false);
    player_->configure(balance_, stage().mobile_input, viewport_size_.x);
    GameplayFeedbackAudio* sounds = stage().feedback_audio;
    player_->landed_on_platform.connect(sounds,
                                        [sounds](engine::Node*) { sounds->play_up_bounce(); });
}

// Needs a successful on_attach, since it uses the climber and the tower. It is also the one place
// where the tower is configured, so it must come before start_run.
void ClimbSession::set_viewport_size(engine::Vector2 size) {
    viewport_size_ = size;
    player_->set_world_width(size.x);
    tower_->configure(balance_, difficulty_profile_, size.x);
}

// --- The run ---

void ClimbSession::start_run(int64_t seed, const std::string& official_run_id,
                             const engine::Json& run_context) {
    engine::Camera2D* camera = stage().camera;
    const bool official = !official_run_id.empty();
    const engine::Vector2 base{viewport_size_.x / 2.0,
                               viewport_size_.y - START_LINE_ABOVE_BOTTOM_PX};
    const int64_t start_height_m = RunManager::start_height_of(run_context, official);
    const engine::Vector2 start = tower_->start_run(seed, base, start_height_m);
    // Puts the start platform at the same height on screen wherever the tower places it. In a view
    // 1000 high base.y is 830, so the camera goes 330 above the platform, which then shows 500 +
    // 330 = 830 below the top edge.
    camera->set_position({viewport_size_.x / 2.0, start.y - (base.y - viewport_size_.y / 2.0)});
    tower_->maintain(camera->position().y, viewport_size_.y);

    player_->set_visible(true);
    player_->reset_player({start.x, start.y - SPAWN_ABOVE_PLATFORM_PX});
    world_background_->reset_altitude();
    stage().mobile_input->clear();
    stage().mobile_input->set_enabled(true);
    // Comes after reset_player because it takes the climber's new height as the start of the run;
    // called earlier, it would get the position left from before.
    run_manager_->start_run(seed, player_->position().y, official_run_id, run_context);
}

void ClimbSession::step(double delta) {
    // These copies serve this frame's report only. The origin may be shifted further down, so the
    // fall check must read the climber's position again rather than reuse them.
    const engine::Vector2 position = player_->position();
    const engine::Vector2 velocity = player_->velocity();
    run_manager_->update_player_height(position.y, position.x, velocity.x, velocity.y,
                                       stage().mobile_input->get_horizontal_axis());
    advance_ghost_race();
    update_camera(delta);
    maybe_rebase_world_origin();
    engine::Camera2D* camera = stage().camera;
    tower_->maintain(camera->position().y, viewport_size_.y);
    // Read after the camera has moved and any origin shift, so both sides of the comparison use
    // the same coordinates. With the camera at 0, a view 1000 high and a margin of 200, the
    // climber falls out past y = 700.
    const double fall_line_y =
        camera->position().y + viewport_size_.y / 2.0 + balance_->death_margin;
    if (player_->position().y > fall_line_y) {
        finish_run();
    }
}

// The camera rises toward the position that puts the climber on the follow line and never
// comes down, so a falling climber leaves through the bottom of the view.
void ClimbSession::update_camera(double delta) {
    engine::Camera2D* camera = stage().camera;
    const double follow_line_px = balance_->camera_follow_screen_ratio * viewport_size_.y;
    // With a ratio of 0.6, a view 1000 high and the climber at -400, the camera is wanted at -500.
    // The view's top is then -1000 and the climber appears 600 below it.
    const double wanted_y = player_->position().y + viewport_size_.y / 2.0 - follow_line_px;
    engine::Vector2 position = camera->position();
    if (wanted_y < position.y) {
        // The exponential makes the pace independent of the frame rate: toward a fixed target, two
        // half steps cover as much as one whole step. With smoothing 5 and delta 0.1 the camera
        // covers about 39% of the way.
        const double weight = 1.0 - std::exp(-balance_->camera_smoothing * delta);
        position.y += (wanted_y - position.y) * weight;
    }
    position.x = viewport_size_.x / 2.0;
    camera->set_position(position);
}

// Keeps climb coordinates near the origin however high the climb goes; the picture and the
// height stay as they were.
void ClimbSession::maybe_rebase_world_origin() {
    engine::Camera2D* camera = stage().camera;
    if (camera->position().y >= TowerGenerator::ORIGIN_REBASE_TRIGGER_Y_PX) {
        return;
    }
    // Every holder of climb coordinates must move by this same shift within the same step. If the
    // camera were left out the picture would jump, and if the run manager were, the height would
    // no longer match the climber's new y.
    const double shift = TowerGenerator::ORIGIN_REBASE_SHIFT_Y_PX;
    player_->rebase_origin(shift);
    camera->set_position(camera->position() + engine::Vector2{0.0, shift});
    tower_->rebase_origin(shift);
    if (stage().ghost_race != nullptr) {
        stage().ghost_race->rebase_origin(shift);
    }
    run_manager_->apply_origin_rebase(shift);
}

// The climb ends with the climber's last state, read before it is stopped.
void ClimbSession::finish_run() {
    // A second call after the run has ended does nothing, so a run is not finished twice.
    if (!is_playing()) {
        return;
    }
    MobileInput* input = stage().mobile_input;
    const engine::Vector2 position = player_->position();
    const engine::Vector2 velocity = player_->velocity();
    const double axis = input->get_horizontal_axis();
    input->set_enabled(false);
    input->clear();
    player_->stop();
    run_manager_->finish_run(position.y, position.x, velocity.x, velocity.y, axis);
}

// Empties the stage but keeps the nodes for the next start_run. The run manager is not told;
// finish_run is what ends a run with a result.
void ClimbSession::clear() {
    stage().mobile_input->set_enabled(false);
    stage().mobile_input->clear();
    tower_->clear_tower();
    world_background_->reset_altitude();
    player_->stop();
    player_->set_visible(false);
}

// --- The run, read ---

int64_t ClimbSession::ghost_progress() const {
    // A height in metres from the run manager rather than a y coordinate, which would jump at
    // every origin shift.
    return run_manager_->current_run_height_m();
}

engine::Vector2 ClimbSession::figure_position() const {
    return player_->position();
}

// --- Looks ---

void ClimbSession::apply_online_profile(const engine::Json& cosmetics,
                                        const engine::Json& rewards) {
    player_->apply_online_profile(cosmetics, rewards);
}

void ClimbSession::apply_online_rewards(const engine::Json& rewards) {
    player_->apply_online_rewards(rewards);
}

}  // namespace zenvar
