/*
 * Lays out the root's controls and open windows, and routes input to them while keeping track of
 * focus, hover and pressed pointers. Changes queue one deferred layout, but an event that comes
 * first forces it, so hits are tested against current positions. An event passes the windows
 * stage, which serves captured pointers and open windows, and then the controls stage, which
 * serves the other controls and the focus owner. Focus, hover and captures are plain pointers;
 * forget_control() drops those that lead to a control or its descendants.
 */
#include "engine/ui/ui_root.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/input/input_router.h"
#include "engine/input/viewport.h"
#include "engine/platform/device.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/soft_keyboard.h"
#include "engine/ui/window.h"

namespace engine {
namespace {

constexpr int MOUSE_POINTER = -1;
// Layout passes run again while listeners of `resized` keep changing the tree, up to this.
constexpr int MAX_LAYOUT_PASSES = 4;

bool is_pointer_event(const InputEvent& e) {
    return e.type == InputEvent::Type::ScreenTouch || e.type == InputEvent::Type::ScreenDrag ||
           e.type == InputEvent::Type::MouseButton || e.type == InputEvent::Type::MouseMotion;
}

// Left and right buttons count as presses. Other mouse buttons are still routed as pointer events,
// but they move no focus and start no capture.
bool is_pointer_press(const InputEvent& e) {
    return (e.type == InputEvent::Type::ScreenTouch && e.pressed) ||
           (e.type == InputEvent::Type::MouseButton && e.pressed &&
            (e.button == InputEvent::MouseButtonIndex::Left ||
             e.button == InputEvent::MouseButtonIndex::Right));
}

bool is_pointer_release(const InputEvent& e) {
    return (e.type == InputEvent::Type::ScreenTouch && !e.pressed) ||
           (e.type == InputEvent::Type::MouseButton && !e.pressed &&
            (e.button == InputEvent::MouseButtonIndex::Left ||
             e.button == InputEvent::MouseButtonIndex::Right));
}

// A node counts as within itself, so one test covers a control and its descendants.
bool is_within(const Node* ancestor, const Node* node) {
    return node == ancestor || (ancestor != nullptr && ancestor->is_ancestor_of(node));
}

}  // namespace

UiRoot::UiRoot(std::string name, int layer)
    : CanvasLayer(std::move(name), layer),
      windows_stage_(this, true),
      controls_stage_(this, false) {
    add_kind(Kind::UiRoot);
    set_pause_mode(PauseMode::Always);
}

UiRoot::~UiRoot() {
    // The connected callback captures this object and must not outlive it.
    viewport_connection_.disconnect();
}

void UiRoot::set_viewport_size(Vector2 size) {
    if (viewport_size_ == size) {
        return;
    }
    viewport_size_ = size;
    queue_layout();
}

// The flag merges requests: ten changes in a frame make one deferred call. During a layout just
// the flag is set, and the loop in update_layout() answers it with another pass. Outside a tree
// nothing can be scheduled, so enter_tree() queues again.
void UiRoot::queue_layout() {
    if (layout_queued_) {
        return;
    }
    layout_queued_ = true;
    // Deferred calls run after process, timers and tweens and before the frame is drawn, so
    // every change of the frame is laid out once, in time for the picture.
    if (tree() != nullptr && !layout_running_) {
        tree()->call_deferred(this, [this] {
            // An input event or process() may have done the layout before this call runs.
            if (layout_queued_) {
                update_layout();
            }
        });
    }
}

void UiRoot::update_layout() {
    if (layout_running_) {
        return;
    }
    layout_running_ = true;
    for (int pass = 0; pass < MAX_LAYOUT_PASSES; ++pass) {
        // Cleared before the work, so a request made during this pass is seen at its end.
        layout_queued_ = false;
        for (const auto& node : children()) {
            auto* control = as_control(node.get());
            // Top-level controls are not placed by the root's anchors; open windows get their turn
            // below.
            if (control == nullptr || control->is_top_level_control()) {
                continue;
            }
            Rect2 r = rect_from_anchors(control->anchors_, control->offsets_, viewport_size_);
            // The minimum height can depend on the width, so it is asked for the width the anchors
            // give.
            const Vector2 min{control->combined_minimum_size().x,
                              control->combined_minimum_height_for_width(r.size.x)};
            control->set_layout_rect(grow_to_minimum(r, min, control->grow_h_, control->grow_v_));
        }
        // A copy, because laying out a window may run code that opens or closes windows and so
        // changes the list.
        const std::vector<Window*> windows = open_windows_;
        for (Window* window : windows) {
            window->layout_window();
        }
        if (!layout_queued_) {
            break;
        }
    }
    // Drops a request still standing after the last pass. Were the flag left set, queue_layout()
    // would return early and schedule nothing.
    layout_queued_ = false;
    layout_running_ = false;
}

// The list runs from bottom to top, so the search starts at its end. Windows on the list can be
// hidden and are passed over.
Window* UiRoot::top_window() const {
    for (auto it = open_windows_.rbegin(); it != open_windows_.rend(); ++it) {
        if ((*it)->is_visible_in_tree()) {
            return *it;
        }
    }
    return nullptr;
}

bool UiRoot::has_open_window(const Window* except) const {
    return std::any_of(open_windows_.begin(), open_windows_.end(), [except](const Window* w) {
        return w != except && w->is_visible_in_tree();
    });
}

void UiRoot::window_opened(Window* window) {
    // Removing the window first lets an open one be raised without being listed twice.
    std::erase(open_windows_, window);
    open_windows_.push_back(window);
    // Windows that stay on top move to the end, and both groups keep their order. With [A, T] open
    // and T on top, opening B gives [A, T, B], then [A, B, T] with stack indexes 0, 1 and 2.
    std::stable_partition(open_windows_.begin(), open_windows_.end(),
                          [](const Window* w) { return !w->is_always_on_top(); });
    for (size_t i = 0; i < open_windows_.size(); ++i) {
        open_windows_[i]->set_stack_index(static_cast<int>(i));
    }
    queue_layout();
}

// The other windows keep their stack indexes: closing B in [A, B, T] leaves 0 and 2, which still
// order A below T.
void UiRoot::window_closed(Window* window) {
    std::erase(open_windows_, window);
    forget_control(window);
}

void UiRoot::set_focus_owner(Control* control) {
    if (control == focus_owner_) {
        return;
    }
    Control* old = focus_owner_;
    // Stored before the callbacks, so code they run already sees the new owner.
    focus_owner_ = control;
    if (old != nullptr) {
        old->on_focus_exited();
    }
    if (control != nullptr) {
        control->on_focus_entered();
        // Climbs through all ancestors, so nested scroll containers each bring the control into
        // view, the inner ones first.
        for (Node* n = control->parent(); n != nullptr; n = n->parent()) {
            if (auto* scroll = dynamic_cast<ScrollContainer*>(n);
                scroll && scroll->follows_focus()) {
                scroll->ensure_control_visible(control);
            }
        }
    }
    // Reads focus_owner_ again instead of using the argument, so the keyboard fits the final owner
    // even if a callback moved the focus.
    update_soft_keyboard_for_focus();
}

void UiRoot::update_soft_keyboard_for_focus() {
    if (focus_owner_ != nullptr && focus_owner_->accepts_text_input()) {
        show_soft_keyboard(focus_owner_->global_rect());
    } else {
        hide_soft_keyboard();
    }
}

// The old keyboard is hidden before it is replaced, and the new one is brought in line with the
// present focus. Null is allowed and turns showing and hiding into no-ops.
void UiRoot::set_soft_keyboard(SoftKeyboard* keyboard) {
    if (soft_keyboard_ != nullptr) {
        soft_keyboard_->hide();
    }
    soft_keyboard_ = keyboard;
    update_soft_keyboard_for_focus();
}

void UiRoot::show_soft_keyboard(const Rect2& caret_rect) {
    if (soft_keyboard_ != nullptr) {
        soft_keyboard_->show(caret_rect);
    }
}

void UiRoot::hide_soft_keyboard() {
    if (soft_keyboard_ != nullptr && soft_keyboard_->is_shown()) {
        soft_keyboard_->hide();
    }
}

// A device set on the root wins over the one from the platform service. Null when there is
// neither, so callers have to check.
Device* UiRoot::device() const {
    if (device_ != nullptr) {
        return device_;
    }
    if (tree() != nullptr) {
        if (auto* platform = tree()->service<PlatformServices>()) {
            return &platform->device();
        }
    }
    return nullptr;
}

std::string UiRoot::clipboard_text() const {
    Device* d = device();
    return d != nullptr ? d->clipboard_text() : "";
}

void UiRoot::refresh_cursor() {
    if (Device* d = device()) {
        d->set_pointer_cursor(hovered_ != nullptr ? hovered_->default_cursor_shape()
                                                  : CursorShape::Arrow);
    }
}

// One class fills both of the router's slots; windows_ tells which half of the routing this object
// runs.
bool UiRoot::Stage::handle(InputEvent& event) {
    return windows_ ? root_->handle_windows(event) : root_->handle_controls(event);
}

bool UiRoot::dispatch(InputEvent& event) {
    return handle_windows(event) || handle_controls(event);
}

// Key into captures_: a touch with index 2 gives 2, while mouse events give -1 whichever button is
// involved, so the mouse holds at most one capture.
int UiRoot::pointer_key(const InputEvent& event) const {
    return (event.type == InputEvent::Type::ScreenTouch ||
            event.type == InputEvent::Type::ScreenDrag)
               ? event.index
               : MOUSE_POINTER;
}

bool UiRoot::handle_windows(InputEvent& event) {
    // Hit tests read the controls' rectangles, which are out of date while a layout is pending.
    if (layout_queued_) {
        update_layout();
    }
    // The mark is the address of an event and holds for that event alone; a later one may lie at
    // the same address.
    capture_routed_ = nullptr;
    if (!is_pointer_event(event)) {
        return false;
    }
    // A pressed pointer belongs to the control it went down on until it is released.
    const int key = pointer_key(event);
    if (!is_pointer_press(event)) {
        const auto it = captures_.find(key);
        if (it != captures_.end()) {
            Control* holder = it->second;
            const bool release = is_pointer_release(event);
            if (release) {
                // Removed before delivery, since the holder's handler may change captures_ and
                // invalidate the iterator.
                captures_.erase(it);
            }
            // Keeps handle_controls() from routing the event a second time by position when the
            // holder leaves it unhandled.
            capture_routed_ = &event;
            return deliver(holder, event);
        }
    }
    const bool motion_only =
        event.type == InputEvent::Type::MouseMotion || event.type == InputEvent::Type::ScreenDrag;
    // From the top window down. The window under the pointer takes the event, whether or not a
    // control in it reacts. Outside it, a press may close the window, an exclusive window swallows
    // the event, and any other lets the search go on to the window below.
    for (auto it = open_windows_.rbegin(); it != open_windows_.rend(); ++it) {
        Window* window = *it;
        if (!window->is_visible_in_tree()) {
            continue;
        }
        if (window->global_rect().has_point(event.position)) {
            route_pointer(event, window);
            return true;
        }
        // The closing press is used up, so it does not also reach what lies beneath. Tested before
        // is_exclusive(), so an exclusive window can be closed this way too.
        if (is_pointer_press(event) && window->closes_on_outside_press()) {
            window->hide();
            return true;
        }
        if (window->is_exclusive()) {
            if (motion_only && event.type == InputEvent::Type::MouseMotion) {
                // The motion is swallowed without reaching route_pointer(), so the hover is
                // cleared here.
                set_hovered(nullptr);
            }
            return true;
        }
    }
    return false;
}

bool UiRoot::handle_controls(InputEvent& event) {
    if (capture_routed_ == &event) {
        capture_routed_ = nullptr;
        return false;
    }
    if (!is_pointer_event(event)) {
        return route_focus_event(event);
    }
    return route_pointer(event, nullptr);
}

// With a subtree the result is true in every case, as a window takes what falls inside it. Without
// one it is true when deliver() stops the event.
bool UiRoot::route_pointer(InputEvent& event, Control* subtree) {
    Control* target = nullptr;
    if (subtree != nullptr) {
        target = hit(subtree, event.position, subtree);
    } else {
        target = hit_children(this, event.position);
    }
    if (event.type == InputEvent::Type::MouseMotion) {
        set_hovered(target);
    }
    if (is_pointer_press(event)) {
        if (target != nullptr && target->focus_mode() != Control::FocusMode::None) {
            // A press on something that takes no focus clears the focus, unless it lands on the
            // focus owner or a descendant of it.
            target->grab_focus();
        } else if (focus_owner_ != nullptr && !is_within(focus_owner_, target)) {
            set_focus_owner(nullptr);
        }
        if (target != nullptr) {
            // Recorded before delivery, so that if the handler of this press gets the control
            // forgotten, forget_control() finds the capture and reports its loss.
            captures_[pointer_key(event)] = target;
        }
    }
    if (target == nullptr) {
        return subtree != nullptr;
    }
    return deliver(target, event) || subtree != nullptr;
}

bool UiRoot::route_focus_event(InputEvent& event) {
    Control* focus = focus_owner_;
    if (focus == nullptr || !focus->is_visible_in_tree()) {
        return false;
    }
    // Keys do not reach a field beneath a modal window.
    Window* top = top_window();
    if (top != nullptr && top->is_exclusive() && !is_within(top, focus)) {
        return false;
    }
    return deliver(focus, event);
}

// A query that leaves focus, hover and captures alone. The const_cast is there because
// hit_children() takes a mutable node; it does not change it.
Control* UiRoot::control_at(Vector2 point) const {
    if (Window* top = top_window()) {
        if (top->global_rect().has_point(point)) {
            return hit(top, point, top);
        }
        if (top->is_exclusive()) {
            return nullptr;
        }
    }
    return hit_children(const_cast<UiRoot*>(this), point);
}

Control* UiRoot::hit_children(Node* node, Vector2 point) const {
    // Last drawn first: higher z-index, then later in tree order.
    std::vector<Control*> kids;
    kids.reserve(node->child_count());
    for (const auto& child : node->children()) {
        if (auto* c = as_control(child.get())) {
            kids.push_back(c);
        }
    }
    // The stable sort keeps tree order among equal z-indexes. Children A, B, C with z 0, 1, 0
    // become A, C, B and are tried as B, C, A.
    std::stable_sort(kids.begin(), kids.end(), [](const Control* a, const Control* b) {
        return a->z_index() < b->z_index();
    });
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (Control* found = hit(*it, point, nullptr)) {
            return found;
        }
    }
    return nullptr;
}

