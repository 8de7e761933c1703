/*
 * Wraps text inside the content rectangle and scrolls it so the caret's line stays in view. The
 * caret position is found by wrapping the text before it, and both the scroll and the drawing use
 * that result. Drawing reads the stored scroll without updating it, so keep_caret_visible() has to
 * run after a change that moves the caret.
 */
#include "engine/ui/text_edit.h"

#include <algorithm>

#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/text_server.h"

namespace engine {

TextEdit::TextEdit(std::string name) : TextField(std::move(name)) {
    set_clip_contents(true);
}

void TextEdit::emit_text_changed() {
    // An edit made by a listener still changes the text, but sends no second signal, which
    // prevents endless recursion.
    if (emitting_) {
        return;
    }
    emitting_ = true;
    text_changed.emit();
    emitting_ = false;
}

void TextEdit::on_enter_pressed() {
    if (is_editable()) {
        insert_text_at_caret("\n");
    }
}

void TextEdit::on_composition_changed() {
    keep_caret_visible();
}

std::shared_ptr<StyleBox> TextEdit::default_face() const {
    // One style object is shared by all instances, so changing it would affect every field that
    // uses it.
    static const std::shared_ptr<StyleBox> style = make_default_face(12, 12);
    return style;
}

Vector2 TextEdit::caret_position() const {
    TextServer* ts = text_server();
    if (ts == nullptr) {
        return {};
    }
    const TextStyle style = text_style();
    // Only the text up to the caret is wrapped, so the last line gives the column and the line
    // count gives the row. With three lines of height 20, y is 40.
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
    return {text_width(lines.back()), line_height() * static_cast<double>(lines.size() - 1)};
}

void TextEdit::keep_caret_visible() {
    const double page = content_rect().size.y;
    const double top = caret_position().y;
    scroll_ = scroll_offset_to_reveal(top, line_height(), scroll_, page);
    scroll_ = std::max(0.0, scroll_);
}

void TextEdit::gui_input(InputEvent& event) {
    switch (event.type) {
        // Touch and mouse button events stop here and do not reach TextField; only presses are
        // marked handled.
        case InputEvent::Type::ScreenTouch:
        case InputEvent::Type::MouseButton:
            if (event.pressed) {
                event.set_handled();
            }
            return;
        default:
            TextField::gui_input(event);
            return;
    }
}

void TextEdit::draw(Canvas& canvas) {
    draw_face(canvas);
    const Rect2 content = content_rect();
    canvas.push_clip_rect(content);
    TextBoxLayout layout;
    layout.wrap = true;
    // The box starts above the content area by the scroll amount, and its huge height leaves room
    // for text of practically any length. The clip rectangle cuts off what falls outside.
    const Rect2 box{content.position - Vector2{0.0, scroll_}, {content.size.x, 1.0e6}};
    if (shows_placeholder()) {
        canvas.draw_text_box(box, placeholder(), placeholder_style(), layout);
    } else {
        // The composition is not part of the stored text, so it is spliced in at the caret for
        // display.
        const std::string shown = state_.slice(0, state_.caret()) + state_.composition() +
                                  state_.slice(state_.caret(), state_.length());
        canvas.draw_text_box(box, shown, text_style(), layout);
    }
    if (shows_caret()) {
        const Vector2 caret = caret_position();
        draw_caret(canvas, {content.position.x + caret.x, content.position.y + caret.y - scroll_},
                   line_height());
    }
    canvas.pop_clip_rect();
}

}  // namespace engine
