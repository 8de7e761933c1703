// The course a seed lays out: kinds by index, lanes and gaps from the seeded generator in a
// fixed order, checked against lists computed outside the game for two seeds.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "src/sprint/sprint_arena.h"
#include "src/sprint/sprint_obstacle.h"
#include "tests/sprint/sprint_test_support.h"

namespace zenvar::test {
namespace {

// Puts the course in the same text form that golden() returns, one line per obstacle, so a whole
// course is checked with a single string comparison.
std::string describe(const std::vector<SprintObstaclePlan>& course) {
    std::ostringstream out;
    // Seventeen significant digits tell any two doubles apart. With the default six, 24.123456 and
    // 24.123457 would both print as 24.1235 and a small drift would pass.
    out.precision(17);
    for (size_t i = 0; i < course.size(); ++i) {
        out << i << " " << course[i].kind << " " << course[i].distance_m << " " << course[i].lane
            << " " << course[i].safe_lane << "\n";
    }
    return out.str();
}

// Drops empty lines and lines starting with '#', and ends each kept line with one newline as
// describe() does. A file that can't be opened gives an empty string, because the first getline
// fails.
std::string golden(const std::string& name) {
    std::ifstream in(std::string(ZENVAR_SOURCE_DIR) + "/tests/sprint/" + name);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            out << line << "\n";
        }
    }
    return out.str();
}

class SprintGoldenCourse : public ::testing::TestWithParam<int64_t> {};

TEST_P(SprintGoldenCourse, MatchesTheListKeptForItsSeed) {
    const int64_t seed = GetParam();
    const std::string expected = golden("sprint_course_seed_" + std::to_string(seed) + ".txt");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(describe(SprintArena::plan_course(seed)), expected);
}

// A seed added here needs its own list, named sprint_course_seed_ plus the seed and .txt.
INSTANTIATE_TEST_SUITE_P(Seeds, SprintGoldenCourse, ::testing::Values(314159, 20260101));

// Each obstacle takes its lane (or open lane) draw first, if it has one, then its gap draw;
// a wide hurdle draws only its gap, so the lanes after it depend on the kinds before.
TEST(SprintCourse, DrawsALaneThenAGapPerObstacleAndOnlyAGapForAWideHurdle) {
    const int64_t seed = 77;
    // A second generator on the same seed replays the draws. It must be asked in the same order as
    // the course, since one draw too many or too few shifts every value after it.
    engine::Rng raw(seed);
    const std::vector<SprintObstaclePlan> course = SprintArena::plan_course(seed);
    ASSERT_GE(course.size(), 6u);
    double distance = 24.0;
    for (size_t i = 0; i < 6; ++i) {
        // Compared exactly, so the distance has to be summed gap by gap as below; adding in
        // another order could round differently.
        EXPECT_EQ(course[i].distance_m, distance) << i;
        if (i == 2) {
            EXPECT_EQ(course[i].lane, -1);
        } else if (i == 5) {
            EXPECT_EQ(course[i].lane, -1);
            // Index 5 is a gate: its lane stays -1 and the lane draw goes to the open lane
            // instead.
            EXPECT_EQ(course[i].safe_lane, raw.randi_range(0, 2));
        } else {
            EXPECT_EQ(course[i].lane, raw.randi_range(0, 2)) << i;
        }
        distance += raw.randf_range(12.5, 16.5);
    }
}

TEST(SprintCourse, KindsFollowTheIndexWithTheGateRuleFirst) {
    // Gates stand where index % 6 is 5, then wide hurdles where index % 5 is 2, then blocks where
    // index % 3 is 1, and hurdles elsewhere. Index 17 meets the first two rules and is a gate.
    const std::vector<std::string_view> kinds = {
        "HURDLE",      "BLOCK",       "WIDE_HURDLE", "HURDLE", "BLOCK",  "GATE",        "HURDLE",
        "WIDE_HURDLE", "HURDLE",      "HURDLE",      "BLOCK",  "GATE",   "WIDE_HURDLE", "BLOCK",
        "HURDLE",      "HURDLE",      "BLOCK",       "GATE",   "HURDLE", "BLOCK",       "HURDLE",
        "HURDLE",      "WIDE_HURDLE", "GATE",        "HURDLE", "BLOCK"};
    size_t shortest = 100;
    size_t longest = 0;
    for (int64_t seed = 0; seed < 400; ++seed) {
        const std::vector<SprintObstaclePlan> course = SprintArena::plan_course(seed);
        shortest = std::min(shortest, course.size());
        longest = std::max(longest, course.size());
        for (size_t i = 0; i < course.size(); ++i) {
            ASSERT_EQ(course[i].kind, kinds[i]) << "seed " << seed << " index " << i;
        }
        EXPECT_EQ(course.front().distance_m, 24.0);
        EXPECT_LT(course.back().distance_m, 342.0);
    }
    // With every gap at 16.5 m the 20th obstacle stands at 337.5 m. With every gap at 12.5 m the
    // 26th stands at 336.5 m, and a 27th would be at 349 m, past the limit of 342 m.
    EXPECT_GE(shortest, 20u);
    EXPECT_LE(longest, 26u);
}

class SprintCourseArena : public SprintArenaFixture {};

// Practice runs always get the course of 314159; a start builds the course afresh.
TEST_F(SprintCourseArena, EachStartBuildsTheSeedsCourseAsChildren) {
    arena->start_run(SprintArena::DEFAULT_COURSE_SEED, VIEWPORT);
    // Lets the first run get under way, so the second start has progress and obstacles to replace.
    ticks(200);
    arena->start_run(SprintArena::DEFAULT_COURSE_SEED, VIEWPORT);
    const std::vector<SprintObstaclePlan> plan =
        SprintArena::plan_course(SprintArena::DEFAULT_COURSE_SEED);
    // Obstacles kept from the first run would make this count too high.
    ASSERT_EQ(arena->obstacles().size(), plan.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        const SprintObstacle& o = *arena->obstacles()[i];
        EXPECT_EQ(o.obstacle_type(), plan[i].kind);
        EXPECT_EQ(o.course_distance_m(), plan[i].distance_m);
        EXPECT_EQ(o.lane(), plan[i].lane);
        EXPECT_EQ(o.safe_lane(), plan[i].safe_lane);
        EXPECT_FALSE(o.resolved());
        EXPECT_EQ(o.parent(), arena);
    }
    EXPECT_EQ(arena->progress_m(), 0.0);
    arena->clear_arena();
    EXPECT_TRUE(arena->obstacles().empty());
    EXPECT_FALSE(arena->is_visible());
}

}  // namespace
}  // namespace zenvar::test
