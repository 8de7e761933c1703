/*
 * Gives each collider its id and ties it to at most one space, whose add and remove write the
 * space_ pointer.
 */
#include "engine/physics/rect_collider.h"

#include <algorithm>
#include <atomic>

#include "engine/physics/physics_space.h"

namespace engine {

namespace {
// Counts from 1, leaving 0 to mean no collider; atomic, so two threads cannot draw the same id.
uint64_t next_collider_id() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}
}  // namespace

RectCollider::RectCollider(Node* owner) : owner_(owner), id_(next_collider_id()) {}

RectCollider::~RectCollider() {
    set_space(nullptr);
}

void RectCollider::set_space(PhysicsSpace* space) {
    if (space == space_) {
        return;
    }
    if (space_ != nullptr) {
        space_->remove(this);
    }
    if (space != nullptr) {
        space->add(this);
    }
}

void RectCollider::set_one_way(bool one_way, double margin_px) {
    one_way_ = one_way;
    one_way_margin_ = std::max(0.0, margin_px);
}

}  // namespace engine
