/*
 * Finds which camera of a node tree is in use and turns its centre and zoom into a world-to-screen
 * transform and a visible rectangle. The current flag lives in each camera, so choosing one means
 * gathering the tree's cameras first.
 */
#include "engine/render/camera2d.h"

#include "engine/render/canvas_layer.h"

namespace engine {

namespace {

// Cameras under `node`, in tree order, outside canvas layers.
void gather_cameras(Node* node, std::vector<Camera2D*>& out) {
    // Stops before descending, so a camera nested in a canvas layer is neither picked nor reset.
    if (node->is_kind(Node::Kind::CanvasLayer)) {
        return;
    }
    if (node->is_kind(Node::Kind::Camera)) {
        out.push_back(static_cast<Camera2D*>(node));
    }
    for (const auto& child : node->children()) {
        gather_cameras(child.get(), out);
    }
}

Node* top_of(Node* node) {
    while (node->parent() != nullptr) {
        node = node->parent();
    }
    return node;
}

}  // namespace

void Camera2D::make_current() {
    std::vector<Camera2D*> cameras;
    gather_cameras(top_of(this), cameras);
    for (Camera2D* camera : cameras) {
        camera->current_ = false;
    }
    current_ = true;
}

Transform2D Camera2D::get_canvas_transform(const Vector2& viewport_size) const {
    const Vector2 zoom{zoom_.x != 0.0 ? zoom_.x : 1.0, zoom_.y != 0.0 ? zoom_.y : 1.0};
    // Applied right to left: the screen centre goes to the origin, zoom scales around it, then the
    // origin moves to mid-viewport.
    return Transform2D::translated(viewport_size * 0.5) * Transform2D::scaled(zoom) *
           Transform2D::translated(-get_screen_center());
}

Rect2 Camera2D::get_visible_rect(const Vector2& viewport_size) const {
    const Vector2 zoom{zoom_.x != 0.0 ? zoom_.x : 1.0, zoom_.y != 0.0 ? zoom_.y : 1.0};
    // Zoom 2 halves the view: a 720 x 1280 viewport shows 360 x 640 of the world.
    const Vector2 size{viewport_size.x / zoom.x, viewport_size.y / zoom.y};
    return Rect2{get_screen_center() - size * 0.5, size};
}

Camera2D* Camera2D::find_current(Node* root) {
    if (root == nullptr) {
        return nullptr;
    }
    std::vector<Camera2D*> cameras;
    gather_cameras(root, cameras);
    Camera2D* first = nullptr;
    for (Camera2D* camera : cameras) {
        // A disabled camera is passed over even if it was made current.
        if (!camera->enabled_) {
            continue;
        }
        if (camera->current_) {
            return camera;
        }
        if (first == nullptr) {
            first = camera;
        }
    }
    return first;
}

}  // namespace engine
