/*
 * Plays whole runs on a hand-moved clock and checks the height, the checkpoints, the run's
 * duration and the final result as JSON. Each test starts a run, advances the clock, reports the
 * player's y and then finishes or abandons the run. World y grows downwards, so height is the
 * start y minus the player's y, times the metres per pixel. A run id makes a run official, and
 * only then does its result carry a submission. The fixture's signal handlers log height changes
 * and finished results, so tests can check what was announced as well as what was returned.
 */
#include "src/gameplay/run_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/io/paths.h"
#include "src/services/record_service.h"
#include "tests/engine/io/temp_dir.h"

namespace zenvar {
namespace {

using engine::Json;

// Metres per pixel: an ascent of 100 pixels is 12 m, which the heights below are worked out from.
constexpr double MPP = 0.12;

// Owns a scene tree with a record service and a run manager in it. The clock is declared before
// the tree built on it, so it is destroyed after the tree.
class RunManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree_ = std::make_unique<engine::SceneTree>(clock_);
        // The tree takes ownership of the service and of the run manager below; the raw pointers
        // kept here are good only while tree_ lives.
        records_ = tree_->add_service(
            std::make_unique<RecordService>(engine::Paths(dir_.path(), dir_.file("data"))));
        run_ = tree_->root()->make_child<RunManager>();
        run_->configure(MPP);
        run_->height_changed.connect(
            [this](int64_t h, int64_t best) { heights_.emplace_back(h, best); });
        // Stored as JSON so that a later test step can compare the announced result with the
        // returned one by value.
        run_->run_finished.connect(
            [this](const RunResult& r) { finished_.push_back(r.to_json()); });
    }

    // The context alone does not make a run official: passed with an empty run id, its start
    // height is ignored.
    Json official_context(int64_t start_height = 0) {
        Json c = Json::object();
        c["modeCode"] = "UP";
        c["courseId"] = "course-7";
        c["startHeightM"] = start_height;
        return c;
    }

    engine::test::TempDir dir_;
    // In milliseconds, while results give the finish in whole seconds: 1300 ms after this start,
    // finished_at_unix is 1767225601.
    engine::ManualClock clock_{1767225600000};
    std::unique_ptr<engine::SceneTree> tree_;
    RecordService* records_ = nullptr;
    RunManager* run_ = nullptr;
    std::vector<std::pair<int64_t, int64_t>> heights_;
    std::vector<Json> finished_;
};

TEST_F(RunManagerTest, HeightIsTheFloorOfTheHighestAscent) {
    run_->start_run(5, 1000.0);
    // 99 pixels are 11.88 m, floored to 11; one pixel more gives 12.
    run_->update_player_height(1000.0 - 99.0);
    EXPECT_EQ(run_->current_run_height_m(), 11);
    run_->update_player_height(1000.0 - 100.0);
    EXPECT_EQ(run_->current_run_height_m(), 12);
    run_->update_player_height(1000.0 + 400.0);  // falling back keeps the height
    EXPECT_EQ(run_->current_run_height_m(), 12);
    // The start announces 0 and each new height follows once. The fall adds no entry, and the
    // second number stays at the stored best, here 0, even while the run climbs past it.
    const std::vector<std::pair<int64_t, int64_t>> expected = {{0, 0}, {11, 0}, {12, 0}};
    EXPECT_EQ(heights_, expected);
}

TEST_F(RunManagerTest, CheckpointsEvery500MsOfRunClockWithForcedFinalSample) {
    run_->start_run(5, 0.0);
    const std::vector<int64_t> steps = {3, 200, 290, 20, 500, 499, 2};
    // The interval counts from the last sample taken, not from a fixed grid. After the sample at
    // 3, 493 is only 490 later and is skipped, and 513 is taken; 1512 would be due on a grid of 3,
    // 503, 1003, 1503, but is not.
    for (int64_t ms : steps) {
        clock_.advance_ms(ms);
        run_->update_player_height(-10.0, 360.0, 1.0, -2.0, 0.0);
    }
    // Clock values 3, 203, 493, 513, 1013, 1512, 1514: samples at 3, 513, 1013, 1514 ... and
    // 1512 is only 499 after 1013.
    std::vector<int64_t> times;
    for (const Json& c : run_->lifecycle().checkpoints()) {
        times.push_back(c["tMs"].get<int64_t>());
    }
    EXPECT_EQ(times, (std::vector<int64_t>{3, 513, 1013, 1514}));

    // The finish falls on the last sample's clock value: no duplicate.
    const Json result = run_->finish_run(-10.0, 360.0, 0.0, 0.0, 0.0)->to_json();
    EXPECT_EQ(run_->lifecycle().checkpoints().size(), 4u);
    EXPECT_FALSE(result.contains("submission"));
    EXPECT_FALSE(result["official"].get<bool>());
    EXPECT_EQ(run_->lifecycle().state(), RunState::GAME_OVER);
    ASSERT_EQ(finished_.size(), 1u);
    EXPECT_EQ(finished_[0], result);
    // The run has left the playing state, so a second finish returns no result.
    EXPECT_FALSE(run_->finish_run().has_value());  // only once
}

