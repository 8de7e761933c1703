#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/input/cursor_shape.h"
#include "engine/render/canvas_item.h"
#include "engine/render/color.h"
#include "engine/ui/layout.h"
#include "engine/ui/style_box.h"
#include "engine/ui/theme_key.h"

namespace engine {

class Canvas;
class InputEvent;
class TextServer;
class UiRoot;
class Window;

// A retained interface element: a rectangle in its parent control's coordinates, laid out by
// anchors and offsets or by its container, with a minimum size, size flags, a mouse filter,
// focus, metadata and theme overrides. Controls report what happens through signals and never
// call the game. The renderer draws controls like any canvas item: in tree order (z-index
// first), each child over its parent, clipped when the parent clips its contents.
class Control : public CanvasItem {
  public:
    enum class MouseFilter {
        Stop,    // takes pointer events that hit it
        Pass,    // sees them, then lets the parent see them too
        Ignore,  // is never hit; its children still can be
    };
    enum class FocusMode { None, Click, All };

    explicit Control(std::string name = "");
    ~Control() override;

    // Geometry, in the parent control's coordinates. Setting the position or size moves the
    // offsets so the change survives the next layout pass.
    Vector2 position() const { return rect_.position; }
    Vector2 size() const { return rect_.size; }
    Rect2 rect() const { return rect_; }
    void set_position(Vector2 position);
    void set_size(Vector2 size);
    Vector2 global_position() const;
    Rect2 global_rect() const;

    double anchor(Side side) const { return anchors_[static_cast<size_t>(side)]; }
    double offset(Side side) const { return offsets_[static_cast<size_t>(side)]; }
    void set_anchor(Side side, double anchor);
    void set_offset(Side side, double offset);
    void set_anchors_preset(LayoutPreset preset);
    // Offsets that put the control (at its current size, at least its minimum) at the preset.
    void set_offsets_preset(LayoutPreset preset, double margin = 0.0);
    void set_anchors_and_offsets_preset(LayoutPreset preset, double margin = 0.0);
    void set_grow_direction(GrowDirection horizontal, GrowDirection vertical);

    // Minimum size: the larger of the custom minimum and what the content needs.
    void set_custom_minimum_size(Vector2 size);
    Vector2 custom_minimum_size() const { return custom_minimum_size_; }
    Vector2 combined_minimum_size() const;
    // The minimum height when laid out `width` pixels wide (wrapped text grows taller when
    // narrower); equals combined_minimum_size().y for controls without such content.
    double combined_minimum_height_for_width(double width) const;
    // Whether the minimum height depends on the width (wrapped text, or containers of it).
    virtual bool has_height_for_width() const;
    // Called by subclasses when what they show changes how much room they need.
    void update_minimum_size();

    void set_h_size_flags(int flags);
    void set_v_size_flags(int flags);
    int h_size_flags() const { return h_size_flags_; }
    int v_size_flags() const { return v_size_flags_; }
    void set_stretch_ratio(double ratio);
    double stretch_ratio() const { return stretch_ratio_; }

    void set_mouse_filter(MouseFilter filter) { mouse_filter_ = filter; }
    MouseFilter mouse_filter() const { return mouse_filter_; }

    // The mouse cursor while the pointer is over this control.
    void set_default_cursor_shape(CursorShape shape);
    CursorShape default_cursor_shape() const { return cursor_shape_; }
    // A short description of what the control does, for hover help and accessibility.
    void set_tooltip_text(std::string text) { tooltip_text_ = std::move(text); }
    const std::string& tooltip_text() const { return tooltip_text_; }

    // Children are clipped to this control's rectangle.
    void set_clip_contents(bool clip);
    bool clip_contents() const { return clip_contents_; }

    void set_focus_mode(FocusMode mode);
    FocusMode focus_mode() const { return focus_mode_; }
    void grab_focus();
    void release_focus();
    bool has_focus() const;

    // Metadata: a string map for text keys, ids and the like.
    void set_meta(const std::string& key, std::string value);
    std::string get_meta(const std::string& key, std::string_view fallback = "") const;
    bool has_meta(const std::string& key) const;
    void remove_meta(const std::string& key);

    // Theme overrides by key. Each control documents the keys it reads and their defaults,
    // and names them in theme_keys(); an override of a key the control never reads is logged
    // as a warning, since it would change nothing.
    void add_theme_color_override(ThemeColor key, const Color& color);
    void add_theme_constant_override(ThemeConstant key, int value);
    void add_theme_font_size_override(ThemeFontSize key, int size);
    void add_theme_stylebox_override(ThemeStyle key, std::shared_ptr<StyleBox> style);
    bool has_theme_color_override(ThemeColor key) const;
    Color theme_color(ThemeColor key, const Color& fallback) const;
    int theme_constant(ThemeConstant key, int fallback) const;
    int theme_font_size(ThemeFontSize key, int fallback) const;
    // Null when there is no override.
    std::shared_ptr<StyleBox> theme_stylebox(ThemeStyle key) const;
    // The keys this kind of control reads; a plain control reads none.
    virtual ThemeKeys theme_keys() const { return {}; }