// Returns the deepest control under the point, given in global coordinates. `window` names the one
// top-level control that may be entered; hit_children() passes null, so windows nested in a
// subtree are skipped.
Control* UiRoot::hit(Control* control, Vector2 point, const Control* window) const {
    if (!control->is_visible()) {
        return nullptr;
    }
    if (control->is_top_level_control() && control != window) {
        return nullptr;
    }
    const Vector2 local = control->get_global_transform().affine_inverse().xform(point);
    const bool inside = control->has_point(local);
    // A clipping control hides what sticks out of it, so a point outside rules out its children
    // too. Without clipping, children can be hit beyond their parent's bounds.
    if (control->clip_contents() && !inside) {
        return nullptr;
    }
    if (Control* found = hit_children(control, point)) {
        return found;
    }
    // Children were tried first, as they are drawn over their parent. An Ignore control is not hit
    // itself, but its children can be.
    if (inside && control->mouse_filter() != Control::MouseFilter::Ignore) {
        return control;
    }
    return nullptr;
}

// Offers the event to the target and then to its parents, up to the nearest top-level control.
// Mouse filters matter for pointer events alone: Ignore skips the control, and Stop ends the
// journey even when the event was not handled. Keys and text climb until one control handles them.
bool UiRoot::deliver(Control* target, InputEvent& event) {
    const bool pointer = is_pointer_event(event);
    for (Control* c = target; c != nullptr; c = c->parent_control()) {
        if (!pointer || c->mouse_filter() != Control::MouseFilter::Ignore) {
            // Each control gets its own copy in local coordinates, so the handled mark has to be
            // carried back to the original.
            InputEvent local = event.xformed_by(c->get_global_transform().affine_inverse());
            c->gui_input(local);
            if (local.is_handled()) {
                event.set_handled();
                return true;
            }
            if (pointer && c->mouse_filter() == Control::MouseFilter::Stop) {
                return true;
            }
        }
        if (c->is_top_level_control()) {
            break;
        }
    }
    return false;
}

