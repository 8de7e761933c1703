/*
 * Checks the path of one event through the router: observers, input hooks in the tree, the windows
 * stage, the controls stage, unhandled hooks in the tree, then the unhandled signal. Stages and
 * nodes write to one shared log, so a test states the expected path as a list of strings. Other
 * tests cover where a consumer ends that path, what pausing and app lifecycle events leave out,
 * and how queued events wait for the tree's next step.
 */
#include "engine/input/input_router.h"

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// A stage standing in for the interface layer: notes what it saw and consumes by rule.
class FakeStage : public GuiInputStage {
  public:
    // The log is kept by reference, so it must outlive the stage.
    FakeStage(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    // Returning true consumes the event. The entry is logged first, so a consumed event still
    // shows up. A modal stage takes everything, while consume_presses lets releases and drags pass
    // on.
    bool handle(InputEvent& event) override {
        log_.push_back(name_ + (event.is_cancelled() ? ":cancelled" : ""));
        return modal || (consume_presses && event.is_press());
    }
    bool modal = false;
    bool consume_presses = false;

  private:
    std::string name_;
    Log& log_;
};

// A gameplay or observer node that notes the hooks called on it.
class Recorder : public Node {
  public:
    Recorder(std::string name, Log& log) : Node(std::move(name)), log_(log) {}
    void input(InputEvent&) override { log_.push_back(name() + ".input"); }
    // A node consumes by setting the handled flag on the event, unlike a stage, which answers
    // through its return value.
    void unhandled_input(InputEvent& event) override {
        log_.push_back(name() + ".unhandled");
        if (consume) {
            event.set_handled();
        }
    }
    bool consume = false;

  private:
    Log& log_;
};

class InputRouterTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, which this list relies on: clock before the tree
    // that takes it, and log before the stages that refer to it. The router is handed over to the
    // tree as a service, and the fixture keeps a plain pointer to it.
    InputRouterTest() : tree(clock), windows("windows", log), controls("controls", log) {
        router = tree.add_service(std::make_unique<InputRouter>());
        router->set_windows_stage(&windows);
        router->set_controls_stage(&controls);
    }

    ManualClock clock;
    SceneTree tree;
    Log log;
    FakeStage windows;
    FakeStage controls;
    InputRouter* router = nullptr;
};

TEST_F(InputRouterTest, StagesRunInOrderAndTreeWalksGoInReverse) {
    // The player is a child of world, and hud is a later sibling of world. Walking in reverse
    // visits the last sibling first and children before their parent, which gives hud, player,
    // world.
    auto* world = tree.root()->make_child<Recorder>("world", log);
    world->make_child<Recorder>("player", log);
    tree.root()->make_child<Recorder>("hud", log);
    router->observed.connect([&](InputEvent&) { log.push_back("observer"); });
    router->unhandled.connect([&](InputEvent&) { log.push_back("unhandled-signal"); });

    InputEvent tap = InputEvent::touch(0, {10, 20}, true);
    // Nobody consumes the tap, so it reaches the last signal and dispatch returns false.
    EXPECT_FALSE(router->dispatch(tap));
    EXPECT_EQ(log,
              (Log{"observer", "hud.input", "player.input", "world.input", "windows", "controls",
                   "hud.unhandled", "player.unhandled", "world.unhandled", "unhandled-signal"}));
}

TEST_F(InputRouterTest, FirstConsumerStopsTheEvent) {
    auto* player = tree.root()->make_child<Recorder>("player", log);
    // This node consumes only in its unhandled hook, so its input hook does not stop the event.
    tree.root()->make_child<Recorder>("hud", log)->consume = true;

    controls.consume_presses = true;
    InputEvent press = InputEvent::touch(0, {1, 1}, true);
    EXPECT_TRUE(router->dispatch(press));
    EXPECT_TRUE(press.is_handled());
    // The controls stage took the press, so no unhandled hook ran after it.
    EXPECT_EQ(log.back(), "controls");

    log.clear();
    // A drag is not a press, so the controls stage lets it through. The hud, added last, is then
    // asked first and consumes it before the player's unhandled hook.
    InputEvent drag = InputEvent::drag(0, {2, 2}, {1, 1});
    EXPECT_TRUE(router->dispatch(drag));
    EXPECT_EQ(log, (Log{"hud.input", "player.input", "windows", "controls", "hud.unhandled"}));
    (void)player;
}

TEST_F(InputRouterTest, ModalWindowBlocksControlsAndGameplay) {
    tree.root()->make_child<Recorder>("player", log);
    windows.modal = true;
    // Input hooks run ahead of the windows stage, so the player still logs one entry for each
    // event; the controls stage and the unhandled hook are not reached.
    for (InputEvent e : {InputEvent::touch(0, {5, 5}, true), InputEvent::back(),
                         InputEvent::key(SDLK_LEFT, true)}) {
        log.clear();
        EXPECT_TRUE(router->dispatch(e));
        EXPECT_EQ(log, (Log{"player.input", "windows"}));
    }
    // Keys still drive the action map while a window holds the screen.
    EXPECT_TRUE(router->is_action_pressed("move_left"));
}

