#pragma once

#include <memory>

#include "src/gameplay/event_session.h"

namespace zenvar {

struct DifficultyProfile;
struct GameBalance;
class PlayerController;
class RunManager;
class TowerGenerator;
class WorldBackground;

// The climb ("UP") as the main controller drives it: the tower course and the climber below
// the world layer, the climb sky in the background layer, and the climb's run manager below
// this node. Every frame of a run it feeds the run manager with the climber, follows the
// climber with the camera, rebases the world origin far up the tower and ends the run when
// the climber falls below the view.
//
// Climb coordinates are logical pixels of the view, y downward, so climbing lowers y.
class ClimbSession : public EventSession {
  public:
    // A climb's start platform is drawn this far above the bottom edge of the view.
    static constexpr double START_LINE_ABOVE_BOTTOM_PX = 170.0;
    // The climber starts this far above its start platform.
    static constexpr double SPAWN_ABOVE_PLATFORM_PX = 58.0;

    static constexpr std::string_view NODE_NAME = "ClimbSession";

    ClimbSession(std::shared_ptr<const GameBalance> balance,
                 std::shared_ptr<const DifficultyProfile> difficulty_profile);
    ~ClimbSession() override;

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

    PlayerController* player() const { return player_; }
    TowerGenerator* tower() const { return tower_; }
    RunManager* run_manager() const { return run_manager_; }
    WorldBackground* world_background() const { return world_background_; }

  protected:
    RunLifecycle& lifecycle() const override;
    bool on_attach() override;

  private:
    void create_player();
    void connect_run_manager();
    void update_camera(double delta);
    void maybe_rebase_world_origin();

    std::shared_ptr<const GameBalance> balance_;
    std::shared_ptr<const DifficultyProfile> difficulty_profile_;
    engine::Vector2 viewport_size_;
    TowerGenerator* tower_ = nullptr;
    PlayerController* player_ = nullptr;
    RunManager* run_manager_ = nullptr;
    WorldBackground* world_background_ = nullptr;
};

}  // namespace zenvar