// The early return keeps repeated motion over one control from sending enter and exit again.
// hovered_ is updated before the callbacks, and the cursor follows last.
void UiRoot::set_hovered(Control* control) {
    if (control == hovered_) {
        return;
    }
    Control* old = hovered_;
    hovered_ = control;
    if (old != nullptr) {
        old->on_mouse_exited();
    }
    if (control != nullptr) {
        control->on_mouse_entered();
    }
    refresh_cursor();
}

void UiRoot::forget_control(Control* control) {
    if (focus_owner_ != nullptr && is_within(control, focus_owner_)) {
        set_focus_owner(nullptr);
    }
    if (hovered_ != nullptr && is_within(control, hovered_)) {
        set_hovered(nullptr);
    }
    // The holders are gathered while their entries are erased and told afterwards, so a callback
    // that changes captures_ does not disturb the erasing.
    std::vector<Control*> lost;
    std::erase_if(captures_, [control, &lost](const auto& entry) {
        if (!is_within(control, entry.second)) {
            return false;
        }
        lost.push_back(entry.second);
        return true;
    });
    if (capture_routed_ != nullptr) {
        capture_routed_ = nullptr;
    }
    for (Control* holder : lost) {
        holder->on_pointer_capture_lost();
    }
}

// A control can become invisible through an ancestor, so process() checks this on each call.
void UiRoot::check_focus_visible() {
    if (focus_owner_ != nullptr && !focus_owner_->is_visible_in_tree()) {
        set_focus_owner(nullptr);
    }
}

