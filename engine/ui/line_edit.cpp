#include "engine/ui/line_edit.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>

#include "engine/core/strings.h"
#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/text_server.h"
#include "engine/ui/ui_root.h"

namespace engine {
namespace {

std::shared_ptr<StyleBox> default_field_face() {
    static const std::shared_ptr<StyleBox> style = [] {
        auto s = StyleBox::make_flat(Color::from_rgba8(0x0b, 0x15, 0x30, 0xf0));
        s->set_border_width_all(1);
        s->set_border_color(Color::from_rgba8(0x8c, 0xa3, 0xd9, 0x60));
        s->set_corner_radius_all(10);
        s->set_content_margin(Side::Left, 14);
        s->set_content_margin(Side::Right, 14);
        s->set_content_margin(Side::Top, 8);
        s->set_content_margin(Side::Bottom, 8);
        return s;
    }();
    return style;
}

constexpr double CARET_WIDTH_PX = 2.0;

}  // namespace

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
    state_.set_single_line(true);
    set_focus_mode(FocusMode::All);
}

void LineEdit::set_text(std::string_view text) {
    state_.set_text(text);
    state_.set_caret(state_.length());
    keep_caret_visible();
    queue_redraw();
}

void LineEdit::set_placeholder(std::string text) {
    placeholder_ = std::move(text);
    queue_redraw();
}

void LineEdit::set_max_length(size_t code_points) {
    state_.set_max_length(code_points);
    queue_redraw();
}

void LineEdit::set_editable(bool editable) {
    editable_ = editable;
    if (!editable) {
        state_.clear_composition();
    }
    if (has_focus()) {
        // Show or hide the soft keyboard to match.
        UiRoot* root = ui_root();
        if (editable) {
            root->show_soft_keyboard(global_rect());
        } else {
            root->hide_soft_keyboard();
        }
    }
    queue_redraw();
}

void LineEdit::set_alignment(HAlign align) {
    align_ = align;
    keep_caret_visible();
    queue_redraw();
}

void LineEdit::set_caret_column(size_t column) {
    state_.set_caret(column);
    keep_caret_visible();
    queue_redraw();
}

void LineEdit::select_all() {
    state_.select_all();
    queue_redraw();
}

void LineEdit::insert_text_at_caret(std::string_view text) {
    if (state_.insert(text)) {
        changed_by_user();
    }
}

void LineEdit::paste() {
    if (!editable_) {
        return;
    }
    if (UiRoot* root = ui_root()) {
        insert_text_at_caret(root->clipboard_text());
    }
}

void LineEdit::changed_by_user() {
    keep_caret_visible();
    queue_redraw();
    text_changed.emit(state_.text());
}

TextStyle LineEdit::text_style() const {
    TextStyle style;
    style.size = theme_font_size("font_size", DEFAULT_FONT_SIZE);
    style.color = theme_color("font_color", Color::WHITE);
    return style;
}

std::shared_ptr<StyleBox> LineEdit::face() const {
    if (!editable_) {
        if (auto s = theme_stylebox("read_only")) {
            return s;
        }
    }
    auto s = theme_stylebox("normal");
    return s ? s : default_field_face();
}

Rect2 LineEdit::content_rect() const {
    return face()->content_rect({{0.0, 0.0}, size()});
}

double LineEdit::text_width(std::string_view text) const {
    TextServer* ts = text_server();
    if (ts == nullptr) {
        return 0.0;
    }
    const TextStyle style = text_style();
    return ts->line_width(text, style.size, style.bold);
}

Vector2 LineEdit::content_minimum_size() const {
    Vector2 min = face()->minimum_size();
    if (TextServer* ts = text_server()) {
        const TextStyle style = text_style();
        min.y += std::ceil(ts->line_height(style.size, style.bold));
    }
    return min;
}

double LineEdit::text_origin_x() const {
    const Rect2 content = content_rect();
    const double w = text_width(state_.text());
    if (w >= content.size.x) {
        return content.position.x;
    }
    switch (align_) {
        case HAlign::Center:
            return content.position.x + std::floor((content.size.x - w) * 0.5);
        case HAlign::Right:
            return content.position.x + content.size.x - w;
        case HAlign::Left:
            break;
    }
    return content.position.x;
}

void LineEdit::keep_caret_visible() {
    const Rect2 content = content_rect();
    const double full = text_width(state_.text());
    if (full <= content.size.x) {
        scroll_ = 0.0;
        return;
    }
    const double caret_x = text_width(state_.slice(0, state_.caret()));
    if (caret_x - scroll_ < 0.0) {
        scroll_ = caret_x;
    } else if (caret_x - scroll_ > content.size.x - CARET_WIDTH_PX) {
        scroll_ = caret_x - content.size.x + CARET_WIDTH_PX;
    }
    scroll_ = std::clamp(scroll_, 0.0, std::max(0.0, full - content.size.x + CARET_WIDTH_PX));
}

