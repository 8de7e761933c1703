/*
 * Plays ski jump matches on a clock the tests move by hand and checks what the arena reports about
 * them. A round runs from the speed lock through the in-run and take-off to the flight and
 * landing, and each lock is timed by the clock at the touch, not by the last physics step. The
 * fixture gathers phases, locks and finished results as the arena emits them, and the tests
 * compare these with the arena's round state and labels. Selected results also go through the game
 * server's checks, which ties the client's scoring to the replay.
 */
#include "src/ski_jump/ski_jump_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text_server.h"
#include "engine/ui/label.h"
#include "server/event_run_checks.h"
#include "src/ski_jump/ski_jump_contact_marker.h"
#include "src/ski_jump/ski_jumper.h"
#include "tests/ski_jump/ski_jump_test_support.h"

namespace zenvar::test {
namespace {

using engine::InputEvent;
using engine::Json;

// What the game server's replay of the rounds says of a played match: empty when it agrees.
std::string server_refusal(int64_t seed, const Json& match) {
    // The seed has to be the one the match was started with, since the replay works from it.
    // Despite its name, heightM is given the match distance in centimetres.
    const Json issued = {{"seed", seed}};
    const Json submission = {{"heightM", match["distanceCm"]},
                             {"telemetry", {{"extensions", {{"rounds", match["rounds"]}}}}}};
    const Json checkpoints = Json::array();
    const GameBalance balance;
    return server::EventRunChecks::ski_jump(
        {issued, submission, checkpoints, balance, match["durationMs"].get<int64_t>()});
}

TEST_F(SkiJumpArenaTest, LocksAreTimedAtTheTouchBetweenPhysicsSteps) {
    start();
    EXPECT_EQ(arena->get_phase_name(), "SPEED");
    run_to_round_ms(325);
    // The last step left the round clock at 316.7 ms; the touch comes 8.3 ms later.
    EXPECT_LT(arena->round().elapsed_s, 0.32);
    tap();
    EXPECT_EQ(arena->round().speed_timestamp_ms, 325);
    EXPECT_EQ(arena->round().speed_offset_ms, 0);
    EXPECT_DOUBLE_EQ(arena->round().speed_quality, 1.0);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].first, "SPEED");

    // Taps during the review change nothing; the in-run starts 0.5 s after the lock.
    run_to_round_ms(600);
    tap();
    EXPECT_EQ(arena->round().speed_timestamp_ms, 325);
    ASSERT_TRUE(run_until_phase("RUN_IN"));
    // The lock at 0.325 s plus the 0.5 s review gives 0.825 s; the phase changes on a step, hence
    // the tolerance of one step.
    EXPECT_NEAR(arena->round().elapsed_s, 0.825, 1.0 / 60.0);

    // The perfect take-off lies 1.5 s into the fast in-run; a touch 0.4 ms past a step counts.
    run_to_round_us(2325400);
    tap();
    EXPECT_EQ(arena->round().takeoff_timestamp_ms, 2325);
    EXPECT_EQ(arena->round().takeoff_offset_ms, 0);
    EXPECT_DOUBLE_EQ(arena->round().takeoff_quality, 1.0);
    EXPECT_NEAR(arena->round().run_in_progress, 0.8, 1e-3);
    ASSERT_TRUE(run_until_phase("FLIGHT"));
    // The reviews after the two locks are not phases of their own, so they leave no entry here.
    const std::vector<std::string> expected = {"SPEED", "RUN_IN", "FLIGHT"};
    EXPECT_EQ(phases, expected);
}

