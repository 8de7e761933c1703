/*
 * Keeps the survival time and near-miss figures of a run around a RunLifecycle, which supplies the
 * playing state, the clock, the sampler and the run's identity. A run goes through start_run,
 * repeated update_run calls and one finish_run; the last two do nothing unless the lifecycle is
 * playing. finish_run settles the duration, takes a closing sample and gives the lifecycle one
 * callback for the submission and one for the local record. Listeners follow through
 * elapsed_changed and run_finished.
 */
#include "src/dodge/dodge_run_manager.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "src/gameplay/run_math.h"
#include "src/gameplay/run_submission.h"
#include "src/services/record_service.h"

namespace zenvar {

using engine::Json;

DodgeRunManager::DodgeRunManager(std::string name) : Node(std::move(name)) {
    // The handler captures this, which holds because the lifecycle is a member and goes away with
    // the manager.
    lifecycle_.set_rest_handler([this](RunLifecycle::Rest rest) { on_rest(rest); });
}

void DodgeRunManager::enter_tree() {
    // The clock comes from the tree, so the node has to enter it before a run can be timed by that
    // clock.
    lifecycle_.set_default_clock(&tree()->clock());
}

RecordService* DodgeRunManager::records() const {
    return service<RecordService>();
}

int64_t DodgeRunManager::stored_best() const {
    // Without the records service the best reads 0, so elapsed_changed can still be emitted.
    const RecordService* service = records();
    return service != nullptr ? service->get_personal_best(EVENT.code) : 0;
}

void DodgeRunManager::emit_elapsed() {
    elapsed_changed.emit(current_survival_ms_, stored_best());
}

// Back to ready the survival reads 0; an abandoned run also drops its near misses.
void DodgeRunManager::on_rest(RunLifecycle::Rest rest) {
    if (rest == RunLifecycle::Rest::ABANDONED) {
        near_miss_total_ = 0;
        best_near_miss_combo_ = 0;
    }
    current_survival_ms_ = 0;
    emit_elapsed();
}

void DodgeRunManager::start_run(int64_t seed_value, std::string official_run_id,
                                const Json& run_context) {
    lifecycle_.start(seed_value, std::move(official_run_id),
                     RunLifecycle::course_id_of(run_context));
    current_survival_ms_ = 0;
    near_miss_total_ = 0;
    best_near_miss_combo_ = 0;
    // Announces the zeroed time at once, so listeners need not wait for the first update_run.
    emit_elapsed();
}

void DodgeRunManager::update_run(const engine::Vector2& player_position,
                                 const engine::Vector2& player_velocity, bool dragging,
                                 int64_t active_missiles) {
    if (!lifecycle_.is_playing()) {
        return;
    }
    // The time is read from the run clock rather than summed from frame steps, so a dropped or
    // long frame adds no error.
    current_survival_ms_ = lifecycle_.get_elapsed_ms();
    sample(current_survival_ms_, false,
           {player_position, player_velocity, dragging, active_missiles});
    emit_elapsed();
}

void DodgeRunManager::set_near_miss_stats(int64_t total, int64_t best_combo) {
    near_miss_total_ = std::max<int64_t>(total, 0);
    // The combo never falls within a run: after a best of 4, a report of 2 leaves 4. Only
    // start_run and an abandoned run set it back to 0.
    best_near_miss_combo_ = std::max(best_near_miss_combo_, best_combo);
}

void DodgeRunManager::sample(int64_t t_ms, bool forced, const CraftSample& craft) {
    // The lambda captures t_ms and craft by reference, so it must run before this call returns.
    lifecycle_.sampler().offer(t_ms, forced, [&] {
        // Integer division cuts the time down to its segment's start: 12345 ms gives segment 12000
        // and offset 345. In this mode heightM, segmentM and heightOffsetM carry these
        // milliseconds, not a height.
        const int64_t segment = t_ms / TELEMETRY_SEGMENT_MS * TELEMETRY_SEGMENT_MS;
        Json c = Json::object();
        c["tMs"] = t_ms;
        c["heightM"] = t_ms;
        c["segmentM"] = segment;
        c["heightOffsetM"] = t_ms - segment;
        c["xQ"] = run_math::quantize(craft.position.x);
        c["yQ"] = run_math::quantize(craft.position.y);
        c["vxQ"] = run_math::quantize(craft.velocity.x);
        c["vyQ"] = run_math::quantize(craft.velocity.y);
        c["inputQ"] = craft.dragging ? 1 : 0;
        // Counts outside 0 to MAX_MISSILE_COUNT are recorded at the limit, so 70 live missiles are
        // written as 64.
        c["missileCount"] = run_math::clamp_int(craft.missiles, 0, MAX_MISSILE_COUNT);
        return c;
    });
}

// Reads the checkpoints and near-miss figures as they stand, so the closing sample and the last
// set_near_miss_stats must come before it. The ranking value, survivalMs and the duration are one
// and the same number.
Json DodgeRunManager::build_submission(int64_t duration_ms) const {
    Json extensions = Json::object();
    extensions["modeCode"] = EVENT.code;
    extensions["metric"] = "survival_ms";
    extensions["coordinateSpace"] = "screen-pixels-v1";
    extensions["control"] = "one-finger-drag-v1";
    extensions["nearMisses"] = near_miss_total_;
    extensions["bestNearMissCombo"] = best_near_miss_combo_;
    extensions["difficultyProfile"] = PHYSICS_PROFILE;

    RunSubmission submission;
    submission.run_id = lifecycle_.current_run_id();
    submission.mode_code = EVENT.code;
    submission.course_id = lifecycle_.current_course_id();
    submission.seed = lifecycle_.current_seed();
    submission.ranking_value = duration_ms;
    submission.ranking_extras["survivalMs"] = duration_ms;
    submission.duration_ms = duration_ms;
    submission.physics_profile = PHYSICS_PROFILE;
    submission.telemetry_version = TELEMETRY_VERSION;
    submission.sample_interval_ms = TELEMETRY_SAMPLE_INTERVAL_MS;
    submission.checkpoints = lifecycle_.checkpoints();
    // The extensions are moved, so every entry has to be set above this line.
    submission.extensions = std::move(extensions);
    return submission.to_json();
}

// Uses the same near-miss figures and seed that are passed to the records service. Both bests are
// 0 and is_new_record stays false, since there is no stored best to compare with.
Json DodgeRunManager::fallback_record_part(int64_t duration_ms) const {
    // Without the records service the run still gets a result, with nothing stored.
    Json part = Json::object();
    part["mode_code"] = EVENT.code;
    part["survival_ms"] = duration_ms;
    part["previous_best_ms"] = int64_t{0};
    part["personal_best_ms"] = int64_t{0};
    part["is_new_record"] = false;
    part["near_misses"] = near_miss_total_;
    part["best_near_miss_combo"] = best_near_miss_combo_;
    part["seed"] = lifecycle_.current_seed();
    part["finished_at_unix"] = lifecycle_.unix_seconds();
    return part;
}

std::optional<RunResult> DodgeRunManager::finish_run(const engine::Vector2& player_position,
                                                     const engine::Vector2& player_velocity,
                                                     bool dragging, int64_t active_missiles) {
    if (!lifecycle_.is_playing()) {
        return std::nullopt;
    }
    RunResult result = lifecycle_.begin_result();
    // Read once and then used for the shown time, the closing sample, the submission and the
    // record, so that all of them agree.
    const int64_t duration_ms = lifecycle_.clock().finish_duration_ms(lifecycle_.official_cap_ms());
    current_survival_ms_ = duration_ms;
    // Forced, and placed before lifecycle_.finish, because build_submission copies the
    // checkpoints: a later sample would be absent from the submission.
    sample(duration_ms, true, {player_position, player_velocity, dragging, active_missiles});

    RecordService* service = records();
    // Both callbacks capture locals by reference and are meant to run within this call. They share
    // duration_ms, so the submitted and the local result cannot differ in time.
    lifecycle_.finish(
        result, duration_ms, [&] { return build_submission(duration_ms); },
        [&] {
            return service != nullptr
                       ? service->complete_dodge_run(duration_ms, lifecycle_.current_seed(),
                                                     near_miss_total_, best_near_miss_combo_)
                       : fallback_record_part(duration_ms);
        });
    // Emitted only after the lifecycle has worked on the result; DodgeSession takes the result
    // from this signal and ignores the return value.
    run_finished.emit(result);
    return result;
}

}  // namespace zenvar
