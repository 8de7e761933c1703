/*
 * Pins the rules of the ski jump to fixed numbers, calling them as plain functions without a scene
 * or a clock. The rules form a chain: the speed lock's quality sets the run-in's length and so the
 * perfect take-off, and both qualities set the flight's length and so the perfect landing. The
 * errors of the three locks then become distance penalties, and the distance decides where the
 * drawn flight path ends. A changed constant early in the chain therefore moves the expected
 * values after it.
 */
#include "src/ski_jump/ski_jump_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace zenvar {
namespace {

namespace rules = ski_jump;

// The three locks' offsets, errors, quality clamps and grades, with their ties and limits.
TEST(SkiJumpRules, TimingLocksTheirTiesAndQualityClamps) {
    struct Case {
        const char* what;
        char stage;  // 'S' speed, 'T' take-off, 'L' landing
        int64_t timestamp_ms;
        bool automatic;
        int64_t offset_ms;
        double quality;
    };
    // Take-off after a perfect speed lock at 325 ms: perfect at 325 + 500 + 1500 = 2325.
    // Landing after a take-off at 2325 with a 10.7 s flight: perfect at 2825 + 9202 = 12027.
    const Case cases[] = {
        {"the first perfect speed moment", 'S', 325, false, 0, 1.0},
        {"a sweep later", 'S', 975, false, 0, 1.0},
        {"just early of the second moment", 'S', 974, false, -1, 1.0 - 1.0 / 325.0},
        {"650 ties to the moment of its cycle", 'S', 650, false, 325, 0.05},
        {"1300 ties to the next cycle's moment", 'S', 1300, false, -325, 0.05},
        {"1950 ties back to 1625", 'S', 1950, false, 325, 0.05},
        {"the very start", 'S', 0, false, -325, 0.05},
        {"quality floor near a tie", 'S', 640, false, 315, 0.05},
        {"quality above the floor", 'S', 600, false, 275, 1.0 - 275.0 / 325.0},
        {"perfect take-off", 'T', 2325, false, 0, 1.0},
        {"take-off 65 ms late", 'T', 2390, false, 65, 0.9},
        {"take-off far early floors", 'T', 1500, false, -825, 0.05},
        {"automatic take-off is capped", 'T', 2390, true, 65, 0.25},
        {"automatic take-off below the cap", 'T', 2825, true, 500, 1.0 - 500.0 / 650.0},
        {"perfect landing", 'L', 12027, false, 0, 1.0},
        {"landing 100 ms early", 'L', 11927, false, -100, 0.8},
        {"landing 600 ms late floors at 0", 'L', 12627, false, 600, 0.0},
        {"automatic landing earns nothing", 'L', 12027, true, 0, 0.0},
    };
    for (const Case& c : cases) {
        rules::TimingLock lock;
        // The speed lock has no automatic form. The other two are given a perfect history, so only
        // their own timing is under test.
        if (c.stage == 'S') {
            lock = rules::speed_lock(c.timestamp_ms);
        } else if (c.stage == 'T') {
            lock = rules::takeoff_lock(c.timestamp_ms, 325, rules::run_in_duration_s(1.0),
                                       c.automatic);
        } else {
            lock = rules::landing_lock(c.timestamp_ms, 2325, rules::flight_duration_s(1.0, 1.0),
                                       c.automatic);
        }
        EXPECT_EQ(lock.offset_ms, c.offset_ms) << c.what;
        // The error is the offset without its sign; the sign only tells early from late.
        EXPECT_EQ(lock.error_ms, c.offset_ms < 0 ? -c.offset_ms : c.offset_ms) << c.what;
        EXPECT_NEAR(lock.quality, c.quality, 1e-12) << c.what;
    }
}

TEST(SkiJumpRules, RunInAndPerfectMomentsFollowTheSpeedQuality) {
    // A better speed shortens the run-in, from 2.23125 s at the lowest quality to 1.875 s at the
    // best.
    EXPECT_DOUBLE_EQ(rules::run_in_duration_s(1.0), 1.875);
    EXPECT_DOUBLE_EQ(rules::run_in_duration_s(0.05), 2.23125);
    // The perfect take-off is 1.5 s into a fast in-run and 1.785 s into the slowest.
    EXPECT_EQ(rules::perfect_takeoff_ms(325, rules::run_in_duration_s(1.0)) - 825, 1500);
    EXPECT_EQ(rules::perfect_takeoff_ms(650, rules::run_in_duration_s(0.05)) - 1150, 1785);
    EXPECT_DOUBLE_EQ(rules::flight_duration_s(0.05, 0.05), 10.13);
    EXPECT_DOUBLE_EQ(rules::flight_duration_s(1.0, 1.0), 10.7);
    // The flight starts at 2325 + 500 = 2825, and the perfect landing is 0.86 of it: 0.86 * 10.7 s
    // = 9202 ms.
    EXPECT_EQ(rules::perfect_landing_ms(2325, 10.7), 12027);
}

// The two scales part at their far ends. A landing is SAFE up to 180 ms, but its feedback is GOOD
// only up to 150 and then turns to EARLY or LATE by the sign, so 180 is both SAFE and LATE. An
// automatic landing is a FALL and MISSED even with no error.
TEST(SkiJumpRules, LandingGradesAndFeedbackGradesUseTheirOwnLimits) {
    struct Case {
        int64_t offset_ms;
        bool automatic;
        std::string_view grade;
        std::string_view feedback;
    };
    const Case cases[] = {
        {25, false, "TELEMARK", "SKI_JUMP_TIMING_PERFECT"},
        {-26, false, "SAFE", "SKI_JUMP_TIMING_GOOD"},
        {150, false, "SAFE", "SKI_JUMP_TIMING_GOOD"},
        {-151, false, "SAFE", "SKI_JUMP_TIMING_EARLY"},
        {180, false, "SAFE", "SKI_JUMP_TIMING_LATE"},
        {181, false, "FALL", "SKI_JUMP_TIMING_LATE"},
        {0, true, "FALL", "SKI_JUMP_TIMING_MISSED"},
    };
    for (const Case& c : cases) {
        const int64_t error = c.offset_ms < 0 ? -c.offset_ms : c.offset_ms;
        EXPECT_EQ(rules::landing_grade(error, c.automatic), c.grade) << c.offset_ms;
        EXPECT_EQ(rules::feedback_grade_key(error, c.offset_ms, c.automatic), c.feedback)
            << c.offset_ms;
    }
}

// The wind depends on the seed and the time alone, so a seed gives the same course each time. A
// change in these values changes the jump for every seed already in use, practice's 271828
// included.
TEST(SkiJumpRules, WindOfFixedSeedsAndFlightTimes) {
    struct Case {
        int64_t seed;
        double t;
        double wind;
    };
    const Case cases[] = {
        {271828, 0.5, 0.0},  // held during the first second
        {271828, 1.0, 0.0},
        {271828, 1.55, -0.05493582265211545},  // halfway up the fade-in
        {271828, 3.0, 0.020196045008451805},
        {271828, 6.99, 0.1258538031462457},
        {271828, 7.0, 0.12459421623381861},
        {271828, 9.5, 0.12459421623381861},  // held at its last value after the balance stage
        {271828 + 7919, 4.0, -0.060529712023025734},
        {-5, 4.0, 0.06209566313142369},  // the seed's remainder keeps its sign
        {0, 2.1, -0.10307105741025872},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(rules::wind_force(c.seed, c.t), c.wind, 1e-12) << c.seed << " at " << c.t;
    }
}

TEST(SkiJumpRules, ProjectedDistanceSumsItsPenaltiesWithinItsBounds) {
    // A negative error costs nothing. Up to 250 ms each millisecond costs 1 cm and beyond that 3
    // cm, so 251 gives 250 + 3 = 253.
    EXPECT_EQ(rules::timing_penalty_cm(-4), 0);
    EXPECT_EQ(rules::timing_penalty_cm(250), 250);
    EXPECT_EQ(rules::timing_penalty_cm(251), 253);

    rules::ScoreInputs example;
    example.speed_error_ms = 40;
    example.takeoff_error_ms = 60;
    example.landing_locked = true;
    example.landing_error_ms = 20;
    example.stability = 0.95;
    // 15260 less 40, 60 and 20 for the timing, less 0.05 * 600 = 30 for the lost stability, is
    // 15110.
    EXPECT_EQ(rules::projected_distance_cm(example), 15110);

    rules::ScoreInputs unlocked = example;
    unlocked.landing_locked = false;
    unlocked.automatic_landing = true;  // counts only once locked
    // Before the landing is locked, neither its 20 cm nor its automatic penalty is taken, so the
    // projection is 15130.
    EXPECT_EQ(rules::projected_distance_cm(unlocked), 15130);

    rules::ScoreInputs automatic = example;
    automatic.automatic_takeoff = true;
    automatic.automatic_landing = true;
    // Each automatic lock costs 900 cm on top of its timing penalty.
    EXPECT_EQ(rules::projected_distance_cm(automatic), 15110 - 1800);

    rules::ScoreInputs worst;
    worst.speed_error_ms = 325;
    worst.takeoff_error_ms = 3000;
    worst.landing_locked = true;
    worst.automatic_landing = true;
    worst.stability = 0.0;
    // The penalties are 475 + 8500 + 900 + 600 = 10475, which would leave 4785, so the lower bound
    // of 7200 applies.
    EXPECT_EQ(rules::projected_distance_cm(worst), 7200);
    // Untouched inputs mean full stability and no errors, which gives the greatest distance.
    EXPECT_EQ(rules::projected_distance_cm(rules::ScoreInputs{}), 15260);
    // 475 + 5500 + 900 + 600 cm of penalties.
    rules::ScoreInputs heavy;
    heavy.speed_error_ms = 325;
    heavy.takeoff_error_ms = 2000;
    heavy.landing_locked = true;
    heavy.automatic_landing = true;
    heavy.stability = 0.0;
    EXPECT_EQ(rules::projected_distance_cm(heavy), 15260 - 7475);
}

// The second argument runs from 0 at the table to 1 at the landing. The landing point moves with
// the distance, from (465, 910) at 7200 cm to (640, 964) at 15260. The arc adds nothing at either
// end, so the figure meets both points exactly.
TEST(SkiJumpRules, FlightPathRunsFromTheTableToTheDistancesLandingPoint) {
    const engine::Vector2 start = rules::flight_path_point(15260, 0.0, 1.0, 1.0);
    EXPECT_NEAR(start.x, 108.0, 1e-9);
    EXPECT_NEAR(start.y, 500.0, 1e-9);
    const engine::Vector2 longest = rules::flight_path_point(15260, 1.0, 1.0, 1.0);
    EXPECT_NEAR(longest.x, 640.0, 1e-9);
    EXPECT_NEAR(longest.y, 964.0, 1e-9);
    const engine::Vector2 shortest = rules::flight_path_point(7200, 1.0, 0.0, 0.0);
    EXPECT_NEAR(shortest.x, 465.0, 1e-9);
    EXPECT_NEAR(shortest.y, 910.0, 1e-9);
    // Halfway, the arc lifts the straight blend by 150 + 46 + 46 px.
    const engine::Vector2 mid = rules::flight_path_point(15260, 0.5, 1.0, 1.0);
    // Screen y grows downwards, so the lift is subtracted: 732 - 242 = 490, which is a little
    // above the starting height of 500.
    EXPECT_NEAR(mid.y, (500.0 + 964.0) / 2.0 - 242.0, 1e-9);
}

}  // namespace
}  // namespace zenvar
