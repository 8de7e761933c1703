/*
 * Follows one match from start to result by reading the arena, and turns its end into a local
 * record and a submission. start_run() opens the run, update_run() then refreshes the distance and
 * offers a checkpoint on each call, and finish_run() closes it once. The distance in
 * current_distance_cm_ is shared by the signal, the record and the submission, so it has to be
 * final before either of the last two is built. RunLifecycle holds the state, identity, clock and
 * checkpoints.
 */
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

// A 0..1 quality as whole thousandths, so 0.769 becomes 769; a missing key gives 0.
int64_t quality_q(const Json& result, std::string_view key) {
    return run_math::round_half_away(engine::get_double(result, key, 0.0) * 1000.0);
}

}  // namespace

SkiJumpRunManager::SkiJumpRunManager(std::string name) : engine::Node(std::move(name)) {
    // At rest, however it came, the distance reads 0.
    lifecycle_.set_rest_handler([this](RunLifecycle::Rest) {
        current_distance_cm_ = 0;
        emit_distance();
    });
}

// The clock belongs to the scene tree, which the node can reach only once it has entered it, so
// this can't be done in the constructor.
void SkiJumpRunManager::enter_tree() {
    lifecycle_.set_default_clock(&tree()->clock());
}

RecordService* SkiJumpRunManager::records() const {
    return service<RecordService>();
}

// Without a records service the best is sent as 0, so listeners still get the current distance.
void SkiJumpRunManager::emit_distance() {
    const RecordService* service = records();
    distance_changed.emit(current_distance_cm_,
                          service != nullptr ? service->get_personal_best(EVENT.code) : 0);
}

void SkiJumpRunManager::start_run(int64_t seed_value, std::string official_run_id,
                                  const Json& run_context) {
    lifecycle_.start(seed_value, std::move(official_run_id),
                     RunLifecycle::course_id_of(run_context));
    // The zero goes out at once, so listeners don't keep the previous run's distance until the
    // first update_run().
    current_distance_cm_ = 0;
    emit_distance();
}

Json SkiJumpRunManager::make_checkpoint(int64_t t_ms, const SkiJumpArena& arena) {
    const int64_t distance = arena.get_distance_cm();
    // Splits the distance into whole 10 m segments and a rest: 14485 cm gives 14000 and 485. The
    // three keys below that end in "M" carry centimetres all the same.
    const int64_t segment = distance / TELEMETRY_SEGMENT_CM * TELEMETRY_SEGMENT_CM;
    engine::Vector2 view = arena.viewport_size();
    // An empty viewport would make the divisions below divide by zero. With the normalised size in
    // its place the position goes through unscaled; otherwise x = 540 on a 1080 wide view becomes
    // 360.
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
    // The two velocity keys carry no velocity here: "vxQ" is the balance error and "vyQ" the
    // flight progress, both in thousandths.
    c["vxQ"] = run_math::quantize(round.balance_error * 1000.0);
    c["vyQ"] = run_math::quantize(round.flight_progress * 1000.0);
    c["inputQ"] = run_math::clamp_int(round.input_mask, 0, 7);
    c["progressQ"] = std::max<int64_t>(0, distance);
    c["speedQ"] = run_math::quantize(round.speed_quality * 1000.0, 0, 1000);
    return c;
}

void SkiJumpRunManager::update_run(const SkiJumpArena& arena) {
    if (!lifecycle_.is_playing()) {
        return;
    }
    // One reading of the clock serves both the sampler and the checkpoint's "tMs", so the two
    // can't disagree. The checkpoint goes in as a callable, which leaves it to the sampler to
    // build one; it captures locals by reference and must not be kept after the call.
    const int64_t run_clock = lifecycle_.get_elapsed_ms();
    current_distance_cm_ = arena.get_distance_cm();
    lifecycle_.sampler().offer(run_clock, false, [&] { return make_checkpoint(run_clock, arena); });
    emit_distance();
}

