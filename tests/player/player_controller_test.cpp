/*
 * Runs PlayerController in a real scene tree with physics, input and platforms, one fixed frame at
 * a time, and checks how the climber bounces, steers, lands and hands its looks to figure and
 * trail. Held actions pass through MobileInput to the controller, and each landing comes back
 * through a signal into a list the tests read. The body moves only between reset_player and stop.
 * Screen y grows downwards, so going up means a smaller y and a negative speed.
 */
#include "src/player/player_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_router.h"
#include "engine/physics/physics_world.h"
#include "src/cosmetics/basic_trail.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/data/game_balance.h"
#include "src/input/mobile_input.h"
#include "src/player/player_visual.h"
#include "src/tower/breaking_tower_platform.h"
#include "src/tower/moving_tower_platform.h"
#include "src/tower/tower_platform.h"

namespace zenvar {
namespace {

// Speeds per step follow from this: 2700 px/s^2 adds 45 px/s a frame.
constexpr double FRAME_S = 1.0 / 60.0;

// The landing callback captures this, so a scene must stay at the address where it was built.
struct ClimbScene {
    ClimbScene() {
        tree.add_service(std::make_unique<engine::PhysicsWorld>());
        router = tree.add_service(std::make_unique<engine::InputRouter>());
        router->input_map() = engine::InputMap::with_default_actions();
        input = tree.root()->make_child<MobileInput>();
        input->set_enabled(true);
        player = tree.root()->make_child<PlayerController>();
        player->configure(balance, input, 720.0);
        player->landed_on_platform.connect([this](engine::Node* p) { landings.push_back(p); });
    }
    // Position and width are set before the platform joins the tree. The tree then owns it, and
    // the returned pointer keeps the concrete type for later checks.
    template <class T>
    T* platform(std::unique_ptr<T> p, engine::Vector2 at, double width) {
        p->set_position(at);
        p->set_platform_width(width);
        return tree.root()->add_child(std::move(p));
    }
    // Releases everything first, since left and right held together would cancel out. Strengths
    // are positive, so hold(-1.0) presses move_left with 1.0, and hold(0.0) leaves nothing
    // pressed.
    void hold(double axis) {
        router->input_map().release_all();
        if (axis < 0) {
            router->input_map().action_press("move_left", -axis);
        } else if (axis > 0) {
            router->input_map().action_press("move_right", axis);
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            tree.step(FRAME_S);
        }
    }
    engine::ManualClock clock;
    engine::SceneTree tree{clock};
    std::shared_ptr<GameBalance> balance = std::make_shared<GameBalance>();
    engine::InputRouter* router = nullptr;
    MobileInput* input = nullptr;
    PlayerController* player = nullptr;
    std::vector<engine::Node*> landings;
};

TEST(PlayerController, BouncesForEverToTheFullHeightOnAStillPlatform) {
    ClimbScene s;
    TowerPlatform* ground =
        s.platform(TowerPlatform::create(PlatformKind::NORMAL), {360, 1000}, 280);
    s.player->reset_player({360, 1000 - 58});
    // The platform's top lies 10 px above its position, and the body's centre rests half its
    // height above that.
    const double rest_y = 1000 - 10 - PlayerController::BODY_HALF_HEIGHT_PX;
    const double apex = GameBalance{}.highest_bounce_px();  // 209.3 px
    double highest = 1e9;
    for (int i = 0; i < 60 * 10; ++i) {
        s.tree.step(FRAME_S);
        highest = std::min(highest, s.player->position().y);
        ASSERT_LE(s.player->position().y, rest_y + 1e-9);
    }
    EXPECT_NEAR(rest_y - highest, apex, 1.0);
    // A jump at 880 px/s that rises 209.3 px means a gravity of 880 * 880 / 418.6 = 1850 px/s^2,
    // so one bounce takes 1760 / 1850 = 0.95 s. Ten seconds hold about ten, and 9 leaves room for
    // the first drop.
    EXPECT_GE(s.landings.size(), 9u);  // about one bounce every 0.95 s
    for (engine::Node* n : s.landings) {
        EXPECT_EQ(n, ground);
    }
    EXPECT_EQ(s.player->velocity().x, 0.0);
}

// A drop of about 3000 px is long enough to reach the limit of 1150 px/s, yet the bounce has the
// usual 880. The frame count ends the loop if no landing ever comes; at the limit the way takes
// about 2.6 s, far fewer than 600 frames.
TEST(PlayerController, LandingBouncesAtJumpVelocityHoweverFastTheFall) {
    ClimbScene s;
    s.platform(TowerPlatform::create(PlatformKind::NORMAL), {360, 1000}, 280);
    s.player->reset_player({360, -2000});
    while (s.landings.empty()) {
        s.tree.step(FRAME_S);
        ASSERT_LE(s.player->velocity().y, 1150.0);
        ASSERT_LT(s.tree.frame_count(), 600u);
    }
    EXPECT_EQ(s.player->velocity().y, -880.0);
}

TEST(PlayerController, SteeringAcceleratesDeceleratesWithoutOvershootAndClamps) {
    ClimbScene s;
    s.player->reset_player({360, 0});
    s.hold(1.0);
    std::vector<double> vx;
    for (int i = 0; i < 9; ++i) {
        s.tree.step(FRAME_S);
        vx.push_back(s.player->velocity().x);
    }
    EXPECT_NEAR(vx[0], 45.0, 1e-9);  // 2700 px/s^2 over one step
    EXPECT_NEAR(vx[6], 315.0, 1e-9);
    // Seven steps give 7 * 45 = 315. An eighth full step would give 360, so it is cut to 330.
    EXPECT_EQ(vx[7], 330.0);  // full speed after 0.122 s, never beyond
    EXPECT_EQ(vx[8], 330.0);

    // Reversing uses the acceleration.
    s.hold(-1.0);
    s.tree.step(FRAME_S);
    // 330 - 45 = 285. With the deceleration of 3400 px/s^2 it would be about 273.
    EXPECT_NEAR(s.player->velocity().x, 285.0, 1e-9);

    s.hold(1.0);
    s.frames(10);
    s.hold(0.0);
    std::vector<double> slowing;
    for (int i = 0; i < 7; ++i) {
        s.tree.step(FRAME_S);
        slowing.push_back(s.player->velocity().x);
        ASSERT_GE(slowing.back(), 0.0);
    }
    EXPECT_GT(slowing[4], 0.0);
    // Each step takes off 3400 / 60 = 56.7 px/s. Five steps leave 46.7, and a full sixth would
    // pass through zero to -10, so it must stop at exactly 0.
    EXPECT_EQ(slowing[5], 0.0);  // stops from full speed after 0.097 s
    EXPECT_EQ(slowing[6], 0.0);

    // Held into the side: the centre stops 24 px inside and the sideways speed is zeroed.
    s.hold(1.0);
    s.frames(120);
    EXPECT_EQ(s.player->position().x, 720.0 - 24.0);
    EXPECT_EQ(s.player->velocity().x, 0.0);
    s.hold(-1.0);
    s.frames(240);
    EXPECT_EQ(s.player->position().x, 24.0);
}

TEST(PlayerController, PassesUpThroughPlatformsAndLandsOnTheirTops) {
    ClimbScene s;
    TowerPlatform* ground =
        s.platform(TowerPlatform::create(PlatformKind::NORMAL), {360, 1000}, 280);
    // Only 150 px above the ground platform, less than the 209.3 px of a bounce, so the body gets
    // clear of its top by about 59 px before it falls back.
    TowerPlatform* above = s.platform(TowerPlatform::create(PlatformKind::NORMAL), {360, 850}, 280);
    s.player->reset_player({360, 1000 - 58});
    s.frames(120);
    ASSERT_GE(s.landings.size(), 2u);
    EXPECT_EQ(s.landings.front(), ground);  // the first fall ends on the lower one ...
    EXPECT_EQ(s.landings.back(), above);    // ... then the climber rose through the upper one
    EXPECT_LE(s.player->position().y, 850 - 10 - PlayerController::BODY_HALF_HEIGHT_PX + 1e-9);
}

TEST(PlayerController, BounceOffAMovingPlatformCarriesItsSpeed) {
    ClimbScene s;
    auto moving = std::make_unique<MovingTowerPlatform>();
    moving->configure_motion(72.0, 0.0);
    MovingTowerPlatform* p = s.platform(std::move(moving), {360, 1000}, 200);
    // Drop onto it while it swings at about full speed through its centre.
    s.player->reset_player({360, 1000 - 10 - 24 - 0.1});
    s.tree.step(FRAME_S);
    ASSERT_EQ(s.landings.size(), 1u);
    EXPECT_EQ(s.landings[0], p);
    // Read before the next step, because the platform's speed changes as it swings.
    const double platform_speed = p->collider().surface_velocity().x;
    EXPECT_GT(platform_speed, 150.0);
    const double x_before = s.player->position().x;
    s.tree.step(FRAME_S);
    // Carried with the platform for the step it leaves, then its speed is added (and the
    // deceleration starts bringing it back to the steering speed).
    EXPECT_GT(s.player->velocity().x, platform_speed - 3400.0 * FRAME_S - 1.0);
    // Even at 150 px/s one frame carries the climber 2.5 px.
    EXPECT_GT(s.player->position().x - x_before, 2.0);
}

TEST(PlayerController, BreakingPlatformGetsEveryLandingAndStopsCarryingAfterTheDelay) {
    ClimbScene s;
    BreakingTowerPlatform* p =
        s.platform(std::make_unique<BreakingTowerPlatform>(), {360, 1000}, 200);
    s.player->reset_player({360, 1000 - 58});
    while (s.landings.empty()) {
        s.tree.step(FRAME_S);
    }
    EXPECT_EQ(s.player->velocity().y, -880.0);
    EXPECT_TRUE(p->is_breaking());
    // 15 frames are 0.25 s, by which time the collider must be off. The 90 frames after that
    // outlast a whole bounce of 0.95 s, so the climber is back at the platform's height and past
    // it.
    s.frames(15);
    EXPECT_FALSE(p->collider().is_enabled());
    // The climber comes back down and falls through where the platform was.
    s.frames(90);
    EXPECT_EQ(s.landings.size(), 1u);
    EXPECT_GT(s.player->position().y, 1100.0);
}

TEST(PlayerController, InactiveOrUnconfiguredBodiesStayStill) {
    ClimbScene s;
    // Moving the node does not start it: without reset_player there is no gravity.
    s.player->set_position({100, 100});
    s.frames(10);
    EXPECT_EQ(s.player->position(), (engine::Vector2{100, 100}));
    s.player->reset_player({100, 100});
    s.frames(10);
    EXPECT_GT(s.player->position().y, 100.0);
    s.player->stop();
    const engine::Vector2 at = s.player->position();
    s.frames(10);
    EXPECT_EQ(s.player->position(), at);
    EXPECT_EQ(s.player->velocity(), (engine::Vector2{}));
    s.player->rebase_origin(40000.0);
    EXPECT_EQ(s.player->position().y, at.y + 40000.0);
}

TEST(PlayerController, KeepsCopiesOfTheLooks) {
    ClimbScene s;
    engine::Json loadout = engine::Json::parse(R"({"skinColor":"#ffcc00","skinFxTier":2})");
    s.player->apply_online_profile(loadout, engine::Json::parse(R"({"worldKingActive":true})"));
    // Changes the caller's object after the call, which would show through if the controller kept
    // a reference. Later the empty rewards clear the flags but leave the cosmetics in place.
    loadout["skinColor"] = "#000000";
    EXPECT_EQ(s.player->equipped_cosmetics()["skinColor"], "#ffcc00");
    s.player->apply_online_rewards(engine::Json::object());
    EXPECT_EQ(s.player->equipped_cosmetics()["skinFxTier"], 2);
    EXPECT_TRUE(s.player->reward_flags().empty());
}

TEST(PlayerController, TrailRecordsFromEachStartFreezesAtStopAndFollowsRebases) {
    ClimbScene s;
    BasicTrail* trail = s.player->trail();
    ASSERT_EQ(s.player->find_child("BasicTrail"), trail);
    EXPECT_FALSE(trail->is_active());
    s.frames(5);
    EXPECT_TRUE(trail->points().empty());

    s.player->reset_player({360, 600});
    EXPECT_TRUE(trail->is_active());
    s.frames(40);  // falling with nothing below
    // A copy, because the trail's own points are compared with it after the stop and after the
    // rebase.
    const std::vector<engine::Vector2> recorded = trail->points();
    ASSERT_GE(recorded.size(), 3u);
    EXPECT_EQ(recorded.back().x, 360.0);

    s.player->stop();
    EXPECT_FALSE(trail->is_active());
    // Moves the stopped player, so a trail that still recorded would gain a point far from the
    // others.
    s.player->set_position({100, 100});
    s.frames(5);
    EXPECT_EQ(trail->points(), recorded);

    s.player->rebase_origin(40000.0);
    for (size_t i = 0; i < recorded.size(); ++i) {
        EXPECT_EQ(trail->points()[i].y, recorded[i].y + 40000.0);
    }
    s.player->reset_player({360, 600});
    EXPECT_TRUE(trail->points().empty());
}

TEST(PlayerController, HandsTheLooksToFigureAndTrail) {
    ClimbScene s;
    PlayerVisual* figure = s.player->visual();
    ASSERT_EQ(s.player->find_child("Visual"), figure);
    const engine::Json loadout =
        engine::Json::parse(R"({"bodyColor":"#204060","trail":"trail_ember","trailWidth":20})");
    s.player->apply_online_profile(
        loadout,
        engine::Json::parse(R"({"worldKingActive":true,"countryChampionAuraActive":true})"));
    EXPECT_EQ(figure->body_color(), rgb_hex(0x204060));
    EXPECT_TRUE(figure->world_king_active());
    EXPECT_TRUE(figure->country_champion_active());
    EXPECT_EQ(s.player->trail()->trail_id(), "trail_ember");
    EXPECT_TRUE(s.player->trail()->king_active());
    // The king look overrides the width of 20 from the loadout without losing it: below, the width
    // is 20 again although no loadout is sent a second time.
    EXPECT_DOUBLE_EQ(s.player->trail()->line_width(), BasicTrail::KING_WIDTH_PX);

    // Only the champion flag: the figure shows it, the trail has no king look.
    s.player->apply_online_rewards(engine::Json::parse(R"({"countryChampionAuraActive":true})"));
    EXPECT_FALSE(figure->world_king_active());
    EXPECT_TRUE(figure->country_champion_active());
    EXPECT_EQ(figure->body_color(), rgb_hex(0x204060));
    EXPECT_FALSE(s.player->trail()->king_active());
    EXPECT_DOUBLE_EQ(s.player->trail()->line_width(), 20.0);
}

}  // namespace
}  // namespace zenvar
