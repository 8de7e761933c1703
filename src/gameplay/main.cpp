#include "src/gameplay/main.h"

#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/viewport.h"
#include "engine/platform/platform_services.h"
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
#include "src/services/localization_service.h"
#include "src/services/online_service.h"
#include "src/services/record_service.h"
#include "src/tower/tower_generator.h"
#include "src/ui/game_ui.h"
#include "src/ui/world_background.h"

namespace zenvar {

Main::Main(std::shared_ptr<const GameBalance> balance,
           std::shared_ptr<const DifficultyProfile> difficulty_profile)
    : engine::Node(std::string(NODE_NAME)),
      balance_(balance ? std::move(balance) : std::make_shared<const GameBalance>()),
      difficulty_profile_(difficulty_profile ? std::move(difficulty_profile)
                                             : std::make_shared<const DifficultyProfile>()) {}

Main::~Main() = default;

// Runs once every child has finished its own start-up.
void Main::ready() {
    if (!find_scene_nodes()) {
        engine::log_error("Main: the main scene lacks one of its gameplay nodes; nothing runs");
        return;
    }
    if (engine::Viewport* view = viewport()) {
        view->size_changed.connect(this, [this] { on_viewport_size_changed(); });
    }
    connect_interface();
    // The advertising service's reward signal and the further events' arenas join here as
    // they become part of the game.
    connect_run_managers();
    connect_ghost_race();
    connect_backdrops();
    create_player();
    on_viewport_size_changed();
    run_manager_->configure(balance_->meters_per_pixel);
    if (OnlineService* service = online()) {
        service->set_active_mode(active_mode_code_);
    }
    game_ui_->set_active_mode(active_mode_code_);
    show_world_hub();
    defer(flows_.refresh_online_home);
    defer(flows_.check_urgent_announcements);
    connect_lifecycle();
    started_ = true;
}

bool Main::find_scene_nodes() {
    world_ = get_node_as<engine::Node2D>(WORLD_NODE);
    if (world_ != nullptr) {
        camera_ = world_->get_node_as<engine::Camera2D>(CAMERA_NODE);
        tower_ = world_->get_node_as<TowerGenerator>("TowerGenerator");
        ghost_race_ = dynamic_cast<GhostRace*>(world_->get_node(GHOST_MANAGER_NODE));
    }
    background_layer_ = get_node_as<engine::CanvasLayer>(BACKGROUND_LAYER_NODE);
    if (background_layer_ != nullptr) {
        world_background_ = background_layer_->get_node_as<WorldBackground>(CLIMB_BACKGROUND_NODE);
    }
    run_manager_ = get_node_as<RunManager>("RunManager");
    mobile_input_ = get_node_as<MobileInput>("MobileInput");
    feedback_audio_ = get_node_as<GameplayFeedbackAudio>("GameplayFeedbackAudio");
    game_ui_ = get_node_as<GameUI>(GameUI::NODE_NAME);
    if (world_ == nullptr || camera_ == nullptr || tower_ == nullptr || run_manager_ == nullptr ||
        mobile_input_ == nullptr || feedback_audio_ == nullptr || game_ui_ == nullptr) {
        return false;
    }
    camera_->make_current();
    return true;
}

// The intents answered here; the online screens' intents are connected by their flows.
void Main::connect_interface() {
    game_ui_->practice_pressed.connect(this, [this] { on_practice_pressed(); });
    game_ui_->mode_selected.connect(this,
                                    [this](const std::string& code) { on_mode_selected(code); });
    game_ui_->world_hub_pressed.connect(this, [this] { on_world_hub_pressed(); });
    game_ui_->retry_pressed.connect(this, [this] { on_retry_pressed(); });
    game_ui_->home_pressed.connect(this, [this] { on_home_pressed(); });
    game_ui_->run_exit_pressed.connect(this, [this] { on_run_exit_pressed(); });
    game_ui_->run_exit_cancelled.connect(this, [this](int64_t ms) { on_run_exit_cancelled(ms); });
}

void Main::connect_run_managers() {
    GameUI* ui = game_ui_;
    run_manager_->height_changed.connect(
        ui, [ui](int64_t height_m, int64_t best_m) { ui->update_height(height_m, best_m); });
    run_manager_->height_changed.connect(
        this, [this](int64_t height_m, int64_t best_m) { on_height_changed(height_m, best_m); });
    run_manager_->run_finished.connect(this, [this](const engine::Json& r) { on_run_finished(r); });
}

void Main::connect_ghost_race() {
    if (ghost_race_ == nullptr) {
        return;
    }
    GameUI* ui = game_ui_;
    ghost_race_->competition_updated.connect(
        ui, [ui](const engine::Json& summary) { ui->update_competition(summary); });
    ghost_race_->target_overtaken.connect(
        ui, [ui](const engine::Json& target) { ui->show_overtake(target); });
}

void Main::connect_backdrops() {
    if (world_background_ == nullptr) {
        return;
    }
    GameUI* ui = game_ui_;
    world_background_->region_changed.connect(
        ui, [ui](const std::string& region) { ui->show_altitude_region(region); });
}

// Lifecycle events reach the main controller only once start-up is done.
void Main::connect_lifecycle() {
    engine::Device* handset = device();
    if (handset == nullptr) {
        return;
    }
    handset->went_to_background.connect(this, [this] { handle_application_backgrounded(); });
    handset->came_to_foreground.connect(this, [this] { resume_backgrounded_practice(); });
    handset->focus_changed.connect(this, [this](bool focused) {
        if (focused) {
            resume_backgrounded_practice();
        } else {
            handle_application_backgrounded();
        }
    });
}

// The climber is made once and kept; it learns the measured width right after.
void Main::create_player() {
    player_ = world_->make_child<PlayerController>();
    player_->set_visible(false);
    player_->configure(balance_, mobile_input_, engine::LOGICAL_WIDTH_PX);
    GameplayFeedbackAudio* sounds = feedback_audio_;
    player_->landed_on_platform.connect(sounds,
                                        [sounds](engine::Node*) { sounds->play_up_bounce(); });
}

void Main::on_height_changed(int64_t current_height_m, int64_t personal_best_m) {
    (void)personal_best_m;
    if (world_background_ != nullptr) {
        world_background_->set_altitude(current_height_m);
    }
}

RecordService* Main::records() const {
    return tree() != nullptr ? tree()->service<RecordService>(RecordService::NODE_NAME) : nullptr;
}

OnlineService* Main::online() const {
    return tree() != nullptr ? tree()->service<OnlineService>(OnlineService::NODE_NAME) : nullptr;
}

LocalizationService* Main::localization() const {
    return tree() != nullptr ? tree()->service<LocalizationService>(LocalizationService::NODE_NAME)
                             : nullptr;
}

engine::Viewport* Main::viewport() const {
    return tree() != nullptr ? tree()->service<engine::Viewport>(engine::Viewport::SERVICE_NAME)
                             : nullptr;
}

engine::Device* Main::device() const {
    auto* platform =
        tree() != nullptr
            ? tree()->service<engine::PlatformServices>(engine::PlatformServices::SERVICE_NAME)
            : nullptr;
    return platform != nullptr ? &platform->device() : nullptr;
}

int64_t Main::now_ms() const {
    return tree() != nullptr ? tree()->clock().monotonic_ms() : 0;
}

// Runs an online flow at the end of this frame, if the game has it.
void Main::defer(const std::function<void()>& flow) {
    if (flow && tree() != nullptr) {
        tree()->call_deferred(this, flow);
    }
}

std::optional<ScreenId> Main::top_screen() const {
    if (game_ui_ == nullptr) {
        return std::nullopt;
    }
    for (size_t i = SCREEN_COUNT; i-- > 0;) {
        const auto id = static_cast<ScreenId>(i);
        if (game_ui_->is_screen_visible(id)) {
            return id;
        }
    }
    return std::nullopt;
}

}  // namespace zenvar
