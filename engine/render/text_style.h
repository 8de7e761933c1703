#pragma once

#include "engine/core/math.h"
#include "engine/render/color.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// How a run of text looks. Sizes are in canvas units (pixels of the 720-wide view).
struct TextStyle {
    int size = 16;
    bool bold = false;
    Color color = Color::WHITE;
    int outline_size = 0;  // 0: no outline
    Color outline_color = Color::BLACK;
    Color shadow_color = Color::TRANSPARENT;  // transparent: no shadow
    Vector2 shadow_offset{1.0, 1.0};
    double line_spacing = 0.0;  // extra space between wrapped lines
};

// How text is laid out inside a box by Canvas::draw_text_box.
struct TextBoxLayout {
    HAlign h_align = HAlign::Left;
    VAlign v_align = VAlign::Top;
    bool wrap = false;     // break lines at spaces and between CJK characters
    int max_lines = 0;     // 0: unlimited; otherwise the last kept line ends with an ellipsis
    bool ellipsis = true;  // a single line wider than the box ends with an ellipsis
};

}  // namespace engine
