// A run's result: which results go on to their verification, and the result as the result
// card reads it.
#include "src/gameplay/run_result.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/data/event_table.h"

namespace zenvar {
namespace {

using engine::Json;

// Both tests fill a RunResult by hand, with no game or server behind it. One checks
// goes_to_verification() against a table of event codes and flags; the other checks that to_json()
// lays the run's own flags and the joined data over the record.
TEST(RunResultTest, OnlyOfficialResultsThatCouldCompleteGoToVerification) {
    struct Case {
        std::string_view code;
        bool official;
        bool completed;
        bool verified;
    };
    // A result that is not official never goes on. Completion decides for an official sprint,
    // while the unfinished dodge run goes on all the same.
    const std::vector<Case> cases = {
        {CLIMB_EVENT_CODE, true, true, true},    {CLIMB_EVENT_CODE, false, true, false},
        {DODGE_EVENT_CODE, true, false, true},   {SPRINT_EVENT_CODE, true, true, true},
        {SPRINT_EVENT_CODE, true, false, false}, {SPRINT_EVENT_CODE, false, true, false},
        {ARCHERY_EVENT_CODE, true, true, true},
    };
    for (const Case& c : cases) {
        RunResult result;
        result.mode_code = c.code;
        result.official = c.official;
        result.completed = c.completed;
        EXPECT_EQ(result.goes_to_verification(), c.verified)
            << c.code << " official " << c.official << " completed " << c.completed;
    }
}

TEST(RunResultTest, TheCardReadsTheRecordWithTheRunsFlagsAndWhatJoined) {
    RunResult result;
    result.mode_code = DODGE_EVENT_CODE;
    // The record brings its own "official" on purpose: the run's flag, still false here, must
    // replace "stale".
    result.record = {{"survival_ms", 4000}, {"official", "stale"}};
    EXPECT_EQ(
        result.to_json(),
        Json({{"survival_ms", 4000}, {"official", false}, {"officialTimeLimitReached", false}}))
        << "no submission and no competition: neither key";

    // The same result is changed and read again, so survival_ms at the end shows that the record
    // outlasts the added keys.
    result.official = true;
    result.official_time_limit_reached = true;
    result.submission = {{"runId", "run-1"}};
    result.competition = {{"livePlayerRank", 7}};
    const Json json = result.to_json();
    EXPECT_EQ(json["official"], true);
    EXPECT_EQ(json["officialTimeLimitReached"], true);
    EXPECT_EQ(json["submission"], Json({{"runId", "run-1"}}));
    EXPECT_EQ(json["competition"], Json({{"livePlayerRank", 7}}));
    EXPECT_EQ(json["survival_ms"], 4000);
}

}  // namespace
}  // namespace zenvar
