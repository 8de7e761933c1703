/*
 * Works out what a canvas item takes from its ancestors: visibility, modulate colour, z index and
 * transform. None of these results is cached; a query climbs the parent chain when called, so
 * moving an item or changing an ancestor needs no invalidation here. Those climbs end at the first
 * parent that as_canvas_item turns down, so a plain node in between cuts the inheritance, while
 * the layer and root searches pass through it.
 */
#include "engine/render/canvas_item.h"

#include <algorithm>
#include <atomic>

#include "engine/core/scene_tree.h"
#include "engine/render/camera2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/text_server.h"

namespace engine {

namespace {

// Shared by item ids and drawing serials, so the two never hold the same value; counting starts at
// 1.
std::atomic<uint64_t> next_serial{1};

}  // namespace

CanvasItem::CanvasItem(std::string name) : Node(std::move(name)), id_(next_serial++) {
    add_kind(Kind::CanvasItem);
}

void CanvasItem::mark_drawn(double pixel_scale) {
    redraw_queued_ = false;
    drawn_pixel_scale_ = pixel_scale;
    drawing_serial_ = next_serial++;
}

CanvasItem::~CanvasItem() = default;

void CanvasItem::set_visible(bool visible) {
    if (visible_ == visible) {
        return;
    }
    visible_ = visible;
    // Emitted after the store, so handlers read the new value; descendants do not emit.
    visibility_changed.emit();
}

bool CanvasItem::is_visible_in_tree() const {
    const Node* node = this;
    while (const auto* item = as_canvas_item(node)) {
        if (!item->visible_) {
            return false;
        }
        node = item->parent();
    }
    return true;
}

Color CanvasItem::get_modulate_in_tree() const {
    Color result = modulate_;
    for (const auto* item = as_canvas_item(parent()); item != nullptr;
         item = as_canvas_item(item->parent())) {
        result = item->modulate_ * result;
    }
    return result;
}

void CanvasItem::set_z_index(int z) {
    z_index_ = std::clamp(z, Z_MIN, Z_MAX);
}

// A non-relative item still adds its own z but ends the climb: 5 under a non-relative 10 gives 15,
// whatever lies above. Clamping waits for the full sum.
int CanvasItem::get_effective_z_index() const {
    int z = z_index_;
    const CanvasItem* item = this;
    while (item->z_as_relative_) {
        item = as_canvas_item(item->parent());
        if (item == nullptr) {
            break;
        }
        z += item->z_index_;
    }
    return std::clamp(z, Z_MIN, Z_MAX);
}

Transform2D CanvasItem::get_global_transform() const {
    Transform2D result = get_transform();
    for (const auto* item = as_canvas_item(parent()); item != nullptr;
         item = as_canvas_item(item->parent())) {
        result = item->get_transform() * result;
    }
    return result;
}

CanvasLayer* CanvasItem::get_canvas_layer() const {
    for (Node* node = parent(); node != nullptr; node = node->parent()) {
        if (auto* layer = as_canvas_layer(node)) {
            return layer;
        }
    }
    return nullptr;
}

Transform2D CanvasItem::get_screen_transform() const {
    const CanvasLayer* layer = get_canvas_layer();
    const Node* top = this;
    while (top->parent() != nullptr) {
        top = top->parent();
    }
    Transform2D canvas;
    // Without a layer the camera applies; a layer must follow the viewport to get it.
    if (layer == nullptr || layer->follows_viewport()) {
        if (const Camera2D* camera = Camera2D::find_current(const_cast<Node*>(top))) {
            canvas = camera->get_canvas_transform();
        }
    }
    if (layer != nullptr) {
        canvas = canvas * layer->get_transform();
    }
    return canvas * get_global_transform();
}

TextServer* CanvasItem::text_server() const {
    return service<TextServer>();
}

}  // namespace engine
