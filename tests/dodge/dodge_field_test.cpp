#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/dodge/dodge_test_support.h"

namespace zenvar::test {
namespace {

using engine::Vector2;

constexpr double FAST = 12000.0;  // 200 px per tick

class DodgeField : public ArenaFixture {
  protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        arena->start_run(7, VIEWPORT);
    }
};

// Passing the craft at a given side offset, fast (one tick jumps from 100 px before it to
// 100 px past it) or slow: only the swept segment sees the fast pass; a slow pass that came
// within 34 px enters the near zone but scores nothing.
TEST_F(DodgeField, TheSweptSegmentHitsAt32PxAndCloseCallsScoreNoNearMiss) {
    struct Case {
        double offset;
        double speed;
        bool hit;
        bool near_miss;
    };
    const Case cases[] = {
        {31.0, FAST, true, false},   {32.0, FAST, true, false},  {33.0, FAST, false, false},
        {33.0, 300.0, false, false}, {50.0, 300.0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " speed " << c.speed);
        arena->start_run(7, VIEWPORT);
        hits = 0;
        near_misses.clear();
        const double lead = c.speed == FAST ? 100.0 : 200.0;
        straight_missile(SPAWN + Vector2(-lead, c.offset), {1.0, 0.0}, c.speed);
        ticks(c.speed == FAST ? 3 : 60);
        EXPECT_EQ(hits, c.hit ? 1 : 0);
        EXPECT_EQ(near_misses.size(), c.near_miss ? 1u : 0u);
        EXPECT_EQ(arena->active(), !c.hit);
    }
}

// A missile between 68 and 82 px is neither in nor out: the near miss waits until it is 82 px
// away again. Near misses within 2.6 s of field time build a combo; a later one starts again.
TEST_F(DodgeField, NearMissesWaitForTheExitRadiusAndBuildCombos) {
    // Straight up past the craft, 60 px to its side, at 120 px/s (2 px per tick).
    DodgeMissile* m = straight_missile(SPAWN + Vector2(60.0, 80.0), {0.0, -1.0}, 120.0);
    quiet_ticks(30);  // level with the craft, 60 px away: inside the near zone
    EXPECT_TRUE(m->near_zone_entered);
    quiet_ticks(40);
    ASSERT_EQ(near_misses.size(), 1u);
    EXPECT_EQ(near_misses[0], (NearMiss{1, 1}));
    EXPECT_TRUE(m->near_miss_registered);

    relaunch(*m, SPAWN + Vector2(-60.0, 80.0), {0.0, -1.0}, 120.0);
    quiet_ticks(55);  // 70 px above the line: between 68 and 82 px, not judged yet
    EXPECT_EQ(near_misses.size(), 1u);
    quiet_ticks(15);
    ASSERT_EQ(near_misses.size(), 2u);
    EXPECT_EQ(near_misses[1], (NearMiss{2, 2}));

    quiet_ticks(170);  // more than 2.6 s after the last near miss
    relaunch(*m, SPAWN + Vector2(60.0, 80.0), {0.0, -1.0}, 120.0);
    quiet_ticks(70);
    ASSERT_EQ(near_misses.size(), 3u);
    EXPECT_EQ(near_misses[2], (NearMiss{3, 1}));
    EXPECT_EQ(arena->best_near_miss_combo(), 2);
    EXPECT_EQ(hits, 0);
}

TEST_F(DodgeField, MissilesMeetingAtAnAngleExplodeAndSideBySideOnesPassThrough) {
    const Vector2 far = SPAWN + Vector2(0.0, -400.0);
    // Side by side, 40 degrees apart, overlapping: no collision.
    DodgeMissile* a = straight_missile(far, {1.0, 0.0}, 60.0);
    DodgeMissile* b =
        straight_missile(far + Vector2(0.0, 5.0), {std::cos(0.7), std::sin(0.7)}, 60.0);
    ticks(2);
    EXPECT_EQ(arena->get_active_missile_count(), 2);
    EXPECT_TRUE(device->vibrations_ms.empty());
    // Head-on through the same point: both explode in one tick, once.
    a->configure(far + Vector2(-30.0, 0.0), far + Vector2(30.0, 0.0), 600.0, 0.0, 0.0);
    b->configure(far + Vector2(30.0, 0.0), far + Vector2(-30.0, 0.0), 600.0, 0.0, 0.0);
    ticks(2);
    EXPECT_EQ(arena->get_active_missile_count(), 0);
    ASSERT_EQ(arena->explosions().size(), 1u);
    EXPECT_NEAR(arena->explosions()[0].position.x, far.x, 1.0);
    EXPECT_EQ(device->vibrations_ms, std::vector<int>{18});
}

TEST_F(DodgeField, AMissileThatExplodedInTheNearZoneScoresNoNearMiss) {
    const Vector2 p = SPAWN + Vector2(50.0, 0.0);
    DodgeMissile* a = straight_missile(p + Vector2(0.0, 40.0), {0.0, -1.0}, 30.0);
    DodgeMissile* b = straight_missile(p + Vector2(0.0, -40.0), {0.0, 1.0}, 30.0);
    quiet_ticks(10);
    EXPECT_TRUE(a->near_zone_entered);
    EXPECT_TRUE(b->near_zone_entered);
    quiet_ticks(50);  // 22 px apart, level with the craft
    EXPECT_EQ(arena->explosions().size(), 1u);
    quiet_ticks(60);
    EXPECT_TRUE(near_misses.empty());
}

// A hit on the first missile of the list ends the tick: the others do not move, no collision
// is examined, the craft stops, and the picture keeps its explosion and tint after stop().
TEST_F(DodgeField, AHitEndsTheTickAndFreezesThePictureUntilCleared) {
    arena->player_hit.connect([this] { arena->stop(); });
    straight_missile(SPAWN + Vector2(0.0, -40.0), {0.0, 1.0}, 600.0);
    const Vector2 far = SPAWN + Vector2(0.0, -500.0);
    DodgeMissile* c = straight_missile(far + Vector2(-5.0, 0.0), {1.0, 0.0}, 60.0);
    straight_missile(far + Vector2(5.0, 0.0), {-1.0, 0.0}, 60.0);
    const Vector2 before = c->position();
    tick();
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(arena->active());
    EXPECT_FALSE(arena->player()->is_active());
    EXPECT_EQ(c->position(), before);
    EXPECT_EQ(arena->get_active_missile_count(), 3) << "no collision checked in the hit's tick";
    EXPECT_EQ(device->vibrations_ms, std::vector<int>{80});
    ASSERT_EQ(arena->explosions().size(), 1u);
    EXPECT_NEAR(arena->hit_flash(), 0.32 - engine::SceneTree::PHYSICS_STEP_S, 1e-9);

    ticks(120);
    EXPECT_EQ(arena->explosions().size(), 1u) << "stopped: nothing ages";
    EXPECT_TRUE(arena->is_visible());
    arena->clear_arena();
    EXPECT_EQ(arena->get_active_missile_count(), 0);
    EXPECT_TRUE(arena->explosions().empty());
    EXPECT_EQ(arena->hit_flash(), 0.0);
    EXPECT_FALSE(arena->is_visible());
}

TEST_F(DodgeField, HapticsFollowTheRunTimeSettingAndCountAsOnWhenAbsent) {
    settings.set(DodgeArena::HAPTICS_SETTING, engine::Json(false));
    straight_missile(SPAWN + Vector2(0.0, -40.0), {0.0, 1.0}, 600.0);
    tick();
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(device->vibrations_ms.empty());
}

// A fifth indicator far from the others replaces the oldest; a launch within 104 px of one
// joins it, takes its colour and restarts its life.
TEST_F(DodgeField, LaunchIndicatorsMergeNearbyLaunchesAndKeepFourAtMost) {
    const Vector2 points[] = {{-52.0, 200.0}, {-52.0, 700.0}, {772.0, 200.0}, {772.0, 700.0}};
    for (const Vector2& p : points) {
        arena->launch_missile(p, SPAWN, 0);
        tick();
    }
    ASSERT_EQ(arena->launch_indicators().size(), 4u);
    EXPECT_EQ(arena->launch_indicators()[0].position, Vector2(34.0, 200.0));
    arena->launch_missile({-52.0, 260.0}, SPAWN, 1);
    ASSERT_EQ(arena->launch_indicators().size(), 4u);
    const DodgeArena::LaunchIndicator& joined = arena->launch_indicators()[0];
    EXPECT_EQ(joined.count, 2);
    EXPECT_EQ(joined.age, 0.0);
    EXPECT_EQ(joined.position, Vector2(34.0, 200.0));
    EXPECT_EQ(joined.color, DodgeMissile::look_of(1).indicator);

    arena->launch_missile({360.0, -52.0}, SPAWN, 2);
    ASSERT_EQ(arena->launch_indicators().size(), 4u);
    EXPECT_EQ(arena->launch_indicators()[0].position, Vector2(34.0, 200.0)) << "restarted";
    EXPECT_EQ(arena->launch_indicators()[3].position, Vector2(360.0, 158.0));
    for (const auto& i : arena->launch_indicators()) {
        EXPECT_NE(i.position, Vector2(34.0, 700.0)) << "the oldest was dropped";
    }
}

// At the live-missile limit a launch is refused without a draw: the generator is where it was.
TEST_F(DodgeField, TheLiveLimitRefusesLaunchesWithoutDrawing) {
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(arena->launch_missile({-52.0, 300.0 + 60.0 * i}, {-200.0, 300.0}, 0), nullptr);
    }
    const DodgeArena& a = *arena;
    EXPECT_EQ(arena->launch_missile({-52.0, 900.0}, SPAWN, 0), nullptr);
    EXPECT_EQ(a.get_active_missile_count(), 6);
    EXPECT_EQ(DodgeFieldRules::missile_limit_at(DodgeFieldRules::difficulty_at(0.0)), 6);
    EXPECT_EQ(DodgeFieldRules::missile_limit_at(DodgeFieldRules::difficulty_at(43.0)), 17);
    EXPECT_EQ(DodgeFieldRules::missile_limit_at(DodgeFieldRules::difficulty_at(200.0)), 28);
}

TEST_F(DodgeField, TheDifficultySnapshotFollowsTheCurve) {
    struct Row {
        double t;
        double d;
        int max_missiles;
    };
    const Row rows[] = {{0.0, 0.0, 6}, {46.0, 0.545, 18}, {92.0, 1.0, 28}};
    for (const Row& r : rows) {
        EXPECT_NEAR(DodgeFieldRules::difficulty_at(r.t), r.d, 1e-12) << r.t;
        EXPECT_EQ(DodgeFieldRules::missile_limit_at(DodgeFieldRules::difficulty_at(r.t)),
                  r.max_missiles);
    }
    const engine::Json s = arena->get_difficulty_snapshot();
    EXPECT_EQ(s["maxMissiles"], 6);
    EXPECT_DOUBLE_EQ(s["speed"].get<double>(), 235.0);
    EXPECT_DOUBLE_EQ(s["spawnInterval"].get<double>(), 1.46);
    EXPECT_EQ(s["capped"], false);
}

}  // namespace
}  // namespace zenvar::test
