/*
 * Runs coroutines on a SceneTree and checks when they start, when they resume and what ends them.
 * A Task does nothing until spawn() hands it to the tree or its handle is resumed; it then runs to
 * its first unfinished wait. Signals resume a waiting task from inside emit(), while next_frame()
 * and wait_seconds() need step(), so some tests emit and others call frames(). A coroutine lambda
 * reads its captures from the lambda object, so the named flow lambdas must exist whenever their
 * task runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"

namespace engine {
namespace {

constexpr double FRAME_S = 1.0 / 60.0;

class TaskTest : public ::testing::Test {
  protected:
    std::vector<std::string> log;
    ManualClock clock;
    // Declared after the clock because it is built from it and has to be destroyed before it.
    SceneTree tree{clock};

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            tree.step(FRAME_S);
        }
    }
};

TEST_F(TaskTest, TasksAreLazyAndRunUntilTheFirstWaitWhenSpawned) {
    auto flow = [&]() -> Task<void> {
        log.push_back("start");
        co_await tree.next_frame();
        log.push_back("after frame");
    };
    Task<void> t = flow();
    EXPECT_TRUE(log.empty());
    tree.spawn(std::move(t));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_EQ(tree.running_task_count(), 1u);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "after frame"}));
    EXPECT_EQ(tree.running_task_count(), 0u);
}

TEST_F(TaskTest, NextFrameAwaitedDuringAFrameResumesInTheFollowingOne) {
    std::vector<uint64_t> frames_seen;
    auto flow = [&]() -> Task<void> {
        for (int i = 0; i < 3; ++i) {
            co_await tree.next_frame();
            frames_seen.push_back(tree.frame_count());
        }
    };
    frames(2);
    tree.call_deferred([&] { tree.spawn(flow()); });  // spawned at the end of frame 3
    frames(1);
    EXPECT_TRUE(frames_seen.empty());
    // The first wait began at the end of frame 3 and resumes in frame 4. Each later wait begins
    // inside a frame and resumes in the one after it, which gives 4, 5, 6. Frame 7 adds nothing,
    // as the loop is done.
    frames(4);
    EXPECT_EQ(frames_seen, (std::vector<uint64_t>{4, 5, 6}));
}

TEST_F(TaskTest, AwaitingSignalsReturnsTheEmittedArguments) {
    Signal<> bare;
    Signal<int> one;
    Signal<int, const std::string&> two;
    auto flow = [&]() -> Task<void> {
        co_await bare;
        log.push_back("bare");
        const int n = co_await next_emission(one);
        log.push_back("one " + std::to_string(n));
        auto [m, s] = co_await next_emission(two);
        log.push_back("two " + std::to_string(m) + s);
    };
    tree.spawn(flow());
    one.emit(1);  // not waited on yet: missed
    bare.emit();
    // The wait connects only when the task reaches it, which is why the earlier emission of 1 was
    // lost.
    EXPECT_EQ(one.connection_count(), 1u);
    one.emit(2);
    EXPECT_EQ(one.connection_count(), 0u) << "one-shot wait";
    two.emit(3, "x");
    // The task ended with the previous emission, so this one finds nobody waiting.
    two.emit(4, "y");
    EXPECT_EQ(log, (std::vector<std::string>{"bare", "one 2", "two 3x"}));
}

TEST_F(TaskTest, TaskFromKeepsTheLambdasCapturesAlive) {
    Signal<> go;
    // The lambda is a temporary that is gone at the end of this statement, while its body reads
    // text only after go is emitted. task_from() has to keep the closure alive, or that read would
    // touch a destroyed object.
    tree.spawn(task_from([this, &go, text = std::string(40, 'x')]() -> Task<void> {
        co_await go;
        log.push_back(text);
    }));
    go.emit();
    EXPECT_EQ(log, (std::vector<std::string>{std::string(40, 'x')}));
}

TEST_F(TaskTest, TwoTasksWaitingOnOneSignalBothResumeOnOneEmission) {
    Signal<int> s;
    int sum = 0;
    // The right side of += is evaluated first, so sum is read after the task resumes. The two
    // tasks therefore add 5 each instead of overwriting one another.
    auto waiter = [&]() -> Task<void> { sum += co_await s; };
    tree.spawn(waiter());
    tree.spawn(waiter());
    s.emit(5);
    EXPECT_EQ(sum, 10);
}

TEST_F(TaskTest, AwaitingAnotherTaskGivesItsValue) {
    Signal<> go;
    auto inner = [&](int base) -> Task<int> {
        co_await go;
        co_return base * 2;
    };
    auto immediate = []() -> Task<std::string> { co_return "now"; };
    auto outer = [&]() -> Task<void> {
        log.push_back(co_await immediate());
        const int v = co_await inner(21);
        log.push_back(std::to_string(v));
    };
    // immediate() finishes without waiting, so outer carries on inside spawn() until inner(21)
    // suspends. go.emit() then resumes inner, whose result 21 * 2 = 42 lets outer finish within
    // the same call.
    tree.spawn(outer());
    EXPECT_EQ(log, (std::vector<std::string>{"now"}));
    go.emit();
    EXPECT_EQ(log, (std::vector<std::string>{"now", "42"}));
}

TEST_F(TaskTest, WaitSecondsCountsFramesOfGameTimeAndStopsWhilePaused) {
    uint64_t resumed_at = 0;
    auto flow = [&]() -> Task<void> {
        co_await tree.wait_seconds(1.0);
        resumed_at = tree.frame_count();
    };
    tree.spawn(flow());
    // Half of the second passes here. The 100 paused frames raise frame_count() but add no game
    // time, and 30 more frames complete the wait: 30 + 100 + 30 = 160.
    frames(30);
    tree.set_paused(true);
    frames(100);
    EXPECT_EQ(resumed_at, 0u);
    tree.set_paused(false);
    frames(29);
    EXPECT_EQ(resumed_at, 0u);
    frames(1);
    EXPECT_EQ(resumed_at, 160u) << "60 unpaused frames of 1/60 s";
}

TEST_F(TaskTest, AlwaysTimersRunWhilePaused) {
    uint64_t resumed_at = 0;
    auto flow = [&]() -> Task<void> {
        co_await tree.wait_seconds(0.5, TimerMode::Always);
        resumed_at = tree.frame_count();
    };
    tree.set_paused(true);
    tree.spawn(flow());
    // frame_count() goes on while paused, so 0.5 s at 1/60 s a frame ends in frame 30.
    frames(30);
    EXPECT_EQ(resumed_at, 30u);
}

TEST_F(TaskTest, TimerWaitStartedInsideAFrameCountsFromTheNextFrame) {
    uint64_t resumed_at = 0;
    auto flow = [&]() -> Task<void> {
        co_await tree.next_frame();  // resumes in frame 1, before process
        // The rest of frame 1 is not credited to a timer started in it. Frames 2 and 3 supply the
        // 2/60 s; if frame 1 counted, the task would resume in frame 2.
        co_await tree.wait_seconds(2.0 / 60.0);
        resumed_at = tree.frame_count();
    };
    tree.spawn(flow());
    frames(3);
    EXPECT_EQ(resumed_at, 3u);
}

TEST_F(TaskTest, DestroyingAWaitingTaskCancelsItsWaits) {
    Signal<int> s;
    bool resumed = false;
    auto flow = [&]() -> Task<void> {
        co_await s;
        resumed = true;
    };
    auto frame_flow = [&]() -> Task<void> {
        co_await tree.next_frame();
        resumed = true;
    };
    auto timer_flow = [&]() -> Task<void> {
        co_await tree.wait_seconds(0.1);
        resumed = true;
    };
    // Started by hand, so that only the Task objects own them.
    {
        auto parent = [&]() -> Task<void> { co_await flow(); };
        // p owns the parent coroutine, which in turn holds the task from flow(). Leaving the block
        // must destroy both and with them the connection to s.
        Task<void> p = parent();
        p.handle().resume();  // start it without the tree owning it
        EXPECT_EQ(s.connection_count(), 1u);
    }
    EXPECT_EQ(s.connection_count(), 0u);
    s.emit(1);
    {
        Task<void> f = frame_flow();
        f.handle().resume();
        Task<void> t = timer_flow();
        t.handle().resume();
    }
    // Ten frames go past both the next frame and the 0.1 s timer, due in the sixth, so a wait left
    // behind by a destroyed task would show up here.
    frames(10);
    EXPECT_FALSE(resumed);
}

TEST_F(TaskTest, CancelledTasksNeverResumeAndAreDestroyedAtFrameEnd) {
    Signal<> s;
    bool resumed = false;
    auto flow = [&]() -> Task<void> {
        co_await s;
        resumed = true;
    };
    const SceneTree::TaskId id = tree.spawn(flow());
    // From here on the task cannot resume, but the coroutine itself is destroyed only at the end
    // of a frame, so the connection count is checked after frames(1). A second cancel has nothing
    // left to stop and returns false.
    EXPECT_TRUE(tree.cancel_task(id));
    EXPECT_FALSE(tree.cancel_task(id));
    s.emit();
    EXPECT_FALSE(resumed);
    frames(1);
    EXPECT_EQ(s.connection_count(), 0u) << "the coroutine is gone";
}

TEST_F(TaskTest, OwnedTasksStopWhenTheOwnerLeavesTheTree) {
    Signal<> s;
    int steps = 0;
    Node* screen = tree.root()->make_child<Node>("Screen");
    auto flow = [&]() -> Task<void> {
        // The loop has no end of its own, so the task stops only through its owner.
        while (true) {
            co_await s;
            ++steps;
        }
    };
    tree.spawn(flow(), screen);
    s.emit();
    // The node goes away while the next frame runs and takes the task with it. The emission after
    // that finds no waiter, which leaves steps at 1.
    screen->queue_free();
    frames(1);
    s.emit();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(tree.running_task_count(), 0u);
}

TEST_F(TaskTest, ATaskThatFreesItsOwnOwnerFinishesTheCurrentStepSafely) {
    Signal<> s;
    Node* screen = tree.root()->make_child<Node>("Screen");
    auto flow = [&]() -> Task<void> {
        co_await s;
        // Taking the owner out of the tree cancels the very task that is running this line. The
        // coroutine must not be destroyed under it: it continues to its next co_await and is never
        // resumed from there. The node is held by a local of the coroutine, so it lives until the
        // coroutine is destroyed.
        std::unique_ptr<Node> gone = tree.root()->remove_child(screen);
        log.push_back("still running");
        co_await s;
        log.push_back("never");
    };
    tree.spawn(flow(), screen);
    s.emit();
    s.emit();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"still running"}));
}

TEST_F(TaskTest, SignalDestroyedWhileAwaitedLeavesTheTaskWaitingSafely) {
    auto s = std::make_unique<Signal<>>();
    auto flow = [&]() -> Task<void> { co_await *s; };
    tree.spawn(flow());
    // Losing the signal neither resumes nor ends the task. It stays suspended and still counts as
    // running.
    s.reset();
    frames(1);
    EXPECT_EQ(tree.running_task_count(), 1u);
}

TEST_F(TaskTest, TreeDestroyedWithTasksWaitingOnItsNodes) {
    auto own_tree = std::make_unique<SceneTree>(clock);
    struct Emitter : Node {
        Signal<> fired;
    };
    auto* e = own_tree->root()->make_child<Emitter>();
    SceneTree* t = own_tree.get();
    auto flow = [e, t]() -> Task<void> {
        co_await e->fired;
        co_await t->next_frame();
    };
    own_tree->spawn(flow());
    // There is nothing to compare: the test passes if teardown completes. The task waits on a
    // signal that is a member of a node in the same tree, so the tree has to let go of both
    // without resuming the task or touching a destroyed signal.
    own_tree.reset();
}

}  // namespace
}  // namespace engine
