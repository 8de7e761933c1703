/*
 * Moves a box through a space of rectangles and reports what it touched. A move clears the old
 * contacts, carries the body with the floor it stood on, pushes it out of solid overlaps and then
 * slides it along its own motion. Sliding repeatedly sweeps the body's centre against the
 * colliders, stops at the earliest hit and goes on along the surface. Contacts from all three
 * stages pass through record, which sets the floor, wall and ceiling state that the next move
 * starts from.
 */
#include "engine/physics/kinematic_body.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/physics_space.h"
#include "engine/physics/rect_collider.h"

namespace engine {

namespace {

// Distances below this are float noise, not contact or overlap.
constexpr double CONTACT_EPSILON_PX = 1e-9;
// Contact times this far below zero still count as touching at the start of the move.
constexpr double TIME_EPSILON = 1e-9;
// Compared with squared lengths, so it stands for a motion of 1e-12 px.
constexpr double MIN_MOTION_SQUARED = 1e-24;
constexpr double INF = std::numeric_limits<double>::infinity();

const Vector2 UP{0.0, -1.0};

// Zero counts as negative. sweep_solid does not pass zero: an axis without motion enters at -INF
// and is not the one chosen there.
double sign_of(double v) {
    return v > 0.0 ? 1.0 : -1.0;
}

// Entry and exit times of a point moving by `motion` through the slab [lo, hi] on one axis.
// Returns false when the point never is strictly inside the slab.
bool slab_times(double p, double motion, double lo, double hi, double& enter, double& exit) {
    // Without motion there is nothing to divide by. A point inside the slab stays inside for all
    // time, so the other axis alone decides.
    if (motion == 0.0) {
        if (!(p > lo + CONTACT_EPSILON_PX && p < hi - CONTACT_EPSILON_PX)) {
            return false;
        }
        enter = -INF;
        exit = INF;
        return true;
    }
    // From p = 0 with motion 10, the slab [5, 8] gives times 0.5 and 0.8. Negative motion reaches
    // hi first, hence the min and max.
    const double t1 = (lo - p) / motion;
    const double t2 = (hi - p) / motion;
    enter = std::min(t1, t2);
    exit = std::max(t1, t2);
    return true;
}

}  // namespace

Rect2 KinematicBody::rect() const {
    return {position_ - half_extents_, half_extents_ * 2.0};
}

void KinematicBody::reset_contacts() {
    on_floor_ = on_wall_ = on_ceiling_ = false;
    floor_normal_ = {};
    platform_velocity_ = {};
    floor_collider_id_ = 0;
    collisions_.clear();
}

bool KinematicBody::move_and_slide(const PhysicsSpace* space, double delta_s) {
    return move_and_slide(space, delta_s, velocity_ * delta_s);
}

bool KinematicBody::move_and_slide(const PhysicsSpace* space, double delta_s,
                                   const Vector2& motion) {
    // Read before reset_contacts clears them, as the carry needs the floor of the previous move.
    const bool was_on_floor = on_floor_;
    const uint64_t previous_floor_id = floor_collider_id_;
    reset_contacts();
    // The contacts are already cleared, so after a free move the body is on no floor and the next
    // move carries nothing.
    if (!collision_enabled_ || space == nullptr) {
        position_ += motion;
        return false;
    }

    Vector2 carried;
    if (was_on_floor) {
        // carry_with_floor finds the floor through this field, so it is put back for the call.
        floor_collider_id_ = previous_floor_id;
        carry_with_floor(space, delta_s, carried);
        floor_collider_id_ = 0;
    }
    // Must come before the slide: the sweep skips a solid collider that already overlaps the body,
    // so the slide would pass through it.
    recover_from_overlaps(space);
    slide(space, motion, 0, true);

    // Leaving a moving floor keeps its speed.
    if (!on_floor_ && !on_wall_) {
        velocity_ += carried;
    }
    return !collisions_.empty();
}

// `carried` is a velocity, not a distance, because the caller may add it to velocity_. It is left
// as passed in when the floor is gone or disabled. The floor is excluded from the sweep so that it
// cannot block its own carry.
void KinematicBody::carry_with_floor(const PhysicsSpace* space, double delta_s, Vector2& carried) {
    const RectCollider* floor = space->find(floor_collider_id_);
    if (floor == nullptr || !floor->is_enabled()) {
        return;
    }
    carried = floor->surface_velocity();
    if (carried.length_squared() > MIN_MOTION_SQUARED) {
        slide(space, carried * delta_s, floor->id(), false);
    }
}

// Resolves one collider at a time in registration order. The body's box is read anew for each,
// because an earlier push may have moved it.
void KinematicBody::recover_from_overlaps(const PhysicsSpace* space) {
    for (RectCollider* collider : space->colliders()) {
        if (!collider->is_enabled() || collider->is_one_way()) {
            continue;
        }
        const Rect2 body = rect();
        const Rect2& r = collider->rect();
        const double overlap_x =
            std::min(body.end().x, r.end().x) - std::max(body.position.x, r.position.x);
        const double overlap_y =
            std::min(body.end().y, r.end().y) - std::max(body.position.y, r.position.y);
        if (overlap_x <= CONTACT_EPSILON_PX || overlap_y <= CONTACT_EPSILON_PX) {
            continue;
        }
        Hit hit;
        hit.collider = collider;
        hit.snapped = position_;
        // The shorter way out wins: an overlap of 2 px in x and 10 px in y pushes sideways by 2
        // px. A tie pushes vertically.
        if (overlap_x < overlap_y) {
            const double dir = position_.x < r.get_center().x ? -1.0 : 1.0;
            hit.normal = {dir, 0.0};
            hit.snapped.x = dir < 0 ? r.position.x - half_extents_.x : r.end().x + half_extents_.x;
        } else {
            const double dir = position_.y < r.get_center().y ? -1.0 : 1.0;
            hit.normal = {0.0, dir};
            hit.snapped.y = dir < 0 ? r.position.y - half_extents_.y : r.end().y + half_extents_.y;
        }
        const Vector2 push = hit.snapped - position_;
        position_ = hit.snapped;
        // A negative dot product means the body moves into the surface. With normal (0, -1),
        // velocity (3, 5) gives -5 and becomes (3, 0).
        if (velocity_.dot(hit.normal) < 0.0) {
            velocity_ -= hit.normal * velocity_.dot(hit.normal);
        }
        record(hit, push, {});
    }
}

// Does at most MAX_SLIDES rounds; motion still left after the last one is dropped, which ends the
// loop in a corner where surfaces keep turning the body back.
bool KinematicBody::slide(const PhysicsSpace* space, Vector2 motion, uint64_t excluded_id,
                          bool slide_velocity) {
    bool hit_any = false;
    for (int i = 0; i < MAX_SLIDES; ++i) {
        if (motion.length_squared() <= MIN_MOTION_SQUARED) {
            return hit_any;
        }
        Hit hit;
        if (!find_first_hit(space, motion, excluded_id, hit)) {
            position_ += motion;
            return hit_any;
        }
        hit_any = true;
        const Vector2 travel = hit.snapped - position_;
        // A hit at time 0.25 of motion (8, 4) leaves (6, 3). On a surface with normal (0, -1) the
        // downward part is removed below and the next round moves by (6, 0).
        const Vector2 remainder = motion * (1.0 - hit.time);
        position_ = hit.snapped;
        record(hit, travel, remainder);
        motion = remainder - hit.normal * remainder.dot(hit.normal);
        // Off during the carry, whose motion comes from the floor and not from velocity_.
        if (slide_velocity && velocity_.dot(hit.normal) < 0.0) {
            velocity_ -= hit.normal * velocity_.dot(hit.normal);
        }
    }
    return hit_any;
}

// Tests every enabled collider against the whole motion without moving the body. An excluded_id of
// 0 excludes nothing, as collider ids start at 1. `hit` is written only when something is found.
bool KinematicBody::find_first_hit(const PhysicsSpace* space, const Vector2& motion,
                                   uint64_t excluded_id, Hit& hit) const {
    bool found = false;
    for (RectCollider* collider : space->colliders()) {
        if (!collider->is_enabled() || (excluded_id != 0 && collider->id() == excluded_id)) {
            continue;
        }
        Hit candidate;
        const bool touched = collider->is_one_way() ? sweep_one_way(*collider, motion, candidate)
                                                    : sweep_solid(*collider, motion, candidate);
        // Strictly earlier only: on a tie the first registered collider wins.
        if (touched && (!found || candidate.time < hit.time)) {
            candidate.collider = collider;
            hit = candidate;
            found = true;
        }
    }
    return found;
}

bool KinematicBody::sweep_solid(const RectCollider& collider, const Vector2& motion,
                                Hit& hit) const {
    // The body's centre against the collider grown by the body's half size.
    const Rect2& r = collider.rect();
    const double left = r.position.x - half_extents_.x;
    const double right = r.end().x + half_extents_.x;
    const double top = r.position.y - half_extents_.y;
    const double bottom = r.end().y + half_extents_.y;

    double enter_x = 0, exit_x = 0, enter_y = 0, exit_y = 0;
    if (!slab_times(position_.x, motion.x, left, right, enter_x, exit_x) ||
        !slab_times(position_.y, motion.y, top, bottom, enter_y, exit_y)) {
        return false;
    }
    // Contact needs both axes inside: entry times 0.2 in x and 0.5 in y touch at 0.5, and the
    // first axis to leave ends it.
    const double enter = std::max(enter_x, enter_y);
    const double exit = std::min(exit_x, exit_y);
    // Overlaps at the start are left to the recovery pass, which has already run.
    if (!(enter < exit) || enter > 1.0 || exit <= 0.0 || enter < -TIME_EPSILON) {
        return false;
    }
    // A body resting on a face can enter slightly before 0 through rounding; the clamp keeps it
    // from being moved backwards.
    hit.time = std::max(enter, 0.0);
    hit.snapped = position_ + motion * hit.time;
    // The axis entered last owns the face that was hit; an exact corner counts as a horizontal
    // face. The coordinate is set to the face itself, so rounding in the multiplication cannot
    // leave the body inside.
    if (enter_x > enter_y) {
        hit.normal = {-sign_of(motion.x), 0.0};
        hit.snapped.x = motion.x > 0 ? left : right;
    } else {
        hit.normal = {0.0, -sign_of(motion.y)};
        hit.snapped.y = motion.y > 0 ? top : bottom;
    }
    return true;
}

// Sweeps only the body's bottom edge against the collider's top line, so level or upward motion
// can never hit.
bool KinematicBody::sweep_one_way(const RectCollider& collider, const Vector2& motion,
                                  Hit& hit) const {
    if (motion.y <= 0.0) {
        return false;
    }
    const Rect2& r = collider.rect();
    const double top = r.position.y;
    const double bottom_at_start = position_.y + half_extents_.y;
    // Deeper than the margin means the body came from below or the side: it passes.
    if (bottom_at_start > top + collider.one_way_margin() + CONTACT_EPSILON_PX) {
        return false;
    }
    // With the bottom at 90, the top at 100 and motion.y 20 the time is 0.5. A bottom already
    // within the margin gives a negative time, clamped to 0, and the body is lifted back onto the
    // top.
    const double time = std::max((top - bottom_at_start) / motion.y, 0.0);
    if (time > 1.0) {
        return false;
    }
    // Horizontal overlap is judged at the moment of landing, not at the start, and merely touching
    // side edges does not count.
    const double x = position_.x + motion.x * time;
    if (!(x + half_extents_.x > r.position.x + CONTACT_EPSILON_PX &&
          x - half_extents_.x < r.end().x - CONTACT_EPSILON_PX)) {
        return false;
    }
    hit.time = time;
    hit.normal = UP;
    hit.snapped = {x, top - half_extents_.y};
    return true;
}

// Sorts the contact by the angle between its normal and up: with the default limit, 0 to 50
// degrees is floor, 130 to 180 is ceiling and the rest is wall. The flags add up over a move,
// while a later floor replaces the normal, id and velocity of an earlier one.
void KinematicBody::record(const Hit& hit, const Vector2& travel, const Vector2& remainder) {
    KinematicCollision c;
    c.position = hit.snapped;
    c.normal = hit.normal;
    c.collider = hit.collider;
    c.collider_id = hit.collider->id();
    c.collider_owner = hit.collider->owner();
    c.travel = travel;
    c.remainder = remainder;
    collisions_.push_back(c);

    // Clamped because acos gives NaN outside -1 to 1.
    const double angle = std::acos(std::clamp(hit.normal.dot(UP), -1.0, 1.0));
    if (angle <= floor_max_angle_ + 1e-9) {
        on_floor_ = true;
        floor_normal_ = hit.normal;
        floor_collider_id_ = hit.collider->id();
        platform_velocity_ = hit.collider->surface_velocity();
    } else if (angle >= std::numbers::pi - floor_max_angle_ - 1e-9) {
        on_ceiling_ = true;
    } else {
        on_wall_ = true;
    }
}

}  // namespace engine
