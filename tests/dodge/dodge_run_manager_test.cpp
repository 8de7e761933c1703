/*
 * Plays whole runs on a clock set by hand and compares the survival times, records and submissions
 * that come out. A run goes from start_run through any number of frames to finish_run, and the
 * elapsed time is read from the clock rather than added up from frames. Both signals of the
 * manager are collected in vectors, so a test can check what was reported as well as what was
 * returned. Each test has a record store in a temporary directory of its own, so the previous best
 * is 0 until a run in that test sets one.
 */
#include "src/dodge/dodge_run_manager.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/io/paths.h"
#include "src/services/record_service.h"

namespace zenvar {
namespace {

using engine::Json;
using engine::Vector2;

class DodgeRunManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp needs the six trailing X characters and replaces them in place, which is why the
        // pattern is a mutable string and is copied to dir_ only after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zenvar_dodge_run_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        tree_ = std::make_unique<engine::SceneTree>(clock_);
        // The record service is registered before the manager joins the tree, so it is there
        // whenever the manager looks for it.
        records_ = tree_->add_service(
            std::make_unique<RecordService>(engine::Paths(dir_, dir_ + "/data")));
        run_ = tree_->root()->make_child<DodgeRunManager>();
        run_->elapsed_changed.connect(
            [this](int64_t ms, int64_t best) { progress_.emplace_back(ms, best); });
        // Results are kept as JSON so that they can be compared directly with what finish_run
        // returned.
        run_->run_finished.connect(
            [this](const RunResult& r) { finished_.push_back(r.to_json()); });
    }
    void TearDown() override {
        // The tree, with the record service in it, goes before the directory it stores its files
        // in.
        tree_.reset();
        std::filesystem::remove_all(dir_);
    }

    // The clock advances before the update, so the manager sees the time at the end of the frame.
    // With 0 ms it gets an update without time passing.
    void frame(int64_t ms, Vector2 position = {360.0, 800.0}, Vector2 velocity = {},
               bool dragging = false, int64_t missiles = 0) {
        clock_.advance_ms(ms);
        run_->update_run(position, velocity, dragging, missiles);
    }

    std::string dir_;
    // Unix time in milliseconds. A run of 1036 ms therefore finishes at second 1767225601, with
    // the fraction dropped, as the exact result below expects.
    engine::ManualClock clock_{1767225600000};
    std::unique_ptr<engine::SceneTree> tree_;
    // The tree owns the service and the manager, so both pointers are valid only until TearDown
    // resets it.
    RecordService* records_ = nullptr;
    DodgeRunManager* run_ = nullptr;
    // Pairs of elapsed milliseconds and the best time reported with them.
    std::vector<std::pair<int64_t, int64_t>> progress_;
    std::vector<Json> finished_;
};

// The survival time is the run clock with pauses taken out; it is independent of frames.
TEST_F(DodgeRunManagerTest, SurvivalIsTheRunClockWithPausesTakenOut) {
    run_->start_run(11);
    frame(4000);
    EXPECT_EQ(run_->current_survival_ms(), 4000);
    clock_.advance_ms(10000);  // paused in the background for 10 s
    // The clock stands 14000 ms after the start; taking out 10000 leaves 4000. If the negative
    // pause on the next line counted, the survival would read 4050.
    run_->lifecycle().compensate_pause(10000);
    run_->lifecycle().compensate_pause(-50);  // ignored
    frame(0);
    EXPECT_EQ(run_->current_survival_ms(), 4000);
    frame(1500);
    const Json result = run_->finish_run({}, {}, false, 0)->to_json();
    EXPECT_EQ(result["survival_ms"], 5500);
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), 5500) << "after the finish: the final survival";
    // The first frame came at 4000 ms, so the pair with 0 was sent by start_run itself.
    EXPECT_EQ(progress_.front(), std::make_pair(int64_t{0}, int64_t{0}));
    // The best in the last pair is still 0: the record set by this run does not enter its own
    // progress.
    EXPECT_EQ(progress_.back(), std::make_pair(int64_t{5500}, int64_t{0}));
    run_->lifecycle().compensate_pause(1000);
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), 5500) << "a pause outside a run changes nothing";
}