TEST_F(RunManagerTest, FinalSampleIsForcedEvenInsideTheInterval) {
    run_->start_run(5, 0.0);
    run_->update_player_height(0.0);
    clock_.advance_ms(120);
    // Only 120 ms after the sample at 0, an ordinary update would be skipped. The finish takes its
    // sample anyway, from its own arguments, so the telemetry ends where the run ended.
    run_->finish_run(-50.0, 100.0, 0.0, 0.0, 1.0);
    ASSERT_EQ(run_->lifecycle().checkpoints().size(), 2u);
    EXPECT_EQ(run_->lifecycle().checkpoints()[1]["tMs"].get<int64_t>(), 120);
    EXPECT_EQ(run_->lifecycle().checkpoints()[1]["inputQ"].get<int64_t>(), 1);
}

TEST_F(RunManagerTest, QuantisedFieldsRoundHalfAwayFromZeroAndClamp) {
    run_->start_run(5, 0.0);
    // The arguments are y, x, the two velocities and the input. Halves go away from zero, 2.5 to 3
    // and -2.5 to -3, and the result is then held to its range: y and the velocities to 16 bits,
    // the input to -1..1, so -0.5 becomes -1.
    run_->update_player_height(40000.0, 2.5, -2.5, 99999.0, -0.5);
    ASSERT_EQ(run_->lifecycle().checkpoints().size(), 1u);
    const Json& c = run_->lifecycle().checkpoints()[0];
    EXPECT_EQ(c["xQ"].get<int64_t>(), 3);
    EXPECT_EQ(c["vxQ"].get<int64_t>(), -3);
    EXPECT_EQ(c["vyQ"].get<int64_t>(), 32767);
    EXPECT_EQ(c["yQ"].get<int64_t>(), 32767);
    EXPECT_EQ(c["inputQ"].get<int64_t>(), -1);
    // A full interval has to pass, or the second update would leave no checkpoint to look at.
    clock_.advance_ms(500);
    run_->update_player_height(-1e12, -1e9, 0.49, -1e300, 7.0);
    ASSERT_EQ(run_->lifecycle().checkpoints().size(), 2u);
    const Json& d = run_->lifecycle().checkpoints()[1];
    EXPECT_EQ(d["xQ"].get<int64_t>(), -32768);
    EXPECT_EQ(d["vxQ"].get<int64_t>(), 0);
    EXPECT_EQ(d["vyQ"].get<int64_t>(), -32768);
    EXPECT_EQ(d["inputQ"].get<int64_t>(), 1);
}

