/*
 * Pins the tuning records from two sides: the packaged JSON files must load and equal the structs'
 * own defaults, and the readers must survive bad input. Records are compared through to_json(), so
 * one comparison covers each exported field. The sampling tests build a DifficultyProfile in code
 * and need no file.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/data/difficulty_profile.h"
#include "src/data/game_balance.h"

namespace zenvar {
namespace {

// Ends in a slash because the file names are appended directly.
const std::string DATA_DIR = std::string(ZENVAR_SOURCE_DIR) + "/data/";

TEST(TuningData, PackagedRecordsHoldTheDefaults) {
    const GameBalanceLoad balance = load_game_balance(DATA_DIR + "game_balance.json");
    ASSERT_TRUE(balance.ok) << balance.error;
    EXPECT_EQ(balance.balance.to_json(), GameBalance{}.to_json());
    const DifficultyProfileLoad profile =
        load_difficulty_profile(DATA_DIR + "difficulty_profile.json");
    ASSERT_TRUE(profile.ok) << profile.error;
    EXPECT_EQ(profile.profile.to_json(), DifficultyProfile{}.to_json());
}

TEST(TuningData, MissingOrBrokenFilesGiveDefaultsAndAnError) {
    const GameBalanceLoad missing = load_game_balance(DATA_DIR + "no_such_file.json");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
    // A failed load still hands back a complete record, so a caller that goes on without the file
    // plays with the defaults.
    EXPECT_EQ(missing.balance.to_json(), GameBalance{}.to_json());
}

TEST(TuningData, BalanceReadingCleansValues) {
    // Fields are judged one by one: the usable 300 survives beside a zero, a text, two ratios that
    // are not accepted and a negative scale.
    const GameBalance b = GameBalance::from_json(engine::Json::parse(
        R"({"gravity": 0, "jump_velocity": "fast", "camera_follow_screen_ratio": 0.9,
            "reachability_safety": 0.1, "meters_per_pixel": -1, "horizontal_max_speed": 300})"));
    EXPECT_EQ(b.gravity, 1850.0);
    EXPECT_EQ(b.jump_velocity, 880.0);
    EXPECT_EQ(b.camera_follow_screen_ratio, 0.48);
    EXPECT_EQ(b.reachability_safety, 0.50);
    EXPECT_EQ(b.meters_per_pixel, 0.12);
    EXPECT_EQ(b.horizontal_max_speed, 300.0);
    // Jump height is v²/(2g): 880² / (2 · 1850) = 209.297.
    EXPECT_NEAR(GameBalance{}.highest_bounce_px(), 209.30, 0.005);
}

TEST(DifficultyProfileSample, FollowsTheWorkedValues) {
    const DifficultyProfile p;
    struct Row {
        double h, difficulty, gap_min, gap_max, width_min, width_max, special;
    };
    // The rows fit a smoothstep from 80 m to 1500 m. At 500 m t = 420/1420 = 0.296, 3t² - 2t³ =
    // 0.2107, and gap_min = 104 + 42 · 0.2107 = 112.85.
    const Row rows[] = {
        {-50, 0, 104, 130, 140, 190, 0},       {0, 0, 104, 130, 140, 190, 0},
        {80, 0, 104, 130, 140, 190, 0},        {500, 0.21, 112.85, 139.69, 125.67, 174.83, 0.13},
        {790, 0.50, 125, 153, 106, 154, 0.23}, {1000, 0.72, 134.05, 162.91, 91.36, 138.49, 0.30},
        {1500, 1, 146, 176, 72, 118, 0.46},    {9000, 1, 146, 176, 72, 118, 0.46},
    };
    for (const Row& r : rows) {
        const DifficultySample s = p.sample(r.h);
        EXPECT_NEAR(s.difficulty, r.difficulty, 0.005) << r.h;
        EXPECT_NEAR(s.gap_min, r.gap_min, 0.005) << r.h;
        EXPECT_NEAR(s.gap_max, r.gap_max, 0.005) << r.h;
        EXPECT_NEAR(s.width_min, r.width_min, 0.005) << r.h;
        EXPECT_NEAR(s.width_max, r.width_max, 0.005) << r.h;
        EXPECT_NEAR(s.special_chance, r.special, 0.005) << r.h;
    }
    EXPECT_EQ(p.sample(790).difficulty, 0.5);
    // Specials rise in a straight line from 90 m to 1500 m, without the easing of the other
    // values.
    EXPECT_NEAR(p.sample(790).special_chance, 700.0 / 1410.0 * 0.46, 1e-12);
    // The gap curve has started moving at 85 m while specials have not.
    EXPECT_GT(p.sample(85).gap_min, 104.0);
    EXPECT_EQ(p.sample(90).special_chance, 0.0);
}

TEST(DifficultyProfileSample, EqualCurveHeightsAreAStepNotADivisionByZero) {
    DifficultyProfile p;
    // With all three heights equal both ramps have zero length; the shared height itself already
    // counts as the far side.
    p.easy_until_m = 500;
    p.full_difficulty_at_m = 500;
    p.first_special_at_m = 500;
    const DifficultySample below = p.sample(499.9);
    const DifficultySample at = p.sample(500);
    EXPECT_EQ(below.difficulty, 0.0);
    EXPECT_EQ(below.gap_min, 104.0);
    EXPECT_EQ(below.special_chance, 0.0);
    EXPECT_EQ(at.difficulty, 1.0);
    EXPECT_EQ(at.gap_max, 176.0);
    EXPECT_EQ(at.special_chance, 0.46);
}

}  // namespace
}  // namespace zenvar
