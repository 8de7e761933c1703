/*
 * Turns the taps of a ski-jump round into locks, durations and a score, with no state kept between
 * calls. The values form a chain: the speed lock's quality sets the in-run duration, which places
 * the perfect take-off; both qualities then set the flight duration, which places the perfect
 * landing. A caller therefore computes the locks in that order, with the timestamps on one round
 * clock. The errors, automatic flags and stability end in projected_distance_cm(), whose result
 * can then place the landing point in flight_path_point().
 */
#include "src/ski_jump/ski_jump_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/math.h"
#include "src/gameplay/run_math.h"

namespace zenvar::ski_jump {

namespace {

using engine::PI;
constexpr double WIND_SWINGS = 2.15;
constexpr int64_t WIND_SEED_MODULUS = 101;
// Radians of starting angle per unit of the seed's remainder: seed 5 starts at 0.155, and so does
// seed 106, as both leave 5 when divided by 101.
constexpr double WIND_SEED_PHASE = 0.031;
constexpr double WIND_MAIN_AMPLITUDE = 0.105;
constexpr double WIND_GUST_AMPLITUDE = 0.045;
constexpr double WIND_GUST_RATE = 0.47;
constexpr double WIND_GUST_PHASE = 1.7;
constexpr double FLIGHT_SPEED_BONUS_S = 0.25;
constexpr double FLIGHT_TAKEOFF_BONUS_S = 0.35;
constexpr engine::Vector2 PATH_START{108.0, 500.0};
constexpr double PATH_END_X = 465.0;
constexpr double PATH_END_REACH_X = 175.0;
constexpr double PATH_END_Y = 910.0;
constexpr double PATH_END_REACH_Y = 54.0;
constexpr double PATH_ARC_BASE = 150.0;
constexpr double PATH_ARC_PER_QUALITY = 46.0;
constexpr int64_t FEEDBACK_PERFECT_ERROR_MS = 25;
constexpr int64_t FEEDBACK_GOOD_ERROR_MS = 150;

// The shared core of the three locks. Quality falls in a straight line from 1 at the perfect
// moment to 0 at error_scale_ms, but not below min_quality: a speed tap 75 ms off on a scale of
// 325 earns 1 - 75 / 325, about 0.77.
TimingLock make_lock(int64_t timestamp_ms, int64_t perfect_ms, double error_scale_ms,
                     double min_quality) {
    TimingLock lock;
    lock.timestamp_ms = timestamp_ms;
    lock.offset_ms = timestamp_ms - perfect_ms;
    lock.error_ms = std::abs(lock.offset_ms);
    lock.quality =
        std::clamp(1.0 - static_cast<double>(lock.error_ms) / error_scale_ms, min_quality, 1.0);
    return lock;
}

}  // namespace

int64_t to_ms(double seconds) {
    return run_math::round_half_away(seconds * 1000.0);
}

double smooth_step(double u) {
    const double x = std::clamp(u, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

int64_t seed_remainder(int64_t seed, int64_t divisor) {
    // C++ keeps the dividend's sign, as the rules want.
    return seed % divisor;
}

int64_t nearest_perfect_speed_ms(int64_t timestamp_ms) {
    const int64_t t = std::max<int64_t>(0, timestamp_ms);
    // Multiples of 650 lie halfway between two perfect moments, and dividing by the full cycle
    // settles the tie: 650 goes back to 325, while 1300 goes on to 1625. The strict comparison at
    // the end then never meets a tie.
    if (t % SPEED_SWEEP_HALF_MS == 0) {
        return t / SPEED_SWEEP_PERIOD_MS * SPEED_SWEEP_PERIOD_MS + SPEED_PERFECT_MS;
    }
    if (t < SPEED_PERFECT_MS) {
        return SPEED_PERFECT_MS;
    }
    // Integer division drops to the perfect moment at or before t: 1000 gives 325 + 675 / 650 *
    // 650 = 975, which is nearer than the 1625 above it.
    const int64_t below =
        SPEED_PERFECT_MS + (t - SPEED_PERFECT_MS) / SPEED_SWEEP_HALF_MS * SPEED_SWEEP_HALF_MS;
    const int64_t above = below + SPEED_SWEEP_HALF_MS;
    return t - below < above - t ? below : above;
}

TimingLock speed_lock(int64_t timestamp_ms) {
    return make_lock(timestamp_ms, nearest_perfect_speed_ms(timestamp_ms),
                     static_cast<double>(SPEED_PERFECT_MS), MIN_LOCK_QUALITY);
}

double run_in_duration_s(double speed_quality) {
    return RUN_IN_MAX_DURATION_S -
           (RUN_IN_MAX_DURATION_S - RUN_IN_MIN_DURATION_S) * std::clamp(speed_quality, 0.0, 1.0);
}

// A speed lock at 325 ms with the shortest in-run of 1.875 s gives 325 + 500 + 1500 = 2325 ms.
int64_t perfect_takeoff_ms(int64_t speed_timestamp_ms, double run_in_duration) {
    return speed_timestamp_ms + LOCK_REVIEW_MS + to_ms(run_in_duration * PERFECT_TAKEOFF_PROGRESS);
}

TimingLock takeoff_lock(int64_t timestamp_ms, int64_t speed_timestamp_ms, double run_in_duration,
                        bool automatic) {
    TimingLock lock =
        make_lock(timestamp_ms, perfect_takeoff_ms(speed_timestamp_ms, run_in_duration),
                  TAKEOFF_ERROR_SCALE_MS, MIN_LOCK_QUALITY);
    lock.automatic = automatic;
    // The cap can only lower: an automatic take-off already worse than 0.25 keeps its own quality.
    if (automatic) {
        lock.quality = std::min(lock.quality, AUTOMATIC_TAKEOFF_QUALITY_CAP);
    }
    return lock;
}

double flight_duration_s(double speed_quality, double takeoff_quality) {
    return BASE_FLIGHT_DURATION_S + FLIGHT_SPEED_BONUS_S * speed_quality +
           FLIGHT_TAKEOFF_BONUS_S * takeoff_quality;
}

int64_t perfect_landing_ms(int64_t takeoff_timestamp_ms, double flight_duration) {
    return takeoff_timestamp_ms + LOCK_REVIEW_MS +
           to_ms(flight_duration * PERFECT_LANDING_PROGRESS);
}

// With 0 as the floor, a tap 500 ms or more off earns nothing, where the other two locks keep at
// least 0.05.
TimingLock landing_lock(int64_t timestamp_ms, int64_t takeoff_timestamp_ms, double flight_duration,
                        bool automatic) {
    TimingLock lock =
        make_lock(timestamp_ms, perfect_landing_ms(takeoff_timestamp_ms, flight_duration),
                  LANDING_ERROR_SCALE_MS, 0.0);
    lock.automatic = automatic;
    if (automatic) {
        lock.quality = 0.0;
    }
    return lock;
}

std::string_view landing_grade(int64_t error_ms, bool automatic) {
    if (automatic || error_ms > SAFE_ERROR_MS) {
        return GRADE_FALL;
    }
    return error_ms <= TELEMARK_ERROR_MS ? GRADE_TELEMARK : GRADE_SAFE;
}

double wind_force(int64_t round_seed, double flight_t) {
    const double t = std::max(0.0, flight_t);
    const double b = std::clamp(t / BALANCE_CONTROL_DURATION_S, 0.0, 1.0);
    const double angle =
        b * 2.0 * PI * WIND_SWINGS +
        static_cast<double>(seed_remainder(round_seed, WIND_SEED_MODULUS)) * WIND_SEED_PHASE;
    // The two sines together stay within 0.15 either way. The fade below leaves nothing of them up
    // to 1 s, half at 1.55 s and the full force from 2.1 s on.
    const double raw = WIND_MAIN_AMPLITUDE * std::sin(angle) +
                       WIND_GUST_AMPLITUDE * std::sin(WIND_GUST_RATE * angle + WIND_GUST_PHASE);
    return raw * smooth_step((t - FLIGHT_CENTER_HOLD_S) / FLIGHT_WIND_RAMP_S);
}

// An error of 300 ms costs 250 + 3 * 50 = 400 cm.
int64_t timing_penalty_cm(int64_t error_ms) {
    const int64_t e = std::max<int64_t>(0, error_ms);
    return std::min(e, TIMING_PENALTY_KNEE_MS) +
           TIMING_PENALTY_SLOPE * std::max<int64_t>(0, e - TIMING_PENALTY_KNEE_MS);
}

int64_t stability_penalty_cm(double stability) {
    return run_math::round_half_away((1.0 - std::clamp(stability, 0.0, 1.0)) *
                                     static_cast<double>(FLIGHT_STABILITY_MAX_PENALTY_CM));
}

int64_t projected_distance_cm(const ScoreInputs& in) {
    int64_t penalty = timing_penalty_cm(in.speed_error_ms) + timing_penalty_cm(in.takeoff_error_ms);
    if (in.automatic_takeoff) {
        penalty += AUTOMATIC_LOCK_PENALTY_CM;
    }
    // Until the landing is locked it costs nothing here, so the projected distance can drop at
    // that moment. An automatic lock pays its 900 cm on top of its timing penalty.
    if (in.landing_locked) {
        penalty += timing_penalty_cm(in.landing_error_ms);
        if (in.automatic_landing) {
            penalty += AUTOMATIC_LOCK_PENALTY_CM;
        }
    }
    penalty += stability_penalty_cm(in.stability);
    return std::clamp(MAX_DISTANCE_CM - penalty, MIN_DISTANCE_CM, MAX_DISTANCE_CM);
}

engine::Vector2 flight_path_point(int64_t projected_cm, double p, double speed_quality,
                                  double takeoff_quality) {
    const double r = std::clamp((static_cast<double>(projected_cm) / 100.0 - MIN_DISTANCE_M) /
                                    (MAX_DISTANCE_M - MIN_DISTANCE_M),
                                0.0, 1.0);
    const engine::Vector2 end{PATH_END_X + PATH_END_REACH_X * r, PATH_END_Y + PATH_END_REACH_Y * r};
    // The sine is 0 at both ends and 1 halfway, so the arc moves neither the take-off nor the
    // landing point. It peaks at 150 to 242 pixels for qualities from 0 to 1, and is subtracted
    // because y grows downwards.
    const double arc = (PATH_ARC_BASE + PATH_ARC_PER_QUALITY * speed_quality +
                        PATH_ARC_PER_QUALITY * takeoff_quality) *
                       std::sin(PI * p);
    const engine::Vector2 straight = PATH_START.lerp(end, p);
    return {straight.x, straight.y - arc};
}

std::string_view feedback_grade_key(int64_t error_ms, int64_t offset_ms, bool automatic) {
    if (automatic) {
        return "SKI_JUMP_TIMING_MISSED";
    }
    if (error_ms <= FEEDBACK_PERFECT_ERROR_MS) {
        return "SKI_JUMP_TIMING_PERFECT";
    }
    if (error_ms <= FEEDBACK_GOOD_ERROR_MS) {
        return "SKI_JUMP_TIMING_GOOD";
    }
    // The sign matters only here, past 150 ms. The limits differ from landing_grade(): a landing
    // tap 160 ms late reads as late but still grades "SAFE".
    return offset_ms < 0 ? "SKI_JUMP_TIMING_EARLY" : "SKI_JUMP_TIMING_LATE";
}

}  // namespace zenvar::ski_jump
