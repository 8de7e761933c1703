/*
 * Plays ski-jump runs on a manual clock and checks what the run manager records and reports. The
 * arena plays the match and emits jump_finished; a handler passes that result to finish_run, which
 * closes the run and emits run_finished. Two times matter: the round clock, counted from
 * round_origin_us, places the locks and the landing, while the run clock stamps the checkpoints
 * and gives the duration. A test that plays a run starts the arena first and the run manager
 * second, then feeds clock, input, physics and run updates in a fixed order.
 */
#include "src/ski_jump/ski_jump_run_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "src/ski_jump/ski_jumper.h"
#include "tests/ski_jump/ski_jump_test_support.h"

namespace zenvar::test {
namespace {

using engine::Json;

// Puts a run manager beside the arena of the base fixture and keeps everything it signals, so a
// test can compare the signals after the run is over.
class SkiJumpRunManagerTest : public SkiJumpArenaTest {
  protected:
    void SetUp() override {
        // The base SetUp has to run first, because it builds the tree that the manager becomes a
        // child of. The tree holds the manager, so run is a plain pointer that is good as long as
        // the tree lives.
        SkiJumpArenaTest::SetUp();
        run = tree->root()->make_child<SkiJumpRunManager>();
        run->distance_changed.connect(
            [this](int64_t cm, int64_t best) { distances.emplace_back(cm, best); });
        run->run_finished.connect([this](const RunResult& r) { results.push_back(r.to_json()); });
    }

    // An official match of one round, landing 40 ms late, fed to the run manager every frame.
    Json play_official_match() {
        start();
        run->start_run(SkiJumpArena::DEFAULT_COURSE_SEED, "run-7", {{"courseId", 42}});
        // Connected before the frames are fed, because the match ends inside the feeding loop.
        // Dereferencing the answer relies on the run still being open at that moment; a closed run
        // gives an empty optional.
        arena->jump_finished.connect(
            [this](const Json& r) { finish_result = run->finish_run(*arena, r)->to_json(); });
        feed_until_finished([this] {
            // The loop moves the clock by exactly 1 ms per pass, so each whole millisecond of the
            // round comes up once and an equality test cannot miss a tap or repeat it. The taps
            // lock the speed at 325, the take-off at 2325 and the landing at 12067, which is 40 ms
            // after the ideal 12027.
            const int64_t round_ms = (clock.monotonic_us() - round_origin_us) / 1000;
            if (round_ms == 325 || round_ms == 2325 || round_ms == 12027 + 40) {
                tap();
            }
        });
        return finish_result;
    }

    // Frames as the main controller runs them: input, the step, then the run update.
    void feed_until_finished(const std::function<void()>& input) {
        // Ends as soon as finish_run takes the run out of play. The limit of 20000 passes, 20 s of
        // clock, keeps a match that never finishes from hanging the test.
        for (int i = 0; i < 20000 && run->lifecycle().is_playing(); ++i) {
            clock.advance_us(1000);
            input();
            // The tree steps on every 17th pass, near the 16.7 ms of a real frame, while input is
            // offered each millisecond. Taps can therefore fall between two steps and still carry
            // their exact time.
            if (i % 17 == 16) {
                tree->step(engine::SceneTree::PHYSICS_STEP_S);
                run->update_run(*arena);
            }
        }
    }