TEST_F(InputRouterTest, ObserverCancelsAReleaseBeforeControlsSeeIt) {
    // Observers receive the event by reference, so the cancelled mark set here travels on to both
    // stages.
    router->observed.connect([](InputEvent& e) {
        if (e.is_release()) {
            e.set_cancelled();
        }
    });
    InputEvent release = InputEvent::touch(0, {5, 5}, false);
    router->dispatch(release);
    EXPECT_EQ(log, (Log{"windows:cancelled", "controls:cancelled"}));

    // Presses and drags cannot be cancelled.
    InputEvent press = InputEvent::touch(0, {5, 5}, true);
    press.set_cancelled();
    EXPECT_FALSE(press.is_cancelled());
    InputEvent left_up =
        InputEvent::mouse_button(InputEvent::MouseButtonIndex::Left, {1, 1}, false);
    left_up.set_cancelled();
    EXPECT_TRUE(left_up.is_cancelled());
    // A wheel event is refused even with pressed set to false, where the left button's release
    // above was accepted.
    InputEvent wheel =
        InputEvent::mouse_button(InputEvent::MouseButtonIndex::WheelDown, {1, 1}, false);
    wheel.set_cancelled();
    EXPECT_FALSE(wheel.is_cancelled());
    InputEvent drag = InputEvent::drag(0, {1, 1}, {0, 1});
    drag.set_cancelled();
    EXPECT_FALSE(drag.is_cancelled());
}

TEST_F(InputRouterTest, ObserverMarkingHandledStopsEverythingAfter) {
    // Observers come first, so marking the event handled here skips even the input hooks.
    router->observed.connect([](InputEvent& e) { e.set_handled(); });
    tree.root()->make_child<Recorder>("player", log);
    InputEvent tap = InputEvent::touch(0, {5, 5}, true);
    EXPECT_TRUE(router->dispatch(tap));
    EXPECT_TRUE(log.empty());
}

TEST_F(InputRouterTest, PausedNodesAreSkippedButAlwaysNodesGetInput) {
    tree.root()->make_child<Recorder>("game", log);
    auto* menu = tree.root()->make_child<Recorder>("menu", log);
    menu->set_pause_mode(Node::PauseMode::Always);
    tree.set_paused(true);
    InputEvent tap = InputEvent::touch(0, {5, 5}, true);
    // The paused game node misses both tree walks. The two stages are not nodes, so pausing the
    // tree does not silence them.
    router->dispatch(tap);
    EXPECT_EQ(log, (Log{"menu.input", "windows", "controls", "menu.unhandled"}));
}

TEST_F(InputRouterTest, LifecycleReachesObserversAndSignalOnly) {
    tree.root()->make_child<Recorder>("player", log);
    std::vector<InputEvent::LifecycleKind> kinds;
    router->lifecycle.connect([&](InputEvent::LifecycleKind k) { kinds.push_back(k); });
    // Hold a key first, so that the switch to the background has something to drop.
    InputEvent down = InputEvent::key(SDLK_d, true);
    router->dispatch(down);
    ASSERT_TRUE(router->is_action_pressed("move_right"));
    log.clear();

    InputEvent bg = InputEvent::app_lifecycle(InputEvent::LifecycleKind::Background);
    router->dispatch(bg);
    // Only the input hook logs the event; neither stage nor the unhandled hook sees it.
    EXPECT_EQ(log, (Log{"player.input"}));
    EXPECT_EQ(kinds, (std::vector{InputEvent::LifecycleKind::Background}));
    // Held keys are dropped: their releases will not come.
    EXPECT_FALSE(router->is_action_pressed("move_right"));
}

TEST_F(InputRouterTest, QueuedEventsDispatchAtFrameStartBeforePhysics) {
    // Samples the router from inside the physics step, which shows what gameplay code would read
    // at that moment.
    class Steer : public Node {
      public:
        explicit Steer(InputRouter* r) : router_(r) {}
        void physics_process(double) override {
            axis.push_back(router_->get_axis("move_left", "move_right"));
            just.push_back(router_->is_action_just_pressed("move_right"));
        }
        std::vector<double> axis;
        std::vector<bool> just;

      private:
        InputRouter* router_;
    };
    auto* steer = tree.root()->make_child<Steer>(router);
    // push_event only queues: the count stays at 1 until the tree steps.
    router->push_event(InputEvent::key(SDLK_RIGHT, true));
    EXPECT_EQ(router->queued_event_count(), 1u);
    // The first step dispatches the press before physics runs, so that step already reads axis 1.0
    // and just-pressed true. The second still reads 1.0, but the edge has expired. The third
    // dispatches the release and reads 0.0.
    tree.step(SceneTree::PHYSICS_STEP_S);
    tree.step(SceneTree::PHYSICS_STEP_S);
    router->push_event(InputEvent::key(SDLK_RIGHT, false));
    tree.step(SceneTree::PHYSICS_STEP_S);
    EXPECT_EQ(steer->axis, (std::vector<double>{1.0, 1.0, 0.0}));
    EXPECT_EQ(steer->just, (std::vector<bool>{true, false, false}));
    // No step has started since the release was dispatched, so its edge can still be read.
    EXPECT_TRUE(router->input_map().is_action_just_released("move_right"));
}

TEST_F(InputRouterTest, RemovingAStageStopsCallingIt) {
    // A null stage is skipped, and the event goes on to the controls stage.
    router->set_windows_stage(nullptr);
    InputEvent tap = InputEvent::touch(0, {1, 1}, true);
    router->dispatch(tap);
    EXPECT_EQ(log, (Log{"controls"}));
}

}  // namespace
}  // namespace engine
