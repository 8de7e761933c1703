/*
 * Finds the physics space a node belongs to, trying the closest ancestor first.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/scene_tree.h"

namespace engine {

PhysicsSpace* PhysicsWorld::space_for(const Node* node) {
    if (node == nullptr) {
        return nullptr;
    }
    // Starts at the parent, so a PhysicsWorld passed in gets the world around it, not its own
    // space.
    for (Node* n = node->parent(); n != nullptr; n = n->parent()) {
        if (auto* world = dynamic_cast<PhysicsWorld*>(n)) {
            return &world->space();
        }
    }
    if (node->tree() != nullptr) {
        if (auto* world = node->tree()->service<PhysicsWorld>()) {
            return &world->space();
        }
    }
    return nullptr;
}

}  // namespace engine
