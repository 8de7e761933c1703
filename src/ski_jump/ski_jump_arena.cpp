// The ski-jump arena: its rounds (beginning a round, the physics step of each phase, the three
// timing locks, the flight with its wind and balance, the landing, bonus rounds and the round
// and match results), its input, and what it shows besides the jumper.
#include "src/ski_jump/ski_jump_arena.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/math.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/text_server.h"
#include "engine/ui/label.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/gameplay/run_math.h"
#include "src/services/localization_service.h"
#include "src/ski_jump/ski_jump_contact_marker.h"
#include "src/ski_jump/ski_jumper.h"

namespace zenvar {

namespace {

using engine::Json;
using engine::Vector2;
namespace rules = ski_jump;

using engine::PI;
// The engine clock counts in microseconds, while the match clock and pauses use milliseconds and
// the round runs in seconds. These two factors convert between them.
constexpr int64_t US_PER_MS = 1000;
constexpr double US_PER_S = 1.0e6;
// Radians per second fed to the sine in step_speed, so one wobble takes 2π / 8, about 0.79 s.
constexpr double SPEED_WOBBLE_RATE = 8.0;
constexpr double SPEED_WOBBLE_DEG = 0.8;
constexpr double RUN_IN_START_Y = 1035.0;
constexpr double RUN_IN_END_Y = 570.0;
constexpr int64_t RUN_IN_SEED_MODULUS = 17;
constexpr double RUN_IN_SWAY_PX = 1.8;
constexpr double RUN_IN_END_SCALE = 0.76;
constexpr double RUN_IN_LEAN_DEG = 1.3;
constexpr double FLIGHT_START_SCALE = 0.92;
constexpr double BALANCE_START_Y = 450.0;
constexpr double BALANCE_END_Y = 580.0;
constexpr double BALANCE_TRIM_SWAY_PX = 145.0;
constexpr double BALANCE_WIND_SWAY_PX = 120.0;
constexpr double BALANCE_START_SCALE = 1.06;
constexpr double BALANCE_END_SCALE = 0.8;
constexpr double BALANCE_LEAN_DEG = 24.0;
constexpr double APPROACH_START_SCALE = 0.88;
constexpr double APPROACH_SCALE_GROWTH = 0.14;
constexpr double APPROACH_LEAN_DEG = -8.0;
constexpr double APPROACH_BALANCE_LEAN_DEG = 18.0;
constexpr double APPROACH_PROGRESS_LEAN_DEG = 8.0;
constexpr double SETTLE_START_DEG = 3.0;
constexpr double SETTLE_END_DEG = 18.0;
// Added to the settling lean when the landing is graded a fall, so that lean ends at 18 + 18 = 36
// degrees instead of 18.
constexpr double FALL_EXTRA_DEG = 18.0;
constexpr double FALL_CRASH_PROGRESS = 0.96;
constexpr double LANDED_LEAN_DEG = 17.0;
constexpr double LANDING_LOCK_LEAN_DEG = 5.0;
constexpr double FALL_LOCK_LEAN_DEG = 24.0;
// Flight progress is a clamped ratio of times, so the touchdown test in step_flight accepts a
// value just under 1 instead of asking for exactly 1.
constexpr double LANDED_PROGRESS = 0.9999;
// Lower bound for the divisor of the mean balance error, which keeps a tiny first step from
// inflating the mean.
constexpr double MIN_STABILITY_TIME_S = 0.001;

// Moves by at most step and lands exactly on the target instead of overshooting: from 0.5 towards
// 0 with step 0.1 gives 0.4, and from 0.05 it gives 0. A zero step leaves the value where it is.
double move_toward(double from, double to, double step) {
    if (std::abs(to - from) <= step) {
        return to;
    }
    return from + (to > from ? step : -step);
}

// t is not clamped here, so a t outside 0 to 1 extrapolates. Callers that need the range clamp it
// themselves.
double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// Turns a quality into whole thousandths for the results, so 0.8734 becomes 873.
int64_t q1000(double quality) {
    return run_math::round_half_away(quality * 1000.0);
}

}  // namespace

// The labels have to exist before anything refreshes or hides them, because those methods use the
// label pointers without a null check. The arena starts hidden and stays so until begin_round
// shows it.
SkiJumpArena::SkiJumpArena(std::string name) : engine::Node2D(std::move(name)) {
    jumper_ = make_child<SkiJumper>();
    make_labels();
    contact_marker_ = make_child<SkiJumpContactMarker>();
    contact_marker_->set_visible(false);
    set_visible(false);
}

SkiJumpArena::~SkiJumpArena() = default;

// The override clock wins over the scene tree's clock. With neither, the time is 0, so elapsed
// time computed from it stays at 0 outside a tree.
int64_t SkiJumpArena::now_us() const {
    if (clock_override_ != nullptr) {
        return clock_override_->monotonic_us();
    }
    return tree() != nullptr ? tree()->clock().monotonic_us() : 0;
}

// Milliseconds since start_run, with pauses taken out by compensate_pause moving the origin. It is
// 0 before the first run and never negative.
int64_t SkiJumpArena::match_clock_ms() const {
    if (!match_clock_started_) {
        return 0;
    }
    return std::max<int64_t>(0, (now_us() - match_origin_us_) / US_PER_MS);
}

// Starts a new match and its first round. A viewport with a zero or negative side is ignored and
// the earlier size kept, since the positions and gauges are laid out from it.
void SkiJumpArena::start_run(int64_t seed_value, Vector2 viewport_size) {
    base_seed_ = seed_value;
    if (viewport_size.x > 0.0 && viewport_size.y > 0.0) {
        viewport_size_ = viewport_size;
    }
    // begin_round carries this count over its reset of the round state, so a new match has to zero
    // it first.
    round_.bonus_round_count = 0;
    completed_distance_cm_ = 0;
    rounds_ = Json::array();
    // The match clock must be running before begin_round, which reads it to stamp the round's
    // start within the match.
    match_origin_us_ = now_us();
    match_clock_started_ = true;
    begin_round(base_seed_);
}

// Resets everything that belongs to one round and enters SPEED. Both the first round and each
// bonus round come through here; match-wide state (finished rounds, completed distance, match
// origin, base seed) is left alone.
void SkiJumpArena::begin_round(int64_t seed) {
    round_seed_ = seed;
    round_start_match_ms_ = match_clock_ms();
    bonus_due_us_ = 0;
    // Replacing the whole round state would also wipe the bonus count, which the next bonus seed
    // and the bonus label depend on, so it is saved and put back.
    const int bonus_count = round_.bonus_round_count;
    round_ = RoundState{};
    round_.bonus_round_count = bonus_count;
    round_.active = true;
    round_.phase = Phase::SPEED;
    round_origin_us_ = now_us();
    round_clock_started_ = true;
    speed_locked_ = false;
    speed_lock_time_s_ = 0.0;
    takeoff_locked_ = false;
    takeoff_automatic_ = false;
    takeoff_lock_time_s_ = 0.0;
    landing_locked_ = false;
    landing_automatic_ = false;
    landing_lock_time_s_ = 0.0;
    landing_lock_progress_ = 0.0;
    // Placeholder durations until the real ones are known: lock_speed sets the run-in's and
    // begin_flight the flight's. Both are divisors of a progress value.
    run_in_duration_s_ = rules::RUN_IN_MAX_DURATION_S;
    run_in_start_s_ = 0.0;
    flight_duration_s_ = rules::BASE_FLIGHT_DURATION_S;
    flight_start_s_ = 0.0;
    stability_integral_ = 0.0;
    stability_time_s_ = 0.0;
    landing_stage_ = false;
    speed_flash_ = takeoff_flash_ = landing_flash_ = 0.0;
    feedback_ = TimingFeedback{};
    // A finger still held from the previous round must not count as pressed here, or the next
    // press would be ignored.
    release_finger();
    finger_travel_px_ = 0.0;
    set_visible(true);

    // The phase is already SPEED at this point, so place_jumper puts the jumper at the top of the
    // run-in. Resetting it first keeps the last landing's pose from carrying over.
    jumper_->reset_jumper();
    jumper_->set_view(SkiJumper::VIEW_TOP);
    place_jumper();

    phase_label_->set_visible(true);
    instruction_label_->set_visible(true);
    feedback_label_->set_visible(false);
    flight_hint_label_->set_visible(false);
    refresh_labels();
    phase_changed.emit("SPEED");
    queue_redraw();
}

// Clearing the active flag is enough to freeze the round, since physics_process and handle_input
// both return at once without it. The phase stays, so the last picture and the distance remain
// until clear_arena.
void SkiJumpArena::stop() {
    round_.active = false;
    release_finger();
    refresh_contact_marker();
}

// Goes back to READY and hides everything. stop comes first so that the contact marker and the
// finger are dropped too.
void SkiJumpArena::clear_arena() {
    stop();
    round_.phase = Phase::READY;
    set_visible(false);
    round_.distance_m = 0.0;
    hide_all_labels();
    queue_redraw();
}

void SkiJumpArena::apply_online_profile(const Json& cosmetics, const Json& rewards) {
    (void)rewards;  // the jumper wears the loadout only
    jumper_->apply_cosmetics(cosmetics);
}

// Moves both clock origins forward by the pause, so that now minus origin leaves it out: a 3000 ms
// pause shifts them by 3,000,000 µs. Without this the first press after a pause would make
// raise_round_clock jump the round ahead by the whole pause.
void SkiJumpArena::compensate_pause(int64_t duration_ms) {
    if (!round_.active || duration_ms <= 0 || !round_clock_started_) {
        return;
    }
    round_origin_us_ += duration_ms * US_PER_MS;
    match_origin_us_ += duration_ms * US_PER_MS;
}

int64_t SkiJumpArena::get_distance_cm() const {
    const double cm = static_cast<double>(completed_distance_cm_) + round_.distance_m * 100.0;
    return std::max<int64_t>(0, run_math::round_half_away(cm));
}

std::string SkiJumpArena::get_phase_name() const {
    switch (round_.phase) {
        case Phase::READY:
            return "READY";
        case Phase::SPEED:
            return "SPEED";
        case Phase::RUN_IN:
            return "RUN_IN";
        case Phase::FLIGHT:
            // The landing approach is a stage inside FLIGHT, not a phase of its own. It gets its
            // own name here, the same one phase_changed announces.
            return landing_stage_ ? std::string(LANDING_APPROACH) : "FLIGHT";
        case Phase::LANDED:
            return "LANDED";
    }
    return "READY";
}

// One step of the round. Time is advanced first, then the current phase, and the marker, flashes
// and redraw come last so they show this step's state. A phase step may change the phase; the new
// one is stepped from the next call on.
void SkiJumpArena::physics_process(double delta) {
    if (!round_.active) {
        return;
    }
    // The landed round's time stands still here, because its result has already been recorded.
    if (round_.phase == Phase::LANDED) {
        // The wait before a bonus round: nothing moves until it is due.
        if (bonus_due_us_ > 0 && now_us() >= bonus_due_us_) {
            // Every bonus round's seed is derived from the match's base seed: the first uses base
            // + 1 × step, the second base + 2 × step. The rounds of a match can thus be rebuilt
            // from one seed.
            begin_round(base_seed_ + round_.bonus_round_count * rules::BONUS_SEED_STEP);
        }
        return;
    }
    round_.elapsed_s += delta;
    switch (round_.phase) {
        case Phase::SPEED:
            step_speed();
            break;
        case Phase::RUN_IN:
            step_run_in();
            break;
        case Phase::FLIGHT:
            step_flight(delta);
            break;
        default:
            break;
    }
    // Bit 1 is a held press, bit 2 trim to the left and bit 4 trim to the right, each trim bit
    // only beyond the threshold. A finger down with clear right trim gives 1 + 4 = 5.
    round_.input_mask = (pressed_ ? 1 : 0) +
                        (round_.flight_control_trim < -rules::TRIM_INPUT_THRESHOLD ? 2 : 0) +
                        (round_.flight_control_trim > rules::TRIM_INPUT_THRESHOLD ? 4 : 0);
    step_feedback_and_flashes(delta);
    refresh_contact_marker();
    queue_redraw();
}

// Wobbles the jumper until the speed is locked, then holds it still for the review time before the
// run-in starts. There is no timeout: this phase lasts until a press locks it.
void SkiJumpArena::step_speed() {
    if (!speed_locked_) {
        jumper_->set_pose(std::sin(round_.elapsed_s * SPEED_WOBBLE_RATE) * SPEED_WOBBLE_DEG);
    } else {
        jumper_->set_pose(0.0);
        if (round_.elapsed_s >= speed_lock_time_s_ + rules::STAGE_LOCK_REVIEW_S) {
            round_.phase = Phase::RUN_IN;
            // The run-in starts at the exact end of the review, not at the step that noticed it.
            // If the review ends at 1.50 s and the step falls at 1.51 s, the next update already
            // counts that 0.01 s, so the take-off timing does not depend on the step size.
            run_in_start_s_ = speed_lock_time_s_ + rules::STAGE_LOCK_REVIEW_S;
            round_.run_in_progress = 0.0;
            refresh_labels();
            phase_changed.emit("RUN_IN");
            return;
        }
    }
    refresh_labels();
}

// Called by the physics step and also by a press through raise_round_clock, so the take-off is
// judged, and the jumper drawn, at the moment of the touch.
void SkiJumpArena::update_run_in_progress() {
    round_.run_in_progress =
        std::clamp((round_.elapsed_s - run_in_start_s_) / run_in_duration_s_, 0.0, 1.0);
    place_jumper();
}

// Progress only moves while the take-off is open. Once it is locked the jumper stands at the
// take-off point for the review time, then the flight begins. A run-in that reaches the automatic
// limit without a press is locked here.
void SkiJumpArena::step_run_in() {
    if (!takeoff_locked_) {
        update_run_in_progress();
        jumper_->push_trail_point();
        if (round_.run_in_progress >= rules::AUTO_TAKEOFF_PROGRESS) {
            lock_takeoff(true);
        }
    } else if (round_.elapsed_s >= takeoff_lock_time_s_ + rules::STAGE_LOCK_REVIEW_S) {
        begin_flight();
        return;
    }
    refresh_labels();
}

// Sets up the flight after the take-off review. The finger is deliberately not released: one still
// held from the take-off press stays tracked and can steer, and only its travel starts again from
// zero.
void SkiJumpArena::begin_flight() {
    round_.phase = Phase::FLIGHT;
    // As with the run-in, the start is the exact end of the review, so a late step loses no flight
    // time.
    flight_start_s_ = takeoff_lock_time_s_ + rules::STAGE_LOCK_REVIEW_S;
    // Needs both earlier locks, so it cannot be worked out before this point.
    flight_duration_s_ = rules::flight_duration_s(round_.speed_quality, round_.takeoff_quality);
    landing_locked_ = false;
    round_.flight_progress = 0.0;
    round_.flight_control_trim = 0.0;
    round_.flight_control_target = 0.0;
    round_.wind_force = 0.0;
    round_.balance_error = 0.0;
    stability_integral_ = 0.0;
    stability_time_s_ = 0.0;
    finger_travel_px_ = 0.0;
    // Stability starts perfect and only falls as balance error builds up in step_flight.
    round_.flight_stability_quality = 1.0;
    jumper_->set_view(SkiJumper::VIEW_REAR);
    jumper_->set_position({viewport_size_.x / 2.0, BALANCE_START_Y});
    jumper_->set_scale({FLIGHT_START_SCALE, FLIGHT_START_SCALE});
    jumper_->set_pose(0.0);
    refresh_labels();
    phase_changed.emit("FLIGHT");
}

// Seconds since the flight began, held at 0 before that, which lets refresh_labels call it in any
// phase.
double SkiJumpArena::flight_time_s() const {
    return std::max(0.0, round_.elapsed_s - flight_start_s_);
}

void SkiJumpArena::update_flight_progress() {
    round_.flight_progress = std::clamp(flight_time_s() / flight_duration_s_, 0.0, 1.0);
}

// One flight step. The order matters: stage change, wind, trim, balance error, stability,
// automatic landing, distance, and only then the picture and the touchdown, as each uses what the
// ones before it produced.
void SkiJumpArena::step_flight(double delta) {
    const double t = flight_time_s();
    update_flight_progress();
    // The take-off feedback is cut short a little into the balance stage. Setting the time to 0
    // before the refresh is what hides the line.
    if (!landing_stage_ && t > FEEDBACK_HIDE_IN_BALANCE_S && feedback_.time_left_s > 0.0) {
        feedback_.time_left_s = 0.0;
        refresh_feedback_line();
    }
    // Balance control ends after a fixed time, not at a share of the flight. From here the trim
    // holds its last value and the stability is frozen, while the wind still changes the balance
    // error and so the jumper's lean.
    if (!landing_stage_ && t >= rules::BALANCE_CONTROL_DURATION_S) {
        landing_stage_ = true;
        // A finger still down from the balance stage neither steers nor lands.
        release_finger();
        jumper_->set_view(SkiJumper::VIEW_SIDE);
        phase_changed.emit(std::string(LANDING_APPROACH));
    }
    round_.wind_force = rules::wind_force(round_seed_, t);
    // For the first moments the trim is held at zero, and handle_flight_input ignores drags over
    // the same period.
    if (t < rules::FLIGHT_CENTER_HOLD_S) {
        round_.flight_control_target = 0.0;
        round_.flight_control_trim = 0.0;
    } else if (!landing_stage_ && delta > 0.0) {
        // A drag moves the target and the trim follows it at a limited rate, so a fast swipe takes
        // effect gradually. With nothing pressed the target drifts back to the centre and the trim
        // follows it there.
        if (!pressed_) {
            round_.flight_control_target = move_toward(round_.flight_control_target, 0.0,
                                                       rules::FLIGHT_TRIM_RECENTER_RATE * delta);
        }
        round_.flight_control_trim =
            move_toward(round_.flight_control_trim, round_.flight_control_target,
                        rules::FLIGHT_TRIM_RESPONSE_RATE * delta);
    }
    // The player balances by matching the wind: wind 0.3 against trim 0.2 leaves an error of 0.1,
    // and equal values leave none.
    round_.balance_error = std::clamp(round_.wind_force - round_.flight_control_trim,
                                      -rules::BALANCE_ERROR_LIMIT, rules::BALANCE_ERROR_LIMIT);
    if (!landing_stage_ && !landing_locked_ && delta > 0.0) {
        // Weighting by delta makes this a mean over time that does not depend on the step rate.
        // Half a second at error 0.2 and half a second at 0 give 0.1 / 1.0 = 0.1, which is then
        // measured against the stability range.
        stability_integral_ += std::abs(round_.balance_error) * delta;
        stability_time_s_ += delta;
        const double mean_error =
            stability_integral_ / std::max(stability_time_s_, MIN_STABILITY_TIME_S);
        round_.flight_stability_quality =
            std::clamp(1.0 - mean_error / rules::FLIGHT_STABILITY_RANGE, 0.0, 1.0);
    }
    // This comes before the distance is computed, so that the distance of this step already counts
    // the landing as automatic.
    if (!landing_locked_ && round_.flight_progress >= rules::AUTO_LANDING_PROGRESS) {
        lock_landing(true);
    }
    // The shown distance grows with the flight, so at half progress it is half the projected one.
    // land replaces it with the full final value.
    round_.distance_m =
        static_cast<double>(projected_distance_cm()) / 100.0 * round_.flight_progress;
    place_jumper();
    jumper_->push_trail_point();
    refresh_labels();
    // An automatic landing touches down in the same step. A tapped landing only locks the grade,
    // and the jumper flies on until progress reaches the end.
    if (landing_locked_ && landing_automatic_) {
        land();
    } else if (round_.flight_progress >= LANDED_PROGRESS) {
        // Does nothing after a landing tap, since the lock is already made. It guarantees that
        // land never scores a flight without a landing lock.
        lock_landing(true);
        land();
    }
}

// The distance this jump is heading for, from the errors and stability recorded so far. It changes
// when the landing locks, and it is recomputed on each call, so the drawn path, the live distance
// and the final score agree.
int64_t SkiJumpArena::projected_distance_cm() const {
    rules::ScoreInputs in;
    in.speed_error_ms = round_.speed_error_ms;
    in.takeoff_error_ms = round_.takeoff_error_ms;
    in.automatic_takeoff = takeoff_automatic_;
    in.landing_locked = landing_locked_;
    in.landing_error_ms = round_.landing_error_ms;
    in.automatic_landing = landing_automatic_;
    in.stability = round_.flight_stability_quality;
    return rules::projected_distance_cm(in);
}

// Freezes the first timing. Only the first call in SPEED counts, so repeated taps during the
// review change nothing.
void SkiJumpArena::lock_speed() {
    if (round_.phase != Phase::SPEED || speed_locked_) {
        return;
    }
    const rules::TimingLock lock = rules::speed_lock(rules::to_ms(round_.elapsed_s));
    speed_locked_ = true;
    speed_lock_time_s_ = round_.elapsed_s;
    round_.speed_timestamp_ms = lock.timestamp_ms;
    round_.speed_offset_ms = lock.offset_ms;
    round_.speed_error_ms = lock.error_ms;
    round_.speed_quality = lock.quality;
    // The speed quality decides how long the run-in lasts, and with it the moment the take-off is
    // due.
    run_in_duration_s_ = rules::run_in_duration_s(lock.quality);
    speed_flash_ = 1.0;
    show_timing_feedback("SKI_JUMP_PHASE_SPEED", lock);
    timing_locked.emit("SPEED", lock.quality);
    refresh_labels();
    queue_redraw();
}

// The take-off is judged against the speed lock's timestamp and the run-in's length, so lock_speed
// must have run first. The automatic flag goes into the scoring and the result as well as into the
// lock.
void SkiJumpArena::lock_takeoff(bool automatic) {
    if (round_.phase != Phase::RUN_IN || takeoff_locked_) {
        return;
    }
    const rules::TimingLock lock = rules::takeoff_lock(
        rules::to_ms(round_.elapsed_s), round_.speed_timestamp_ms, run_in_duration_s_, automatic);
    // Set before place_jumper below, which leaves the lean alone once the take-off is locked.
    takeoff_locked_ = true;
    takeoff_automatic_ = automatic;
    takeoff_lock_time_s_ = round_.elapsed_s;
    round_.takeoff_timestamp_ms = lock.timestamp_ms;
    round_.takeoff_offset_ms = lock.offset_ms;
    round_.takeoff_error_ms = lock.error_ms;
    round_.takeoff_quality = lock.quality;
    takeoff_flash_ = 1.0;
    show_timing_feedback("SKI_JUMP_PHASE_RUN_IN", lock);
    timing_locked.emit("TAKEOFF", lock.quality);
    place_jumper();
    refresh_labels();
    queue_redraw();
}

// Freezes the landing timing and its grade but does not end the flight; the caller or a later step
// calls land. The first lock wins, so an automatic lock cannot overwrite a tapped one.
void SkiJumpArena::lock_landing(bool automatic) {
    if (round_.phase != Phase::FLIGHT || landing_locked_) {
        return;
    }
    landing_locked_ = true;
    landing_automatic_ = automatic;
    landing_lock_time_s_ = round_.elapsed_s;
    // The settling lean is spread from this progress to the end of the flight, and the landing
    // bar's marker freezes here.
    landing_lock_progress_ = round_.flight_progress;
    landing_flash_ = 1.0;
    const rules::TimingLock lock = rules::landing_lock(
        rules::to_ms(round_.elapsed_s), round_.takeoff_timestamp_ms, flight_duration_s_, automatic);
    round_.landing_timestamp_ms = lock.timestamp_ms;
    round_.landing_offset_ms = lock.offset_ms;
    round_.landing_error_ms = lock.error_ms;
    round_.landing_quality_value = lock.quality;
    // The lean below, the ring and the flash colour, the landed label and the result all read this
    // grade, so it is set before any of them is used.
    round_.landing_quality = std::string(rules::landing_grade(lock.error_ms, automatic));
    show_timing_feedback("SKI_JUMP_PHASE_FLIGHT", lock);
    timing_locked.emit("LANDING", lock.quality);
    const bool fall = round_.landing_quality == rules::GRADE_FALL;
    jumper_->set_pose(fall ? FALL_LOCK_LEAN_DEG : LANDING_LOCK_LEAN_DEG);
    refresh_labels();
    queue_redraw();
}

// Ends the flight, records the round and then either schedules a bonus round or finishes the
// match. The phase check lets a round land only once, whether the call comes from a step or from a
// touch.
void SkiJumpArena::land() {
    if (round_.phase != Phase::FLIGHT) {
        return;
    }
    round_.phase = Phase::LANDED;
    const int64_t final_cm = projected_distance_cm();
    round_.distance_m = static_cast<double>(final_cm) / 100.0;
    // Must come before the distance is zeroed below, because in LANDED the jumper's place is
    // worked out from that distance.
    place_jumper();
    rounds_.push_back(build_round_result(final_cm));
    refresh_labels();
    phase_changed.emit("LANDED");
    // A jump of exactly the maximum distance earns another round. The round stays active
    // meanwhile, so physics_process can watch for the due time and start it.
    if (final_cm == rules::MAX_DISTANCE_CM) {
        completed_distance_cm_ += final_cm;
        // These centimetres have just moved into the completed sum; leaving them here too would
        // make get_distance_cm count the jump twice.
        round_.distance_m = 0.0;
        ++round_.bonus_round_count;
        bonus_due_us_ = now_us() + static_cast<int64_t>(rules::BONUS_RESTART_DELAY_S * US_PER_S);
        // The first refresh ran before the bonus was scheduled, so the labels are written again.
        refresh_labels();
        return;
    }
    // In the last round the final distance is not added to the completed sum, because
    // build_match_result adds it from the round's own record. The round is made inactive before
    // jump_finished goes out, so listeners see a stopped arena.
    round_.active = false;
    release_finger();
    refresh_contact_marker();
    jump_finished.emit(build_match_result());
}

// The precise time since the round began, so a lock is timed at the touch; never backwards.
void SkiJumpArena::raise_round_clock() {
    // Physics steps move the elapsed time in jumps: at 60 steps a second a touch can come up to
    // about 16.7 ms after the last one. Reading the clock here recovers that part, and taking the
    // larger value keeps time from running back.
    const double precise_s = static_cast<double>(now_us() - round_origin_us_) / US_PER_S;
    round_.elapsed_s = std::max(round_.elapsed_s, precise_s);
    // Progress has to follow the raised time, because the locks and the landing tap test read it
    // straight afterwards. A locked take-off stays where it is.
    if (round_.phase == Phase::RUN_IN && !takeoff_locked_) {
        update_run_in_progress();
    } else if (round_.phase == Phase::FLIGHT) {
        update_flight_progress();
    }
}

// The record of one round, with each quality both as a fraction and in whole thousandths, and the
// times in milliseconds from the round's start.
Json SkiJumpArena::build_round_result(int64_t final_cm) const {
    Json r = Json::object();
    // Taken before the record is added to the list, so the count of earlier rounds is this round's
    // zero-based index.
    r["roundIndex"] = static_cast<int64_t>(rounds_.size());
    r["roundStartMs"] = round_start_match_ms_;
    r["roundDurationMs"] = std::max(rules::MIN_ROUND_DURATION_MS, rules::to_ms(round_.elapsed_s));
    r["roundSeed"] = round_seed_;
    r["distanceCm"] = final_cm;
    r["distanceM"] = static_cast<double>(final_cm) / 100.0;
    r["speedQuality"] = round_.speed_quality;
    r["speedErrorMs"] = round_.speed_error_ms;
    r["speedQualityQ"] = q1000(round_.speed_quality);
    r["speedOffsetMs"] = round_.speed_offset_ms;
    r["speedTimestampMs"] = round_.speed_timestamp_ms;
    // Constant because the speed has no automatic lock; only a press makes it.
    r["automaticSpeed"] = false;
    r["speedReviewMs"] = rules::LOCK_REVIEW_MS;
    r["runInDurationMs"] = rules::to_ms(run_in_duration_s_);
    r["takeoffQuality"] = round_.takeoff_quality;
    r["takeoffErrorMs"] = round_.takeoff_error_ms;
    r["takeoffQualityQ"] = q1000(round_.takeoff_quality);
    r["takeoffOffsetMs"] = round_.takeoff_offset_ms;
    r["takeoffTimestampMs"] = round_.takeoff_timestamp_ms;
    r["automaticTakeoff"] = takeoff_automatic_;
    r["takeoffReviewMs"] = rules::LOCK_REVIEW_MS;
    r["flightDurationMs"] = rules::to_ms(flight_duration_s_);
    r["landingQualityValue"] = round_.landing_quality_value;
    r["landingErrorMs"] = round_.landing_error_ms;
    r["landingQualityQ"] = q1000(round_.landing_quality_value);
    r["landingOffsetMs"] = round_.landing_offset_ms;
    r["landingTimestampMs"] = round_.landing_timestamp_ms;
    r["automaticLanding"] = landing_automatic_;
    r["balanceQuality"] = round_.flight_stability_quality;
    r["flightStabilityQuality"] = round_.flight_stability_quality;
    r["flightStabilityQ"] = q1000(round_.flight_stability_quality);
    r["flightControlTrim"] = round_.flight_control_trim;
    r["balancePenaltyCm"] = rules::stability_penalty_cm(round_.flight_stability_quality);
    r["landingQuality"] = round_.landing_quality;
    return r;
}

// The match result is a copy of the last round with the totals written over it, so fields such as
// the seed, the timings and the landing grade are the last round's, while the distance covers all
// rounds.
Json SkiJumpArena::build_match_result() const {
    Json result = rounds_.empty() ? Json::object() : rounds_.back();
    const int64_t last_cm = engine::get_int(result, "distanceCm", 0);
    // Completed rounds are already summed and the last one is added here. After one maximum jump
    // and a 9000 cm jump, the total is the maximum plus 9000, with a round count of 2 and a bonus
    // count of 1.
    const int64_t total_cm = completed_distance_cm_ + last_cm;
    const int64_t round_count = static_cast<int64_t>(rounds_.size());
    result["distanceCm"] = total_cm;
    result["distanceM"] = static_cast<double>(total_cm) / 100.0;
    result["roundCount"] = round_count;
    result["bonusRoundCount"] = std::max<int64_t>(0, round_count - 1);
    result["rounds"] = rounds_;
    result["durationMs"] = match_clock_ms();
    return result;
}

// p runs from 0 at the start to 1 at the end: halfway, y is 802.5. The sideways sway is multiplied
// by p, so it starts at nothing and never exceeds 1.8 px, and the round's seed shifts its phase.
void SkiJumpArena::place_on_run_in(double p) {
    const double centre_x = viewport_size_.x / 2.0;
    const double phase =
        static_cast<double>(rules::seed_remainder(round_seed_, RUN_IN_SEED_MODULUS));
    jumper_->set_position({centre_x + std::sin(5.0 * PI * p + phase) * RUN_IN_SWAY_PX * p,
                           lerp(RUN_IN_START_Y, RUN_IN_END_Y, p)});
    const double scale = lerp(JUMPER_START_SCALE, RUN_IN_END_SCALE, rules::smooth_step(p));
    jumper_->set_scale({scale, scale});
}

// Where the jumper stands, how large and how it leans, by phase.
void SkiJumpArena::place_jumper() {
    const double centre_x = viewport_size_.x / 2.0;
    switch (round_.phase) {
        case Phase::READY:
        case Phase::SPEED:
            place_on_run_in(0.0);
            break;
        case Phase::RUN_IN:
            place_on_run_in(round_.run_in_progress);
            if (!takeoff_locked_) {
                // Only while the take-off is open, so the lean freezes with the lock.
                jumper_->set_pose(std::sin(7.0 * PI * round_.run_in_progress) * RUN_IN_LEAN_DEG);
            }
            break;
        case Phase::FLIGHT: {
            const double t = flight_time_s();
            if (!landing_stage_) {
                const double b = std::clamp(t / rules::BALANCE_CONTROL_DURATION_S, 0.0, 1.0);
                // Trim and wind both push the jumper sideways. Half trim to the right with wind
                // 0.25 puts it 72.5 + 30 = 102.5 px right of the centre.
                const double trim_share =
                    std::clamp(round_.flight_control_trim / rules::FLIGHT_TRIM_LIMIT, -1.0, 1.0);
                jumper_->set_position({centre_x + trim_share * BALANCE_TRIM_SWAY_PX +
                                           round_.wind_force * BALANCE_WIND_SWAY_PX,
                                       lerp(BALANCE_START_Y, BALANCE_END_Y, b)});
                const double scale =
                    lerp(BALANCE_START_SCALE, BALANCE_END_SCALE, rules::smooth_step(b));
                jumper_->set_scale({scale, scale});
                jumper_->set_pose(round_.balance_error * BALANCE_LEAN_DEG);
                break;
            }
            // On the approach the jumper leaves the balance picture and follows the path of the
            // projected distance, so a landing lock that changes the projection also changes the
            // path.
            const double p = round_.flight_progress;
            jumper_->set_position(rules::flight_path_point(
                projected_distance_cm(), p, round_.speed_quality, round_.takeoff_quality));
            const double scale = APPROACH_START_SCALE + APPROACH_SCALE_GROWTH * p;
            jumper_->set_scale({scale, scale});
            if (!landing_locked_) {
                // The nose comes up as the flight goes on and the leftover balance error tilts it
                // further: at p 0.5 with error 0.1 the lean is -8 + 1.8 + 4 = -2.2 degrees.
                jumper_->set_pose(APPROACH_LEAN_DEG +
                                  APPROACH_BALANCE_LEAN_DEG * round_.balance_error +
                                  APPROACH_PROGRESS_LEAN_DEG * p);
            } else {
                const bool fall = round_.landing_quality == rules::GRADE_FALL;
                // Rescales the rest of the flight to 0 to 1. Locked at 0.8 and now at 0.9, the
                // settling is half done. A lock at the very end leaves no rest, and the case split
                // avoids dividing by zero.
                const double rest = 1.0 - landing_lock_progress_;
                const double settle = rest > 0.0 ? (p - landing_lock_progress_) / rest : 1.0;
                jumper_->set_pose(
                    lerp(SETTLE_START_DEG, SETTLE_END_DEG, rules::smooth_step(settle)) +
                        (fall ? FALL_EXTRA_DEG : 0.0),
                    fall && p > FALL_CRASH_PROGRESS);
            }
            break;
        }
        case Phase::LANDED: {
            // Relies on the distance still being the landed one, which holds in land because it
            // places the jumper before clearing the value for a bonus round.
            const int64_t final_cm = run_math::round_half_away(round_.distance_m * 100.0);
            jumper_->set_position(rules::flight_path_point(final_cm, 1.0, round_.speed_quality,
                                                           round_.takeoff_quality));
            jumper_->set_scale({1.0, 1.0});
            jumper_->set_pose(LANDED_LEAN_DEG, round_.landing_quality == rules::GRADE_FALL);
            break;
        }
    }
}

// The ski-jump arena's input: one finger at a time, or the left mouse button. A press makes
// the speed and take-off locks; in the flight a drag trims the balance and the release of a
// short tap lands.

namespace {

namespace rules = ski_jump;
using engine::InputEvent;

bool is_left_button(const InputEvent& event) {
    return event.is_mouse_button() && event.button == InputEvent::MouseButtonIndex::Left;
}

}  // namespace

// The arena listens at both input stages. An event it takes here is marked handled, so
// handle_input turns it away if it arrives again through unhandled_input.
void SkiJumpArena::input(InputEvent& event) {
    handle_input(event);
}

void SkiJumpArena::unhandled_input(InputEvent& event) {
    handle_input(event);
}

// Forgets the press without acting on it: nothing is locked or landed. A finger index of -1 means
// either no press or a mouse press, and the pressed flag tells the two apart.
void SkiJumpArena::release_finger() {
    tracked_finger_ = -1;
    pressed_ = false;
}

// Sends an event to the flight handler or to the timing locks. passes_through is tested last
// because it also keeps a record of which presses belong to the interface.
void SkiJumpArena::handle_input(InputEvent& event) {
    if (!round_.active || event.is_handled() || passes_through(event)) {
        return;
    }
    // In flight, touches steer and land, so they get the first look. A touch that handler does not
    // claim, such as a second finger, goes on below, where it is swallowed without a lock.
    if (round_.phase == Phase::FLIGHT && handle_flight_input(event)) {
        event.set_handled();
        return;
    }
    if (event.is_touch()) {
        // The lock happens on the press, not the release, and only for the first finger. Releasing
        // just frees the arena for the next press.
        if (event.pressed && tracked_finger_ < 0) {
            tracked_finger_ = event.index;
            pressed_ = true;
            handle_stage_input();
        } else if (!event.pressed && event.index == tracked_finger_) {
            release_finger();
        }
        // Also reached for touches that were ignored, so a second finger does not reach whatever
        // handles input next.
        event.set_handled();
        return;
    }
    if (is_left_button(event)) {
        if (event.pressed && !pressed_) {
            pressed_ = true;
            handle_stage_input();
        } else if (!event.pressed) {
            pressed_ = false;
        }
        event.set_handled();
    }
}

// A press that begins on the area left to the interface, and everything of that finger or
// click until its release, is not the arena's.
bool SkiJumpArena::passes_through(const InputEvent& event) {
    // Passed fingers are kept as bits of a 32-bit mask, and a shift by 32 or more would be
    // undefined. Finger 3 uses bit 8; an index outside 0 to 31 is never recorded as passed.
    const bool indexed = event.index >= 0 && event.index < 32;
    const uint32_t bit = indexed ? 1u << event.index : 0u;
    // With no callback set, no position counts as the interface's.
    const bool in_area = pass_through_ && pass_through_(event.position);
    if (event.is_touch() && indexed) {
        if (event.pressed && in_area && event.index != tracked_finger_) {
            passed_fingers_ |= bit;
            return true;
        }
        // Decided by the record, not by the position: a finger that went down on the interface
        // stays the interface's even when it is lifted elsewhere, and the bit is cleared for its
        // next press.
        if (!event.pressed && (passed_fingers_ & bit) != 0) {
            passed_fingers_ &= ~bit;
            return true;
        }
        return false;
    }
    if (event.is_drag()) {
        return indexed && (passed_fingers_ & bit) != 0;
    }
    if (is_left_button(event)) {
        // A click already held by the arena is not handed over, even when the pointer is above the
        // interface.
        if (event.pressed && in_area && !pressed_) {
            mouse_passed_ = true;
            return true;
        }
        if (!event.pressed && mouse_passed_) {
            mouse_passed_ = false;
            return true;
        }
    }
    return false;
}

// The clock is raised first so that the lock is timed at the press and not at the last physics
// step. Phases other than SPEED and RUN_IN lock nothing here.
void SkiJumpArena::handle_stage_input() {
    raise_round_clock();
    if (round_.phase == Phase::SPEED) {
        lock_speed();
    } else if (round_.phase == Phase::RUN_IN) {
        lock_takeoff(false);
    }
}

// The finger (or the mouse, which tracks no finger index) that steers and lands.
bool SkiJumpArena::handle_flight_input(InputEvent& event) {
    // A held press with no finger index can only be the mouse. This keeps mouse movement from
    // steering while a finger does, and the other way round.
    const bool mouse_owns_press = pressed_ && tracked_finger_ < 0;
    const bool press = (event.is_touch() && event.pressed && tracked_finger_ < 0 && !pressed_) ||
                       (is_left_button(event) && event.pressed && !pressed_);
    if (press) {
        tracked_finger_ = event.is_touch() ? event.index : -1;
        pressed_ = true;
        // Travel is counted per press, because it decides at the release whether the press was a
        // tap.
        finger_travel_px_ = 0.0;
        return true;
    }
    const bool motion = (event.is_drag() && pressed_ && event.index == tracked_finger_) ||
                        (event.type == InputEvent::Type::MouseMotion && mouse_owns_press);
    if (motion) {
        // Adds up the length of the path, not the distance from the start: 10 px right and 10 px
        // back count as 20, so a wiggle does not pass for a tap.
        finger_travel_px_ += event.relative.length();
        // Drags during the centre hold or the landing approach still count as travel and are
        // consumed, but they do not steer.
        const bool balance_ready =
            !landing_stage_ && flight_time_s() >= rules::FLIGHT_CENTER_HOLD_S;
        if (balance_ready) {
            // Each movement adds to the target, so steering depends on how far the finger has
            // moved, not on where it is, and the target cannot leave the trim range.
            round_.flight_control_target = std::clamp(
                round_.flight_control_target + rules::FLIGHT_DRAG_SENSITIVITY * event.relative.x,
                -rules::FLIGHT_TRIM_LIMIT, rules::FLIGHT_TRIM_LIMIT);
        }
        return true;
    }
    const bool release =
        (event.is_touch() && !event.pressed && pressed_ && event.index == tracked_finger_) ||
        (is_left_button(event) && !event.pressed && mouse_owns_press);
    if (release) {
        release_flight_touch();
        return true;
    }
    return false;
}

// A release lands only in the approach stage, and only as a short tap late enough in the flight;
// too much travel or too early a release just lets go. The progress is raised first, so it is
// judged at the moment of the release.
void SkiJumpArena::release_flight_touch() {
    raise_round_clock();
    if (landing_stage_ && !landing_locked_ &&
        round_.flight_progress >= rules::AUTO_LANDING_PROGRESS) {
        // Too late to be a landing tap: it counts as the automatic landing.
        lock_landing(true);
        land();
    } else if (landing_stage_ && !landing_locked_ &&
               finger_travel_px_ < rules::FLIGHT_GESTURE_DRAG_THRESHOLD_PX &&
               round_.flight_progress >= rules::LANDING_TAP_MIN_PROGRESS) {
        lock_landing(false);
    }
    release_finger();
}

// What the ski-jump arena shows besides the jumper: the gauge of each phase, the flashes at
// each lock, the ski tip's contact marker, the timing feedback line and the phase, instruction
// and flight hint labels. All of it reads the round state; none of it changes the game.

namespace {

using engine::Canvas;
using engine::Color;
using engine::Rect2;

constexpr Color GREEN = rgb_hex(0x65f0c2);
constexpr Color YELLOW = rgb_hex(0xfff09a);
constexpr Color AMBER = rgb_hex(0xffcf55);
constexpr Color CYAN = rgb_hex(0x67e8ff);
constexpr Color RED = rgb_hex(0xff718f);
constexpr Color FEEDBACK_RED = rgb_hex(0xff8da3);
constexpr Color BAR_FILL(0.03f, 0.12f, 0.28f, 0.82f);
constexpr Color LANDING_BAR_FILL(0.03f, 0.12f, 0.28f, 0.8f);
constexpr Color ZONE_GREEN(0.4f, 1.0f, 0.72f);
constexpr Color STREAK_RGB(0.75f, 0.94f, 1.0f);
constexpr Color TAKEOFF_FLASH_RGB(0.86f, 0.97f, 1.0f);
constexpr Color INSTRUCTION_COLOR(0.93f, 0.98f, 1.0f, 0.96f);
constexpr Color LABEL_SHADOW(0.0f, 0.02f, 0.08f, 0.96f);
constexpr Color LABEL_OUTLINE(0.0f, 0.02f, 0.08f, 0.72f);
constexpr double BALANCE_STEADY = 0.035;
// The landing grade's text key is this prefix and the grade.
constexpr std::string_view LANDING_KEY_PREFIX = "SKI_JUMP_LANDING_";
constexpr double BALANCE_WOBBLY = 0.11;

// Fixed look and place of one label: the box is x, y, width and height in the arena's coordinates,
// and wrap allows more than one line.
struct LabelSpec {
    const char* name;
    int font_size;
    Color color;
    Rect2 box;
    bool wrap;
    int outline_size;
};

constexpr LabelSpec PHASE_LABEL{"PhaseLabel", 27, YELLOW, {70, 238, 580, 44}, false, 4};
constexpr LabelSpec INSTRUCTION_LABEL{"InstructionLabel", 19,   INSTRUCTION_COLOR,
                                      {48, 282, 624, 70}, true, 4};
constexpr LabelSpec FEEDBACK_LABEL{"TimingFeedbackLabel", 26, GREEN, {60, 356, 600, 54}, false, 4};
// One line over the jumper's head: a hint too long for it at full size is set smaller.
constexpr LabelSpec FLIGHT_HINT_LABEL{"FlightHintLabel", 42, YELLOW, {28, 420, 664, 96}, false, 7};
constexpr int FLIGHT_HINT_MIN_FONT_SIZE = 24;

engine::Label* make_label(engine::Node& parent, const LabelSpec& spec) {
    auto* label = parent.make_child<engine::Label>("", spec.name);
    label->set_position(spec.box.position);
    label->set_size(spec.box.size);
    label->set_horizontal_alignment(engine::HAlign::Center);
    label->set_vertical_alignment(engine::VAlign::Center);
    label->set_autowrap(spec.wrap);
    // Labels lie over the play area, so they must let touches and clicks through.
    label->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    label->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, spec.font_size);
    label->add_theme_color_override(engine::ThemeColor::FONT_COLOR, spec.color);
    label->add_theme_color_override(engine::ThemeColor::FONT_SHADOW_COLOR, LABEL_SHADOW);
    label->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_X, 2);
    label->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_Y, 3);
    label->add_theme_color_override(engine::ThemeColor::FONT_OUTLINE_COLOR, LABEL_OUTLINE);
    label->add_theme_constant_override(engine::ThemeConstant::OUTLINE_SIZE, spec.outline_size);
    return label;
}

