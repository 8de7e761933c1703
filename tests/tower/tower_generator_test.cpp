/*
 * Plays seeded courses through the tower generator and compares them with draws repeated by hand,
 * with a stored text and with each other, since one seed has to give one course. A run begins with
 * start_run, which places the start platform and, for a height above zero, first skips ahead along
 * the same course. The later tests work on the live column with maintain, rebase_origin and
 * clear_tower. The y axis points down, so climbing lowers y, and one pixel counts as 0.12 m.
 */
#include "src/tower/tower_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "src/tower/moving_tower_platform.h"
#include "src/tower/tower_platform.h"
#include "tests/tower/tower_fixture.h"

namespace zenvar {
namespace {

using testing::TowerScene;

constexpr double START_X = 360.0;
constexpr double START_Y = 1110.0;

// Each call starts a new run, so one scene can serve several seeds in turn. The start platform and
// the platforms passed over by a start height are not in the result.
std::vector<GeneratedPlatform> course(TowerScene& scene, int64_t seed, int count,
                                      int64_t start_height = 0) {
    scene.generator->start_run(seed, {START_X, START_Y}, start_height);
    std::vector<GeneratedPlatform> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(scene.generator->generate_next_platform(false));
    }
    return out;
}

// Six decimals hide differences far below a millionth. The gap is left out, as it shows in the y
// of neighbouring lines.
std::string describe(const GeneratedPlatform& p) {
    char line[160];
    std::snprintf(line, sizeof line, "%s %.6f %.6f %.6f %.6f",
                  std::string(platform_kind_name(p.kind)).c_str(), p.position.x, p.position.y,
                  p.width, p.phase);
    return line;
}

TEST(TowerGenerator, FirstPlatformDrawsGapWidthSpecialRollThenX) {
    TowerScene scene;
    const auto first = course(scene, 77, 1);
    ASSERT_EQ(first.size(), 1u);
    const GeneratedPlatform p = first[0];
    // A second random source with the same seed repeats the draws by hand. The comparisons below
    // are exact, so both the order of the draws and the form of the arithmetic count.
    engine::Rng r(77);
    const double gap = r.randf_range(104.0, 130.0);
    const double width = r.randf_range(140.0, 190.0);
    r.randf_range(0.0, 1.0);  // special roll; the chance is 0 at the bottom: no kind roll
    // From the 280 px start platform the whole strip between the side margins is in reach.
    const double lower = 34.0 + width / 2.0;
    const double upper = 720.0 - 34.0 - width / 2.0;
    const double candidate = r.randf_range(lower, upper);
    // The drawn x is pulled 6 % of the way back to the previous platform: a candidate of 500
    // becomes 500 + (360 - 500) * 0.06 = 491.6.
    const double x = candidate + (START_X - candidate) * 0.06;
    EXPECT_EQ(p.gap, gap);
    EXPECT_EQ(p.width, width);
    EXPECT_EQ(p.position.x, x);
    EXPECT_EQ(p.position.y, START_Y - gap);
    EXPECT_EQ(p.kind, PlatformKind::NORMAL);
    // Equal states prove that nothing else was drawn; one extra draw would shift the rest of the
    // course.
    EXPECT_EQ(scene.generator->rng().state(), r.state());
}

// Frozen from this generator after its draw order was checked; any change to the course of a
// seed breaks ghosts and the server's replay.
TEST(TowerGenerator, FirstFiftyPlatformsMatchTheGoldenCourse) {
    const std::string path = std::string(ZENVAR_SOURCE_DIR) + "/tests/tower/golden_course.txt";
    std::ostringstream actual;
    // Each seed runs twice in the same scene, so state left over from the first run would show as
    // a difference.
    for (const int64_t seed : {int64_t{1}, int64_t{20260101}, int64_t{-987654321}}) {
        TowerScene scene;
        actual << "seed " << seed << "\n";
        for (const GeneratedPlatform& p : course(scene, seed, 50)) {
            actual << describe(p) << "\n";
        }
        // From a quick start high enough that special platforms are in play.
        actual << "seed " << seed << " from 1200 m\n";
        for (const GeneratedPlatform& p : course(scene, seed, 50, 1200)) {
            actual << describe(p) << "\n";
        }
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "missing " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual.str(), expected.str());
}

TEST(TowerGenerator, SameSeedSameCourseOtherWidthOtherCourse) {
    TowerScene a;
    TowerScene b;
    const auto ca = course(a, 4242, 400);
    const auto cb = course(b, 4242, 400);
    for (size_t i = 0; i < ca.size(); ++i) {
        ASSERT_EQ(describe(ca[i]), describe(cb[i])) << i;
    }
    b.generator->configure(b.balance, b.profile, 540.0);
    const auto narrow = course(b, 4242, 5);
    EXPECT_NE(describe(narrow[0]), describe(ca[0]));
}

TEST(TowerGenerator, EveryGapAndStepIsWithinReach) {
    const GameBalance balance;
    const double cap = 0.78 * balance.highest_bounce_px();
    EXPECT_NEAR(cap, 163.25, 0.005);
    for (const int64_t seed : {3, 5, 8}) {
        TowerScene scene;
        const auto platforms = course(scene, seed, 3000);
        double last_x = START_X;
        double last_w = 280.0;
        for (const GeneratedPlatform& p : platforms) {
            ASSERT_LE(p.gap, cap + 1e-9);
            ASSERT_GE(p.gap, 104.0 - 1e-9);
            const double v = balance.jump_velocity;
            const double g = balance.gravity;
            // Time until a player leaving at v comes back down to the height of the gap: the later
            // root of gap = v t - g t^2 / 2. The max keeps the argument of sqrt from going
            // negative.
            const double t = (v + std::sqrt(std::max(v * v - 2 * g * p.gap, 0.0))) / g;
            // Only 72 % of the top speed is counted on. Half of both widths is added because
            // centres are compared while landing on an edge is enough, less 24 px. The reach does
            // not fall below 72 px.
            double reach = std::max(
                72.0, balance.horizontal_max_speed * t * 0.72 + (last_w + p.width) / 2.0 - 24.0);
            // A moving platform has to lie 76 px closer. From the 72 px floor this gives -4, which
            // the max below turns into 0, so the platform would need the same x as the last one.
            if (p.kind == PlatformKind::MOVING) {
                reach -= 76.0;
            }
            ASSERT_LE(std::fabs(p.position.x - last_x), std::max(reach, 0.0) + 1e-9) << seed;
            ASSERT_GE(p.position.x - p.width / 2.0, 34.0 - 1e-9);
            ASSERT_LE(p.position.x + p.width / 2.0, 720.0 - 34.0 + 1e-9);
            last_x = p.position.x;
            last_w = p.width;
        }
        EXPECT_GT(platforms.back().generated_height_m, 3000 * 104 * 0.12);
    }
}

TEST(TowerGenerator, QuickStartContinuesTheCourseFromTheGround) {
    struct Case {
        int64_t start_height_m;
        double y_tolerance;  // beyond about 5890 m the fast-forward rebases its coordinates
    };
    for (const Case c : {Case{1000, 0.0}, Case{7000, 1e-6}, Case{13000, 1e-6}}) {
        TowerScene ground;
        const auto from_ground = course(ground, 99, 2000);
        // The first platform at or above the start height has index k, so k + 1 platforms are
        // drawn. The search stays inside the vector: steps of at least 104 px, or 12.48 m, reach
        // 13000 m after about 1042 platforms, and the 199 compared after that still fit into 2000.
        size_t k = 0;  // the last platform the fast-forward generates
        while (from_ground[k].generated_height_m < static_cast<double>(c.start_height_m)) {
            ++k;
        }

        TowerScene quick;
        const engine::Vector2 start =
            quick.generator->start_run(99, {START_X, START_Y}, c.start_height_m);
        EXPECT_EQ(quick.generator->generated_platform_count(), static_cast<int64_t>(k + 1));
        EXPECT_EQ(start.x, from_ground[k].position.x);
        const auto live = quick.generator->platforms();
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(live[0]->kind(), PlatformKind::NORMAL);
        EXPECT_EQ(live[0]->platform_width(), std::max(from_ground[k].width, 220.0));
        // The fast-forward may move the origin in steps of 40000 px, so the two y values differ by
        // a whole multiple of that, which is zero at 1000 m.
        const double shift = start.y - from_ground[k].position.y;  // the local rebases
        EXPECT_EQ(std::fmod(std::round(shift), 40000.0), 0.0);
        if (c.y_tolerance == 0.0) {
            EXPECT_EQ(shift, 0.0);
        }

        // The flag differs from the one in course, yet the same values have to come out. Only y
        // gets a tolerance, because adding and removing large offsets costs some rounding.
        for (size_t i = k + 1; i < k + 200; ++i) {
            const GeneratedPlatform q = quick.generator->generate_next_platform(true);
            const GeneratedPlatform& g = from_ground[i];
            ASSERT_EQ(q.kind, g.kind) << i;
            ASSERT_EQ(q.gap, g.gap) << i;
            ASSERT_EQ(q.width, g.width) << i;
            ASSERT_EQ(q.position.x, g.position.x) << i;
            ASSERT_EQ(q.phase, g.phase) << i;
            ASSERT_EQ(q.generated_height_m, g.generated_height_m) << i;
            ASSERT_NEAR(q.position.y - shift, g.position.y, c.y_tolerance) << i;
        }
    }
}

TEST(TowerGenerator, QuickStartPlatformReplacesASpecialOneWithAStillWideOne) {
    // Find a seed and height where the last generated platform is small or moving.
    TowerScene ground;
    for (int64_t seed = 1; seed < 200; ++seed) {
        const auto platforms = course(ground, seed, 400);
        for (size_t i = 100; i < platforms.size(); ++i) {
            const GeneratedPlatform& p = platforms[i];
            const double prev = platforms[i - 1].generated_height_m;
            // The lowest whole metre above the previous platform: between platforms at 1250.4 m
            // and 1266 m it is 1251, so the fast-forward passes the first and stops on the second.
            const double start = std::floor(prev) + 1.0;
            if (p.kind == PlatformKind::NORMAL || p.kind == PlatformKind::BREAKING ||
                start > p.generated_height_m) {
                continue;
            }
            TowerScene quick;
            const engine::Vector2 at =
                quick.generator->start_run(seed, {START_X, START_Y}, static_cast<int64_t>(start));
            EXPECT_EQ(at.x, p.position.x);
            const auto live = quick.generator->platforms();
            ASSERT_EQ(live.size(), 1u);
            EXPECT_EQ(live[0]->kind(), PlatformKind::NORMAL);
            EXPECT_EQ(live[0]->platform_width(), std::max(p.width, 220.0));
            // The platform under the player is widened to at least 220 px, but the generator keeps
            // the drawn width. The reach of the next platform depends on it, so the widened value
            // could turn the course away from that of a ground start.
            EXPECT_EQ(quick.generator->last_platform_width(), p.width);
            return;
        }
    }
    FAIL() << "no small or moving platform found to start on";
}

TEST(TowerGenerator, GroundStartAndMissingTuning) {
    TowerScene scene;
    for (const int64_t h : {int64_t{0}, int64_t{-50}}) {
        EXPECT_EQ(scene.generator->start_run(1, {360, 1110}, h), (engine::Vector2{360, 1110}));
        const auto live = scene.generator->platforms();
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(live[0]->platform_width(), 280.0);
        EXPECT_EQ(scene.generator->generated_platform_count(), 0);
    }
    // Without a balance the start height of 500 m has no effect and maintain adds nothing to the
    // start platform.
    scene.generator->configure(nullptr, scene.profile, 720.0);
    EXPECT_EQ(scene.generator->start_run(1, {360, 1110}, 500), (engine::Vector2{360, 1110}));
    scene.generator->maintain(0.0, 1280.0);
    EXPECT_EQ(scene.generator->platforms().size(), 1u);
    EXPECT_EQ(scene.generator->generated_platform_count(), 0);
}

TEST(TowerGenerator, MaintainSpawnsAtMostFortyPerCallAndPrunesBelowTheScreen) {
    TowerScene scene;
    scene.generator->start_run(5, {360, 1110});
    // Forty gaps of at most 163.25 px climb 6530 px, nowhere near this camera, so the limit per
    // call ends the work. The count runs on and includes platforms already removed.
    scene.generator->maintain(-100000.0, 1280.0);  // the camera far above the column
    EXPECT_EQ(scene.generator->generated_platform_count(), 40);
    scene.generator->maintain(-100000.0, 1280.0);
    EXPECT_EQ(scene.generator->generated_platform_count(), 80);
    // Everything spawned so far is far below that camera and was removed.
    EXPECT_TRUE(scene.generator->platforms().empty());
    EXPECT_EQ(scene.generator->child_count(), 0u);

    // A camera over the start: the column reaches spawn_buffer above the top of the screen.
    scene.generator->start_run(5, {360, 1110});
    scene.generator->maintain(640.0, 1280.0);
    const double top_target = 640.0 - 640.0 - 360.0;
    EXPECT_LE(scene.generator->highest_platform_y(), top_target);
    const auto live = scene.generator->platforms();
    EXPECT_GT(live.size(), 5u);
    // The last platform but one still lies below the target, so spawning stopped with the first
    // one to reach it.
    EXPECT_GT(live[live.size() - 2]->position().y, top_target);  // no more than needed
    for (TowerPlatform* p : live) {
        EXPECT_LE(p->position().y, 640.0 + 640.0 + 300.0);
    }
}

TEST(TowerGenerator, RebaseMovesPlatformsAndTheColumnTop) {
    TowerScene scene;
    scene.generator->start_run(5, {360, 1110});
    scene.generator->maintain(640.0, 1280.0);
    const double top = scene.generator->highest_platform_y();
    const auto live = scene.generator->platforms();
    ASSERT_FALSE(live.empty());
    const double first_y = live[0]->position().y;
    scene.generator->rebase_origin(40000.0);
    EXPECT_EQ(scene.generator->highest_platform_y(), top + 40000.0);
    EXPECT_EQ(live[0]->position().y, first_y + 40000.0);
    EXPECT_EQ(live[0]->collider().rect().get_center().y, first_y + 40000.0);
    scene.generator->rebase_origin(0.0);
    EXPECT_EQ(scene.generator->highest_platform_y(), top + 40000.0);
}

TEST(TowerGenerator, ClearTowerFreesEverythingAndStops) {
    TowerScene scene;
    scene.generator->start_run(5, {360, 1110});
    scene.generator->maintain(640.0, 1280.0);
    scene.generator->clear_tower();
    EXPECT_FALSE(scene.generator->is_running());
    EXPECT_EQ(scene.generator->child_count(), 0u);
    EXPECT_TRUE(scene.generator->platforms().empty());
    scene.generator->maintain(640.0, 1280.0);
    EXPECT_EQ(scene.generator->child_count(), 0u);
}

TEST(TowerGenerator, FastForwardSafetyLimitLogsAndStopsBelowTheHeight) {
    TowerScene scene;
    auto weak = std::make_shared<GameBalance>();
    weak->jump_velocity = 50.0;  // every gap is capped below a pixel
    scene.generator->configure(weak, scene.profile, 720.0);
    std::vector<std::string> errors;
    engine::Logger::instance().set_sink([&](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Error) {
            errors.emplace_back(m);
        }
    });
    scene.generator->start_run(5, {360, 1110}, 100);
    // The sink writes to a local vector, so it has to go before the test returns, and a failing
    // ASSERT returns at once.
    engine::Logger::instance().set_sink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Tower fast-forward safety limit reached before QUICK START height.");
    // At the usual smallest step of 12.48 m, 100 m takes 8.01 steps, hence 9 platforms; the limit
    // lies 1024 beyond that.
    EXPECT_EQ(scene.generator->generated_platform_count(), 9 + 1024);
    EXPECT_LT(scene.generator->generated_height_m(), 100.0);
    EXPECT_EQ(scene.generator->platforms().size(), 1u);
}

}  // namespace
}  // namespace zenvar
