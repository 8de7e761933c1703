/*
 * Edits and draws a single line of text, turning pointer positions into caret columns and keeping
 * the caret inside the visible part. Text, caret, selection and composition live in the inherited
 * state_, and the horizontal shift in scroll_. Positions are measured as the width of the text
 * before them, then placed at text_origin_x() minus scroll_; column_at undoes that same sum, so
 * hit testing and drawing must change together. Code that moves the caret or changes the available
 * width calls keep_caret_visible before the next draw.
 */
#include "engine/ui/line_edit.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>

#include "engine/core/strings.h"
#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/ui/ui_root.h"

namespace engine {

LineEdit::LineEdit(std::string name) : TextField(std::move(name)) {
    state_.set_single_line(true);
    // A text set before the field had its width (a dialog not yet laid out) scrolled as if
    // nothing fitted: the new width decides again.
    resized.connect(this, [this] { keep_caret_visible(); });
}

void LineEdit::set_max_length(size_t code_points) {
    state_.set_max_length(code_points);
    queue_redraw();
}

void LineEdit::set_alignment(HAlign align) {
    align_ = align;
    keep_caret_visible();
    queue_redraw();
}

void LineEdit::select_all() {
    state_.select_all();
    queue_redraw();
}

void LineEdit::emit_text_changed() {
    text_changed.emit(state_.text());
}

void LineEdit::on_enter_pressed() {
    text_submitted.emit(state_.text());
}

// The shift flag goes in as the argument that gui_input sets to true while dragging, so Shift with
// Home or End extends the selection. False means the key was not handled here.
bool LineEdit::move_caret_for_key(int32_t keycode, bool shift) {
    switch (keycode) {
        case SDLK_HOME:
            state_.set_caret(0, shift);
            return true;
        case SDLK_END:
            state_.set_caret(state_.length(), shift);
            return true;
        default:
            return false;
    }
}

// Built on the first call and then shared by every LineEdit, so a change made to this object would
// show in all of them.
std::shared_ptr<StyleBox> LineEdit::default_face() const {
    static const std::shared_ptr<StyleBox> style = make_default_face(14, 8);
    return style;
}

// A theme without a read-only style falls back to the normal face.
std::shared_ptr<StyleBox> LineEdit::face() const {
    if (!is_editable()) {
        if (auto s = theme_stylebox(ThemeStyle::READ_ONLY)) {
            return s;
        }
    }
    return TextField::face();
}

// Alignment matters only while the text is narrower than the content; wider text starts at the
// left edge and scroll_ takes over. With content at 14, 200 wide, and text 81 wide, centre gives
// 14 + 59 = 73 and right gives 133.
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
    // Text that fits must not stay scrolled, or the alignment from text_origin_x would be shifted.
    if (full <= content.size.x) {
        scroll_ = 0.0;
        return;
    }
    const double caret_x = text_width(state_.slice(0, state_.caret()));
    if (caret_x - scroll_ < 0.0) {
        scroll_ = caret_x;
    } else if (caret_x - scroll_ > content.size.x - CARET_WIDTH_PX) {
        // Leaves room for the caret itself at the right edge. In content 100 wide, a caret at 250
        // with no scroll moves it to 150 plus the caret width.
        scroll_ = caret_x - content.size.x + CARET_WIDTH_PX;
    }
    // After text is deleted the old scroll may lie too far right; the clamp pulls it back so that
    // no empty space stays behind the end.
    scroll_ = std::clamp(scroll_, 0.0, std::max(0.0, full - content.size.x + CARET_WIDTH_PX));
}

// Picks the nearest gap between characters, and on a tie the earlier one. With gaps at 0, 10 and
// 20, x = 14 and x = 15 both give 1. Positions before the text give 0 and those past it the last
// column.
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

void LineEdit::gui_input(InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::ScreenTouch:
        case InputEvent::Type::MouseButton:
            // Touch events skip the button test. Other mouse buttons return unhandled.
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
            // Motion counts only after a press on this field; otherwise merely hovering would move
            // the caret and select text.
            if (selecting_) {
                state_.set_caret(column_at(event.position.x), true);
                keep_caret_visible();
                queue_redraw();
                event.set_handled();
            }
            return;
        default:
            TextField::gui_input(event);
            return;
    }
}

void LineEdit::on_focus_entered() {
    TextField::on_focus_entered();
    keep_caret_visible();
}

void LineEdit::on_focus_exited() {
    // The release may never arrive once focus is gone, and later motion would then go on
    // selecting.
    selecting_ = false;
    TextField::on_focus_exited();
}

void LineEdit::draw(Canvas& canvas) {
    draw_face(canvas);
    // Returns before the clip is pushed, so push and pop stay balanced; the face is still drawn.
    if (text_server() == nullptr) {
        return;
    }
    const Rect2 content = content_rect();
    const TextStyle style = text_style();
    const double line_h = line_height();
    const double y = content.position.y + std::floor((content.size.y - line_h) * 0.5);
    // Scrolled text starts left of the content and may run past its right edge, so it has to be
    // clipped.
    canvas.push_clip_rect(content);
    if (shows_placeholder()) {
        TextBoxLayout layout;
        layout.h_align = align_;
        layout.v_align = VAlign::Center;
        canvas.draw_text_box(content, placeholder(), placeholder_style(), layout);
    } else {
        const double x0 = text_origin_x() - scroll_;
        // Drawn before the text so that the highlight lies behind the glyphs.
        if (has_focus() && state_.has_selection()) {
            const double a = text_width(state_.slice(0, state_.selection_from()));
            const double b = text_width(state_.slice(0, state_.selection_to()));
            canvas.draw_rect(
                {x0 + a, y, b - a, line_h},
                theme_color(ThemeColor::SELECTION_COLOR, Color(0.4f, 0.7f, 1.0f, 0.45f)));
        }
        // The text is split at the caret to make room for the composition, which is not yet part
        // of it. With the caret at 60 and a composition 25 wide, the rest is drawn from 85.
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
    if (shows_caret()) {
        // During composition the caret sits inside the composed text, after the part before its
        // own cursor. Over a placeholder it stays at the text origin.
        const double caret_x =
            shows_placeholder()
                ? text_origin_x()
                : text_origin_x() - scroll_ + text_width(state_.slice(0, state_.caret())) +
                      text_width(utf8_prefix(state_.composition(), state_.composition_cursor()));
        draw_caret(canvas, {caret_x, y}, line_h);
    }
    canvas.pop_clip_rect();
}

ThemeKeys LineEdit::theme_keys() const {
    return TextField::theme_keys().with(ThemeColor::SELECTION_COLOR, ThemeStyle::READ_ONLY);
}

}  // namespace engine
