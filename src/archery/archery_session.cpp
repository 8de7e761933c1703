/*
 * Joins the arena, the run manager, the backdrop and the sounds into one playable event. start_run
 * sets up input and camera and starts the arena and the manager with the same seeds; step then
 * passes the arena's state to the manager. A match that ends by itself comes back through
 * match_finished to the manager, whose run_finished is sent on as the session's own. on_attach has
 * to succeed first, because it makes the arena and backdrop that methods such as start_run and
 * clear use directly.
 */
#include "src/archery/archery_session.h"

#include <utility>

#include "engine/core/logical_view.h"
#include "engine/render/camera2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "src/archery/archery_arena.h"
#include "src/archery/archery_background.h"
#include "src/archery/archery_run_manager.h"
#include "src/audio/gameplay_feedback_audio.h"
#include "src/input/mobile_input.h"

namespace zenvar {

// The run manager is made here, so lifecycle() works before the session is attached; the arena and
// backdrop need the stage and wait for on_attach.
ArcherySession::ArcherySession()
    : EventSession(std::string(NODE_NAME)),
      viewport_size_{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX},
      run_manager_(make_child<ArcheryRunManager>()) {}

ArcherySession::~ArcherySession() = default;

RunLifecycle& ArcherySession::lifecycle() const {
    return run_manager_->lifecycle();
}

bool ArcherySession::on_attach() {
    const EventStage& on = stage();
    // Everything needed is tested before anything is made, so a refused attach leaves no arena or
    // backdrop behind.
    if (on.world == nullptr || on.camera == nullptr || on.background_layer == nullptr ||
        on.mobile_input == nullptr || on.feedback_audio == nullptr) {
        return false;
    }
    arena_ = on.world->make_child<ArcheryArena>();
    background_ =
        on.background_layer->make_child<ArcheryBackground>(std::string(event().backdrop_node));
    run_manager_->score_changed.connect(this, [this](int64_t rank_value, int64_t best) {
        progress_changed.emit(rank_value, best);
    });
    run_manager_->run_finished.connect(
        this, [this](const RunResult& result) { run_finished.emit(result); });
    connect_arena();
    return true;
}

// The draw, release and hit sounds follow the arena directly; the match's end goes to the
// run manager.
void ArcherySession::connect_arena() {
    // Not tested for null here, since on_attach has already refused a stage without it.
    GameplayFeedbackAudio* sounds = stage().feedback_audio;
    arena_->draw_started.connect(sounds, [sounds] { sounds->play_archery_draw(); });
    arena_->arrow_released.connect(sounds, [sounds] { sounds->play_archery_release(); });
    arena_->shot_resolved.connect(sounds,
                                  [sounds](int64_t score) { sounds->play_archery_hit(score); });
    arena_->match_finished.connect(
        this, [this](const engine::Json& match_result) { on_match_finished(match_result); });
}

void ArcherySession::on_match_finished(const engine::Json& match_result) {
    // An end reported after the run has left play is dropped.
    if (is_playing()) {
        run_manager_->finish_run(match_result);
    }
}

void ArcherySession::set_viewport_size(engine::Vector2 size) {
    // Only stored: the camera and arena take the size at the next start_run, so a change during a
    // match does not move them.
    viewport_size_ = size;
}

int64_t ArcherySession::wind_seed_of(const engine::Json& run_context, int64_t seed) {
    // With a windSeed of 7 and a run seed of 42 the wind uses 7; with no windSeed it uses 42, so
    // the run's seed alone is enough to repeat it.
    return engine::get_int(run_context, "windSeed", seed);
}

// --- The run ---

void ArcherySession::start_run(int64_t seed, const std::string& official_run_id,
                               const engine::Json& run_context) {
    MobileInput* steering = stage().mobile_input;
    steering->set_enabled(false);
    steering->clear();
    // A view of 720 x 1280 puts the camera at (360, 640).
    stage().camera->set_position(viewport_size_ / 2.0);
    background_->begin_run();
    const int64_t wind_seed = wind_seed_of(run_context, seed);
    // The arena starts before the manager, because the manager's start sends score_changed and a
    // listener that then asks for ghost_progress is answered by the arena.
    arena_->start_run(seed, wind_seed, viewport_size_);
    run_manager_->start_run(seed, wind_seed, official_run_id, run_context);
}

void ArcherySession::step(double delta) {
    (void)delta;
    // The arena's state decides whether a step counts here; update_run tests the lifecycle's state
    // for itself.
    if (!arena_->active()) {
        return;
    }
    run_manager_->update_run(*arena_);
    advance_ghost_race();
}

void ArcherySession::finish_run() {
    if (!is_playing()) {
        return;
    }
    arena_->stop();
    enter_ready();
}

void ArcherySession::abandon_run() {
    if (!is_playing()) {
        return;
    }
    // The arena is this class's own member, so it has to be stopped here before the base class
    // deals with the run.
    arena_->stop();
    EventSession::abandon_run();
}

void ArcherySession::clear() {
    arena_->clear_arena();
    background_->reset_archery();
}

void ArcherySession::configure_competition(const engine::Json& snapshot) {
    if (is_playing()) {
        arena_->configure_competition(snapshot);
    }
}

// --- The run, read ---

int64_t ArcherySession::ghost_progress() const {
    // Read straight from the arena, not from the manager's copy, which changes only when a step
    // passes it on.
    return arena_->current_rank_value();
}

// Archery ghosts have no place on the field; they only carry their rank value.
engine::Vector2 ArcherySession::figure_position() const {
    return {};
}

void ArcherySession::compensate_pause(int64_t duration_ms) {
    // The base class and the arena are each told of the same pause, so both calls have to stay.
    EventSession::compensate_pause(duration_ms);
    arena_->compensate_pause(duration_ms);
}

void ArcherySession::apply_online_profile(const engine::Json& cosmetics,
                                          const engine::Json& rewards) {
    arena_->apply_online_profile(cosmetics, rewards);
}

// The arena's looks do not read the reward flags.
void ArcherySession::apply_online_rewards(const engine::Json& rewards) {
    (void)rewards;
}

}  // namespace zenvar
