/*
 * Turns key, text and composition events into changes of one edit state, and supplies the styles,
 * measurements and face drawing that concrete fields build on. Events enter through gui_input().
 * Typing, deleting and pasting end in changed_by_user(), which scrolls, queues a redraw and then
 * notifies; set_text() scrolls and redraws without notifying. Scrolling, the notification, the
 * Enter action and the default face come from the subclass. Theme values are looked up on each
 * call, so no style is stored here.
 */
#include "engine/ui/text_field.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/text_server.h"
#include "engine/ui/ui_root.h"

namespace engine {

TextField::TextField(std::string name) : Control(std::move(name)) {
    // UiRoot gives focus on a press to a control whose focus mode is not None, so this is what
    // lets a press start typing.
    set_focus_mode(FocusMode::All);
}

// Sends no text_changed, so a listener of that signal can call this without setting itself off
// again. The caret is moved to the end before scrolling, because the scroll follows the caret.
void TextField::set_text(std::string_view text) {
    state_.set_text(text);
    state_.set_caret(state_.length());
    keep_caret_visible();
    queue_redraw();
}

void TextField::set_placeholder(std::string text) {
    placeholder_ = std::move(text);
    queue_redraw();
}

void TextField::set_editable(bool editable) {
    editable_ = editable;
    if (!editable) {
        // gui_input() drops text and composition events while the field is not editable, so none
        // of them would clear a composition left unfinished here.
        state_.clear_composition();
    }
    // The soft keyboard follows a focused field that starts or stops taking text.
    if (has_focus()) {
        // UiRoot updates the keyboard when the focus owner changes. Here the owner stays the same,
        // so the field has to ask for it itself.
        if (UiRoot* root = ui_root()) {
            if (editable_) {
                root->show_soft_keyboard(global_rect());
            } else {
                root->hide_soft_keyboard();
            }
        }
    }
    queue_redraw();
}

// Does not look at editable_; paste() and gui_input() test it before they call. The edit is
// reported when insert() returns true.
void TextField::insert_text_at_caret(std::string_view text) {
    if (state_.insert(text)) {
        changed_by_user();
    }
}

void TextField::paste() {
    if (!editable_) {
        return;
    }
    if (UiRoot* root = ui_root()) {
        insert_text_at_caret(root->clipboard_text());
    }
}

// The notification comes last, so a listener finds the scroll already adjusted and may change the
// text again.
void TextField::changed_by_user() {
    keep_caret_visible();
    queue_redraw();
    emit_text_changed();
}

std::shared_ptr<StyleBox> TextField::make_default_face(double margin_x, double margin_y) {
    // The last value is alpha: 0xf0 is 240 of 255, about 94% opaque, and the border's 0x60 is 96
    // of 255, about 38%.
    auto s = StyleBox::make_flat(Color::from_rgba8(0x0b, 0x15, 0x30, 0xf0));
    s->set_border_width_all(1);
    s->set_border_color(Color::from_rgba8(0x8c, 0xa3, 0xd9, 0x60));
    s->set_corner_radius_all(10);
    s->set_content_margin(Side::Left, margin_x);
    s->set_content_margin(Side::Right, margin_x);
    s->set_content_margin(Side::Top, margin_y);
    s->set_content_margin(Side::Bottom, margin_y);
    return s;
}

// The base knows no further caret keys; false makes handle_key() leave the event unhandled.
bool TextField::move_caret_for_key(int32_t, bool) {
    return false;
}

TextStyle TextField::text_style() const {
    TextStyle style;
    style.size = theme_font_size(ThemeFontSize::FONT_SIZE, DEFAULT_FONT_SIZE);
    style.color = theme_color(ThemeColor::FONT_COLOR, Color::WHITE);
    return style;
}

// Builds on text_style(), so the placeholder has the text's size, and without a theme colour of
// its own it is derived from the font colour.
TextStyle TextField::placeholder_style() const {
    TextStyle style = text_style();
    style.color = theme_color(ThemeColor::FONT_PLACEHOLDER_COLOR, style.color.at_opacity(0.45f));
    return style;
}

std::shared_ptr<StyleBox> TextField::face() const {
    auto s = theme_stylebox(ThemeStyle::NORMAL);
    return s ? s : default_face();
}

Rect2 TextField::content_rect() const {
    return face()->content_rect({{0.0, 0.0}, size()});
}

double TextField::line_height() const {
    TextServer* ts = text_server();
    const TextStyle style = text_style();
    return ts != nullptr ? ts->line_height(style.size, style.bold) : 0.0;
}

double TextField::text_width(std::string_view text) const {
    TextServer* ts = text_server();
    if (ts == nullptr) {
        return 0.0;
    }
    const TextStyle style = text_style();
    return ts->line_width(text, style.size, style.bold);
}

// The width holds just the face's own minimum, so the field does not widen with its text. The line
// height is rounded up: 23.4 pixels reserve 24.
Vector2 TextField::content_minimum_size() const {
    return face()->minimum_size() + Vector2{0.0, std::ceil(line_height())};
}

bool TextField::shows_placeholder() const {
    return state_.text().empty() && state_.composition().empty();
}

// Returns whether the key was used. Caret moves break out to the shared scroll and redraw at the
// end; edits return at once, because changed_by_user() has done both. Backspace and Delete count
// as used even when nothing was deleted or the field is read-only, so they do not travel on to a
// parent control.
bool TextField::handle_key(const InputEvent& event) {
    const bool shift = (event.modifiers & KMOD_SHIFT) != 0;
    // The GUI modifier is Command on a Mac, so Cmd+A and Cmd+V work like Ctrl+A and Ctrl+V.
    const bool ctrl = (event.modifiers & (KMOD_CTRL | KMOD_GUI)) != 0;
    switch (event.keycode) {
        case SDLK_LEFT:
            state_.move_left(shift);
            break;
        case SDLK_RIGHT:
            state_.move_right(shift);
            break;
        case SDLK_BACKSPACE:
            if (editable_ && state_.backspace()) {
                changed_by_user();
            }
            return true;
        case SDLK_DELETE:
            if (editable_ && state_.delete_forward()) {
                changed_by_user();
            }
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            on_enter_pressed();
            return true;
        case SDLK_a:
            // A plain letter is left unhandled here; the character itself arrives as a separate
            // Text event.
            if (!ctrl) {
                return false;
            }
            state_.select_all();
            break;
        case SDLK_v:
            if (!ctrl) {
                return false;
            }
            paste();
            return true;
        default:
            if (!move_caret_for_key(event.keycode, shift)) {
                return false;
            }
            break;
    }
    keep_caret_visible();
    queue_redraw();
    return true;
}

void TextField::gui_input(InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::Key:
            if (event.pressed && handle_key(event)) {
                event.set_handled();
            }
            return;
        case InputEvent::Type::Text:
            if (editable_) {
                // Committed text takes the place of the composition, so that is removed before the
                // insertion.
                state_.clear_composition();
                insert_text_at_caret(event.text);
                event.set_handled();
            }
            return;
        case InputEvent::Type::TextEditing:
            if (editable_) {
                // A negative start is raised to 0 before the cast; -1 as size_t would become a
                // huge position.
                state_.set_composition(event.text,
                                       static_cast<size_t>(std::max(0, event.edit_start)));
                on_composition_changed();
                queue_redraw();
                event.set_handled();
            }
            return;
        default:
            return;
    }
}

void TextField::on_focus_exited() {
    state_.clear_composition();
    state_.deselect();
    Control::on_focus_exited();
}

void TextField::draw_face(Canvas& canvas) const {
    const Rect2 full{{0.0, 0.0}, size()};
    face()->draw(canvas, full);
    if (has_focus()) {
        if (auto focus = theme_stylebox(ThemeStyle::FOCUS)) {
            focus->draw(canvas, full);
        }
    }
}

void TextField::draw_caret(Canvas& canvas, Vector2 top_left, double height) const {
    canvas.draw_rect({top_left.x, top_left.y, CARET_WIDTH_PX, height},
                     theme_color(ThemeColor::CARET_COLOR, Color::WHITE));
}

// Must list each key this class reads from the theme: an override of a key missing here is
// reported as having no effect. A new theme lookup needs its key added.
ThemeKeys TextField::theme_keys() const {
    return Control::theme_keys().with(ThemeFontSize::FONT_SIZE, ThemeColor::FONT_COLOR,
                                      ThemeColor::FONT_PLACEHOLDER_COLOR, ThemeColor::CARET_COLOR,
                                      ThemeStyle::NORMAL, ThemeStyle::FOCUS);
}

}  // namespace engine
