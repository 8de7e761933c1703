#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/json.h"

namespace zenvar::test {

// A checkpoint list of a run whose value grows evenly from 0 to `value` over `duration_ms`,
// one checkpoint every `step_ms`, in the climb's fields.
inline engine::Json rising_climb(int64_t value, int64_t duration_ms, int64_t step_ms = 500) {
    engine::Json list = engine::Json::array();
    for (int64_t t = 0; t <= duration_ms; t += step_ms) {
        const int64_t h = value * t / duration_ms;
        list.push_back({{"tMs", t}, {"heightM", h}, {"segmentM", h / 1000 * 1000}, {"xQ", 360}});
    }
    return list;
}

// A ghost record with the given identity and telemetry.
inline engine::Json ghost_record(const std::string& role, int64_t rank, int64_t record,
                                 const std::string& profile_id, engine::Json checkpoints,
                                 int64_t version = 3,
                                 engine::Json extensions = engine::Json::object()) {
    return {{"role", role},
            {"rank", rank},
            {"heightM", record},
            {"profileId", profile_id},
            {"nickname", "N" + profile_id},
            {"countryCode", "kr"},
            {"telemetry",
             {{"version", version},
              {"checkpoints", std::move(checkpoints)},
              {"extensions", std::move(extensions)}}}};
}

}  // namespace zenvar::test