// Sets the text at the label's own size, or at the largest smaller size that keeps it on one line.
void set_single_line_text(engine::Label& label, const LabelSpec& spec, int min_font_size,
                          std::string text) {
    // Unchanged text needs no new measuring, which matters because refresh_labels runs on every
    // step and each measuring may try many sizes.
    if (label.text() == text) {
        return;
    }
    int size = spec.font_size;
    if (engine::TextServer* text_server = label.text_server()) {
        // The outline is drawn outside the glyphs on both sides, so the flight hint has 664 - 2 ×
        // 7 = 650 px for its text.
        const double room = spec.box.size.x - 2.0 * spec.outline_size;
        // Goes down one point at a time and stops at the minimum, where a text that is still too
        // long is kept as it is. Without a text server the full size is used.
        while (size > min_font_size && text_server->line_width(text, size) > room) {
            --size;
        }
    }
    label.add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, size);
    label.set_text(std::move(text));
}

// A colour override draws the label again even when it is the colour it has, so a label whose
// text and colour stay would be drawn anew every frame: only a new colour is set.
void set_font_color(engine::Label& label, const Color& color) {
    if (label.has_theme_color_override(engine::ThemeColor::FONT_COLOR) &&
        label.theme_color(engine::ThemeColor::FONT_COLOR, color) == color) {
        return;
    }
    label.add_theme_color_override(engine::ThemeColor::FONT_COLOR, color);
}

