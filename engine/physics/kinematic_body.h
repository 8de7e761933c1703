#pragma once

#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Node;
class PhysicsSpace;
class RectCollider;

// One contact of a move: where the body stopped, the surface normal (pointing away from the
// collider, towards the body) and the collider. The collider pointer is valid until colliders
// are added, removed or destroyed; collider_id and owner identify it for longer.
struct KinematicCollision {
    Vector2 position;
    Vector2 normal;
    RectCollider* collider = nullptr;
    uint64_t collider_id = 0;
    Node* collider_owner = nullptr;
    Vector2 travel;     // motion made before the contact
    Vector2 remainder;  // motion left at the contact, before sliding
};

// An axis-aligned box moved by its own code, not by forces: each step it moves by its
// velocity and slides along whatever it hits. Up is negative y. A surface whose normal is at
// most floor_max_angle from up is a floor. A body that stood on a floor at the end of the
// previous step is first carried by that floor's surface velocity, and when it leaves the floor
// that velocity is added to its own, so a jump off a moving platform keeps the platform's
// speed. Everything is plain double arithmetic in a fixed order: the same inputs give the same
// path on every machine.
class KinematicBody {
  public:
    static constexpr double DEFAULT_FLOOR_MAX_ANGLE_RAD = 50.0 * std::numbers::pi / 180.0;
    static constexpr int MAX_SLIDES = 4;

    KinematicBody() = default;
    explicit KinematicBody(Vector2 half_extents) : half_extents_(half_extents) {}

    void set_half_extents(const Vector2& half_extents) { half_extents_ = half_extents; }
    const Vector2& half_extents() const { return half_extents_; }
    // The box around the current position.
    Rect2 rect() const;

    void set_position(const Vector2& position) { position_ = position; }
    const Vector2& position() const { return position_; }
    void set_velocity(const Vector2& velocity) { velocity_ = velocity; }
    const Vector2& velocity() const { return velocity_; }

    void set_floor_max_angle(double radians) { floor_max_angle_ = radians; }
    double floor_max_angle() const { return floor_max_angle_; }

    // With collision off the body moves freely and reports no contacts.
    void set_collision_enabled(bool enabled) { collision_enabled_ = enabled; }
    bool is_collision_enabled() const { return collision_enabled_; }

    // Moves by velocity x delta_s through the space (null: no colliders), sliding along hits;
    // velocity loses the part that pointed into each surface hit. Returns whether anything was
    // hit.
    bool move_and_slide(const PhysicsSpace* space, double delta_s);
    // The same, moving by `motion` instead of velocity x delta_s, for callers that integrate
    // their path exactly (under constant acceleration the mean of the old and new velocity).
    // delta_s still times the floor's carry.
    bool move_and_slide(const PhysicsSpace* space, double delta_s, const Vector2& motion);

    // Forgets the floor and its carry (after a teleport or respawn).
    void reset_contacts();

    bool is_on_floor() const { return on_floor_; }
    bool is_on_wall() const { return on_wall_; }
    bool is_on_ceiling() const { return on_ceiling_; }
    const Vector2& floor_normal() const { return floor_normal_; }
    // The surface velocity of the floor found by the last move (zero when in the air).
    const Vector2& platform_velocity() const { return platform_velocity_; }
    // Every contact of the last move, in the order they happened.
    const std::vector<KinematicCollision>& slide_collisions() const { return collisions_; }

  private:
    struct Hit {
        double time = 0.0;
        Vector2 normal;
        Vector2 snapped;  // body centre at the contact, snapped onto the face
        RectCollider* collider = nullptr;
    };

    void carry_with_floor(const PhysicsSpace* space, double delta_s, Vector2& carried);
    void recover_from_overlaps(const PhysicsSpace* space);
    bool slide(const PhysicsSpace* space, Vector2 motion, uint64_t excluded_id,
               bool slide_velocity);
    bool find_first_hit(const PhysicsSpace* space, const Vector2& motion, uint64_t excluded_id,
                        Hit& hit) const;
    bool sweep_solid(const RectCollider& collider, const Vector2& motion, Hit& hit) const;
    bool sweep_one_way(const RectCollider& collider, const Vector2& motion, Hit& hit) const;
    void record(const Hit& hit, const Vector2& travel, const Vector2& remainder);

    Vector2 half_extents_{16.0, 16.0};
    Vector2 position_;
    Vector2 velocity_;
    double floor_max_angle_ = DEFAULT_FLOOR_MAX_ANGLE_RAD;
    bool collision_enabled_ = true;

    bool on_floor_ = false;
    bool on_wall_ = false;
    bool on_ceiling_ = false;
    Vector2 floor_normal_;
    Vector2 platform_velocity_;
    uint64_t floor_collider_id_ = 0;
    std::vector<KinematicCollision> collisions_;
};

}  // namespace engine
