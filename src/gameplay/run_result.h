#pragma once

#include <string>
#include <string_view>

#include "engine/records/json.h"

namespace zenvar {

// The result of one finished run, as its run manager builds it. What the main controller and
// the verification ask of a result are fields; the event's own figures stay in `record`, in
// the shape the records service gives them, for the result card.
struct RunResult {
    // The event's code.
    std::string_view mode_code;
    // The run id of an official run; empty for practice.
    std::string run_id;
    bool official = false;
    // False only for a run of an event that can end without completing its course, that did
    // not complete it.
    bool completed = true;
    bool official_time_limit_reached = false;
    // The official submission as the server takes it; an empty object when there is none.
    engine::Json submission = engine::Json::object();
    // The local result from the records service, with the event's extra figures.
    engine::Json record = engine::Json::object();
    // The ghost race's summary, joined by the main controller; null without a race.
    engine::Json competition;

    // An official result goes on to its verification unless the run could not complete its
    // course.
    bool goes_to_verification() const;
    // The result as the result card reads it: the record with "official",
    // "officialTimeLimitReached" and, when present, "submission" and "competition".
    engine::Json to_json() const;
};

}  // namespace zenvar
