#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "src/gameplay/event_session.h"

namespace zenvar {

class ArcheryArena;
class ArcheryBackground;
class ArcheryRunManager;

// Archery ("ARCHERY") as the main controller drives it: the arena below the world layer, the
// archery backdrop in the background layer and the run manager below this node. The camera
// rests on the view's centre during a match. A match ends on the arena's match_finished;
// at the official time limit the match is stopped without a result.
class ArcherySession : public EventSession {
  public:
    static constexpr std::string_view NODE_NAME = "ArcherySession";

    ArcherySession();
    ~ArcherySession() override;

    void set_viewport_size(engine::Vector2 size) override;

    void start_run(int64_t seed, const std::string& official_run_id,
                   const engine::Json& run_context) override;
    void step(double delta) override;
    // Only the official time limit ends a match from outside: it is stopped without a result
    // and the session is back at READY, so the main controller opens the event home.
    void finish_run() override;
    void abandon_run() override;
    void clear() override;
    // The competition snapshot of the playing run: the arena's final-arrow goal.
    void configure_competition(const engine::Json& snapshot) override;

    int64_t ghost_progress() const override;
    engine::Vector2 figure_position() const override;
    void compensate_pause(int64_t duration_ms) override;

    void apply_online_profile(const engine::Json& cosmetics, const engine::Json& rewards) override;
    void apply_online_rewards(const engine::Json& rewards) override;

    // The wind seed of a run: the context's whole-number windSeed, else the run's seed.
    static int64_t wind_seed_of(const engine::Json& run_context, int64_t seed);

    ArcheryArena* arena() const { return arena_; }
    ArcheryRunManager* run_manager() const { return run_manager_; }
    ArcheryBackground* background() const { return background_; }

  protected:
    RunLifecycle& lifecycle() const override;
    bool on_attach() override;

  private:
    void connect_arena();
    void on_match_finished(const engine::Json& match_result);

    engine::Vector2 viewport_size_;
    ArcheryRunManager* run_manager_ = nullptr;
    ArcheryArena* arena_ = nullptr;
    ArcheryBackground* background_ = nullptr;
};

}  // namespace zenvar
