#pragma once

#include <string>
#include <vector>

#include "engine/render/text_style.h"
#include "engine/ui/control.h"

namespace engine {

// Text: one or more lines ("\n" breaks), optionally wrapped at word boundaries (between any
// two CJK characters too) with a line limit that ends in an ellipsis, or cut with an ellipsis
// on one line. Theme: "font_size" (16), "font_color" (white), "font_outline_color" (black),
// "outline_size" (0), "font_shadow_color" (none), "shadow_offset_x" and "shadow_offset_y"
// (1, 1), "line_spacing" (0) and an optional background style "normal" whose content margins
// pad the text. Ignores the pointer by default.
class Label : public Control {
  public:
    static constexpr int DEFAULT_FONT_SIZE = 16;

    explicit Label(std::string text = "", std::string name = "");
    ThemeKeys theme_keys() const override;

    void set_text(std::string text);
    const std::string& text() const { return text_; }

    void set_horizontal_alignment(HAlign align);
    HAlign horizontal_alignment() const { return h_align_; }
    void set_vertical_alignment(VAlign align);
    VAlign vertical_alignment() const { return v_align_; }
    // Wrap at word boundaries to the label's width; the minimum height follows the width.
    void set_autowrap(bool wrap);
    bool autowrap() const { return autowrap_; }
    // 0: no limit; otherwise the last kept line ends with an ellipsis.
    void set_max_lines_visible(int lines);
    int max_lines_visible() const { return max_lines_; }
    // One-line text wider than the label ends with an ellipsis (the label needs no width).
    void set_text_overrun_ellipsis(bool ellipsis);
    bool text_overrun_ellipsis() const { return ellipsis_; }

    // The lines as drawn at the current size (after wrapping, limits and ellipsis).
    std::vector<std::string> visible_lines() const;
    TextStyle text_style() const;

    bool has_height_for_width() const override { return autowrap_; }
    void draw(Canvas& canvas) override;

  protected:
    Vector2 content_minimum_size() const override;
    double content_minimum_height_for_width(double width) const override;

  private:
    std::vector<std::string> lines_for_width(double width) const;
    double lines_height(size_t count) const;
    Rect2 text_rect() const;
    Vector2 padding() const;

    std::string text_;
    HAlign h_align_ = HAlign::Left;
    VAlign v_align_ = VAlign::Top;
    bool autowrap_ = false;
    int max_lines_ = 0;
    bool ellipsis_ = false;
};

}  // namespace engine