// Every grade other than the two good ones, including an empty one, comes out red.
Color grade_color(std::string_view grade) {
    if (grade == rules::GRADE_TELEMARK) {
        return GREEN;
    }
    return grade == rules::GRADE_SAFE ? YELLOW : RED;
}

Color feedback_color(std::string_view grade_key) {
    if (grade_key == "SKI_JUMP_TIMING_PERFECT") {
        return GREEN;
    }
    return grade_key == "SKI_JUMP_TIMING_GOOD" ? YELLOW : FEEDBACK_RED;
}

void draw_ring(Canvas& canvas, Vector2 c, double radius, const Color& color, double width,
               int segments) {
    // A closed ring needs one point more than its segments, since the first and last points fall
    // together.
    canvas.draw_arc(c, radius, 0.0, 2.0 * PI, color, width, segments + 1);
}

}  // namespace

void SkiJumpArena::make_labels() {
    phase_label_ = make_label(*this, PHASE_LABEL);
    instruction_label_ = make_label(*this, INSTRUCTION_LABEL);
    feedback_label_ = make_label(*this, FEEDBACK_LABEL);
    flight_hint_label_ = make_label(*this, FLIGHT_HINT_LABEL);
    hide_all_labels();
}

void SkiJumpArena::hide_all_labels() {
    for (engine::Label* label :
         {phase_label_, instruction_label_, feedback_label_, flight_hint_label_}) {
        label->set_visible(false);
    }
}