TEST_F(RunManagerTest, SegmentCoordinatesAtWorkedHeights) {
    run_->start_run(5, 0.0);
    // This is 12500 pixels up, or 1500 m: segment 1000 plus an offset of 500. yQ is measured from
    // the segment's base, and -500 / 0.12 = -4166.67 rounds to -4167.
    run_->update_player_height(-1500.0 / MPP);
    ASSERT_EQ(run_->lifecycle().checkpoints().size(), 1u);
    const Json& c = run_->lifecycle().checkpoints()[0];
    EXPECT_EQ(c["heightM"].get<int64_t>(), 1500);
    EXPECT_EQ(c["segmentM"].get<int64_t>(), 1000);
    EXPECT_EQ(c["heightOffsetM"].get<int64_t>(), 500);
    EXPECT_EQ(c["yQ"].get<int64_t>(), -4167);

    // Starting over a playing run drops its checkpoints. The player has not moved from the start
    // y, but the start height of 2500 m counts, so the sample lies 500 m into segment 2000 with
    // the same yQ as before.
    run_->start_run(6, 300.0, "run-1", official_context(2500));
    EXPECT_EQ(run_->current_run_height_m(), 2500);
    run_->update_player_height(300.0);
    ASSERT_EQ(run_->lifecycle().checkpoints().size(), 1u);
    const Json& q = run_->lifecycle().checkpoints()[0];
    EXPECT_EQ(q["tMs"].get<int64_t>(), 0);
    EXPECT_EQ(q["segmentM"].get<int64_t>(), 2000);
    EXPECT_EQ(q["heightOffsetM"].get<int64_t>(), 500);
    EXPECT_EQ(q["yQ"].get<int64_t>(), -4167);

    // A practice run ignores the start height; a negative one counts as 0.
    run_->start_run(7, 0.0, "", official_context(2500));
    EXPECT_EQ(run_->current_run_height_m(), 0);
    run_->start_run(7, 0.0, "run-2", official_context(-4));
    EXPECT_EQ(run_->start_height_m(), 0);
    // A grant's height given as a real counts by its whole metres.
    Json real_height = official_context();
    real_height["startHeightM"] = 2500.7;
    run_->start_run(8, 0.0, "run-3", real_height);
    EXPECT_EQ(run_->start_height_m(), 2500);
    EXPECT_EQ(run_->current_run_height_m(), 2500);
}

TEST_F(RunManagerTest, AGrantsStartHeightIsHeldToTheSaneRangeAndHeightsNeverOverflow) {
    struct Case {
        // Kept as JSON so that the cases can hold values that are not numbers: the text "2500" is
        // not parsed and counts as 0, as null does.
        Json start_height;
        int64_t expected_m;
    };
    const Case cases[] = {
        {2500.5, 2500}, {1e300, RunManager::MAX_START_HEIGHT_M}, {-1e300, 0}, {"2500", 0},
        {Json(), 0},
    };
    for (const Case& c : cases) {
        Json context = official_context();
        context["startHeightM"] = c.start_height;
        run_->start_run(9, 0.0, "run-9", context);
        EXPECT_EQ(run_->start_height_m(), c.expected_m) << c.start_height;
        EXPECT_EQ(run_->current_run_height_m(), c.expected_m) << c.start_height;
        run_->lifecycle().abandon_run();
    }
    // An absurd ascent from the highest start holds at the top of the range.
    Json highest = official_context();
    highest["startHeightM"] = 1e300;
    run_->start_run(9, 0.0, "run-9", highest);
    // The ascent is about 1.2e299 m, far beyond an int64_t. The sum with the start height must
    // stop at INT64_MAX; a wrapped sum could turn negative, which the check on the submission's
    // height would catch.
    run_->update_player_height(-1e300);
    EXPECT_EQ(run_->current_run_height_m(), INT64_MAX);
    const Json result = run_->finish_run(-1e300)->to_json();
    EXPECT_GT(result["submission"]["heightM"].get<int64_t>(), 0);
}

TEST_F(RunManagerTest, OriginRebaseKeepsHeightAndCheckpointY) {
    run_->start_run(5, 500.0);
    run_->update_player_height(500.0 - 2000.0);
    const int64_t height = run_->current_run_height_m();
    ASSERT_EQ(run_->lifecycle().checkpoints().size(), 1u);
    const int64_t y_before = run_->lifecycle().checkpoints()[0]["yQ"].get<int64_t>();
    // The world's y values all move by 40000, and the run's start y has to move with them.
    // Otherwise the next y of 38500 would lie 38000 below the old start of 500, and yQ would be
    // clamped to 32767 instead of staying at -2000.
    run_->apply_origin_rebase(40000.0);
    clock_.advance_ms(500);
    run_->update_player_height(500.0 - 2000.0 + 40000.0);
    EXPECT_EQ(run_->current_run_height_m(), height);
    ASSERT_EQ(run_->lifecycle().checkpoints().size(), 2u);
    EXPECT_EQ(run_->lifecycle().checkpoints()[1]["yQ"].get<int64_t>(), y_before);
}

