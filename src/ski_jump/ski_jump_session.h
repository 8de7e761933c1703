#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "src/gameplay/event_session.h"

namespace zenvar {

class SkiJumpArena;
class SkiJumpBackground;
class SkiJumpRunManager;

// The ski jump ("SKI_JUMP") as the main controller drives it: the arena below the world layer,
// the hill backdrop in the background layer and the run manager below this node. Every frame
// of a match it feeds the run manager and the backdrop from the arena and hands the ghost
// race the match distance; the arena's own end (the landing that ends the match) brings the
// result. Its lock, landing and take-off cues play from the arena's signals.
class SkiJumpSession : public EventSession {
  public:
    static constexpr std::string_view NODE_NAME = "SkiJumpSession";
    static constexpr std::string_view ARENA_NODE = "SkiJumpArena";

    SkiJumpSession();
    ~SkiJumpSession() override;

    void set_viewport_size(engine::Vector2 size) override;
    void start_run(int64_t seed, const std::string& official_run_id,
                   const engine::Json& run_context) override;
    void step(double delta) override;
    // At the official time limit: the match stops without a result and the run returns to
    // READY (nothing is shown or submitted).
    void finish_run() override;
    void abandon_run() override;
    void clear() override;

    int64_t ghost_progress() const override;
    engine::Vector2 figure_position() const override;
    void compensate_pause(int64_t duration_ms) override;
    void apply_online_profile(const engine::Json& cosmetics, const engine::Json& rewards) override;
    void apply_online_rewards(const engine::Json& rewards) override;

    SkiJumpArena* arena() const { return arena_; }
    SkiJumpBackground* background() const { return background_; }
    SkiJumpRunManager* run_manager() const { return run_manager_; }

  protected:
    RunLifecycle& lifecycle() const override;
    bool on_attach() override;

  private:
    void connect_arena();
    void connect_run_manager();
    void show_jump_state(const std::string& phase_name);

    engine::Vector2 viewport_size_;
    SkiJumpArena* arena_ = nullptr;
    SkiJumpBackground* background_ = nullptr;
    SkiJumpRunManager* run_manager_ = nullptr;
};

}  // namespace zenvar