LocalizationService* SkiJumpArena::localization() const {
    return service<LocalizationService>();
}

// Without the localization service the key itself is shown, so the labels can be refreshed outside
// the tree.
std::string SkiJumpArena::text(std::string_view key,
                               const std::vector<engine::FormatValue>& values) const {
    if (const LocalizationService* texts = localization()) {
        return texts->text(key, values);
    }
    return std::string(key);
}

void SkiJumpArena::enter_tree() {
    if (LocalizationService* texts = localization()) {
        // Label texts are stored already translated, so a change of language has to write them
        // again. The feedback keeps its keys rather than its words, which makes that possible for
        // its line too.
        texts->locale_changed.connect(this, [this](const std::string&) {
            refresh_labels();
            refresh_feedback_line();
        });
    }
}

// Up the screen is towards smaller y. The offset shrinks with the jumper's scale, so the point
// stays on the drawn ski tip all the way down the run-in.
Vector2 SkiJumpArena::ski_tip_position() const {
    return jumper_->position() - Vector2{0.0, SKI_TIP_AHEAD_PX * jumper_->scale().y};
}

Vector2 SkiJumpArena::takeoff_target() const {
    return {viewport_size_.x / 2.0, TAKEOFF_TARGET_Y};
}

// Uses the same distance limit for green as has_perfect_overlap, so the marker, the target ring
// and the tap hint turn together.
Color SkiJumpArena::contact_color() const {
    const double d = (ski_tip_position() - takeoff_target()).length();
    if (d <= PERFECT_OVERLAP_PX) {
        return GREEN;
    }
    return d <= NEAR_OVERLAP_PX ? AMBER : CYAN;
}

