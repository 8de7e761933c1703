#include "engine/render/canvas_item.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/render/text_server.h"

namespace engine {

CanvasItem::CanvasItem(std::string name) : Node(std::move(name)) {}

CanvasItem::~CanvasItem() = default;

void CanvasItem::set_visible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    visibility_changed.emit();
}

bool CanvasItem::is_visible_in_tree() const {
    const Node* node = this;
    while (const auto* item = dynamic_cast<const CanvasItem*>(node)) {
        if (!item->visible_)
            return false;
        node = item->parent();
    }
    return true;
}

Color CanvasItem::get_modulate_in_tree() const {
    Color result = modulate_;
    for (const auto* item = dynamic_cast<const CanvasItem*>(parent()); item != nullptr;
         item = dynamic_cast<const CanvasItem*>(item->parent())) {
        result = item->modulate_ * result;
    }
    return result;
}

void CanvasItem::set_z_index(int z) {
    z_index_ = std::clamp(z, Z_MIN, Z_MAX);
}

int CanvasItem::get_effective_z_index() const {
    int z = z_index_;
    const CanvasItem* item = this;
    while (item->z_as_relative_) {
        item = dynamic_cast<const CanvasItem*>(item->parent());
        if (item == nullptr)
            break;
        z += item->z_index_;
    }
    return std::clamp(z, Z_MIN, Z_MAX);
}

Transform2D CanvasItem::get_global_transform() const {
    Transform2D result = get_transform();
    for (const auto* item = dynamic_cast<const CanvasItem*>(parent()); item != nullptr;
         item = dynamic_cast<const CanvasItem*>(item->parent())) {
        result = item->get_transform() * result;
    }
    return result;
}

TextServer* CanvasItem::text_server() const {
    return tree() != nullptr ? tree()->service<TextServer>(TextServer::SERVICE_NAME) : nullptr;
}

}  // namespace engine
