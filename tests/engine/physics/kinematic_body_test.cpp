/*
 * Exercises move_and_slide() against rectangles held in a PhysicsSpace, with y growing downward
 * and positions in pixels. The fixture owns the space and its colliders; a test places them, gives
 * a body a velocity, steps it and reads back position, remaining velocity and contact flags. The
 * cases go from free movement through solid and one-way surfaces to moving floors, overlaps and
 * the floor angle limit. Contacts last from one step to the next, which is why a body can be
 * carried by the floor it landed on before.
 */
#include "engine/physics/kinematic_body.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/physics_space.h"
#include "engine/physics/rect_collider.h"

namespace engine {
namespace {

constexpr double DT = 1.0 / 60.0;

class KinematicBodyTest : public ::testing::Test {
  protected:
    // The collider gets its shape before it joins the space. The returned reference stays valid
    // when more are added, because the vector holds pointers and its growth does not move the
    // colliders themselves.
    RectCollider& add_rect(const Rect2& rect, bool one_way = false, double margin = 1.0) {
        colliders_.push_back(std::make_unique<RectCollider>());
        RectCollider& c = *colliders_.back();
        c.set_rect(rect);
        c.set_one_way(one_way, margin);
        c.set_space(&space_);
        return c;
    }

    // Steps under gravity until the body stands on a floor or `steps` run out.
    int fall_until_floor(KinematicBody& body, int steps, double gravity = 1800.0) {
        for (int i = 0; i < steps; ++i) {
            // Gravity goes in before the move, so the default adds 1800 / 60 = 30 px/s per step
            // and the first step from rest falls 0.5 px. The result is the index of the landing
            // step, so 0 is a success and -1 means no floor was reached.
            body.set_velocity(body.velocity() + Vector2{0.0, gravity * DT});
            body.move_and_slide(&space_, DT);
            if (body.is_on_floor()) {
                return i;
            }
        }
        return -1;
    }

