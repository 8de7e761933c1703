/*
 * Keeps position, rotation and scale as separate values and builds the matrix from them on each
 * get_transform() call, so a setter takes effect at the next read with no cache to refresh. The
 * setters do not queue a redraw: the drawing is recorded in local coordinates, so moving the node
 * leaves it valid.
 */
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/canvas_item.h"

namespace engine {

// A CanvasItem placed by position, rotation (radians, clockwise on screen) and scale.
class Node2D : public CanvasItem {
  public:
    explicit Node2D(std::string name = "") : CanvasItem(std::move(name)) {}

    const Vector2& position() const { return position_; }
    void set_position(const Vector2& position) { position_ = position; }
    double rotation() const { return rotation_; }
    void set_rotation(double radians) { rotation_ = radians; }
    const Vector2& scale() const { return scale_; }
    void set_scale(const Vector2& scale) { scale_ = scale; }

    void translate(const Vector2& offset) { position_ += offset; }
    void rotate(double radians) { rotation_ += radians; }

    Vector2 global_position() const { return get_global_transform().origin; }
    void set_global_position(const Vector2& position);

    Transform2D get_transform() const override {
        return Transform2D::make(position_, rotation_, scale_);
    }

  private:
    Vector2 position_;
    double rotation_ = 0.0;
    Vector2 scale_{1.0, 1.0};
};

}  // namespace engine
