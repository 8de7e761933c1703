#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/records/json.h"

namespace zenvar {

// The frame every event's official run submission shares. Each event fills in its ranking
// value, its duration, its profile and its telemetry; keys of its own that follow the ranking
// value (such as the dodge's survival time) go in ranking_extras, in order. The client build
// is the one of the event table.
struct RunSubmission {
    std::string run_id;
    std::string mode_code;
    std::string course_id;
    int64_t seed = 0;
    int64_t ranking_value = 0;
    engine::Json ranking_extras = engine::Json::object();
    int64_t duration_ms = 0;
    std::string physics_profile;
    int64_t telemetry_version = 0;
    int64_t sample_interval_ms = 0;
    engine::Json checkpoints = engine::Json::array();
    engine::Json extensions = engine::Json::object();

    // "runId", "modeCode", "courseId", "seed", "heightM" (the ranking value), the extras,
    // "durationMs", "clientBuild", "physicsProfile" and "telemetry" with "version",
    // "sampleIntervalMs", "checkpoints" and "extensions".
    engine::Json to_json() const;
};

}  // namespace zenvar
