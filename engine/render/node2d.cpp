/*
 * Turns a global position into a local one by undoing the parent CanvasItem's global transform, if
 * any.
 */
#include "engine/render/node2d.h"

namespace engine {

void Node2D::set_global_position(const Vector2& position) {
    const auto* parent_item = as_canvas_item(parent());
    position_ = parent_item != nullptr
                    ? parent_item->get_global_transform().affine_inverse().xform(position)
                    : position;
}

}  // namespace engine
