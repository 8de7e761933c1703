/*
 * Joins the arena, the background and the run manager into one playable event and passes their
 * signals on. The manager exists from construction, the other two from a successful on_attach(),
 * which the methods that use them rely on. During play, step() carries the arena's state to the
 * manager and the background. A result travels from the arena's jump_finished through the
 * manager's finish_run() to this session's run_finished.
 */
#include "src/ski_jump/ski_jump_session.h"

#include "engine/core/logical_view.h"
#include "engine/render/camera2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "engine/ui/button.h"
#include "src/audio/gameplay_feedback_audio.h"
#include "src/ski_jump/ski_jump_arena.h"
#include "src/ski_jump/ski_jump_background.h"
#include "src/ski_jump/ski_jump_run_manager.h"
#include "src/ski_jump/ski_jumper.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/hud_screen.h"

namespace zenvar {

SkiJumpSession::SkiJumpSession()
    : EventSession(std::string(NODE_NAME)),
      viewport_size_{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX},
      run_manager_(make_child<SkiJumpRunManager>()) {}

SkiJumpSession::~SkiJumpSession() = default;

RunLifecycle& SkiJumpSession::lifecycle() const {
    return run_manager_->lifecycle();
}

bool SkiJumpSession::on_attach() {
    const EventStage& on = stage();
    // Checked before anything is created, so a refused attach leaves no arena or background
    // behind. The interface isn't among the conditions: without it the arena just gets no
    // pass-through.
    if (on.world == nullptr || on.camera == nullptr || on.background_layer == nullptr ||
        on.feedback_audio == nullptr) {
        return false;
    }
    arena_ = on.world->make_child<SkiJumpArena>(std::string(ARENA_NODE));
    background_ =
        on.background_layer->make_child<SkiJumpBackground>(std::string(event().backdrop_node));
    connect_arena();
    connect_run_manager();
    // The arena takes every touch before the interface; the end-run button stays the
    // player's way out of a match.
    if (GameUI* ui = on.game_ui) {
        // The HUD screen and its button are looked up anew for each point tested, so a missing
        // screen or a hidden button lets nothing through. The interface is held by plain pointer
        // and has to outlive this callback.
        arena_->set_input_pass_through([ui](engine::Vector2 at) {
            const HudScreen* hud = ui->screen_as<HudScreen>();
            const engine::Control* button = hud != nullptr ? hud->run_exit_button() : nullptr;
            return button != nullptr && button->is_visible_in_tree() &&
                   button->global_rect().has_point(at);
        });
    }
    return true;
}

void SkiJumpSession::connect_arena() {
    GameplayFeedbackAudio* sounds = stage().feedback_audio;
    arena_->phase_changed.connect(this, [this, sounds](const std::string& phase_name) {
        show_jump_state(phase_name);
        if (phase_name == "FLIGHT") {
            sounds->play_ski_takeoff();
        }
    });
    arena_->timing_locked.connect(this, [sounds](const std::string& stage_name, double quality) {
        sounds->play_ski_lock(stage_name, quality);
    });
    // A jump that ends when the run is no longer playing gives no result. The return value of
    // finish_run() can be dropped, because the same result arrives through the manager's
    // run_finished.
    arena_->jump_finished.connect(this, [this](const engine::Json& jump_result) {
        if (is_playing()) {
            run_manager_->finish_run(*arena_, jump_result);
        }
    });
}

void SkiJumpSession::connect_run_manager() {
    run_manager_->distance_changed.connect(this, [this](int64_t distance_cm, int64_t best_cm) {
        progress_changed.emit(distance_cm, best_cm);
    });
    run_manager_->run_finished.connect(
        this, [this](const RunResult& result) { run_finished.emit(result); });
}

void SkiJumpSession::show_jump_state(const std::string& phase_name) {
    background_->set_jump_state(phase_name, arena_->distance_m(), arena_->run_in_progress());
}

// Takes effect at the next start_run(), which gives the size to the camera and the arena; a run
// already going isn't told.
void SkiJumpSession::set_viewport_size(engine::Vector2 size) {
    viewport_size_ = size;
}

// --- The run ---

void SkiJumpSession::start_run(int64_t seed, const std::string& official_run_id,
                               const engine::Json& run_context) {
    // Half the viewport is its middle, (360, 640) for 720 x 1280. The run manager starts last
    // because its start sends out the distance, and a listener that then asks for ghost_progress()
    // should meet the restarted arena.
    stage().camera->set_position(viewport_size_ / 2.0);
    background_->begin_run();
    arena_->start_run(seed, viewport_size_);
    run_manager_->start_run(seed, official_run_id, run_context);
}

void SkiJumpSession::step(double delta) {
    (void)delta;  // the arena moves in the physics step
    if (!arena_->active()) {
        return;
    }
    // The manager takes the arena's distance first, then the background follows. This refresh on
    // each step keeps the background's distance moving between phase changes.
    run_manager_->update_run(*arena_);
    show_jump_state(arena_->get_phase_name());
    advance_ghost_race();
}

// Ends play without making a result: the run manager's finish_run() is reached through
// jump_finished, not from here.
void SkiJumpSession::finish_run() {
    if (!is_playing()) {
        return;
    }
    arena_->stop();
    enter_ready();
}

void SkiJumpSession::abandon_run() {
    // The arena stops before the base class gives up the run, and unlike finish_run() this doesn't
    // ask whether a run is playing.
    arena_->stop();
    EventSession::abandon_run();
}

void SkiJumpSession::clear() {
    arena_->clear_arena();
    background_->reset_jump();
}

// --- The run, read ---

int64_t SkiJumpSession::ghost_progress() const {
    // In centimetres, the same unit as progress_changed.
    return arena_->get_distance_cm();
}

engine::Vector2 SkiJumpSession::figure_position() const {
    // The global position, where the telemetry checkpoints use the jumper's position within its
    // parent.
    return arena_->jumper()->global_position();
}

void SkiJumpSession::compensate_pause(int64_t duration_ms) {
    // The base session and the arena get the same pause length, so neither counts time that the
    // other leaves out.
    EventSession::compensate_pause(duration_ms);
    arena_->compensate_pause(duration_ms);
}

// --- Looks ---

void SkiJumpSession::apply_online_profile(const engine::Json& cosmetics,
                                          const engine::Json& rewards) {
    arena_->apply_online_profile(cosmetics, rewards);
}

// The jumper wears the loadout only; new reward flags change nothing of it.
void SkiJumpSession::apply_online_rewards(const engine::Json& rewards) {
    (void)rewards;
}

}  // namespace zenvar
