#pragma once

#include <array>
#include <cstdint>

#include "engine/records/json.h"

namespace zenvar {

// The fixed rules of an archery match as pure functions, so a match can be replayed from its
// wind seed and its shots alone: the balanced winds of the base set and the bonus winds, the
// release marker and the hit and score of a shot. A match's rank value is counted as
// src/data/archery_rank.h encodes it.
class ArcheryRules {
  public:
    static constexpr int64_t BASE_ARROW_COUNT = 5;
    static constexpr int64_t WIND_SHIFT_Q_PER_TENTH = 180;
    static constexpr int64_t RELEASE_SHIFT_Q_MAX = 4600;
    static constexpr double RELEASE_CYCLES_PER_SECOND = 1.15;
    static constexpr int64_t PERFECT_SCORE_CENTI = 1000;
    // The wind generator: state = state x 48271 mod (2^31 - 1).
    static constexpr int64_t WIND_MODULUS = 2147483647;
    static constexpr int64_t WIND_MULTIPLIER = 48271;
    static constexpr int64_t BONUS_WIND_SEED_STRIDE = 104729;

    // One resolved shot, as kept by the arena and sent whole in the telemetry.
    struct Shot {
        int64_t arrow_index = 0;
        int64_t wind_tenths = 0;
        int64_t aim_x_q = 0;
        int64_t aim_y_q = 0;
        int64_t pull_q = 0;
        int64_t release_elapsed_ms = 0;
        int64_t release_q = 0;
        int64_t hit_x_q = 0;
        int64_t hit_y_q = 0;
        int64_t error_q = 0;
        int64_t score_centi = 0;

        // The shot record: arrowIndex ... scoreCenti and shotTimestampMs (= the release time).
        engine::Json to_json() const;
    };

    // The five base winds of a seed: one magnitude from each strength band, shuffled, signs
    // alternating (the first + for an even seed).
    static std::array<int64_t, BASE_ARROW_COUNT> generate_balanced_winds(int64_t seed);
    // The wind of bonus arrow `arrow_index` (5 and up).
    static int64_t bonus_wind_tenths(int64_t seed, int64_t arrow_index);
    // The wind of any arrow: a base wind for the first five, a bonus wind after them.
    static int64_t wind_tenths(int64_t seed, int64_t arrow_index);
    // The release marker of arrow `arrow_index` at match-clock time t (-1000..1000).
    static int64_t marker_q(int64_t wind_seed, int64_t arrow_index, int64_t elapsed_ms);
    // An arrow's score (0..1000) for its hit error in hundredths of a pixel.
    static int64_t score_for_error(int64_t error_q);
    // The hit of a shot from its aim, wind and release marker, with its error and score.
    static Shot resolve_shot(int64_t aim_x_q, int64_t aim_y_q, int64_t wind_tenths,
                             int64_t release_q);
};

}  // namespace zenvar
