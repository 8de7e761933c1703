#include "src/archery/archery_run_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "src/archery/archery_arena.h"
#include "src/gameplay/run_math.h"
#include "src/gameplay/run_submission.h"
#include "src/services/record_service.h"

namespace zenvar {

using engine::Json;

namespace {

// The run context's courseId as text: a text as it stands, a whole number in decimal,
// anything else (or nothing) empty.
std::string course_id_text(const Json& run_context) {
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

}  // namespace

ArcheryRunManager::ArcheryRunManager(std::string name) : Node(std::move(name)) {}

void ArcheryRunManager::set_clock(const engine::Clock* clock) {
    clock_.set_clock(clock);
}

void ArcheryRunManager::enter_tree() {
    clock_.set_default_clock(&tree()->clock());
}

RecordService* ArcheryRunManager::records() const {
    return service<RecordService>();
}

int64_t ArcheryRunManager::stored_best() const {
    const RecordService* service = records();
    return service != nullptr ? service->get_personal_best(MODE_CODE) : 0;
}

void ArcheryRunManager::emit_score() {
    score_changed.emit(current_rank_value_, stored_best());
}

void ArcheryRunManager::enter_ready() {
    state_ = RunState::READY;
    current_rank_value_ = 0;
    emit_score();
}

void ArcheryRunManager::start_run(int64_t seed_value, int64_t wind_seed_value,
                                  std::string official_run_id, const Json& run_context) {
    current_seed_ = seed_value;
    current_wind_seed_ = wind_seed_value;
    current_run_id_ = std::move(official_run_id);
    current_course_id_ = course_id_text(run_context);
    current_rank_value_ = 0;
    current_elapsed_ms_ = 0;
    clock_.start();
    state_ = RunState::PLAYING;
    emit_score();
}

void ArcheryRunManager::update_run(const ArcheryArena& arena) {
    if (!is_playing()) {
        return;
    }
    current_elapsed_ms_ = get_elapsed_ms();
    current_rank_value_ = arena.current_rank_value();
    emit_score();
}

int64_t ArcheryRunManager::get_elapsed_ms() const {
    if (!is_playing()) {
        return current_elapsed_ms_;
    }
    return clock_.elapsed_ms_capped(OFFICIAL_MAX_DURATION_MS);
}

void ArcheryRunManager::compensate_pause(int64_t duration_ms) {
    if (is_playing()) {
        clock_.compensate_pause(duration_ms);
    }
}

bool ArcheryRunManager::has_reached_official_time_limit() const {
    return is_official() && get_elapsed_ms() >= OFFICIAL_MAX_DURATION_MS;
}

void ArcheryRunManager::abandon_run() {
    if (!is_playing()) {
        return;
    }
    state_ = RunState::READY;
    current_run_id_.clear();
    current_course_id_.clear();
    current_rank_value_ = 0;
    current_elapsed_ms_ = 0;
    emit_score();
}

Json ArcheryRunManager::build_checkpoints(const Json& shots) {
    Json checkpoints = Json::array();
    if (!shots.is_array()) {
        return checkpoints;
    }
    const auto tenths = [](int64_t q) {
        // Whole-number division truncates toward zero, as the checkpoint wants.
        return run_math::clamp_int(q / 10, run_math::Q16_MIN, run_math::Q16_MAX);
    };
    for (const Json& shot : shots) {
        if (!shot.is_object()) {
            continue;
        }
        const auto field = [&](std::string_view key) { return engine::get_int(shot, key, 0); };
        Json c = Json::object();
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
        c["speedQ"] = run_math::clamp_int(field("pullQ"), 0, 65535);
        checkpoints.push_back(std::move(c));
    }
    return checkpoints;
}

Json ArcheryRunManager::build_submission(const Json& match_result, int64_t rank_value,
                                         int64_t duration_ms) const {
    const Json shots = engine::get_array(match_result, "shots");
    Json extensions = Json::object();
    extensions["modeCode"] = MODE_CODE;
    extensions["metric"] = METRIC;
    extensions["control"] = CONTROL;
    extensions["scoringProfile"] = SCORING_PROFILE;
    extensions["windProfile"] = WIND_PROFILE;
    extensions["windSeed"] = current_wind_seed_;
    extensions["shots"] = shots;
    extensions["totalScoreCenti"] = engine::get_int(match_result, "scoreCenti", 0);
    extensions["totalErrorQ"] = engine::get_int(match_result, "totalErrorQ", 0);
    extensions["bonusArrowCount"] = engine::get_int(match_result, "bonusArrowCount", 0);
    extensions["finalRankValue"] = rank_value;

    RunSubmission submission;
    submission.run_id = current_run_id_;
    submission.mode_code = MODE_CODE;
    submission.course_id = current_course_id_;
    submission.seed = current_seed_;
    submission.ranking_value = rank_value;
    submission.duration_ms = duration_ms;
    submission.physics_profile = PHYSICS_PROFILE;
    submission.telemetry_version = TELEMETRY_VERSION;
    submission.sample_interval_ms = TELEMETRY_SAMPLE_INTERVAL_MS;
    submission.checkpoints = build_checkpoints(shots);
    submission.extensions = std::move(extensions);
    return submission.to_json();
}

Json ArcheryRunManager::finish_run(const Json& match_result) {
    if (!is_playing()) {
        return Json::object();
    }
    const int64_t duration_ms =
        std::max<int64_t>(engine::get_int(match_result, "durationMs", get_elapsed_ms()), 1);
    const int64_t rank_value = engine::get_int(match_result, "rankValue", 0);
    const int64_t score = engine::get_int(match_result, "scoreCenti", 0);
    const int64_t error = engine::get_int(match_result, "totalErrorQ", 0);
    current_elapsed_ms_ = get_elapsed_ms();
    current_rank_value_ = rank_value;

    const Json submission =
        is_official() ? build_submission(match_result, rank_value, duration_ms) : Json();
    if (is_official()) {
        submission_ready.emit(submission);
    }
    Json result;
    if (RecordService* service = records()) {
        result = service->complete_archery_run(rank_value, score, error, current_seed_);
    } else {
        // Without the records service the run still gets a result, with nothing stored.
        const int64_t rank = std::max<int64_t>(rank_value, 0);
        result = Json::object();
        result["mode_code"] = MODE_CODE;
        result["height_m"] = rank;
        result["rank_value"] = rank;
        result["score_centi"] = std::max<int64_t>(score, 0);
        result["total_error_q"] = std::max<int64_t>(error, 0);
        result["previous_best_m"] = int64_t{0};
        result["personal_best_m"] = int64_t{0};
        result["is_new_record"] = false;
        result["seed"] = current_seed_;
        const engine::Clock* clock = clock_.clock();
        result["finished_at_unix"] =
            clock != nullptr ? static_cast<int64_t>(std::floor(clock->unix_seconds())) : int64_t{0};
    }
    result["official"] = is_official();
    result["bonus_arrow_count"] = engine::get_int(match_result, "bonusArrowCount", 0);
    if (is_official()) {
        result["submission"] = submission;
    }
    state_ = RunState::GAME_OVER;
    run_finished.emit(result);
    return result;
}

}  // namespace zenvar