bool SkiJumpArena::has_perfect_overlap() const {
    return (ski_tip_position() - takeoff_target()).length() <= PERFECT_OVERLAP_PX;
}

// Tied to the active flag as well as the phase, so calling it after a stop or a landing hides the
// marker.
void SkiJumpArena::refresh_contact_marker() {
    const bool shown = round_.active && round_.phase == Phase::RUN_IN;
    contact_marker_->set_visible(shown);
    if (shown) {
        contact_marker_->set_position(ski_tip_position());
        contact_marker_->set_color(contact_color());
    }
}

// Rewrites the labels from the round state on nearly every step, so each case also sets the
// visibility that the phase before it may have left behind.
void SkiJumpArena::refresh_labels() {
    const double flight_t = flight_time_s();
    switch (round_.phase) {
        case Phase::READY:
            break;
        case Phase::SPEED:
            phase_label_->set_text(text("SKI_JUMP_PHASE_SPEED"));
            instruction_label_->set_text(text("SKI_JUMP_SPEED_HINT"));
            set_font_color(*instruction_label_, INSTRUCTION_COLOR);
            instruction_label_->set_visible(true);
            flight_hint_label_->set_visible(false);
            break;
        case Phase::RUN_IN: {
            const int64_t percent = run_math::round_half_away(round_.speed_quality * 100.0);
            phase_label_->set_text(
                engine::format_text("%s  •  %d%%", {text("SKI_JUMP_PHASE_RUN_IN"), percent}));
            const bool perfect = has_perfect_overlap();
            instruction_label_->set_text(
                text(perfect ? "SKI_JUMP_TAP_NOW" : "SKI_JUMP_TAKEOFF_HINT"));
            set_font_color(*instruction_label_, perfect ? GREEN : INSTRUCTION_COLOR);
            instruction_label_->set_visible(true);
            flight_hint_label_->set_visible(false);
            break;
        }
        case Phase::FLIGHT:
            if (!landing_stage_) {
                const double left_s = std::max(0.0, rules::BALANCE_CONTROL_DURATION_S - flight_t);
                phase_label_->set_text(engine::format_text(
                    "%s  •  %0.1f s", {text("SKI_JUMP_PHASE_BALANCE"), left_s}));
                set_single_line_text(*flight_hint_label_, FLIGHT_HINT_LABEL,
                                     FLIGHT_HINT_MIN_FONT_SIZE, text("SKI_JUMP_BALANCE_BIG_HINT"));
            } else {
                phase_label_->set_text(text("SKI_JUMP_PHASE_FLIGHT"));
                set_single_line_text(*flight_hint_label_, FLIGHT_HINT_LABEL,
                                     FLIGHT_HINT_MIN_FONT_SIZE,
                                     text("SKI_JUMP_BALANCE_AND_LAND_HINT"));
            }
            instruction_label_->set_visible(false);
            // The hint turns green while the error is small, telling the player that the trim
            // matches the wind, and disappears once the landing is locked.
            set_font_color(
                *flight_hint_label_,
                std::abs(round_.balance_error) <= FLIGHT_HINT_STEADY_ERROR ? GREEN : YELLOW);
            flight_hint_label_->set_visible(!landing_locked_);
            break;
        case Phase::LANDED:
            if (bonus_round_pending()) {
                phase_label_->set_text(
                    text("SKI_JUMP_BONUS_UNLOCKED", {int64_t{round_.bonus_round_count}}));
                instruction_label_->set_text(text("SKI_JUMP_BONUS_CONTINUE"));
            } else {
                phase_label_->set_text(
                    text(std::string(LANDING_KEY_PREFIX) + round_.landing_quality));
                instruction_label_->set_text("");
            }
            instruction_label_->set_visible(false);
            flight_hint_label_->set_visible(false);
            break;
    }
}