TEST_F(SkiJumpArenaTest, WithoutTapsTheTakeoffAndLandingAreAutomaticFalls) {
    start();
    run_to_round_ms(650);  // a tie: +325 ms, the slowest in-run
    tap();
    EXPECT_EQ(arena->round().speed_offset_ms, 325);
    // Quality falls linearly, and 1 - 325 / 325 would be 0; the result shows that a speed lock
    // keeps at least 0.05.
    EXPECT_DOUBLE_EQ(arena->round().speed_quality, 0.05);
    ASSERT_TRUE(run_until_phase("FLIGHT"));
    // 0.175 of the 2.23125 s in-run after the perfect take-off, to the step.
    EXPECT_GE(arena->round().takeoff_offset_ms, 390);
    EXPECT_LE(arena->round().takeoff_offset_ms, 390 + 17);
    EXPECT_LE(arena->round().takeoff_quality, 0.25);
    EXPECT_EQ(arena->timing_feedback().grade_key, "SKI_JUMP_TIMING_MISSED");

    ASSERT_TRUE(run_until_phase("LANDED"));
    ASSERT_EQ(finished.size(), 1u);
    const Json& r = finished[0];
    EXPECT_TRUE(r["automaticTakeoff"].get<bool>());
    EXPECT_TRUE(r["automaticLanding"].get<bool>());
    EXPECT_EQ(r["landingQuality"], "FALL");
    EXPECT_EQ(r["landingQualityValue"].get<double>(), 0.0);
    // The automatic landing at progress 0.91 lands in the same step.
    EXPECT_EQ(r["landingTimestampMs"], r["roundDurationMs"]);
    const double flight_s = r["flightDurationMs"].get<int64_t>() / 1000.0;
    // The flight begins only after the 0.5 s take-off review, so that half second is taken off
    // before the landing time is set against the flight duration.
    const double landing_t = r["landingTimestampMs"].get<int64_t>() / 1000.0 -
                             r["takeoffTimestampMs"].get<int64_t>() / 1000.0 - 0.5;
    EXPECT_NEAR(landing_t / flight_s, 0.91, 0.002);
    // Both automatic locks cost 900 cm each on top of the timing and balance penalties.
    const int64_t penalties = (250 + 3 * 75) +
                              (250 + 3 * (r["takeoffErrorMs"].get<int64_t>() - 250)) + 900 +
                              ski_jump::timing_penalty_cm(r["landingErrorMs"].get<int64_t>()) +
                              900 + r["balancePenaltyCm"].get<int64_t>();
    // 15260 cm is the distance of a faultless round, and penalties cannot push a round below 7200
    // cm.
    EXPECT_EQ(r["distanceCm"], std::max<int64_t>(7200, 15260 - penalties));
    EXPECT_FALSE(arena->active());
}

TEST_F(SkiJumpArenaTest, TheTrimIgnoresDragsInTheFirstSecondAndStaysWithinItsLimit) {
    start();
    perfect_locks();
    ASSERT_TRUE(run_until_phase("FLIGHT"));
    press();
    // The drag is still consumed during the first second; it just leaves the target at 0.
    EXPECT_TRUE(drag(500.0));
    frame();
    EXPECT_EQ(arena->round().flight_control_target, 0.0);
    EXPECT_EQ(arena->round().flight_control_trim, 0.0);
    // The flight starts at 2825 ms, which is the take-off at 2325 plus the 500 ms review, so this
    // is 1.1 s into it.
    run_to_round_ms(2825 + 1100);
    drag(1000.0);
    EXPECT_DOUBLE_EQ(arena->round().flight_control_target, ski_jump::FLIGHT_TRIM_LIMIT);
    frames(30);
    // The trim does not jump to its target but moves towards it by 0.28 a second: about 31 steps
    // of 1/60 s give 0.145.
    EXPECT_NEAR(arena->round().flight_control_trim, 0.28 * 31.0 / 60.0, 0.01);
    drag(-5000.0);
    EXPECT_DOUBLE_EQ(arena->round().flight_control_target, -ski_jump::FLIGHT_TRIM_LIMIT);
    // Without a finger the target drifts back toward 0.
    release();
    frames(60);
    // The drift is slow, 0.018 over the 60 frames of one second, so the target is still close to
    // the limit.
    EXPECT_NEAR(arena->round().flight_control_target, -ski_jump::FLIGHT_TRIM_LIMIT + 0.018, 1e-3);
    // Bit 0 of the mask stands for a finger held down, and it is clear after the release.
    EXPECT_EQ(arena->round().input_mask & 1, 0);
}