    SkiJumpRunManager* run = nullptr;
    std::vector<std::pair<int64_t, int64_t>> distances;
    std::vector<Json> results;
    Json finish_result;
};

TEST_F(SkiJumpRunManagerTest, CheckpointsEvery50MsOfRunClockFromTheFirstUpdate) {
    start();
    run->start_run(5);
    // The gaps add up to run times 0, 49, 50, 80, 100 and 170. The updates at 49 and 80 come less
    // than 50 ms after the last checkpoint and add none; a late update, as at 170, gives one
    // checkpoint with its real time and no catch-up samples.
    const std::vector<int64_t> gaps = {0, 49, 1, 30, 20, 70};
    std::vector<int64_t> sampled;
    for (int64_t gap : gaps) {
        clock.advance_ms(gap);
        run->update_run(*arena);
    }
    for (const Json& c : run->lifecycle().checkpoints()) {
        sampled.push_back(c["tMs"].get<int64_t>());
    }
    EXPECT_EQ(sampled, (std::vector<int64_t>{0, 50, 100, 170}));
}

TEST_F(SkiJumpRunManagerTest, ACheckpointNormalisesTheJumperAndSplitsTheDistance) {
    // A viewport of 1080 x 1920 is scaled to 720 x 1280: x 1080 of 1080 becomes 720, and y 960 of
    // 1920 becomes 640.
    arena->start_run(9, {1080.0, 1920.0});
    arena->jumper()->set_position({1080.0, 960.0});
    const Json c = SkiJumpRunManager::make_checkpoint(12, *arena);
    EXPECT_EQ(c["xQ"], 720);
    EXPECT_EQ(c["yQ"], 640);
    // The comparison covers the order of the keys as well as their names, so moving a field in the
    // checkpoint fails here.
    const std::vector<std::string> keys = {"tMs",    "heightM",   "segmentM", "heightOffsetM",
                                           "xQ",     "yQ",        "vxQ",      "vyQ",
                                           "inputQ", "progressQ", "speedQ"};
    std::vector<std::string> seen;
    for (const auto& item : c.items()) {
        seen.push_back(item.key());
    }
    EXPECT_EQ(seen, keys);

    // While a bonus round is due the distance is the completed rounds'.
    start();
    play_round(12027);
    ASSERT_TRUE(run_until_phase("LANDED"));
    const Json waiting = SkiJumpRunManager::make_checkpoint(0, *arena);
    // The total of 15260 cm is the sum of its two parts, 15000 in segmentM and 260 in
    // heightOffsetM. Despite the M in the names the values are centimetres.
    EXPECT_EQ(waiting["heightM"], 15260);
    EXPECT_EQ(waiting["segmentM"], 15000);
    EXPECT_EQ(waiting["heightOffsetM"], 260);
    EXPECT_EQ(waiting["progressQ"], 15260);
    EXPECT_EQ(waiting["speedQ"], 1000);
    EXPECT_EQ(waiting["vyQ"], 1000);
}

TEST_F(SkiJumpRunManagerTest, AnOfficialMatchCarriesItsSubmissionAndExtensions) {
    const Json result = play_official_match();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(result, results[0]);
    EXPECT_EQ(run->lifecycle().state(), RunState::GAME_OVER);
    EXPECT_EQ(result["mode_code"], "SKI_JUMP");
    // The same round landed on time with perfect balance gives 15260. Here 40 ms late costs 40 cm,
    // and nobody steers the flight, so the balance penalty is read from the result instead of
    // being fixed in the test.
    EXPECT_EQ(
        result["distance_cm"],
        15260 - 40 -
            result["submission"]["telemetry"]["extensions"]["balancePenaltyCm"].get<int64_t>());
    EXPECT_EQ(result["landing_quality"], "SAFE");
    EXPECT_EQ(result["landing_offset_ms"], 40);
    EXPECT_TRUE(result["official"].get<bool>());
    EXPECT_EQ(result["round_count"], 1);
    EXPECT_EQ(result["bonus_round_count"], 0);
    EXPECT_EQ(result["officialTimeLimitReached"], false);

    const Json& s = result["submission"];
    std::vector<std::string> keys;
    for (const auto& item : s.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"runId", "modeCode", "courseId", "seed", "heightM",
                                              "durationMs", "clientBuild", "physicsProfile",
                                              "telemetry"}));
    EXPECT_EQ(s["runId"], "run-7");
    // The course id went in as the number 42 and has to leave as text.
    EXPECT_EQ(s["courseId"], "42");
    EXPECT_EQ(s["seed"], 271828);
    EXPECT_EQ(s["heightM"], result["distance_cm"]);
    EXPECT_EQ(s["physicsProfile"], "ski-jump-v5");
    EXPECT_EQ(s["clientBuild"], "0.2.0");
    EXPECT_EQ(s["durationMs"], run->lifecycle().get_elapsed_ms());
    const Json& telemetry = s["telemetry"];
    EXPECT_EQ(telemetry["version"], 8);
    EXPECT_EQ(telemetry["sampleIntervalMs"], 50);
    const Json& checkpoints = telemetry["checkpoints"];
    // Updates come every 17 ms, so the 50 ms interval is met on each third one, at 51 ms. The
    // 12067 ms up to the landing alone give about 236 checkpoints.
    ASSERT_GT(checkpoints.size(), 200u);
    // The last checkpoint is left out because the finish forces it, whatever time has passed since
    // the one before.
    for (size_t i = 1; i < checkpoints.size() - 1; ++i) {
        EXPECT_GE(checkpoints[i]["tMs"].get<int64_t>() - checkpoints[i - 1]["tMs"].get<int64_t>(),
                  50);
    }
    EXPECT_EQ(checkpoints.back()["heightM"], s["heightM"]);

