/*
 * Drives a SprintRunManager with a hand-moved clock and checks the times, records, checkpoints and
 * submission JSON that come out. A test starts a run, steps it with frame(), which moves the clock
 * before it calls update_run, and ends it with finish(). Signal handlers copy progress reports and
 * results into progress_ and finished_, so a test can check what was announced as well as what was
 * returned. Run state is read through lifecycle(), and best times through the record service in
 * the same tree.
 */
#include "src/sprint/sprint_run_manager.h"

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
#include "src/sprint/sprint_player.h"

namespace zenvar {
namespace {

using engine::Json;
using engine::Vector2;

class SprintRunManagerTest : public ::testing::Test {
  protected:
    // Gives the test a directory of its own for the record service, so a best time stored by one
    // test cannot decide whether a run in another is a record.
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zenvar_sprint_run_XXXXXX").string();
        // mkdtemp replaces the X's in the string it is given, so it needs a writable buffer, and
        // dir_ may take the name only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        tree_ = std::make_unique<engine::SceneTree>(clock_);
        records_ = tree_->add_service(
            std::make_unique<RecordService>(engine::Paths(dir_, dir_ + "/data")));
        run_ = tree_->root()->make_child<SprintRunManager>();
        runner_ = tree_->root()->make_child<SprintPlayer>();
        // The centre of a 720 px width and 0.78 of a 1280 px height; 998.4 appears as 998 in the
        // checkpoints.
        runner_->reset_player({360.0, 998.4}, {720.0, 1280.0});
        run_->elapsed_changed.connect(
            [this](int64_t ms, int64_t best) { progress_.emplace_back(ms, best); });
        run_->run_finished.connect(
            [this](const RunResult& r) { finished_.push_back(r.to_json()); });
    }
    // The tree goes first, so the service and nodes working with the directory are gone before it
    // is deleted. run_, runner_ and records_ must not be used after this.
    void TearDown() override {
        tree_.reset();
        std::filesystem::remove_all(dir_);
    }

    // The clock moves first, so update_run sees the time at the end of the frame. The default
    // speed of 10.2 is sampled as speedQ 1020.
    void frame(int64_t ms, double progress = 0.0, double speed = 10.2, int64_t hits = 0,
               int64_t boosts = 0) {
        clock_.advance_ms(ms);
        run_->update_run(progress, runner_, speed, hits, boosts);
    }
    // Turns a refused finish into an empty object, so a test can tell it from a result with
    // empty(). The clock is not moved, so the run ends at the time of the last advance.
    Json finish(bool completed, const std::string& reason = "", double progress = 360.0,
                int64_t boosts = 0) {
        const std::optional<RunResult> result =
            run_->finish_run(progress, runner_, 10.2, completed, reason, boosts);
        return result ? result->to_json() : Json::object();
    }