// Landing taps that must not land, then the first that does.
TEST_F(SkiJumpArenaTest, OnlyTheReleaseOfAFreshShortTapInTheLandingStageLands) {
    start();
    perfect_locks();
    ASSERT_TRUE(run_until_phase("FLIGHT"));
    // 6.5 s into the flight is still the balance stage, which lasts 7 s.
    run_to_round_ms(2825 + 6500);
    press();  // held from the balance stage
    ASSERT_TRUE(run_until_phase("LANDING_APPROACH"));
    // The change of stage drops the held press, so its release has nothing left to complete and
    // sets no landing quality.
    EXPECT_EQ(arena->round().input_mask & 1, 0);
    release();
    EXPECT_TRUE(arena->round().landing_quality.empty());

    press();
    drag(7.0);
    // Travel adds up whatever its direction: 7 + 5 is 12 px, although the finger ends only 2 px
    // from where it began.
    drag(-5.0);  // 12 px of travel: a drag, not a tap
    release();
    EXPECT_TRUE(arena->round().landing_quality.empty());

    // The perfect landing is 9202 ms into the flight, 0.86 of its 10.7 s, and 2825 + 9202 = 12027.
    run_to_round_ms(12027 + 15);
    tap();
    EXPECT_EQ(arena->round().landing_offset_ms, 15);
    EXPECT_EQ(arena->round().landing_quality, "TELEMARK");
    EXPECT_EQ(arena->get_phase_name(), "LANDING_APPROACH") << "lands at the end of the path";
    ASSERT_TRUE(run_until_phase("LANDED"));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_FALSE(finished[0]["automaticLanding"].get<bool>());
    // An early tap fixes the quality but does not shorten the flight; the 10 ms below 10.7 s leave
    // room for rounding.
    EXPECT_GE(finished[0]["roundDurationMs"].get<int64_t>(), 2825 + 10690);
}

TEST_F(SkiJumpArenaTest, AReleaseAtTheAutomaticLandingProgressIsAMiss) {
    start();
    perfect_locks();
    ASSERT_TRUE(run_until_phase("LANDING_APPROACH"));
    // Progress 0.91 of the 10.7 s flight falls 9.737 s after it began; the last step before
    // the release lies short of it, the release just past it.
    run_to_round_ms(2825 + 9725);
    press();
    run_to_round_ms(2825 + 9741);
    release();
    // No step has run since the release, so it is the release itself that finds the automatic
    // landing due and ends the flight as a fall.
    EXPECT_EQ(arena->get_phase_name(), "LANDED");
    EXPECT_EQ(arena->round().landing_quality, "FALL");
    EXPECT_EQ(arena->round().landing_quality_value, 0.0);
    EXPECT_EQ(arena->timing_feedback().grade_key, "SKI_JUMP_TIMING_MISSED");
    EXPECT_EQ(arena->feedback_label()->text(), texts->text("SKI_JUMP_PHASE_FLIGHT") + "  •  " +
                                                   texts->text("SKI_JUMP_TIMING_MISSED"));
}

