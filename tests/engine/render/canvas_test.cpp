#include "engine/render/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "render_test_support.h"

namespace engine {
namespace {

using test::render_canvas;
using test::rgba_at;

const Color RED(1, 0, 0, 1);
const Color BLUE(0, 0, 1, 1);

// SDL's software rasteriser places the colour ramp of an edge up to half a pixel off the
// pixel centre, so feathered edges are checked over the two pixels around the edge.
bool partial(int value) {
    return value > 10 && value < 245;
}

TEST(CanvasPixels, FilledRectIsSolidInsideEmptyOutsideAndFeatheredAtTheEdge) {
    Canvas canvas;
    canvas.draw_rect(Rect2(10, 10, 40, 30), RED);
    auto image = render_canvas(canvas, 100, 60, "rect");
    ASSERT_TRUE(image);
    EXPECT_EQ(rgba_at(*image, 11, 11).r, 255);
    EXPECT_EQ(rgba_at(*image, 48, 38).r, 255);
    EXPECT_EQ(rgba_at(*image, 8, 20).r, 0);
    EXPECT_EQ(rgba_at(*image, 51, 20).r, 0);
    EXPECT_EQ(rgba_at(*image, 30, 41).r, 0);
    EXPECT_TRUE(partial(rgba_at(*image, 9, 20).r) || partial(rgba_at(*image, 10, 20).r));
    EXPECT_TRUE(partial(rgba_at(*image, 49, 20).r) || partial(rgba_at(*image, 50, 20).r));
    // No pixel is half covered twice: the ramp is about one pixel wide.
    EXPECT_FALSE(partial(rgba_at(*image, 8, 20).r) || partial(rgba_at(*image, 11, 20).r));
}

TEST(CanvasPixels, OutlinedRectLeavesTheInsideEmpty) {
    Canvas canvas;
    canvas.draw_rect(Rect2(10, 10, 60, 40), RED, false, 4.0);
    auto image = render_canvas(canvas, 80, 60, "rect_outline");
    ASSERT_TRUE(image);
    EXPECT_EQ(rgba_at(*image, 10, 30).r, 255);  // on the left edge
    EXPECT_EQ(rgba_at(*image, 40, 10).r, 255);  // on the top edge
    EXPECT_EQ(rgba_at(*image, 70, 50).r, 255);  // mitred bottom-right corner
    EXPECT_EQ(rgba_at(*image, 40, 30).r, 0);    // inside
    EXPECT_EQ(rgba_at(*image, 5, 30).r, 0);     // outside
}

TEST(CanvasPixels, CircleRingAndArc) {
    Canvas canvas;
    canvas.draw_circle({50, 50}, 40, RED);
    canvas.draw_ring({150, 50}, 20, 40, BLUE);
    // Quarter arc from 0 (right) to 90 degrees (down, y grows downwards).
    canvas.draw_arc({250, 50}, 30, 0.0, std::numbers::pi / 2, RED, 6.0);
    auto image = render_canvas(canvas, 300, 100, "circle_ring_arc");
    ASSERT_TRUE(image);
    EXPECT_EQ(rgba_at(*image, 50, 50).r, 255);
    EXPECT_EQ(rgba_at(*image, 88, 50).r, 255);  // inside near the edge
    EXPECT_EQ(rgba_at(*image, 92, 50).r, 0);    // outside
    EXPECT_TRUE(partial(rgba_at(*image, 50, 89).r) || partial(rgba_at(*image, 50, 90).r));
    EXPECT_EQ(rgba_at(*image, 150, 50).b, 0);    // the ring's hole
    EXPECT_EQ(rgba_at(*image, 180, 50).b, 255);  // on the ring
    EXPECT_EQ(rgba_at(*image, 150, 79).b, 255);
    const double d = 30.0 / std::sqrt(2.0);
    EXPECT_EQ(rgba_at(*image, static_cast<int>(250 + d), static_cast<int>(50 + d)).r, 255);
    EXPECT_EQ(rgba_at(*image, static_cast<int>(250 - d), static_cast<int>(50 - d)).r, 0);
}

TEST(CanvasPixels, LineCapsAndWidth) {
    Canvas canvas;
    canvas.draw_line({20, 20}, {80, 20}, RED, 10.0, LineCap::Butt);
    canvas.draw_line({20, 60}, {80, 60}, RED, 10.0, LineCap::Round);
    canvas.draw_line({20, 100}, {80, 100}, RED, 10.0, LineCap::Square);
    auto image = render_canvas(canvas, 100, 120, "line_caps");
    ASSERT_TRUE(image);
    for (int y : {20, 60, 100}) {
        EXPECT_EQ(rgba_at(*image, 50, y).r, 255) << y;
        EXPECT_EQ(rgba_at(*image, 50, y + 3).r, 255) << y;
        EXPECT_EQ(rgba_at(*image, 50, y + 7).r, 0) << y;
    }
    EXPECT_EQ(rgba_at(*image, 84, 20).r, 0);     // butt: nothing past the end
    EXPECT_EQ(rgba_at(*image, 83, 60).r, 255);   // round: a half disc past the end
    EXPECT_EQ(rgba_at(*image, 84, 64).r, 0);     // ...but not its corner
    EXPECT_EQ(rgba_at(*image, 83, 103).r, 255);  // square: the corner too
}

TEST(CanvasPixels, PolylineJointsAndPerPointColours) {
    Canvas canvas;
    const Vector2 zigzag[] = {{10, 80}, {50, 20}, {90, 80}};
    canvas.draw_polyline(zigzag, RED, 8.0);
    const Vector2 trail[] = {{10, 110}, {60, 110}, {110, 110}};
    const Color colors[] = {RED, Color(0.5f, 0, 0.5f, 1), BLUE};
    canvas.draw_polyline_colors(trail, colors, 8.0, StrokeStyle{LineCap::Round});
    auto image = render_canvas(canvas, 120, 130, "polyline");
    ASSERT_TRUE(image);
    EXPECT_EQ(rgba_at(*image, 50, 16).r, 255);  // the round joint covers the apex
    EXPECT_EQ(rgba_at(*image, 50, 13).r, 0);    // ...up to half the width around it
    EXPECT_EQ(rgba_at(*image, 50, 40).r, 0);    // below the apex, inside the V
    const test::Rgba start = rgba_at(*image, 12, 110), end = rgba_at(*image, 108, 110);
    EXPECT_GT(start.r, 200);
    EXPECT_LT(start.b, 60);
    EXPECT_GT(end.b, 200);
    EXPECT_LT(end.r, 60);
}

TEST(CanvasPixels, ConcavePolygonLeavesTheNotchEmpty) {
    Canvas canvas;
    // An L: the top-right quarter is not part of it.
    const Vector2 l_shape[] = {{10, 10}, {50, 10}, {50, 50}, {90, 50}, {90, 90}, {10, 90}};
    canvas.draw_polygon(l_shape, RED);
    // A five-pointed star, counter-clockwise.
    std::vector<Vector2> star;
    for (int k = 0; k < 10; ++k) {
        const double angle = -std::numbers::pi / 2 - k * std::numbers::pi / 5;
        const double r = k % 2 == 0 ? 40 : 16;
        star.push_back({150 + r * std::cos(angle), 50 + r * std::sin(angle)});
    }
    canvas.draw_polygon(star, BLUE);
    auto image = render_canvas(canvas, 200, 100, "concave");
    ASSERT_TRUE(image);
    EXPECT_EQ(rgba_at(*image, 30, 30).r, 255);
    EXPECT_EQ(rgba_at(*image, 70, 70).r, 255);
    EXPECT_EQ(rgba_at(*image, 70, 30).r, 0);     // the notch
    EXPECT_EQ(rgba_at(*image, 150, 50).b, 255);  // star centre
    EXPECT_EQ(rgba_at(*image, 150, 14).b, 255);  // top point
    // Between two points, outside the inner radius.
    EXPECT_EQ(rgba_at(*image, 150 + 27, 50 - 20).b, 0);
}

TEST(CanvasPixels, PolygonVertexColoursInterpolate) {
    Canvas canvas;
    const Vector2 quad[] = {{0, 0}, {100, 0}, {100, 20}, {0, 20}};
    const Color colors[] = {RED, BLUE, BLUE, RED};
    canvas.draw_polygon_colors(quad, colors);
    auto image = render_canvas(canvas, 100, 20, "gradient");
    ASSERT_TRUE(image);
    const test::Rgba left = rgba_at(*image, 5, 10), mid = rgba_at(*image, 50, 10),
                     right = rgba_at(*image, 95, 10);
    EXPECT_GT(left.r, 220);
    EXPECT_GT(right.b, 220);
    EXPECT_NEAR(mid.r, 128, 20);
    EXPECT_NEAR(mid.b, 128, 20);
}

TEST(CanvasPixels, RoundedBoxWithBorderAndShadow) {
    Canvas canvas;
    BoxStyle style;
    style.bg_color = Color(1, 1, 1, 1);
    style.set_corner_radius_all(20);
    style.border_width = 4;
    style.border_color = BLUE;
    style.shadow_color = Color(0, 0, 0, 1);
    style.shadow_size = 10;
    style.shadow_offset = {0, 8};
    canvas.draw_box(Rect2(30, 30, 140, 80), style);
    auto image = render_canvas(canvas, 200, 160, "box", Color(0.5f, 0.5f, 0.5f, 1));
    ASSERT_TRUE(image);
    EXPECT_EQ(rgba_at(*image, 100, 70).r, 255);  // fill
    EXPECT_EQ(rgba_at(*image, 100, 31).b, 255);  // top border
    EXPECT_EQ(rgba_at(*image, 100, 31).r, 0);
    EXPECT_EQ(rgba_at(*image, 31, 31).r, 128);  // the rounded-off corner shows the background
    // Below the box the shadow darkens the background, fading with distance.
    const int near = rgba_at(*image, 100, 114).r, far = rgba_at(*image, 100, 124).r;
    EXPECT_LT(near, 100);
    EXPECT_GT(far, near);
    EXPECT_EQ(rgba_at(*image, 100, 140).r, 128);  // beyond the shadow
}

TEST(CanvasPixels, TexturesTintFitAndCover) {
    auto texture = Texture::create(4, 2);  // twice as wide as high: left half red, right blue
    ASSERT_TRUE(texture);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            texture->set_pixel(x, y, x < 2 ? RED : BLUE);
    }
    Canvas canvas;
    canvas.draw_texture_rect(texture, Rect2(0, 0, 40, 40), Color::WHITE, TextureFit::Contain);
    canvas.draw_texture_rect(texture, Rect2(50, 0, 40, 40), Color::WHITE, TextureFit::Cover);
    canvas.draw_texture_rect(texture, Rect2(100, 0, 40, 40), Color(1, 1, 1, 0.5f));
    canvas.draw_texture(nullptr, {0, 0});  // a missing texture draws nothing
    auto image = render_canvas(canvas, 140, 40, "texture");
    ASSERT_TRUE(image);
    EXPECT_EQ(rgba_at(*image, 20, 5).r, 0);     // letterbox above the contained image
    EXPECT_EQ(rgba_at(*image, 5, 20).r, 255);   // its left half
    EXPECT_EQ(rgba_at(*image, 35, 20).b, 255);  // its right half
    EXPECT_EQ(rgba_at(*image, 51, 2).r, 255);   // cover fills the whole square
    EXPECT_EQ(rgba_at(*image, 88, 38).b, 255);
    EXPECT_NEAR(rgba_at(*image, 105, 20).r, 128, 2);  // half tint over black
    EXPECT_FALSE(Texture::load("/nonexistent/missing.png"));
    EXPECT_FALSE(Texture::exists("/nonexistent/missing.png"));
}

TEST(CanvasPixels, ClipRectanglesNestAndIntersect) {
    Canvas canvas;
    canvas.push_clip_rect(Rect2(10, 10, 50, 50));
    canvas.push_clip_rect(Rect2(30, 0, 100, 40));  // leaves 30..60 x 10..40
    canvas.draw_rect(Rect2(0, 0, 100, 100), RED);
    canvas.pop_clip_rect();
    canvas.pop_clip_rect();
    canvas.draw_rect(Rect2(80, 80, 10, 10), BLUE);  // after the pops: unclipped
    auto image = render_canvas(canvas, 100, 100, "clip");
    ASSERT_TRUE(image);
    EXPECT_EQ(rgba_at(*image, 40, 20).r, 255);
    EXPECT_EQ(rgba_at(*image, 20, 20).r, 0);  // cut by the inner clip
    EXPECT_EQ(rgba_at(*image, 40, 50).r, 0);  // cut by the inner clip's bottom
    EXPECT_EQ(rgba_at(*image, 65, 20).r, 0);  // cut by the outer clip
    EXPECT_EQ(rgba_at(*image, 85, 85).b, 255);
}

TEST(CanvasPixels, TransformStackAndBlending) {
    Canvas canvas;
    canvas.push_transform(Transform2D::translated({50, 50}) *
                          Transform2D::rotated(std::numbers::pi / 4));
    canvas.draw_rect(Rect2(-20, -20, 40, 40), RED);
    canvas.pop_transform();
    canvas.draw_rect(Rect2(100, 0, 20, 20), Color(1, 1, 1, 0.5f));
    auto image = render_canvas(canvas, 130, 100, "transform");
    ASSERT_TRUE(image);
    EXPECT_EQ(rgba_at(*image, 50, 50).r, 255);
    EXPECT_EQ(rgba_at(*image, 50, 24).r, 255);  // the rotated square's top corner (28 up)
    EXPECT_EQ(rgba_at(*image, 32, 32).r, 0);    // where an unrotated corner would be
    EXPECT_NEAR(rgba_at(*image, 110, 10).g, 128, 2);
}

TEST(CanvasCompose, AppendTransformsModulatesAndClips) {
    Canvas item;
    item.push_clip_rect(Rect2(0, 0, 10, 20));
    item.draw_rect(Rect2(0, 0, 20, 20), Color::WHITE);
    item.pop_clip_rect();
    Canvas frame;
    frame.append(item, Transform2D::translated({30, 30}), Color(1, 0, 0, 1));
    auto image = render_canvas(frame, 60, 60, "append");
    ASSERT_TRUE(image);
    const test::Rgba inside = rgba_at(*image, 35, 35);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_EQ(rgba_at(*image, 45, 35).r, 0);  // the item's clip moved along with it
    EXPECT_EQ(rgba_at(*image, 5, 5).r, 0);
}

TEST(CanvasCompose, DegenerateInputDrawsNothing) {
    Canvas canvas;
    const Vector2 one[] = {{1, 1}};
    const Vector2 same[] = {{1, 1}, {1, 1}, {1, 1}};
    const Vector2 collinear[] = {{0, 0}, {5, 0}, {10, 0}};
    canvas.draw_polygon(one, RED);
    canvas.draw_polygon(same, RED);
    canvas.draw_polygon(collinear, RED);
    canvas.draw_polyline(one, RED, 3);
    canvas.draw_circle({5, 5}, 0, RED);
    canvas.draw_circle({5, 5}, std::nan(""), RED);
    canvas.draw_ring({5, 5}, 10, 5, RED);
    canvas.draw_line({1, 1}, {1, 1}, RED, 4);
    canvas.draw_rect(Rect2(0, 0, 0, 0), RED, false, 0.0);
    EXPECT_TRUE(canvas.empty());
}

}  // namespace
}  // namespace engine