void UiRoot::enter_tree() {
    SceneTree* t = tree();
    if (auto* viewport = t->service<Viewport>()) {
        // Takes the present size at once; the connection reports just later changes.
        set_viewport_size(viewport->size());
        viewport_connection_ = viewport->size_changed.connect(
            this, [this, viewport] { set_viewport_size(viewport->size()); });
    }
    router_ = t->service<InputRouter>();
    if (router_ != nullptr) {
        router_->set_windows_stage(&windows_stage_);
        router_->set_controls_stage(&controls_stage_);
    }
    // The flag may still be set from a request made outside the tree, and queue_layout() would
    // then return without scheduling anything.
    layout_queued_ = false;
    queue_layout();
}

void UiRoot::exit_tree() {
    viewport_connection_.disconnect();
    if (router_ != nullptr) {
        // Clears a slot just when it still holds this root's stage, so stages that another root
        // has installed since stay in place.
        if (router_->windows_stage() == &windows_stage_) {
            router_->set_windows_stage(nullptr);
        }
        if (router_->controls_stage() == &controls_stage_) {
            router_->set_controls_stage(nullptr);
        }
        router_ = nullptr;
    }
    hide_soft_keyboard();
}

void UiRoot::process(double delta) {
    (void)delta;
    // Comes before the layout, so that a relayout caused by losing the focus is done in the same
    // call.
    check_focus_visible();
    if (layout_queued_) {
        update_layout();
    }
}

}  // namespace engine