TEST_F(SkiJumpArenaTest, AMaximumRoundOpensABonusRoundAndTheMatchAddsItsRounds) {
    start(1000);
    play_round(12027);
    ASSERT_TRUE(run_until_phase("LANDED"));
    // A round at the full 15260 cm holds back the finished result, because the match goes on.
    ASSERT_TRUE(finished.empty()) << finished[0].dump();
    EXPECT_TRUE(arena->active());
    EXPECT_TRUE(arena->bonus_round_pending());
    EXPECT_EQ(arena->round().bonus_round_count, 1);
    EXPECT_EQ(arena->get_distance_cm(), 15260);
    // The running total in centimetres already counts the first round, while distance_m still
    // reads 0 with the match open.
    EXPECT_EQ(arena->distance_m(), 0.0);
    EXPECT_EQ(arena->phase_label()->text(), texts->text("SKI_JUMP_BONUS_UNLOCKED", {int64_t{1}}));
    const int64_t first_landing_us = clock.monotonic_us();

    // One second later the next round starts on the next seed with its clock at 0.
    frames(59);
    EXPECT_EQ(arena->get_phase_name(), "LANDED");
    frames(2);
    EXPECT_EQ(arena->get_phase_name(), "SPEED");
    // Each round needs its own seed, here 1000 + 7919 = 8919, and the server must arrive at the
    // same one to replay the bonus round.
    EXPECT_EQ(arena->round_seed(), 1000 + 7919);
    EXPECT_GE(clock.monotonic_us() - first_landing_us, 1000000);

    play_round(12027 + 60);  // a safe landing 60 ms late ends the match
    ASSERT_TRUE(run_until_phase("LANDED"));
    ASSERT_EQ(finished.size(), 1u);
    const Json& match = finished[0];
    const Json& rounds = match["rounds"];
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_EQ(rounds[0]["distanceCm"], 15260);
    // 60 ms late costs 60 cm, which also takes the round below the maximum, so no third round
    // opens.
    EXPECT_EQ(rounds[1]["distanceCm"], 15260 - 60);
    EXPECT_EQ(rounds[1]["roundSeed"], 1000 + 7919);
    EXPECT_EQ(rounds[1]["roundIndex"], 1);
    EXPECT_EQ(rounds[1]["speedTimestampMs"], 325);
    // Round starts are counted on the match clock, so the second one includes the first round and
    // the one-second pause, less 10 ms for rounding.
    EXPECT_GE(rounds[1]["roundStartMs"].get<int64_t>(),
              rounds[0]["roundDurationMs"].get<int64_t>() + 990);
    EXPECT_EQ(rounds[1]["landingQuality"], "SAFE");
    EXPECT_EQ(match["distanceCm"], 15260 + 15200);
    // 15260 + 15200 = 30460 cm, or 304.6 m.
    EXPECT_DOUBLE_EQ(match["distanceM"].get<double>(), 304.6);
    EXPECT_EQ(match["roundCount"], 2);
    EXPECT_EQ(match["bonusRoundCount"], 1);
    EXPECT_EQ(match["landingOffsetMs"], 60) << "the top level is the last round";
    EXPECT_GE(match["durationMs"].get<int64_t>(), rounds[1]["roundStartMs"].get<int64_t>() +
                                                      rounds[1]["roundDurationMs"].get<int64_t>() -
                                                      20);
    EXPECT_EQ(arena->get_distance_cm(), 15260 + 15200);
    EXPECT_EQ(server_refusal(1000, match), "") << "the game server replays both rounds";
}

TEST_F(SkiJumpArenaTest, RoundAndMatchResultsKeepTheirKeysInOrder) {
    start();
    run_to_round_ms(400);
    tap();
    ASSERT_TRUE(run_until_phase("LANDED"));
    ASSERT_EQ(finished.size(), 1u);
    // The order is not alphabetical, so the check relies on a Json type that keeps insertion
    // order. Whole lists are compared, and a key that is added, dropped or moved fails the test.
    const std::vector<std::string> round_keys = {
        "roundIndex",         "roundStartMs",        "roundDurationMs",
        "roundSeed",          "distanceCm",          "distanceM",
        "speedQuality",       "speedErrorMs",        "speedQualityQ",
        "speedOffsetMs",      "speedTimestampMs",    "automaticSpeed",
        "speedReviewMs",      "runInDurationMs",     "takeoffQuality",
        "takeoffErrorMs",     "takeoffQualityQ",     "takeoffOffsetMs",
        "takeoffTimestampMs", "automaticTakeoff",    "takeoffReviewMs",
        "flightDurationMs",   "landingQualityValue", "landingErrorMs",
        "landingQualityQ",    "landingOffsetMs",     "landingTimestampMs",
        "automaticLanding",   "balanceQuality",      "flightStabilityQuality",
        "flightStabilityQ",   "flightControlTrim",   "balancePenaltyCm",
        "landingQuality"};
    std::vector<std::string> keys;
    for (const auto& item : finished[0]["rounds"][0].items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, round_keys);
    // A match result repeats the fields of its last round and then appends its own four, so a new
    // round field belongs in the list above only.
    std::vector<std::string> match_keys = round_keys;
    for (const char* k : {"roundCount", "bonusRoundCount", "rounds", "durationMs"}) {
        match_keys.push_back(k);
    }
    keys.clear();
    for (const auto& item : finished[0].items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, match_keys);
    EXPECT_EQ(finished[0]["speedQualityQ"], 769);  // 75 ms off: 1 - 75 / 325
    EXPECT_EQ(finished[0]["speedReviewMs"], 500);
    EXPECT_EQ(finished[0]["automaticSpeed"], false);
    EXPECT_EQ(server_refusal(SkiJumpArena::DEFAULT_COURSE_SEED, finished[0]), "")
        << "the game server replays the automatic take-off and landing";
}