TEST_F(RunManagerTest, PauseRepaymentShortensTheRunClock) {
    run_->start_run(5, 0.0);
    clock_.advance_ms(10000);
    // The pause is longer than the time played so far, and the excess must not be lost: 10000 +
    // 50000 - 30000 = 30000. Cutting the run to 0 at this point would give 50000 at the end.
    run_->lifecycle().compensate_pause(30000);  // a pause reported while the clock read 10 s ...
    clock_.advance_ms(50000);                   // ... of which 30 s were paused
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), 30000);
    // Zero and negative pauses are ignored; applying -500 would lengthen the run to 30500.
    run_->lifecycle().compensate_pause(-500);
    run_->lifecycle().compensate_pause(0);
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), 30000);
    const Json r = run_->finish_run()->to_json();
    EXPECT_EQ(run_->lifecycle().checkpoints().back()["tMs"].get<int64_t>(), 30000);
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), 30000) << "a finished run keeps its duration";
    (void)r;
    // Not playing: ignored.
    run_->lifecycle().compensate_pause(1000);
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), 30000);
    run_->lifecycle().enter_ready();
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), 0);
}

TEST_F(RunManagerTest, OfficialTimeLimitCapsTheDuration) {
    run_->start_run(5, 0.0, "run-9", official_context());
    clock_.advance_ms(RunManager::OFFICIAL_MAX_DURATION_MS - 1);
    EXPECT_FALSE(run_->lifecycle().has_reached_official_time_limit());
    clock_.advance_ms(10);
    EXPECT_TRUE(run_->lifecycle().has_reached_official_time_limit());
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), RunManager::OFFICIAL_MAX_DURATION_MS);
    const Json r = run_->finish_run()->to_json();
    // The result keeps the fact that the limit was reached, though the lifecycle answers false
    // once the run is finished. The 9 ms past the cap do not enter the submitted duration.
    EXPECT_TRUE(r["officialTimeLimitReached"].get<bool>());
    EXPECT_EQ(r["submission"]["durationMs"].get<int64_t>(), RunManager::OFFICIAL_MAX_DURATION_MS);
    EXPECT_FALSE(run_->lifecycle().has_reached_official_time_limit());

    // A practice run of any length keeps its real duration and never reaches the limit.
    run_->start_run(5, 0.0);
    clock_.advance_ms(RunManager::OFFICIAL_MAX_DURATION_MS + 5000);
    EXPECT_FALSE(run_->lifecycle().has_reached_official_time_limit());
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), RunManager::OFFICIAL_MAX_DURATION_MS + 5000);
    const Json p = run_->finish_run()->to_json();
    EXPECT_FALSE(p["officialTimeLimitReached"].get<bool>());
    EXPECT_EQ(run_->lifecycle().checkpoints().back()["tMs"].get<int64_t>(),
              RunManager::OFFICIAL_MAX_DURATION_MS + 5000);
}

TEST_F(RunManagerTest, AbandonForgetsTheRunAndFinishInTheStartMillisecondCountsOne) {
    run_->start_run(5, 0.0, "run-3", official_context(100));
    run_->update_player_height(-500.0);
    // Drops the entries from the start and the climb, so that what remains is what the abandon
    // itself announces: a height back at 0, and no finished result.
    heights_.clear();
    run_->lifecycle().abandon_run();
    EXPECT_EQ(run_->lifecycle().state(), RunState::READY);
    EXPECT_EQ(run_->lifecycle().current_run_id(), "");
    EXPECT_EQ(run_->lifecycle().current_course_id(), "");
    EXPECT_TRUE(run_->lifecycle().checkpoints().empty());
    EXPECT_EQ(heights_, (std::vector<std::pair<int64_t, int64_t>>{{0, 0}}));
    EXPECT_TRUE(finished_.empty());

    // No time passes and no height is reported before the finish. The duration is raised to 1 ms,
    // and the forced checkpoint carries the same 1 so that the two agree.
    run_->start_run(5, 0.0, "run-4", official_context());
    const Json r = run_->finish_run()->to_json();
    EXPECT_EQ(r["submission"]["durationMs"].get<int64_t>(), 1);
    ASSERT_FALSE(run_->lifecycle().checkpoints().empty());
    EXPECT_EQ(run_->lifecycle().checkpoints()[0]["tMs"].get<int64_t>(), 1);
    // The run id stays after the finish so a late answer can be matched.
    EXPECT_EQ(run_->lifecycle().current_run_id(), "run-4");
}

