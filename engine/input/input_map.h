#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

// Named input actions bound to keys, with a strength from 0 to 1 each. Key events feed it
// (through the router, whatever stage consumes them); touch steering can press an action
// by hand with a strength. An action's strength is the largest of its held keys (1 each)
// and its manual press.
class InputMap {
  public:
    // The game's actions and their desktop keys: move_left (Left, A), move_right (Right, D),
    // ui_left (Left), ui_right (Right), ui_up (Up, W), ui_down (Down, S), ui_accept
    // (Return, keypad Enter, Space).
    static InputMap with_default_actions();

    void add_action(const std::string& action);
    bool has_action(std::string_view action) const;
    void erase_action(std::string_view action);
    void action_add_key(const std::string& action, int32_t keycode);
    std::vector<int32_t> action_keys(std::string_view action) const;

    // Updates held keys from a key event (echoes are ignored) and returns whether the event
    // belongs to any action. Other events are ignored.
    bool process_event(const InputEvent& event);
    // Whether event is a key event bound to action; the _pressed form wants a fresh press.
    bool event_is_action(const InputEvent& event, std::string_view action) const;
    bool event_is_action_pressed(const InputEvent& event, std::string_view action) const;

    void action_press(std::string_view action, double strength = 1.0);
    void action_release(std::string_view action);
    // Drops every held key and manual press, e.g. when the window loses focus and the
    // key releases will never arrive.
    void release_all();

    // Marks the start of a frame: "just pressed" and "just released" refer to changes
    // that happened since the previous call. A press and release within one frame reads as
    // both, so a quick tap is never lost between two polls.
    void begin_frame();

    bool is_action_pressed(std::string_view action) const;
    bool is_action_just_pressed(std::string_view action) const;
    bool is_action_just_released(std::string_view action) const;
    double get_action_strength(std::string_view action) const;
    // strength(positive) - strength(negative), in -1..1.
    double get_axis(std::string_view negative_action, std::string_view positive_action) const;

  private:
    struct Action {
        std::vector<int32_t> keys;
        std::set<int32_t> held_keys;
        double manual_strength = 0.0;
        uint64_t pressed_frame = 0;
        uint64_t released_frame = 0;
        bool was_pressed = false;
    };
    Action* find(std::string_view action);
    const Action* find(std::string_view action) const;
    static double strength_of(const Action& action);
    void note_change(Action& action);

    std::map<std::string, Action, std::less<>> actions_;
    uint64_t frame_ = 1;
};

}  // namespace engine
