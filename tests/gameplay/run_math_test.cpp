/*
 * Checks the small parts that runs are built from, each without a scene tree: rounding and
 * clamping, checkpoint sampling, the run clock and the submission's JSON. The edges matter most
 * here, such as halves, infinities, an offer one millisecond early or a pause longer than the run.
 * Time comes from plain numbers or a manual clock, so each expected value can be worked out by
 * hand.
 */
#include "src/gameplay/run_math.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>
#include "engine/core/clock.h"
#include "src/gameplay/checkpoint_sampler.h"
#include "src/gameplay/run_clock.h"
#include "src/gameplay/run_submission.h"

namespace zenvar {
namespace {

TEST(RunMath, RoundsHalvesAwayFromZeroAndSurvivesBrokenInput) {
    struct Row {
        double in;
        int64_t out;
    };
    // Values beyond int64_t go to its nearest end and NaN becomes 0, since converting such a
    // double directly is undefined in C++.
    const Row rows[] = {{0.5, 1},
                        {-0.5, -1},
                        {2.5, 3},
                        {-2.5, -3},
                        {2.4999, 2},
                        {-2.4999, -2},
                        {0.0, 0},
                        {-0.0, 0},
                        {1e300, INT64_MAX},
                        {-1e300, INT64_MIN},
                        {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(run_math::round_half_away(r.in), r.out) << r.in;
    }
    // The value is rounded first and clamped after: 32767.5 becomes 32768 and is then held at
    // 32767. Without explicit bounds the range is that of a signed 16-bit integer.
    EXPECT_EQ(run_math::quantize(32767.5), 32767);
    EXPECT_EQ(run_math::quantize(-32768.4), -32768);
    EXPECT_EQ(run_math::quantize(-0.5, -1, 1), -1);
    EXPECT_EQ(run_math::quantize(std::numeric_limits<double>::infinity()), 32767);
}

TEST(CheckpointSampler, SamplesOnTheFirstOfferAfterEachIntervalAndForcesTheLast) {
    CheckpointSampler sampler(500);
    // Counts the calls of the builder, which must run only for an accepted offer: five offers,
    // three builds.
    int built = 0;
    const auto offer = [&](int64_t t, bool forced) {
        return sampler.offer(t, forced, [&] {
            ++built;
            return engine::Json(t);
        });
    };
    EXPECT_TRUE(offer(0, false));
    EXPECT_FALSE(offer(499, false));
    EXPECT_TRUE(offer(500, false));
    EXPECT_FALSE(offer(500, true));  // a forced sample never duplicates the last one
    // Only 230 ms after the last sample, so it is taken solely because it is forced.
    EXPECT_TRUE(offer(730, true));
    EXPECT_EQ(built, 3);
    EXPECT_EQ(sampler.samples(), engine::Json::parse("[0,500,730]"));
    sampler.reset();
    EXPECT_TRUE(sampler.samples().empty());
    EXPECT_TRUE(offer(0, true));  // after a reset even time 0 samples
}

}  // namespace
}  // namespace zenvar

namespace zenvar {
namespace {

TEST(RunClock, CappedElapsedAndFinishDurationStayInsideTheirBounds) {
    struct Row {
        int64_t advance_ms;
        int64_t pause_ms;
        int64_t cap_ms;
        int64_t elapsed;
        int64_t finish;
    };
    // In the fourth row 300 - 1000 is -700: elapsed time stops at 0, while a finish lasts at least
    // 1 ms. In the third, 9000 is cut to 7000 for both.
    const Row rows[] = {
        {0, 0, RunClock::NO_CAP, 0, 1},          // a finish in the start millisecond lasts 1 ms
        {250, 0, RunClock::NO_CAP, 250, 250},    // uncapped
        {9000, 0, 7000, 7000, 7000},             // capped at the cap
        {300, 1000, RunClock::NO_CAP, 0, 1},     // a pause longer than the run: never below 0
        {7200000, 0, 7200000, 7200000, 7200000}  // exactly at the cap
    };
    for (const Row& r : rows) {
        engine::ManualClock clock;
        RunClock run(&clock);
        run.start();
        clock.advance_ms(r.advance_ms);
        run.compensate_pause(r.pause_ms);
        EXPECT_EQ(run.elapsed_ms_capped(r.cap_ms), r.elapsed) << r.advance_ms;
        EXPECT_EQ(run.finish_duration_ms(r.cap_ms), r.finish) << r.advance_ms;
    }
}

TEST(RunSubmission, KeepsTheSharedKeyOrderWithTheEventsExtrasAfterTheRankingValue) {
    RunSubmission s;
    s.run_id = "run-1";
    s.mode_code = "DODGE";
    s.course_id = "c";
    s.seed = 9;
    s.ranking_value = 1234;
    s.ranking_extras["survivalMs"] = 1234;
    s.duration_ms = 1234;
    s.physics_profile = "dodge-v1";
    s.telemetry_version = 3;
    s.sample_interval_ms = 500;
    s.checkpoints = engine::Json::array({engine::Json::object({{"tMs", 0}})});
    s.extensions["metric"] = "survival_ms";
    const engine::Json j = s.to_json();
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) {
        keys.push_back(key);
    }
    // The ranking value is written as heightM even for an event ranked by time, and the event's
    // own key follows it. The order holds because this JSON type keeps keys as they were inserted.
    const std::vector<std::string> expected = {
        "runId",      "modeCode",   "courseId",    "seed",           "heightM",
        "survivalMs", "durationMs", "clientBuild", "physicsProfile", "telemetry"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(j["clientBuild"], "0.2.0");
    EXPECT_EQ(j["telemetry"].dump(),
              R"({"version":3,"sampleIntervalMs":500,"checkpoints":[{"tMs":0}],)"
              R"("extensions":{"metric":"survival_ms"}})");
}

}  // namespace
}  // namespace zenvar
