/*
 * Scrolls one child by shifting its layout rectangle up by the current offset. Layout measures the
 * child and stores its height, from which the scroll range and the bar are computed. Wheel steps,
 * finger drags and requests to reveal a control all go through set_v_scroll(), which rounds and
 * clamps. The drag state lasts from one event to the next and is dropped when the finger lifts,
 * the visibility changes or another window is on top.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/window.h"

namespace engine {

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
    set_clip_contents(true);
}

void ScrollContainer::set_vertical_scroll_mode(ScrollMode mode) {
    mode_ = mode;
    queue_layout();
}

Control* ScrollContainer::content() const {
    const std::vector<Control*> items = layout_items();
    return items.empty() ? nullptr : items.front();
}

double ScrollContainer::bar_width() const {
    return theme_constant(ThemeConstant::SCROLLBAR_WIDTH, 6);
}

double ScrollContainer::v_scroll_max() const {
    return max_scroll_offset(content_height_, size().y);
}

bool ScrollContainer::is_scroll_bar_visible() const {
    switch (mode_) {
        case ScrollMode::AlwaysShow:
            return true;
        case ScrollMode::Auto:
            return content_height_ > size().y;
        // NeverShow only hides the bar; the wheel and finger drags still scroll.
        case ScrollMode::NeverShow:
        case ScrollMode::Disabled:
            break;
    }
    return false;
}

void ScrollContainer::set_v_scroll(double offset) {
    if (mode_ == ScrollMode::Disabled) {
        offset = 0.0;
    }
    // Before the first layout the range is unknown: keep the wish, clamp it when laid out.
    const double clamped = content_height_ > 0.0
                               ? clamp_scroll_offset(std::round(offset), content_height_, size().y)
                               : std::max(0.0, std::round(offset));
    if (clamped == offset_) {
        return;
    }
    offset_ = clamped;
    // Only the child's position changes here, so scrolling needs no new measurement of the
    // content.
    if (Control* c = content()) {
        c->set_layout_rect({{0.0, -offset_}, c->size()});
    }
    queue_redraw();
}

Vector2 ScrollContainer::content_minimum_size() const {
    const Control* c = content();
    if (c == nullptr) {
        return {};
    }
    const Vector2 m = c->combined_minimum_size();
    // Auto reserves no bar width in the minimum; layout_children() takes it from the child when
    // the bar appears.
    const bool bar = mode_ == ScrollMode::AlwaysShow;
    // Only the width is needed: the height scrolls. Disabled scrolling needs it all.
    return {m.x + (bar ? bar_width() : 0.0), mode_ == ScrollMode::Disabled ? m.y : 0.0};
}

void ScrollContainer::layout_children() {
    Control* c = content();
    if (c == nullptr) {
        content_height_ = 0.0;
        offset_ = 0.0;
        return;
    }
    // The result is at least the page height, so short content is stretched to fill the page and
    // has nothing to scroll.
    const auto height_at = [&](double width) {
        return std::max(size().y, c->combined_minimum_height_for_width(width));
    };
    double width = size().x - (mode_ == ScrollMode::AlwaysShow ? bar_width() : 0.0);
    content_height_ = height_at(width);
    // The full width is tried first. On overflow the bar takes its share and the height is
    // measured again, because wrapped content can grow taller when narrower: a 300 px page with a
    // 6 px bar leaves 294 px.
    if (mode_ == ScrollMode::Auto && content_height_ > size().y) {
        width = size().x - bar_width();
        content_height_ = height_at(width);
    }
    // The content or the page may have changed size since the offset was set, so it is clamped
    // against the new range.
    offset_ = clamp_scroll_offset(offset_, content_height_, size().y);
    c->set_layout_rect({0.0, -offset_, std::max(0.0, width), content_height_});
}

void ScrollContainer::ensure_control_visible(const Control* control) {
    Control* c = content();
    if (control == nullptr || c == nullptr || !is_ancestor_of(control)) {
        return;
    }
    // Pending layout is run first; otherwise the positions read below could be stale.
    if (UiRoot* root = ui_root(); root != nullptr && root->is_layout_queued()) {
        root->update_layout();
    }
    // Measuring in the child's own coordinates gives a top that does not depend on the current
    // scroll.
    const Transform2D to_content = c->get_global_transform().affine_inverse();
    const double top = to_content.xform(control->global_position()).y;
    set_v_scroll(scroll_offset_to_reveal(top, control->size().y, offset_, size().y));
}

void ScrollContainer::gui_input(InputEvent& event) {
    if (event.type != InputEvent::Type::MouseButton || !event.pressed ||
        mode_ == ScrollMode::Disabled) {
        return;
    }
    // A factor of 0.5 moves 30 px; a zero or negative factor counts as one full step.
    const double step = WHEEL_STEP_PX * (event.factor > 0.0 ? event.factor : 1.0);
    if (event.button == InputEvent::MouseButtonIndex::WheelUp) {
        set_v_scroll(offset_ - step);
        // The event is consumed even when the offset is already at its end and nothing moves.
        event.set_handled();
    } else if (event.button == InputEvent::MouseButtonIndex::WheelDown) {
        set_v_scroll(offset_ + step);
        event.set_handled();
    }
}

void ScrollContainer::set_touch_drag_scroll(bool enabled, double dead_zone_px) {
    touch_drag_ = enabled;
    dead_zone_ = dead_zone_px;
    reset_drag();
}

void ScrollContainer::reset_drag() {
    drag_index_ = -1;
    drag_total_ = 0.0;
    drag_remainder_ = 0.0;
    drag_scrolling_ = false;
}

// Seen before any control: the drag scrolls even when it starts on a button.
void ScrollContainer::input(InputEvent& event) {
    if (!touch_drag_ || mode_ == ScrollMode::Disabled) {
        return;
    }
    UiRoot* root = ui_root();
    const Window* own = owner_window();
    // A container outside any window has a null owner, so it counts as covered whenever some
    // window is on top.
    const bool covered =
        root != nullptr && root->top_window() != nullptr && root->top_window() != own;
    if (!is_visible_in_tree() || covered) {
        reset_drag();
        return;
    }
    if (event.type == InputEvent::Type::ScreenTouch) {
        // Only the first finger to land inside is followed; others are ignored until it lifts.
        if (event.pressed && drag_index_ < 0 && global_rect().has_point(event.position)) {
            drag_index_ = event.index;
            drag_last_y_ = event.position.y;
            drag_total_ = 0.0;
            drag_remainder_ = 0.0;
            drag_scrolling_ = false;
        } else if (!event.pressed && event.index == drag_index_) {
            // A finger that never passed the dead zone leaves its release untouched, so it still
            // works as a tap.
            if (drag_scrolling_) {
                event.set_cancelled();
            }
            reset_drag();
        }
    } else if (event.type == InputEvent::Type::ScreenDrag && event.index == drag_index_) {
        const double step = event.position.y - drag_last_y_;
        drag_last_y_ = event.position.y;
        drag_total_ += step;
        // The total is signed, so moving down 2 px and back up 2 px cancels out. Travel before the
        // threshold is not made up: with a dead zone of 3, two 2 px steps scroll by the second
        // step only.
        if (!drag_scrolling_ && std::fabs(drag_total_) >= dead_zone_) {
            drag_scrolling_ = true;
        }
        if (drag_scrolling_) {
            // Moving the finger up gives a negative step and raises the offset. From offset 10,
            // two steps of -0.4 give 10.4, stored as 10 with 0.4 left over, then 10.8, stored as
            // 11 with -0.2 left over.
            const double exact = offset_ + drag_remainder_ - step;
            set_v_scroll(exact);
            // A larger difference is the clamp at an end, which keeps nothing.
            const double left_out = exact - offset_;
            // Overshoot is dropped so that reversing the finger at an end scrolls at once instead
            // of first paying it back.
            drag_remainder_ = std::fabs(left_out) <= 0.5 ? left_out : 0.0;
        }
    }
}

void ScrollContainer::on_visibility_changed() {
    Container::on_visibility_changed();
    // A release may not arrive while hidden, and a leftover finger index would block the next
    // drag.
    reset_drag();
    if (is_visible() && reset_on_show_) {
        set_v_scroll(0.0);
    }
}

void ScrollContainer::draw(Canvas& canvas) {
    if (!is_scroll_bar_visible()) {
        return;
    }
    const double w = bar_width();
    const Rect2 track{size().x - w, 0.0, w, size().y};
    canvas.draw_rect(track, theme_color(ThemeColor::SCROLLBAR_TRACK_COLOR, Color(1, 1, 1, 0.06f)));
    if (content_height_ <= 0.0) {
        return;
    }
    const double page = size().y;
    // A 400 px page over 1000 px of content gives a 160 px grab. At offset 300 of a 600 px maximum
    // its top is at 240 * 300 / 600 = 120. The 24 px floor keeps the grab visible for very long
    // content.
    const double grab_h = std::max(24.0, page * std::min(1.0, page / content_height_));
    const double max = v_scroll_max();
    const double grab_y = max > 0.0 ? (page - grab_h) * offset_ / max : 0.0;
    BoxStyle grab;
    grab.bg_color = theme_color(ThemeColor::SCROLLBAR_COLOR, Color(0.78f, 0.86f, 1.0f, 0.45f));
    grab.set_corner_radius_all(w * 0.5);
    canvas.draw_box({track.position.x, grab_y, w, grab_h}, grab);
}

ThemeKeys ScrollContainer::theme_keys() const {
    return Container::theme_keys().with(ThemeConstant::SCROLLBAR_WIDTH, ThemeColor::SCROLLBAR_COLOR,
                                        ThemeColor::SCROLLBAR_TRACK_COLOR);
}

}  // namespace engine
