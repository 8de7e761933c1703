/*
 * Drives the run manager through whole archery runs and checks what it reports, stores and
 * prepares for the server. A manual clock supplies the time, hand-built match results stand in for
 * a played match, and the manager's two signals are recorded in lists that the tests read back.
 * Control runs from start_run through optional progress updates to finish_run, which returns the
 * result, emits it and settles the personal best in the record service. A run started with a run
 * id is official and carries a submission; one without is practice. Finishing works only while a
 * run is playing.
 */
#include "src/archery/archery_run_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/io/paths.h"
#include "src/archery/archery_arena.h"
#include "src/data/archery_rank.h"
#include "src/services/record_service.h"
#include "tests/engine/io/temp_dir.h"

namespace zenvar {
namespace {

using engine::Json;

// The member order matters: the tree is built with a reference to the clock, so the clock is
// declared before it, and the temporary directory outlives the tree and the service that keeps its
// file there.
class ArcheryRunManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The record file lies in this fixture's own directory, so a best settled in one test does
        // not become the starting best of another.
        records = tree.add_service(
            std::make_unique<RecordService>(engine::Paths(dir.path(), dir.path() + "/data")));
        run = tree.root()->make_child<ArcheryRunManager>();
        // Each report is kept as a pair of current rank value and personal best, so a test can
        // check the latest one or count them to show that nothing was emitted.
        run->score_changed.connect(
            [this](int64_t value, int64_t best) { scores.emplace_back(value, best); });
        run->run_finished.connect([this](const RunResult& r) { finished.push_back(r.to_json()); });
    }

    // The fields are picked to be told apart, not to obey the scoring rules: hit, score and error
    // are independent arguments, and wind, pull, release time and marker differ by index. A
    // swapped field or a shuffled shot therefore shows up in the checkpoints.
    static Json shot(int64_t index, int64_t hit_x_q, int64_t score, int64_t error) {
        ArcheryArena::Shot s;
        s.arrow_index = index;
        s.wind_tenths = -8 + index;
        s.aim_x_q = hit_x_q - 100;
        s.aim_y_q = -40;
        s.pull_q = 1200 + index;
        s.release_elapsed_ms = 1000 * (index + 1);
        s.release_q = 300 - index;
        s.hit_x_q = hit_x_q;
        s.hit_y_q = -40;
        s.error_q = error;
        s.score_centi = score;
        return s.to_json();
    }

    // Totals are summed from the shots themselves, so a match result agrees with its own shot
    // list. Only the duration is free, with a default of 9000 ms.
    static Json match_result(Json shots, int64_t duration_ms = 9000) {
        int64_t score = 0;
        int64_t error = 0;
        for (const Json& s : shots) {
            score += s["scoreCenti"].get<int64_t>();
            error += s["errorQ"].get<int64_t>();
        }
        // The count is taken before the shots are moved into the result, because the bonus arrow
        // count further down still needs it: 6 shots give 1, and 5 or fewer give 0.
        const int64_t count = static_cast<int64_t>(shots.size());
        return {{"scoreCenti", score},
                {"totalErrorQ", error},
                {"rankValue", encode_archery_rank_value(score, error)},
                {"shots", std::move(shots)},
                {"windSeed", 314159},
                {"bonusArrowCount", std::max<int64_t>(count - 5, 0)},
                {"durationMs", duration_ms}};
    }

    engine::test::TempDir dir;
    engine::ManualClock clock{1767225600000};
    engine::SceneTree tree{clock};
    RecordService* records = nullptr;
    ArcheryRunManager* run = nullptr;
    std::vector<std::pair<int64_t, int64_t>> scores;
    std::vector<Json> finished;
};

