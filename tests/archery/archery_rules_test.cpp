// The pure rules of the archery match: winds, release marker, scoring and rank values.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "src/archery/archery_arena.h"
#include "src/data/archery_rank.h"

namespace zenvar {
namespace {

using Winds = std::array<int64_t, ArcheryArena::BASE_ARROW_COUNT>;

TEST(ArcheryWinds, WorkedSeedsGiveTheirBaseAndBonusWinds) {
    const struct {
        int64_t seed;
        Winds base;
        std::array<int64_t, 3> bonus;  // arrows 5, 6 and 7
    } cases[] = {
        {314159, {-8, 26, -23, 41, -33}, {42, -45, 41}},
        {2, {29, -14, 40, -32, 20}, {-39, 42, -45}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArcheryRules::generate_balanced_winds(c.seed), c.base) << c.seed;
        for (int64_t i = 0; i < 3; ++i) {
            EXPECT_EQ(ArcheryRules::bonus_wind_tenths(c.seed, 5 + i),
                      c.bonus[static_cast<size_t>(i)])
                << c.seed << " arrow " << 5 + i;
        }
    }
}

TEST(ArcheryWinds, EveryBaseSetHoldsOneWindOfEachBandWithAlternatingSigns) {
    const int64_t bands[5][2] = {{8, 15}, {16, 23}, {24, 31}, {32, 38}, {39, 45}};
    for (int64_t seed : {1LL, 2LL, 3LL, 7LL, 997LL, 104729LL, 314159LL, 2147483646LL, 2147483647LL,
                         2147483648LL, 9000000000000000000LL}) {
        const Winds winds = ArcheryRules::generate_balanced_winds(seed);
        const int64_t first_sign = seed % 2 == 0 ? 1 : -1;
        std::vector<int64_t> magnitudes;
        for (size_t i = 0; i < winds.size(); ++i) {
            EXPECT_EQ(winds[i] > 0 ? 1 : -1, i % 2 == 0 ? first_sign : -first_sign)
                << seed << " arrow " << i;
            magnitudes.push_back(std::llabs(winds[i]));
        }
        std::sort(magnitudes.begin(), magnitudes.end());
        for (size_t band = 0; band < 5; ++band) {
            EXPECT_GE(magnitudes[band], bands[band][0]) << seed;
            EXPECT_LE(magnitudes[band], bands[band][1]) << seed;
        }
    }
}

TEST(ArcheryWinds, SeedsWithoutAPositiveRemainderStartTheGeneratorAtOne) {
    // A seed that is a multiple of 2^31 - 1, or negative, starts the generator at 1 as the
    // seed 1 does; only the signs still follow the seed's own parity.
    const Winds from_one = ArcheryRules::generate_balanced_winds(1);
    for (int64_t seed : {0LL, -5LL, 2147483647LL, -2147483647LL}) {
        const Winds winds = ArcheryRules::generate_balanced_winds(seed);
        const int64_t flip = seed % 2 == 0 ? -1 : 1;  // the seed 1 is odd
        for (size_t i = 0; i < winds.size(); ++i) {
            EXPECT_EQ(winds[i], flip * from_one[i]) << seed << " arrow " << i;
        }
    }
    // A bonus seed sum far beyond 64 bits keeps its remainder instead of overflowing.
    const int64_t big = INT64_MAX;
    const int64_t wind = ArcheryRules::bonus_wind_tenths(big, 6);
    EXPECT_GE(std::llabs(wind), 39);
    EXPECT_LE(std::llabs(wind), 45);
}

TEST(ArcheryReleaseMarker, WorkedMarkersOfTheFirstArrow) {
    const struct {
        int64_t t_ms;
        int64_t marker;
    } cases[] = {{0, 608}, {100, 981}, {500, -902}, {1000, 1000}};
    for (const auto& c : cases) {
        EXPECT_EQ(ArcheryRules::marker_q(314159, 0, c.t_ms), c.marker) << c.t_ms;
    }
    // Each arrow starts 137 thousandths of a turn further on: arrow 1 at 0.241 turns.
    EXPECT_EQ(ArcheryRules::marker_q(314159, 1, 0), 998);
    // The phase starts from the wind seed's remainder modulo 997 (314159 -> 104).
    EXPECT_EQ(ArcheryRules::marker_q(314159 + 997, 0, 100), 981);
}

TEST(ArcheryScoring, ScoreFallsWithTheErrorAndRoundsInTheRulesOrder) {
    const struct {
        int64_t error_q;
        int64_t score;
    } cases[] = {{0, 1000},  {11, 1000}, {12, 999},  {2211, 900}, {11000, 500},
                 {21988, 1}, {21989, 0}, {22000, 0}, {500000, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ArcheryRules::score_for_error(c.error_q), c.score) << c.error_q;
    }
}

TEST(ArcheryScoring, WindAndReleaseMoveTheHitSideways) {
    // Aim 10 px left and 3 px up, wind 20 tenths to the right, marker at half a swing right.
    const ArcheryArena::Shot shot = ArcheryRules::resolve_shot(-1000, -300, 20, 500);
    EXPECT_EQ(shot.hit_x_q, -1000 + 20 * 180 + 2300);
    EXPECT_EQ(shot.hit_y_q, -300);
    EXPECT_EQ(shot.error_q, 4909);  // sqrt(4900^2 + 300^2) = 4909.18
    EXPECT_EQ(shot.score_centi, 777);
    // The release shift rounds halves away from zero: 1 x 4600 / 1000 = 4.6 -> 5, -4.6 -> -5.
    EXPECT_EQ(ArcheryRules::resolve_shot(0, 0, 0, 1).hit_x_q, 5);
    EXPECT_EQ(ArcheryRules::resolve_shot(0, 0, 0, -1).hit_x_q, -5);
    // Full compensation of wind and release is a perfect arrow.
    const ArcheryArena::Shot perfect =
        ArcheryRules::resolve_shot(-(-33 * 180 + 4600), 0, -33, 1000);
    EXPECT_EQ(perfect.error_q, 0);
    EXPECT_EQ(perfect.score_centi, 1000);
}

TEST(ArcheryRankValue, EncodesScoreThenSmallerErrorAndDecodesTheScoreBack) {
    const struct {
        int64_t score;
        int64_t error;
        int64_t rank;
    } cases[] = {
        {5000, 0, 1995398999LL},
        {4925, 7000, 1965466999LL},
        {0, 0, 398999LL},
        {0, 398999, 0LL},
        {0, 900000, 0LL},     // an error beyond the tie range adds nothing
        {-40, 12, 398987LL},  // a negative score counts as 0
        {1000, -5, 399000LL * 1000 + 398999},
        {6000, 0, 2394398999LL},  // five perfect arrows and a perfect bonus arrow: above 2^31
        {10000, 1, 3990398998LL},
        {10000, 0, 3990398999LL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode_archery_rank_value(c.score, c.error), c.rank) << c.score << " " << c.error;
        EXPECT_EQ(decode_archery_score_centi(c.rank), std::max<int64_t>(c.score, 0)) << c.rank;
    }
    EXPECT_GT(encode_archery_rank_value(5382, 0), int64_t{2147483647});
    // At equal score the smaller total error ranks higher.
    EXPECT_GT(encode_archery_rank_value(4000, 10), encode_archery_rank_value(4000, 11));
    EXPECT_EQ(decode_archery_score_centi(-7), 0);
    EXPECT_EQ(decode_archery_score_centi(3990398999LL), 10000);
    EXPECT_EQ(decode_archery_score_centi(3990399000LL), 10001);
}

TEST(ArcheryPresentationRules, FlightEaseAndScoreText) {
    EXPECT_DOUBLE_EQ(ArcheryArena::flight_ease(0.0), 0.0);
    EXPECT_DOUBLE_EQ(ArcheryArena::flight_ease(0.5), 0.5);
    EXPECT_DOUBLE_EQ(ArcheryArena::flight_ease(1.0), 1.0);
    EXPECT_NEAR(ArcheryArena::flight_ease(0.25), 0.5 * std::pow(0.5, 1.4), 1e-15);
    EXPECT_NEAR(ArcheryArena::flight_ease(0.75), 1.0 - 0.5 * std::pow(0.5, 1.4), 1e-15);
    const struct {
        int64_t centi;
        const char* text;
    } cases[] = {{994, "9.94"}, {1000, "10.00"}, {5, "0.05"},
                 {0, "0.00"},   {-3, "0.00"},    {5999, "59.99"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ArcheryArena::format_score(c.centi), c.text) << c.centi;
    }
}

}  // namespace
}  // namespace zenvar
