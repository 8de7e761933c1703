#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"
#include "src/data/event_table.h"

// The fixed rules of a ski-jump round: the three timing locks, the flight's duration and its
// wind, the scoring and the flight path. Pure functions of their inputs, so a round can be
// replayed from its seed and the lock timestamps alone. Times are in seconds unless a name
// says milliseconds; distances in metres unless a name says centimetres.
namespace zenvar::ski_jump {

// The course seed of every practice match (and of an official run granted without a seed).
inline constexpr int64_t DEFAULT_COURSE_SEED = event_or_climb(SKI_JUMP_EVENT_CODE).practice_seed;
inline constexpr int64_t SPEED_SWEEP_HALF_MS = 650;
inline constexpr int64_t SPEED_SWEEP_PERIOD_MS = 1300;
inline constexpr int64_t SPEED_PERFECT_MS = 325;
inline constexpr double RUN_IN_MIN_DURATION_S = 1.875;
inline constexpr double RUN_IN_MAX_DURATION_S = 2.25;
inline constexpr double PERFECT_TAKEOFF_PROGRESS = 0.8;
inline constexpr double AUTO_TAKEOFF_PROGRESS = 0.975;
inline constexpr double PERFECT_LANDING_PROGRESS = 0.86;
inline constexpr double AUTO_LANDING_PROGRESS = 0.91;
inline constexpr double STAGE_LOCK_REVIEW_S = 0.5;
inline constexpr double BALANCE_CONTROL_DURATION_S = 7.0;
inline constexpr double FLIGHT_CENTER_HOLD_S = 1.0;
inline constexpr double FLIGHT_WIND_RAMP_S = 1.1;
inline constexpr double FLIGHT_DRAG_SENSITIVITY = 0.0004;
inline constexpr double FLIGHT_TRIM_LIMIT = 0.24;
inline constexpr double FLIGHT_TRIM_RECENTER_RATE = 0.018;
inline constexpr double FLIGHT_TRIM_RESPONSE_RATE = 0.28;
inline constexpr double FLIGHT_STABILITY_RANGE = 0.18;
inline constexpr int64_t FLIGHT_STABILITY_MAX_PENALTY_CM = 600;
inline constexpr double FLIGHT_GESTURE_DRAG_THRESHOLD_PX = 12.0;
inline constexpr double LANDING_TAP_MIN_PROGRESS = 0.5;
inline constexpr double MIN_DISTANCE_M = 72.0;
inline constexpr double MAX_DISTANCE_M = 152.6;
inline constexpr double BONUS_RESTART_DELAY_S = 1.0;

inline constexpr int64_t MIN_DISTANCE_CM = 7200;
inline constexpr int64_t MAX_DISTANCE_CM = 15260;
inline constexpr double BASE_FLIGHT_DURATION_S = 10.1;
inline constexpr double BALANCE_ERROR_LIMIT = 0.32;
inline constexpr int64_t TIMING_PENALTY_KNEE_MS = 250;
inline constexpr int64_t TIMING_PENALTY_SLOPE = 3;
inline constexpr int64_t AUTOMATIC_LOCK_PENALTY_CM = 900;
inline constexpr double TAKEOFF_ERROR_SCALE_MS = 650.0;
inline constexpr double LANDING_ERROR_SCALE_MS = 500.0;
inline constexpr int64_t TELEMARK_ERROR_MS = 25;
inline constexpr int64_t SAFE_ERROR_MS = 180;
inline constexpr int64_t BONUS_SEED_STEP = 7919;
inline constexpr double MIN_LOCK_QUALITY = 0.05;
inline constexpr double AUTOMATIC_TAKEOFF_QUALITY_CAP = 0.25;
inline constexpr int64_t LOCK_REVIEW_MS = 500;
inline constexpr int64_t MIN_ROUND_DURATION_MS = 1000;
inline constexpr double TRIM_INPUT_THRESHOLD = 0.012;

inline constexpr std::string_view GRADE_TELEMARK = "TELEMARK";
inline constexpr std::string_view GRADE_SAFE = "SAFE";
inline constexpr std::string_view GRADE_FALL = "FALL";

// One timing lock: the signed offset from its perfect moment (negative early), its size and
// the quality it earns.
struct TimingLock {
    int64_t timestamp_ms = 0;
    int64_t offset_ms = 0;
    int64_t error_ms = 0;
    double quality = 0.0;
    bool automatic = false;
};

// Seconds to whole milliseconds, halves away from zero.
int64_t to_ms(double seconds);
// The cubic smooth step 3u^2 - 2u^3 of u clamped to 0..1.
double smooth_step(double u);
// The remainder of seed / divisor with the seed's sign.
int64_t seed_remainder(int64_t seed, int64_t divisor);

// The nearest perfect speed moment (325 ms, then every 650 ms); a timestamp halfway between
// two takes the one 325 ms into its 1300 ms sweep cycle.
int64_t nearest_perfect_speed_ms(int64_t timestamp_ms);
TimingLock speed_lock(int64_t timestamp_ms);
// 2.25 s at quality 0 down to 1.875 s at quality 1.
double run_in_duration_s(double speed_quality);
// The perfect take-off on the round clock: the speed lock, its review, then 80 % of the in-run.
int64_t perfect_takeoff_ms(int64_t speed_timestamp_ms, double run_in_duration);
TimingLock takeoff_lock(int64_t timestamp_ms, int64_t speed_timestamp_ms, double run_in_duration,
                        bool automatic);
double flight_duration_s(double speed_quality, double takeoff_quality);
// The perfect landing on the round clock: the take-off lock, its review, then 86 % of the flight.
int64_t perfect_landing_ms(int64_t takeoff_timestamp_ms, double flight_duration);
// An automatic landing earns quality 0.
TimingLock landing_lock(int64_t timestamp_ms, int64_t takeoff_timestamp_ms, double flight_duration,
                        bool automatic);
// "TELEMARK" for a tap up to 25 ms off, "SAFE" up to 180 ms, else (and for every automatic
// landing) "FALL".
std::string_view landing_grade(int64_t error_ms, bool automatic);

// The wind of a round at t seconds of flight: 2.15 swings over the balance stage, faded in
// after the first second, held at its last value from the landing stage on.
double wind_force(int64_t round_seed, double flight_t);

// 1 cm per ms up to 250 ms, 3 cm per ms beyond; a negative error counts as 0.
int64_t timing_penalty_cm(int64_t error_ms);
int64_t stability_penalty_cm(double stability);

struct ScoreInputs {
    int64_t speed_error_ms = 0;
    int64_t takeoff_error_ms = 0;
    bool automatic_takeoff = false;
    // The landing terms count only once the landing is locked.
    bool landing_locked = false;
    int64_t landing_error_ms = 0;
    bool automatic_landing = false;
    double stability = 1.0;
};
// 15260 cm less every penalty, clamped to 7200..15260.
int64_t projected_distance_cm(const ScoreInputs& inputs);

// The point at progress p of the flight path for a projected distance in centimetres, on the
// 720 x 1280 design: a straight blend from the take-off to the landing point, raised by an
// arc that the two take-off qualities make higher.
engine::Vector2 flight_path_point(int64_t projected_cm, double p, double speed_quality,
                                  double takeoff_quality);

// The feedback line's grade key of a lock.
std::string_view feedback_grade_key(int64_t error_ms, int64_t offset_ms, bool automatic);

}  // namespace zenvar::ski_jump