// Seed 4242 and wind seed 314159 differ on purpose, as do the 9500 ms on the clock and the 9123 ms
// in the match, so the submission shows which source each value came from. The match's own
// duration wins over the run clock.
TEST_F(ArcheryRunManagerTest, OfficialSubmissionCarriesOneCheckpointPerShotAndTheExtensions) {
    run->start_run(4242, 314159, "run-9", {{"courseId", "course-3"}, {"windSeed", 314159}});
    clock.advance_ms(9500);
    // Shots 1 and 3 lie 400000 to either side, far enough to leave the range of a checkpoint's
    // sideways field.
    const Json shots =
        Json::array({shot(0, -1234, 990, 220), shot(1, 400000, 0, 400000), shot(2, 5, 1000, 7),
                     shot(3, -400000, 0, 400000), shot(4, 19, 999, 19)});
    const Json match = match_result(shots, 9123);
    const Json result = run->finish_run(match)->to_json();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], result);
    EXPECT_EQ(run->lifecycle().state(), RunState::GAME_OVER);

    // The scores add up to 990 + 0 + 1000 + 0 + 999 = 2989 and the errors to 800246. That error is
    // beyond the tie range of 398999, so the rank is just 2989 x 399000 = 1192611000.
    const int64_t rank = encode_archery_rank_value(2989, 800246);
    Json checkpoints = Json::array();
    // Hits are divided by 10, cut toward zero and clamped to 16 bits: -1234 gives -123, 19 gives
    // 1, 5 gives 0, and 400000 becomes 40000 and then 32767.
    const int64_t x_tenths[] = {-123, 32767, 0, -32768, 1};
    for (int64_t i = 0; i < 5; ++i) {
        const Json& s = shots[static_cast<size_t>(i)];
        // A checkpoint reuses general movement fields for archery: height and progress hold the
        // score, the height offset holds the error, the velocities hold wind and release marker,
        // and the speed holds the pull.
        checkpoints.push_back({{"tMs", 1000 * (i + 1)},
                               {"heightM", s["scoreCenti"]},
                               {"segmentM", i},
                               {"heightOffsetM", s["errorQ"]},
                               {"xQ", x_tenths[i]},
                               {"yQ", -4},
                               {"vxQ", -8 + i},
                               {"vyQ", 300 - i},
                               {"inputQ", 1},
                               {"progressQ", s["scoreCenti"]},
                               {"speedQ", 1200 + i}});
    }
    // The rank value travels as heightM and again as finalRankValue, while the shots go along
    // unchanged, unclamped hits included.
    const Json expected_submission = {
        {"runId", "run-9"},
        {"modeCode", "ARCHERY"},
        {"courseId", "course-3"},
        {"seed", 4242},
        {"heightM", rank},
        {"durationMs", 9123},
        {"clientBuild", "0.2.0"},
        {"physicsProfile", "archery-v2"},
        {"telemetry",
         {{"version", 8},
          {"sampleIntervalMs", 100},
          {"checkpoints", checkpoints},
          {"extensions",
           {{"modeCode", "ARCHERY"},
            {"metric", "archery_rank_key"},
            {"control", "aim-draw-release-v1"},
            {"scoringProfile", "five-arrow-endless-perfect-v2"},
            {"windProfile", "balanced-lateral-bonus-v2"},
            {"windSeed", 314159},
            {"shots", shots},
            {"totalScoreCenti", 2989},
            {"totalErrorQ", 800246},
            {"bonusArrowCount", 0},
            {"finalRankValue", rank}}}}},
    };
    EXPECT_EQ(result["submission"], expected_submission);
    // The dump keeps the submission's key order as the server receives it.
    EXPECT_EQ(engine::dump_json(result["submission"]).rfind("{\"runId\":\"run-9\",\"modeCode\"", 0),
              0u);
    EXPECT_EQ(result["official"], true);
    EXPECT_EQ(result["mode_code"], "ARCHERY");
    EXPECT_EQ(result["rank_value"], rank);
    EXPECT_EQ(result["height_m"], rank);
    EXPECT_EQ(result["score_centi"], 2989);
    EXPECT_EQ(result["total_error_q"], 800246);
    EXPECT_EQ(result["bonus_arrow_count"], 0);
    EXPECT_EQ(result["seed"], 4242);
}