    // Declared before the colliders so that it is destroyed after them: a collider leaves its
    // space in its destructor and needs the space to be alive then.
    PhysicsSpace space_;
    std::vector<std::unique_ptr<RectCollider>> colliders_;
};

TEST_F(KinematicBodyTest, MovesFreelyWithoutSpaceOrWithCollisionOff) {
    KinematicBody body({10, 10});
    body.set_velocity({60, -120});
    EXPECT_FALSE(body.move_and_slide(nullptr, 0.5));
    EXPECT_EQ(body.position(), (Vector2{30, -60}));

    // This slab covers y -200 to -180, right across the 600 px path upward, so reaching -600 shows
    // that it was ignored.
    add_rect({-100, -200, 400, 20});
    body.set_position({0, 0});
    body.set_collision_enabled(false);
    body.set_velocity({0, -1200});
    EXPECT_FALSE(body.move_and_slide(&space_, 0.5));
    EXPECT_EQ(body.position(), (Vector2{0, -600}));
}

TEST_F(KinematicBodyTest, LandsOnSolidTopAndLosesDownwardSpeed) {
    // A rectangle is given by its top left corner and size, a body by its centre and half extents.
    // The ground's top is at y 100, so a body with half height 10 rests at y 90.
    RectCollider& ground = add_rect({-100, 100, 200, 20});
    KinematicBody body({10, 10});
    body.set_velocity({30, 600});
    EXPECT_TRUE(body.move_and_slide(&space_, 0.5));  // would travel 300 px down
    EXPECT_DOUBLE_EQ(body.position().y, 90.0);
    EXPECT_DOUBLE_EQ(body.velocity().y, 0.0);
    EXPECT_DOUBLE_EQ(body.velocity().x, 30.0);
    // The fall uses 90 / 600 = 0.15 s, and the other 0.35 s is spent sliding. Sideways travel is
    // therefore the full 30 * 0.5 = 15 px, not the 4.5 px made before contact.
    EXPECT_DOUBLE_EQ(body.position().x, 15.0);  // slid along the top for the rest of the step
    EXPECT_TRUE(body.is_on_floor());
    ASSERT_EQ(body.slide_collisions().size(), 1u);
    EXPECT_EQ(body.slide_collisions()[0].normal, (Vector2{0, -1}));
    EXPECT_EQ(body.slide_collisions()[0].collider, &ground);
    EXPECT_EQ(body.floor_normal(), (Vector2{0, -1}));
}

TEST_F(KinematicBodyTest, SlidesAlongWallsAndStopsAtCeilings) {
    add_rect({50, -500, 20, 1000});  // wall to the right
    KinematicBody body({10, 10});
    // Free travel would be 100 px right and 50 px up. The wall's face at x 50 stops the centre at
    // 40, while the upward part runs its full length.
    body.set_velocity({200, -100});
    body.move_and_slide(&space_, 0.5);
    EXPECT_DOUBLE_EQ(body.position().x, 40.0);
    EXPECT_DOUBLE_EQ(body.position().y, -50.0);
    EXPECT_TRUE(body.is_on_wall());
    EXPECT_FALSE(body.is_on_floor());
    EXPECT_DOUBLE_EQ(body.velocity().x, 0.0);
    EXPECT_DOUBLE_EQ(body.velocity().y, -100.0);

    // The underside is at y -100, so a body of half height 10 stops at -90 instead of travelling
    // the full 200 px up.
    add_rect({-100, -120, 140, 20});  // ceiling above
    body.set_position({0, -50});
    body.set_velocity({0, -400});
    body.move_and_slide(&space_, 0.5);
    EXPECT_TRUE(body.is_on_ceiling());
    EXPECT_DOUBLE_EQ(body.position().y, -90.0);
    EXPECT_DOUBLE_EQ(body.velocity().y, 0.0);
}

TEST_F(KinematicBodyTest, OneWayTopsBlockOnlyFromAbove) {
    add_rect({-100, 0, 200, 20}, true, 10.0);
    KinematicBody body({12, 12});

    // From below: passes up through the whole platform.
    body.set_position({0, 60});
    body.set_velocity({0, -1200});
    EXPECT_FALSE(body.move_and_slide(&space_, 0.1));
    EXPECT_DOUBLE_EQ(body.position().y, -60.0);

    // From above: lands on the top edge.
    EXPECT_GE(fall_until_floor(body, 120), 0);
    EXPECT_DOUBLE_EQ(body.position().y, -12.0);

    // From the side at the platform's level: passes through.
    body.reset_contacts();
    // At y 10 the body spans -2 to 22 and overlaps the platform's whole height, so a solid
    // rectangle would have stopped it on the way.
    body.set_position({-150, 10});
    body.set_velocity({1200, 0});
    EXPECT_FALSE(body.move_and_slide(&space_, 0.25));
    EXPECT_DOUBLE_EQ(body.position().x, 150.0);
}

TEST_F(KinematicBodyTest, OneWayMarginPutsAShallowBodyBackOnTop) {
    add_rect({-100, 0, 200, 20}, true, 10.0);
    struct Case {
        double sunk_px;
        bool lands;
    };
    // The body's bottom edge starts sunk_px below the platform's top, and the margin is 10 px. The
    // step itself adds 60 / 60 = 1 px, so the 9.5 case would end at 10.5; that it still lands
    // shows that the depth at the start of the step decides.
    for (const Case c : {Case{0.0, true}, Case{9.5, true}, Case{10.5, false}}) {
        KinematicBody body({12, 12});
        body.set_position({0, -12 + c.sunk_px});
        body.set_velocity({0, 60});
        body.move_and_slide(&space_, DT);
        EXPECT_EQ(body.is_on_floor(), c.lands) << "sunk " << c.sunk_px;
        if (c.lands) {
            EXPECT_DOUBLE_EQ(body.position().y, -12.0);
        }
    }
}

TEST_F(KinematicBodyTest, DisabledCollidersAreSkipped) {
    RectCollider& ground = add_rect({-100, 100, 200, 20}, true);
    ground.set_enabled(false);
    KinematicBody body({10, 10});
    body.set_velocity({0, 600});
    EXPECT_FALSE(body.move_and_slide(&space_, 0.5));
    EXPECT_DOUBLE_EQ(body.position().y, 300.0);
}

TEST_F(KinematicBodyTest, StandingBodyIsCarriedByMovingFloorAndKeepsItsSpeedOnLeaving) {
    RectCollider& platform = add_rect({-50, 0, 100, 20}, true, 10.0);
    // This only declares a speed and does not move the rectangle. The loop below shifts the
    // rectangle by hand at the same rate, 120 / 60 = 2 px per step, so that floor and body stay
    // together.
    platform.set_surface_velocity({120, 0});
    KinematicBody body({10, 10});
    body.set_position({0, -30});
    ASSERT_GE(fall_until_floor(body, 60), 0);
    EXPECT_EQ(body.platform_velocity(), (Vector2{120, 0}));

    // Standing: each step moves it with the floor, its own velocity stays still.
    for (int i = 0; i < 10; ++i) {
        const double x_before = body.position().x;
        platform.set_rect({platform.rect().position + Vector2{120 * DT, 0}, platform.rect().size});
        // Gravity is applied even while standing, as the downward push is what renews the floor
        // contact in each step.
        body.set_velocity(body.velocity() + Vector2{0, 1800 * DT});
        body.move_and_slide(&space_, DT);
        EXPECT_TRUE(body.is_on_floor());
        EXPECT_NEAR(body.position().x - x_before, 2.0, 1e-12);
        // The carried motion shows in the position only; it must not build up in the body's own
        // velocity.
        EXPECT_DOUBLE_EQ(body.velocity().x, 0.0);
    }

    // Jumping off adds the floor's speed to the body's own.
    body.set_velocity({0, -800});
    body.move_and_slide(&space_, DT);
    EXPECT_FALSE(body.is_on_floor());
    EXPECT_DOUBLE_EQ(body.velocity().x, 120.0);
    EXPECT_DOUBLE_EQ(body.velocity().y, -800.0);
}

TEST_F(KinematicBodyTest, FloorDestroyedUnderTheBodyIsForgotten) {
    colliders_.push_back(std::make_unique<RectCollider>());
    colliders_.back()->set_rect({-50, 0, 100, 20});
    colliders_.back()->set_one_way(true, 10.0);
    colliders_.back()->set_surface_velocity({300, 0});
    colliders_.back()->set_space(&space_);
    KinematicBody body({10, 10});
    body.set_position({0, -30});
    ASSERT_GE(fall_until_floor(body, 60), 0);
    // Destroys the collider while the body still remembers it as its floor. Had its surface speed
    // been used after this, the body would have gained 300 px/s sideways and moved 5 px in the
    // step.
    colliders_.clear();
    body.set_velocity({0, -100});
    body.move_and_slide(&space_, DT);
    EXPECT_DOUBLE_EQ(body.velocity().x, 0.0);
    EXPECT_DOUBLE_EQ(body.position().x, 0.0);
}

TEST_F(KinematicBodyTest, OverlapWithSolidIsPushedOutAlongTheShallowAxis) {
    add_rect({-100, 0, 200, 40});
    KinematicBody body({10, 10});
    // The way out is 6 px upward but 110 px to either side, so the body goes up to y -10 and the
    // contact counts as a floor.
    body.set_position({0, -4});  // 6 px into the top
    body.set_velocity({0, 0});
    body.move_and_slide(&space_, DT);
    EXPECT_DOUBLE_EQ(body.position().y, -10.0);
    EXPECT_TRUE(body.is_on_floor());
}

TEST_F(KinematicBodyTest, FloorAngleDecidesWhatCountsAsFloor) {
    add_rect({-100, 0, 200, 20});
    KinematicBody body({10, 10});
    body.set_position({0, -10});
    body.set_velocity({0, 100});
    body.move_and_slide(&space_, DT);
    EXPECT_TRUE(body.is_on_floor());

    // A wall is 90 degrees from up: a floor only for an absurd limit.
    add_rect({200, -300, 20, 600});
    body.set_position({150, -100});
    // Slightly more than a right angle, which is about 1.571 rad, so that the wall's sideways
    // normal falls within the limit.
    body.set_floor_max_angle(1.6);
    // Moves 50 px in one step, enough to cross the 40 px between the body's right edge at 160 and
    // the wall at 200.
    body.set_velocity({3000, 0});
    body.move_and_slide(&space_, DT);
    EXPECT_TRUE(body.is_on_floor());
    body.set_floor_max_angle(KinematicBody::DEFAULT_FLOOR_MAX_ANGLE_RAD);
    // The same run again from the same start, so that the angle limit is the only thing that
    // differs.
    body.set_position({150, -100});
    body.set_velocity({3000, 0});
    body.move_and_slide(&space_, DT);
    EXPECT_TRUE(body.is_on_wall());
    EXPECT_FALSE(body.is_on_floor());
}

TEST(PhysicsSpaceTest, CollidersLeaveOnDestructionAndOnSpaceChange) {
    PhysicsSpace a;
    PhysicsSpace b;
    auto c = std::make_unique<RectCollider>();
    c->set_space(&a);
    const uint64_t id = c->id();
    EXPECT_EQ(a.find(id), c.get());
    // Joining the second space must also leave the first, as a collider belongs to one space at a
    // time. Its id stays the same across the change.
    c->set_space(&b);
    EXPECT_EQ(a.find(id), nullptr);
    EXPECT_EQ(b.find(id), c.get());
    c.reset();
    EXPECT_TRUE(b.colliders().empty());
}

}  // namespace
}  // namespace engine
