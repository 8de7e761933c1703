/*
 * Keeps a list of collider pointers it does not own, and sets each collider's space_ in step with
 * the list.
 */
#include "engine/physics/physics_space.h"

#include <algorithm>

#include "engine/physics/rect_collider.h"

namespace engine {

PhysicsSpace::~PhysicsSpace() {
    // A collider may outlive the space; with space_ null its destructor does not call back into a
    // destroyed object.
    for (RectCollider* collider : colliders_) {
        collider->space_ = nullptr;
    }
}

RectCollider* PhysicsSpace::find(uint64_t id) const {
    for (RectCollider* collider : colliders_) {
        if (collider->id() == id) {
            return collider;
        }
    }
    return nullptr;
}

void PhysicsSpace::add(RectCollider* collider) {
    colliders_.push_back(collider);
    collider->space_ = this;
}

void PhysicsSpace::remove(RectCollider* collider) {
    const auto it = std::find(colliders_.begin(), colliders_.end(), collider);
    if (it != colliders_.end()) {
        colliders_.erase(it);
    }
    collider->space_ = nullptr;
}

}  // namespace engine
