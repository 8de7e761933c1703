#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/text_style.h"
#include "engine/ui/control.h"
#include "engine/ui/text_edit_state.h"

namespace engine {

// What the one-line and the multi-line text field have in common: the text and caret, a
// placeholder shown while both the text and the IME composition are empty, typing from the
// platform's text input, IME composition at the caret, paste (Ctrl+V), caret keys, Backspace,
// Delete and Ctrl+A, and the face drawn under the text. Takes focus on a press; the soft
// keyboard shows while an editable field has focus. set_text() is never an edit by the user;
// typing, deleting and pasting are, and each reaches the subclass's `text_changed`.
//
// Theme: "font_size" (20), "font_color", "font_placeholder_color", "caret_color", faces
// "normal" (each subclass has its own default) and "focus" (drawn over while focused).
class TextField : public Control {
  public:
    static constexpr int DEFAULT_FONT_SIZE = 20;

    void set_text(std::string_view text);
    const std::string& text() const { return state_.text(); }
    void set_placeholder(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void set_editable(bool editable);
    bool is_editable() const { return editable_; }

    size_t caret_column() const { return state_.caret(); }
    // Inserts at the caret as if typed.
    void insert_text_at_caret(std::string_view text);
    // Inserts the clipboard's text as if typed.
    void paste();
    const std::string& ime_composition() const { return state_.composition(); }
    // How far the text is scrolled, in pixels, along the direction the field scrolls.
    double scroll_offset() const { return scroll_; }

    bool accepts_text_input() const override { return editable_; }
    // Keys and text input; a subclass takes the pointer events first.
    void gui_input(InputEvent& event) override;

  protected:
    static constexpr double CARET_WIDTH_PX = 2.0;

    explicit TextField(std::string name);
    ThemeKeys theme_keys() const override;

    Vector2 content_minimum_size() const override;
    void on_focus_exited() override;

    // Scrolls so that the caret is in view.
    virtual void keep_caret_visible() = 0;
    // Emits the subclass's `text_changed` after an edit by the user.
    virtual void emit_text_changed() = 0;
    // Enter or keypad Enter.
    virtual void on_enter_pressed() = 0;
    // A key beyond the shared ones that only moves the caret; true when it was one.
    virtual bool move_caret_for_key(int32_t keycode, bool shift);
    // After the IME composition changed, before the redraw.
    virtual void on_composition_changed() {}
    // The face used when the theme has no "normal" one.
    virtual std::shared_ptr<StyleBox> default_face() const = 0;
    // The dark rounded box of the default faces, with the given content margins in pixels.
    static std::shared_ptr<StyleBox> make_default_face(double margin_x, double margin_y);
    // The theme's "normal" face, else default_face().
    virtual std::shared_ptr<StyleBox> face() const;

    TextStyle text_style() const;
    Rect2 content_rect() const;
    // Zero without a text server.
    double line_height() const;
    double text_width(std::string_view text) const;
    // Both the text and the composition are empty.
    bool shows_placeholder() const;
    bool shows_caret() const { return has_focus() && editable_; }
    TextStyle placeholder_style() const;
    // The face, and the focus face over it while focused.
    void draw_face(Canvas& canvas) const;
    void draw_caret(Canvas& canvas, Vector2 top_left, double height) const;

    TextEditState state_;
    double scroll_ = 0.0;

  private:
    // Keeps the caret in view, redraws and reports the edit.
    void changed_by_user();
    bool handle_key(const InputEvent& event);

    std::string placeholder_;
    bool editable_ = true;
};

}  // namespace engine
