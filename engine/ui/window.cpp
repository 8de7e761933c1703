/*
 * Sizes, places and paints a floating window and keeps the UiRoot's stack of open windows in step
 * with its visibility. Both popup methods store the requested size and the centring choice, show
 * the window, then call layout_window, which reads that state again on later layouts. Showing or
 * hiding goes through on_visibility_changed, which tells the root; enter_tree and exit_tree do the
 * same when the window is attached or detached. Measuring, arranging and drawing share one panel
 * style, with default_panel standing in when the theme gives none.
 */
#include "engine/ui/window.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_root.h"

namespace engine {
namespace {

std::shared_ptr<StyleBox> default_panel() {
    static const std::shared_ptr<StyleBox> style = [] {
        auto s = StyleBox::make_flat(Color::from_rgba8(0x10, 0x18, 0x30, 0xf4));
        s->set_border_width_all(2);
        s->set_border_color(Color::from_rgba8(0x67, 0xe8, 0xff, 0x80));
        s->set_corner_radius_all(16);
        s->set_content_margin_all(24);
        return s;
    }();
    return style;
}

}  // namespace

// The z-index is absolute, so the z-index of a parent control does not shift the window out of its
// band.
Window::Window(std::string name) : Control(std::move(name)) {
    set_z_as_relative(false);
    set_z_index(WINDOW_Z_BASE);
    hide();
}

void Window::popup_centered(Vector2 size) {
    requested_size_ = size;
    centered_ = true;
    show();
    layout_window();
}

void Window::popup(const Rect2& rect) {
    requested_size_ = rect.size;
    centered_ = false;
    // Set before layout_window, which keeps the current position when the window is not centred.
    set_layout_rect(rect);
    show();
    layout_window();
}

void Window::request_close() {
    // Emitted before hiding, so handlers run while the window is still shown.
    close_requested.emit();
    hide();
}

// A centred window takes its width afresh each time, while one placed by popup keeps at least its
// current width. Height is settled last because wrapped content depends on the width. Centring
// rounds down to whole pixels: a 301 wide window in a 720 wide viewport lands at x = 209.
void Window::layout_window() {
    const Vector2 min = combined_minimum_size();
    const double w = std::max({requested_size_.x, min.x, size().x * (centered_ ? 0.0 : 1.0)});
    const double h = std::max(requested_size_.y, combined_minimum_height_for_width(w));
    Vector2 pos = position();
    if (centered_) {
        const Vector2 vp = ui_root() != nullptr ? ui_root()->viewport_size() : Vector2{};
        pos = {std::floor((vp.x - w) * 0.5), std::floor((vp.y - h) * 0.5)};
    }
    set_layout_rect({pos, {w, h}});
}

void Window::set_stack_index(int index) {
    // Index 3 gives 1006, which leaves 1007 free between it and the next window.
    set_z_index(WINDOW_Z_BASE + 2 * index);
}

Vector2 Window::margins() const {
    const auto style = theme_stylebox(ThemeStyle::PANEL);
    return (style ? style : default_panel())->minimum_size();
}

Rect2 Window::content_rect() const {
    const auto style = theme_stylebox(ThemeStyle::PANEL);
    return (style ? style : default_panel())->content_rect({{0.0, 0.0}, size()});
}

std::vector<Control*> Window::content_children() const {
    std::vector<Control*> items;
    for (const auto& node : children()) {
        auto* c = as_control(node.get());
        if (c != nullptr && c->is_visible() && !c->is_top_level_control()) {
            items.push_back(c);
        }
    }
    return items;
}

// Children share the same rectangle, so the largest one counts, not the sum: 100x40 and 60x80 need
// 100x80 plus margins.
Vector2 Window::content_minimum_size() const {
    Vector2 result;
    for (const Control* c : content_children()) {
        const Vector2 m = c->combined_minimum_size();
        result = {std::max(result.x, m.x), std::max(result.y, m.y)};
    }
    return result + margins();
}

bool Window::has_height_for_width() const {
    const auto items = content_children();
    return std::any_of(items.begin(), items.end(),
                       [](const Control* c) { return c->has_height_for_width(); });
}

double Window::content_minimum_height_for_width(double width) const {
    const Vector2 m = margins();
    double h = 0.0;
    for (const Control* c : content_children()) {
        // Children are asked about the width inside the margins: 300 with margins of 48 leaves
        // 252.
        h = std::max(h, c->combined_minimum_height_for_width(std::max(0.0, width - m.x)));
    }
    return h + m.y;
}

void Window::layout_children() {
    const Rect2 inner = content_rect();
    for (Control* c : content_children()) {
        fit_child_in_rect(c, inner);
    }
}

void Window::draw(Canvas& canvas) {
    const auto style = theme_stylebox(ThemeStyle::PANEL);
    (style ? style : default_panel())->draw(canvas, {{0.0, 0.0}, size()});
}

void Window::enter_tree() {
    Control::enter_tree();
    // A window shown before it was attached had no root to report to, so it joins the stack here.
    if (is_visible()) {
        if (UiRoot* root = ui_root()) {
            root->window_opened(this);
        }
    }
}

void Window::exit_tree() {
    if (UiRoot* root = ui_root()) {
        root->window_closed(this);
    }
    Control::exit_tree();
}

void Window::on_visibility_changed() {
    UiRoot* root = ui_root();
    if (is_visible()) {
        if (root != nullptr) {
            root->window_opened(this);
        }
        queue_layout();
        return;
    }
    if (root != nullptr) {
        root->window_closed(this);
    }
    // Emitted after the root has been told, and also when there is no root.
    window_hidden.emit();
}

ThemeKeys Window::theme_keys() const {
    return Control::theme_keys().with(ThemeStyle::PANEL);
}

}  // namespace engine
