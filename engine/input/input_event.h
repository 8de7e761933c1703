#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace engine {

// One input event, a small value type tagged by its type so it can be queued, scripted
// and copied into a control's local coordinates. Positions are logical viewport pixels.
// Which fields mean something depends on the type:
//   ScreenTouch   index, position, pressed (down/up), cancelled (release only)
//   ScreenDrag    index, position, relative
//   MouseButton   button, position, pressed, double_click, factor (wheel steps)
//   MouseMotion   position, relative, button_mask
//   Key           keycode (SDL key code), physical_keycode (SDL scancode), pressed, echo,
//                 modifiers (SDL key modifiers)
//   Text          text (UTF-8 typed text)
//   TextEditing   text (the IME composition), edit_start, edit_length (in code points)
//   Back          the back request: Android back or Escape on a desktop
//   Lifecycle     lifecycle
// Touch never produces mouse events and the mouse never produces touch events, so one tap
// reaches a control once.
class InputEvent {
  public:
    enum class Type {
        ScreenTouch,
        ScreenDrag,
        MouseButton,
        MouseMotion,
        Key,
        Text,
        TextEditing,
        Back,
        Lifecycle,
    };
    enum class MouseButtonIndex {
        None,
        Left,
        Right,
        Middle,
        WheelUp,
        WheelDown,
        WheelLeft,
        WheelRight
    };
    enum class LifecycleKind { Background, Foreground, FocusIn, FocusOut };

    // Bits of button_mask.
    static constexpr uint32_t MOUSE_MASK_LEFT = 1u << 0;
    static constexpr uint32_t MOUSE_MASK_RIGHT = 1u << 1;
    static constexpr uint32_t MOUSE_MASK_MIDDLE = 1u << 2;

    static InputEvent touch(int index, Vector2 position, bool pressed);
    static InputEvent drag(int index, Vector2 position, Vector2 relative);
    static InputEvent mouse_button(MouseButtonIndex button, Vector2 position, bool pressed);
    static InputEvent mouse_motion(Vector2 position, Vector2 relative, uint32_t button_mask);
    static InputEvent key(int32_t keycode, bool pressed, bool echo = false, uint16_t modifiers = 0);
    static InputEvent text_input(std::string text);
    static InputEvent text_editing(std::string text, int edit_start, int edit_length);
    static InputEvent back();
    static InputEvent app_lifecycle(LifecycleKind kind);

    Type type = Type::Key;
    int index = 0;
    Vector2 position;
    Vector2 relative;
    bool pressed = false;
    bool echo = false;
    bool double_click = false;
    MouseButtonIndex button = MouseButtonIndex::None;
    uint32_t button_mask = 0;
    double factor = 1.0;
    int32_t keycode = 0;
    int32_t physical_keycode = 0;
    uint16_t modifiers = 0;
    std::string text;
    int edit_start = 0;
    int edit_length = 0;
    LifecycleKind lifecycle = LifecycleKind::Foreground;

    bool is_touch() const { return type == Type::ScreenTouch; }
    bool is_drag() const { return type == Type::ScreenDrag; }
    bool is_mouse_button() const { return type == Type::MouseButton; }
    bool is_key() const { return type == Type::Key; }
    // A touch down or a left-button press / their releases.
    bool is_press() const;
    bool is_release() const;

    // Stops the event from reaching later stages of the router.
    void set_handled(bool handled = true) { handled_ = handled; }
    bool is_handled() const { return handled_; }
    // A cancelled touch or mouse-button release is not a tap: a scrolling drag ended it.
    // Only releases can be cancelled (not wheel steps); the call is ignored for anything else.
    void set_cancelled(bool cancelled = true);
    bool is_cancelled() const { return cancelled_; }

    // A copy with position (and relative, by the basis) mapped through xform; used to
    // hand controls their local coordinates. The flags are copied along.
    InputEvent xformed_by(const Transform2D& xform) const;

    // A short readable description for logs and test failures.
    std::string describe() const;

  private:
    bool handled_ = false;
    bool cancelled_ = false;
};

}  // namespace engine