TEST_F(DodgeRunManagerTest, AFinishInTheStartMillisecondLastsOneAndASecondFinishDoesNothing) {
    run_->start_run(3);
    // The clock has not moved since the start, so the elapsed time is 0 and the result raises it
    // to 1.
    const Json first = run_->finish_run({}, {}, false, 0)->to_json();
    EXPECT_EQ(first["survival_ms"], 1);
    EXPECT_EQ(first["official"], false);
    EXPECT_FALSE(first.contains("submission"));
    // A finish outside a running run returns an empty optional and sends no second signal.
    EXPECT_FALSE(run_->finish_run({}, {}, false, 0).has_value());
    EXPECT_EQ(finished_.size(), 1u);
    EXPECT_EQ(run_->lifecycle().state(), RunState::GAME_OVER);
}

TEST_F(DodgeRunManagerTest, RecordsAreStrictlyLongerSurvivalsAndNearMissFiguresOnlyRise) {
    run_->start_run(1);
    frame(61250);
    EXPECT_EQ(run_->finish_run({}, {}, false, 0)->to_json()["is_new_record"], true);
    EXPECT_EQ(records_->get_personal_best("DODGE"), 61250);

    run_->start_run(2);
    run_->set_near_miss_stats(4, 3);
    // These two figures follow different rules: the total is overwritten, from 4 to 0, while the
    // best combo keeps its highest value.
    run_->set_near_miss_stats(-2, 1);  // a negative total is 0; a smaller best keeps 3
    // No frame follows this advance; finish_run reads the clock itself and still gets 61250.
    clock_.advance_ms(61250);
    const Json equal = run_->finish_run({}, {}, false, 0)->to_json();
    // An equal time is no record, because a record must be strictly longer than the previous best.
    EXPECT_EQ(equal["is_new_record"], false);
    EXPECT_EQ(equal["previous_best_ms"], 61250);
    EXPECT_EQ(equal["near_misses"], 0);
    EXPECT_EQ(equal["best_near_miss_combo"], 3);
    EXPECT_EQ(progress_.back().second, 61250);
}

TEST_F(DodgeRunManagerTest, AbandonForgetsTheRunAndEnterReadyKeepsItsIdentity) {
    run_->start_run(5, "run-9", Json{{"courseId", "c-1"}});
    frame(300);
    // Abandoning clears the run id, the course id and the checkpoints, and sends no run_finished.
    run_->lifecycle().abandon_run();
    EXPECT_EQ(run_->lifecycle().state(), RunState::READY);
    EXPECT_EQ(run_->lifecycle().current_run_id(), "");
    EXPECT_EQ(run_->lifecycle().current_course_id(), "");
    EXPECT_TRUE(run_->lifecycle().checkpoints().empty());
    EXPECT_TRUE(finished_.empty());

    run_->start_run(6, "run-10", Json{{"courseId", "c-2"}});
    frame(300);
    run_->finish_run({}, {}, false, 0);
    // Unlike abandon_run, this keeps the id of the finished run. It does set the elapsed time back
    // from 300 to 0 and reports that as progress.
    run_->lifecycle().enter_ready();
    EXPECT_EQ(run_->lifecycle().current_run_id(), "run-10");
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), 0);
    EXPECT_EQ(progress_.back().first, 0);
}

// An official run is capped at two hours of run clock: the limit is reported, and the
// survival, the ranking value, the duration and the last checkpoint all read the cap.
TEST_F(DodgeRunManagerTest, AnOfficialRunEndsAtTheCapAndAPracticeRunHasNone) {
    run_->start_run(8, "run-cap", Json{{"courseId", "c"}});
    frame(16);
    // Together with the first frame the clock is now 7200016 ms past the start, 16 more than the
    // cap, so each value below shows whether it was capped.
    clock_.advance_ms(7200000);
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), 7200000);
    EXPECT_TRUE(run_->lifecycle().has_reached_official_time_limit());
    const Json result = run_->finish_run({}, {}, false, 0)->to_json();
    EXPECT_EQ(result["survival_ms"], 7200000);
    EXPECT_EQ(result["officialTimeLimitReached"], true);
    const Json& s = result["submission"];
    EXPECT_EQ(s["heightM"], 7200000);
    EXPECT_EQ(s["survivalMs"], 7200000);
    EXPECT_EQ(s["durationMs"], 7200000);
    EXPECT_EQ(s["telemetry"]["checkpoints"].back()["tMs"], 7200000);

    // A run started without an id and a course has no cap: it keeps its 7300000 ms, and the limit
    // reported for the run before does not carry over.
    run_->start_run(9);
    clock_.advance_ms(7300000);
    EXPECT_FALSE(run_->lifecycle().has_reached_official_time_limit());
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), 7300000);
    EXPECT_EQ(run_->finish_run({}, {}, false, 0)->to_json()["officialTimeLimitReached"], false);
}

