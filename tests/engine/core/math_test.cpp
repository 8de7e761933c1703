/*
 * Checks the vector, rectangle and 2D transform types with small values worked out by hand,
 * including degenerate input such as a zero vector, a negative size and a transform without an
 * inverse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/math.h"

namespace engine {
namespace {

// Allows for rounding where roots or trigonometry are involved; results that are exact in binary
// are compared with EXPECT_EQ instead.
void expect_near(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
}

TEST(MathTest, VectorBasics) {
    const Vector2 v{3, 4};
    EXPECT_EQ(v.length(), 5.0);
    expect_near(v.normalized(), {0.6, 0.8});
    EXPECT_EQ(Vector2{}.normalized(), Vector2{}) << "no NaN from zero";
    EXPECT_EQ(v.dot({2, -1}), 2.0);
    EXPECT_EQ(Vector2(1, 1).distance_to({4, 5}), 5.0);
    EXPECT_EQ(Vector2(0, 10).lerp({10, 20}, 0.25), Vector2(2.5, 12.5));
    EXPECT_EQ(v * 2.0, Vector2(6, 8));
    EXPECT_EQ(v / 2.0, Vector2(1.5, 2));
    EXPECT_EQ(v - Vector2(1, 1) + Vector2(0, 1), Vector2(2, 4));
}

TEST(MathTest, RectEdgesAndIntersections) {
    const Rect2 r{10, 20, 30, 40};
    EXPECT_EQ(r.end(), Vector2(40, 60));
    EXPECT_EQ(r.get_center(), Vector2(25, 40));
    EXPECT_TRUE(r.has_point({10, 20}));
    EXPECT_FALSE(r.has_point({40, 30})) << "right edge is outside";
    // The rectangle ends at (40, 60), so this one overlaps it by a single unit in the corner.
    EXPECT_TRUE(r.intersects({39, 59, 5, 5}));
    EXPECT_FALSE(r.intersects({40, 20, 5, 5})) << "touching is not intersecting";
    EXPECT_EQ(r.grow(5), Rect2(5, 15, 40, 50));
    // The negative size moves the corner: 10 - 4 = 6 and 10 - 6 = 4.
    EXPECT_EQ(Rect2(10, 10, -4, -6).abs(), Rect2(6, 4, 4, 6));
    EXPECT_EQ(r.intersection({30, 50, 100, 100}), Rect2(30, 50, 10, 10));
    EXPECT_EQ(r.merge({0, 0, 1, 1}), Rect2(0, 0, 40, 60));
}

TEST(MathTest, TransformComposeAndInverse) {
    // The rightmost factor applies first. (1, 0) is scaled to (2, 0), turned to (0, 2) and moved
    // to (10, 7); (0, 1) becomes (0, 3), then (-3, 0), then (7, 5).
    const Transform2D t = Transform2D::translated({10, 5}) *
                          Transform2D::rotated(std::numbers::pi / 2) * Transform2D::scaled({2, 3});
    expect_near(t.xform({1, 0}), {10, 7});
    expect_near(t.xform({0, 1}), {7, 5});
    const Transform2D inv = t.affine_inverse();
    expect_near(inv.xform(t.xform({3.5, -2})), {3.5, -2});
    expect_near((t * inv).xform({8, 9}), {8, 9});
    // A zero scale on one axis makes the determinant 0, and the identity is returned in place of
    // an inverse.
    EXPECT_EQ(Transform2D::scaled({0, 1}).affine_inverse(), Transform2D::identity())
        << "singular transforms do not divide by zero";
    const Transform2D m = Transform2D::make({1, 2}, 0.5, {2, 2});
    EXPECT_NEAR(m.get_rotation(), 0.5, 1e-12);
    expect_near(m.get_scale(), {2, 2});
}

}  // namespace
}  // namespace engine
