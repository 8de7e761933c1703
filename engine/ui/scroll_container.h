#pragma once

#include <string>

#include "engine/ui/container.h"

namespace engine {

// Shows its first child control through a vertical page: the child is as wide as the page
// (less the scroll bar while shown) and as tall as it needs, and scrolls by the offset. The
// mouse wheel scrolls; with touch dragging on, a one-finger drag that passes the dead zone
// scrolls too, and its release is marked cancelled so the control under the finger does not
// take it as a tap. Theme: "scrollbar_width" (6), colours "scrollbar_color" and
// "scrollbar_track_color".
class ScrollContainer : public Container {
  public:
    enum class ScrollMode { Auto, AlwaysShow, NeverShow, Disabled };
    static constexpr double WHEEL_STEP_PX = 60.0;

    explicit ScrollContainer(std::string name = "");
    ThemeKeys theme_keys() const override;

    void set_vertical_scroll_mode(ScrollMode mode);
    ScrollMode vertical_scroll_mode() const { return mode_; }

    // Offset in pixels, kept within 0..v_scroll_max() once laid out.
    double v_scroll() const { return offset_; }
    void set_v_scroll(double offset);
    // Content height (the range) and the visible height (the page).
    double v_scroll_range() const { return content_height_; }
    double v_scroll_page() const { return size().y; }
    double v_scroll_max() const;
    bool is_scroll_bar_visible() const;

    // Scrolls the least amount that shows `control` (a descendant) whole, or its top.
    void ensure_control_visible(const Control* control);
    // Scroll to a control inside whenever it takes focus.
    void set_follow_focus(bool follow) { follow_focus_ = follow; }
    bool follows_focus() const { return follow_focus_; }
    // Back to the top each time the container is shown again (otherwise the offset stays).
    void set_reset_on_show(bool reset) { reset_on_show_ = reset; }

    void set_touch_drag_scroll(bool enabled, double dead_zone_px = 3.0);

    void layout_children() override;
    void gui_input(InputEvent& event) override;
    void input(InputEvent& event) override;
    void draw(Canvas& canvas) override;

  protected:
    Vector2 content_minimum_size() const override;
    void on_visibility_changed() override;

  private:
    Control* content() const;
    double bar_width() const;
    void reset_drag();

    ScrollMode mode_ = ScrollMode::Auto;
    double offset_ = 0.0;
    double content_height_ = 0.0;
    bool follow_focus_ = false;
    bool reset_on_show_ = false;
    bool touch_drag_ = false;
    double dead_zone_ = 3.0;
    int drag_index_ = -1;
    double drag_last_y_ = 0.0;
    double drag_total_ = 0.0;
    // The part of the finger's travel the whole-pixel offset has not taken yet (under half a
    // pixel), so slow drags move the list too.
    double drag_remainder_ = 0.0;
    bool drag_scrolling_ = false;
};

}  // namespace engine
