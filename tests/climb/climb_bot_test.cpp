// A bot plays the climb headless, wired the way the game runs it: the tower generator keeps
// the course filled around the camera, the climber moves in the fixed physics step with its
// steering read from the input actions, and after every frame the camera follows, the tower
// spawns and prunes, and the fall below the screen is judged. The bot only steers: toward the
// centre of the next platform above the one it last landed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_map.h"
#include "engine/physics/physics_world.h"
#include "src/data/difficulty_profile.h"
#include "src/data/game_balance.h"
#include "src/input/mobile_input.h"
#include "src/player/player_controller.h"
#include "src/tower/tower_generator.h"
#include "src/tower/tower_platform.h"

namespace zenvar {
namespace {

constexpr double FRAME_S = 1.0 / 60.0;
constexpr double VIEWPORT_WIDTH_PX = 720.0;
constexpr double VIEWPORT_HEIGHT_PX = 1280.0;
constexpr double START_LINE_ABOVE_BOTTOM_PX = 170.0;
constexpr double SPAWN_ABOVE_PLATFORM_PX = 58.0;
constexpr double TARGET_HEIGHT_M = 150.0;
constexpr int MAX_FRAMES = 60 * 90;
// Full steering until the climber is this close to the target's centre, proportional inside.
constexpr double STEER_FULL_BEYOND_PX = 24.0;

// The climb as the game's frame loop drives it, with a bot on the steering actions.
class BotClimb {
  public:
    BotClimb(int64_t seed, std::shared_ptr<const GameBalance> balance,
             std::shared_ptr<const DifficultyProfile> profile)
        : balance_(std::move(balance)), profile_(std::move(profile)) {
        tree_.add_service(std::make_unique<engine::PhysicsWorld>());
        generator_ = tree_.root()->make_child<TowerGenerator>();
        generator_->configure(balance_, profile_, VIEWPORT_WIDTH_PX);
        input_ = tree_.root()->make_child<MobileInput>();
        input_->set_input_map(&actions_);
        player_ = tree_.root()->make_child<PlayerController>();
        player_->configure(balance_, input_, VIEWPORT_WIDTH_PX);
        player_->landed_on_platform.connect([this](engine::Node* node) { on_landed(node); });

        const engine::Vector2 base{VIEWPORT_WIDTH_PX / 2.0,
                                   VIEWPORT_HEIGHT_PX - START_LINE_ABOVE_BOTTOM_PX};
        const engine::Vector2 start = generator_->start_run(seed, base, 0);
        start_y_ = start.y;
        standing_y_ = start.y;
        best_y_ = start.y;
        camera_y_ = start.y - (base.y - VIEWPORT_HEIGHT_PX / 2.0);
        generator_->maintain(camera_y_, VIEWPORT_HEIGHT_PX);
        player_->reset_player({start.x, start.y - SPAWN_ABOVE_PLATFORM_PX});
        input_->clear();
        input_->set_enabled(true);
    }

    // One frame: the bot sets the steering, the tree steps, then the climb's frame step.
    // False once the climber has fallen below the screen.
    bool frame() {
        steer();
        tree_.step(FRAME_S);
        follow_camera();
        generator_->maintain(camera_y_, VIEWPORT_HEIGHT_PX);
        ++frames_;
        return player_->position().y <=
               camera_y_ + VIEWPORT_HEIGHT_PX / 2.0 + balance_->death_margin;
    }

    // Height of the highest platform landed on, above the start platform.
    double climbed_m() const { return (start_y_ - best_y_) * balance_->meters_per_pixel; }
    int frames() const { return frames_; }
    std::string describe() const {
        std::ostringstream out;
        out << "after " << frames_ << " frames at " << climbed_m() << " m: climber ("
            << player_->position().x << ", " << player_->position().y << "), camera y " << camera_y_
            << ", standing y " << standing_y_;
        return out.str();
    }

  private:
    void on_landed(engine::Node* node) {
        if (auto* platform = dynamic_cast<TowerPlatform*>(node)) {
            standing_y_ = platform->position().y;
            best_y_ = std::min(best_y_, standing_y_);
        }
    }

    // The lowest live platform above the one landed on last.
    const TowerPlatform* next_platform_above() const {
        const TowerPlatform* next = nullptr;
        for (const TowerPlatform* p : generator_->platforms()) {
            if (p->position().y < standing_y_ - 1.0 &&
                (next == nullptr || p->position().y > next->position().y)) {
                next = p;
            }
        }
        return next;
    }

    void steer() {
        actions_.release_all();
        const TowerPlatform* target = next_platform_above();
        if (target == nullptr) {
            return;
        }
        const double dx = target->position().x - player_->position().x;
        const double axis = std::clamp(dx / STEER_FULL_BEYOND_PX, -1.0, 1.0);
        if (axis < 0.0) {
            actions_.action_press(MobileInput::ACTION_LEFT, -axis);
        } else if (axis > 0.0) {
            actions_.action_press(MobileInput::ACTION_RIGHT, axis);
        }
    }

    // The camera rises toward the line that keeps the climber at the follow ratio of the
    // screen and never comes down.
    void follow_camera() {
        const double follow_line_px = balance_->camera_follow_screen_ratio * VIEWPORT_HEIGHT_PX;
        const double wanted = player_->position().y + VIEWPORT_HEIGHT_PX / 2.0 - follow_line_px;
        if (wanted < camera_y_) {
            const double weight = 1.0 - std::exp(-balance_->camera_smoothing * FRAME_S);
            camera_y_ += (wanted - camera_y_) * weight;
        }
    }

    // Declared before the tree, whose nodes refer to them until it is destroyed.
    engine::InputMap actions_ = engine::InputMap::with_default_actions();
    std::shared_ptr<const GameBalance> balance_;
    std::shared_ptr<const DifficultyProfile> profile_;
    engine::ManualClock clock_;
    engine::SceneTree tree_{clock_};
    TowerGenerator* generator_ = nullptr;
    MobileInput* input_ = nullptr;
    PlayerController* player_ = nullptr;
    double start_y_ = 0.0;
    double standing_y_ = 0.0;
    double best_y_ = 0.0;
    double camera_y_ = 0.0;
    int frames_ = 0;
};

class ClimbBotTest : public ::testing::TestWithParam<int64_t> {};

// On the packaged tuning, as the game plays it.
TEST_P(ClimbBotTest, SteeringToTheNextPlatformClimbsTheSeededCourse) {
    const std::string data_dir = std::string(ZENVAR_SOURCE_DIR) + "/data/";
    const GameBalanceLoad balance = load_game_balance(data_dir + "game_balance.json");
    ASSERT_TRUE(balance.ok) << balance.error;
    const DifficultyProfileLoad profile =
        load_difficulty_profile(data_dir + "difficulty_profile.json");
    ASSERT_TRUE(profile.ok) << profile.error;
    BotClimb climb(GetParam(), std::make_shared<GameBalance>(balance.balance),
                   std::make_shared<DifficultyProfile>(profile.profile));
    while (climb.climbed_m() < TARGET_HEIGHT_M && climb.frames() < MAX_FRAMES) {
        ASSERT_TRUE(climb.frame()) << "fell below the screen " << climb.describe();
    }
    EXPECT_GE(climb.climbed_m(), TARGET_HEIGHT_M) << climb.describe();
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, ClimbBotTest,
                         ::testing::Values(int64_t{1}, int64_t{424242}, int64_t{2026123101}));

}  // namespace
}  // namespace zenvar
