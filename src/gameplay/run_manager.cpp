/*
 * Turns the climber's position into a height in whole metres, telemetry checkpoints and a final
 * run result. start_run resets the height state, update_player_height advances it and finish_run
 * closes the run; outside play the last two do nothing. Clock, seed, run id and sampler belong to
 * lifecycle_, while the pixel offsets and the height are kept here. Checkpoints and the submission
 * both read current_run_height_m_, so it has to be up to date before either is built.
 */
#include "src/gameplay/run_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "src/gameplay/run_math.h"
#include "src/gameplay/run_submission.h"
#include "src/services/record_service.h"

namespace zenvar {

using engine::Json;

RunManager::RunManager(std::string name) : Node(std::move(name)) {
    lifecycle_.set_rest_handler([this](RunLifecycle::Rest rest) { on_rest(rest); });
}

void RunManager::enter_tree() {
    lifecycle_.set_default_clock(&tree()->clock());
}

int64_t RunManager::stored_best() const {
    const RecordService* service = this->service<RecordService>();
    return service != nullptr ? service->get_personal_best(EVENT.code) : 0;
}

void RunManager::emit_height() {
    height_changed.emit(current_run_height_m_, stored_best());
}

// A NaN would pass straight through std::max, so it is caught by isfinite first. The result is
// always positive, which make_checkpoint relies on when it divides by it: 0, -2 and NaN all give
// 0.001.
void RunManager::configure(double meters_per_pixel) {
    meters_per_pixel_ = std::isfinite(meters_per_pixel)
                            ? std::max(meters_per_pixel, MIN_METERS_PER_PIXEL)
                            : MIN_METERS_PER_PIXEL;
}

// Only an abandoned run loses its start height; after any other rest start_height_m() still tells
// where the run began.
void RunManager::on_rest(RunLifecycle::Rest rest) {
    if (rest == RunLifecycle::Rest::ABANDONED) {
        start_height_m_ = 0;
    }
    current_run_height_m_ = 0;
    emit_height();
}

int64_t RunManager::start_height_of(const Json& run_context, bool official) {
    if (!official) {
        return 0;
    }
    // 1250.9 gives 1250, -3 gives 0 and 250000 gives 100000. The clamp works on the saturated
    // whole number, so a huge or NaN value also ends up in range.
    const double metres = engine::get_double(run_context, "startHeightM", 0.0);
    return run_math::clamp_int(run_math::floor_saturating(metres), 0, MAX_START_HEIGHT_M);
}

void RunManager::start_run(int64_t seed_value, double start_player_y, std::string official_run_id,
                           const Json& run_context) {
    // The lifecycle starts first because is_official(), read below for the start height, is asked
    // of the new run and not of the one before.
    lifecycle_.start(seed_value, std::move(official_run_id),
                     RunLifecycle::course_id_of(run_context));
    current_mode_code_ = engine::get_string(run_context, "modeCode", std::string(EVENT.code));
    start_height_m_ = start_height_of(run_context, lifecycle_.is_official());
    start_player_y_ = start_player_y;
    highest_ascent_px_ = 0.0;
    origin_rebase_total_px_ = 0.0;
    // The height begins at the start height, not at 0, so listeners see 1250 at once when an
    // official run starts there.
    current_run_height_m_ = start_height_m_;
    emit_height();
}

void RunManager::update_player_height(double player_y, double player_x, double player_velocity_x,
                                      double player_velocity_y, double input_axis) {
    if (!lifecycle_.is_playing()) {
        return;
    }
    // Undoes the start position and all rebases, leaving pixels relative to the start. From 500 up
    // to 195 gives -305, an ascent of 305 px, or 30 m at 0.1 metres per pixel. After a rebase of
    // 1000 the climber stands at 1195 and the result is still -305.
    const double logical_y = player_y - start_player_y_ - origin_rebase_total_px_;
    // Keeps the peak, so falling back never lowers the run's height.
    highest_ascent_px_ = std::max(highest_ascent_px_, -logical_y);
    const int64_t height = run_math::saturating_add(
        start_height_m_, run_math::floor_saturating(highest_ascent_px_ * meters_per_pixel_));
    if (height != current_run_height_m_) {
        current_run_height_m_ = height;
        emit_height();
    }
    const int64_t t_ms = lifecycle_.clock().elapsed_ms();
    const Sample s{player_y, player_x, player_velocity_x, player_velocity_y, input_axis};
    // Sampling comes after the height update because make_checkpoint reads current_run_height_m_;
    // the other way round a checkpoint would pair a new position with an old height.
    lifecycle_.sampler().offer(t_ms, false, [&] { return make_checkpoint(t_ms, s); });
}

Json RunManager::make_checkpoint(int64_t t_ms, const Sample& s) const {
    const int64_t height = current_run_height_m_;
    // Integer division drops the remainder: height 2350 gives segment 2000 and offset 350.
    const int64_t segment = height / TELEMETRY_SEGMENT_SIZE_M * TELEMETRY_SEGMENT_SIZE_M;
    const double logical_y = s.y - start_player_y_ - origin_rebase_total_px_;
    // Makes y relative to the segment's base so that it fits the 16-bit field. At 0.1 metres per
    // pixel and a start of 0, height 2350 is y -23500; adding 20000 leaves -3500. With a start of
    // 1250 the segment is 1000, and the starting point itself reads -2500, 250 m above the base.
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
    part["seed"] = lifecycle_.current_seed();
    part["finished_at_unix"] = lifecycle_.unix_seconds();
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
    extensions["courseId"] = lifecycle_.current_course_id();
    extensions["startHeightM"] = start_height_m_;

    RunSubmission submission;
    submission.run_id = lifecycle_.current_run_id();
    submission.mode_code = current_mode_code_;
    submission.course_id = lifecycle_.current_course_id();
    submission.seed = lifecycle_.current_seed();
    // The ranked height includes the start height, which is also sent in the extensions.
    submission.ranking_value = current_run_height_m_;
    submission.duration_ms = duration_ms;
    submission.physics_profile = EVENT.submission_physics_profile;
    submission.telemetry_version = TELEMETRY_VERSION;
    submission.sample_interval_ms = TELEMETRY_SAMPLE_INTERVAL_MS;
    submission.checkpoints = lifecycle_.checkpoints();
    submission.extensions = std::move(extensions);
    return submission.to_json();
}

// The final position goes only into the last checkpoint. The height is not recomputed here, so the
// result ranks what the last update_player_height left.
std::optional<RunResult> RunManager::finish_run(double player_y, double player_x,
                                                double player_velocity_x, double player_velocity_y,
                                                double input_axis) {
    if (!lifecycle_.is_playing()) {
        return std::nullopt;
    }
    RunResult result = lifecycle_.begin_result();
    const int64_t duration_ms = lifecycle_.clock().finish_duration_ms(lifecycle_.official_cap_ms());
    const Sample s{player_y, player_x, player_velocity_x, player_velocity_y, input_axis};
    // Offered before lifecycle_.finish, because build_submission runs from there and copies the
    // checkpoints; a later sample would be absent from the submission. The same duration_ms stamps
    // this checkpoint and the submission.
    lifecycle_.sampler().offer(duration_ms, true, [&] { return make_checkpoint(duration_ms, s); });

    RecordService* service = this->service<RecordService>();
    lifecycle_.finish(
        result, duration_ms, [&] { return build_submission(duration_ms); },
        [&] {
            return service != nullptr
                       ? service->complete_run(current_run_height_m_, lifecycle_.current_seed())
                       : fallback_record_part();
        });
    run_finished.emit(result);
    return result;
}

// Must go together with the shift of the climber's y. If the total grew by 1000 before player_y
// did, the next update would see 1000 px of extra ascent, and the peak would keep it for the rest
// of the run.
void RunManager::apply_origin_rebase(double delta_y) {
    if (lifecycle_.is_playing()) {
        origin_rebase_total_px_ += delta_y;
    }
}

}  // namespace zenvar
