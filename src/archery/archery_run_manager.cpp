/*
 * Carries one archery match from start to result. start_run gives the lifecycle its seed and
 * identity, update_run copies the arena's running rank value while the lifecycle is playing, and
 * finish_run turns the arena's match result into a RunResult. For that last step the lifecycle
 * receives two callbacks, one building the submission and one writing the local record, and both
 * read the seed it still holds. Score reports go through emit_score, which pairs the running value
 * with the stored best.
 */
#include "src/archery/archery_run_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene_tree.h"
#include "src/archery/archery_arena.h"
#include "src/gameplay/run_math.h"
#include "src/gameplay/run_submission.h"
#include "src/services/record_service.h"

namespace zenvar {

using engine::Json;

ArcheryRunManager::ArcheryRunManager(std::string name) : Node(std::move(name)) {
    // At rest, however it came, the rank value reads 0.
    lifecycle_.set_rest_handler([this](RunLifecycle::Rest) {
        current_rank_value_ = 0;
        emit_score();
    });
}

void ArcheryRunManager::enter_tree() {
    // The clock belongs to the scene tree, so it can be handed over only once the node is in one.
    // The lifecycle gets its address, not a copy.
    lifecycle_.set_default_clock(&tree()->clock());
}

RecordService* ArcheryRunManager::records() const {
    return service<RecordService>();
}

int64_t ArcheryRunManager::stored_best() const {
    const RecordService* service = records();
    // Without a records service the best reads 0, so score listeners get a number either way.
    return service != nullptr ? service->get_personal_best(EVENT.code) : 0;
}

void ArcheryRunManager::emit_score() {
    score_changed.emit(current_rank_value_, stored_best());
}

void ArcheryRunManager::start_run(int64_t seed_value, int64_t wind_seed_value,
                                  std::string official_run_id, const Json& run_context) {
    lifecycle_.start(seed_value, std::move(official_run_id),
                     RunLifecycle::course_id_of(run_context));
    current_wind_seed_ = wind_seed_value;
    current_rank_value_ = 0;
    // Sent last, so a listener that reads the manager back finds the new wind seed and a rank
    // value of 0, not those of the run before.
    emit_score();
}

void ArcheryRunManager::update_run(const ArcheryArena& arena) {
    // Outside play the value stays as finish_run or the rest handler left it; a late frame must
    // not overwrite it.
    if (!lifecycle_.is_playing()) {
        return;
    }
    current_rank_value_ = arena.current_rank_value();
    emit_score();
}

Json ArcheryRunManager::build_checkpoints(const Json& shots) {
    Json checkpoints = Json::array();
    if (!shots.is_array()) {
        return checkpoints;
    }
    // Takes a tenth and bounds it to the Q16 range: 1239 gives 123, and -1239 gives -123.
    const auto tenths = [](int64_t q) {
        // Whole-number division truncates toward zero, as the checkpoint wants.
        return run_math::clamp_int(q / 10, run_math::Q16_MIN, run_math::Q16_MAX);
    };
    for (const Json& shot : shots) {
        if (!shot.is_object()) {
            continue;
        }
        // A missing field counts as 0, so a partial shot still yields a checkpoint with the full
        // set of keys.
        const auto field = [&](std::string_view key) { return engine::get_int(shot, key, 0); };
        Json c = Json::object();
        // The keys do not describe what they carry here: heightM and progressQ both hold the
        // shot's score, segmentM the arrow index, vxQ the wind and vyQ the release value. A reader
        // of the telemetry has to map them the same way.
        c["tMs"] = field("shotTimestampMs");
        c["heightM"] = field("scoreCenti");
        c["segmentM"] = field("arrowIndex");
        c["heightOffsetM"] = field("errorQ");
        c["xQ"] = tenths(field("hitXQ"));
        c["yQ"] = tenths(field("hitYQ"));
        c["vxQ"] = field("windTenths");
        c["vyQ"] = field("releaseQ");
        c["inputQ"] = int64_t{1};
        c["progressQ"] = field("scoreCenti");
        // A negative pull becomes 0 and one of 70000 becomes 65535.
        c["speedQ"] = run_math::clamp_int(field("pullQ"), 0, 65535);
        checkpoints.push_back(std::move(c));
    }
    return checkpoints;
}

Json ArcheryRunManager::build_submission(const Json& match_result, int64_t rank_value,
                                         int64_t duration_ms) const {
    // The shot list goes out twice, whole under the extensions and condensed into checkpoints,
    // both from this one copy.
    const Json shots = engine::get_array(match_result, "shots");
    Json extensions = Json::object();
    extensions["modeCode"] = EVENT.code;
    extensions["metric"] = METRIC;
    extensions["control"] = CONTROL;
    extensions["scoringProfile"] = SCORING_PROFILE;
    extensions["windProfile"] = WIND_PROFILE;
    // Sent beside the run's seed because a run context can give the wind a seed of its own.
    extensions["windSeed"] = current_wind_seed_;
    extensions["shots"] = shots;
    extensions["totalScoreCenti"] = engine::get_int(match_result, "scoreCenti", 0);
    extensions["totalErrorQ"] = engine::get_int(match_result, "totalErrorQ", 0);
    extensions["bonusArrowCount"] = engine::get_int(match_result, "bonusArrowCount", 0);
    extensions["finalRankValue"] = rank_value;

    RunSubmission submission;
    submission.run_id = lifecycle_.current_run_id();
    submission.mode_code = EVENT.code;
    submission.course_id = lifecycle_.current_course_id();
    submission.seed = lifecycle_.current_seed();
    submission.ranking_value = rank_value;
    submission.duration_ms = duration_ms;
    submission.physics_profile = PHYSICS_PROFILE;
    submission.telemetry_version = TELEMETRY_VERSION;
    submission.sample_interval_ms = TELEMETRY_SAMPLE_INTERVAL_MS;
    submission.checkpoints = build_checkpoints(shots);
    submission.extensions = std::move(extensions);
    return submission.to_json();
}

Json ArcheryRunManager::write_record(const Json& match_result, int64_t rank_value) const {
    const int64_t score = engine::get_int(match_result, "scoreCenti", 0);
    const int64_t error = engine::get_int(match_result, "totalErrorQ", 0);
    Json record = Json::object();
    if (RecordService* service = records()) {
        // The service gets the values as they came; only the fallback below raises negative ones
        // to 0.
        record = service->complete_archery_run(rank_value, score, error, lifecycle_.current_seed());
    } else {
        // Without the records service the run still gets a result, with nothing stored.
        const int64_t rank = std::max<int64_t>(rank_value, 0);
        record["mode_code"] = EVENT.code;
        record["height_m"] = rank;
        record["rank_value"] = rank;
        record["score_centi"] = std::max<int64_t>(score, 0);
        record["total_error_q"] = std::max<int64_t>(error, 0);
        record["previous_best_m"] = int64_t{0};
        record["personal_best_m"] = int64_t{0};
        record["is_new_record"] = false;
        record["seed"] = lifecycle_.current_seed();
        record["finished_at_unix"] = lifecycle_.unix_seconds();
    }
    // Set after both branches, so the record has the count whichever way it was made; the service
    // is not passed it.
    record["bonus_arrow_count"] = engine::get_int(match_result, "bonusArrowCount", 0);
    return record;
}

std::optional<RunResult> ArcheryRunManager::finish_run(const Json& match_result) {
    if (!lifecycle_.is_playing()) {
        return std::nullopt;
    }
    RunResult result = lifecycle_.begin_result();
    const int64_t run_clock = lifecycle_.get_elapsed_ms();
    // The match's own duration wins and the run clock stands in when there is none; 0 or less
    // becomes 1. The submission carries this value while the lifecycle is given the run clock, so
    // the two can differ.
    const int64_t duration_ms =
        std::max<int64_t>(engine::get_int(match_result, "durationMs", run_clock), 1);
    const int64_t rank_value = engine::get_int(match_result, "rankValue", 0);
    current_rank_value_ = rank_value;

    // Both callbacks capture locals by reference, so they are valid only while this call runs.
    lifecycle_.finish(
        result, run_clock, [&] { return build_submission(match_result, rank_value, duration_ms); },
        [&] { return write_record(match_result, rank_value); });
    run_finished.emit(result);
    return result;
}

}  // namespace zenvar
