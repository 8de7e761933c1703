#include "src/ski_jump/ski_jump_run_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene_tree.h"
#include "src/gameplay/run_math.h"
#include "src/gameplay/run_submission.h"
#include "src/services/record_service.h"
#include "src/ski_jump/ski_jump_arena.h"
#include "src/ski_jump/ski_jumper.h"

namespace zenvar {

using engine::Json;

namespace {

// The run context's course id as text: a number is written out, anything else is empty.
std::string course_id_of(const Json& run_context) {
    const Json* value = engine::find_value(run_context, "courseId");
    if (value == nullptr) {
        return "";
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    // The number's own digits, whatever its size.
    if (value->is_number_integer()) {
        return value->dump();
    }
    return "";
}

int64_t quality_q(const Json& result, std::string_view key) {
    return run_math::round_half_away(engine::get_double(result, key, 0.0) * 1000.0);
}

}  // namespace

SkiJumpRunManager::SkiJumpRunManager(std::string name) : engine::Node(std::move(name)) {}

void SkiJumpRunManager::set_clock(const engine::Clock* clock) {
    clock_.set_clock(clock);
}

void SkiJumpRunManager::enter_tree() {
    clock_.set_default_clock(&tree()->clock());
}

RecordService* SkiJumpRunManager::records() const {
    return service<RecordService>();
}

void SkiJumpRunManager::emit_distance() {
    const RecordService* service = records();
    distance_changed.emit(current_distance_cm_,
                          service != nullptr ? service->get_personal_best(MODE_CODE) : 0);
}

void SkiJumpRunManager::enter_ready() {
    state_ = RunState::READY;
    current_distance_cm_ = 0;
    emit_distance();
}

void SkiJumpRunManager::start_run(int64_t seed_value, std::string official_run_id,
                                  const Json& run_context) {
    current_seed_ = seed_value;
    current_run_id_ = std::move(official_run_id);
    current_course_id_ = course_id_of(run_context);
    current_distance_cm_ = 0;
    current_elapsed_ms_ = 0;
    clock_.start();
    sampler_.reset();
    state_ = RunState::PLAYING;
    emit_distance();
}

int64_t SkiJumpRunManager::run_clock_ms() const {
    return clock_.elapsed_ms_capped(OFFICIAL_MAX_DURATION_MS);
}

int64_t SkiJumpRunManager::get_elapsed_ms() const {
    return is_playing() ? run_clock_ms() : current_elapsed_ms_;
}

void SkiJumpRunManager::compensate_pause(int64_t duration_ms) {
    if (is_playing()) {
        clock_.compensate_pause(duration_ms);
    }
}

bool SkiJumpRunManager::has_reached_official_time_limit() const {
    return is_official() && get_elapsed_ms() >= OFFICIAL_MAX_DURATION_MS;
}

Json SkiJumpRunManager::make_checkpoint(int64_t t_ms, const SkiJumpArena& arena) {
    const int64_t distance = arena.get_distance_cm();
    const int64_t segment = distance / TELEMETRY_SEGMENT_CM * TELEMETRY_SEGMENT_CM;
    engine::Vector2 view = arena.viewport_size();
    if (view.x <= 0.0 || view.y <= 0.0) {
        view = {NORMALISED_WIDTH, NORMALISED_HEIGHT};
    }
    const engine::Vector2 at = arena.jumper()->position();
    const SkiJumpArena::RoundState& round = arena.round();
    Json c = Json::object();
    c["tMs"] = t_ms;
    c["heightM"] = distance;
    c["segmentM"] = segment;
    c["heightOffsetM"] = distance - segment;
    c["xQ"] = run_math::quantize(at.x / view.x * NORMALISED_WIDTH);
    c["yQ"] = run_math::quantize(at.y / view.y * NORMALISED_HEIGHT);
    c["vxQ"] = run_math::quantize(round.balance_error * 1000.0);
    c["vyQ"] = run_math::quantize(round.flight_progress * 1000.0);
    c["inputQ"] = run_math::clamp_int(round.input_mask, 0, 7);
    c["progressQ"] = std::max<int64_t>(0, distance);
    c["speedQ"] = run_math::quantize(round.speed_quality * 1000.0, 0, 1000);
    return c;
}

void SkiJumpRunManager::update_run(const SkiJumpArena& arena) {
    if (!is_playing()) {
        return;
    }
    current_elapsed_ms_ = run_clock_ms();
    current_distance_cm_ = arena.get_distance_cm();
    sampler_.offer(current_elapsed_ms_, false,
                   [&] { return make_checkpoint(current_elapsed_ms_, arena); });
    emit_distance();
}

Json SkiJumpRunManager::finish_run(const SkiJumpArena& arena, const Json& jump_result) {
    if (!is_playing()) {
        return Json::object();
    }
    const int64_t run_clock = run_clock_ms();
    current_elapsed_ms_ =
        std::max(MIN_DURATION_MS, engine::get_int(jump_result, "durationMs", run_clock));
    current_distance_cm_ =
        std::max<int64_t>(0, engine::get_int(jump_result, "distanceCm", arena.get_distance_cm()));
    sampler_.offer(run_clock, true, [&] { return make_checkpoint(run_clock, arena); });

    const Json& r = jump_result;
    const Json submission = is_official() ? build_submission(r) : Json();
    if (is_official()) {
        submission_ready.emit(submission);
    }
    Json result = Json::object();
    if (RecordService* service = records()) {
        result = service->complete_ski_jump_run(
            current_distance_cm_, current_seed_, engine::get_string(r, "landingQuality", "SAFE"),
            engine::get_double(r, "speedQuality", 0.0),
            engine::get_double(r, "takeoffQuality", 0.0),
            engine::get_double(r, "landingQualityValue", 0.0),
            engine::get_int(r, "speedErrorMs", 0), engine::get_int(r, "speedOffsetMs", 0),
            engine::get_int(r, "takeoffErrorMs", 0), engine::get_int(r, "takeoffOffsetMs", 0),
            engine::get_int(r, "landingErrorMs", 0), engine::get_int(r, "landingOffsetMs", 0));
    } else {
        // Without the records service the result still carries its distance.
        result["mode_code"] = MODE_CODE;
        result["height_m"] = current_distance_cm_;
        result["distance_cm"] = current_distance_cm_;
        result["seed"] = current_seed_;
    }
    result["official"] = is_official();
    result["round_count"] = engine::get_int(r, "roundCount", 1);
    result["bonus_round_count"] = engine::get_int(r, "bonusRoundCount", 0);
    if (is_official()) {
        result["submission"] = submission;
    }
    state_ = RunState::GAME_OVER;
    run_finished.emit(result);
    return result;
}

void SkiJumpRunManager::abandon_run() {
    if (!is_playing()) {
        return;
    }
    state_ = RunState::READY;
    current_run_id_.clear();
    current_course_id_.clear();
    current_distance_cm_ = 0;
    current_elapsed_ms_ = 0;
    sampler_.reset();
    emit_distance();
}

Json SkiJumpRunManager::build_extensions(const Json& r, int64_t final_distance_cm) {
    Json e = Json::object();
    e["modeCode"] = MODE_CODE;
    e["metric"] = METRIC;
    e["coordinateSpace"] = "ski-jump-dual-camera-normalized-v5";
    e["cameraProfile"] = "inrun-flight-v5";
    e["control"] = "speed-takeoff-drag-balance-landing-v5";
    e["scoringProfile"] = "endless-perfect-jump-centimetre-v5";
    e["rounds"] = engine::get_array(r, "rounds");
    e["roundCount"] = engine::get_int(r, "roundCount", 1);
    e["bonusRoundCount"] = engine::get_int(r, "bonusRoundCount", 0);
    e["speedTimestampMs"] = engine::get_int(r, "speedTimestampMs", 0);
    e["speedErrorMs"] = engine::get_int(r, "speedErrorMs", 0);
    e["speedOffsetMs"] = engine::get_int(r, "speedOffsetMs", 0);
    e["automaticSpeed"] = engine::get_bool(r, "automaticSpeed", false);
    e["speedQualityQ"] = quality_q(r, "speedQuality");
    e["speedReviewMs"] = engine::get_int(r, "speedReviewMs", 0);
    e["runInDurationMs"] = engine::get_int(r, "runInDurationMs", 0);
    // The take-off moment is that of the last jump round on its own round clock, which starts
    // again at 0 every round: after bonus rounds it is not a time of the run clock. Kept so on
    // purpose, as the server reads it; a ghost replay that wants the run-clock moment adds the
    // round's "roundStartMs" from "rounds".
    e["takeoffTimestampMs"] = engine::get_int(r, "takeoffTimestampMs", 0);
    e["takeoffErrorMs"] = engine::get_int(r, "takeoffErrorMs", 0);
    e["takeoffOffsetMs"] = engine::get_int(r, "takeoffOffsetMs", 0);
    e["automaticTakeoff"] = engine::get_bool(r, "automaticTakeoff", false);
    e["takeoffQualityQ"] = quality_q(r, "takeoffQuality");
    e["takeoffReviewMs"] = engine::get_int(r, "takeoffReviewMs", 0);
    e["flightDurationMs"] = engine::get_int(r, "flightDurationMs", 0);
    e["landingTimestampMs"] = engine::get_int(r, "landingTimestampMs", 0);
    e["landingErrorMs"] = engine::get_int(r, "landingErrorMs", 0);
    e["landingOffsetMs"] = engine::get_int(r, "landingOffsetMs", 0);
    e["automaticLanding"] = engine::get_bool(r, "automaticLanding", false);
    e["landingQualityQ"] = quality_q(r, "landingQualityValue");
    e["flightStabilityQ"] = quality_q(r, "flightStabilityQuality");
    e["balancePenaltyCm"] = engine::get_int(r, "balancePenaltyCm", 0);
    e["landingQuality"] = engine::get_string(r, "landingQuality", "SAFE");
    e["finalDistanceCm"] = final_distance_cm;
    return e;
}

Json SkiJumpRunManager::build_submission(const Json& jump_result) const {
    RunSubmission s;
    s.run_id = current_run_id_;
    s.mode_code = std::string(MODE_CODE);
    s.course_id = current_course_id_;
    s.seed = current_seed_;
    s.ranking_value = current_distance_cm_;
    s.duration_ms = current_elapsed_ms_;
    s.physics_profile = std::string(PHYSICS_PROFILE);
    s.telemetry_version = TELEMETRY_VERSION;
    s.sample_interval_ms = TELEMETRY_SAMPLE_INTERVAL_MS;
    s.checkpoints = sampler_.samples();
    s.extensions = build_extensions(jump_result, current_distance_cm_);
    return s.to_json();
}

}  // namespace zenvar
