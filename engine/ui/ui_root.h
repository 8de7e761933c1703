#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/logical_view.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/input/gui_input_stage.h"
#include "engine/render/canvas_layer.h"

namespace engine {

class Control;
class Device;
class InputEvent;
class InputRouter;
class SoftKeyboard;
class Window;

// The interface layer: a canvas layer whose control children fill the viewport. It lays the
// control tree out (before each draw, and before input is routed), keeps the stack of open
// windows, the focused control, the hovered control and which control holds each pressed
// pointer, and provides the input router's "windows" and "controls" stages. It keeps running
// while the game is paused.
class UiRoot : public CanvasLayer {
  public:
    static constexpr int DEFAULT_LAYER = 10;

    explicit UiRoot(std::string name = "UiRoot", int layer = DEFAULT_LAYER);
    ~UiRoot() override;

    // The size of the area the top controls fill. Follows the "Viewport" service when there is
    // one; tests set it directly.
    void set_viewport_size(Vector2 size);
    Vector2 viewport_size() const { return viewport_size_; }

    // Layout: queued by any change and run once before the frame is drawn.
    void queue_layout();
    bool is_layout_queued() const { return layout_queued_; }
    void update_layout();

    // Open windows, bottom first; popups opened later lie above.
    const std::vector<Window*>& open_windows() const { return open_windows_; }
    Window* top_window() const;
    bool has_open_window(const Window* except = nullptr) const;
    void window_opened(Window* window);
    void window_closed(Window* window);

    Control* focus_owner() const { return focus_owner_; }
    void set_focus_owner(Control* control);
    Control* hovered_control() const { return hovered_; }
    // Shows the hovered control's cursor shape (the arrow over nothing) on the device.
    void refresh_cursor();

    // The soft keyboard shown while a text field has focus; null hides nothing. Not owned.
    void set_soft_keyboard(SoftKeyboard* keyboard);
    SoftKeyboard* soft_keyboard() const { return soft_keyboard_; }
    // Where a focused text field's caret is (viewport pixels); called by text fields.
    void show_soft_keyboard(const Rect2& caret_rect);
    void hide_soft_keyboard();

    // The device whose clipboard text fields paste from and that shows the cursor; the
    // "PlatformServices" device unless one is set. Not owned.
    void set_device(Device* device) { device_ = device; }
    std::string clipboard_text() const;

    // The router's stages (registered with the "InputRouter" service on entering the tree).
    GuiInputStage& windows_stage() { return windows_stage_; }
    GuiInputStage& controls_stage() { return controls_stage_; }
    // Both stages in order, for tests that drive the interface without a router.
    bool dispatch(InputEvent& event);

    // The control that a pointer at `point` (viewport pixels) would reach, ignoring windows
    // other than the top one; null when none.
    Control* control_at(Vector2 point) const;

    // Drops every reference to `control` and its descendants (hidden or leaving the tree).
    void forget_control(Control* control);

    void enter_tree() override;
    void exit_tree() override;
    void process(double delta) override;

  private:
    class Stage : public GuiInputStage {
      public:
        Stage(UiRoot* root, bool windows) : root_(root), windows_(windows) {}
        bool handle(InputEvent& event) override;

      private:
        UiRoot* root_;
        bool windows_;
    };

    bool handle_windows(InputEvent& event);
    bool handle_controls(InputEvent& event);
    // Hit-tests the main tree (subtree null) or one window and delivers the event there.
    bool route_pointer(InputEvent& event, Control* subtree);
    bool route_focus_event(InputEvent& event);
    // Hit test of `control` and below (children last-drawn first); top-level controls other
    // than `window` are skipped, they are tested as windows.
    Control* hit(Control* control, Vector2 point, const Control* window) const;
    Control* hit_children(Node* node, Vector2 point) const;
    // Delivers to `target`, then up its parents while they pass; true when consumed.
    bool deliver(Control* target, InputEvent& event);
    void set_hovered(Control* control);
    int pointer_key(const InputEvent& event) const;
    Device* device() const;
    void check_focus_visible();
    void update_soft_keyboard_for_focus();

    Vector2 viewport_size_{LOGICAL_WIDTH_PX, DEFAULT_LOGICAL_HEIGHT_PX};
    bool layout_queued_ = true;
    bool layout_running_ = false;
    std::vector<Window*> open_windows_;
    Control* focus_owner_ = nullptr;
    Control* hovered_ = nullptr;
    // Pressed pointers (touch index, or MOUSE_POINTER) and the control holding each.
    std::map<int, Control*> captures_;
    // The event whose pointer capture the windows stage already delivered.
    const InputEvent* capture_routed_ = nullptr;
    SoftKeyboard* soft_keyboard_ = nullptr;
    Device* device_ = nullptr;
    InputRouter* router_ = nullptr;
    Stage windows_stage_;
    Stage controls_stage_;
    Connection viewport_connection_;
};

}  // namespace engine
