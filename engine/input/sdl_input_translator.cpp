/*
 * Turns one SDL event at a time into zero or more engine events, appended to a list that the
 * caller receives. The translate method picks a branch by event type and hands touch, keys, window
 * changes and app state to helpers, while mouse and wheel are handled in place. Positions pass
 * through the viewport scale on the way. State carried between calls is the finger-to-index map,
 * each finger's last position, the last mouse position and the background flag, so events must be
 * fed in the order SDL delivers them.
 */
#include "engine/input/sdl_input_translator.h"

#include <SDL_hints.h>
#include <SDL_mouse.h>
#include <SDL_touch.h>

#include <set>
#include <string>

#include "engine/input/viewport.h"

namespace engine {

namespace {

// Buttons other than these three map to None, which translate uses as its sign to drop the event.
InputEvent::MouseButtonIndex button_index(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return InputEvent::MouseButtonIndex::Left;
        case SDL_BUTTON_RIGHT:
            return InputEvent::MouseButtonIndex::Right;
        case SDL_BUTTON_MIDDLE:
            return InputEvent::MouseButtonIndex::Middle;
        default:
            return InputEvent::MouseButtonIndex::None;
    }
}

// Rebuilds the mask bit by bit so that the engine's mask values need not match SDL's; held buttons
// with no engine bit are left out.
uint32_t button_mask(uint32_t sdl_state) {
    uint32_t mask = 0;
    if (sdl_state & SDL_BUTTON_LMASK) {
        mask |= InputEvent::MOUSE_MASK_LEFT;
    }
    if (sdl_state & SDL_BUTTON_RMASK) {
        mask |= InputEvent::MOUSE_MASK_RIGHT;
    }
    if (sdl_state & SDL_BUTTON_MMASK) {
        mask |= InputEvent::MOUSE_MASK_MIDDLE;
    }
    return mask;
}

}  // namespace

void SdlInputTranslator::set_touch_mouse_hints() {
    // With both directions of synthesis off, a tap arrives only as finger events and a click only
    // as mouse events. The id checks in translate and translate_touch still drop synthetic events
    // if a hint has no effect.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The game answers the back key itself; the platform must not quit on it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

// Also used for relative motion, which works because the viewport mapping is a plain scale with no
// offset.
Vector2 SdlInputTranslator::to_logical(Vector2 window_position) const {
    return viewport_ ? viewport_->window_to_logical(window_position) : window_position;
}

// Finger coordinates are normalised to the window.
Vector2 SdlInputTranslator::finger_to_logical(float x, float y) const {
    // Scales the 0 to 1 finger coordinates up to window points first, so x = 0.5 in a 1000 point
    // wide window becomes 500 before to_logical. With no viewport the default logical size stands
    // in for the window.
    const Vector2 window =
        viewport_ ? viewport_->window_size() : Vector2{LOGICAL_WIDTH_PX, DEFAULT_LOGICAL_HEIGHT_PX};
    return to_logical({static_cast<double>(x) * window.x, static_cast<double>(y) * window.y});
}

// Collects the indices in use and takes the first gap from 0 up. With 0 and 2 held, the next
// finger gets 1; once all fingers have lifted, numbering starts at 0 again.
int SdlInputTranslator::claim_finger_index(SDL_FingerID finger) {
    std::set<int> used;
    for (const auto& [id, index] : fingers_) {
        used.insert(index);
    }
    int index = 0;
    while (used.count(index) != 0) {
        ++index;
    }
    fingers_[finger] = index;
    return index;
}

void SdlInputTranslator::translate_touch(const SDL_TouchFingerEvent& e, uint32_t type,
                                         std::vector<InputEvent>& out) {
    // This touch id marks touches SDL made from the mouse; the mouse events already cover them.
    if (e.touchId == SDL_MOUSE_TOUCHID) {
        return;
    }
    const Vector2 position = finger_to_logical(e.x, e.y);
    if (type == SDL_FINGERDOWN) {
        auto it = fingers_.find(e.fingerId);
        // A second down event for a finger still tracked keeps its index rather than claiming
        // another one.
        const int index = it != fingers_.end() ? it->second : claim_finger_index(e.fingerId);
        finger_positions_[e.fingerId] = position;
        out.push_back(InputEvent::touch(index, position, true));
        return;
    }
    auto it = fingers_.find(e.fingerId);
    if (it == fingers_.end()) {
        return;  // a finger that went down before we were listening
    }
    const int index = it->second;
    if (type == SDL_FINGERMOTION) {
        // The step must be taken before the stored position is overwritten on the next line,
        // otherwise each drag would report zero movement.
        const Vector2 relative = position - finger_positions_[e.fingerId];
        finger_positions_[e.fingerId] = position;
        out.push_back(InputEvent::drag(index, position, relative));
        return;
    }
    // What remains is the finger lifting, as translate passes only the three finger types. The
    // index was copied out above because erasing invalidates the iterator, and erasing frees that
    // index for the next finger.
    fingers_.erase(it);
    finger_positions_.erase(e.fingerId);
    out.push_back(InputEvent::touch(index, position, false));
}

void SdlInputTranslator::translate_key(const SDL_KeyboardEvent& e, std::vector<InputEvent>& out) {
    const SDL_Keycode sym = e.keysym.sym;
    if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
        // One Back per physical press: auto-repeats and the release produce nothing, and neither
        // reaches the engine as a key event.
        if (e.type == SDL_KEYDOWN && e.repeat == 0) {
            out.push_back(InputEvent::back());
        }
        return;
    }
    InputEvent key = InputEvent::key(sym, e.type == SDL_KEYDOWN, e.repeat != 0,
                                     static_cast<uint16_t>(e.keysym.mod));
    // The key event carries both codes: the keycode follows the keyboard layout, the scancode the
    // position of the key.
    key.physical_keycode = static_cast<int32_t>(e.keysym.scancode);
    out.push_back(std::move(key));
}

