/*
 * Ties named actions to key codes and tracks how strongly each is held. Key events and the manual
 * press and release calls change an action's state, then note_change() stamps the current frame
 * when it goes from up to down or back. The "just" queries compare those stamps with frame_, so
 * they hold until the next begin_frame(). Queries on an unknown action give false, zero or an
 * empty list.
 */
#include "engine/input/input_map.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>

namespace engine {

InputMap InputMap::with_default_actions() {
    InputMap map;
    map.action_add_key("move_left", SDLK_LEFT);
    map.action_add_key("move_left", SDLK_a);
    map.action_add_key("move_right", SDLK_RIGHT);
    map.action_add_key("move_right", SDLK_d);
    // The arrow keys serve two actions each, so one press of Left drives both move_left and
    // ui_left.
    map.action_add_key("ui_left", SDLK_LEFT);
    map.action_add_key("ui_right", SDLK_RIGHT);
    map.action_add_key("ui_up", SDLK_UP);
    map.action_add_key("ui_up", SDLK_w);
    map.action_add_key("ui_down", SDLK_DOWN);
    map.action_add_key("ui_down", SDLK_s);
    map.action_add_key("ui_accept", SDLK_RETURN);
    map.action_add_key("ui_accept", SDLK_KP_ENTER);
    map.action_add_key("ui_accept", SDLK_SPACE);
    return map;
}

void InputMap::add_action(const std::string& action) {
    // An action that already exists keeps its keys and its state.
    actions_.try_emplace(action);
}

bool InputMap::has_action(std::string_view action) const {
    return find(action) != nullptr;
}

void InputMap::erase_action(std::string_view action) {
    if (auto it = actions_.find(action); it != actions_.end()) {
        actions_.erase(it);
    }
}

void InputMap::action_add_key(const std::string& action, int32_t keycode) {
    // Creates the action if needed, so add_action() is only required for one without keys.
    Action& a = actions_[action];
    if (std::find(a.keys.begin(), a.keys.end(), keycode) == a.keys.end()) {
        a.keys.push_back(keycode);
    }
}

std::vector<int32_t> InputMap::action_keys(std::string_view action) const {
    const Action* a = find(action);
    return a ? a->keys : std::vector<int32_t>{};
}

InputMap::Action* InputMap::find(std::string_view action) {
    auto it = actions_.find(action);
    return it == actions_.end() ? nullptr : &it->second;
}

const InputMap::Action* InputMap::find(std::string_view action) const {
    auto it = actions_.find(action);
    return it == actions_.end() ? nullptr : &it->second;
}

double InputMap::strength_of(const Action& action) {
    // A held key outranks the manual strength but does not erase it: with 0.4 set by hand, the
    // action reads 1.0 while a key is down and 0.4 after it goes up.
    return action.held_keys.empty() ? action.manual_strength : 1.0;
}

// Has to run after every change of held keys or manual strength. Only crossings of zero are
// stamped: with Left held, pressing A as well adds no second press, and letting go of one of them
// is no release.
void InputMap::note_change(Action& action) {
    const bool now = strength_of(action) > 0.0;
    if (now && !action.was_pressed) {
        action.pressed_frame = frame_;
    } else if (!now && action.was_pressed) {
        action.released_frame = frame_;
    }
    action.was_pressed = now;
}

bool InputMap::process_event(const InputEvent& event) {
    if (event.type != InputEvent::Type::Key) {
        return false;
    }
    bool matched = false;
    for (auto& [name, action] : actions_) {
        if (std::find(action.keys.begin(), action.keys.end(), event.keycode) == action.keys.end()) {
            continue;
        }
        // An echo still counts as a match for the caller, though it changes no state.
        matched = true;
        if (event.echo) {
            continue;
        }
        if (event.pressed) {
            action.held_keys.insert(event.keycode);
        } else {
            action.held_keys.erase(event.keycode);
        }
        // The loop goes on after a match because several actions may share the key.
        note_change(action);
    }
    return matched;
}

bool InputMap::event_is_action(const InputEvent& event, std::string_view action) const {
    const Action* a = find(action);
    return a && event.type == InputEvent::Type::Key &&
           std::find(a->keys.begin(), a->keys.end(), event.keycode) != a->keys.end();
}

bool InputMap::event_is_action_pressed(const InputEvent& event, std::string_view action) const {
    // Judges the event alone, not the held state, so repeats from a held key do not trigger it
    // again.
    return event.pressed && !event.echo && event_is_action(event, action);
}

void InputMap::action_press(std::string_view action, double strength) {
    if (Action* a = find(action)) {
        // NaN would pass through clamp unchanged, so non-finite values become 0. A strength of 1.7
        // becomes 1.0, and one of 0 or less acts as a release of the manual part.
        a->manual_strength = std::isfinite(strength) ? std::clamp(strength, 0.0, 1.0) : 0.0;
        note_change(*a);
    }
}

void InputMap::action_release(std::string_view action) {
    if (Action* a = find(action)) {
        // A key still held keeps the action pressed.
        a->manual_strength = 0.0;
        note_change(*a);
    }
}

void InputMap::release_all() {
    for (auto& [name, action] : actions_) {
        action.held_keys.clear();
        action.manual_strength = 0.0;
        // Actions that were down get a release stamp here; the real key-up arriving later finds
        // nothing held and causes no second one.
        note_change(action);
    }
}

void InputMap::begin_frame() {
    // Moving the counter ages all stamps at once, with no per-action reset.
    ++frame_;
}

bool InputMap::is_action_pressed(std::string_view action) const {
    return get_action_strength(action) > 0.0;
}

bool InputMap::is_action_just_pressed(std::string_view action) const {
    const Action* a = find(action);
    // A press and release within one frame makes both "just" queries true, while
    // is_action_pressed() is already false.
    return a && a->pressed_frame == frame_;
}

bool InputMap::is_action_just_released(std::string_view action) const {
    const Action* a = find(action);
    return a && a->released_frame == frame_;
}

double InputMap::get_action_strength(std::string_view action) const {
    const Action* a = find(action);
    return a ? strength_of(*a) : 0.0;
}

double InputMap::get_axis(std::string_view negative_action,
                          std::string_view positive_action) const {
    // Ranges from -1 to 1; opposite keys held together cancel to 0, and 1.0 against a manual 0.25
    // gives 0.75.
    return get_action_strength(positive_action) - get_action_strength(negative_action);
}

}  // namespace engine
