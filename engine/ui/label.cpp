/*
 * Shows text that may hold several lines, wrap or be cut short, over an optional style box.
 * Measuring goes through lines_for_width() and lines_height(), while draw() hands the raw text and
 * the same settings to the canvas. Setters that can change the room needed also call
 * update_minimum_size(); the alignment setters only redraw.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/text_server.h"

namespace engine {

Label::Label(std::string text, std::string name)
    : Control(std::move(name)), text_(std::move(text)) {
    // Controls stop pointer events by default; ignoring them keeps a caption from blocking what
    // lies beneath.
    set_mouse_filter(MouseFilter::Ignore);
}

void Label::set_text(std::string text) {
    // Setting the same text again costs neither a redraw nor a new measurement.
    if (text_ == text) {
        return;
    }
    text_ = std::move(text);
    queue_redraw();
    update_minimum_size();
}

void Label::set_horizontal_alignment(HAlign align) {
    h_align_ = align;
    queue_redraw();
}

void Label::set_vertical_alignment(VAlign align) {
    v_align_ = align;
    queue_redraw();
}

void Label::set_autowrap(bool wrap) {
    autowrap_ = wrap;
    queue_redraw();
    update_minimum_size();
}

void Label::set_max_lines_visible(int lines) {
    // Zero means no limit, and negative values become zero.
    max_lines_ = std::max(0, lines);
    queue_redraw();
    update_minimum_size();
}

void Label::set_text_overrun_ellipsis(bool ellipsis) {
    ellipsis_ = ellipsis;
    queue_redraw();
    update_minimum_size();
}

// Built afresh from the theme overrides on each call, so measuring and drawing use the same
// values.
TextStyle Label::text_style() const {
    TextStyle style;
    style.size = theme_font_size(ThemeFontSize::FONT_SIZE, DEFAULT_FONT_SIZE);
    style.color = theme_color(ThemeColor::FONT_COLOR, Color::WHITE);
    style.outline_size = theme_constant(ThemeConstant::OUTLINE_SIZE, 0);
    style.outline_color = theme_color(ThemeColor::FONT_OUTLINE_COLOR, Color::BLACK);
    style.shadow_color = theme_color(ThemeColor::FONT_SHADOW_COLOR, Color::TRANSPARENT);
    style.shadow_offset = {static_cast<double>(theme_constant(ThemeConstant::SHADOW_OFFSET_X, 1)),
                           static_cast<double>(theme_constant(ThemeConstant::SHADOW_OFFSET_Y, 1))};
    style.line_spacing = theme_constant(ThemeConstant::LINE_SPACING, 0);
    return style;
}

Vector2 Label::padding() const {
    const auto style = theme_stylebox(ThemeStyle::NORMAL);
    return style ? style->minimum_size() : Vector2{};
}

std::vector<std::string> Label::lines_for_width(double width) const {
    TextServer* ts = text_server();
    if (ts == nullptr) {
        return {};
    }
    const TextStyle style = text_style();
    if (autowrap_) {
        return ts->wrap(text_, style.size, style.bold, width, max_lines_);
    }
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= keeps the last, possibly empty line: "a\n" gives "a" and "", and an empty text gives
    // one empty line.
    while (start <= text_.size()) {
        const size_t end = std::min(text_.find('\n', start), text_.size());
        lines.emplace_back(text_.substr(start, end - start));
        start = end + 1;
    }
    if (max_lines_ > 0 && static_cast<int>(lines.size()) > max_lines_) {
        lines.resize(static_cast<size_t>(max_lines_));
        // Added before the width check below, so the mark itself counts towards the width.
        lines.back() += TextServer::ELLIPSIS;
    }
    if (ellipsis_) {
        for (std::string& line : lines) {
            line = ts->ellipsize(line, style.size, style.bold, width);
        }
    }
    return lines;
}

double Label::lines_height(size_t count) const {
    TextServer* ts = text_server();
    if (ts == nullptr) {
        return 0.0;
    }
    const TextStyle style = text_style();
    // An empty label still takes one line's height, and n - 1 cannot wrap below zero. Spacing goes
    // only between lines: 3 lines of 20 with spacing 4 make 68.
    const size_t n = std::max<size_t>(1, count);
    return ts->line_height(style.size, style.bold) * static_cast<double>(n) +
           style.line_spacing * static_cast<double>(n - 1);
}

Vector2 Label::content_minimum_size() const {
    const Vector2 pad = padding();
    TextServer* ts = text_server();
    if (ts == nullptr) {
        return pad;
    }
    if (autowrap_) {
        // Wrapped text asks for no width of its own and just one line's height;
        // content_minimum_height_for_width() gives the height once a width is known.
        return pad + Vector2{0.0, lines_height(1)};
    }
    // A width this large leaves ordinary lines unshortened, so they are measured in full.
    const std::vector<std::string> lines = lines_for_width(1.0e9);
    double width = 0.0;
    // With ellipsis on, the text asks for no width, so a layout can make the label narrower than
    // its text.
    if (!ellipsis_) {
        const TextStyle style = text_style();
        for (const std::string& line : lines) {
            width = std::max(width, ts->line_width(line, style.size, style.bold));
        }
        width = std::ceil(width);
    }
    return pad + Vector2{width, std::ceil(lines_height(lines.size()))};
}

double Label::content_minimum_height_for_width(double width) const {
    const Vector2 pad = padding();
    // Padding comes off first; the floor of 1 covers a width smaller than the padding, such as 10
    // - 16.
    const std::vector<std::string> lines = lines_for_width(std::max(1.0, width - pad.x));
    return pad.y + std::ceil(lines_height(lines.size()));
}

Rect2 Label::text_rect() const {
    const Rect2 full{{0.0, 0.0}, size()};
    const auto style = theme_stylebox(ThemeStyle::NORMAL);
    return style ? style->content_rect(full) : full;
}

std::vector<std::string> Label::visible_lines() const {
    return lines_for_width(text_rect().size.x);
}

void Label::draw(Canvas& canvas) {
    // Drawn before the empty check, so a label without text still shows its background.
    if (const auto style = theme_stylebox(ThemeStyle::NORMAL)) {
        style->draw(canvas, {{0.0, 0.0}, size()});
    }
    if (text_.empty()) {
        return;
    }
    TextBoxLayout layout;
    layout.h_align = h_align_;
    layout.v_align = v_align_;
    layout.wrap = autowrap_;
    layout.max_lines = max_lines_;
    layout.ellipsis = ellipsis_;
    canvas.draw_text_box(text_rect(), text_, text_style(), layout);
}

// A key newly read in text_style() or padding() must be listed here too, or overriding it logs a
// warning.
ThemeKeys Label::theme_keys() const {
    return Control::theme_keys().with(
        ThemeFontSize::FONT_SIZE, ThemeColor::FONT_COLOR, ThemeColor::FONT_OUTLINE_COLOR,
        ThemeColor::FONT_SHADOW_COLOR, ThemeConstant::OUTLINE_SIZE, ThemeConstant::SHADOW_OFFSET_X,
        ThemeConstant::SHADOW_OFFSET_Y, ThemeConstant::LINE_SPACING, ThemeStyle::NORMAL);
}

}  // namespace engine
