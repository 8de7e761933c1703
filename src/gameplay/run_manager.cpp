#include "src/gameplay/run_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "src/gameplay/run_math.h"
#include "src/gameplay/run_submission.h"
#include "src/services/record_service.h"

namespace zenvar {

using engine::Json;

RunManager::RunManager(std::string name) : Node(std::move(name)) {}

void RunManager::set_clock(const engine::Clock* clock) {
    clock_.set_clock(clock);
}

void RunManager::enter_tree() {
    clock_.set_default_clock(&tree()->clock());
}

int64_t RunManager::stored_best() const {
    const RecordService* service = this->service<RecordService>();
    return service != nullptr ? service->get_personal_best(MODE_CODE) : 0;
}

void RunManager::emit_height() {
    height_changed.emit(current_run_height_m_, stored_best());
}

void RunManager::configure(double meters_per_pixel) {
    meters_per_pixel_ = std::isfinite(meters_per_pixel)
                            ? std::max(meters_per_pixel, MIN_METERS_PER_PIXEL)
                            : MIN_METERS_PER_PIXEL;
}

void RunManager::enter_ready() {
    state_ = RunState::READY;
    current_run_height_m_ = 0;
    emit_height();
}

int64_t RunManager::start_height_of(const Json& run_context, bool official) {
    if (!official) {
        return 0;
    }
    const double metres = engine::get_double(run_context, "startHeightM", 0.0);
    return run_math::clamp_int(run_math::floor_saturating(metres), 0, MAX_START_HEIGHT_M);
}

void RunManager::start_run(int64_t seed_value, double start_player_y, std::string official_run_id,
                           const Json& run_context) {
    current_seed_ = seed_value;
    current_run_id_ = std::move(official_run_id);
    current_mode_code_ = engine::get_string(run_context, "modeCode", std::string(MODE_CODE));
    current_course_id_ = engine::get_string(run_context, "courseId", "");
    start_height_m_ = start_height_of(run_context, is_official());
    start_player_y_ = start_player_y;
    highest_ascent_px_ = 0.0;
    origin_rebase_total_px_ = 0.0;
    current_run_height_m_ = start_height_m_;
    clock_.start();
    sampler_.reset();
    state_ = RunState::PLAYING;
    emit_height();
}

void RunManager::update_player_height(double player_y, double player_x, double player_velocity_x,
                                      double player_velocity_y, double input_axis) {
    if (!is_playing()) {
        return;
    }
    const double logical_y = player_y - start_player_y_ - origin_rebase_total_px_;
    highest_ascent_px_ = std::max(highest_ascent_px_, -logical_y);
    const int64_t height = run_math::saturating_add(
        start_height_m_, run_math::floor_saturating(highest_ascent_px_ * meters_per_pixel_));
    if (height != current_run_height_m_) {
        current_run_height_m_ = height;
        emit_height();
    }
    const int64_t t_ms = clock_.elapsed_ms();
    const Sample s{player_y, player_x, player_velocity_x, player_velocity_y, input_axis};
    sampler_.offer(t_ms, false, [&] { return make_checkpoint(t_ms, s); });
}

Json RunManager::make_checkpoint(int64_t t_ms, const Sample& s) const {
    const int64_t height = current_run_height_m_;
    const int64_t segment = height / TELEMETRY_SEGMENT_SIZE_M * TELEMETRY_SEGMENT_SIZE_M;
    const double logical_y = s.y - start_player_y_ - origin_rebase_total_px_;
    const double segment_y =
        logical_y + static_cast<double>(segment - start_height_m_) / meters_per_pixel_;
    Json c = Json::object();
    c["tMs"] = std::max<int64_t>(0, t_ms);
    c["heightM"] = height;
    c["segmentM"] = segment;
    c["heightOffsetM"] = height - segment;
    c["xQ"] = run_math::quantize(s.x);
    c["yQ"] = run_math::quantize(segment_y);
    c["vxQ"] = run_math::quantize(s.vx);
    c["vyQ"] = run_math::quantize(s.vy);
    c["inputQ"] = run_math::quantize(s.axis, -1, 1);
    return c;
}

Json RunManager::fallback_record_part() const {
    // Without the records service the run still gets a result, with nothing stored: no best
    // before the run and none after it.
    Json part = Json::object();
    part["height_m"] = current_run_height_m_;
    part["previous_best_m"] = int64_t{0};
    part["personal_best_m"] = int64_t{0};
    part["is_new_record"] = false;
    part["seed"] = current_seed_;
    const engine::Clock* clock = clock_.clock();
    part["finished_at_unix"] =
        clock != nullptr ? static_cast<int64_t>(std::floor(clock->unix_seconds())) : int64_t{0};
    return part;
}

Json RunManager::build_submission(int64_t duration_ms) const {
    Json extensions = Json::object();
    extensions["towerGenerator"] = "deterministic-v1";
    extensions["ghostFormat"] = TELEMETRY_VERSION;
    extensions["coordinateSpace"] = "height-segment-relative-v1";
    extensions["segmentSizeM"] = TELEMETRY_SEGMENT_SIZE_M;
    extensions["originRebasing"] = true;
    extensions["metersPerPixel"] = meters_per_pixel_;
    extensions["modeCode"] = current_mode_code_;
    extensions["courseId"] = current_course_id_;
    extensions["startHeightM"] = start_height_m_;

    RunSubmission submission;
    submission.run_id = current_run_id_;
    submission.mode_code = current_mode_code_;
    submission.course_id = current_course_id_;
    submission.seed = current_seed_;
    submission.ranking_value = current_run_height_m_;
    submission.duration_ms = duration_ms;
    submission.physics_profile = event_or_climb(MODE_CODE).submission_physics_profile;
    submission.telemetry_version = TELEMETRY_VERSION;
    submission.sample_interval_ms = TELEMETRY_SAMPLE_INTERVAL_MS;
    submission.checkpoints = sampler_.samples();
    submission.extensions = std::move(extensions);
    return submission.to_json();
}

Json RunManager::finish_run(double player_y, double player_x, double player_velocity_x,
                            double player_velocity_y, double input_axis) {
    if (!is_playing()) {
        return Json::object();
    }
    const bool time_limit_reached = has_reached_official_time_limit();
    const int64_t duration_ms = clock_.finish_duration_ms(official_cap_ms());
    const Sample s{player_y, player_x, player_velocity_x, player_velocity_y, input_axis};
    sampler_.offer(duration_ms, true, [&] { return make_checkpoint(duration_ms, s); });

    const Json submission = is_official() ? build_submission(duration_ms) : Json();
    if (is_official()) {
        submission_ready.emit(submission);
    }
    RecordService* service = this->service<RecordService>();
    Json result = service != nullptr ? service->complete_run(current_run_height_m_, current_seed_)
                                     : fallback_record_part();
    result["official"] = is_official();
    result["officialTimeLimitReached"] = time_limit_reached;
    if (is_official()) {
        result["submission"] = submission;
    }
    state_ = RunState::GAME_OVER;
    run_finished.emit(result);
    return result;
}

void RunManager::abandon_run() {
    if (!is_playing()) {
        return;
    }
    current_run_id_.clear();
    current_course_id_.clear();
    current_run_height_m_ = 0;
    start_height_m_ = 0;
    sampler_.reset();
    state_ = RunState::READY;
    emit_height();
}

int64_t RunManager::get_elapsed_ms() const {
    if (!is_playing()) {
        return 0;
    }
    return clock_.elapsed_ms_capped(official_cap_ms());
}

void RunManager::compensate_pause(int64_t duration_ms) {
    if (is_playing()) {
        clock_.compensate_pause(duration_ms);
    }
}

int64_t RunManager::official_cap_ms() const {
    return is_official() ? OFFICIAL_MAX_DURATION_MS : RunClock::NO_CAP;
}

bool RunManager::has_reached_official_time_limit() const {
    return is_playing() && is_official() && clock_.elapsed_ms() >= OFFICIAL_MAX_DURATION_MS;
}

void RunManager::apply_origin_rebase(double delta_y) {
    if (is_playing()) {
        origin_rebase_total_px_ += delta_y;
    }
}

}  // namespace zenvar
