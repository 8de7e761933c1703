/*
 * Builds the submission's JSON, nesting the telemetry in an object of its own.
 */
#include "src/gameplay/run_submission.h"

#include "src/data/event_table.h"

namespace zenvar {

using engine::Json;

Json RunSubmission::to_json() const {
    Json telemetry = Json::object();
    telemetry["version"] = telemetry_version;
    telemetry["sampleIntervalMs"] = sample_interval_ms;
    // A value of the wrong JSON type becomes an empty array or object, so both keys keep their
    // shape.
    telemetry["checkpoints"] = checkpoints.is_array() ? checkpoints : Json::array();
    telemetry["extensions"] = extensions.is_object() ? extensions : Json::object();

    Json submission = Json::object();
    submission["runId"] = run_id;
    submission["modeCode"] = mode_code;
    submission["courseId"] = course_id;
    submission["seed"] = seed;
    submission["heightM"] = ranking_value;
    // An extra named like a key above replaces it, while one named like a key below is itself
    // overwritten.
    if (ranking_extras.is_object()) {
        for (const auto& [key, value] : ranking_extras.items()) {
            submission[key] = value;
        }
    }
    submission["durationMs"] = duration_ms;
    submission["clientBuild"] = CLIENT_BUILD;
    submission["physicsProfile"] = physics_profile;
    submission["telemetry"] = std::move(telemetry);
    return submission;
}

}  // namespace zenvar
