// The course in motion: speed states, judging, perfect boosts, the cue, pauses and the finish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/ui/label.h"
#include "src/sprint/sprint_arena.h"
#include "src/sprint/sprint_feedback_audio.h"
#include "src/sprint/sprint_obstacle.h"
#include "src/sprint/sprint_player.h"
#include "src/sprint/sprint_runner_visual.h"
#include "tests/sprint/sprint_test_support.h"

namespace zenvar::test {
namespace {

// One row of the judging table: an obstacle, the runner's state as it is judged, and the expected
// verdict.
struct JudgeCase {
    const char* what;
    std::string_view kind;
    // -1 where the obstacle is not tied to a single lane, as for the wide hurdle and the gate.
    int lane;
    // Decides the verdict for a gate, where it is the open lane.
    int safe_lane;
    int runner_lane;
    // Sideways distance in pixels, which matters for a perfect pass of a block or a gate.
    double lane_error;
    double height;
    bool passed;
    bool perfect;
};

TEST(SprintJudging, EachKindByItsRules) {
    // Rows come in pairs on both sides of a limit. Hurdles are cleared from 34 px and perfect from
    // 38 to 72 px, both ends included. A plain hurdle in another lane is passed at any listed
    // height but is never perfect, so avoiding it earns no boost. A block cannot be jumped, and
    // leaving its lane is perfect up to 28 px off the line.
    const JudgeCase cases[] = {
        {"hurdle, own lane, 33.9 px", "HURDLE", 1, 1, 1, 0.0, 33.9, false, false},
        {"hurdle, own lane, 34 px", "HURDLE", 1, 1, 1, 0.0, 34.0, true, false},
        {"hurdle, own lane, 37.9 px", "HURDLE", 1, 1, 1, 0.0, 37.9, true, false},
        {"hurdle, own lane, 38 px", "HURDLE", 1, 1, 1, 0.0, 38.0, true, true},
        {"hurdle, own lane, 72 px", "HURDLE", 1, 1, 1, 0.0, 72.0, true, true},
        {"hurdle, own lane, 72.1 px", "HURDLE", 1, 1, 1, 0.0, 72.1, true, false},
        {"hurdle, other lane, on the ground", "HURDLE", 1, 1, 0, 0.0, 0.0, true, false},
        {"hurdle, other lane, perfect height", "HURDLE", 1, 1, 2, 0.0, 50.0, true, false},
        {"wide hurdle, 33.9 px", "WIDE_HURDLE", -1, 1, 0, 0.0, 33.9, false, false},
        {"wide hurdle, 50 px, any lane", "WIDE_HURDLE", -1, 1, 2, 70.0, 50.0, true, true},
        {"wide hurdle, 80 px", "WIDE_HURDLE", -1, 1, 1, 0.0, 80.0, true, false},
        {"block, own lane, jumping", "BLOCK", 2, 1, 2, 0.0, 60.0, false, false},
        {"block, other lane, 28 px off", "BLOCK", 2, 1, 1, 28.0, 0.0, true, true},
        {"block, other lane, 28.5 px off", "BLOCK", 2, 1, 1, 28.5, 0.0, true, false},
        {"gate, closed lane", "GATE", -1, 0, 1, 0.0, 60.0, false, false},
        {"gate, open lane on its line", "GATE", -1, 0, 0, 10.0, 0.0, true, true},
        {"gate, open lane 40 px off", "GATE", -1, 0, 0, 40.0, 0.0, true, false},
    };
    for (const JudgeCase& c : cases) {
        const SprintJudgement j = SprintArena::judge_outcome(c.kind, c.lane, c.safe_lane,
                                                             c.runner_lane, c.lane_error, c.height);
        EXPECT_EQ(j.passed, c.passed) << c.what;
        EXPECT_EQ(j.perfect, c.perfect) << c.what;
    }
}

TEST(SprintJudging, LanesAndPerspective) {
    SprintArena arena;
    // Lane 0 is centred on 200, so a border at 280 puts lane 1 on 360; the border at 440 then puts
    // lane 2 on 520. On a border the lower lane wins, and 700, beyond the last lane, still gives
    // lane 2.
    EXPECT_EQ(arena.nearest_lane(280.0), 0) << "exactly between lanes 0 and 1: the lower";
    EXPECT_EQ(arena.nearest_lane(281.0), 1);
    EXPECT_EQ(arena.nearest_lane(440.0), 1);
    EXPECT_EQ(arena.nearest_lane(700.0), 2);
    // An obstacle already behind the runner, at -5, keeps the full factor of 1.
    EXPECT_DOUBLE_EQ(SprintArena::perspective_factor(-5.0), 1.0);
    EXPECT_DOUBLE_EQ(SprintArena::perspective_factor(95.0), 0.5);
    EXPECT_DOUBLE_EQ(SprintArena::perspective_factor(110.0), 0.45);
}

// At 60 steps per second: 8.5 px in the first step, the 102.8 px peak in the 24th, landing in
// the 48th; at least 34 px from the 5th to the 43rd step; 38..72 px in steps 5..10 and 37..42.
TEST(SprintJump, StepByStep) {
    engine::ManualClock clock;
    engine::SceneTree tree{clock};
    auto* runner = tree.root()->make_child<SprintPlayer>();
    runner->reset_player({360.0, 998.4}, VIEWPORT);
    runner->request_jump();
    std::vector<double> heights;
    std::vector<int> masks;
    for (int step = 1; step <= 50; ++step) {
        tree.step(engine::SceneTree::PHYSICS_STEP_S);
        // Read after the step, so index 0 holds the height after step 1, and step n is found at n
        // - 1.
        heights.push_back(runner->jump_height());
        masks.push_back(runner->input_mask());
        if (step == 3) {
            runner->request_jump();  // in the air: dropped, not kept for the landing
        }
    }
    EXPECT_NEAR(heights[0], 8.5, 1e-9);
    EXPECT_EQ(masks[0], SprintPlayer::INPUT_JUMP_STARTED);
    EXPECT_EQ(masks[1], 0);
    EXPECT_NEAR(heights[23], 102.8, 1e-9);
    EXPECT_LT(heights[22], heights[23]);
    EXPECT_LT(heights[24], heights[23]);
    EXPECT_GT(heights[46], 0.0);
    EXPECT_EQ(heights[47], 0.0) << "lands in the 48th step";
    EXPECT_FALSE(runner->jumping());
    // Had the request from step 3 been kept, a new jump would have begun after the landing in step
    // 48, and the runner would be off the ground again by step 50.
    EXPECT_EQ(heights[49], 0.0) << "the request made in the air was dropped";
    for (int step = 1; step <= 47; ++step) {
        const double h = heights[static_cast<size_t>(step - 1)];
        // Comparing two truth values checks both directions: the height must be reached inside the
        // window and must be missed outside it. One step more or less on either side fails.
        EXPECT_EQ(h >= 34.0, step >= 5 && step <= 43) << step << ": " << h;
        EXPECT_EQ(h >= 38.0 && h <= 72.0, (step >= 5 && step <= 10) || (step >= 37 && step <= 42))
            << step << ": " << h;
    }
    // Jumping moves the real position, so after the landing it has to be back on the starting line
    // with no vertical speed left over.
    EXPECT_NEAR(runner->position().y, 998.4, 1e-9);
    EXPECT_NEAR(runner->velocity().y, 0.0, 1e-9);
}

// Adds the set-up for jumping the first hurdle at a chosen height. The helpers stop at a failed
// ASSERT, but that leaves just the helper, and the calling test goes on.
class SprintArenaTest : public SprintArenaFixture {
  protected:
    // The first obstacle of the practice course: a hurdle at 24 m in lane 2.
    void start_in_lane_two() {
        arena->start_run(SprintArena::DEFAULT_COURSE_SEED, VIEWPORT);
        ASSERT_EQ(arena->obstacles()[0]->obstacle_type(), "HURDLE");
        ASSERT_EQ(arena->obstacles()[0]->lane(), 2);
        // Sets a target, not a position: the runner slides over during the ticks before the hurdle
        // is judged.
        runner().set_target_x(arena->lane_centre_x(2));
    }
    // Jumps so that the runner has made `steps` jump steps when the hurdle is judged, in the
    // 135th tick (the first whose progress reaches 22.85 m).
    void jump_into_the_first_hurdle(int steps) {
        // In each tick the arena steps before the runner, so at the judging in tick 135 the runner
        // has made its jump steps up to tick 134. With steps = 4 the take-off is tick 131, the
        // jump steps fall in ticks 131 to 134, and the hurdle meets a height of 31.8 px. The value
        // must be at least 2, because two ticks are spent on the cue checks below.
        const int take_off = 135 - steps;
        ticks(take_off - 1);
        runner().request_jump();
        tick();
        const engine::AudioStreamPlayer* jump =
            arena->feedback_audio()->player(SprintFeedbackAudio::Cue::Jump);
        ASSERT_FALSE(jump->is_playing()) << "the arena's step ran before the take-off";
        tick();
        ASSERT_TRUE(jump->is_playing()) << "the next arena step sees the runner in the air";
        // Together with the two ticks above and the last one below, this reaches tick 135 exactly:
        // for steps = 4 that is 130 + 1 + 1 + 2 + 1.
        ticks(steps - 2);
        ASSERT_FALSE(arena->obstacles()[0]->resolved());
        tick();
        ASSERT_TRUE(arena->obstacles()[0]->resolved());
    }
};

TEST_F(SprintArenaTest, TheFirstHurdleIsJudgedOnceProgressReaches22_85) {
    arena->start_run(SprintArena::DEFAULT_COURSE_SEED, VIEWPORT);
    // At base speed a tick covers 0.17 m, which gives 22.78 m after 134 ticks and 22.95 m after
    // 135. The hurdle stands at 24 m, so it is judged 1.15 m before the runner gets there.
    ticks(134);
    EXPECT_LT(arena->progress_m(), 22.85);
    EXPECT_FALSE(arena->obstacles()[0]->resolved());
    tick();
    EXPECT_GE(arena->progress_m(), 22.85);
    EXPECT_TRUE(arena->obstacles()[0]->resolved());
    EXPECT_FALSE(arena->obstacles()[0]->hit()) << "passed in another lane";
    EXPECT_TRUE(events.empty()) << "and without a boost";
}

// The boost windows of a real jump: perfect in steps 5..10 and 37..42, a pass without a
// boost at the peak and at step 43 (34.4 px), a hit at step 4 (31.8 px).
TEST_F(SprintArenaTest, PerfectBoostWindowsOfARealJump) {
    struct Case {
        int steps;
        bool hit;
        bool boost;
    };
    // The steps sit on the edges of the windows. On the way up the runner goes from 31.8 px at
    // step 4 straight past 38 px at step 5, so a low pass without a boost happens just on the way
    // down, at step 43. Steps 11 and 24 are above 72 px: they clear the hurdle but are too high
    // for a boost.
    for (const Case c : {Case{4, true, false}, Case{5, false, true}, Case{10, false, true},
                         Case{11, false, false}, Case{24, false, false}, Case{37, false, true},
                         Case{42, false, true}, Case{43, false, false}, Case{44, true, false}}) {
        // The cases share one arena, so the recorded events and the tick count are cleared by
        // hand; start_run renews the course.
        events.clear();
        tick_count = 0;
        start_in_lane_two();
        jump_into_the_first_hurdle(c.steps);
        EXPECT_EQ(arena->obstacles()[0]->hit(), c.hit) << c.steps;
        EXPECT_EQ(arena->perfect_boost_count(), c.boost ? 1 : 0) << c.steps;
        // The new speed applies in the same tick as the judgement, with no gradual change: slow
        // after a hit, boosted after a perfect pass, otherwise unchanged.
        EXPECT_DOUBLE_EQ(arena->current_speed_mps(), c.hit ? SprintArena::SLOW_SPEED_MPS
                                                     : c.boost
                                                         ? SprintArena::PERFECT_BOOST_SPEED_MPS
                                                         : SprintArena::BASE_SPEED_MPS)
            << c.steps;
    }
}

// A runner that stays in the middle lane and never jumps, on the practice course: the hurdle
// in lane 2 is passed, the block in lane 0 is a perfect lane change, the wide hurdle a hit
// (which ends the boost at once and slows for 1100 ms), the hurdle in lane 0 is passed, the
// next block in lane 0 boosts again (the slow is over), the gate open in lane 2 is a heavy hit.
TEST_F(SprintArenaTest, AStandingRunnerOnThePracticeCourse) {
    arena->start_run(SprintArena::DEFAULT_COURSE_SEED, VIEWPORT);
    double strength_after_gate = 0.0;
    // The strength is read inside the signal, at the moment of the second hit, before the runner's
    // own step in that tick can change it.
    arena->obstacle_hit.connect([&](int64_t total) {
        if (total == 2) {
            strength_after_gate = runner().visual()->stumble_strength();
        }
    });
    // The tick limit keeps a course that never produces the second hit from looping for ever.
    while (arena->collision_count() < 2) {
        tick();
        ASSERT_LT(tick_count, 2000);
    }
    // Six obstacles give four events, because the two hurdles passed in other lanes are neither a
    // hit nor a boost.
    ASSERT_EQ(events.size(), 4u);
    // Just the start of each entry is compared, the kind and its running count; whatever follows
    // is left open.
    EXPECT_EQ(events[0].substr(0, 7), "boost 1");
    EXPECT_EQ(events[1].substr(0, 5), "hit 1");
    EXPECT_EQ(events[2].substr(0, 7), "boost 2");
    EXPECT_EQ(events[3].substr(0, 5), "hit 2");
    const std::vector<bool> hits = {false, false, true, false, false, true};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(arena->obstacles()[i]->hit(), hits[i]) << i;
        EXPECT_TRUE(arena->obstacles()[i]->resolved()) << i;
    }
    EXPECT_DOUBLE_EQ(arena->current_speed_mps(), SprintArena::HEAVY_SLOW_SPEED_MPS);
    EXPECT_DOUBLE_EQ(runner().forward_speed_mps(), SprintArena::HEAVY_SLOW_SPEED_MPS);
    EXPECT_EQ(arena->boost_end_ms(), 0) << "the hit ended the running boost";
    EXPECT_EQ(arena->slow_end_ms(), clock.monotonic_ms() + SprintArena::GATE_SLOW_DURATION_MS);
    EXPECT_DOUBLE_EQ(strength_after_gate, SprintArena::GATE_STUMBLE_STRENGTH);
    // The hit sets the flash to 1, and one runner step of a sixtieth of a second takes off 3.5 /
    // 60, which leaves about 0.942.
    EXPECT_DOUBLE_EQ(runner().visual()->stumble_flash(), 1.0 - 3.5 / 60.0)
        << "the runner's step after the arena's decays the flash";
}

// A hurdle hit during a gate's slow: the slow speed becomes the hurdle's while the slow end
// stays the later one, the gate's.
TEST_F(SprintArenaTest, AHitDuringALongerSlowKeepsTheLaterEnd) {
    arena->start_run(SprintArena::DEFAULT_COURSE_SEED, VIEWPORT);
    // Obstacle 5 is the gate, the heavy hit of the standing runner's course.
    while (!arena->obstacles()[5]->hit()) {
        tick();
    }
    const int64_t gate_end = arena->slow_end_ms();
    const int64_t hits = arena->collision_count();
    // Turns the next obstacle into a hurdle in the middle lane, where the runner stands. At 2 m
    // ahead it is judged after about 0.85 m, soon enough to fall inside the gate's slow.
    arena->obstacles()[6]->configure(SprintObstacle::HURDLE, arena->progress_m() + 2.0, 1);
    while (arena->collision_count() == hits) {
        tick();
        ASSERT_LT(clock.monotonic_ms(), gate_end) << "the hurdle comes while the gate slows";
    }
    // Speed and end are settled apart: the newest hit sets the speed, while the end moves only to
    // a later time. Taking the hurdle's own end would release the runner too early.
    EXPECT_DOUBLE_EQ(arena->slow_speed_mps(), SprintArena::SLOW_SPEED_MPS);
    EXPECT_DOUBLE_EQ(arena->current_speed_mps(), SprintArena::SLOW_SPEED_MPS);
    EXPECT_EQ(arena->slow_end_ms(), gate_end);
}

TEST_F(SprintArenaTest, SlowAndBoostTimesAndAPauseKeepTheirRemainder) {
    start_in_lane_two();
    jump_into_the_first_hurdle(4);  // a hurdle hit: 900 ms at 6.7 m/s
    EXPECT_TRUE(arena->feedback_audio()->player(SprintFeedbackAudio::Cue::Stumble)->is_playing());
    const int64_t slow_end = arena->slow_end_ms();
    EXPECT_EQ(slow_end, clock.monotonic_ms() + SprintArena::HURDLE_SLOW_DURATION_MS);
    // A pause moves the end of the slow by its own length. The clock is then advanced by the same
    // 5000 ms without a tick, so the slow has as much time left as before.
    arena->compensate_pause(5000);
    arena->compensate_pause(-1);  // ignored
    EXPECT_EQ(arena->slow_end_ms(), slow_end + 5000);
    // An end of 0 means that no boost is running. Adding the pause to it would turn it into a real
    // time and start a boost nobody earned.
    EXPECT_EQ(arena->boost_end_ms(), 0) << "an unset boost stays unset";
    clock.advance_ms(5000);
    ticks(50);  // about 833 ms after the hit
    EXPECT_DOUBLE_EQ(arena->current_speed_mps(), SprintArena::SLOW_SPEED_MPS);
    // 56 ticks are about 933 ms, past the 900 ms of a hurdle hit, so the base speed is back.
    ticks(6);
    EXPECT_DOUBLE_EQ(arena->current_speed_mps(), SprintArena::BASE_SPEED_MPS);
    arena->stop();
    arena->compensate_pause(1000);
    EXPECT_EQ(arena->slow_end_ms(), slow_end + 5000) << "only while active";
}

TEST_F(SprintArenaTest, TheCourseEndsOnceAtExactly360) {
    std::vector<std::string> order;
    // Notes the runner's state at the moment of the signal, which shows that the runner is stopped
    // before listeners hear of the finish.
    arena->course_finished.connect(
        [&] { order.push_back(runner().is_active() ? "runner running" : "runner stopped"); });
    arena->start_run(SprintArena::DEFAULT_COURSE_SEED, VIEWPORT);
    while (arena->active()) {
        tick();
        // A limit of 3600 ticks, one minute. At base speed 360 m take about 2118 ticks, which
        // leaves room for the slows after hits.
        ASSERT_LT(tick_count, 60 * 60);
    }
    // Compared exactly, because the last step would normally overshoot; the progress has to be cut
    // to the course length.
    EXPECT_EQ(arena->progress_m(), 360.0);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(order, std::vector<std::string>{"runner stopped"});
    EXPECT_TRUE(arena->feedback_audio()->player(SprintFeedbackAudio::Cue::Finish)->is_playing());
    // More ticks after the end must neither finish the course again nor move it on.
    ticks(30);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(arena->progress_m(), 360.0);
    EXPECT_TRUE(arena->is_visible()) << "the course stays on screen after the finish";
    for (const SprintObstacle* o : arena->obstacles()) {
        EXPECT_TRUE(o->resolved());
    }
}

// The cue follows the nearest obstacle not yet judged while it lies 3.5 to 12 m ahead.
TEST_F(SprintArenaTest, TheCueAndTheJumpLineLabel) {
    arena->start_run(SprintArena::DEFAULT_COURSE_SEED, VIEWPORT);
    EXPECT_EQ(arena->jump_line_label()->text(), "▲  JUMP LINE  ▲")
        << "without the text service the word is English and the action its key";
    // Both lines are measured from the runner's ground position at 0.78 of the height, 998.4 px on
    // a 1280 px viewport. That puts the jump line at 948 and the track ground at 1036.4.
    EXPECT_DOUBLE_EQ(arena->get_jump_line_y(), 0.78 * 1280.0 - 50.4);
    EXPECT_DOUBLE_EQ(arena->get_track_ground_y(), 0.78 * 1280.0 + 38.0);
    EXPECT_DOUBLE_EQ(arena->jump_line_label()->position().y, arena->get_jump_line_y() - 35.0);
    // 24 - 12 = 12 m: the first step past 70 ticks (11.9 m) brings the hurdle within 12 m.
    ticks(70);
    EXPECT_FALSE(arena->cue_active());
    tick();
    EXPECT_TRUE(arena->cue_active());
    EXPECT_EQ(arena->cue_kind(), "HURDLE");
    EXPECT_TRUE(arena->obstacles()[0]->cue_active());
    EXPECT_EQ(arena->jump_line_label()->text(), "▲  JUMP LINE · SPRINT_CUE_JUMP  ▲");
    // The cue goes out at 20.5 m of progress, while the hurdle is not judged before 22.85 m. In
    // between it is still the nearest open obstacle, so the cue stays empty and does not skip
    // ahead to the block.
    while (arena->progress_m() <= 24.0 - 3.5) {
        tick();
    }
    EXPECT_FALSE(arena->cue_active());
    EXPECT_TRUE(arena->cue_kind().empty());
    // Runs on until the block comes within 12 m; by then the hurdle has been judged and no longer
    // holds the cue.
    while (arena->obstacles()[1]->course_distance_m() - arena->progress_m() > 12.0) {
        tick();
    }
    EXPECT_EQ(arena->cue_kind(), "BLOCK");
    EXPECT_EQ(arena->jump_line_label()->text(), "▲  JUMP LINE · SPRINT_CUE_MOVE  ▲");
    arena->clear_arena();
    EXPECT_FALSE(arena->jump_line_label()->is_visible());
}

// A press and release, given by how far and how long after the press the finger lifts, and whether
// that counts as a jump.
struct GestureCase {
    const char* what;
    engine::Vector2 release_offset;
    int64_t held_ms;
    bool jumps;
};

TEST_F(SprintArenaTest, TapsAndSidewaysDrags) {
    // Both limits are inclusive: a finger may move 14 px and stay down 320 ms and still jump.
    const GestureCase cases[] = {
        {"a still tap", {0.0, 0.0}, 100, true},  {"14 px away", {14.0, 0.0}, 100, true},
        {"15 px away", {15.0, 0.0}, 100, false}, {"held 320 ms", {0.0, 0.0}, 320, true},
        {"held 321 ms", {0.0, 0.0}, 321, false},
    };
    for (const GestureCase& c : cases) {
        // A fresh run for each case, so that a jump requested by the case before cannot count for
        // this one.
        arena->start_run(1, VIEWPORT);
        const engine::Vector2 at{300.0, 900.0};
        engine::InputEvent down = engine::InputEvent::touch(0, at, true);
        runner().unhandled_input(down);
        EXPECT_TRUE(down.is_handled()) << c.what;
        // The clock moves without a tick, so a requested jump is still waiting when it is checked
        // below.
        clock.advance_ms(c.held_ms);
        engine::InputEvent up = engine::InputEvent::touch(0, at + c.release_offset, false);
        runner().unhandled_input(up);
        EXPECT_EQ(runner().jump_requested(), c.jumps) << c.what;
    }
    // 18 px sideways and 15 px down starts the sideways gesture (18 >= 17.25); the target
    // follows 1.12 x the finger, and the release never jumps.
    arena->start_run(1, VIEWPORT);
    engine::InputEvent down = engine::InputEvent::touch(3, {300.0, 900.0}, true);
    runner().unhandled_input(down);
    engine::InputEvent other = engine::InputEvent::touch(4, {600.0, 900.0}, true);
    runner().unhandled_input(other);
    EXPECT_TRUE(other.is_handled()) << "a second finger is consumed, not tracked";
    engine::InputEvent drag = engine::InputEvent::drag(3, {318.0, 915.0}, {18.0, 15.0});
    runner().unhandled_input(drag);
    EXPECT_TRUE(runner().sideways_gesture());
    // The runner starts at 360, so 18 px of finger movement put the target at 360 + 20.16 =
    // 380.16.
    EXPECT_DOUBLE_EQ(runner().target_x(), 360.0 + 1.12 * 18.0);
    engine::InputEvent far = engine::InputEvent::drag(3, {900.0, 915.0}, {582.0, 0.0});
    runner().unhandled_input(far);
    // 600 px of finger movement would ask for 360 + 672 = 1032, which is cut to 628.
    EXPECT_DOUBLE_EQ(runner().target_x(), 720.0 - 92.0) << "kept 92 px from the edge";
    // The finger returns to where it went down and no time passes, so position and duration alone
    // would make the release a tap. The sideways gesture begun earlier is what keeps it from
    // jumping.
    engine::InputEvent back = engine::InputEvent::drag(3, {300.0, 900.0}, {-600.0, -15.0});
    runner().unhandled_input(back);
    engine::InputEvent up = engine::InputEvent::touch(3, {300.0, 900.0}, false);
    runner().unhandled_input(up);
    EXPECT_FALSE(runner().jump_requested());
    // A mostly vertical drag is no sideways gesture.
    engine::InputEvent down2 = engine::InputEvent::touch(5, {300.0, 900.0}, true);
    runner().unhandled_input(down2);
    // The 20 px sideways are more than the 18 px that were enough above, but 30 px down ask for
    // 1.15 x 30 = 34.5, so the direction rules it out.
    engine::InputEvent steep = engine::InputEvent::drag(5, {320.0, 930.0}, {20.0, 30.0});
    runner().unhandled_input(steep);
    EXPECT_FALSE(runner().sideways_gesture());
}

TEST_F(SprintArenaTest, TheRunnerSlidesToItsTargetWithinTheSideMargins) {
    arena->start_run(1, VIEWPORT);
    runner().set_target_x(arena->lane_centre_x(0));
    ticks(60);
    EXPECT_NEAR(runner().position().x, 200.0, 0.5);
    EXPECT_EQ(arena->nearest_lane(runner().position().x), 0);
    // The limit applies as soon as the target is set, so a far value is cut to the 92 px margin
    // before the runner moves at all.
    runner().set_target_x(-500.0);
    EXPECT_DOUBLE_EQ(runner().target_x(), 92.0);
    runner().set_target_x(2000.0);
    // The slide from the left margin to the right one is long enough to bring the runner up to
    // high speed. The peak must stay under the maximum yet pass 800, so a runner that is merely
    // slow fails too.
    double fastest = 0.0;
    for (int i = 0; i < 30; ++i) {
        tick();
        fastest = std::max(fastest, runner().velocity().x);
    }
    EXPECT_LE(fastest, SprintPlayer::MAX_HORIZONTAL_SPEED + 1e-9);
    EXPECT_GT(fastest, 800.0);
    EXPECT_LT(runner().visual()->rotation(), SprintRunnerVisual::MAX_LEAN + 1e-12);
}

}  // namespace
}  // namespace zenvar::test
