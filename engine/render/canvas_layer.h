#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {

// A drawing layer. Every CanvasItem below it (through any node types) draws in this layer;
// layers are drawn in increasing `layer` order, and the world (items outside any layer)
// counts as layer 0. By default a layer is screen space (backgrounds below 0, the interface
// above); with follow_viewport it moves with the camera like the world.
class CanvasLayer : public Node {
  public:
    explicit CanvasLayer(std::string name = "", int layer = 1)
        : Node(std::move(name)), layer_(layer) {
        add_kind(Kind::CanvasLayer);
    }

    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    bool follows_viewport() const { return follow_viewport_; }
    void set_follow_viewport(bool follow) { follow_viewport_ = follow; }
    bool is_visible() const { return visible_; }
    void set_visible(bool visible) { visible_ = visible; }
    const Vector2& offset() const { return offset_; }
    void set_offset(const Vector2& offset) { offset_ = offset; }
    const Vector2& scale() const { return scale_; }
    void set_scale(const Vector2& scale) { scale_ = scale; }

    Transform2D get_transform() const { return Transform2D::make(offset_, 0.0, scale_); }

  private:
    int layer_;
    bool follow_viewport_ = false;
    bool visible_ = true;
    Vector2 offset_;
    Vector2 scale_{1.0, 1.0};
};

// The node as a CanvasLayer, or null.
inline CanvasLayer* as_canvas_layer(Node* node) {
    return node != nullptr && node->is_kind(Node::Kind::CanvasLayer)
               ? static_cast<CanvasLayer*>(node)
               : nullptr;
}

}  // namespace engine
