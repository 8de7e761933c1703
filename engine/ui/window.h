#pragma once

#include <string>

#include "engine/ui/control.h"

namespace engine {

// A floating window (dialogs, pop-up lists): wherever it sits in the control tree it is placed
// in viewport coordinates, drawn above every screen and offered input before them. Starts
// hidden; popping it up shows it on top of the open windows. An exclusive (modal) window
// swallows every pointer event outside it, so nothing beneath reacts; a pop-up list closes on
// a press outside it. Draws its "panel" style and keeps its children inside the style's
// content margins. Windows keep working while the game is paused (the UiRoot always runs).
class Window : public Control {
  public:
    // Open windows are drawn from this z-index up, two steps per window in the stack.
    static constexpr int WINDOW_Z_BASE = 1000;

    explicit Window(std::string name = "");
    ThemeKeys theme_keys() const override;

    bool is_top_level_control() const override { return true; }

    // Shows the window centred in the viewport, `size` large but at least its minimum size
    // (a zero size opens it at its minimum size).
    void popup_centered(Vector2 size = {});
    // Shows the window at a rectangle in viewport pixels (grown to its minimum size).
    void popup(const Rect2& rect);
    bool is_open() const { return is_visible_in_tree(); }

    void set_exclusive(bool exclusive) { exclusive_ = exclusive; }
    bool is_exclusive() const { return exclusive_; }
    void set_close_on_outside_press(bool close) { close_on_outside_press_ = close; }
    bool closes_on_outside_press() const { return close_on_outside_press_; }
    // Stays above every window that is not on top itself, even those opened later.
    void set_always_on_top(bool on_top) { always_on_top_ = on_top; }
    bool is_always_on_top() const { return always_on_top_; }

    // The window's own close request (a close button, the back key where a screen routes it):
    // emits close_requested and hides the window.
    virtual void request_close();

    // Places the window again after its content changed (called by the UiRoot's layout).
    void layout_window();
    void set_stack_index(int index);

    bool has_height_for_width() const override;
    void layout_children() override;
    void draw(Canvas& canvas) override;
    void enter_tree() override;
    void exit_tree() override;

    Signal<> close_requested;
    // The window became hidden, by any means.
    Signal<> window_hidden;

  protected:
    Vector2 content_minimum_size() const override;
    double content_minimum_height_for_width(double width) const override;
    void on_visibility_changed() override;
    Rect2 content_rect() const;

  private:
    std::vector<Control*> content_children() const;
    Vector2 margins() const;

    bool exclusive_ = true;
    bool close_on_outside_press_ = false;
    bool always_on_top_ = false;
    bool centered_ = false;
    Vector2 requested_size_;
};

}  // namespace engine
