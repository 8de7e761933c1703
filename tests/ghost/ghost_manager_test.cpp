// The ghost race: rank estimate from the markers, target choice, milestone, pace flag and the
// time-record events' pass rules, one table of races; then the race's life around it.

#include "src/ghost/ghost_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ghost/ghost_runner.h"
#include "tests/ghost/ghost_test_support.h"

namespace zenvar {
namespace {

using engine::Json;
using test::ghost_record;
using test::rising_climb;

// Every race in these tests starts from this snapshot, and callers vary only the baseline,
// markers, ghosts and milestone rank. The default `next_important` of 100 matches the rank of the
// 500 m entry in two_markers(), which gives those cases a milestone distance. A list with no
// marker of that rank yields -1 instead.
Json climb_snapshot(int64_t baseline, Json markers, Json ghosts = Json::array(),
                    int64_t next_important = 100) {
    return {{"courseId", "c-1"},
            {"seed", 7},
            {"modeCode", "UP"},
            {"baseline", {{"liveStartRank", baseline}}},
            {"nextImportantRank", next_important},
            {"rankMarkers", std::move(markers)},
            {"ghosts", std::move(ghosts)}};
}

// The lower marker carries the worse rank, as on a real ladder. The milestone distance runs to one
// metre past the 500 m marker: 51 at 450 m, 1 at 500 m and 0 from 501 m, because standing level
// with a marker does not pass it.
Json two_markers() {
    return Json::array({{{"heightM", 500}, {"rank", 100}, {"profileId", "p100"}},
                        {{"heightM", 800}, {"rank", 50}, {"profileId", "p50"}}});
}

// Two sprint ghosts running 100 cm per second.
Json sprint_snapshot(int64_t baseline) {
    // Both ghosts get the same track, so they stand at the same place at any moment and are passed
    // in the same frame. That makes s1 before s2 a check of list order.
    Json ghosts = Json::array();
    for (const char* id : {"s1", "s2"}) {
        // 1000 cm over 10000 ms puts a ghost at 80 cm after 800 ms. A player at 120 cm is then
        // exactly 40 cm ahead, which does not count as a pass, while 121 cm does.
        Json checkpoints =
            Json::array({{{"tMs", 0}, {"progressQ", 0}}, {{"tMs", 10000}, {"progressQ", 1000}}});
        ghosts.push_back(ghost_record("RIVAL", 3, 9000, id, checkpoints, 3,
                                      {{"metric", "completion_ms"}, {"modeCode", "SPRINT"}}));
    }
    // With no markers in the snapshot, overtakes in the sprint cases can come only from the
    // ghosts.
    Json snapshot = climb_snapshot(baseline, Json::array(), ghosts);
    // climb_snapshot() always writes "UP", so the mode has to be replaced after the call.
    snapshot["modeCode"] = "SPRINT";
    return snapshot;
}

// The lower record comes first and each ghost climbs 10 m per second. At 30000 ms the 600 m ghost
// is at 300 m, so a player at 100 m sees a live gap of 200, while the record gap is measured from
// the full 600.
Json chase_ghosts() {
    return Json::array({ghost_record("RIVAL", 20, 600, "g600", rising_climb(600, 60000)),
                        ghost_record("RIVAL", 10, 900, "g900", rising_climb(900, 90000))});
}

// One call of advance(). Progress is in metres for the climb cases and in centimetres for the
// sprint ones.
struct Step {
    int64_t progress;
    int64_t elapsed_ms;
};

// One race played from configure() to its last step. Only the listed keys of the summary are
// compared, so a case can name just the values it is about.
struct RaceCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    Json snapshot;
    std::vector<Step> steps;
    // Keys the last summary must hold with these values.
    Json expected;
    // Profile ids of the overtake events, in the order they came.
    std::vector<std::string> overtaken;
    // Not every step brings a summary: of the four steps to 450, 501, 501 and 502 m only the first
    // two do. Keep it at 1 or more, since the test reads the last summary.
    size_t summaries;
};

// With markers, the overtaken count is the baseline less the new rank: 120 to 100 gives 20, 120 to
// 50 gives 70. In sprints it counts the ghosts passed and the rank drops by as many, 10 to 8, but
// never below 1, so a baseline of 1 keeps rank 1 with a count of 2.
std::vector<RaceCase> race_cases() {
    // The first ghost has the best rank but a last argument of 9, which makes it unreplayable. The
    // target must then be "second", not "v9".
    Json five = Json::array({ghost_record("RIVAL", 1, 100, "v9", rising_climb(100, 10000), 9),
                             ghost_record("RIVAL", 2, 600, "second", rising_climb(600, 10000)),
                             ghost_record("RIVAL", 3, 900, "third", rising_climb(900, 10000)),
                             ghost_record("RIVAL", 4, 950, "fourth", rising_climb(950, 10000)),
                             ghost_record("RIVAL", 5, 990, "fifth", rising_climb(990, 10000))});
    // This ghost climbs 1 m per second. A player at 50 m is ahead of it at 1500 ms, and one at 1 m
    // is behind it at 50000 ms.
    Json number_one =
        Json::array({ghost_record("ZENVAR", 1, 5000, "king", rising_climb(100, 100000))});
    Json malformed = two_markers();
    // Bad entries stand on both sides of the good markers, so stopping at the first bad one would
    // lose p100 and p50.
    malformed.insert(malformed.begin(), Json(5));
    malformed.push_back("marker");
    // A marker without a profile id raises no overtake, even though 801 m is far above its 10 m.
    malformed.push_back({{"heightM", 10}, {"rank", 90}});
    // The reverse case: a profile id without a rank still raises the overtake, but cannot move the
    // rank from 40 or serve as a milestone.
    Json markers_without_rank = Json::array({{{"heightM", 10}, {"profileId", "norank"}}});
    return {
        {"BelowTheMilestoneMarker",
         climb_snapshot(120, two_markers()),
         {{450, 2000}},
         {{"worldRank", 120}, {"overtakenCount", 0}, {"milestoneRemainingM", 51}},
         {},
         1},
        {"OnTheMarkerIsNotPastIt",
         climb_snapshot(120, two_markers()),
         {{500, 2000}},
         {{"worldRank", 120}, {"milestoneRemainingM", 1}},
         {},
         1},
        {"OneMetreAboveTheMarkerPassesItOnce",
         climb_snapshot(120, two_markers()),
         {{450, 1000}, {501, 2000}, {501, 2000}, {502, 2100}},
         {{"worldRank", 100}, {"overtakenCount", 20}, {"milestoneRemainingM", 0}},
         {"p100"},
         2},
        {"TwoMarkersInOneFrameComeInMarkerOrderWithOneSummary",
         climb_snapshot(120, two_markers()),
         {{100, 1000}, {801, 1000}},
         {{"worldRank", 50}, {"overtakenCount", 70}},
         {"p100", "p50"},
         2},
        {"WithoutAWorldRankMarkersStillRaiseOvertakes",
         climb_snapshot(0, malformed),
         {{801, 1000}},
         {{"worldRank", 0}, {"overtakenCount", 0}},
         {"p100", "p50"},
         1},
        {"AMarkerWithoutRankLeavesTheEstimate",
         climb_snapshot(40, markers_without_rank),
         {{11, 1000}},
         {{"worldRank", 40}, {"milestoneRemainingM", -1}},
         {"norank"},
         1},
        {"AnUnreplayableGhostGivesItsPlaceToTheNext",
         climb_snapshot(30, Json::array(), five),
         {{300, 1000}},
         {{"targetRank", 2}, {"targetProfileId", "second"}},
         {},
         1},
        {"TheTargetIsTheLowestRecordNotYetBeaten",
         climb_snapshot(30, Json::array(), chase_ghosts()),
         {{300, 1000}},
         {{"targetRank", 20},
          {"targetRecordGapM", 300},
          {"targetName", "Ng600"},
          {"targetCountry", "KR"}},
         {},
         1},
        {"PastTheFirstRecordTheNextIsTheTarget",
         climb_snapshot(30, Json::array(), chase_ghosts()),
         {{650, 1000}},
         {{"targetRank", 10}, {"targetRecordGapM", 250}},
         {},
         1},
        {"PastEveryRecordTheLastGhostStaysTheTarget",
         climb_snapshot(30, Json::array(), chase_ghosts()),
         {{950, 1000}},
         {{"targetRank", 10}, {"targetRecordGapM", -50}},
         {},
         1},
        {"TheLiveGapIsTheTargetsReplayedValueMinusTheProgress",
         climb_snapshot(30, Json::array(), chase_ghosts()),
         {{100, 30000}},
         {{"targetRank", 20}, {"ghostLiveGapM", 200}},
         {},
         1},
        {"NoPaceFlagBefore1500Ms",
         climb_snapshot(30, Json::array(), number_one),
         {{50, 1499}},
         {{"zenvarPace", false}},
         {},
         1},
        {"PaceFlagWhenAheadOfTheNumberOneFrom1500Ms",
         climb_snapshot(30, Json::array(), number_one),
         {{50, 1500}},
         {{"zenvarPace", true}},
         {},
         1},
        {"NoPaceFlagWhenBehindTheNumberOne",
         climb_snapshot(30, Json::array(), number_one),
         {{1, 50000}},
         {{"zenvarPace", false}},
         {},
         1},
        {"TimedGhostsAreNotPassedBefore750Ms",
         sprint_snapshot(10),
         {{1000, 749}},
         {{"overtakenCount", 0}, {"worldRank", 10}, {"milestoneRemainingM", -1}},
         {},
         1},
        {"TimedGhostsArePassedOnlyMoreThan40CmBehind",
         sprint_snapshot(10),
         {{120, 800}},
         {{"overtakenCount", 0},
          {"worldRank", 10},
          {"ghostLiveGapM", -40},
          {"paceGapMs", -39},
          {"targetRecordGapM", 8200}},
         {},
         1},
        {"TwoTimedGhostsPassedFromABaselineOfTen",
         sprint_snapshot(10),
         {{120, 800}, {121, 800}},
         {{"overtakenCount", 2}, {"worldRank", 8}, {"paceGapMs", -40}},
         {"s1", "s2"},
         2},
        {"AtimedBaselineOfOneStaysOne",
         sprint_snapshot(1),
         {{121, 800}, {50, 1000}},
         {{"overtakenCount", 2}, {"worldRank", 1}, {"targetProfileId", "s1"}},
         {"s1", "s2"},
         2},
    };
}

class GhostRace : public ::testing::TestWithParam<RaceCase> {};

// Records both signals in the order they arrive while the case's steps run, then compares the last
// summary and the overtakes with the table.
TEST_P(GhostRace, AdvanceSummarisesTheRace) {
    const RaceCase& c = GetParam();
    GhostManager race;
    std::vector<Json> summaries;
    std::vector<std::string> overtaken;
    // Cleared before each step and set by a summary, so the overtake handler can tell whether the
    // summary of the same step came too early.
    bool summary_in_step = false;
    race.competition_updated.connect([&](const Json& s) {
        summaries.push_back(s);
        summary_in_step = true;
    });
    race.target_overtaken.connect([&](const Json& event) {
        overtaken.push_back(engine::get_string(event, "profileId"));
        EXPECT_FALSE(summary_in_step) << "an overtake comes before the summary of its frame";
    });
    race.configure(c.snapshot, {360.0, 1000.0}, 0);
    for (const Step& step : c.steps) {
        summary_in_step = false;
        race.advance(step.progress, step.elapsed_ms);
    }
    // Has to stop the test on a mismatch, because back() on an empty vector is undefined.
    ASSERT_EQ(summaries.size(), c.summaries);
    const Json& last = summaries.back();
    for (const auto& [key, value] : c.expected.items()) {
        EXPECT_EQ(last[key], value) << key;
    }
    EXPECT_EQ(overtaken, c.overtaken);
    EXPECT_EQ(last["overtakenProfiles"].size(), c.overtaken.size());
    // A step that emitted nothing must leave the stored summary unchanged too, as after the 502 m
    // step.
    EXPECT_EQ(race.get_summary(), last);
}

INSTANTIATE_TEST_SUITE_P(Cases, GhostRace, ::testing::ValuesIn(race_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GhostManager, ReplaysTheFirstTwoReplayableGhostsInTheServersOrder) {
    // The first three are refused: one is no object, one has the unreplayable 9 and one has no
    // checkpoints. "b" and "c" fill the two places, leaving none for "d".
    Json ghosts = Json::array({Json("not a ghost"),
                               ghost_record("RIVAL", 1, 100, "v9", rising_climb(100, 1000), 9),
                               ghost_record("RIVAL", 2, 100, "empty", Json::array()),
                               ghost_record("RIVAL", 3, 100, "b", rising_climb(100, 1000)),
                               ghost_record("RIVAL", 4, 100, "c", rising_climb(100, 1000)),
                               ghost_record("RIVAL", 5, 100, "d", rising_climb(100, 1000))});
    GhostManager race;
    race.configure(climb_snapshot(9, Json::array(), ghosts), {}, 0);
    ASSERT_EQ(race.runners().size(), GhostManager::MAX_VISIBLE_GHOSTS);
    EXPECT_EQ(race.runners()[0]->public_profile_id, "b");
    EXPECT_EQ(race.runners()[1]->public_profile_id, "c");
    // Counts the nodes as well as the runners, so a refused ghost left in the tree would show
    // here.
    EXPECT_EQ(race.child_count(), 2u) << "refused ghosts leave at once";
}

TEST(GhostManager, ARaceOnlyEmitsOnceConfiguredAndForgetsEverythingWhenCleared) {
    GhostManager race;
    int signals = 0;
    race.competition_updated.connect([&](const Json&) { ++signals; });
    race.target_overtaken.connect([&](const Json&) { ++signals; });
    race.advance(900, 5000);
    EXPECT_EQ(signals, 0) << "a practice run has no race";
    EXPECT_TRUE(race.get_summary().empty());

    race.configure(climb_snapshot(120, two_markers(), chase_ghosts()), {}, 0);
    EXPECT_EQ(signals, 0) << "configuring emits nothing";
    race.advance(900, 5000);
    // Two overtakes, p100 and p50, and one summary. Passing the 600 m ghost's record adds no
    // signal, as climb overtakes come from the markers.
    EXPECT_EQ(signals, 3);
    Json copy = race.get_summary();
    copy["worldRank"] = 1;
    EXPECT_EQ(engine::get_int(race.get_summary(), "worldRank"), 50) << "the summary is a copy";

    race.clear_competition();
    EXPECT_FALSE(race.is_active());
    EXPECT_TRUE(race.get_summary().empty());
    EXPECT_EQ(race.child_count(), 0u);
    EXPECT_EQ(race.mode_code(), "UP");
    race.advance(900, 6000);
    EXPECT_EQ(signals, 3);

    // A new race passes the same players again.
    race.configure(climb_snapshot(120, two_markers()), {}, 0);
    // The clock starts again below the first race's 5000 ms, and the same three signals must come
    // once more.
    race.advance(900, 100);
    EXPECT_EQ(signals, 6);
}

TEST(GhostManager, RebasingMovesEveryGhostWithTheWorld) {
    GhostManager race;
    race.configure(climb_snapshot(9, Json::array(), chase_ghosts()), {360.0, 1000.0}, 0);
    // Taken from the second runner, so a shift that reached only the first would fail.
    const double before = race.runners()[1]->position().y;
    race.rebase_origin(5000.0);
    EXPECT_DOUBLE_EQ(race.runners()[1]->position().y, before + 5000.0);
}

}  // namespace
}  // namespace zenvar
