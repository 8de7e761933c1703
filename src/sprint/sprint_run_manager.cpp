/*
 * Runs the bookkeeping of a sprint: it holds the shown time and the hit and boost counts, and
 * turns them into telemetry samples, signals and a final result. start_run opens the lifecycle and
 * zeroes the counts, update_run refreshes them and offers a sample, and finish_run forces a last
 * sample before the result is built. Outside a playing run the last two change nothing, so
 * start_run has to come first. Samples, submission and local record read the same members, which
 * is why those are stored before each of them is built.
 */
#include "src/sprint/sprint_run_manager.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "src/gameplay/run_math.h"
#include "src/gameplay/run_submission.h"
#include "src/services/record_service.h"
#include "src/sprint/sprint_arena.h"
#include "src/sprint/sprint_player.h"

namespace zenvar {

using engine::Json;

// When the lifecycle comes to rest the shown time returns to zero and listeners are told. The hit
// and boost counts stay readable until the next start_run.
SprintRunManager::SprintRunManager(std::string name) : Node(std::move(name)) {
    lifecycle_.set_rest_handler([this](RunLifecycle::Rest) {
        current_elapsed_ms_ = 0;
        emit_elapsed();
    });
}

// The clock belongs to the scene tree, so it can be handed over only once this node is in one, not
// in the constructor.
void SprintRunManager::enter_tree() {
    lifecycle_.set_default_clock(&tree()->clock());
}

RecordService* SprintRunManager::records() const {
    return service<RecordService>();
}

// Without a records service the best reads as 0, so elapsed_changed can still be emitted.
int64_t SprintRunManager::stored_best() const {
    const RecordService* service = records();
    return service != nullptr ? service->get_personal_best(EVENT.code) : 0;
}

void SprintRunManager::emit_elapsed() {
    elapsed_changed.emit(current_elapsed_ms_, stored_best());
}

void SprintRunManager::start_run(int64_t seed_value, std::string official_run_id,
                                 const Json& run_context) {
    lifecycle_.start(seed_value, std::move(official_run_id),
                     RunLifecycle::course_id_of(run_context));
    current_elapsed_ms_ = 0;
    collision_count_ = 0;
    perfect_boost_count_ = 0;
    // Emitted after the reset, so listeners see the new run begin at 0 ms.
    emit_elapsed();
}

// hits and boosts are running totals and replace the stored counts rather than adding to them.
// They are stored before sample(), whose callback reads the members.
void SprintRunManager::update_run(double progress_m, const SprintPlayer* player,
                                  double current_speed_mps, int64_t hits, int64_t boosts) {
    if (!lifecycle_.is_playing()) {
        return;
    }
    current_elapsed_ms_ = lifecycle_.get_elapsed_ms();
    collision_count_ = hits;
    perfect_boost_count_ = boosts;
    sample(current_elapsed_ms_, false, progress_m, player, current_speed_mps);
    emit_elapsed();
}

// The callback captures its surroundings by reference, so it is valid only during the offer()
// call. Without a player, position, velocity and input stay at their defaults and the sample still
// carries time, progress and speed.
void SprintRunManager::sample(int64_t t_ms, bool forced, double progress_m,
                              const SprintPlayer* player, double speed_mps) {
    lifecycle_.sampler().offer(t_ms, forced, [&] {
        engine::Vector2 position;
        engine::Vector2 velocity;
        engine::Vector2 view{NORMALISED_WIDTH, NORMALISED_HEIGHT};
        int64_t input = 0;
        if (player != nullptr) {
            position = player->position();
            velocity = player->velocity();
            input = player->input_mask();
            // A view with a zero or negative side is not used: the 720 x 1280 default stays, which
            // makes both scales 1 and avoids a division by zero. With a 360 wide view sx is 2, so
            // x 180 is recorded from 360.
            if (player->viewport_size().x > 0.0 && player->viewport_size().y > 0.0) {
                view = player->viewport_size();
            }
        }
        const double sx = NORMALISED_WIDTH / view.x;
        const double sy = NORMALISED_HEIGHT / view.y;
        // Integer division drops the remainder: at 2350 ms the segment is 2000 and the offset
        // below is 350.
        const int64_t segment = t_ms / TELEMETRY_SEGMENT_MS * TELEMETRY_SEGMENT_MS;
        Json c = Json::object();
        c["tMs"] = t_ms;
        // The height and segment fields carry run time in milliseconds here; the distance run goes
        // into progressQ.
        c["heightM"] = t_ms;
        c["segmentM"] = segment;
        c["heightOffsetM"] = t_ms - segment;
        c["xQ"] = run_math::quantize(position.x * sx);
        c["yQ"] = run_math::quantize(position.y * sy);
        c["vxQ"] = run_math::quantize(velocity.x * sx);
        c["vyQ"] = run_math::quantize(velocity.y * sy);
        c["inputQ"] = run_math::clamp_int(input, 0, MAX_INPUT_MASK);
        // Metres become centimetres before rounding, so 12.5 m gives 1250. The upper bound of
        // 65535 stands for 655.35 m.
        c["progressQ"] = run_math::quantize(progress_m * 100.0, 0, MAX_PROGRESS_CM);
        c["speedQ"] = run_math::quantize(speed_mps * 100.0, 0, MAX_SPEED_CM_S);
        // Only the samples limit the counts to 32; build_submission writes the full totals.
        c["collisionCount"] = run_math::clamp_int(collision_count_, 0, MAX_SAMPLED_COUNT);
        c["boostCount"] = run_math::clamp_int(perfect_boost_count_, 0, MAX_SAMPLED_COUNT);
        return c;
    });
}

// The completion time fills the ranking value, its extra field and the duration alike. The run's
// identity and checkpoints come from the lifecycle, so this has to run while it still holds the
// finished run.
Json SprintRunManager::build_submission(int64_t completion_ms) const {
    Json extensions = Json::object();
    extensions["modeCode"] = EVENT.code;
    extensions["metric"] = EVENT.telemetry_metric;
    extensions["coordinateSpace"] = "sprint-track-normalized-v1";
    extensions["control"] = "auto-run-drag-jump-v1";
    extensions["courseLengthM"] = SprintArena::COURSE_LENGTH_M;
    extensions["collisionCount"] = collision_count_;
    extensions["perfectBoostCount"] = perfect_boost_count_;
    extensions["difficultyProfile"] = PHYSICS_PROFILE;

    RunSubmission submission;
    submission.run_id = lifecycle_.current_run_id();
    submission.mode_code = EVENT.code;
    submission.course_id = lifecycle_.current_course_id();
    submission.seed = lifecycle_.current_seed();
    submission.ranking_value = completion_ms;
    submission.ranking_extras["completionMs"] = completion_ms;
    submission.duration_ms = completion_ms;
    submission.physics_profile = PHYSICS_PROFILE;
    submission.telemetry_version = TELEMETRY_VERSION;
    submission.sample_interval_ms = TELEMETRY_SAMPLE_INTERVAL_MS;
    submission.checkpoints = lifecycle_.checkpoints();
    submission.extensions = std::move(extensions);
    return submission.to_json();
}

Json SprintRunManager::fallback_record_part(int64_t duration_ms, bool completed,
                                            const std::string& failure_reason) const {
    // Without the records service the run still gets a result, with nothing stored.
    Json part = Json::object();
    part["mode_code"] = EVENT.code;
    part["completed"] = completed;
    // A run that did not complete keeps its duration but has no completion time: 61500 ms gives
    // duration_ms 61500 and completion_ms 0.
    part["completion_ms"] = completed ? duration_ms : int64_t{0};
    part["duration_ms"] = duration_ms;
    part["previous_best_ms"] = int64_t{0};
    part["personal_best_ms"] = int64_t{0};
    part["is_new_record"] = false;
    part["collision_count"] = std::max<int64_t>(collision_count_, 0);
    part["failure_reason"] = failure_reason;
    part["seed"] = lifecycle_.current_seed();
    part["finished_at_unix"] = lifecycle_.unix_seconds();
    return part;
}

// Boosts are passed in, while the hit count is the one stored by the last update_run. A second
// call for the same run finds it no longer playing and returns nothing.
std::optional<RunResult> SprintRunManager::finish_run(double progress_m, const SprintPlayer* player,
                                                      double current_speed_mps, bool completed,
                                                      const std::string& failure_reason,
                                                      int64_t boosts) {
    if (!lifecycle_.is_playing()) {
        return std::nullopt;
    }
    RunResult result = lifecycle_.begin_result();
    result.completed = completed;
    // The true time, even past the cap: the cap only holds the clock shown while playing.
    const int64_t duration_ms = lifecycle_.clock().finish_duration_ms(RunClock::NO_CAP);
    current_elapsed_ms_ = duration_ms;
    perfect_boost_count_ = boosts;
    // Forced, and taken before lifecycle_.finish, so the end state is among the checkpoints when
    // the submission is built.
    sample(duration_ms, true, progress_m, player, current_speed_mps);

    RecordService* service = records();
    lifecycle_.finish(
        result, duration_ms, [&] { return build_submission(duration_ms); },
        [&] {
            Json record =
                service != nullptr
                    ? service->complete_sprint_run(duration_ms, lifecycle_.current_seed(),
                                                   completed, collision_count_, failure_reason)
                    : fallback_record_part(duration_ms, completed, failure_reason);
            // Neither source of the record is given the boost count, so it is added here for both.
            record["perfect_boost_count"] = perfect_boost_count_;
            return record;
        });
    // Listeners get the result only after the lifecycle has filled it in.
    run_finished.emit(result);
    return result;
}

}  // namespace zenvar