// Reads the distance from current_distance_cm_, not from jump_result, so finish_run() has to
// settle that field first. The timing values come from the top level of jump_result, with 0 or
// "SAFE" for a missing key.
Json SkiJumpRunManager::write_record(const Json& jump_result) const {
    const Json& r = jump_result;
    Json record = Json::object();
    if (RecordService* service = records()) {
        record = service->complete_ski_jump_run(
            current_distance_cm_, lifecycle_.current_seed(),
            engine::get_string(r, "landingQuality", "SAFE"),
            engine::get_double(r, "speedQuality", 0.0),
            engine::get_double(r, "takeoffQuality", 0.0),
            engine::get_double(r, "landingQualityValue", 0.0),
            engine::get_int(r, "speedErrorMs", 0), engine::get_int(r, "speedOffsetMs", 0),
            engine::get_int(r, "takeoffErrorMs", 0), engine::get_int(r, "takeoffOffsetMs", 0),
            engine::get_int(r, "landingErrorMs", 0), engine::get_int(r, "landingOffsetMs", 0));
    } else {
        // Without the records service the result still carries its distance.
        record["mode_code"] = EVENT.code;
        // This key holds centimetres too, the same number as "distance_cm": 14485 stands for
        // 144.85 m in both.
        record["height_m"] = current_distance_cm_;
        record["distance_cm"] = current_distance_cm_;
        record["seed"] = lifecycle_.current_seed();
    }
    // Set after the branch, so the record carries the round counts with or without the service. A
    // result that names none counts as one round without bonus rounds.
    record["round_count"] = engine::get_int(r, "roundCount", 1);
    record["bonus_round_count"] = engine::get_int(r, "bonusRoundCount", 0);
    return record;
}

std::optional<RunResult> SkiJumpRunManager::finish_run(const SkiJumpArena& arena,
                                                       const Json& jump_result) {
    if (!lifecycle_.is_playing()) {
        return std::nullopt;
    }
    RunResult result = lifecycle_.begin_result();
    const int64_t run_clock = lifecycle_.get_elapsed_ms();
    // The match's own duration wins over the run clock, which is only the fallback, and anything
    // shorter than 1000 ms is raised to that.
    const int64_t duration_ms =
        std::max(MIN_DURATION_MS, engine::get_int(jump_result, "durationMs", run_clock));
    // The result's distance replaces the last one read from the arena, and a negative one becomes
    // 0. This has to come before lifecycle_.finish(), as both callbacks given to it read the
    // field.
    current_distance_cm_ =
        std::max<int64_t>(0, engine::get_int(jump_result, "distanceCm", arena.get_distance_cm()));
    // The closing checkpoint, offered with true where update_run() passes false. It comes before
    // lifecycle_.finish() because build_submission() takes the list of checkpoints from there. Its
    // distance is read from the arena, not from the result.
    lifecycle_.sampler().offer(run_clock, true, [&] { return make_checkpoint(run_clock, arena); });

    lifecycle_.finish(
        result, duration_ms, [&] { return build_submission(jump_result, duration_ms); },
        [&] { return write_record(jump_result); });
    // Sent after lifecycle_.finish() has been given the result, so listeners get the same result
    // the caller does.
    run_finished.emit(result);
    return result;
}

Json SkiJumpRunManager::build_extensions(const Json& r, int64_t final_distance_cm) {
    Json e = Json::object();
    e["modeCode"] = EVENT.code;
    e["metric"] = METRIC;
    e["coordinateSpace"] = "ski-jump-dual-camera-normalized-v5";
    e["cameraProfile"] = "inrun-flight-v5";
    e["control"] = "speed-takeoff-drag-balance-landing-v5";
    e["scoringProfile"] = "endless-perfect-jump-centimetre-v5";
    // The rounds are passed on as they stand, while the timing keys that follow describe the last
    // round. Errors are sizes and offsets carry the sign: a tap 40 ms early has error 40 and
    // offset -40.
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
    // The landing has two similar keys: this one is the numeric quality in thousandths, read from
    // "landingQualityValue", while "landingQuality" further down is the grade's name.
    e["landingQualityQ"] = quality_q(r, "landingQualityValue");
    e["flightStabilityQ"] = quality_q(r, "flightStabilityQuality");
    e["balancePenaltyCm"] = engine::get_int(r, "balancePenaltyCm", 0);
    e["landingQuality"] = engine::get_string(r, "landingQuality", "SAFE");
    e["finalDistanceCm"] = final_distance_cm;
    return e;
}

// The ranking value and "finalDistanceCm" in the extensions come from the same field, so they
// agree. Called before finish_run() has set it, this would submit the distance of the last update.
Json SkiJumpRunManager::build_submission(const Json& jump_result, int64_t duration_ms) const {
    RunSubmission s;
    s.run_id = lifecycle_.current_run_id();
    s.mode_code = std::string(EVENT.code);
    s.course_id = lifecycle_.current_course_id();
    s.seed = lifecycle_.current_seed();
    s.ranking_value = current_distance_cm_;
    s.duration_ms = duration_ms;
    s.physics_profile = std::string(PHYSICS_PROFILE);
    s.telemetry_version = TELEMETRY_VERSION;
    s.sample_interval_ms = TELEMETRY_SAMPLE_INTERVAL_MS;
    s.checkpoints = lifecycle_.checkpoints();
    s.extensions = build_extensions(jump_result, current_distance_cm_);
    return s.to_json();
}

}  // namespace zenvar
