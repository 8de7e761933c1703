#pragma once

#include <algorithm>
#include <cstdint>

namespace zenvar {

// Archery ranks a run by one whole number: the score in hundredths times the factor, plus
// the tie part, larger for a smaller total error. The rules, the records, the rankings and
// the shop all count in it.
inline constexpr int64_t ARCHERY_RANK_SCORE_FACTOR = 399000;
inline constexpr int64_t ARCHERY_RANK_TIE_MAX = ARCHERY_RANK_SCORE_FACTOR - 1;

constexpr int64_t encode_archery_rank_value(int64_t score_centi, int64_t error_q) {
    return std::max<int64_t>(score_centi, 0) * ARCHERY_RANK_SCORE_FACTOR +
           (ARCHERY_RANK_TIE_MAX - std::clamp<int64_t>(error_q, 0, ARCHERY_RANK_TIE_MAX));
}

// Whole-number division is the exact floor of the real quotient (rank values are never
// negative here), without the rounding a double quotient picks up for huge values.
constexpr int64_t decode_archery_score_centi(int64_t rank_value) {
    return std::max<int64_t>(rank_value, 0) / ARCHERY_RANK_SCORE_FACTOR;
}

}  // namespace zenvar
