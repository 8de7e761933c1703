#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"

namespace engine {

class CanvasLayer;
class TextServer;

// A node that draws. Holds what 2D nodes and interface controls share: visibility (inherited
// down the tree), modulate (inherited) and self_modulate (this node only), z-index, a local
// transform, clipping of children, and a cached drawing that is made again after
// queue_redraw(). Inheritance runs through CanvasItem parents only: any other node type (or a
// CanvasLayer) starts a fresh chain, as the canvas root does.
class CanvasItem : public Node {
  public:
    static constexpr int Z_MIN = -4096;
    static constexpr int Z_MAX = 4096;

    explicit CanvasItem(std::string name = "");
    ~CanvasItem() override;

    bool is_visible() const { return visible_; }
    void set_visible(bool visible);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    // Visible itself and through every CanvasItem ancestor (and its CanvasLayer).
    bool is_visible_in_tree() const;
    Signal<> visibility_changed;

    const Color& modulate() const { return modulate_; }
    void set_modulate(const Color& color) { modulate_ = color; }
    const Color& self_modulate() const { return self_modulate_; }
    void set_self_modulate(const Color& color) { self_modulate_ = color; }
    // Product of this node's and its CanvasItem ancestors' modulate (not self_modulate).
    Color get_modulate_in_tree() const;

    int z_index() const { return z_index_; }
    void set_z_index(int z);
    bool is_z_relative() const { return z_as_relative_; }
    void set_z_as_relative(bool relative) { z_as_relative_ = relative; }
    // The z used for ordering: relative z-indices add up through CanvasItem ancestors.
    int get_effective_z_index() const;

    // Local transform relative to the parent CanvasItem.
    virtual Transform2D get_transform() const { return Transform2D{}; }
    // Transform into the coordinates of the canvas layer (the world for nodes outside any
    // CanvasLayer, before the camera).
    Transform2D get_global_transform() const;
    // The CanvasLayer this node draws in, or null for the world.
    CanvasLayer* get_canvas_layer() const;
    // Local coordinates to the logical screen (720 wide): through the canvas layer, and the
    // current camera for the world and for layers that follow the viewport. Input uses it.
    Transform2D get_screen_transform() const;
    Vector2 to_global(const Vector2& local) const { return get_global_transform().xform(local); }
    Vector2 to_local(const Vector2& global) const {
        return get_global_transform().affine_inverse().xform(global);
    }

    // Records this node's drawing in its local coordinates. Called by the renderer the first
    // time the node is drawn and again after queue_redraw().
    virtual void draw(Canvas& canvas) { (void)canvas; }
    void queue_redraw() { redraw_queued_ = true; }
    bool is_redraw_queued() const { return redraw_queued_; }

    // Clip this node's drawing and its children's to get_clip_rect() (controls' clip contents).
    bool is_clipping_children() const { return clip_children_; }
    void set_clip_children(bool clip) { clip_children_ = clip; }
    // Clip rectangle in local coordinates; controls return their own rectangle.
    virtual Rect2 get_clip_rect() const { return Rect2{}; }

    // The tree's "TextServer" service, or null outside a tree.
    TextServer* text_server() const;

    // The renderer's cache of this node's drawing.
    Canvas& cached_canvas() { return canvas_; }
    void mark_drawn(double pixel_scale);
    double drawn_pixel_scale() const { return drawn_pixel_scale_; }
    // Unique among all canvas items, and a new number each time the drawing is made: the
    // renderer's kept pictures of subtrees tell by them that nothing inside has changed.
    uint64_t canvas_item_id() const { return id_; }
    uint64_t drawing_serial() const { return drawing_serial_; }

  private:
    bool visible_ = true;
    Color modulate_ = Color::WHITE;
    Color self_modulate_ = Color::WHITE;
    int z_index_ = 0;
    bool z_as_relative_ = true;
    bool clip_children_ = false;
    bool redraw_queued_ = true;
    double drawn_pixel_scale_ = 0.0;
    uint64_t id_ = 0;
    uint64_t drawing_serial_ = 0;
    Canvas canvas_;
};

// The node as a CanvasItem, or null.
inline CanvasItem* as_canvas_item(Node* node) {
    return node != nullptr && node->is_kind(Node::Kind::CanvasItem) ? static_cast<CanvasItem*>(node)
                                                                    : nullptr;
}
inline const CanvasItem* as_canvas_item(const Node* node) {
    return as_canvas_item(const_cast<Node*>(node));
}

}  // namespace engine