TEST_F(RunManagerTest, OfficialSubmissionIsExactForAFixedShortRun) {
    records_->complete_run(30, 1);  // a stored best to show in the progress signal
    run_->start_run(123456789, 1110.0, "run-abc", official_context(0));
    // The updates fall at 0, 260, 520, 780 and 1040 ms, and those at 0, 520 and 1040 are sampled.
    // At 520 the ascent is 259.5 pixels, so 31.14 m gives 31 and yQ is -260. The peak at 700.0 is
    // 49.2 m; the later samples keep 49 while yQ follows the fall to -350 and -210.
    const double ys[] = {1110.0, 1000.0, 850.5, 700.0, 760.0};
    for (double y : ys) {
        run_->update_player_height(y, 360.4, -165.5, -880.0, 1.0);
        clock_.advance_ms(260);
    }
    const Json r = run_->finish_run(900.0, 200.0, 12.5, 300.0, -1.0)->to_json();
    // Compared as text, so the order of the keys and the form of each number count as well as the
    // values.
    const std::string expected =
        R"({"height_m":49,"previous_best_m":30,"personal_best_m":49,"is_new_record":true,)"
        R"("seed":123456789,"finished_at_unix":1767225601,"official":true,)"
        R"("officialTimeLimitReached":false,"submission":{"runId":"run-abc","modeCode":"UP",)"
        R"("courseId":"course-7","seed":123456789,"heightM":49,"durationMs":1300,)"
        R"("clientBuild":"0.2.0","physicsProfile":"balance-v2","telemetry":{"version":3,)"
        R"("sampleIntervalMs":500,"checkpoints":[)"
        R"({"tMs":0,"heightM":0,"segmentM":0,"heightOffsetM":0,"xQ":360,"yQ":0,"vxQ":-166,)"
        R"("vyQ":-880,"inputQ":1},)"
        R"({"tMs":520,"heightM":31,"segmentM":0,"heightOffsetM":31,"xQ":360,"yQ":-260,)"
        R"("vxQ":-166,"vyQ":-880,"inputQ":1},)"
        R"({"tMs":1040,"heightM":49,"segmentM":0,"heightOffsetM":49,"xQ":360,"yQ":-350,)"
        R"("vxQ":-166,"vyQ":-880,"inputQ":1},)"
        R"({"tMs":1300,"heightM":49,"segmentM":0,"heightOffsetM":49,"xQ":200,"yQ":-210,)"
        R"("vxQ":13,"vyQ":300,"inputQ":-1}],)"
        R"("extensions":{"towerGenerator":"deterministic-v1","ghostFormat":3,)"
        R"("coordinateSpace":"height-segment-relative-v1","segmentSizeM":1000,)"
        R"("originRebasing":true,"metersPerPixel":0.12,"modeCode":"UP","courseId":"course-7",)"
        R"("startHeightM":0}}}})";
    EXPECT_EQ(engine::dump_json(r), expected);
    EXPECT_EQ(heights_.front(), (std::pair<int64_t, int64_t>{0, 30}));
    // The best shown stays at 30, the one stored before the run, though the result already gives
    // 49 as the new personal best.
    EXPECT_EQ(heights_.back(), (std::pair<int64_t, int64_t>{49, 30}));
}

// The tree here has no record service. The 12 m are reported, but both bests stay 0 and no new
// record is claimed, although 12 is more than 0.
TEST(RunManagerWithoutRecords, ResultStoresAndClaimsNoBest) {
    engine::ManualClock clock{1767225600000};
    engine::SceneTree tree(clock);
    RunManager* run = tree.root()->make_child<RunManager>();
    run->configure(MPP);
    run->start_run(5, 0.0);
    run->update_player_height(-100.0);
    clock.advance_ms(2000);
    const Json r = run->finish_run(-100.0)->to_json();
    EXPECT_EQ(engine::dump_json(r),
              R"({"height_m":12,"previous_best_m":0,"personal_best_m":0,"is_new_record":false,)"
              R"("seed":5,"finished_at_unix":1767225602,"official":false,)"
              R"("officialTimeLimitReached":false})");
}

TEST_F(RunManagerTest, ConfigureRaisesATinyScale) {
    // A scale of zero would turn every ascent into 0 m, so it is raised to the minimum; 0.5 is
    // above that and is kept as given.
    run_->configure(0.0);
    EXPECT_EQ(run_->meters_per_pixel(), RunManager::MIN_METERS_PER_PIXEL);
    run_->configure(0.5);
    EXPECT_EQ(run_->meters_per_pixel(), 0.5);
}

}  // namespace
}  // namespace zenvar