TEST_F(SkiJumpArenaTest, APausedMatchKeepsItsLockTimesAndAStoppedOneNeverFinishes) {
    start();
    run_to_round_ms(300);
    clock.advance_ms(10000);
    // Without this call the ten idle seconds would count as play, and the tap would be timed at
    // 10325 ms instead of 300 + 25 = 325.
    arena->compensate_pause(10000);
    clock.advance_ms(25);
    tap();
    EXPECT_EQ(arena->round().speed_timestamp_ms, 325);
    EXPECT_EQ(arena->match_clock_ms(), 325);

    arena->stop();
    EXPECT_FALSE(arena->active());
    EXPECT_FALSE(press()) << "a stopped arena takes no input";
    // 1200 frames are 20 s, longer than the 13.5 s of a perfect round, so a match that was still
    // running would have had time to move on.
    frames(1200);
    EXPECT_TRUE(finished.empty());
    // Stopping freezes the phase where it was; only clear_arena returns it to READY and hides the
    // arena with its labels.
    EXPECT_EQ(arena->get_phase_name(), "SPEED");
    arena->clear_arena();
    EXPECT_EQ(arena->get_phase_name(), "READY");
    EXPECT_FALSE(arena->is_visible());
    EXPECT_FALSE(arena->phase_label()->is_visible());
}

// Whether an event is marked handled decides if the controls still get it, so the test looks at
// that mark for each kind of input, before and during a match.
TEST_F(SkiJumpArenaTest, TheArenaTakesItsTouchesAndLeftButtonBeforeTheControls) {
    engine::InputEvent idle = InputEvent::touch(0, {360, 700}, true);
    arena->handle_input(idle);
    EXPECT_FALSE(idle.is_handled()) << "no match, no input";
    start();
    EXPECT_TRUE(send(InputEvent::touch(1, {10, 10}, true)));
    EXPECT_TRUE(send(InputEvent::touch(2, {10, 10}, true))) << "a second finger is swallowed";
    EXPECT_TRUE(send(InputEvent::touch(2, {10, 10}, false)));
    EXPECT_FALSE(send(InputEvent::drag(1, {10, 10}, {4, 0}))) << "drags pass outside the flight";
    EXPECT_TRUE(send(InputEvent::touch(1, {10, 10}, false)));
    EXPECT_TRUE(send(InputEvent::mouse_button(InputEvent::MouseButtonIndex::Left, {5, 5}, true)));
    EXPECT_FALSE(send(InputEvent::mouse_button(InputEvent::MouseButtonIndex::Right, {5, 5}, true)));
    EXPECT_FALSE(send(InputEvent::key(13, true)));
}

