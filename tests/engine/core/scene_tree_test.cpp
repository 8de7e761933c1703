/*
 * Drives the frame loop by hand with step(delta) and checks what one call does: physics steps
 * first, then process, timers, tweens, deferred calls and the drawn signal. The tree tests make
 * their own ManualClock and SceneTree, with the clock declared first so that it outlives the tree.
 * They never advance that clock, because frame time comes from the delta passed to step(). The
 * last two tests check the clocks alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "tests/engine/core/recording_node.h"

namespace engine {
namespace {

using testing::RecordingNode;

constexpr double FRAME_S = 1.0 / 60.0;

TEST(SceneTreeTest, OneFrameRunsItsPhasesInOrder) {
    std::vector<std::string> log;
    ManualClock clock;
    SceneTree tree(clock);
    tree.root()->make_child<RecordingNode>("N", &log);
    // Drops the hooks logged while the node was added, so that the list holds only what the frame
    // writes.
    log.clear();
    tree.frame_started.connect([&] {
        log.push_back("frame_started");
        // Queued in the first phase, yet expected after timers and tweens: the end of the frame
        // decides when a deferred call runs, not the moment it was queued.
        tree.call_deferred([&] { log.push_back("deferred"); });
    });
    tree.physics_frame.connect([&] { log.push_back("physics_frame"); });
    tree.process_frame.connect([&] { log.push_back("process_frame"); });
    tree.frame_drawn.connect([&] { log.push_back("frame_drawn"); });
    // A wait of zero still leaves time to connect. The timer fires in the timer phase of the next
    // step(), not inside create_timer().
    tree.create_timer(0.0)->timeout.connect([&] { log.push_back("timer"); });
    tree.create_tween()->tween_callback([&] { log.push_back("tween"); });

    tree.step(FRAME_S);
    EXPECT_EQ(log, (std::vector<std::string>{"frame_started", "physics_frame", "N:physics",
                                             "process_frame", "N:process", "timer", "tween",
                                             "deferred", "frame_drawn"}));
    EXPECT_EQ(tree.frame_count(), 1u);
    EXPECT_EQ(tree.physics_frame_count(), 1u);
}

TEST(SceneTreeTest, PhysicsStepsAreFixedAndCatchUpWithACap) {
    struct Case {
        double frame_s;
        int frames;
        uint64_t expected_steps;
    };
    // Unused time carries over between frames: ten frames of 1/120 s make 5 steps, and 144 frames
    // of 1/144 s make 60. The exact counts also demand that rounding in the running sum does not
    // lose a step at a boundary.
    const Case cases[] = {
        {1.0 / 60.0, 600, 600},  // exactly one step a frame, no drift over ten seconds
        {1.0 / 30.0, 10, 20},
        {1.0 / 120.0, 10, 5},
        {1.0 / 144.0, 144, 60},
        {0.0, 5, 0},
        {-1.0, 5, 0},  // a bad delta counts as none
        {std::numeric_limits<double>::infinity(), 5, 0},
        {std::numeric_limits<double>::quiet_NaN(), 5, 0},
        {1.0, 1, SceneTree::MAX_PHYSICS_STEPS_PER_FRAME},  // a long stall is not replayed
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        ManualClock clock;
        SceneTree tree(clock);
        auto* n = tree.root()->make_child<RecordingNode>("N", &log);
        for (int i = 0; i < c.frames; ++i) {
            tree.step(c.frame_s);
        }
        EXPECT_EQ(tree.physics_frame_count(), c.expected_steps) << c.frame_s;
        if (c.expected_steps > 0) {
            EXPECT_EQ(n->last_physics_delta, SceneTree::PHYSICS_STEP_S);
        }
    }
}

TEST(SceneTreeTest, AStallDoesNotLeaveABacklogForTheNextFrame) {
    ManualClock clock;
    SceneTree tree(clock);
    // This frame reaches the cap and must drop the time it could not simulate. If that time were
    // kept, the next short frame would run more than its one step.
    tree.step(1.0);
    tree.step(1.0 / 60.0);
    EXPECT_EQ(tree.physics_frame_count(),
              static_cast<uint64_t>(SceneTree::MAX_PHYSICS_STEPS_PER_FRAME) + 1);
}

TEST(SceneTreeTest, DeferredCallsRunAtTheEndOfTheirFrameIncludingChainedOnes) {
    std::vector<std::string> log;
    ManualClock clock;
    SceneTree tree(clock);
    struct Asker : Node {
        std::vector<std::string>* log = nullptr;
        void process(double) override {
            tree()->call_deferred([this] {
                // The frame count is already 1 here, so the call runs inside the step that queued
                // it. The call queued from within it is picked up while the queue is still being
                // worked off, before frame_drawn.
                log->push_back("deferred " + std::to_string(tree()->frame_count()));
                tree()->call_deferred([this] { log->push_back("chained"); });
            });
            log->push_back("process");
        }
    };
    // Setting the pointer after the node was added is soon enough, because only process() uses it.
    tree.root()->make_child<Asker>()->log = &log;
    tree.frame_drawn.connect([&] { log.push_back("drawn"); });
    tree.step(FRAME_S);
    EXPECT_EQ(log, (std::vector<std::string>{"process", "deferred 1", "chained", "drawn"}));
}

TEST(SceneTreeTest, EndlesslyRequeuedDeferredCallsAreBoundedPerFrame) {
    ManualClock clock;
    SceneTree tree(clock);
    int calls = 0;
    std::function<void()> again = [&] {
        ++calls;
        tree.call_deferred(again);
    };
    // Each round holds a single call that queues itself again, so the number of calls equals the
    // number of rounds. The call left over at the limit is kept and starts the next frame's
    // rounds, which is why the second step adds the same number.
    tree.call_deferred(again);
    tree.step(FRAME_S);
    EXPECT_EQ(calls, SceneTree::MAX_DEFERRED_ROUNDS);
    tree.step(FRAME_S);
    EXPECT_EQ(calls, 2 * SceneTree::MAX_DEFERRED_ROUNDS);
}

TEST(SceneTreeTest, DeferredCallsWithAnOwnerAreSkippedOnceItIsGone) {
    ManualClock clock;
    SceneTree tree(clock);
    Node* a = tree.root()->make_child<Node>("A");
    int calls = 0;
    tree.call_deferred(a, [&] { ++calls; });
    // Removing a child hands its ownership to the caller. Resetting that pointer then destroys the
    // node while the call is still queued.
    std::unique_ptr<Node> gone = tree.root()->remove_child(a);
    gone.reset();
    tree.step(FRAME_S);
    EXPECT_EQ(calls, 0);
}

TEST(SceneTreeTest, QuitRecordsTheExitCode) {
    ManualClock clock;
    SceneTree tree(clock);
    EXPECT_FALSE(tree.quit_requested());
    tree.quit(3);
    EXPECT_TRUE(tree.quit_requested());
    EXPECT_EQ(tree.exit_code(), 3);
}

TEST(SceneTreeTest, DestroyingTheTreeRunsExitHooks) {
    ManualClock clock;
    std::vector<std::string> log;
    {
        SceneTree tree(clock);
        // B is a child of A, so the expected list shows a child leaving before its parent. The log
        // lives outside the block because the hooks write to it while the tree is being destroyed.
        tree.root()->make_child<RecordingNode>("A", &log)->make_child<RecordingNode>("B", &log);
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"B:exit", "A:exit"}));
}

TEST(ClockTest, ManualClockMovesOnlyWhenDriven) {
    ManualClock clock(1'700'000'000'000);
    EXPECT_EQ(clock.monotonic_us(), 0);
    EXPECT_EQ(clock.unix_ms(), 1'700'000'000'000);
    clock.advance_us(1500);
    clock.advance_ms(2);
    clock.advance_us(-100000);  // never backwards
    // 1500 us plus 2 ms is 3500 us, which is cut to 3 whole milliseconds. The Unix time has moved
    // by the same 3 ms.
    EXPECT_EQ(clock.monotonic_us(), 3500);
    EXPECT_EQ(clock.monotonic_ms(), 3);
    EXPECT_EQ(clock.unix_ms(), 1'700'000'000'003);
    clock.advance_seconds(0.25);
    EXPECT_EQ(clock.monotonic_us(), 253500);
    clock.set_unix_ms(1000);
    EXPECT_DOUBLE_EQ(clock.unix_seconds(), 1.0);
    EXPECT_EQ(clock.monotonic_us(), 253500) << "the device clock changing does not move monotonic";
}

TEST(ClockTest, SystemClockIsMonotonicAndNearTheWallClock) {
    SystemClock clock;
    const int64_t a = clock.monotonic_us();
    const int64_t b = clock.monotonic_us();
    EXPECT_GE(a, 0);
    EXPECT_GE(b, a);
    EXPECT_GT(clock.unix_ms(), 1'600'000'000'000);  // after 2020
    // The two calls read the wall clock at different moments, so the comparison allows a full
    // second between them.
    EXPECT_NEAR(clock.unix_seconds(), static_cast<double>(clock.unix_ms()) / 1000.0, 1.0);
}

}  // namespace
}  // namespace engine
