#pragma once

#include <string>

#include "engine/core/logical_view.h"
#include "engine/core/math.h"
#include "engine/render/node2d.h"

namespace engine {

// The view onto the world: its global position is the centre of the screen. Moved by code
// (no smoothing, no rotation). zoom > 1 magnifies.
class Camera2D : public Node2D {
  public:
    explicit Camera2D(std::string name = "Camera2D") : Node2D(std::move(name)) {
        add_kind(Kind::Camera);
    }

    bool is_enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    const Vector2& zoom() const { return zoom_; }
    void set_zoom(const Vector2& zoom) { zoom_ = zoom; }
    const Vector2& offset() const { return offset_; }
    void set_offset(const Vector2& offset) { offset_ = offset; }

    // Makes this the camera the renderer uses (other cameras of the tree stop being current).
    void make_current();
    bool is_current() const { return current_; }

    // The point of the world at the centre of the screen.
    Vector2 get_screen_center() const { return global_position() + offset_; }
    // World to screen for a viewport of the given logical size.
    Transform2D get_canvas_transform(const Vector2& viewport_size) const;
    // The part of the world on screen.
    Rect2 get_visible_rect(const Vector2& viewport_size) const;
    // The same for the logical size of the last frame drawn with this camera (720 x 1280
    // before the first frame).
    Transform2D get_canvas_transform() const { return get_canvas_transform(viewport_size_); }
    Rect2 get_visible_rect() const { return get_visible_rect(viewport_size_); }
    const Vector2& viewport_size() const { return viewport_size_; }
    void set_viewport_size(const Vector2& size) { viewport_size_ = size; }

    // The current enabled camera under `root` outside any CanvasLayer: the one made current,
    // else the first enabled one; null if none.
    static Camera2D* find_current(Node* root);

  private:
    bool enabled_ = true;
    bool current_ = false;
    Vector2 zoom_{1.0, 1.0};
    Vector2 offset_;
    Vector2 viewport_size_{LOGICAL_WIDTH_PX, DEFAULT_LOGICAL_HEIGHT_PX};
};

}  // namespace engine