// Called by all three locks; a new one replaces the line still showing and restarts its time.
void SkiJumpArena::show_timing_feedback(std::string_view stage_key, const rules::TimingLock& lock) {
    feedback_.stage_key = std::string(stage_key);
    feedback_.grade_key =
        std::string(rules::feedback_grade_key(lock.error_ms, lock.offset_ms, lock.automatic));
    feedback_.offset_ms = lock.offset_ms;
    feedback_.automatic = lock.automatic;
    feedback_.time_left_s = FEEDBACK_SHOW_S;
    refresh_feedback_line();
}

void SkiJumpArena::refresh_feedback_line() {
    if (feedback_.time_left_s <= 0.0) {
        feedback_label_->set_visible(false);
        return;
    }
    const std::string stage = text(feedback_.stage_key);
    const std::string grade = text(feedback_.grade_key);
    // An automatic lock was not the player's timing, so it shows no offset. Otherwise the offset
    // carries its sign, as in +35 ms or -35 ms.
    feedback_label_->set_text(
        feedback_.automatic
            ? engine::format_text("%s  •  %s", {stage, grade})
            : engine::format_text("%s  •  %s  •  %+d ms", {stage, grade, feedback_.offset_ms}));
    set_font_color(*feedback_label_, feedback_color(feedback_.grade_key));
    // Fully opaque until 0.4 s are left, then fading evenly: at 0.2 s the alpha is 0.5.
    feedback_label_->set_modulate(Color(
        1.0f, 1.0f, 1.0f, static_cast<float>(std::clamp(feedback_.time_left_s * 2.5, 0.0, 1.0))));
    feedback_label_->set_visible(true);
}

