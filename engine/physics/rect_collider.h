#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class Node;
class PhysicsSpace;

// A solid axis-aligned rectangle that kinematic bodies collide with. Its owner moves it by
// setting a new rectangle; a moving owner also states the velocity its surface carries a body
// standing on it with. A one-way collider only stops bodies coming down onto its top edge:
// from below or from the side they pass through.
class RectCollider {
  public:
    // Pixels a body may already have sunk into a one-way top and still be put back on it.
    static constexpr double DEFAULT_ONE_WAY_MARGIN_PX = 1.0;

    explicit RectCollider(Node* owner = nullptr);
    ~RectCollider();
    RectCollider(const RectCollider&) = delete;
    RectCollider& operator=(const RectCollider&) = delete;

    // Registers with a space (leaving the previous one); null leaves the current space.
    void set_space(PhysicsSpace* space);
    PhysicsSpace* space() const { return space_; }

    // Unique for the life of the program, so a body can tell whether its floor still exists.
    uint64_t id() const { return id_; }
    Node* owner() const { return owner_; }

    void set_rect(const Rect2& rect) { rect_ = rect; }
    const Rect2& rect() const { return rect_; }

    // A disabled collider is skipped by every body.
    void set_enabled(bool enabled) { enabled_ = enabled; }
    bool is_enabled() const { return enabled_; }

    void set_one_way(bool one_way, double margin_px = DEFAULT_ONE_WAY_MARGIN_PX);
    bool is_one_way() const { return one_way_; }
    double one_way_margin() const { return one_way_margin_; }

    void set_surface_velocity(const Vector2& velocity) { surface_velocity_ = velocity; }
    const Vector2& surface_velocity() const { return surface_velocity_; }

  private:
    friend class PhysicsSpace;

    Node* owner_ = nullptr;
    PhysicsSpace* space_ = nullptr;
    uint64_t id_ = 0;
    Rect2 rect_;
    bool enabled_ = true;
    bool one_way_ = false;
    double one_way_margin_ = DEFAULT_ONE_WAY_MARGIN_PX;
    Vector2 surface_velocity_;
};

}  // namespace engine
