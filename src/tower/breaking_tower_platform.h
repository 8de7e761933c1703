#pragma once

#include <string>

#include "src/tower/tower_platform.h"

namespace zenvar {

// A platform that gives way: the first landing starts a short delay, then its collision goes
// off and it fades out while sinking, and finally frees itself. Later landings change nothing.
class BreakingTowerPlatform : public TowerPlatform {
  public:
    static constexpr double DEFAULT_BREAK_DELAY_S = 0.24;
    static constexpr double FADE_S = 0.32;
    static constexpr double SINK_PX = 34.0;

    enum class Stage { WHOLE, BREAKING, FALLING };

    explicit BreakingTowerPlatform(std::string name = "BreakingTowerPlatform");

    double break_delay() const { return break_delay_; }
    void set_break_delay(double seconds) { break_delay_ = seconds; }
    Stage stage() const { return stage_; }
    bool is_breaking() const { return stage_ != Stage::WHOLE; }

    void on_player_landed(engine::Node* player) override;
    // A platform caught mid-fade by a rebase is freed at once instead of finishing the fade.
    void rebase_origin(double shift_y) override;

    void enter_tree() override;
    void process(double delta) override;
    void draw(engine::Canvas& canvas) override;

  private:
    void start_fall();
    void advance_fall(double delta);

    double break_delay_ = DEFAULT_BREAK_DELAY_S;
    Stage stage_ = Stage::WHOLE;
    double stage_elapsed_s_ = 0.0;
    double fall_start_y_ = 0.0;
};

}  // namespace zenvar
