/*
 * Turns mouse and touch events into presses and draws a face with text. gui_input() arms the
 * button on a press and follows only that pointer until release() reports the outcome. The held
 * and toggled flags feed draw_mode(), which selects both the face and the font colour. Hiding the
 * button or losing the pointer capture drops an armed press without emitting any signal.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/text_server.h"

namespace engine {
namespace {

// Stands for the mouse in held_pointer_, where touches store their event index.
constexpr int MOUSE_POINTER = -1;

std::shared_ptr<StyleBox> default_face(Button::DrawMode mode) {
    static const auto make = [](const Color& bg) {
        auto s = StyleBox::make_flat(bg);
        s->set_corner_radius_all(6);
        s->set_content_margin(Side::Left, 12);
        s->set_content_margin(Side::Right, 12);
        s->set_content_margin(Side::Top, 6);
        s->set_content_margin(Side::Bottom, 6);
        return s;
    };
    // Built once and shared by every button that falls back to them, so changing one would alter
    // all those buttons. The order must match DrawMode, whose value is the index.
    static const std::shared_ptr<StyleBox> faces[4] = {
        make(Color::from_rgba8(0x2a, 0x34, 0x58)), make(Color::from_rgba8(0x37, 0x43, 0x6e)),
        make(Color::from_rgba8(0x1d, 0x25, 0x40)), make(Color::from_rgba8(0x22, 0x27, 0x38))};
    return faces[static_cast<int>(mode)];
}

}  // namespace

Button::Button(std::string text, std::string name)
    : Control(std::move(name)), text_(std::move(text)) {
    set_focus_mode(FocusMode::None);
}

void Button::set_text(std::string text) {
    if (text_ == text) {
        return;
    }
    text_ = std::move(text);
    queue_redraw();
    update_minimum_size();
}

void Button::set_text_alignment(HAlign align) {
    text_align_ = align;
    queue_redraw();
}

void Button::set_text_overrun_ellipsis(bool ellipsis) {
    ellipsis_ = ellipsis;
    queue_redraw();
    update_minimum_size();
}

void Button::set_disabled(bool disabled) {
    if (disabled_ == disabled) {
        return;
    }
    disabled_ = disabled;
    // A press in progress ends here, with neither `button_up` nor `pressed`. Enabling the button
    // again does not revive it.
    if (disabled) {
        held_ = false;
    }
    queue_redraw();
}

void Button::set_flat(bool flat) {
    flat_ = flat;
    queue_redraw();
}

void Button::set_toggle_mode(bool toggle) {
    toggle_mode_ = toggle;
}

// Emits `toggled` only on a real change, and after the new state is stored, so listeners read the
// current value.
void Button::set_pressed(bool on) {
    if (toggled_on_ == on) {
        return;
    }
    toggled_on_ = on;
    queue_redraw();
    toggled.emit(on);
}

void Button::set_pressed_no_signal(bool on) {
    toggled_on_ = on;
    queue_redraw();
}

Button::DrawMode Button::draw_mode() const {
    if (disabled_) {
        return DrawMode::Disabled;
    }
    // Dragging a held pointer off the button clears held_inside_ and the pressed look, and
    // dragging it back restores both. A toggle that is on looks pressed without being held.
    if ((held_ && held_inside_) || (toggle_mode_ && toggled_on_)) {
        return DrawMode::Pressed;
    }
    return is_hovered() ? DrawMode::Hover : DrawMode::Normal;
}

std::shared_ptr<StyleBox> Button::current_face() const {
    static constexpr ThemeStyle FACES[4] = {ThemeStyle::NORMAL, ThemeStyle::HOVER,
                                            ThemeStyle::PRESSED, ThemeStyle::DISABLED};
    const DrawMode mode = draw_mode();
    // Falls back from the state's own face to the NORMAL override, and only then to the built-in
    // one. A button that overrides NORMAL alone therefore looks the same in all four states.
    if (auto face = theme_stylebox(FACES[static_cast<int>(mode)])) {
        return face;
    }
    if (auto face = theme_stylebox(ThemeStyle::NORMAL)) {
        return face;
    }
    return default_face(mode);
}

Color Button::current_font_color() const {
    const Color base = theme_color(ThemeColor::FONT_COLOR, Color::WHITE);
    switch (draw_mode()) {
        case DrawMode::Disabled:
            return theme_color(ThemeColor::FONT_DISABLED_COLOR, base.at_opacity(0.5f));
        case DrawMode::Pressed:
            return theme_color(ThemeColor::FONT_PRESSED_COLOR, base);
        case DrawMode::Hover:
            return theme_color(ThemeColor::FONT_HOVER_COLOR, base);
        case DrawMode::Normal:
            break;
    }
    // Only the Normal mode gets here, so the disabled, pressed and hover colours take precedence
    // over the focus colour.
    return has_focus() ? theme_color(ThemeColor::FONT_FOCUS_COLOR, base) : base;
}

TextStyle Button::text_style() const {
    TextStyle style;
    style.size = theme_font_size(ThemeFontSize::FONT_SIZE, DEFAULT_FONT_SIZE);
    style.color = current_font_color();
    style.outline_size = theme_constant(ThemeConstant::OUTLINE_SIZE, 0);
    style.outline_color = theme_color(ThemeColor::FONT_OUTLINE_COLOR, Color::BLACK);
    style.shadow_color = theme_color(ThemeColor::FONT_SHADOW_COLOR, Color::TRANSPARENT);
    style.shadow_offset = {static_cast<double>(theme_constant(ThemeConstant::SHADOW_OFFSET_X, 1)),
                           static_cast<double>(theme_constant(ThemeConstant::SHADOW_OFFSET_Y, 1))};
    return style;
}

Vector2 Button::content_minimum_size() const {
    // Measured with the normal face whatever the current state, so hovering or pressing does not
    // change the minimum size.
    const auto face = theme_stylebox(ThemeStyle::NORMAL) ? theme_stylebox(ThemeStyle::NORMAL)
                                                         : default_face(DrawMode::Normal);
    Vector2 min = face->minimum_size() + extra_minimum_size();
    TextServer* ts = text_server();
    // Without a text server the text cannot be measured, and the minimum covers only the face and
    // the extra room.
    if (ts == nullptr) {
        return min;
    }
    const TextStyle style = text_style();
    if (!ellipsis_ && !text_.empty()) {
        min.x += std::ceil(ts->line_width(text_, style.size, style.bold));
    }
    // The line height counts even when the text is empty, so clearing the text does not make the
    // button shorter. Rounding up keeps fractions from cutting the text: 41.2 becomes 42.
    min.y += std::ceil(ts->line_height(style.size, style.bold));
    return min;
}

Rect2 Button::text_rect() const {
    return current_face()->content_rect({{0.0, 0.0}, size()});
}

void Button::gui_input(InputEvent& event) {
    if (disabled_) {
        return;
    }
    const bool touch = event.type == InputEvent::Type::ScreenTouch;
    const bool left_button = event.type == InputEvent::Type::MouseButton &&
                             event.button == InputEvent::MouseButtonIndex::Left;
    if ((touch || left_button) && event.pressed) {
        // While one pointer holds the button, a press by a second one is ignored and left
        // unhandled.
        if (held_ || !has_point(event.position)) {
            return;
        }
        held_ = true;
        held_inside_ = true;
        held_pointer_ = touch ? event.index : MOUSE_POINTER;
        queue_redraw();
        event.set_handled();
        button_down.emit();
        return;
    }
    if (!held_) {
        return;
    }
    // Each event is reduced to the pointer it belongs to, so lifting a second finger cannot finish
    // the press begun by the first.
    const int pointer =
        (touch || event.type == InputEvent::Type::ScreenDrag) ? event.index : MOUSE_POINTER;
    if (pointer != held_pointer_) {
        return;
    }
    if (event.type == InputEvent::Type::ScreenDrag || event.type == InputEvent::Type::MouseMotion) {
        const bool inside = has_point(event.position);
        if (inside != held_inside_) {
            held_inside_ = inside;
            queue_redraw();
        }
        return;
    }
    if ((touch || left_button) && !event.pressed) {
        // Marked as handled even when the release is outside or cancelled, since this button owned
        // the press.
        event.set_handled();
        release(has_point(event.position), event.is_cancelled());
    }
}

// Clears the held state before any signal, so listeners already see the button as up. A completed
// press then runs in a fixed order: `button_up`, `toggled` in toggle mode, on_pressed(),
// `pressed`.
void Button::release(bool inside, bool cancelled) {
    held_ = false;
    held_inside_ = false;
    queue_redraw();
    button_up.emit();
    // disabled_ is tested again because a `button_up` listener may have just disabled the button.
    if (!inside || cancelled || disabled_) {
        return;
    }
    if (toggle_mode_) {
        set_pressed(!toggled_on_);
    }
    on_pressed();
    pressed.emit();
}

void Button::on_visibility_changed() {
    // The base version updates the parent's minimum size and the root, so an override has to keep
    // this call.
    Control::on_visibility_changed();
    if (!is_visible()) {
        drop_held_press();
    }
}

void Button::on_pointer_capture_lost() {
    drop_held_press();
}

void Button::drop_held_press() {
    if (held_) {
        held_ = false;
        held_inside_ = false;
        queue_redraw();
    }
}

void Button::draw(Canvas& canvas) {
    if (!flat_) {
        current_face()->draw(canvas, {{0.0, 0.0}, size()});
    }
    // The focus style is drawn for flat buttons too, above the face and below the text.
    if (has_focus()) {
        if (const auto focus = theme_stylebox(ThemeStyle::FOCUS)) {
            focus->draw(canvas, {{0.0, 0.0}, size()});
        }
    }
    if (text_.empty()) {
        return;
    }
    TextBoxLayout layout;
    layout.h_align = text_align_;
    layout.v_align = VAlign::Center;
    layout.ellipsis = ellipsis_;
    canvas.draw_text_box(text_rect(), text_, text_style(), layout);
}

ThemeKeys Button::theme_keys() const {
    // Must name every theme key the button reads, because an override of an unlisted key logs a
    // warning.
    return Control::theme_keys().with(
        ThemeFontSize::FONT_SIZE, ThemeColor::FONT_COLOR, ThemeColor::FONT_HOVER_COLOR,
        ThemeColor::FONT_PRESSED_COLOR, ThemeColor::FONT_FOCUS_COLOR,
        ThemeColor::FONT_DISABLED_COLOR, ThemeColor::FONT_OUTLINE_COLOR,
        ThemeColor::FONT_SHADOW_COLOR, ThemeConstant::OUTLINE_SIZE, ThemeConstant::SHADOW_OFFSET_X,
        ThemeConstant::SHADOW_OFFSET_Y, ThemeStyle::NORMAL, ThemeStyle::HOVER, ThemeStyle::PRESSED,
        ThemeStyle::DISABLED, ThemeStyle::FOCUS);
}

}  // namespace engine
