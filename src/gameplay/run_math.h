#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Number helpers shared by every event's run manager for telemetry fields.
namespace zenvar::run_math {

inline constexpr int64_t Q16_MIN = -32768;
inline constexpr int64_t Q16_MAX = 32767;

// Nearest whole number, halves away from zero (2.5 -> 3, -2.5 -> -3). NaN gives 0 and values
// beyond the 64-bit range give its ends, so a broken input never becomes undefined behaviour.
inline int64_t round_half_away(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double LIMIT = 9223372036854775808.0;
    const double r = std::round(value);
    if (r >= LIMIT) {
        return INT64_MAX;
    }
    if (r < -LIMIT) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(r);
}

// The whole number at or below `value`, with round_half_away's NaN and range rules.
inline int64_t floor_saturating(double value) {
    return round_half_away(std::floor(value));
}

// a + b, held at the ends of the 64-bit range instead of overflowing.
inline int64_t saturating_add(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? INT64_MAX : INT64_MIN;
    }
    return sum;
}

inline int64_t clamp_int(int64_t value, int64_t lo, int64_t hi) {
    return std::clamp(value, lo, hi);
}

// A telemetry "Q" field: rounded half away from zero, then clamped (signed 16-bit unless a
// narrower range is given).
inline int64_t quantize(double value, int64_t lo = Q16_MIN, int64_t hi = Q16_MAX) {
    return clamp_int(round_half_away(value), lo, hi);
}

}  // namespace zenvar::run_math
