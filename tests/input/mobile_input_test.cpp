/*
 * Sends touches, mouse events and keyboard actions through a real InputRouter and checks the
 * horizontal axis that MobileInput makes of them, from -1 for left to 1 for right. Touch and mouse
 * events arrive by dispatch, while keyboard actions are set directly on the router's input map.
 * The axis is read on demand after each event, so no test has to step the tree.
 */
#include "src/input/mobile_input.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/input/input_router.h"

namespace zenvar {
namespace {

using engine::InputEvent;

struct InputScene {
    InputScene() {
        router = tree.add_service(std::make_unique<engine::InputRouter>());
        // The keyboard test presses move_left and move_right, which come from these default
        // actions.
        router->input_map() = engine::InputMap::with_default_actions();
        input = tree.root()->make_child<MobileInput>();
        input->set_enabled(true);
    }
    // Takes a copy, so a caller cannot see whether its own event was handled. A test that asks for
    // this dispatches a named event itself.
    void send(InputEvent e) { router->dispatch(e); }
    engine::ManualClock clock;
    engine::SceneTree tree{clock};
    engine::InputRouter* router = nullptr;
    MobileInput* input = nullptr;
};

TEST(MobileInput, FingersCountPerHalfAndCancelOut) {
    InputScene s;
    EXPECT_EQ(s.input->get_horizontal_axis(), 0.0);
    s.send(InputEvent::touch(0, {100, 600}, true));
    EXPECT_EQ(s.input->get_horizontal_axis(), -1.0);
    s.send(InputEvent::touch(1, {600, 600}, true));
    EXPECT_EQ(s.input->get_horizontal_axis(), 0.0);  // one on each side
    s.send(InputEvent::touch(2, {360, 600}, true));  // the middle counts as right
    EXPECT_EQ(s.input->get_horizontal_axis(), 1.0);
    s.send(InputEvent::touch(1, {600, 600}, false));
    s.send(InputEvent::touch(2, {360, 600}, false));
    EXPECT_EQ(s.input->get_horizontal_axis(), -1.0);    // lifting turns it at once
    // No finger goes down or up here: the drag alone must move finger 0 from the left count to the
    // right one.
    s.send(InputEvent::drag(0, {500, 600}, {400, 0}));  // sliding across the middle
    EXPECT_EQ(s.input->get_horizontal_axis(), 1.0);
    s.send(InputEvent::touch(0, {500, 600}, false));
    EXPECT_EQ(s.input->touch_count(), 0u);
}

// Action strengths add up with their signs, -1.0 + 0.5 = -0.5, and the finger on the right adds
// nothing while a key is held. Once the keys are released the finger, still down, steers again
// without a new touch.
TEST(MobileInput, KeyboardActionsOverrideFingers) {
    InputScene s;
    s.send(InputEvent::touch(0, {600, 600}, true));
    s.router->input_map().action_press("move_left", 1.0);
    EXPECT_EQ(s.input->get_horizontal_axis(), -1.0);
    s.router->input_map().action_press("move_right", 0.5);
    EXPECT_EQ(s.input->get_horizontal_axis(), -0.5);
    s.router->input_map().release_all();
    EXPECT_EQ(s.input->get_horizontal_axis(), 1.0);
}

TEST(MobileInput, DisabledTakesNothingAndClearForgetsFingers) {
    InputScene s;
    s.send(InputEvent::touch(0, {600, 600}, true));
    s.input->set_enabled(false);
    EXPECT_EQ(s.input->get_horizontal_axis(), 0.0);
    // Without this the finger from before would still be counted after enabling again, and the
    // axis would read 1.0.
    s.input->clear();
    InputEvent down = InputEvent::touch(1, {100, 600}, true);
    s.router->dispatch(down);
    EXPECT_FALSE(down.is_handled());
    s.input->set_enabled(true);
    EXPECT_EQ(s.input->get_horizontal_axis(), 0.0);
    EXPECT_EQ(s.input->touch_count(), 0u);
}

// On a desktop the held left mouse button steers like one finger; the platform reports a
// finger only as a touch, so a press never counts twice.
TEST(MobileInput, TheHeldLeftMouseButtonSteersLikeOneFinger) {
    using Button = InputEvent::MouseButtonIndex;
    InputScene s;
    // The last argument holds the pressed buttons: 0 for none, 1 for the left one.
    s.send(InputEvent::mouse_motion({100, 600}, {0, 0}, 0));  // hovering steers nothing
    EXPECT_EQ(s.input->get_horizontal_axis(), 0.0);
    s.send(InputEvent::mouse_button(Button::Right, {100, 600}, true));
    EXPECT_EQ(s.input->get_horizontal_axis(), 0.0);
    s.send(InputEvent::mouse_button(Button::Left, {100, 600}, true));
    EXPECT_EQ(s.input->get_horizontal_axis(), -1.0);
    s.send(InputEvent::mouse_motion({600, 600}, {500, 0}, 1));  // dragged to the right half
    EXPECT_EQ(s.input->get_horizontal_axis(), 1.0);
    s.send(InputEvent::touch(0, {100, 600}, true));  // a finger on the other side cancels out
    EXPECT_EQ(s.input->get_horizontal_axis(), 0.0);
    s.send(InputEvent::touch(0, {100, 600}, false));
    s.send(InputEvent::mouse_button(Button::Left, {600, 600}, false));
    EXPECT_EQ(s.input->get_horizontal_axis(), 0.0);
    EXPECT_EQ(s.input->touch_count(), 0u);
    // The pointer moves on after the release, which must not bring the mouse finger back.
    s.send(InputEvent::mouse_motion({100, 600}, {-500, 0}, 0));
    EXPECT_EQ(s.input->get_horizontal_axis(), 0.0);

    // A press made while disabled is not remembered, so enabling with the button still down steers
    // nothing.
    s.input->set_enabled(false);
    s.send(InputEvent::mouse_button(Button::Left, {100, 600}, true));
    s.input->set_enabled(true);
    EXPECT_EQ(s.input->get_horizontal_axis(), 0.0);
}

// Holds only if the observer runs before MobileInput gets the event and MobileInput leaves handled
// events alone.
TEST(MobileInput, TouchesConsumedEarlierNeverSteer) {
    InputScene s;
    // An observer that consumes every touch stands in for a button under the finger.
    s.router->observed.connect([](InputEvent& e) { e.set_handled(); });
    s.send(InputEvent::touch(0, {600, 600}, true));
    EXPECT_EQ(s.input->get_horizontal_axis(), 0.0);
}

}  // namespace
}  // namespace zenvar
