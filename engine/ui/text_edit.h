#pragma once

#include <string>
#include <vector>

#include "engine/render/text_style.h"
#include "engine/ui/control.h"
#include "engine/ui/text_edit_state.h"

namespace engine {

// A multi-line text field that wraps at its edge. Typing, IME composition, paste (Ctrl+V),
// Enter (a new line), Backspace and Delete edit it; `text_changed` follows every edit by the
// user, paste included. A listener may call set_text() (to cut the text to a limit, say)
// from inside its handler: set_text() never reports a change, so the handler is not entered
// again. Theme as LineEdit.
class TextEdit : public Control {
  public:
    static constexpr int DEFAULT_FONT_SIZE = 20;

    explicit TextEdit(std::string name = "");

    void set_text(std::string_view text);
    const std::string& text() const { return state_.text(); }
    void set_placeholder(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void set_editable(bool editable);
    bool is_editable() const { return editable_; }

    size_t caret_column() const { return state_.caret(); }
    void insert_text_at_caret(std::string_view text);
    void paste();
    const std::string& ime_composition() const { return state_.composition(); }
    // The text as wrapped at the current width.
    std::vector<std::string> wrapped_lines() const;
    double scroll_offset() const { return scroll_; }

    bool accepts_text_input() const override { return editable_; }
    void gui_input(InputEvent& event) override;
    void draw(Canvas& canvas) override;

    Signal<> text_changed;

  protected:
    Vector2 content_minimum_size() const override;
    void on_focus_exited() override;

  private:
    TextStyle text_style() const;
    std::shared_ptr<StyleBox> face() const;
    Rect2 content_rect() const;
    // Caret position relative to the text's top-left, and the line height.
    Vector2 caret_position() const;
    double line_height() const;
    void keep_caret_visible();
    void changed_by_user();
    bool handle_key(const InputEvent& event);

    TextEditState state_;
    std::string placeholder_;
    bool editable_ = true;
    bool emitting_ = false;
    double scroll_ = 0.0;
};

}  // namespace engine