// The place of the press settles who owns a pointer until its release. Finger 0 is left to the
// interface even when it lifts at (360, 700), far outside the area, and the left button is treated
// the same way. Ownership is kept per pointer, which lets finger 1 lock meanwhile.
TEST_F(SkiJumpArenaTest, APressOnTheAreaLeftToTheInterfaceGoesOnWithItsRelease) {
    arena->set_input_pass_through(
        [](engine::Vector2 at) { return engine::Rect2(0, 0, 100, 60).has_point(at); });
    start();
    run_to_round_ms(325);
    EXPECT_FALSE(send(InputEvent::touch(0, {50, 30}, true)));
    EXPECT_FALSE(send(InputEvent::drag(0, {60, 30}, {10, 0})));
    EXPECT_TRUE(send(InputEvent::touch(1, {50, 300}, true))) << "another finger locks";
    EXPECT_TRUE(send(InputEvent::touch(1, {50, 300}, false)));
    EXPECT_FALSE(send(InputEvent::touch(0, {360, 700}, false))) << "released off the area";
    // Only finger 1 has locked; a press passed to the interface must not count as a tap in the
    // arena.
    EXPECT_EQ(locks.size(), 1u);
    EXPECT_FALSE(send(InputEvent::mouse_button(InputEvent::MouseButtonIndex::Left, {9, 9}, true)));
    EXPECT_FALSE(
        send(InputEvent::mouse_button(InputEvent::MouseButtonIndex::Left, {300, 300}, false)));
    EXPECT_TRUE(send(InputEvent::touch(2, {360, 700}, true)));
}

TEST_F(SkiJumpArenaTest, TheContactMarkerFollowsTheSkiTipThroughTheInRunOnly) {
    start();
    run_to_round_ms(325);
    tap();
    EXPECT_FALSE(arena->contact_marker()->is_visible());
    ASSERT_TRUE(run_until_phase("RUN_IN"));
    frame();
    EXPECT_TRUE(arena->contact_marker()->is_visible());
    EXPECT_EQ(arena->contact_color(), rgb_hex(0x67e8ff));
    run_to_round_ms(2325 - 40);  // progress near 0.78: 9 to 13 px short of the target
    EXPECT_EQ(arena->contact_color(), rgb_hex(0xffcf55));
    EXPECT_EQ(arena->instruction_label()->text(), texts->text("SKI_JUMP_TAKEOFF_HINT"));
    run_to_round_ms(2325);
    tap();
    // At progress 0.8 the ski tip stands on the take-off target.
    EXPECT_NEAR(arena->ski_tip_position().y, SkiJumpArena::TAKEOFF_TARGET_Y, 0.01);
    // The colour tells how close the ski tip is: 0x67e8ff far from the target, 0xffcf55 when near
    // and 0x65f0c2 on it.
    EXPECT_EQ(arena->contact_color(), rgb_hex(0x65f0c2));
    EXPECT_EQ(arena->instruction_label()->text(), texts->text("SKI_JUMP_TAP_NOW"));
    frame();  // the jumper stays where it took off; the marker comes with the step
    EXPECT_EQ(arena->contact_marker()->position(), arena->ski_tip_position());
    ASSERT_TRUE(run_until_phase("FLIGHT"));
    EXPECT_FALSE(arena->contact_marker()->is_visible());
}

