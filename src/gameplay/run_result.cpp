/*
 * Decides whether a finished run goes to verification and flattens its result into one JSON
 * object.
 */
#include "src/gameplay/run_result.h"

#include "src/data/event_table.h"

namespace zenvar {

// An uncompleted official run still goes if its event's can_end_uncompleted is false; practice
// never does.
bool RunResult::goes_to_verification() const {
    return official && (completed || !event_or_climb(mode_code).can_end_uncompleted);
}

engine::Json RunResult::to_json() const {
    engine::Json json = record.is_object() ? record : engine::Json::object();
    // Written after the record is copied, so these values replace record keys of the same name.
    json["official"] = official;
    json["officialTimeLimitReached"] = official_time_limit_reached;
    if (!submission.empty()) {
        json["submission"] = submission;
    }
    if (!competition.is_null()) {
        json["competition"] = competition;
    }
    return json;
}

}  // namespace zenvar
