#include "src/archery/archery_rules.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/math.h"
#include "src/gameplay/run_math.h"

namespace zenvar {

using engine::Json;

namespace {

using engine::TAU;

// The five strength bands of the base set, in tenths of wind: lower bound and count of values.
struct WindBand {
    int64_t lower;
    int64_t count;
};
constexpr std::array<WindBand, ArcheryRules::BASE_ARROW_COUNT> WIND_BANDS = {
    {{8, 8}, {16, 8}, {24, 8}, {32, 7}, {39, 7}}};
// Bonus winds come from the strongest band.
constexpr WindBand BONUS_BAND = {39, 7};

int64_t next_wind_state(int64_t state) {
    return state * ArcheryRules::WIND_MULTIPLIER % ArcheryRules::WIND_MODULUS;
}

// A generator state of at least 1 from a seed's (truncating) remainder.
int64_t initial_wind_state(int64_t remainder) {
    return std::max<int64_t>(remainder, 1);
}

// +1 for an even seed, -1 for any other: arrows of even index take it, odd ones the opposite.
int64_t wind_sign(int64_t seed, int64_t arrow_index) {
    const int64_t first = seed % 2 == 0 ? 1 : -1;
    return arrow_index % 2 == 0 ? first : -first;
}

int64_t round_q(double value) {
    return run_math::round_half_away(value);
}

}  // namespace

// --- Shot records ---

Json ArcheryRules::Shot::to_json() const {
    Json shot = Json::object();
    shot["arrowIndex"] = arrow_index;
    shot["windTenths"] = wind_tenths;
    shot["aimXQ"] = aim_x_q;
    shot["aimYQ"] = aim_y_q;
    shot["pullQ"] = pull_q;
    shot["releaseElapsedMs"] = release_elapsed_ms;
    shot["releaseQ"] = release_q;
    shot["hitXQ"] = hit_x_q;
    shot["hitYQ"] = hit_y_q;
    shot["errorQ"] = error_q;
    shot["scoreCenti"] = score_centi;
    shot["shotTimestampMs"] = release_elapsed_ms;
    return shot;
}

std::array<int64_t, ArcheryRules::BASE_ARROW_COUNT> ArcheryRules::generate_balanced_winds(
    int64_t seed) {
    int64_t state = initial_wind_state(seed % WIND_MODULUS);
    std::array<int64_t, BASE_ARROW_COUNT> magnitudes{};
    for (size_t band = 0; band < WIND_BANDS.size(); ++band) {
        state = next_wind_state(state);
        magnitudes[band] = WIND_BANDS[band].lower + state % WIND_BANDS[band].count;
    }
    for (int64_t position = BASE_ARROW_COUNT - 1; position >= 1; --position) {
        state = next_wind_state(state);
        std::swap(magnitudes[static_cast<size_t>(position)],
                  magnitudes[static_cast<size_t>(state % (position + 1))]);
    }
    std::array<int64_t, BASE_ARROW_COUNT> winds{};
    for (int64_t i = 0; i < BASE_ARROW_COUNT; ++i) {
        winds[static_cast<size_t>(i)] = wind_sign(seed, i) * magnitudes[static_cast<size_t>(i)];
    }
    return winds;
}

int64_t ArcheryRules::bonus_wind_tenths(int64_t seed, int64_t arrow_index) {
    // Summed in 128 bits: a seed from a run grant may be any 64-bit value, and the sum must
    // keep the remainder it would have without overflow.
    const __int128 sum = static_cast<__int128>(seed) +
                         static_cast<__int128>(arrow_index + 1) * BONUS_WIND_SEED_STRIDE;
    int64_t state = initial_wind_state(static_cast<int64_t>(sum % WIND_MODULUS));
    state = next_wind_state(state);
    return wind_sign(seed, arrow_index) * (BONUS_BAND.lower + state % BONUS_BAND.count);
}

int64_t ArcheryRules::wind_tenths(int64_t seed, int64_t arrow_index) {
    if (arrow_index < BASE_ARROW_COUNT) {
        return generate_balanced_winds(
            seed)[static_cast<size_t>(std::max<int64_t>(arrow_index, 0))];
    }
    return bonus_wind_tenths(seed, arrow_index);
}

int64_t ArcheryRules::marker_q(int64_t wind_seed, int64_t arrow_index, int64_t elapsed_ms) {
    const int64_t phase_turns = (wind_seed % 997 + arrow_index * 137) % 1000;
    const double p = static_cast<double>(phase_turns) / 1000.0;
    const double t = static_cast<double>(elapsed_ms);
    return round_q(std::sin(TAU * (t / 1000.0 * RELEASE_CYCLES_PER_SECOND + p)) * 1000.0);
}

int64_t ArcheryRules::score_for_error(int64_t error_q) {
    // Evaluated exactly in this order: the share of the error first, then its complement,
    // then the scale. Near the edges the order decides the rounding: at an error of 21989,
    // 1 - 21989 / 22000 lands a hair below 0.0005 and scores 0, while 1000 - 1000 x 21989 /
    // 22000 gives exactly 0.5 and would score 1. The build never contracts this into fused
    // multiply-adds (-ffp-contract=off).
    const double share = static_cast<double>(error_q) / 22000.0;
    const double score = 1000.0 * (1.0 - share);
    return std::clamp<int64_t>(round_q(score), 0, PERFECT_SCORE_CENTI);
}

ArcheryRules::Shot ArcheryRules::resolve_shot(int64_t aim_x_q, int64_t aim_y_q, int64_t wind_tenths,
                                              int64_t release_q) {
    Shot shot;
    shot.aim_x_q = aim_x_q;
    shot.aim_y_q = aim_y_q;
    shot.wind_tenths = wind_tenths;
    shot.release_q = release_q;
    const int64_t release_shift =
        round_q(static_cast<double>(release_q * RELEASE_SHIFT_Q_MAX) / 1000.0);
    shot.hit_x_q = aim_x_q + wind_tenths * WIND_SHIFT_Q_PER_TENTH + release_shift;
    shot.hit_y_q = aim_y_q;
    const double squared = static_cast<double>(shot.hit_x_q) * static_cast<double>(shot.hit_x_q) +
                           static_cast<double>(shot.hit_y_q) * static_cast<double>(shot.hit_y_q);
    shot.error_q = round_q(std::sqrt(squared));
    shot.score_centi = score_for_error(shot.error_q);
    return shot;
}

}  // namespace zenvar
