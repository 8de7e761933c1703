/*
 * Pins the generator to exact numbers, so that a change in seeding, in range reduction or in the
 * order of raw draws shows up as a failure. Of the two helpers, draws() advances the caller's
 * generator, while range_draws() works on a copy. Some tests run two generators from one seed side
 * by side, which shows how many raw draws an operation used.
 */
#include "engine/core/rng.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {
namespace {

std::vector<uint32_t> draws(Rng& rng, size_t n) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(rng.randi());
    }
    return out;
}

std::vector<int64_t> range_draws(Rng rng, int64_t a, int64_t b, size_t n) {
    std::vector<int64_t> out;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(rng.randi_range(a, b));
    }
    return out;
}

TEST(RngTest, MatchesThePcgReferenceDemoOutputs) {
    Rng rng(42u, 54u);
    const std::vector<uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                            0x83d2f293, 0xbfa4784b, 0xcbed606e};
    EXPECT_EQ(draws(rng, expected.size()), expected);
}

TEST(RngTest, SeedUsesTheDefaultStreamAndTwosComplement) {
    struct Case {
        int64_t seed;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {0, {0x0a65ce7d, 0x97a1773e, 0xc03f123a, 0xf1654d25}},
        {-1, {0x39e777af, 0x16f43572, 0x1ff11270, 0xbd64e37e}},
    };
    for (const Case& c : cases) {
        Rng rng(c.seed);
        EXPECT_EQ(draws(rng, 4), c.expected) << "seed " << c.seed;
        // The signed seed is cast to uint64_t, so -1 becomes 2^64 - 1. Both constructors must then
        // give the same sequence.
        Rng explicit_stream(static_cast<uint64_t>(c.seed), Rng::DEFAULT_STREAM);
        EXPECT_EQ(draws(explicit_stream, 4), c.expected) << "seed " << c.seed;
    }
}

TEST(RngTest, ReseedingRestartsTheSequenceAndCopiesKeepTheirPosition) {
    Rng rng(2024);
    const auto first = draws(rng, 5);
    // The copy takes over the position after five draws, so both sides of the next check read
    // draws six to eight.
    Rng copy = rng;
    EXPECT_EQ(draws(copy, 3), draws(rng, 3));
    rng.seed(2024);
    EXPECT_EQ(draws(rng, 5), first);
}

TEST(RngTest, RangeDrawsMatchFixedVectors) {
    struct Case {
        uint64_t seed;
        int64_t a, b;
        std::vector<int64_t> expected;
    };
    // The two seed 7 rows support each other. The first raw draw, 3536637593, gives 3536637593 -
    // 2147483649 = 1389153944 in 0..2^31, and 3536637593 - 2147483648 = 1389153945 in the full
    // 32-bit range.
    const Case cases[] = {
        {12345, 1, 6, {5, 5, 2, 1, 4, 1, 3, 1, 4, 1, 2, 6}},
        // a > b is swapped, giving the very same draws.
        {12345, 6, 1, {5, 5, 2, 1, 4, 1, 3, 1, 4, 1, 2, 6}},
        {2024, -50, 50, {-25, 44, 8, -26, 7, 22, 42, -33, -24, -48}},
        // Bound 2^31 + 1 rejects almost half of all draws: the second raw
        // draw of seed 7 (1154887489) is below the threshold and skipped.
        {7, 0, 2147483648LL, {1389153944, 755272455, 1366715679, 427730363, 1913473968}},
        // A full 32-bit range adds the raw draw to a without rejection.
        {7, INT32_MIN, INT32_MAX, {1389153945, -992596159, 755272456}},
        // Wider than 32 bits: 64-bit draws, high word first.
        {99, 0, 1000000000000LL, {622994165438, 919079600135, 687695047952, 623593016783}},
    };
    for (const Case& c : cases) {
        Rng rng(static_cast<int64_t>(c.seed));
        EXPECT_EQ(range_draws(rng, c.a, c.b, c.expected.size()), c.expected)
            << "seed " << c.seed << " range " << c.a << ".." << c.b;
    }
}

TEST(RngTest, DegenerateAndExtremeRangesStayInBoundsAndConsumeADraw) {
    Rng rng(7);
    EXPECT_EQ(rng.randi_range(3, 3), 3);
    // The second generator skips one raw draw by hand. The next outputs match because the
    // one-value range 3..3 also used up exactly one draw.
    Rng after_one(7);
    after_one.randi();
    EXPECT_EQ(rng.randi(), after_one.randi());

    constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    Rng wide(11);
    for (int i = 0; i < 100; ++i) {
        // Both ranges hold three values at the very ends of int64_t. Only the inner bound needs a
        // check, because the type itself limits the other side.
        const int64_t top = wide.randi_range(MAX - 2, MAX);
        EXPECT_GE(top, MAX - 2);
        const int64_t bottom = wide.randi_range(MIN, MIN + 2);
        EXPECT_LE(bottom, MIN + 2);
        wide.randi_range(MIN, MAX);  // must not trap on overflow
    }
}

TEST(RngTest, RealsAreTheNextDrawOverTwoToThe32) {
    Rng rng(5);
    Rng raw(5);
    for (int i = 0; i < 4; ++i) {
        // Exact comparison works here: a 32-bit integer divided by 2^32 fits in a double without
        // rounding.
        EXPECT_EQ(rng.randf(), static_cast<double>(raw.randi()) / 4294967296.0);
    }
    Rng fixed(5);
    EXPECT_EQ(fixed.randf(), 0.6257840918842703);
    EXPECT_EQ(fixed.randf_range(-3.0, 2.5), -2.111537172459066);
    EXPECT_EQ(fixed.randf_range(-3.0, 2.5), -2.604951133718714);
}

}  // namespace
}  // namespace engine
