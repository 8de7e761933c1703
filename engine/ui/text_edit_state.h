#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The editing model of a text field: UTF-8 text, a caret and a selection counted in code
// points, a limit on the length in code points, and the IME composition being typed (shown at
// the caret, not yet part of the text). Edits report whether the text changed.
class TextEditState {
  public:
    // 0: no limit.
    void set_max_length(size_t code_points);
    size_t max_length() const { return max_length_; }
    // Single-line fields turn line breaks into spaces.
    void set_single_line(bool single_line) { single_line_ = single_line; }

    // Replaces the text (cut to the limit), keeping the caret where it still fits.
    void set_text(std::string_view text);
    const std::string& text() const { return text_; }
    size_t length() const { return length_; }

    size_t caret() const { return caret_; }
    void set_caret(size_t code_point, bool extend_selection = false);
    bool has_selection() const { return anchor_ != caret_; }
    size_t selection_from() const { return anchor_ < caret_ ? anchor_ : caret_; }
    size_t selection_to() const { return anchor_ < caret_ ? caret_ : anchor_; }
    std::string selected_text() const;
    void select_all();
    void deselect() { anchor_ = caret_; }

    // Inserts at the caret, replacing the selection; what exceeds the limit is dropped.
    bool insert(std::string_view text);
    bool backspace();
    bool delete_forward();
    void move_left(bool extend_selection);
    void move_right(bool extend_selection);

    void set_composition(std::string text, size_t cursor);
    const std::string& composition() const { return composition_; }
    size_t composition_cursor() const { return composition_cursor_; }
    void clear_composition();

    // Byte offset of a code point index in the text.
    size_t byte_offset(size_t code_point) const;
    // Text of [from, to) in code points.
    std::string slice(size_t from, size_t to) const;

  private:
    bool erase_range(size_t from, size_t to);
    std::string clean(std::string_view text) const;

    std::string text_;
    size_t length_ = 0;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    size_t max_length_ = 0;
    bool single_line_ = false;
    std::string composition_;
    size_t composition_cursor_ = 0;
};

}  // namespace engine
