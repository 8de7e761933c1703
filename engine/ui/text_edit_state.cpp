/*
 * Edits UTF-8 text through code point indices, converting them to byte offsets only when the
 * string is touched. The caret and the anchor mark the two ends of the selection and are equal
 * when nothing is selected. Inserting and deleting go through erase_range() to remove a selection,
 * and they keep the cached length in step with the text. The composition is stored apart and never
 * counts towards the length.
 */
#include "engine/ui/text_edit_state.h"

#include <algorithm>

#include "engine/core/strings.h"

namespace engine {
namespace {

bool is_continuation(unsigned char c) {
    // Bytes of the form 10xxxxxx continue a character. "é" is C3 A9, and only A9 matches, so it
    // counts once.
    return (c & 0xC0) == 0x80;
}

}  // namespace

void TextEditState::set_max_length(size_t code_points) {
    max_length_ = code_points;
    if (max_length_ > 0 && length_ > max_length_) {
        // Passing the member itself works because clean() copies it before text_ is assigned.
        set_text(text_);
    }
}

std::string TextEditState::clean(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Dropping carriage returns turns "\r\n" into a single line break, or a single space in
        // single-line mode.
        if (c == '\r') {
            continue;
        }
        out.push_back(single_line_ && c == '\n' ? ' ' : c);
    }
    return out;
}

void TextEditState::set_text(std::string_view text) {
    std::string cleaned = clean(text);
    if (max_length_ > 0 && utf8_length(cleaned) > max_length_) {
        cleaned = utf8_prefix(cleaned, max_length_);
    }
    text_ = std::move(cleaned);
    length_ = utf8_length(text_);
    // A caret at 8 moves to 5 when the new text has 5 code points.
    caret_ = std::min(caret_, length_);
    anchor_ = std::min(anchor_, length_);
}

size_t TextEditState::byte_offset(size_t code_point) const {
    size_t count = 0;
    for (size_t i = 0; i < text_.size(); ++i) {
        if (!is_continuation(static_cast<unsigned char>(text_[i]))) {
            // In "aéb", code point 2 starts at byte 3. An index at or past the end gives the byte
            // size. Each call scans from the start.
            if (count == code_point) {
                return i;
            }
            ++count;
        }
    }
    return text_.size();
}

std::string TextEditState::slice(size_t from, size_t to) const {
    const size_t a = byte_offset(from);
    // A reversed range yields an empty string, since the end is never before the start.
    const size_t b = byte_offset(std::max(from, to));
    return text_.substr(a, b - a);
}

void TextEditState::set_caret(size_t code_point, bool extend_selection) {
    caret_ = std::min(code_point, length_);
    if (!extend_selection) {
        anchor_ = caret_;
    }
}

std::string TextEditState::selected_text() const {
    return slice(selection_from(), selection_to());
}

void TextEditState::select_all() {
    anchor_ = 0;
    caret_ = length_;
}

bool TextEditState::erase_range(size_t from, size_t to) {
    if (from >= to) {
        return false;
    }
    // Callers must keep `to` within length_, or the subtraction below would wrap around. Both
    // offsets are taken before the text changes.
    const size_t a = byte_offset(from);
    const size_t b = byte_offset(to);
    text_.erase(a, b - a);
    length_ -= to - from;
    caret_ = anchor_ = from;
    return true;
}

bool TextEditState::insert(std::string_view text) {
    // The selection goes first so that its space counts as room. With a limit of 5 and 2 of 5 code
    // points selected, "abc" is cut to "ab".
    bool changed = erase_range(selection_from(), selection_to());
    std::string piece = clean(text);
    if (max_length_ > 0) {
        const size_t room = max_length_ > length_ ? max_length_ - length_ : 0;
        piece = utf8_prefix(piece, room);
    }
    if (piece.empty()) {
        // Removing the selection alone still counts as a change.
        return changed;
    }
    const size_t n = utf8_length(piece);
    text_.insert(byte_offset(caret_), piece);
    length_ += n;
    caret_ += n;
    anchor_ = caret_;
    return true;
}

bool TextEditState::backspace() {
    if (has_selection()) {
        return erase_range(selection_from(), selection_to());
    }
    // One code point is removed, so a combining accent goes before its base letter.
    return caret_ > 0 && erase_range(caret_ - 1, caret_);
}

bool TextEditState::delete_forward() {
    if (has_selection()) {
        return erase_range(selection_from(), selection_to());
    }
    return caret_ < length_ && erase_range(caret_, caret_ + 1);
}

void TextEditState::move_left(bool extend_selection) {
    if (!extend_selection && has_selection()) {
        // Without extending, a selection of 2 to 5 collapses to 2 rather than moving one step from
        // the caret.
        set_caret(selection_from());
        return;
    }
    set_caret(caret_ > 0 ? caret_ - 1 : 0, extend_selection);
}

void TextEditState::move_right(bool extend_selection) {
    if (!extend_selection && has_selection()) {
        set_caret(selection_to());
        return;
    }
    // No end check is needed, because set_caret() clamps to the length.
    set_caret(caret_ + 1, extend_selection);
}

void TextEditState::set_composition(std::string text, size_t cursor) {
    composition_ = std::move(text);
    // The cursor counts code points within the composition, not within the text.
    composition_cursor_ = std::min(cursor, utf8_length(composition_));
}

void TextEditState::clear_composition() {
    composition_.clear();
    composition_cursor_ = 0;
}

}  // namespace engine