    const Json& e = telemetry["extensions"];
    std::vector<std::string> ext_keys;
    for (const auto& item : e.items()) {
        ext_keys.push_back(item.key());
    }
    const std::vector<std::string> expected_ext = {"modeCode",
                                                   "metric",
                                                   "coordinateSpace",
                                                   "cameraProfile",
                                                   "control",
                                                   "scoringProfile",
                                                   "rounds",
                                                   "roundCount",
                                                   "bonusRoundCount",
                                                   "speedTimestampMs",
                                                   "speedErrorMs",
                                                   "speedOffsetMs",
                                                   "automaticSpeed",
                                                   "speedQualityQ",
                                                   "speedReviewMs",
                                                   "runInDurationMs",
                                                   "takeoffTimestampMs",
                                                   "takeoffErrorMs",
                                                   "takeoffOffsetMs",
                                                   "automaticTakeoff",
                                                   "takeoffQualityQ",
                                                   "takeoffReviewMs",
                                                   "flightDurationMs",
                                                   "landingTimestampMs",
                                                   "landingErrorMs",
                                                   "landingOffsetMs",
                                                   "automaticLanding",
                                                   "landingQualityQ",
                                                   "flightStabilityQ",
                                                   "balancePenaltyCm",
                                                   "landingQuality",
                                                   "finalDistanceCm"};
    EXPECT_EQ(ext_keys, expected_ext);
    EXPECT_EQ(e["metric"], "cumulative_distance_cm");
    EXPECT_EQ(e["coordinateSpace"], "ski-jump-dual-camera-normalized-v5");
    EXPECT_EQ(e["rounds"].size(), 1u);
    EXPECT_EQ(e["speedTimestampMs"], 325);
    EXPECT_EQ(e["takeoffTimestampMs"], 2325);
    // The flight begins 500 ms after the take-off lock, at 2325 + 500 = 2825 ms, the 2.825 s that
    // play_round hands to the balance helper.
    EXPECT_EQ(e["takeoffReviewMs"], 500);
    EXPECT_EQ(e["landingOffsetMs"], 40);
    EXPECT_EQ(e["landingQualityQ"], 920);
    EXPECT_EQ(e["speedQualityQ"], 1000);
    EXPECT_EQ(e["finalDistanceCm"], s["heightM"]);