    std::string dir_;
    // Declared before tree_, which is built from it and reads it later, so the clock must live
    // longer.
    engine::ManualClock clock_{1767225600000};
    std::unique_ptr<engine::SceneTree> tree_;
    RecordService* records_ = nullptr;
    SprintRunManager* run_ = nullptr;
    SprintPlayer* runner_ = nullptr;
    std::vector<std::pair<int64_t, int64_t>> progress_;
    std::vector<Json> finished_;
};

// The completion time is the run clock with pauses taken out; the first completed sprint is
// a record, a later one only when strictly faster.
TEST_F(SprintRunManagerTest, CompletionTimeAndRecords) {
    // The clock moves 4000 + 5000 + 31000 = 40000 ms in all, and taking out the 5000 ms pause
    // leaves 35000.
    run_->start_run(314159);
    frame(4000, 40.8);
    clock_.advance_ms(5000);  // in the background for 5 s
    run_->lifecycle().compensate_pause(5000);
    // A negative pause must change nothing: the total stays 35000, not 5 ms off.
    run_->lifecycle().compensate_pause(-5);
    frame(31000, 360.0);
    Json r = finish(true, "", 360.0, 3);
    EXPECT_EQ(r["completed"], true);
    EXPECT_EQ(r["completion_ms"], 35000);
    EXPECT_EQ(r["duration_ms"], 35000);
    EXPECT_EQ(r["is_new_record"], true);
    EXPECT_EQ(r["previous_best_ms"], 0);
    EXPECT_EQ(r["personal_best_ms"], 35000);
    EXPECT_EQ(r["perfect_boost_count"], 3);
    EXPECT_EQ(r["official"], false);
    EXPECT_EQ(r["failure_reason"], "");
    EXPECT_FALSE(r.contains("submission"));
    // Starting a run reports a zero clock with the stored best, which is still 0 here.
    EXPECT_EQ(progress_.front(), std::make_pair(int64_t{0}, int64_t{0}));
    EXPECT_EQ(finished_.size(), 1u);

    // An equal time of 35000 is no record, while 34999 beats it by one millisecond.
    for (const auto& [ms, record] : {std::pair{35000, false}, std::pair{34999, true}}) {
        run_->start_run(314159);
        frame(ms, 360.0);
        r = finish(true);
        EXPECT_EQ(r["is_new_record"], record) << ms;
    }
    EXPECT_EQ(records_->get_personal_best("SPRINT"), 34999);
    run_->lifecycle().enter_ready();
    EXPECT_EQ(progress_.back(), std::make_pair(int64_t{0}, int64_t{34999}));
    EXPECT_TRUE(finish(true).empty()) << "a second finish returns nothing";
    // Three results come from the three completed runs; the refused finish must not emit another.
    EXPECT_EQ(finished_.size(), 3u);
}

// A practice run shows a clock held at 180,000 ms but does not end there, and its finish
// records the true time; an official run reaches the limit and ends not completed.
TEST_F(SprintRunManagerTest, TheThreeMinuteCap) {
    run_->start_run(5);
    frame(200000);
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), 180000);
    EXPECT_FALSE(run_->lifecycle().has_reached_official_time_limit());
    Json r = finish(true);
    EXPECT_EQ(r["completion_ms"], 200000);
    // The hold applies to the running clock only; once finished, the elapsed time reads in full.
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), 200000);

    run_->start_run(5, "run-9", Json{{"courseId", "course-3"}});
    frame(179999);
    EXPECT_FALSE(run_->lifecycle().has_reached_official_time_limit());
    // One more millisecond makes exactly 180000, so the limit is inclusive. No update_run is
    // needed, because the check reads the clock itself.
    clock_.advance_ms(1);
    EXPECT_TRUE(run_->lifecycle().has_reached_official_time_limit());
    r = finish(false, "TIME_LIMIT", 301.5);
    EXPECT_EQ(r["completed"], false);
    EXPECT_EQ(r["completion_ms"], 0);
    EXPECT_EQ(r["duration_ms"], 180000);
    EXPECT_EQ(r["is_new_record"], false);
    EXPECT_EQ(r["failure_reason"], "TIME_LIMIT");
    EXPECT_EQ(r["official"], true);
    EXPECT_FALSE(r.contains("submission")) << "a run not completed is never submitted";
    // The practice time stands: the capped run lasted only 180000 ms, but a run not completed must
    // not replace a best.
    EXPECT_EQ(records_->get_personal_best("SPRINT"), 200000);
}

// The interval is counted from the last kept sample. Updates come at 16, 116, 266 and 516 ms: the
// first is kept at once, 116 is only 100 ms later and is dropped, and 266 and 516 are each exactly
// 250 ms after the sample before. Positions scale by screen size, so 540 of 1080 becomes 360 and
// 1497.6 of 1920 becomes 998.
TEST_F(SprintRunManagerTest, CheckpointsNormaliseTheRunnerToA720By1280Screen) {
    runner_->reset_player({540.0, 1497.6}, {1080.0, 1920.0});
    run_->start_run(1);
    frame(16, 0.17, 10.2, 0, 0);
    frame(100, 1.2, 12.0);  // too soon for the next sample
    frame(150, 2.65, 6.7, 33, 1);
    frame(250, 10.125, 6.3, 33, 2);
    const Json& cps = run_->lifecycle().checkpoints();
    ASSERT_EQ(cps.size(), 3u);
    EXPECT_EQ(cps[0]["tMs"], 16);
    EXPECT_EQ(cps[0]["xQ"], 360) << "the centre of a 1080 px wide screen";
    EXPECT_EQ(cps[0]["yQ"], 998);
    EXPECT_EQ(cps[0]["speedQ"], 1020);
    EXPECT_EQ(cps[1]["tMs"], 266);
    EXPECT_EQ(cps[1]["speedQ"], 670);
    EXPECT_EQ(cps[1]["collisionCount"], 32) << "clamped in the checkpoints";
    // Progress is in hundredths, rounded to nearest: 10.125 gives 1012.5 and then 1013. Truncation
    // would give 1012.
    EXPECT_EQ(cps[2]["progressQ"], 1013);
    EXPECT_EQ(cps[2]["speedQ"], 630);
    std::vector<std::string> keys;
    for (const auto& [key, value] : cps[2].items()) {
        keys.push_back(key);
        EXPECT_TRUE(value.is_number_integer()) << key;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"tMs", "heightM", "segmentM", "heightOffsetM", "xQ",
                                              "yQ", "vxQ", "vyQ", "inputQ", "progressQ", "speedQ",
                                              "collisionCount", "boostCount"}));
    // In a sprint the height fields carry elapsed milliseconds, split at whole thousands: 516 is 0
    // + 516, and 1250 would be 1000 + 250.
    EXPECT_EQ(cps[2]["segmentM"], 0);
    EXPECT_EQ(cps[2]["heightOffsetM"], 516);
    // Only 10 ms after the last sample, so the interval alone would not allow another one.
    clock_.advance_ms(10);
    run_->finish_run(360.0, runner_, 12.0, true, "", 2);
    ASSERT_EQ(run_->lifecycle().checkpoints().size(), 4u) << "the final sample is forced";
    EXPECT_EQ(run_->lifecycle().checkpoints().back()["tMs"], 526);
    EXPECT_EQ(run_->lifecycle().checkpoints().back()["progressQ"], 36000);
    EXPECT_EQ(run_->lifecycle().checkpoints().back()["speedQ"], 1200);
    EXPECT_EQ(run_->lifecycle().checkpoints().back()["boostCount"], 2);

    run_->start_run(1);
    frame(300, 3.0);
    run_->finish_run(360.0, runner_, 12.0, true);
    EXPECT_EQ(run_->lifecycle().checkpoints().size(), 1u)
        << "a final sample at the last one's time is not doubled";
}

