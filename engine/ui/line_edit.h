#pragma once

#include <string>

#include "engine/ui/text_field.h"

namespace engine {

// A one-line text field. Keeps at most max_length code points, scrolls horizontally to keep
// the caret in view, selects by dragging, Shift with the caret keys or Ctrl+A, and reports
// Enter as `text_submitted`. `text_changed` carries the text after every edit by the user,
// never set_text().
//
// Theme: as TextField, with "selection_color" and the face "read_only" (used while not
// editable).
class LineEdit : public TextField {
  public:
    explicit LineEdit(std::string name = "");
    ThemeKeys theme_keys() const override;

    // In code points; 0 is no limit.
    void set_max_length(size_t code_points);
    size_t max_length() const { return state_.max_length(); }
    void set_alignment(HAlign align);
    HAlign alignment() const { return align_; }

    void select_all();
    bool has_selection() const { return state_.has_selection(); }
    std::string selected_text() const { return state_.selected_text(); }

    void gui_input(InputEvent& event) override;
    void draw(Canvas& canvas) override;

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

  protected:
    void on_focus_exited() override;
    void on_focus_entered() override;
    void keep_caret_visible() override;
    void emit_text_changed() override;
    void on_enter_pressed() override;
    // Home and End.
    bool move_caret_for_key(int32_t keycode, bool shift) override;
    // Shows or hides the soft keyboard to match while focused.
    std::shared_ptr<StyleBox> default_face() const override;
    std::shared_ptr<StyleBox> face() const override;

  private:
    size_t column_at(double local_x) const;
    // Where the text starts (before scrolling) inside the content rectangle.
    double text_origin_x() const;

    HAlign align_ = HAlign::Left;
    bool selecting_ = false;
};

}  // namespace engine
