/*
 * Covers work driven by time: Timer nodes, timers from create_timer(), easing curves and tweens.
 * The fixture steps whole frames of 1/60 s, so durations turn into frame counts: 0.25 s is 15
 * frames and 0.5 s is 30. Tweens write through setter lambdas into local variables, which the
 * tests read between batches of frames. Values on the way are compared with a tolerance, but end
 * values exactly, because a tween must land on its target without rounding error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/ease.h"
#include "engine/core/math.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/core/tween.h"

namespace engine {
namespace {

constexpr double FRAME_S = 1.0 / 60.0;

class TimerTweenTest : public ::testing::Test {
  protected:
    ManualClock clock;
    SceneTree tree{clock};

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            tree.step(FRAME_S);
        }
    }
};

TEST_F(TimerTweenTest, OneShotTimerNodeFiresOnceAfterItsWaitTime) {
    auto* timer = tree.root()->make_child<Timer>();
    timer->set_wait_time(0.5);
    timer->set_one_shot(true);
    std::vector<uint64_t> fired;
    timer->timeout.connect([&] { fired.push_back(tree.frame_count()); });
    EXPECT_TRUE(timer->is_stopped());
    timer->start();
    frames(29);
    // One of the 30 frames is left. The tolerance absorbs the rounding from adding up 29 deltas.
    EXPECT_NEAR(timer->time_left(), 1.0 / 60.0, 1e-9);
    // Far more frames than needed, to show that a one-shot timer does not start over.
    frames(100);
    EXPECT_EQ(fired, (std::vector<uint64_t>{30}));
    EXPECT_TRUE(timer->is_stopped());
    EXPECT_EQ(timer->time_left(), 0.0);
}

TEST_F(TimerTweenTest, RepeatingAutostartTimerKeepsItsRhythmAndFollowsPause) {
    auto timer = std::make_unique<Timer>();
    timer->set_wait_time(0.25);
    // Set before add_child(), because entering the tree is what starts the timer; nothing here
    // calls start(). The slot is connected beforehand too, as the pointer is empty once it has
    // been moved.
    timer->set_autostart(true);
    std::vector<uint64_t> fired;
    timer->timeout.connect([&] { fired.push_back(tree.frame_count()); });
    tree.root()->add_child(std::move(timer));
    frames(45);
    EXPECT_EQ(fired, (std::vector<uint64_t>{15, 30, 45}));
    // The pause begins right after the third firing. It takes the frame count from 45 to 65
    // without moving the timer, so the next full 0.25 s ends in frame 65 + 15 = 80.
    tree.set_paused(true);
    frames(20);
    tree.set_paused(false);
    frames(15);
    EXPECT_EQ(fired, (std::vector<uint64_t>{15, 30, 45, 80}));
}

TEST_F(TimerTweenTest, TimerStopAndRestart) {
    auto* timer = tree.root()->make_child<Timer>();
    int fired = 0;
    timer->timeout.connect([&] { ++fired; });
    timer->start(0.1);
    frames(3);
    timer->stop();
    frames(20);
    EXPECT_EQ(fired, 0);
    // start(0.1) also stored the wait time, so start() without an argument uses 0.1 again. It
    // counts from the full time, not from what was left at stop(), and so needs six frames.
    timer->start();
    EXPECT_DOUBLE_EQ(timer->time_left(), 0.1);
    frames(6);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTweenTest, SceneTreeTimersFireOnceAndCanBeCancelled) {
    auto game = tree.create_timer(0.5);
    auto always = tree.create_timer(0.5, TimerMode::Always);
    auto cancelled = tree.create_timer(0.1);
    std::vector<std::string> fired;
    game->timeout.connect([&] { fired.push_back("game"); });
    always->timeout.connect([&] { fired.push_back("always"); });
    cancelled->timeout.connect([&] { fired.push_back("cancelled"); });
    cancelled->cancel();
    tree.set_paused(true);
    frames(30);
    EXPECT_EQ(fired, (std::vector<std::string>{"always"}));
    tree.set_paused(false);
    // The paused frames gave the game timer nothing, so it needs 30 of these. The other 30 show
    // that neither timer fires a second time.
    frames(60);
    EXPECT_EQ(fired, (std::vector<std::string>{"always", "game"}));
    EXPECT_TRUE(game->is_finished());
}

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndOutIsTheMirrorOfIn) {
    const Trans all[] = {Trans::Linear, Trans::Sine,    Trans::Quad,  Trans::Cubic,
                         Trans::Quart,  Trans::Quint,   Trans::Expo,  Trans::Circ,
                         Trans::Back,   Trans::Elastic, Trans::Bounce};
    for (Trans t : all) {
        for (Ease e : {Ease::In, Ease::Out, Ease::InOut, Ease::OutIn}) {
            // The ends must be exact for every curve, even for those whose plain formula only
            // comes close to 0 or 1. Progress outside 0..1 is held at the nearer end.
            EXPECT_EQ(ease_value(t, e, 0.0), 0.0);
            EXPECT_EQ(ease_value(t, e, 1.0), 1.0);
            EXPECT_EQ(ease_value(t, e, -3.0), 0.0);
            EXPECT_EQ(ease_value(t, e, 7.0), 1.0);
        }
        for (double x : {0.1, 0.3, 0.5, 0.8}) {
            // For Quad at 0.5 the mirror rule reads 1 - In(0.5) = 1 - 0.25 = 0.75, the value
            // checked below.
            EXPECT_NEAR(ease_value(t, Ease::Out, x), 1.0 - ease_value(t, Ease::In, 1.0 - x), 1e-12);
        }
        EXPECT_NEAR(ease_value(t, Ease::InOut, 0.5), 0.5, 1e-12);
    }
    EXPECT_NEAR(ease_value(Trans::Quad, Ease::In, 0.5), 0.25, 1e-15);
    EXPECT_NEAR(ease_value(Trans::Quad, Ease::Out, 0.5), 0.75, 1e-15);
    EXPECT_LT(ease_value(Trans::Back, Ease::In, 0.2), 0.0) << "Back pulls back first";
    EXPECT_GT(ease_value(Trans::Elastic, Ease::Out, 0.2), 1.0) << "Elastic overshoots";
}

TEST_F(TimerTweenTest, PropertyTweensInSequenceWithIntervalAndCallback) {
    double value = -1.0;
    std::vector<std::string> log;
    auto tw = tree.create_tween();
    tw->tween_property([&](double v) { value = v; }, 0.0, 10.0, 0.5);
    tw->tween_interval(0.25);
    tw->tween_callback([&] { log.push_back("callback " + std::to_string(tree.frame_count())); });
    tw->tween_property([&](double v) { value = v; }, 10.0, 20.0, 0.25).set_ease(Ease::In);
    tw->finished.connect([&] { log.push_back("finished " + std::to_string(tree.frame_count())); });

    // The first property takes frames 1 to 30, the interval 31 to 45 and the last property 46 to
    // 60. The callback runs in frame 45 itself: passing from one step to the next costs no extra
    // frame.
    frames(15);
    EXPECT_NEAR(value, 5.0, 1e-9) << "linear by default";
    frames(15);
    EXPECT_EQ(value, 10.0) << "the end value is exact";
    frames(15);
    EXPECT_EQ(value, 10.0) << "the interval holds";
    EXPECT_EQ(log, (std::vector<std::string>{"callback 45"}));
    EXPECT_TRUE(tw->is_running());
    frames(15);
    EXPECT_EQ(value, 20.0);
    EXPECT_EQ(log, (std::vector<std::string>{"callback 45", "finished 60"}));
    EXPECT_FALSE(tw->is_running());
}

TEST_F(TimerTweenTest, ParallelStepsAndChain) {
    double a = 0, b = 0, c = 0;
    auto tw = tree.create_tween();
    tw->tween_property([&](double v) { a = v; }, 0.0, 1.0, 0.5);
    // parallel() affects only the tweener added right after it: b joins the step of a, while c,
    // added without it, opens a new step.
    tw->parallel().tween_property([&](double v) { b = v; }, 0.0, 1.0, 0.25);
    tw->tween_property([&](double v) { c = v; }, 0.0, 1.0, 0.25);  // after both
    frames(15);
    EXPECT_NEAR(a, 0.5, 1e-9);
    EXPECT_EQ(b, 1.0);
    EXPECT_EQ(c, 0.0);
    frames(15);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(c, 0.0) << "the step ends with its longest tweener";
    frames(15);
    EXPECT_EQ(c, 1.0);

    double x = 0, y = 0, z = 0;
    auto par = tree.create_tween();
    // Turns the default around: tweeners now join the current step, and chain() is needed to open
    // a new one.
    par->set_parallel(true);
    par->tween_property([&](double v) { x = v; }, 0.0, 1.0, 0.25);
    // The delay counts toward the length of the step. With 0.25 s of waiting and 0.25 s of motion,
    // z cannot start before frame 30 is over.
    par->tween_property([&](double v) { y = v; }, 0.0, 1.0, 0.25).set_delay(0.25);
    par->chain().tween_property([&](double v) { z = v; }, 0.0, 1.0, 0.25);
    frames(15);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 0.0) << "delayed";
    frames(15);
    EXPECT_EQ(y, 1.0);
    EXPECT_EQ(z, 0.0);
    frames(15);
    EXPECT_EQ(z, 1.0);
}

TEST_F(TimerTweenTest, EasedAndVectorTweens) {
    double v = 0;
    Vector2 pos;
    auto tw = tree.create_tween();
    tw->set_parallel(true);
    tw->tween_property([&](double x) { v = x; }, 0.0, 100.0, 1.0)
        .set_trans(Trans::Quad)
        .set_ease(Ease::Out);
    tw->tween_property([&](const Vector2& p) { pos = p; }, Vector2{0, 0}, Vector2{10, -20}, 1.0);
    // Halfway through, Quad with Out gives 1 - 0.5 * 0.5 = 0.75, hence 75. The position keeps the
    // linear default and is at half its path, so a curve set on one tweener does not spread to its
    // neighbour.
    frames(30);
    EXPECT_NEAR(v, 75.0, 1e-9);
    EXPECT_NEAR(pos.x, 5.0, 1e-9);
    EXPECT_NEAR(pos.y, -10.0, 1e-9);
    frames(30);
    EXPECT_EQ(v, 100.0);
    EXPECT_EQ(pos, Vector2(10, -20));
}

TEST_F(TimerTweenTest, ATweenMadeDuringAFrameAppliesItsStartAtOnceAndCountsFromTheNext) {
    double value = -1.0;
    std::shared_ptr<Tween> tw;
    tree.process_frame.connect([&] {
        // process_frame is emitted in each frame. Without this guard a new tween would keep
        // setting the value back to its start.
        if (!tw) {
            tw = tree.create_tween();
            tw->tween_property([&](double v) { value = v; }, 0.0, 1.0, 2.0 / 60.0);
        }
    });
    // The tween is made before this frame's tween phase, yet the frame's time is not credited to
    // it. Only the start value 0 is applied; the next two frames bring 0.5 and 1.
    frames(1);
    EXPECT_EQ(value, 0.0);
    frames(1);
    EXPECT_NEAR(value, 0.5, 1e-9);
    frames(1);
    EXPECT_EQ(value, 1.0);
}

TEST_F(TimerTweenTest, KillStopsWithoutFinished) {
    double value = 0;
    bool finished = false;
    auto tw = tree.create_tween();
    tw->tween_property([&](double v) { value = v; }, 0.0, 1.0, 1.0);
    tw->tween_callback([&] { ADD_FAILURE() << "killed before this"; });
    tw->finished.connect([&] { finished = true; });
    frames(6);
    tw->kill();
    const double at_kill = value;
    // Two seconds, twice the length of the tween, so a killed tween that was still moving would
    // change the value or reach the callback.
    frames(120);
    EXPECT_EQ(value, at_kill);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(tw->is_running());
}

TEST_F(TimerTweenTest, CallbackMayKillItsTween) {
    int calls = 0;
    auto tw = tree.create_tween();
    // The lambda kills the tween that is calling it. Callbacks take no time, so the second one
    // would be due in the same frame; the tween has to notice the kill between the two.
    tw->tween_callback([&] {
        ++calls;
        tw->kill();
    });
    tw->tween_callback([&] { ++calls; });
    frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTweenTest, TweensFollowTheirOwnersPauseAndDieWithThem) {
    Node* game = tree.root()->make_child<Node>("Game");
    Node* ui = tree.root()->make_child<Node>("UI");
    ui->set_pause_mode(Node::PauseMode::Always);
    double g = 0, u = 0, free = 0;
    tree.create_tween(game)->tween_property([&](double v) { g = v; }, 0.0, 1.0, 0.5);
    tree.create_tween(ui)->tween_property([&](double v) { u = v; }, 0.0, 1.0, 0.5);
    auto unowned = tree.create_tween();
    // Without an owner there is no node to take a pause mode from, so it is set on the tween
    // itself.
    unowned->set_pause_mode(Node::PauseMode::Always);
    unowned->tween_property([&](double v) { free = v; }, 0.0, 1.0, 0.5);

    tree.set_paused(true);
    frames(15);
    EXPECT_EQ(g, 0.0);
    EXPECT_NEAR(u, 0.5, 1e-9);
    EXPECT_NEAR(free, 0.5, 1e-9);

    bool finished = false;
    auto doomed = tree.create_tween(game);
    // Not even the start value may reach this setter. No frame is stepped before the owner is
    // destroyed, so tween_property() must not call it on its own.
    doomed->tween_property([&](double) { ADD_FAILURE() << "owner is gone"; }, 0.0, 1.0, 1.0);
    doomed->finished.connect([&] { finished = true; });
    std::unique_ptr<Node> gone = tree.root()->remove_child(game);
    gone.reset();
    tree.set_paused(false);
    frames(60);
    // Losing the owner ends a tween the way kill() does: it stops running and finished is not
    // emitted.
    EXPECT_FALSE(doomed->is_running());
    EXPECT_FALSE(finished);
}

TEST_F(TimerTweenTest, AnOwnerOutsideTheTreeHoldsItsTween) {
    Node* n = tree.root()->make_child<Node>("N");
    double value = 0;
    tree.create_tween(n)->tween_property([&](double v) { value = v; }, 0.0, 1.0, 0.5);
    frames(15);
    std::unique_ptr<Node> held = tree.root()->remove_child(n);
    // The owner is out of the tree but alive in held, so the tween waits instead of dying. The 15
    // frames before gave one half, these 60 add nothing, and the 15 after the node returns give
    // the other half.
    frames(60);
    EXPECT_NEAR(value, 0.5, 1e-9);
    tree.root()->add_child(std::move(held));
    frames(15);
    EXPECT_EQ(value, 1.0);
}

}  // namespace
}  // namespace engine