    // The UiRoot this control belongs to (the nearest one above it), or null.
    UiRoot* ui_root() const;
    // The nearest control above this one, or null.
    Control* parent_control() const;
    // The window this control lies in (itself when it is one), or null.
    Window* owner_window() const;

    // Local point (in this control's coordinates) inside the control?
    virtual bool has_point(Vector2 local_point) const;

    // Pointer, key and text events, with positions in this control's coordinates. Mark the
    // event handled to stop it; a control whose mouse filter is Stop stops pointer events
    // anyway.
    virtual void gui_input(InputEvent& event);

    // Lays out the children: anchored children by their anchors and offsets. Containers
    // override this. Called by the UiRoot's layout pass with this control's rect already set.
    virtual void layout_children();
    // Sets the rect from a layout pass (the size is at least the minimum) and emits resized.
    void set_layout_rect(const Rect2& rect);
    // Asks the UiRoot for a layout pass before the next draw.
    void queue_layout();

    // Windows and other top-level controls are placed in viewport coordinates and drawn above
    // the ordinary tree by the UiRoot.
    virtual bool is_top_level_control() const { return false; }

    // Controls sit at their rect's position inside the parent control.
    Transform2D get_transform() const override;
    Rect2 get_clip_rect() const override { return {{0.0, 0.0}, rect_.size}; }

    // Notices from the UiRoot's pointer tracking.
    virtual void on_mouse_entered();
    virtual void on_mouse_exited();
    virtual void on_focus_entered();
    virtual void on_focus_exited();
    // The pointer this control took with a press was taken back before its release came,
    // because the control or an ancestor was hidden: the press ends without effect.
    virtual void on_pointer_capture_lost() {}
    bool is_hovered() const { return hovered_; }
    // Text fields take typed text: the soft keyboard shows while they have focus.
    virtual bool accepts_text_input() const { return false; }

    Signal<> resized;
    Signal<> minimum_size_changed;
    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> mouse_entered;
    Signal<> mouse_exited;

    void enter_tree() override;
    void exit_tree() override;

  protected:
    // What the content needs; the default is nothing.
    virtual Vector2 content_minimum_size() const;
    // The content's minimum height at `width` (only asked when has_height_for_width()).
    virtual double content_minimum_height_for_width(double width) const;
    // Lays one child out in `rect` (parent coordinates) by its size flags, then its children.
    void fit_child_in_rect(Control* child, const Rect2& rect);
    // Runs before any other listener of visibility_changed.
    virtual void on_visibility_changed();
    // The size of the rectangle the anchors refer to: the parent control's size, or the
    // viewport's for a control directly under the UiRoot (and for top-level controls).
    Vector2 anchor_parent_size() const;

  private:
    friend class UiRoot;

    template <typename Key>
    void check_theme_key(Key key) const;

    Rect2 rect_;
    SideValues anchors_{0.0, 0.0, 0.0, 0.0};
    SideValues offsets_{0.0, 0.0, 0.0, 0.0};
    GrowDirection grow_h_ = GrowDirection::End;
    GrowDirection grow_v_ = GrowDirection::End;
    Vector2 custom_minimum_size_;
    int h_size_flags_ = SIZE_FILL;
    int v_size_flags_ = SIZE_FILL;
    double stretch_ratio_ = 1.0;
    MouseFilter mouse_filter_ = MouseFilter::Stop;
    CursorShape cursor_shape_ = CursorShape::Arrow;
    std::string tooltip_text_;
    FocusMode focus_mode_ = FocusMode::None;
    bool clip_contents_ = false;
    bool hovered_ = false;

    std::map<std::string, std::string, std::less<>> meta_;
    std::map<ThemeColor, Color> color_overrides_;
    std::map<ThemeConstant, int> constant_overrides_;
    std::map<ThemeFontSize, int> font_size_overrides_;
    std::map<ThemeStyle, std::shared_ptr<StyleBox>> style_overrides_;

    // Cached minimum sizes, valid while min_cache_valid_ holds.
    mutable bool min_cache_valid_ = false;
    mutable Vector2 min_cache_;
    mutable double hfw_cache_width_ = -1.0;
    mutable double hfw_cache_height_ = 0.0;
};

// The node as a Control, or null.
inline Control* as_control(Node* node) {
    return node != nullptr && node->is_kind(Node::Kind::Control) ? static_cast<Control*>(node)
                                                                 : nullptr;
}

}  // namespace engine
