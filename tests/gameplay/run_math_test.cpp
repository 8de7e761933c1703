#include "src/gameplay/run_math.h"

#include <gtest/gtest.h>

#include <limits>

#include "src/gameplay/checkpoint_sampler.h"

namespace zenvar {
namespace {

TEST(RunMath, RoundsHalvesAwayFromZeroAndSurvivesBrokenInput) {
    struct Row {
        double in;
        int64_t out;
    };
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
    EXPECT_EQ(run_math::quantize(32767.5), 32767);
    EXPECT_EQ(run_math::quantize(-32768.4), -32768);
    EXPECT_EQ(run_math::quantize(-0.5, -1, 1), -1);
    EXPECT_EQ(run_math::quantize(std::numeric_limits<double>::infinity()), 32767);
}

TEST(CheckpointSampler, SamplesOnTheFirstOfferAfterEachIntervalAndForcesTheLast) {
    CheckpointSampler sampler(500);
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
    EXPECT_TRUE(offer(730, true));
    EXPECT_EQ(built, 3);
    EXPECT_EQ(sampler.samples(), engine::Json::parse("[0,500,730]"));
    sampler.reset();
    EXPECT_TRUE(sampler.samples().empty());
    EXPECT_TRUE(offer(0, true));  // after a reset even time 0 samples
}

}  // namespace
}  // namespace zenvar
