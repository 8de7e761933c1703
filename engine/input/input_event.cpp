/*
 * Builds input events and answers questions about them. Each factory sets the type and the fields
 * it is given and leaves the rest at their defaults, so a caller fills in any extras afterwards.
 * The press, release and cancel logic looks at type, button and pressed together, because pressed
 * alone says nothing for types that do not use it.
 */
#include "engine/input/input_event.h"

#include <sstream>
#include <utility>

namespace engine {

InputEvent InputEvent::touch(int index, Vector2 position, bool pressed) {
    InputEvent e;
    e.type = Type::ScreenTouch;
    e.index = index;
    e.position = position;
    e.pressed = pressed;
    return e;
}

InputEvent InputEvent::drag(int index, Vector2 position, Vector2 relative) {
    InputEvent e;
    e.type = Type::ScreenDrag;
    e.index = index;
    e.position = position;
    e.relative = relative;
    return e;
}

// double_click stays false and factor 1.0, so a wheel event made here counts as one step unless
// the caller changes it.
InputEvent InputEvent::mouse_button(MouseButtonIndex button, Vector2 position, bool pressed) {
    InputEvent e;
    e.type = Type::MouseButton;
    e.button = button;
    e.position = position;
    e.pressed = pressed;
    return e;
}

InputEvent InputEvent::mouse_motion(Vector2 position, Vector2 relative, uint32_t button_mask) {
    InputEvent e;
    e.type = Type::MouseMotion;
    e.position = position;
    e.relative = relative;
    e.button_mask = button_mask;
    return e;
}

// physical_keycode is not a parameter and stays 0 until the caller sets it.
InputEvent InputEvent::key(int32_t keycode, bool pressed, bool echo, uint16_t modifiers) {
    InputEvent e;
    e.type = Type::Key;
    e.keycode = keycode;
    e.pressed = pressed;
    e.echo = echo;
    e.modifiers = modifiers;
    return e;
}

InputEvent InputEvent::text_input(std::string text) {
    InputEvent e;
    e.type = Type::Text;
    e.text = std::move(text);
    return e;
}

InputEvent InputEvent::text_editing(std::string text, int edit_start, int edit_length) {
    InputEvent e;
    e.type = Type::TextEditing;
    e.text = std::move(text);
    e.edit_start = edit_start;
    e.edit_length = edit_length;
    return e;
}

InputEvent InputEvent::back() {
    InputEvent e;
    e.type = Type::Back;
    // Marked as pressed, yet is_press() stays false for it, since that accepts only touches and
    // the left button.
    e.pressed = true;
    return e;
}

InputEvent InputEvent::app_lifecycle(LifecycleKind kind) {
    InputEvent e;
    e.type = Type::Lifecycle;
    e.lifecycle = kind;
    return e;
}

bool InputEvent::is_press() const {
    return pressed && (type == Type::ScreenTouch ||
                       (type == Type::MouseButton && button == MouseButtonIndex::Left));
}

bool InputEvent::is_release() const {
    // The type check matters: motion and drag events also carry pressed == false and must not pass
    // as releases.
    return !pressed && (type == Type::ScreenTouch ||
                        (type == Type::MouseButton && button == MouseButtonIndex::Left));
}

void InputEvent::set_cancelled(bool cancelled) {
    // Unlike is_release(), this takes the right and middle buttons too. The range test relies on
    // the enum order, with Left, Right and Middle between None and WheelUp; a new button must keep
    // to it.
    const bool release =
        !pressed && (type == Type::ScreenTouch ||
                     (type == Type::MouseButton && button != MouseButtonIndex::None &&
                      button < MouseButtonIndex::WheelUp));
    // Clearing the flag goes through the same test, so pressed, type and button have to be set
    // before this call.
    if (release) {
        cancelled_ = cancelled;
    }
}

InputEvent InputEvent::xformed_by(const Transform2D& xform) const {
    // The copy stands alone: marking it handled later does not mark the original.
    InputEvent e = *this;
    e.position = xform.xform(position);
    // A relative movement is a difference of two points, so the offset must not be added. With
    // scale 2 and origin (10, 0), position (3, 0) becomes (16, 0) but relative (3, 0) becomes (6,
    // 0).
    e.relative = xform.basis_xform(relative);
    return e;
}

std::string InputEvent::describe() const {
    std::ostringstream out;
    switch (type) {
        case Type::ScreenTouch:
            out << "touch " << index << (pressed ? " down " : " up ") << position.x << ','
                << position.y << (cancelled_ ? " cancelled" : "");
            break;
        case Type::ScreenDrag:
            out << "drag " << index << ' ' << position.x << ',' << position.y;
            break;
        case Type::MouseButton:
            // Buttons are printed as enum numbers, so a left press at 3,4 reads "mouse button 1
            // down 3,4"; reordering the enum changes the text.
            out << "mouse button " << static_cast<int>(button) << (pressed ? " down " : " up ")
                << position.x << ',' << position.y << (cancelled_ ? " cancelled" : "");
            break;
        case Type::MouseMotion:
            out << "mouse motion " << position.x << ',' << position.y;
            break;
        case Type::Key:
            out << "key " << keycode << (pressed ? " down" : " up") << (echo ? " echo" : "");
            break;
        case Type::Text:
            out << "text \"" << text << '"';
            break;
        case Type::TextEditing:
            // Start and length are joined by a plus: 2+3 means three code points from position 2.
            out << "text editing \"" << text << "\" " << edit_start << '+' << edit_length;
            break;
        case Type::Back:
            out << "back";
            break;
        case Type::Lifecycle:
            out << "lifecycle " << static_cast<int>(lifecycle);
            break;
    }
    if (handled_) {
        out << " handled";
    }
    return out.str();
}

}  // namespace engine
