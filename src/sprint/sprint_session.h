#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/records/json.h"
#include "src/gameplay/event_session.h"

namespace zenvar {

class SprintArena;
class SprintBackground;
class SprintRunManager;

// The sprint ("SPRINT") as the main controller drives it: the course with its runner below
// the world layer, the stadium backdrop in the background layer, and the sprint's run manager
// below this node. The camera stands on the view's centre, so course coordinates are screen
// pixels. Reaching the finish line ends the run as completed inside the physics step that got
// there; the official time limit ends it as not completed ("TIME_LIMIT"); an official run
// sent to the background is given up as not completed ("ABANDONED") without a result card.
// Hits, perfect boosts and each new zone of the backdrop are shown on the heads-up display.
class SprintSession : public EventSession {
  public:
    static constexpr std::string_view NODE_NAME = "SprintSession";
    static constexpr std::string_view TIME_LIMIT_REASON = "TIME_LIMIT";
    static constexpr std::string_view ABANDONED_REASON = "ABANDONED";

    SprintSession();
    ~SprintSession() override;

    void set_viewport_size(engine::Vector2 size) override;

    void start_run(int64_t seed, const std::string& official_run_id,
                   const engine::Json& run_context) override;
    void step(double delta) override;
    // The finish line reached: completed; otherwise the official time limit.
    void finish_run() override;
    void abandon_run() override;
    void clear() override;

    // The course progress in centimetres.
    int64_t ghost_progress() const override;
    engine::Vector2 figure_position() const override;
    void compensate_pause(int64_t duration_ms) override;

    void apply_online_profile(const engine::Json& cosmetics, const engine::Json& rewards) override;
    void apply_online_rewards(const engine::Json& rewards) override;

    SprintArena* arena() const { return arena_; }
    SprintBackground* background() const { return background_; }
    SprintRunManager* run_manager() const { return run_manager_; }
    // The result of the last run given up without a result card, for a look afterwards.
    const std::optional<RunResult>& last_abandoned_result() const { return last_abandoned_result_; }

  protected:
    RunLifecycle& lifecycle() const override;
    bool on_attach() override;

  private:
    void connect_arena();
    void connect_run_manager();
    void finish_sprint_run(bool completed, std::string_view failure_reason);

    engine::Vector2 viewport_size_;
    SprintArena* arena_ = nullptr;
    SprintBackground* background_ = nullptr;
    SprintRunManager* run_manager_ = nullptr;
    engine::Json cosmetics_ = engine::Json::object();
    // True while a run is given up: its result stays here instead of going on.
    bool abandoning_ = false;
    std::optional<RunResult> last_abandoned_result_;
};

}  // namespace zenvar
