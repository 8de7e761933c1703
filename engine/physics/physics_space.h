#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class RectCollider;

// The set of colliders that bodies of one world collide with, in registration order (which
// makes every query deterministic). Colliders register and leave through
// RectCollider::set_space; a collider leaves on its own when destroyed.
class PhysicsSpace {
  public:
    PhysicsSpace() = default;
    ~PhysicsSpace();
    PhysicsSpace(const PhysicsSpace&) = delete;
    PhysicsSpace& operator=(const PhysicsSpace&) = delete;

    const std::vector<RectCollider*>& colliders() const { return colliders_; }
    // The registered collider with this id, or null.
    RectCollider* find(uint64_t id) const;

  private:
    friend class RectCollider;

    void add(RectCollider* collider);
    void remove(RectCollider* collider);

    std::vector<RectCollider*> colliders_;
};

}  // namespace engine