// The exact submission of a completed official sprint, keys in order.
TEST_F(SprintRunManagerTest, TheOfficialSubmission) {
    // The finish falls on the same millisecond as the last frame, so no final sample is added. The
    // last checkpoint therefore keeps progressQ 1275 and boostCount 0, while the extensions carry
    // the 4 boosts passed to finish_run. finish_run takes no hit count, so the collision count of
    // 1 comes from the last update.
    run_->start_run(4242, "run-77", Json{{"courseId", "sprint-course-1"}, {"seed", 4242}});
    frame(0, 0.0);
    frame(1250, 12.75, 10.2, 1, 0);
    Json r = run_->finish_run(360.0, runner_, 12.0, true, "", 4)->to_json();
    const Json expected = Json::parse(R"({
      "runId": "run-77", "modeCode": "SPRINT", "courseId": "sprint-course-1", "seed": 4242,
      "heightM": 1250, "completionMs": 1250, "durationMs": 1250, "clientBuild": "0.2.0",
      "physicsProfile": "sprint-v1",
      "telemetry": {
        "version": 3, "sampleIntervalMs": 250,
        "checkpoints": [
          {"tMs": 0, "heightM": 0, "segmentM": 0, "heightOffsetM": 0, "xQ": 360, "yQ": 998,
           "vxQ": 0, "vyQ": 0, "inputQ": 0, "progressQ": 0, "speedQ": 1020,
           "collisionCount": 0, "boostCount": 0},
          {"tMs": 1250, "heightM": 1250, "segmentM": 1000, "heightOffsetM": 250, "xQ": 360,
           "yQ": 998, "vxQ": 0, "vyQ": 0, "inputQ": 0, "progressQ": 1275, "speedQ": 1020,
           "collisionCount": 1, "boostCount": 0}
        ],
        "extensions": {
          "modeCode": "SPRINT", "metric": "completion_ms",
          "coordinateSpace": "sprint-track-normalized-v1", "control": "auto-run-drag-jump-v1",
          "courseLengthM": 360.0, "collisionCount": 1, "perfectBoostCount": 4,
          "difficultyProfile": "sprint-v1"
        }
      }
    })");
    ASSERT_TRUE(r.contains("submission"));
    // Comparing the dumped text makes key order and number format count, such as 360.0 against
    // 360.
    EXPECT_EQ(r["submission"].dump(), expected.dump());
    EXPECT_TRUE(r["submission"]["telemetry"]["extensions"]["courseLengthM"].is_number_float());
    EXPECT_EQ(r["collision_count"], 1);
    EXPECT_EQ(r["perfect_boost_count"], 4);
}

// Going back to ready during a run zeroes the clock and emits no result, yet the run and course
// ids stay readable. The next start_run without an id clears them, along with the old checkpoints.
TEST_F(SprintRunManagerTest, ReadyKeepsTheRunsIdentityAndDropsARunningRun) {
    run_->start_run(8, "run-1", Json{{"courseId", "c"}});
    frame(500);
    run_->lifecycle().enter_ready();
    EXPECT_EQ(run_->lifecycle().state(), RunState::READY);
    EXPECT_EQ(run_->lifecycle().current_run_id(), "run-1");
    EXPECT_EQ(run_->lifecycle().current_course_id(), "c");
    EXPECT_EQ(run_->lifecycle().get_elapsed_ms(), 0);
    EXPECT_TRUE(finished_.empty());
    EXPECT_TRUE(finish(true).empty());
    EXPECT_EQ(progress_.back(), std::make_pair(int64_t{0}, int64_t{0}));
    run_->start_run(8);
    EXPECT_TRUE(run_->lifecycle().current_run_id().empty());
    EXPECT_TRUE(run_->lifecycle().checkpoints().empty());
    run_->update_run(1.0, nullptr, 10.2, 0, 0);
    EXPECT_EQ(run_->lifecycle().checkpoints()[0]["xQ"], 0) << "without a runner: zeros";
}

}  // namespace
}  // namespace zenvar
