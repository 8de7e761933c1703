/*
 * Joins the arena, the backdrop, the run manager and the heads-up display into one dodge run and
 * carries values between them. on_attach creates the arena and the backdrop, so it must have
 * succeeded before a run is started, stepped, finished or cleared. Each step passes the craft's
 * state to the run manager and the resulting survival time to the backdrop. The arena's player_hit
 * leads to finish_run, and the manager's signals are sent on as the session's own.
 */
#include "src/dodge/dodge_session.h"

#include "engine/core/logical_view.h"
#include "engine/core/scene_tree.h"
#include "engine/render/camera2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "src/dodge/dodge_arena.h"
#include "src/dodge/dodge_background.h"
#include "src/dodge/dodge_player.h"
#include "src/dodge/dodge_run_manager.h"
#include "src/input/mobile_input.h"
#include "src/services/record_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/hud_screen.h"

namespace zenvar {

// The run manager is created here rather than in on_attach, because lifecycle() dereferences it
// and may be asked for before the session is attached.
DodgeSession::DodgeSession(const engine::ProjectSettings* settings)
    : EventSession(std::string(NODE_NAME)),
      settings_(settings),
      viewport_size_{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX},
      run_manager_(make_child<DodgeRunManager>()) {}

DodgeSession::~DodgeSession() = default;

RunLifecycle& DodgeSession::lifecycle() const {
    return run_manager_->lifecycle();
}

bool DodgeSession::on_attach() {
    const EventStage& on = stage();
    // All stage parts are checked before the first child is made, so a refused attach leaves
    // nothing half built.
    if (on.world == nullptr || on.camera == nullptr || on.background_layer == nullptr ||
        on.mobile_input == nullptr || on.game_ui == nullptr) {
        return false;
    }
    arena_ = on.world->make_child<DodgeArena>();
    arena_->set_settings(settings_);
    background_ =
        on.background_layer->make_child<DodgeBackground>(std::string(event().backdrop_node));
    background_->set_visible(false);
    // Must follow the creation of both children: connect_arena subscribes to the backdrop as well
    // as to the arena.
    connect_arena();
    connect_run_manager();
    return true;
}

void DodgeSession::connect_arena() {
    arena_->player_hit.connect(this, [this] { finish_run(); });
    arena_->near_miss.connect(this,
                              [this](int64_t total, int64_t combo) { on_near_miss(total, combo); });
    if (HudScreen* hud = stage().game_ui->screen_as<HudScreen>()) {
        // The HUD is passed as the receiver instead of this session, since the lambda touches
        // nothing else. Without a HUD the zones simply go unannounced.
        background_->zone_changed.connect(hud,
                                          [hud](const std::string& zone) { hud->show_zone(zone); });
    }
}

void DodgeSession::connect_run_manager() {
    run_manager_->elapsed_changed.connect(
        this, [this](int64_t ms, int64_t best) { progress_changed.emit(ms, best); });
    run_manager_->run_finished.connect(
        this, [this](const RunResult& result) { run_finished.emit(result); });
}

void DodgeSession::on_near_miss(int64_t total, int64_t combo) {
    // The two combos differ in use: the one from the signal is shown on the HUD, while the run
    // manager is given the arena's best.
    run_manager_->set_near_miss_stats(total, arena_->best_near_miss_combo());
    if (HudScreen* hud = stage().game_ui->screen_as<HudScreen>()) {
        hud->show_near_miss(total, combo);
    }
}

void DodgeSession::set_viewport_size(engine::Vector2 size) {
    // One bad side rejects the whole size: 0 by 800 gives the default width and height, not a mix.
    // The new size is only stored here; the arena and the camera take it up at the next start_run.
    viewport_size_ =
        size.x > 0.0 && size.y > 0.0
            ? size
            : engine::Vector2{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
}

// --- The run ---

void DodgeSession::start_run(int64_t seed, const std::string& official_run_id,
                             const engine::Json& run_context) {
    // The craft reads touches itself in DodgePlayer::unhandled_input, so the shared mobile input
    // is switched off and emptied for the run.
    stage().mobile_input->set_enabled(false);
    stage().mobile_input->clear();
    stage().camera->set_position(viewport_size_ * 0.5);
    background_->reset_time();
    arena_->start_run(seed, viewport_size_);
    run_manager_->start_run(seed, official_run_id, run_context);
    const RecordService* records = service<RecordService>();
    if (HudScreen* hud = stage().game_ui->screen_as<HudScreen>()) {
        // Shows the opening 0 and the stored best directly, with 0 as the best when there is no
        // records service.
        hud->update_height(0, records != nullptr ? records->get_personal_best(event().code) : 0);
    }
}

void DodgeSession::step(double delta) {
    (void)delta;
    if (!arena_->active()) {
        return;
    }
    const DodgePlayer& craft = *arena_->player();
    // Comes before the backdrop and the ghost race, because update_run stores the survival time
    // that current_survival_ms and ghost_progress return. In another order they would lag one step
    // behind.
    run_manager_->update_run(craft.position(), craft.velocity(), craft.dragging(),
                             arena_->get_active_missile_count());
    background_->set_survival_time_ms(run_manager_->current_survival_ms());
    advance_ghost_race();
}

// A hit or the official time limit: the craft's last state is read before the field stops.
void DodgeSession::finish_run() {
    // A hit and the time limit may both ask for the end; a call outside a playing run changes
    // nothing.
    if (!is_playing()) {
        return;
    }
    // Brings the manager's figures up to date first, as its submission and its record are built
    // from them.
    run_manager_->set_near_miss_stats(arena_->near_miss_total(), arena_->best_near_miss_combo());
    const DodgePlayer& craft = *arena_->player();
    // These are copies on purpose. DodgePlayer::stop zeroes the velocity and the dragging flag, so
    // references, or a read after arena_->stop(), could record a craft at rest in the closing
    // sample.
    const engine::Vector2 position = craft.position();
    const engine::Vector2 velocity = craft.velocity();
    const bool dragging = craft.dragging();
    const int64_t missiles = arena_->get_active_missile_count();
    arena_->stop();
    // The result is not used here; it arrives through the manager's run_finished, which
    // connect_run_manager passes on.
    run_manager_->finish_run(position, velocity, dragging, missiles);
}

void DodgeSession::clear() {
    arena_->clear_arena();
    background_->reset_time();
}

// --- The run, read ---

int64_t DodgeSession::ghost_progress() const {
    return run_manager_->current_survival_ms();
}

engine::Vector2 DodgeSession::figure_position() const {
    return arena_->player()->position();
}

// --- Looks ---

void DodgeSession::apply_online_profile(const engine::Json& cosmetics,
                                        const engine::Json& rewards) {
    // The cosmetics are kept so that apply_online_rewards can apply new rewards with the same
    // look. Anything but an object becomes an empty object, and the rewards themselves are not
    // stored.
    cosmetics_ = cosmetics.is_object() ? cosmetics : engine::Json::object();
    arena_->apply_online_profile(cosmetics_, rewards);
}

void DodgeSession::apply_online_rewards(const engine::Json& rewards) {
    arena_->apply_online_profile(cosmetics_, rewards);
}

}  // namespace zenvar