// Each lock sets its flash to 1, and it falls in a straight line to 0 here. The feedback is
// refreshed once more when its time reaches 0, which is what hides the line.
void SkiJumpArena::step_feedback_and_flashes(double delta) {
    speed_flash_ = std::max(0.0, speed_flash_ - SPEED_FLASH_DECAY_PER_S * delta);
    takeoff_flash_ = std::max(0.0, takeoff_flash_ - SPEED_FLASH_DECAY_PER_S * delta);
    landing_flash_ = std::max(0.0, landing_flash_ - LANDING_FLASH_DECAY_PER_S * delta);
    if (feedback_.time_left_s > 0.0) {
        feedback_.time_left_s = std::max(0.0, feedback_.time_left_s - delta);
        refresh_feedback_line();
    }
}

void SkiJumpArena::draw(Canvas& canvas) {
    if (!is_visible()) {
        return;
    }
    switch (round_.phase) {
        case Phase::SPEED:
            draw_speed_gauge(canvas);
            break;
        case Phase::RUN_IN:
            draw_run_in_feedback(canvas);
            break;
        case Phase::FLIGHT:
            if (!landing_stage_) {
                draw_balance_gauge(canvas);
            } else {
                draw_landing_feedback(canvas);
            }
            break;
        case Phase::LANDED:
            draw_landing_feedback(canvas);
            break;
        case Phase::READY:
            break;
    }
    draw_flashes(canvas);
}