    // A second finish answers nothing and emits nothing.
    EXPECT_FALSE(run->finish_run(*arena, arena->round_results().back()).has_value());
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(SkiJumpRunManagerTest, MissingMatchValuesFallBackToTheirDefaults) {
    start();
    run->start_run(3, "run-1");
    clock.advance_ms(200);
    // The result carries nothing but a duration, and 400 ms is raised to the minimum of 1000. The
    // checkpoint forced at the finish still takes the 200 ms of the run clock, so its time and the
    // reported duration differ.
    const Json result = run->finish_run(*arena, Json{{"durationMs", 400}})->to_json();
    EXPECT_EQ(run->lifecycle().get_elapsed_ms(), 1000) << "the duration is at least a second";
    const Json& s = result["submission"];
    EXPECT_EQ(s["durationMs"], 1000);
    EXPECT_EQ(s["heightM"], 0) << "the arena's distance";
    EXPECT_EQ(result["landing_quality"], "SAFE");
    EXPECT_EQ(result["round_count"], 1);
    const Json& e = s["telemetry"]["extensions"];
    // No rounds are listed although round_count falls back to 1: the count has a default of its
    // own and is not the length of this list.
    EXPECT_EQ(e["rounds"], Json::array());
    EXPECT_EQ(e["landingQuality"], "SAFE");
    EXPECT_EQ(e["automaticTakeoff"], false);
    EXPECT_EQ(s["telemetry"]["checkpoints"].back()["tMs"], 200) << "forced on the run clock";
}

TEST_F(SkiJumpRunManagerTest, TheRunClockStopsAtTheCapButOnlyOfficialRunsReachTheLimit) {
    start();
    run->start_run(3);
    // The elapsed time is held at 7200000 ms although 500 ms more have passed. Without a run id
    // the run is practice, so the limit is not reported.
    clock.advance_ms(7200000 + 500);
    EXPECT_EQ(run->lifecycle().get_elapsed_ms(), 7200000);
    EXPECT_FALSE(run->lifecycle().has_reached_official_time_limit());
    // Starting again without finishing replaces the practice run and restarts its clock. Of the
    // next 5000 ms the pause takes back 4000, which leaves 1000.
    run->start_run(3, "run-2");
    clock.advance_ms(5000);
    run->lifecycle().compensate_pause(4000);
    EXPECT_EQ(run->lifecycle().get_elapsed_ms(), 1000);
    // 1000 + 7199000 is exactly 7200000, so the limit counts as reached at the cap itself, not
    // first beyond it.
    clock.advance_ms(7199000);
    EXPECT_TRUE(run->lifecycle().has_reached_official_time_limit());

    run->lifecycle().abandon_run();
    EXPECT_EQ(run->lifecycle().state(), RunState::READY);
    EXPECT_TRUE(run->lifecycle().current_run_id().empty());
    EXPECT_TRUE(run->lifecycle().checkpoints().empty());
    // After abandon_run there is no run to finish, so no result is made and no signal goes out.
    EXPECT_FALSE(run->finish_run(*arena, Json::object()).has_value());
    EXPECT_TRUE(results.empty());
}

TEST_F(SkiJumpRunManagerTest, APracticeResultSettlesTheBestWithoutASubmission) {
    start();
    run->start_run(SkiJumpArena::DEFAULT_COURSE_SEED);
    arena->jump_finished.connect([this](const Json& r) { run->finish_run(*arena, r); });
    feed_until_finished([this] {
        // One tap locks the speed 75 ms after the ideal 325. No other input follows, so the
        // take-off and the landing have to come about by themselves for the match to finish.
        if ((clock.monotonic_us() - round_origin_us) / 1000 == 400) {
            tap();
        }
    });
    ASSERT_EQ(results.size(), 1u);
    const Json& r = results[0];
    EXPECT_FALSE(r["official"].get<bool>());
    EXPECT_FALSE(r.contains("submission"));
    // The records start in an empty temporary directory, so the first distance is a record and
    // becomes the stored best.
    EXPECT_TRUE(r["is_new_record"].get<bool>());
    EXPECT_EQ(r["personal_best_m"], r["distance_cm"]);
    EXPECT_EQ(records->get_personal_best("SKI_JUMP"), r["distance_cm"].get<int64_t>());
    // Back to ready: the progress signal reports 0 and the stored best.
    run->lifecycle().enter_ready();
    EXPECT_EQ(distances.back(), std::make_pair(int64_t{0}, r["distance_cm"].get<int64_t>()));
    EXPECT_EQ(run->lifecycle().get_elapsed_ms(), 0) << "and the run clock reads 0";
}

}  // namespace
}  // namespace zenvar::test
