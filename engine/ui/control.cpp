/*
 * Implements the base of all UI controls: anchored placement, minimum sizes, theme overrides,
 * focus and hover. A change that affects size goes through update_minimum_size(), which clears the
 * cached minimums up the parent chain and queues a layout at the UiRoot. Layout then runs
 * downwards, as set_layout_rect() stores a rectangle and calls layout_children() for the next
 * level. Focus ownership lives in the UiRoot, so a control outside a tree cannot have focus and
 * its layout requests do nothing.
 */
#include "engine/ui/control.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/window.h"

namespace engine {

Control::Control(std::string name) : CanvasItem(std::move(name)) {
    add_kind(Kind::Control);
    // Connected first, so the control's own bookkeeping runs before any other listener.
    visibility_changed.connect([this] { on_visibility_changed(); });
}

Control::~Control() = default;

// The ancestors' cached minimums were computed without this control, so they are cleared as it
// joins.
void Control::enter_tree() {
    update_minimum_size();
}

void Control::exit_tree() {
    // Both steps find their target through the parent chain, so they need the control to be still
    // attached to its parent.
    if (UiRoot* root = ui_root()) {
        root->forget_control(this);
    }
    if (Control* p = parent_control(); p != nullptr && !is_top_level_control()) {
        p->update_minimum_size();
    }
}

Transform2D Control::get_transform() const {
    if (!is_top_level_control()) {
        return Transform2D::translated(rect_.position);
    }
    // Top-level controls are placed in the UiRoot's coordinates whatever their parents are.
    const auto* parent_item = as_canvas_item(parent());
    const Transform2D place = Transform2D::translated(rect_.position);
    if (parent_item == nullptr) {
        return place;
    }
    // Undoing the parent's global transform leaves only the control's own position. With a parent
    // at (100, 50) and a position of (10, 10), the local translation is (-90, -40), which adds up
    // to (10, 10) again.
    return parent_item->get_global_transform().affine_inverse() * place;
}

Vector2 Control::global_position() const {
    return get_global_transform().xform(Vector2{});
}

Rect2 Control::global_rect() const {
    return {global_position(), rect_.size};
}

// The size that anchors are fractions of: the parent control's, or the viewport's for a top-level
// control or one without a parent control. Outside a tree, with no parent control, it is zero and
// offsets equal plain coordinates.
Vector2 Control::anchor_parent_size() const {
    if (!is_top_level_control()) {
        if (const Control* p = parent_control()) {
            return p->size();
        }
    }
    if (const UiRoot* root = ui_root()) {
        return root->viewport_size();
    }
    return {};
}

void Control::set_position(Vector2 position) {
    const Vector2 parent_size = anchor_parent_size();
    const Vector2 size = rect_.size;
    // Offsets are recomputed against the unchanged anchors, so that the next layout arrives at the
    // same rectangle. With both horizontal anchors at 1, a parent 800 wide, position 700 and width
    // 50, they become -100 and -50.
    offsets_[0] = position.x - anchors_[0] * parent_size.x;
    offsets_[1] = position.y - anchors_[1] * parent_size.y;
    offsets_[2] = position.x + size.x - anchors_[2] * parent_size.x;
    offsets_[3] = position.y + size.y - anchors_[3] * parent_size.y;
    if (rect_.position != position) {
        rect_.position = position;
        queue_redraw();
    }
    queue_layout();
}

// Keeps the top left corner and moves the right and bottom offsets. A size below the minimum is
// raised to it, and the new size applies at once instead of waiting for the layout.
void Control::set_size(Vector2 size) {
    const Vector2 parent_size = anchor_parent_size();
    const Vector2 min = combined_minimum_size();
    size.x = std::max(size.x, min.x);
    size.y = std::max(size.y, min.y);
    offsets_[2] = rect_.position.x + size.x - anchors_[2] * parent_size.x;
    offsets_[3] = rect_.position.y + size.y - anchors_[3] * parent_size.y;
    if (rect_.size != size) {
        rect_.size = size;
        queue_redraw();
        resized.emit();
    }
    queue_layout();
}

void Control::set_anchor(Side side, double anchor) {
    anchors_[static_cast<size_t>(side)] = anchor;
    queue_layout();
}

void Control::set_offset(Side side, double offset) {
    offsets_[static_cast<size_t>(side)] = offset;
    queue_layout();
}

// Also replaces the grow directions, so a custom set_grow_direction() has to come after this call.
void Control::set_anchors_preset(LayoutPreset preset) {
    anchors_ = preset_anchors(preset);
    grow_h_ = preset_grow_horizontal(preset);
    grow_v_ = preset_grow_vertical(preset);
    queue_layout();
}

void Control::set_offsets_preset(LayoutPreset preset, double margin) {
    const Vector2 min = combined_minimum_size();
    // Starts from the current size but not less than the minimum, so a control that has not been
    // laid out yet still gets usable offsets.
    const Vector2 size{std::max(rect_.size.x, min.x), std::max(rect_.size.y, min.y)};
    offsets_ = preset_offsets(preset, size, margin);
    queue_layout();
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, double margin) {
    set_anchors_preset(preset);
    set_offsets_preset(preset, margin);
}

void Control::set_grow_direction(GrowDirection horizontal, GrowDirection vertical) {
    grow_h_ = horizontal;
    grow_v_ = vertical;
    queue_layout();
}

void Control::set_custom_minimum_size(Vector2 size) {
    if (custom_minimum_size_ == size) {
        return;
    }
    custom_minimum_size_ = size;
    update_minimum_size();
}

// Takes the larger of the custom and content minimum on each axis and keeps it until
// update_minimum_size() clears it. An override of content_minimum_size() must therefore have that
// called whenever its result changes.
Vector2 Control::combined_minimum_size() const {
    if (!min_cache_valid_) {
        const Vector2 content = content_minimum_size();
        min_cache_ = {std::max(custom_minimum_size_.x, content.x),
                      std::max(custom_minimum_size_.y, content.y)};
        // Heights cached for a width include the custom minimum and depend on the minimum width,
        // so they expire together with it.
        hfw_cache_width_ = -1.0;
        min_cache_valid_ = true;
    }
    return min_cache_;
}

double Control::combined_minimum_height_for_width(double width) const {
    const Vector2 min = combined_minimum_size();
    if (!has_height_for_width()) {
        return min.y;
    }
    // The control is never laid out narrower than its minimum, so smaller widths are measured as
    // that minimum. With a minimum of 80, requests for 50 and 80 share one cache entry.
    width = std::max(width, min.x);
    // Only the last width is remembered, and -1 marks the entry as empty.
    if (hfw_cache_width_ != width) {
        hfw_cache_height_ =
            std::max(custom_minimum_size_.y, content_minimum_height_for_width(width));
        hfw_cache_width_ = width;
    }
    return hfw_cache_height_;
}

void Control::update_minimum_size() {
    // A container's minimum follows its children's, so every cache above is stale too.
    for (Control* c = this; c != nullptr; c = c->parent_control()) {
        c->min_cache_valid_ = false;
        c->hfw_cache_width_ = -1.0;
        // A top-level control takes no part in its parent's layout, so the caches above it stay
        // valid.
        if (c->is_top_level_control()) {
            break;
        }
    }
    // Emitted for this control only; the ancestors whose caches were cleared do not signal.
    minimum_size_changed.emit();
    queue_layout();
}

Vector2 Control::content_minimum_size() const {
    return {};
}

bool Control::has_height_for_width() const {
    return false;
}

double Control::content_minimum_height_for_width(double width) const {
    (void)width;
    return content_minimum_size().y;
}

void Control::set_h_size_flags(int flags) {
    h_size_flags_ = flags;
    // Size flags also decide the width at which a container measures a child, and so its height,
    // which is why the cached minimums must go.
    update_minimum_size();
}

void Control::set_v_size_flags(int flags) {
    v_size_flags_ = flags;
    update_minimum_size();
}

void Control::set_stretch_ratio(double ratio) {
    stretch_ratio_ = ratio;
    queue_layout();
}

void Control::set_default_cursor_shape(CursorShape shape) {
    if (cursor_shape_ == shape) {
        return;
    }
    cursor_shape_ = shape;
    // The cursor on screen follows the hovered control, so a change on any other one waits until
    // it is hovered.
    if (UiRoot* root = ui_root(); root != nullptr && root->hovered_control() == this) {
        root->refresh_cursor();
    }
}

void Control::set_clip_contents(bool clip) {
    clip_contents_ = clip;
    set_clip_children(clip);
}

void Control::set_focus_mode(FocusMode mode) {
    focus_mode_ = mode;
    // A control that may no longer take focus must not go on owning it.
    if (mode == FocusMode::None) {
        release_focus();
    }
}

void Control::grab_focus() {
    if (focus_mode_ == FocusMode::None) {
        return;
    }
    if (UiRoot* root = ui_root()) {
        root->set_focus_owner(this);
    }
}

void Control::release_focus() {
    UiRoot* root = ui_root();
    // Only the current owner may clear the focus, so this call cannot take it from another
    // control.
    if (root != nullptr && root->focus_owner() == this) {
        root->set_focus_owner(nullptr);
    }
}

bool Control::has_focus() const {
    const UiRoot* root = ui_root();
    return root != nullptr && root->focus_owner() == this;
}

void Control::set_meta(const std::string& key, std::string value) {
    meta_[key] = std::move(value);
}

std::string Control::get_meta(const std::string& key, std::string_view fallback) const {
    const auto it = meta_.find(key);
    return it != meta_.end() ? it->second : std::string(fallback);
}

bool Control::has_meta(const std::string& key) const {
    return meta_.contains(key);
}

void Control::remove_meta(const std::string& key) {
    meta_.erase(key);
}

// Only warns; the override is stored anyway. theme_keys() is virtual, so a call made from a
// constructor sees just the keys of the class built so far.
template <typename Key>
void Control::check_theme_key(Key key) const {
    if (!theme_keys().has(key)) {
        log_warn("theme override " + std::string(theme_key_name(key)) + " on " + name() +
                 " is never read");
    }
}

void Control::add_theme_color_override(ThemeColor key, const Color& color) {
    check_theme_key(key);
    color_overrides_[key] = color;
    // A colour cannot change any size, so a redraw is enough. The constant, font size and style
    // box overrides also update the minimum size.
    queue_redraw();
}

void Control::add_theme_constant_override(ThemeConstant key, int value) {
    check_theme_key(key);
    constant_overrides_[key] = value;
    queue_redraw();
    update_minimum_size();
}

void Control::add_theme_font_size_override(ThemeFontSize key, int size) {
    check_theme_key(key);
    font_size_overrides_[key] = size;
    queue_redraw();
    update_minimum_size();
}

void Control::add_theme_stylebox_override(ThemeStyle key, std::shared_ptr<StyleBox> style) {
    check_theme_key(key);
    style_overrides_[key] = std::move(style);
    queue_redraw();
    update_minimum_size();
}

bool Control::has_theme_color_override(ThemeColor key) const {
    return color_overrides_.contains(key);
}

Color Control::theme_color(ThemeColor key, const Color& fallback) const {
    const auto it = color_overrides_.find(key);
    return it != color_overrides_.end() ? it->second : fallback;
}

int Control::theme_constant(ThemeConstant key, int fallback) const {
    const auto it = constant_overrides_.find(key);
    return it != constant_overrides_.end() ? it->second : fallback;
}

int Control::theme_font_size(ThemeFontSize key, int fallback) const {
    const auto it = font_size_overrides_.find(key);
    return it != font_size_overrides_.end() ? it->second : fallback;
}

// Null means there is no override, and the caller supplies its own fallback, as
// Button::current_face() does.
std::shared_ptr<StyleBox> Control::theme_stylebox(ThemeStyle key) const {
    const auto it = style_overrides_.find(key);
    return it != style_overrides_.end() ? it->second : nullptr;
}

// Walks up from the parent on each call and returns null outside a tree, so callers have to test
// the result.
UiRoot* Control::ui_root() const {
    for (Node* n = parent(); n != nullptr; n = n->parent()) {
        if (n->is_kind(Kind::UiRoot)) {
            return static_cast<UiRoot*>(n);
        }
    }
    return nullptr;
}

Control* Control::parent_control() const {
    return as_control(parent());
}

// Stops at the nearest top-level control, counting this one. If that is not a Window the result is
// null, even when a Window lies further up.
Window* Control::owner_window() const {
    for (const Control* c = this; c != nullptr; c = c->parent_control()) {
        if (c->is_top_level_control()) {
            return dynamic_cast<Window*>(const_cast<Control*>(c));
        }
    }
    return nullptr;
}

bool Control::has_point(Vector2 local_point) const {
    return Rect2({0.0, 0.0}, rect_.size).has_point(local_point);
}

void Control::gui_input(InputEvent& event) {
    (void)event;
}

// The default placement by anchors and offsets, which containers override with their own.
void Control::layout_children() {
    for (const auto& node : children()) {
        auto* child = as_control(node.get());
        if (child == nullptr || child->is_top_level_control()) {
            continue;
        }
        Rect2 r = rect_from_anchors(child->anchors_, child->offsets_, rect_.size);
        // The minimum height is taken at the width the anchors give, so wrapped text in a narrow
        // control gets the height it needs before the rectangle grows.
        const Vector2 min{child->combined_minimum_size().x,
                          child->combined_minimum_height_for_width(r.size.x)};
        r = grow_to_minimum(r, min, child->grow_h_, child->grow_v_);
        child->set_layout_rect(r);
    }
}

void Control::set_layout_rect(const Rect2& rect) {
    Rect2 r = rect;
    const Vector2 min = combined_minimum_size();
    r.size.x = std::max(r.size.x, min.x);
    // Width is settled first because the required height depends on it.
    r.size.y = std::max(r.size.y, combined_minimum_height_for_width(r.size.x));
    const bool resized_now = r.size != rect_.size;
    if (r != rect_) {
        rect_ = r;
        queue_redraw();
    }
    // Emitted after rect_ is stored but before the children are placed, so a listener reads the
    // new size while the children still have their old rectangles.
    if (resized_now) {
        resized.emit();
    }
    // Runs even when the rectangle is unchanged, because a child's offsets, flags or minimum may
    // have changed by themselves.
    layout_children();
}

void Control::fit_child_in_rect(Control* child, const Rect2& rect) {
    const Vector2 min = child->combined_minimum_size();
    // The horizontal fit comes first, since the width it yields determines the minimum height used
    // for the vertical one.
    const AxisSpan h =
        fit_axis(min.x, child->h_size_flags(), AxisSpan{rect.position.x, rect.size.x});
    const double min_h = child->combined_minimum_height_for_width(h.size);
    const AxisSpan v =
        fit_axis(min_h, child->v_size_flags(), AxisSpan{rect.position.y, rect.size.y});
    child->set_layout_rect({h.position, v.position, h.size, v.size});
}

void Control::queue_layout() {
    if (UiRoot* root = ui_root()) {
        root->queue_layout();
    }
}

void Control::on_visibility_changed() {
    // Containers leave hidden children out of their minimum, so showing or hiding this control
    // changes the parent's.
    if (Control* p = parent_control(); p != nullptr && !is_top_level_control()) {
        p->update_minimum_size();
    }
    if (!is_visible()) {
        if (UiRoot* root = ui_root()) {
            root->forget_control(this);
        }
    }
    queue_layout();
}

void Control::on_mouse_entered() {
    // Stored before the signal, so a listener already sees the new hover state.
    hovered_ = true;
    queue_redraw();
    mouse_entered.emit();
}

void Control::on_mouse_exited() {
    hovered_ = false;
    queue_redraw();
    mouse_exited.emit();
}

// Stores nothing, because has_focus() asks the UiRoot; the redraw lets the control show its
// focused look.
void Control::on_focus_entered() {
    queue_redraw();
    focus_entered.emit();
}

void Control::on_focus_exited() {
    queue_redraw();
    focus_exited.emit();
}

}  // namespace engine