// A fixed short official run, its result and submission in full: keys, order and values.
TEST_F(DodgeRunManagerTest, TheOfficialResultOfAShortRunHasItsExactKeys) {
    run_->start_run(987654, "run-abc", Json{{"modeCode", "DODGE"}, {"courseId", "dodge-week-1"}});
    // The first frame is sampled at once, at 16 ms. Positions and speeds are rounded to whole
    // numbers, halves away from zero: 793.6 becomes 794, 0.5 becomes 1 and -0.5 becomes -1.
    frame(16, {360.4, 793.6}, {0.5, -0.5}, false, 0);
    frame(300, {361.5, 780.0}, {-120.5, 33.2}, true, 1);  // 316: not due
    // At 516 ms exactly 500 have passed since the first sample, so this one is due. The speeds are
    // cut to the 16-bit range, 32767 and -32768.
    frame(200, {370.0, 760.0}, {40000.0, -40000.0}, true, 2);
    run_->set_near_miss_stats(2, 2);
    // This frame and the finish both fall at 1036 ms, yet the list holds one checkpoint for that
    // time. The missile count is cut from 99 to 64, while the x of -10 is kept as it is.
    frame(520, {-10.0, 150.0}, {0.0, 0.0}, false, 99);  // the finish frame
    const Json result = run_->finish_run({-10.0, 150.0}, {0.0, 0.0}, false, 99)->to_json();

    // Works on a copy, because `result` must stay whole for the comparison with the signal at the
    // end.
    Json local = result;
    local.erase("submission");
    EXPECT_EQ(local.dump(),
              R"({"mode_code":"DODGE","survival_ms":1036,"previous_best_ms":0,)"
              R"("personal_best_ms":1036,"is_new_record":true,"near_misses":2,)"
              R"("best_near_miss_combo":2,"seed":987654,"finished_at_unix":1767225601,)"
              R"("official":true,"officialTimeLimitReached":false})");
    // In each checkpoint segmentM is the time rounded down to a full thousand and heightOffsetM is
    // the rest: 1036 gives 1000 and 36, 516 gives 0 and 516.
    EXPECT_EQ(result["submission"].dump(),
              R"({"runId":"run-abc","modeCode":"DODGE","courseId":"dodge-week-1","seed":987654,)"
              R"("heightM":1036,"survivalMs":1036,"durationMs":1036,"clientBuild":"0.2.0",)"
              R"("physicsProfile":"dodge-v1","telemetry":{"version":3,"sampleIntervalMs":500,)"
              R"("checkpoints":[)"
              R"({"tMs":16,"heightM":16,"segmentM":0,"heightOffsetM":16,"xQ":360,"yQ":794,)"
              R"("vxQ":1,"vyQ":-1,"inputQ":0,"missileCount":0},)"
              R"({"tMs":516,"heightM":516,"segmentM":0,"heightOffsetM":516,"xQ":370,"yQ":760,)"
              R"("vxQ":32767,"vyQ":-32768,"inputQ":1,"missileCount":2},)"
              R"({"tMs":1036,"heightM":1036,"segmentM":1000,"heightOffsetM":36,"xQ":-10,"yQ":150,)"
              R"("vxQ":0,"vyQ":0,"inputQ":0,"missileCount":64}],)"
              R"("extensions":{"modeCode":"DODGE","metric":"survival_ms",)"
              R"("coordinateSpace":"screen-pixels-v1","control":"one-finger-drag-v1",)"
              R"("nearMisses":2,"bestNearMissCombo":2,"difficultyProfile":"dodge-v1"}}})");
    EXPECT_EQ(finished_.size(), 1u);
    EXPECT_EQ(finished_[0], result);
}

}  // namespace
}  // namespace zenvar