TEST_F(SkiJumpArenaTest, LabelsFollowThePhasesAndAChangeOfLanguage) {
    start();
    EXPECT_EQ(arena->phase_label()->text(), texts->text("SKI_JUMP_PHASE_SPEED"));
    EXPECT_EQ(arena->instruction_label()->text(), texts->text("SKI_JUMP_SPEED_HINT"));
    EXPECT_FALSE(arena->flight_hint_label()->is_visible());
    run_to_round_ms(325 + 151);
    tap();
    EXPECT_EQ(arena->feedback_label()->text(), texts->text("SKI_JUMP_PHASE_SPEED") + "  •  " +
                                                   texts->text("SKI_JUMP_TIMING_LATE") +
                                                   "  •  +151 ms");
    EXPECT_TRUE(arena->feedback_label()->is_visible());

    // Feedback already on screen must be built again from its keys and offset, not kept as
    // finished text.
    texts->set_language("ko");
    EXPECT_EQ(arena->feedback_label()->text(), texts->text("SKI_JUMP_PHASE_SPEED") + "  •  " +
                                                   texts->text("SKI_JUMP_TIMING_LATE") +
                                                   "  •  +151 ms");
    // Rules out a lookup that hands back the key itself, with which the comparisons around it
    // would still match.
    EXPECT_NE(texts->text("SKI_JUMP_PHASE_SPEED"), "SKI_JUMP_PHASE_SPEED");
    EXPECT_EQ(arena->phase_label()->text(), texts->text("SKI_JUMP_PHASE_SPEED"));
    // The line shows for 1.05 s, fading over its last 0.4 s.
    frames(35);
    EXPECT_NEAR(arena->feedback_label()->modulate().a, 1.0f, 1e-6);
    frames(10);
    EXPECT_LT(arena->feedback_label()->modulate().a, 0.9f);
    EXPECT_TRUE(arena->feedback_label()->is_visible());
    frames(19);
    EXPECT_FALSE(arena->feedback_label()->is_visible());

    ASSERT_TRUE(run_until_phase("RUN_IN"));
    frame();
    // The percentage matches the speed quality of the lock: 1 - 151 / 325 = 0.535, shown as 54%.
    EXPECT_EQ(arena->phase_label()->text(), texts->text("SKI_JUMP_PHASE_RUN_IN") + "  •  54%");
    ASSERT_TRUE(run_until_phase("FLIGHT"));
    frame();
    // One frame into the flight, the countdown of the balance stage still rounds to its full 7.0
    // s.
    EXPECT_EQ(arena->phase_label()->text(), texts->text("SKI_JUMP_PHASE_BALANCE") + "  •  7.0 s");
    EXPECT_TRUE(arena->flight_hint_label()->is_visible());
    EXPECT_FALSE(arena->instruction_label()->is_visible());
    ASSERT_TRUE(run_until_phase("LANDING_APPROACH"));
    frame();
    EXPECT_EQ(arena->phase_label()->text(), texts->text("SKI_JUMP_PHASE_FLIGHT"));
    EXPECT_EQ(arena->flight_hint_label()->text(), texts->text("SKI_JUMP_BALANCE_AND_LAND_HINT"));
    ASSERT_TRUE(run_until_phase("LANDED"));
    EXPECT_EQ(arena->phase_label()->text(), texts->text("SKI_JUMP_LANDING_FALL"));
    EXPECT_FALSE(arena->flight_hint_label()->is_visible());
}

TEST_F(SkiJumpArenaTest, TheFlightHintsStayOnOneLineOverTheJumperInEveryLanguage) {
    auto* text_server = tree->add_service(
        std::make_unique<engine::TextServer>(engine::TextServer::default_fonts_dir()));
    ASSERT_TRUE(text_server->load().ok);
    engine::Label* hint = arena->flight_hint_label();
    // Reads the label's current text and font size at each call, so it has to follow a frame that
    // has brought the hint up to date.
    const auto expect_one_line = [&] {
        const int size = hint->theme_font_size(engine::ThemeFontSize::FONT_SIZE, 0);
        EXPECT_FALSE(hint->autowrap());
        EXPECT_LE(text_server->line_width(hint->text(), size), hint->size().x) << hint->text();
    };
    for (const auto& language : LocalizationService::languages()) {
        SCOPED_TRACE(language.code);
        // The texts and the text server hold their language separately; with only one of them
        // switched, a hint would be measured under the wrong language.
        texts->set_language(language.code);
        text_server->set_language(language.code);
        // From the second language on, this starts a new match while the previous one is still in
        // its landing approach.
        start();
        perfect_locks();
        ASSERT_TRUE(run_until_phase("FLIGHT"));
        frame();
        EXPECT_EQ(hint->text(), texts->text("SKI_JUMP_BALANCE_BIG_HINT"));
        expect_one_line();
        ASSERT_TRUE(run_until_phase("LANDING_APPROACH"));
        frame();
        EXPECT_EQ(hint->text(), texts->text("SKI_JUMP_BALANCE_AND_LAND_HINT"));
        expect_one_line();
    }
}

}  // namespace
}  // namespace zenvar::test