void SkiJumpArena::draw_speed_gauge(Canvas& canvas) const {
    const double left = 96.0;
    const double width = viewport_size_.x - 2.0 * left;
    const double top = 900.0;
    const double height = 34.0;
    const double cx = left + width / 2.0;
    canvas.draw_rect(Rect2(left, top, width, height), BAR_FILL);
    canvas.draw_rect(Rect2(cx - 16.0, top - 10.0, 32.0, height + 20.0), Color(ZONE_GREEN, 0.32f));
    canvas.draw_line({cx, top - 17.0}, {cx, top + height + 17.0}, Color(ZONE_GREEN, 0.78f), 2.0);
    const Vector2 pointer[3] = {{cx - 10.0, top - 20.0}, {cx + 10.0, top - 20.0}, {cx, top - 7.0}};
    canvas.draw_polygon(pointer, GREEN);
    // The marker freezes where the tap caught it.
    const int64_t clock_ms =
        speed_locked_ ? round_.speed_timestamp_ms : rules::to_ms(round_.elapsed_s);
    // The marker sweeps right and then back within each period: a quarter-way s of half / 2 gives
    // r 0.5, s equal to half gives 1 at the right end, and r falls to 0 again as s nears the
    // period.
    const int64_t s = clock_ms % rules::SPEED_SWEEP_PERIOD_MS;
    const double half = static_cast<double>(rules::SPEED_SWEEP_HALF_MS);
    const double r = s <= rules::SPEED_SWEEP_HALF_MS
                         ? static_cast<double>(s) / half
                         : static_cast<double>(rules::SPEED_SWEEP_PERIOD_MS - s) / half;
    const double x = left + width * r;
    canvas.draw_line({x, top - 15.0}, {x, top + height + 15.0}, YELLOW, 6.0);
}

void SkiJumpArena::draw_run_in_feedback(Canvas& canvas) const {
    const double v = rules::smooth_step(round_.run_in_progress);
    const double clock_s = round_.elapsed_s;
    const Color streak(STREAK_RGB, static_cast<float>(0.14 + 0.2 * v));
    for (int i = 0; i < 10; ++i) {
        // The streaks move up and wrap within 760 px. Subtracting the floored multiple keeps the
        // result positive for the negative values that come with time: raw -100 becomes 660, so y
        // is 970. A plain remainder would stay negative.
        const double raw = 97.0 * i - clock_s * (190.0 + 510.0 * v);
        const double y = 310.0 + (raw - 760.0 * std::floor(raw / 760.0));
        const double inset = 50.0 + 17.0 * (i % 4);
        for (const double x : {inset, viewport_size_.x - inset}) {
            // The length grows with the eased progress, so the streaks start as points and reach
            // 70 px at the end of the run-in.
            canvas.draw_line({x, y}, {x, y + 70.0 * v}, streak, 3.0);
        }
    }
    const Vector2 target = takeoff_target();
    const bool perfect = has_perfect_overlap();
    const double pulse = 2.0 + 2.0 * std::sin(8.0 * clock_s);
    const Color target_color = perfect ? GREEN : AMBER;
    canvas.draw_circle(target, 68.0 + pulse, Color(target_color, perfect ? 0.22f : 0.16f));
    draw_ring(canvas, target, 58.0 + pulse, target_color, perfect ? 9.0 : 8.0, 56);
    draw_ring(canvas, target, 28.0, perfect ? rgb_hex(0xb8ffe8) : Color(1.0f, 0.96f, 0.72f, 0.96f),
              5.0, 32);
    canvas.draw_circle(target, 8.0, perfect ? GREEN : rgb_hex(0xfff6b8));
    canvas.draw_line(ski_tip_position(), target, Color(contact_color(), 0.34f), 2.0);
}

void SkiJumpArena::draw_balance_gauge(Canvas& canvas) const {
    const double left = 104.0;
    const double width = viewport_size_.x - 2.0 * left;
    const double top = 1028.0;
    const double height = 24.0;
    const double cx = left + width / 2.0;
    const double cy = top + height / 2.0;
    canvas.draw_rect(Rect2(left, top, width, height), BAR_FILL);
    canvas.draw_rect(Rect2(cx - 28.0, top - 8.0, 56.0, height + 16.0), Color(ZONE_GREEN, 0.28f));
    canvas.draw_line({cx, top - 12.0}, {cx, top + height + 12.0}, GREEN, 3.0);
    const double error = std::abs(round_.balance_error);
    const Color colour = error <= BALANCE_STEADY ? GREEN : (error <= BALANCE_WOBBLY ? YELLOW : RED);
    // The largest error moves the marker 46% of the bar's width from the centre, so it stops short
    // of the ends.
    const double x = cx + std::clamp(round_.balance_error / rules::BALANCE_ERROR_LIMIT, -1.0, 1.0) *
                              0.46 * width;
    canvas.draw_circle({x, cy}, 15.0, Color(colour, 0.22f));
    canvas.draw_line({x, top - 11.0}, {x, top + height + 11.0}, colour, 5.0);
    const Color arrow(STREAK_RGB, 0.72f);
    for (const double side : {-1.0, 1.0}) {
        const double end = side < 0.0 ? left : left + width;
        const Vector2 head[3] = {{end + side * 20.0, cy},
                                 {end + side * 5.0, top - 9.0},
                                 {end + side * 5.0, top + height + 9.0}};
        canvas.draw_polygon(head, arrow);
    }
}

void SkiJumpArena::draw_landing_feedback(Canvas& canvas) const {
    // The landing fields are left unset on purpose of position: the reticle marks where a jump
    // with these two locks and this stability would come down, and it does not move when the
    // landing locks.
    rules::ScoreInputs in;
    in.speed_error_ms = round_.speed_error_ms;
    in.takeoff_error_ms = round_.takeoff_error_ms;
    in.automatic_takeoff = takeoff_automatic_;
    in.stability = round_.flight_stability_quality;
    const Vector2 reticle =
        rules::flight_path_point(rules::projected_distance_cm(in), rules::PERFECT_LANDING_PROGRESS,
                                 round_.speed_quality, round_.takeoff_quality);
    const double clock_s = round_.elapsed_s;
    // Rises from 0 to 1 as the progress nears the ideal landing point, with 0.28 of the flight as
    // its reach: 0.14 away gives 0.5. It only brightens the reticle.
    const double proximity = std::clamp(
        1.0 - std::abs(round_.flight_progress - rules::PERFECT_LANDING_PROGRESS) / 0.28, 0.0, 1.0);
    const double r = 31.0 + 2.5 * std::sin(9.0 * clock_s);
    canvas.draw_circle(reticle, r + 7.0,
                       Color(ZONE_GREEN, static_cast<float>(0.09 + 0.08 * proximity)));
    const Color ring(ZONE_GREEN, static_cast<float>(0.48 + 0.44 * proximity));
    draw_ring(canvas, reticle, r, ring, 6.0, 40);
    for (const Vector2 dir : {Vector2{-1, 0}, Vector2{1, 0}, Vector2{0, -1}, Vector2{0, 1}}) {
        canvas.draw_line(reticle + dir * 20.0, reticle + dir * 43.0, ring, 4.0);
    }

    const double left = 104.0;
    const double width = viewport_size_.x - 2.0 * left;
    const double top = 1104.0;
    const double height = 28.0;
    canvas.draw_rect(Rect2(left, top, width, height), LANDING_BAR_FILL);
    const double zone_x = left + width * rules::PERFECT_LANDING_PROGRESS;
    canvas.draw_rect(Rect2(zone_x - 15.0, top - 10.0, 30.0, height + 20.0),
                     Color(ZONE_GREEN, 0.3f));
    // After the lock the marker stays where the tap fell, although the flight goes on, and the
    // ring around it shows the grade.
    const double at = landing_locked_ ? landing_lock_progress_ : round_.flight_progress;
    const double x = left + width * at;
    canvas.draw_line({x, top - 14.0}, {x, top + height + 14.0}, YELLOW, 6.0);
    if (landing_locked_) {
        draw_ring(canvas, {x, top + height / 2.0}, 19.0,
                  Color(grade_color(round_.landing_quality), 0.82f), 5.0, 32);
    }
}

// Drawn after the gauges, over the whole viewport. The landing flash takes its colour from the
// grade, which lock_landing sets before the next drawing.
void SkiJumpArena::draw_flashes(Canvas& canvas) const {
    const Rect2 whole({0.0, 0.0}, viewport_size_);
    if (speed_flash_ > 0.0) {
        canvas.draw_rect(whole, Color(ZONE_GREEN, static_cast<float>(0.18 * speed_flash_)));
    }
    if (takeoff_flash_ > 0.0) {
        canvas.draw_rect(whole,
                         Color(TAKEOFF_FLASH_RGB, static_cast<float>(0.26 * takeoff_flash_)));
    }
    if (landing_flash_ > 0.0) {
        canvas.draw_rect(whole, Color(grade_color(round_.landing_quality),
                                      static_cast<float>(0.16 * landing_flash_)));
    }
}

}  // namespace zenvar