size_t LineEdit::column_at(double local_x) const {
    const double x = local_x - text_origin_x() + scroll_;
    size_t best = 0;
    double best_distance = std::fabs(x);
    for (size_t i = 1; i <= state_.length(); ++i) {
        const double d = std::fabs(x - text_width(state_.slice(0, i)));
        if (d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

bool LineEdit::handle_key(const InputEvent& event) {
    const bool shift = (event.modifiers & KMOD_SHIFT) != 0;
    const bool ctrl = (event.modifiers & (KMOD_CTRL | KMOD_GUI)) != 0;
    switch (event.keycode) {
        case SDLK_LEFT:
            state_.move_left(shift);
            break;
        case SDLK_RIGHT:
            state_.move_right(shift);
            break;
        case SDLK_HOME:
            state_.set_caret(0, shift);
            break;
        case SDLK_END:
            state_.set_caret(state_.length(), shift);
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
            text_submitted.emit(state_.text());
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

void LineEdit::gui_input(InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::ScreenTouch:
        case InputEvent::Type::MouseButton:
            if (event.type == InputEvent::Type::MouseButton &&
                event.button != InputEvent::MouseButtonIndex::Left) {
                return;
            }
            if (event.pressed) {
                state_.set_caret(column_at(event.position.x));
                selecting_ = true;
            } else {
                selecting_ = false;
            }
            keep_caret_visible();
            queue_redraw();
            event.set_handled();
            return;
        case InputEvent::Type::ScreenDrag:
        case InputEvent::Type::MouseMotion:
            if (selecting_) {
                state_.set_caret(column_at(event.position.x), true);
                keep_caret_visible();
                queue_redraw();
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
                queue_redraw();
                event.set_handled();
            }
            return;
        default:
            return;
    }
}

void LineEdit::on_focus_entered() {
    Control::on_focus_entered();
    keep_caret_visible();
}

void LineEdit::on_focus_exited() {
    state_.clear_composition();
    state_.deselect();
    selecting_ = false;
    Control::on_focus_exited();
}

void LineEdit::draw(Canvas& canvas) {
    const Rect2 full{{0.0, 0.0}, size()};
    face()->draw(canvas, full);
    if (has_focus()) {
        if (auto focus = theme_stylebox("focus")) {
            focus->draw(canvas, full);
        }
    }
    TextServer* ts = text_server();
    if (ts == nullptr) {
        return;
    }
    const Rect2 content = content_rect();
    TextStyle style = text_style();
    const double line_h = ts->line_height(style.size, style.bold);
    const double y = content.position.y + std::floor((content.size.y - line_h) * 0.5);
    canvas.push_clip_rect(content);
    const std::string& text = state_.text();
    if (text.empty() && state_.composition().empty()) {
        style.color = theme_color("font_placeholder_color", style.color.at_opacity(0.45f));
        TextBoxLayout layout;
        layout.h_align = align_;
        layout.v_align = VAlign::Center;
        canvas.draw_text_box(content, placeholder_, style, layout);
    } else {
        const double x0 = text_origin_x() - scroll_;
        if (has_focus() && state_.has_selection()) {
            const double a = text_width(state_.slice(0, state_.selection_from()));
            const double b = text_width(state_.slice(0, state_.selection_to()));
            canvas.draw_rect({x0 + a, y, b - a, line_h},
                             theme_color("selection_color", Color(0.4f, 0.7f, 1.0f, 0.45f)));
        }
        const std::string before = state_.slice(0, state_.caret());
        const std::string after = state_.slice(state_.caret(), state_.length());
        const double caret_x = x0 + text_width(before);
        canvas.draw_text({x0, y}, before, style);
        double after_x = caret_x;
        if (!state_.composition().empty()) {
            // The text being composed sits at the caret, underlined, until committed.
            const double w = text_width(state_.composition());
            canvas.draw_text({caret_x, y}, state_.composition(), style);
            canvas.draw_rect({caret_x, y + line_h - 2.0, w, 1.0}, style.color);
            after_x += w;
        }
        canvas.draw_text({after_x, y}, after, style);
    }
    if (has_focus() && editable_) {
        const double caret_x =
            text.empty() && state_.composition().empty()
                ? text_origin_x()
                : text_origin_x() - scroll_ + text_width(state_.slice(0, state_.caret())) +
                      text_width(utf8_prefix(state_.composition(), state_.composition_cursor()));
        canvas.draw_rect({caret_x, y, CARET_WIDTH_PX, line_h},
                         theme_color("caret_color", Color::WHITE));
    }
    canvas.pop_clip_rect();
}

}  // namespace engine