// Six perfect arrows give 6000 x 399000 + 398999 = 2394398999, which a signed 32-bit integer
// cannot hold. Leaving out the run id makes this a practice run, and its best is still stored.
TEST_F(ArcheryRunManagerTest, PracticeResultHasNoSubmissionAndSettlesThe64BitBest) {
    run->start_run(11, 11);
    Json shots = Json::array();
    for (int64_t i = 0; i < 6; ++i) {
        shots.push_back(shot(i, 0, 1000, 0));
    }
    const Json result = run->finish_run(match_result(shots))->to_json();
    EXPECT_EQ(result["official"], false);
    EXPECT_FALSE(result.contains("submission"));
    EXPECT_EQ(result["bonus_arrow_count"], 1);
    EXPECT_EQ(result["rank_value"], 2394398999LL);
    EXPECT_EQ(result["is_new_record"], true);
    EXPECT_EQ(result["personal_best_m"], 2394398999LL);
    EXPECT_EQ(records->get_personal_best("ARCHERY"), 2394398999LL);
    // A fresh service reads the best back from the file, past 2^31.
    RecordService reread(engine::Paths(dir.path(), dir.path() + "/data"));
    reread.start();
    EXPECT_EQ(reread.get_personal_best("ARCHERY"), 2394398999LL);
    // The same rank value again is no record.
    run->start_run(12, 12);
    // A start reports progress 0 together with the best already on file.
    EXPECT_EQ(scores.back(), (std::pair<int64_t, int64_t>{0, 2394398999LL}));
    EXPECT_EQ(run->finish_run(match_result(shots))->to_json()["is_new_record"], false);
}

// A value of the wrong type counts as missing. The list holds one real shot of 998 points, yet the
// score stays 0, because totals are read from the match result and not added up again from the
// shots.
TEST_F(ArcheryRunManagerTest, MatchResultWithMissingOrJunkKeysGivesZerosAndTheDictionaryShots) {
    run->start_run(5, 5, "run-1");
    clock.advance_ms(700);
    const Json result =
        run->finish_run({{"scoreCenti", "lots"},
                         {"shots", Json::array({7, shot(0, 30, 998, 30), "x", nullptr})}})
            ->to_json();
    EXPECT_EQ(result["rank_value"], 0);
    EXPECT_EQ(result["score_centi"], 0);
    EXPECT_EQ(result["bonus_arrow_count"], 0);
    const Json& submission = result["submission"];
    EXPECT_EQ(submission["durationMs"], 700) << "the run clock stands in for a missing duration";
    EXPECT_EQ(submission["courseId"], "");
    // The number, the string and the null are dropped from the shot list, so a single checkpoint
    // remains.
    ASSERT_EQ(submission["telemetry"]["checkpoints"].size(), 1u);
    EXPECT_EQ(submission["telemetry"]["checkpoints"][0]["xQ"], 3);
    // A duration of 0 is raised to 1.
    run->start_run(6, 6, "run-2", {{"courseId", 77}});
    // A duration that is present but 0 does not fall back to the run clock as a missing one does.
    // The course id 77 of this run is a number and is kept as text.
    EXPECT_EQ(run->finish_run({{"durationMs", 0}})->to_json()["submission"]["durationMs"], 1);
    EXPECT_EQ(run->lifecycle().current_course_id(), "77");
}

// The elapsed time stops at 7200000 ms in either kind of run, but a practice run at the cap does
// not count as having reached the limit.
TEST_F(ArcheryRunManagerTest, RunClockIsCappedAtTwoHoursAndOnlyOfficialRunsHitTheLimit) {
    run->start_run(1, 1);
    clock.advance_ms(7200000 + 5000);
    EXPECT_EQ(run->lifecycle().get_elapsed_ms(), 7200000);
    EXPECT_FALSE(run->lifecycle().has_reached_official_time_limit());
    run->start_run(1, 1, "run-3");
    clock.advance_ms(7199999);
    EXPECT_FALSE(run->lifecycle().has_reached_official_time_limit());
    // The 1000 ms repaid here cancel the 1000 ms that pass next, so the run still stands at
    // 7199999 and one more millisecond reaches the limit.
    run->lifecycle().compensate_pause(1000);
    clock.advance_ms(1000);
    EXPECT_FALSE(run->lifecycle().has_reached_official_time_limit());
    clock.advance_ms(1);
    EXPECT_TRUE(run->lifecycle().has_reached_official_time_limit());
}