void SdlInputTranslator::set_background(bool background, std::vector<InputEvent>& out) {
    // SDL announces one switch with two events, WILLENTER and DIDENTER. The first flips the flag
    // and emits; the second finds the flag already set and stops here. A foreground event at
    // startup also gives nothing, as the flag starts false.
    if (background == in_background_) {
        return;
    }
    in_background_ = background;
    out.push_back(InputEvent::app_lifecycle(background ? InputEvent::LifecycleKind::Background
                                                       : InputEvent::LifecycleKind::Foreground));
}

void SdlInputTranslator::translate_window(const SDL_WindowEvent& e, std::vector<InputEvent>& out) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back(InputEvent::app_lifecycle(InputEvent::LifecycleKind::FocusIn));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.push_back(InputEvent::app_lifecycle(InputEvent::LifecycleKind::FocusOut));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            set_background(true, out);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            set_background(false, out);
            break;
        default:
            break;
    }
}

std::vector<InputEvent> SdlInputTranslator::translate(const SDL_Event& event) {
    std::vector<InputEvent> out;
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            translate_touch(event.tfinger, event.type, out);
            break;
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            // Stored as well as sent, because the wheel branch places its events at the last known
            // mouse position.
            mouse_position_ = to_logical(
                {static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)});
            const Vector2 relative = to_logical(
                {static_cast<double>(event.motion.xrel), static_cast<double>(event.motion.yrel)});
            out.push_back(InputEvent::mouse_motion(mouse_position_, relative,
                                                   button_mask(event.motion.state)));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID ||
                button_index(b.button) == InputEvent::MouseButtonIndex::None) {
                break;
            }
            mouse_position_ = to_logical({static_cast<double>(b.x), static_cast<double>(b.y)});
            InputEvent e = InputEvent::mouse_button(button_index(b.button), mouse_position_,
                                                    b.type == SDL_MOUSEBUTTONDOWN);
            // True only for the second press in a row; its release and a third click, where clicks
            // is 3, do not count.
            e.double_click = e.pressed && b.clicks == 2;
            out.push_back(std::move(e));
            break;
        }
        case SDL_MOUSEWHEEL: {
            const SDL_MouseWheelEvent& w = event.wheel;
            if (w.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            // A flipped direction means SDL reports the values negated, so this sign restores one
            // meaning for up and right.
            const double sign = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
            const double dy = static_cast<double>(w.preciseY) * sign;
            const double dx = static_cast<double>(w.preciseX) * sign;
            // The wheel is presented as a button pressed and released at once, with the scroll
            // amount in factor. A flipped preciseY of -2 gives dy = 2, hence a WheelUp press and
            // release, each with factor 2.
            const auto emit_pair = [&](InputEvent::MouseButtonIndex button, double amount) {
                for (bool pressed : {true, false}) {
                    InputEvent e = InputEvent::mouse_button(button, mouse_position_, pressed);
                    e.factor = amount;
                    out.push_back(std::move(e));
                }
            };
            // The button carries the direction, so factor is positive. Each axis is tested
            // separately: a diagonal scroll yields four events, vertical pair first.
            if (dy != 0.0) {
                emit_pair(dy > 0 ? InputEvent::MouseButtonIndex::WheelUp
                                 : InputEvent::MouseButtonIndex::WheelDown,
                          dy > 0 ? dy : -dy);
            }
            if (dx != 0.0) {
                emit_pair(dx > 0 ? InputEvent::MouseButtonIndex::WheelRight
                                 : InputEvent::MouseButtonIndex::WheelLeft,
                          dx > 0 ? dx : -dx);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            translate_key(event.key, out);
            break;
        case SDL_TEXTINPUT:
            out.push_back(InputEvent::text_input(event.text.text));
            break;
        case SDL_TEXTEDITING:
            out.push_back(
                InputEvent::text_editing(event.edit.text, event.edit.start, event.edit.length));
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            set_background(true, out);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            set_background(false, out);
            break;
        case SDL_WINDOWEVENT:
            translate_window(event.window, out);
            break;
        default:
            break;
    }
    return out;
}

}  // namespace engine
