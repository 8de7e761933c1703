#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/records/json.h"
#include "src/gameplay/event_session.h"

namespace engine {
class ProjectSettings;
}

namespace zenvar {

class DodgeArena;
class DodgeBackground;
class DodgeRunManager;

// The dodge ("DODGE") as the main controller drives it: the missile field with its craft
// below the world layer, the tactical backdrop in the background layer, and the dodge's run
// manager below this node. The camera stands on the view's centre, so field coordinates are
// screen pixels. A hit ends the run inside the physics tick that found it; near misses go to
// the run manager and the heads-up display, and each new zone of the backdrop is announced.
class DodgeSession : public EventSession {
  public:
    static constexpr std::string_view NODE_NAME = "DodgeSession";

    // The run-time settings hold the haptics switch the field reads before each vibration.
    explicit DodgeSession(const engine::ProjectSettings* settings = nullptr);
    ~DodgeSession() override;

    void set_viewport_size(engine::Vector2 size) override;

    void start_run(int64_t seed, const std::string& official_run_id,
                   const engine::Json& run_context) override;
    void step(double delta) override;
    void finish_run() override;
    void clear() override;

    int64_t ghost_progress() const override;
    engine::Vector2 figure_position() const override;

    void apply_online_profile(const engine::Json& cosmetics, const engine::Json& rewards) override;
    void apply_online_rewards(const engine::Json& rewards) override;

    DodgeArena* arena() const { return arena_; }
    DodgeBackground* background() const { return background_; }
    DodgeRunManager* run_manager() const { return run_manager_; }

  protected:
    RunLifecycle& lifecycle() const override;
    bool on_attach() override;

  private:
    void connect_arena();
    void connect_run_manager();
    void on_near_miss(int64_t total, int64_t combo);

    const engine::ProjectSettings* settings_;
    engine::Vector2 viewport_size_;
    DodgeArena* arena_ = nullptr;
    DodgeBackground* background_ = nullptr;
    DodgeRunManager* run_manager_ = nullptr;
    engine::Json cosmetics_ = engine::Json::object();
};

}  // namespace zenvar