// Arena and run manager share the manual clock but are not connected to each other here, so
// progress moves only when update_run hands the arena over.
TEST_F(ArcheryRunManagerTest, ProgressFollowsTheArenaWhilePlayingAndTheStatesKeepTheirIds) {
    auto* arena = tree.root()->make_child<ArcheryArena>();
    arena->start_run(3, 3, {720.0, 1280.0});
    run->start_run(3, 3, "run-4", {{"courseId", "c"}});
    // One arrow, shot straight up the middle, resolved after its flight.
    engine::InputEvent press = engine::InputEvent::touch(0, {360.0, 900.0}, true);
    arena->unhandled_input(press);
    engine::InputEvent lift = engine::InputEvent::touch(0, {360.0, 990.0}, false);
    arena->input(lift);
    clock.advance_ms(ArcheryArena::FLIGHT_MS);
    // A step of 0.0 is enough to land the arrow, since the flight is measured on the clock that
    // was just advanced and not on the frame time.
    arena->process(0.0);
    ASSERT_GT(arena->current_rank_value(), 0);
    clock.advance_ms(100);
    run->update_run(*arena);
    EXPECT_EQ(run->current_rank_value(), arena->current_rank_value());
    // The run has lasted the 520 ms flight plus the 100 ms added after it.
    EXPECT_EQ(run->lifecycle().get_elapsed_ms(), 620);
    EXPECT_EQ(scores.back(), (std::pair<int64_t, int64_t>{arena->current_rank_value(), 0}));

    // Outside play: update, abandon and finish change nothing.
    run->lifecycle().enter_ready();
    EXPECT_EQ(scores.back(), (std::pair<int64_t, int64_t>{0, 0}));
    EXPECT_EQ(run->lifecycle().current_run_id(), "run-4") << "enter_ready keeps the run id";
    EXPECT_EQ(run->lifecycle().get_elapsed_ms(), 0) << "and the clock reads 0 at rest";
    // The number of reports is noted so that the calls below can be shown to emit nothing at all,
    // which a look at the last report alone would miss.
    const size_t reports = scores.size();
    run->update_run(*arena);
    run->lifecycle().abandon_run();
    EXPECT_EQ(scores.size(), reports);
    EXPECT_FALSE(run->finish_run(match_result(Json::array())).has_value());
    EXPECT_TRUE(finished.empty());

    // Abandoning a playing run forgets it without a result.
    run->start_run(8, 9, "run-5", {{"courseId", "d"}});
    EXPECT_EQ(run->current_wind_seed(), 9);
    clock.advance_ms(50);
    run->lifecycle().abandon_run();
    EXPECT_EQ(run->lifecycle().state(), RunState::READY);
    // Abandoning clears the run and course ids, whereas enter_ready above kept the run id.
    EXPECT_EQ(run->lifecycle().current_run_id(), "");
    EXPECT_EQ(run->lifecycle().current_course_id(), "");
    EXPECT_EQ(run->lifecycle().get_elapsed_ms(), 0);
    EXPECT_EQ(scores.back(), (std::pair<int64_t, int64_t>{0, 0}));
    EXPECT_TRUE(finished.empty());

    // A second finish of a finished run gives nothing and emits nothing.
    run->start_run(8, 9);
    run->finish_run(match_result(Json::array()));
    EXPECT_FALSE(run->finish_run(match_result(Json::array())).has_value());
    // The count of 1 covers the whole test: neither the refused finish in the ready state nor the
    // abandoned run has added a result.
    EXPECT_EQ(finished.size(), 1u);
}

}  // namespace
}  // namespace zenvar
