/*
 * Joins the course, its backdrop and the run manager into one playable event. on_attach builds and
 * connects the nodes and has to succeed before the run methods are used, since the arena and
 * background pointers are null until then. While the course is active, step copies its readings
 * into the run manager and the backdrop. Finish line, time limit and abandonment all end in
 * finish_sprint_run, and the result comes back through the run manager's signal, which passes it
 * on or keeps it here.
 */
#include "src/sprint/sprint_session.h"

#include "engine/core/logical_view.h"
#include "engine/render/camera2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "src/gameplay/run_math.h"
#include "src/input/mobile_input.h"
#include "src/sprint/sprint_arena.h"
#include "src/sprint/sprint_background.h"
#include "src/sprint/sprint_player.h"
#include "src/sprint/sprint_run_manager.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/hud_screen.h"

namespace zenvar {

// The run manager is made here and not in on_attach, so lifecycle() has something to return from
// the start. The other nodes need the stage.
SprintSession::SprintSession()
    : EventSession(std::string(NODE_NAME)),
      viewport_size_{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX},
      run_manager_(make_child<SprintRunManager>()) {}

SprintSession::~SprintSession() = default;

RunLifecycle& SprintSession::lifecycle() const {
    return run_manager_->lifecycle();
}

bool SprintSession::on_attach() {
    const EventStage& on = stage();
    // Everything needed is checked before the first node is made, so a refused attach leaves
    // nothing half built.
    if (on.world == nullptr || on.camera == nullptr || on.background_layer == nullptr ||
        on.mobile_input == nullptr || on.game_ui == nullptr) {
        return false;
    }
    arena_ = on.world->make_child<SprintArena>();
    background_ =
        on.background_layer->make_child<SprintBackground>(std::string(event().backdrop_node));
    background_->set_visible(false);
    // The connections use the new arena and background, so they come after both are made.
    connect_arena();
    connect_run_manager();
    return true;
}

void SprintSession::connect_arena() {
    // Connected outside the display check, so a run can finish even without a heads-up display.
    arena_->course_finished.connect(this, [this] { finish_sprint_run(true, ""); });
    if (HudScreen* hud = stage().game_ui->screen_as<HudScreen>()) {
        arena_->obstacle_hit.connect(hud, [hud](int64_t total) { hud->show_hit(total); });
        arena_->perfect_boost.connect(hud,
                                      [hud](int64_t total) { hud->show_perfect_boost(total); });
        background_->zone_changed.connect(hud,
                                          [hud](const std::string& zone) { hud->show_zone(zone); });
    }
}

void SprintSession::connect_run_manager() {
    run_manager_->elapsed_changed.connect(
        this, [this](int64_t ms, int64_t best) { progress_changed.emit(ms, best); });
    run_manager_->run_finished.connect(this, [this](const RunResult& result) {
        // The flag is read while finish_run is still emitting, so it tells which kind of ending
        // produced this result.
        if (abandoning_) {
            last_abandoned_result_ = result;
            return;
        }
        run_finished.emit(result);
    });
}

// One bad side discards the whole size, so 0 x 900 gives the default view. A new size reaches the
// camera and the course at the next start_run.
void SprintSession::set_viewport_size(engine::Vector2 size) {
    viewport_size_ =
        size.x > 0.0 && size.y > 0.0
            ? size
            : engine::Vector2{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
}

// --- The run ---

void SprintSession::start_run(int64_t seed, const std::string& official_run_id,
                              const engine::Json& run_context) {
    // Input is switched off and emptied first, so nothing pressed before carries over into the
    // run.
    stage().mobile_input->set_enabled(false);
    stage().mobile_input->clear();
    stage().camera->set_position(viewport_size_ * 0.5);
    background_->reset_progress();
    arena_->start_run(seed, viewport_size_);
    // Comes last because it emits the first elapsed time; by then the course and backdrop already
    // stand at their start.
    run_manager_->start_run(seed, official_run_id, run_context);
}

void SprintSession::step(double delta) {
    (void)delta;
    // Once the course has stopped, later frames leave the last readings as they are. delta is
    // unused because the run time comes from the lifecycle's clock.
    if (!arena_->active()) {
        return;
    }
    run_manager_->update_run(arena_->progress_m(), arena_->player(), arena_->current_speed_mps(),
                             arena_->collision_count(), arena_->perfect_boost_count());
    background_->set_progress(arena_->progress_m());
    advance_ghost_race();
}

void SprintSession::finish_run() {
    // Progress decides, not the caller: a runner exactly on the course length counts as completed,
    // even when the time limit made the call.
    const bool completed = arena_->progress_m() >= SprintArena::COURSE_LENGTH_M;
    finish_sprint_run(completed, completed ? "" : TIME_LIMIT_REASON);
}

// The runner's last state is read before the course stops.
void SprintSession::finish_sprint_run(bool completed, std::string_view failure_reason) {
    // The first ending wins: if the finish line has closed the run, a time limit or abandonment
    // after it changes nothing.
    if (!is_playing()) {
        return;
    }
    const double progress = arena_->progress_m();
    const double speed = arena_->current_speed_mps();
    arena_->stop();
    run_manager_->finish_run(progress, arena_->player(), speed, completed,
                             std::string(failure_reason), arena_->perfect_boost_count());
}

// The sprint's run manager cannot forget a run: the run ends as not completed, and its result
// (which can set no record and carries no submission) stays with the session.
void SprintSession::abandon_run() {
    // The flag has to stay set for the whole call, because the result arrives inside it. With no
    // run playing, nothing is emitted and the earlier abandoned result stays.
    abandoning_ = true;
    finish_sprint_run(false, ABANDONED_REASON);
    abandoning_ = false;
}

// Resets only what is on screen; the run manager's counts and the last abandoned result are kept.
void SprintSession::clear() {
    arena_->clear_arena();
    background_->reset_progress();
}

// --- The run, read ---

int64_t SprintSession::ghost_progress() const {
    // Halves round away from zero: 0.125 m is 12.5 cm and gives 13.
    return run_math::round_half_away(arena_->progress_m() * 100.0);
}

engine::Vector2 SprintSession::figure_position() const {
    return arena_->player()->position();
}

// The base session and the arena are each told of the pause, so both leave out the same time.
void SprintSession::compensate_pause(int64_t duration_ms) {
    EventSession::compensate_pause(duration_ms);
    arena_->compensate_pause(duration_ms);
}

// --- Looks ---

void SprintSession::apply_online_profile(const engine::Json& cosmetics,
                                         const engine::Json& rewards) {
    // Kept so that apply_online_rewards can send it again: the arena takes cosmetics and rewards
    // together, and an empty object in its place would reset the skin.
    cosmetics_ = cosmetics.is_object() ? cosmetics : engine::Json::object();
    arena_->apply_online_profile(cosmetics_, rewards);
}

void SprintSession::apply_online_rewards(const engine::Json& rewards) {
    arena_->apply_online_profile(cosmetics_, rewards);
}

}  // namespace zenvar
