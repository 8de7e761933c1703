#pragma once

#include <string>

#include "engine/render/text_style.h"
#include "engine/ui/control.h"
#include "engine/ui/text_edit_state.h"

namespace engine {

// A one-line text field. Takes focus on a press (the soft keyboard shows while it has focus),
// types text from the platform's text input with IME composition shown at the caret, keeps
// at most max_length code points, scrolls horizontally to keep the caret in view, pastes from
// the clipboard (Ctrl+V) and reports Enter as `text_submitted`. `text_changed` follows every
// edit by the user, never set_text().
//
// Theme: "font_size" (20), "font_color", "font_placeholder_color", "caret_color",
// "selection_color", faces "normal", "focus" (drawn over while focused) and "read_only".
class LineEdit : public Control {
  public:
    static constexpr int DEFAULT_FONT_SIZE = 20;

    explicit LineEdit(std::string name = "");

    void set_text(std::string_view text);
    const std::string& text() const { return state_.text(); }
    void set_placeholder(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    // In code points; 0 is no limit.
    void set_max_length(size_t code_points);
    size_t max_length() const { return state_.max_length(); }
    void set_editable(bool editable);
    bool is_editable() const { return editable_; }
    void set_alignment(HAlign align);
    HAlign alignment() const { return align_; }

    size_t caret_column() const { return state_.caret(); }
    void set_caret_column(size_t column);
    void select_all();
    bool has_selection() const { return state_.has_selection(); }
    std::string selected_text() const { return state_.selected_text(); }
    // Inserts at the caret as if typed.
    void insert_text_at_caret(std::string_view text);
    // Inserts the clipboard's text as if typed.
    void paste();
    const std::string& ime_composition() const { return state_.composition(); }
    // Horizontal scroll of the text, in pixels.
    double scroll_offset() const { return scroll_; }

    bool accepts_text_input() const override { return editable_; }
    void gui_input(InputEvent& event) override;
    void draw(Canvas& canvas) override;

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

  protected:
    Vector2 content_minimum_size() const override;
    void on_focus_exited() override;
    void on_focus_entered() override;

  private:
    TextStyle text_style() const;
    std::shared_ptr<StyleBox> face() const;
    Rect2 content_rect() const;
    double text_width(std::string_view text) const;
    size_t column_at(double local_x) const;
    // Where the text starts (before scrolling) inside the content rectangle.
    double text_origin_x() const;
    void keep_caret_visible();
    void changed_by_user();
    bool handle_key(const InputEvent& event);

    TextEditState state_;
    std::string placeholder_;
    bool editable_ = true;
    HAlign align_ = HAlign::Left;
    double scroll_ = 0.0;
    bool selecting_ = false;
};

}  // namespace engine
