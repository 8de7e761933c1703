#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/records/json.h"
#include "src/data/event_table.h"
#include "src/gameplay/run_lifecycle.h"
#include "src/gameplay/run_result.h"
#include "src/gameplay/run_state.h"

namespace engine {
class Camera2D;
class CanvasLayer;
class Node2D;
}  // namespace engine

namespace zenvar {

class GameUI;
class GameplayFeedbackAudio;
class GhostRace;
class MobileInput;

// What the main controller lends every event: the shared nodes of the main scene. An event
// builds its own nodes below them (its arena and figure below `world`, its backdrop below
// `background_layer` under its table row's `backdrop_node`), and keeps everything else of its
// own below its session node. The pointers outlive the session; `ghost_race` may be null.
struct EventStage {
    // The world layer, drawn in front of the backdrops.
    engine::Node2D* world = nullptr;
    // The one camera; an event may move it while it plays. The main controller puts it on
    // the view's centre on every resting screen.
    engine::Camera2D* camera = nullptr;
    engine::CanvasLayer* background_layer = nullptr;
    GhostRace* ghost_race = nullptr;
    MobileInput* mobile_input = nullptr;
    GameplayFeedbackAudio* feedback_audio = nullptr;
    GameUI* game_ui = nullptr;
};

// One event as the main controller drives it: its arena, figure, backdrop and run manager
// behind one small interface. The main controller keeps one session per built event, in hub
// order, and drives only the active event's; an event without a session cannot be started
// (its hub card and home still show).
//
// The run follows its run manager's lifecycle: READY -> start_run -> PLAYING -> finish_run ->
// GAME_OVER (result emitted once with `run_finished`); abandon_run forgets a playing run
// without a result; enter_ready returns to READY keeping the run's identity, so a result on
// screen can still be matched with its run id. Calls in the wrong state change nothing. The
// session answers the run's state, identity and clock from that lifecycle itself.
//
// Each frame of a playing run the main controller first asks has_reached_official_time_limit
// (and then calls finish_run), otherwise it calls step. A session ends its own run from step
// or from its arena's end signal by calling finish_run.
class EventSession : public engine::Node {
  public:
    explicit EventSession(std::string name);

    // The event's fixed facts, from its run manager's lifecycle.
    const EventFacts& event() const { return lifecycle().event(); }

    // Start-up, once, after the shared nodes are ready and before the first frame: keeps the
    // stage and builds (or finds) the event's own nodes. False when the event cannot run;
    // the main controller then drops the session.
    bool attach(const EventStage& stage);
    // The view's usable size, at start-up and whenever it changes.
    virtual void set_viewport_size(engine::Vector2 size) = 0;

    // --- The run. ---
    // Starts a run from any state: the arena with the seed (already chosen: the grant's, the
    // event's practice seed, or a local one), then the run manager with the seed, the run id
    // (empty: practice) and the run context (the grant, or holding only "modeCode").
    virtual void start_run(int64_t seed, const std::string& official_run_id,
                           const engine::Json& run_context) = 0;
    // One frame of a playing run: feeds the run manager from the arena, advances the ghost
    // race (advance_ghost_race), follows the figure with the camera, ends the run when it is
    // lost.
    virtual void step(double delta) = 0;
    // Ends a playing run with the arena's last state; the result comes with run_finished.
    virtual void finish_run() = 0;
    // Forgets a playing run without a result (an official run sent to the background).
    virtual void abandon_run() { lifecycle().abandon_run(); }
    // Back to READY, as every resting screen asks of every event.
    void enter_ready() { lifecycle().enter_ready(); }
    // The arena at rest for a resting screen: nothing running, figures hidden, input off.
    virtual void clear() = 0;

    // --- The run, read. ---
    RunState state() const { return lifecycle().state(); }
    bool is_playing() const { return state() == RunState::PLAYING; }
    // Playing a run with a run id.
    bool is_official() const { return is_playing() && !current_run_id().empty(); }
    bool has_reached_official_time_limit() const {
        return lifecycle().has_reached_official_time_limit();
    }
    const std::string& current_run_id() const { return lifecycle().current_run_id(); }
    int64_t current_seed() const { return lifecycle().current_seed(); }
    // The run clock, as the event's run manager counts it.
    int64_t get_elapsed_ms() const { return lifecycle().get_elapsed_ms(); }
    // The run's progress in the event's ghost progress unit (the climb's height in metres,
    // the dodge's survival ms, ...): what the ghost race and the heads-up display compare.
    virtual int64_t ghost_progress() const = 0;
    // Where the player's figure is in the world (an official run's ghosts start beside it).
    virtual engine::Vector2 figure_position() const = 0;

    // Moves a playing run's clock past a pause of `duration_ms` (ignored when not playing or
    // not positive). An event whose arena keeps a clock of its own moves that one too.
    virtual void compensate_pause(int64_t duration_ms) {
        lifecycle().compensate_pause(duration_ms);
    }

    // The competition snapshot of the playing official run, handed over by its loader after
    // checking that it belongs to this run, before the ghost race takes it. Events that read
    // more than the ghosts from it (archery's final-arrow goal) take it here.
    virtual void configure_competition(const engine::Json& snapshot) { (void)snapshot; }

    // --- Looks. ---
    // The equipped cosmetic loadout and the reward flags; each figure reads its own keys.
    virtual void apply_online_profile(const engine::Json& cosmetics,
                                      const engine::Json& rewards) = 0;
    // New reward flags only; the looks stay.
    virtual void apply_online_rewards(const engine::Json& rewards) = 0;

    // (current value, personal best) in the event's unit: the run manager's progress signal.
    engine::Signal<int64_t, int64_t> progress_changed;
    // The run result, once per finished run.
    engine::Signal<const RunResult&> run_finished;
    // An official run's submission, before run_finished and before anything of the run is
    // written: the run lifecycle's own signal, passed on.
    engine::Signal<const engine::Json&> submission_ready;

  protected:
    // The lifecycle of the event's run manager.
    virtual RunLifecycle& lifecycle() const = 0;
    // Builds or finds the event's nodes; the stage is set.
    virtual bool on_attach() = 0;
    const EventStage& stage() const { return stage_; }
    // Hands the ghost race (when the scene has one) this run's progress and clock.
    void advance_ghost_race() const;

  private:
    EventStage stage_;
};

}  // namespace zenvar
