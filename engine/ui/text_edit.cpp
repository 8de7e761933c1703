#include "engine/ui/text_edit.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/text_server.h"
#include "engine/ui/ui_root.h"

namespace engine {
namespace {

std::shared_ptr<StyleBox> default_area_face() {
    static const std::shared_ptr<StyleBox> style = [] {
        auto s = StyleBox::make_flat(Color::from_rgba8(0x0b, 0x15, 0x30, 0xf0));
        s->set_border_width_all(1);
        s->set_border_color(Color::from_rgba8(0x8c, 0xa3, 0xd9, 0x60));
        s->set_corner_radius_all(10);
        s->set_content_margin_all(12);
        return s;
    }();
    return style;
}

constexpr double CARET_WIDTH_PX = 2.0;

}  // namespace

TextEdit::TextEdit(std::string name) : Control(std::move(name)) {
    set_focus_mode(FocusMode::All);
    set_clip_contents(true);
}

void TextEdit::set_text(std::string_view text) {
    state_.set_text(text);
    state_.set_caret(state_.length());
    keep_caret_visible();
    queue_redraw();
}

void TextEdit::set_placeholder(std::string text) {
    placeholder_ = std::move(text);
    queue_redraw();
}

void TextEdit::set_editable(bool editable) {
    editable_ = editable;
    if (!editable) {
        state_.clear_composition();
    }
    queue_redraw();
}

void TextEdit::insert_text_at_caret(std::string_view text) {
    if (state_.insert(text)) {
        changed_by_user();
    }
}

void TextEdit::paste() {
    if (!editable_) {
        return;
    }
    if (UiRoot* root = ui_root()) {
        insert_text_at_caret(root->clipboard_text());
    }
}

void TextEdit::changed_by_user() {
    keep_caret_visible();
    queue_redraw();
    if (emitting_) {
        return;
    }
    emitting_ = true;
    text_changed.emit();
    emitting_ = false;
}

TextStyle TextEdit::text_style() const {
    TextStyle style;
    style.size = theme_font_size("font_size", DEFAULT_FONT_SIZE);
    style.color = theme_color("font_color", Color::WHITE);
    return style;
}

std::shared_ptr<StyleBox> TextEdit::face() const {
    auto s = theme_stylebox("normal");
    return s ? s : default_area_face();
}

Rect2 TextEdit::content_rect() const {
    return face()->content_rect({{0.0, 0.0}, size()});
}

double TextEdit::line_height() const {
    TextServer* ts = text_server();
    const TextStyle style = text_style();
    return ts != nullptr ? ts->line_height(style.size, style.bold) : 0.0;
}

Vector2 TextEdit::content_minimum_size() const {
    return face()->minimum_size() + Vector2{0.0, std::ceil(line_height())};
}

std::vector<std::string> TextEdit::wrapped_lines() const {
    TextServer* ts = text_server();
    if (ts == nullptr) {
        return {};
    }
    const TextStyle style = text_style();
    return ts->wrap(state_.text(), style.size, style.bold, content_rect().size.x);
}

Vector2 TextEdit::caret_position() const {
    TextServer* ts = text_server();
    if (ts == nullptr) {
        return {};
    }
    const TextStyle style = text_style();
    const std::string before = state_.slice(0, state_.caret()) + state_.composition();
    std::vector<std::string> lines =
        ts->wrap(before, style.size, style.bold, content_rect().size.x);
    if (lines.empty()) {
        return {};
    }
    // A trailing line break puts the caret at the start of a new line.
    if (!before.empty() && before.back() == '\n') {
        lines.emplace_back();
    }
    return {ts->line_width(lines.back(), style.size, style.bold),
            line_height() * static_cast<double>(lines.size() - 1)};
}

void TextEdit::keep_caret_visible() {
    const double page = content_rect().size.y;
    const double top = caret_position().y;
    scroll_ = scroll_offset_to_reveal(top, line_height(), scroll_, page);
    scroll_ = std::max(0.0, scroll_);
}

bool TextEdit::handle_key(const InputEvent& event) {
    const bool shift = (event.modifiers & KMOD_SHIFT) != 0;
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
            if (editable_) {
                insert_text_at_caret("\n");
            }
            return true;
        case SDLK_a:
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
            return false;
    }
    keep_caret_visible();
    queue_redraw();
    return true;
}

void TextEdit::gui_input(InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::ScreenTouch:
        case InputEvent::Type::MouseButton:
            if (event.pressed) {
                event.set_handled();
            }
            return;
        case InputEvent::Type::Key:
            if (event.pressed && handle_key(event)) {
                event.set_handled();
            }
            return;
        case InputEvent::Type::Text:
            if (editable_) {
                state_.clear_composition();
                insert_text_at_caret(event.text);
                event.set_handled();
            }
            return;
        case InputEvent::Type::TextEditing:
            if (editable_) {
                state_.set_composition(event.text,
                                       static_cast<size_t>(std::max(0, event.edit_start)));
                keep_caret_visible();
                queue_redraw();
                event.set_handled();
            }
            return;
        default:
            return;
    }
}

void TextEdit::on_focus_exited() {
    state_.clear_composition();
    state_.deselect();
    Control::on_focus_exited();
}

void TextEdit::draw(Canvas& canvas) {
    const Rect2 full{{0.0, 0.0}, size()};
    face()->draw(canvas, full);
    if (has_focus()) {
        if (auto focus = theme_stylebox("focus")) {
            focus->draw(canvas, full);
        }
    }
    const Rect2 content = content_rect();
    TextStyle style = text_style();
    canvas.push_clip_rect(content);
    TextBoxLayout layout;
    layout.wrap = true;
    const Rect2 box{content.position - Vector2{0.0, scroll_}, {content.size.x, 1.0e6}};
    if (state_.text().empty() && state_.composition().empty()) {
        style.color = theme_color("font_placeholder_color", style.color.at_opacity(0.45f));
        canvas.draw_text_box(box, placeholder_, style, layout);
    } else {
        const std::string shown = state_.slice(0, state_.caret()) + state_.composition() +
                                  state_.slice(state_.caret(), state_.length());
        canvas.draw_text_box(box, shown, style, layout);
    }
    if (has_focus() && editable_) {
        const Vector2 caret = caret_position();
        canvas.draw_rect({content.position.x + caret.x, content.position.y + caret.y - scroll_,
                          CARET_WIDTH_PX, line_height()},
                         theme_color("caret_color", Color::WHITE));
    }
    canvas.pop_clip_rect();
}

}  // namespace engine
