/*
 * Checks how key events and manual presses change the state of named actions, read back as
 * pressed, strength, axis and one-frame edges. Each test builds its own map from the default
 * bindings, so no held key leaks from one test into another. Events go in through process_event,
 * and begin_frame marks the point where the just-pressed and just-released edges expire. The last
 * test also matches events against an action without feeding them in, and edits the bindings while
 * running.
 */
#include "engine/input/input_map.h"

#include <gtest/gtest.h>

#include <SDL_keycode.h>

namespace engine {
namespace {

TEST(InputMap, DefaultBindingsCoverTheGameActions) {
    struct Case {
        const char* action;
        int32_t key;
    };
    // The left and right arrows appear twice because one key drives both a move action and a ui
    // action.
    const Case cases[] = {
        {"move_left", SDLK_LEFT},  {"move_left", SDLK_a},  {"move_right", SDLK_RIGHT},
        {"move_right", SDLK_d},    {"ui_up", SDLK_UP},     {"ui_up", SDLK_w},
        {"ui_down", SDLK_DOWN},    {"ui_down", SDLK_s},    {"ui_accept", SDLK_RETURN},
        {"ui_accept", SDLK_SPACE}, {"ui_left", SDLK_LEFT}, {"ui_right", SDLK_RIGHT},
    };
    for (const Case& c : cases) {
        // A fresh map per row keeps the edges left by one row's release out of the next row.
        InputMap map = InputMap::with_default_actions();
        EXPECT_TRUE(map.process_event(InputEvent::key(c.key, true))) << c.action;
        EXPECT_TRUE(map.is_action_pressed(c.action)) << c.action;
        EXPECT_DOUBLE_EQ(map.get_action_strength(c.action), 1.0) << c.action;
        map.process_event(InputEvent::key(c.key, false));
        EXPECT_FALSE(map.is_action_pressed(c.action)) << c.action;
    }
    InputMap map = InputMap::with_default_actions();
    // A key bound to no action makes process_event return false.
    EXPECT_FALSE(map.process_event(InputEvent::key(SDLK_q, true)));
}

TEST(InputMap, AxisIsPositiveMinusNegative) {
    InputMap map = InputMap::with_default_actions();
    EXPECT_DOUBLE_EQ(map.get_axis("move_left", "move_right"), 0.0);
    map.process_event(InputEvent::key(SDLK_a, true));
    // Only the negative side is held: 0.0 - 1.0 = -1.0.
    EXPECT_DOUBLE_EQ(map.get_axis("move_left", "move_right"), -1.0);
    map.process_event(InputEvent::key(SDLK_RIGHT, true));
    // Opposite keys cancel, 1.0 - 1.0 = 0.0; the later key does not win.
    EXPECT_DOUBLE_EQ(map.get_axis("move_left", "move_right"), 0.0);
    map.process_event(InputEvent::key(SDLK_a, false));
    EXPECT_DOUBLE_EQ(map.get_axis("move_left", "move_right"), 1.0);
}

TEST(InputMap, TwoKeysOfOneActionReleaseOnlyWhenBothAreUp) {
    InputMap map = InputMap::with_default_actions();
    map.process_event(InputEvent::key(SDLK_LEFT, true));
    map.process_event(InputEvent::key(SDLK_a, true));
    // A is still down here, so a single flag cleared by any release would fail the next check.
    map.process_event(InputEvent::key(SDLK_LEFT, false));
    EXPECT_TRUE(map.is_action_pressed("move_left"));
    map.process_event(InputEvent::key(SDLK_a, false));
    EXPECT_FALSE(map.is_action_pressed("move_left"));
}

TEST(InputMap, ManualPressCarriesAStrength) {
    InputMap map = InputMap::with_default_actions();
    map.action_press("move_right", 0.4);
    EXPECT_DOUBLE_EQ(map.get_action_strength("move_right"), 0.4);
    EXPECT_DOUBLE_EQ(map.get_axis("move_left", "move_right"), 0.4);
    // Strength is capped at 1.0, so 7.0 reads back as 1.0.
    map.action_press("move_right", 7.0);
    EXPECT_DOUBLE_EQ(map.get_action_strength("move_right"), 1.0);
    map.action_release("move_right");
    EXPECT_FALSE(map.is_action_pressed("move_right"));
    map.action_press("no_such_action");
    EXPECT_DOUBLE_EQ(map.get_action_strength("no_such_action"), 0.0);
}

TEST(InputMap, JustPressedHoldsForOneFrameAndEchoesChangeNothing) {
    InputMap map = InputMap::with_default_actions();
    map.begin_frame();
    map.process_event(InputEvent::key(SDLK_UP, true));
    EXPECT_TRUE(map.is_action_just_pressed("ui_up"));
    map.begin_frame();
    EXPECT_FALSE(map.is_action_just_pressed("ui_up"));
    // The third argument marks a key repeat. The event still counts as belonging to an action, so
    // the result is true, but it raises no new press edge.
    EXPECT_TRUE(map.process_event(InputEvent::key(SDLK_UP, true, true)));
    EXPECT_FALSE(map.is_action_just_pressed("ui_up"));
    map.process_event(InputEvent::key(SDLK_UP, false));
    EXPECT_TRUE(map.is_action_just_released("ui_up"));
    map.begin_frame();
    EXPECT_FALSE(map.is_action_just_released("ui_up"));

    // Down and up between two polls: the press is still seen once.
    map.process_event(InputEvent::key(SDLK_UP, true));
    map.process_event(InputEvent::key(SDLK_UP, false));
    EXPECT_TRUE(map.is_action_just_pressed("ui_up"));
    EXPECT_TRUE(map.is_action_just_released("ui_up"));
    EXPECT_FALSE(map.is_action_pressed("ui_up"));
    map.begin_frame();
    EXPECT_FALSE(map.is_action_just_pressed("ui_up"));
}

TEST(InputMap, EventMatchingAndRebinding) {
    InputMap map = InputMap::with_default_actions();
    // Matching reads the event alone, as nothing has gone through process_event yet. A first press
    // matches; a repeat or a release does not.
    EXPECT_TRUE(map.event_is_action_pressed(InputEvent::key(SDLK_SPACE, true), "ui_accept"));
    EXPECT_FALSE(map.event_is_action_pressed(InputEvent::key(SDLK_SPACE, true, true), "ui_accept"));
    EXPECT_FALSE(map.event_is_action_pressed(InputEvent::key(SDLK_SPACE, false), "ui_accept"));
    EXPECT_FALSE(map.event_is_action(InputEvent::touch(0, {}, true), "ui_accept"));
    map.add_action("jump");
    map.action_add_key("jump", SDLK_j);
    // Binding the same key twice must leave one entry.
    map.action_add_key("jump", SDLK_j);
    EXPECT_EQ(map.action_keys("jump").size(), 1u);
    map.process_event(InputEvent::key(SDLK_j, true));
    EXPECT_TRUE(map.is_action_pressed("jump"));
    // J is still held, so erasing the action has to drop its pressed state without waiting for a
    // release.
    map.erase_action("jump");
    EXPECT_FALSE(map.has_action("jump"));
    EXPECT_FALSE(map.is_action_pressed("jump"));
}

}  // namespace
}  // namespace engine
