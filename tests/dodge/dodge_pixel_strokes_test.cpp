/*
 * Compares two ways of drawing the same strokes: the usual feathered shapes and the pixel_strokes
 * functions that build them from rectangles. Most checks paint both versions into small images
 * over the same ground colour and compare them pixel by pixel or row by row. The last one works on
 * the canvas' vertices, because there both calls must produce the same geometry. Cases are
 * collected first and rendered afterwards, so their painters must carry their own values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/canvas.h"
#include "engine/render/node2d.h"
#include "engine/render/renderer.h"
#include "src/dodge/dodge_pixel_strokes.h"

namespace zenvar::test {
namespace {

using engine::Canvas;
using engine::Color;
using engine::Rect2;
using engine::Vector2;

constexpr int SIZE_PX = 160;
// An opaque, dark ground with three different channels, so a blending error in one channel is not
// hidden by the others.
constexpr Color GROUND = Color(0.05f, 0.09f, 0.16f);

// Turns a function into a node that the renderer can draw. The function must be set before
// drawing, since calling an empty std::function throws.
class Drawing : public engine::Node2D {
  public:
    std::function<void(Canvas&)> paint;
    void draw(Canvas& canvas) override { paint(canvas); }
};

// The node lives on the stack and is needed only during the call; the caller receives the finished
// picture. Callers check the pointer before they use it.
std::shared_ptr<engine::Texture> render(std::function<void(Canvas&)> paint) {
    Drawing node;
    node.paint = std::move(paint);
    return engine::Renderer::render_to_image(node, SIZE_PX, SIZE_PX, nullptr, GROUND);
}

// The largest step between the two pictures in any channel, and how many pixels differ at all.
struct Difference {
    int largest = 0;
    int pixels = 0;
};

Difference compare(const engine::Texture& a, const engine::Texture& b) {
    Difference d;
    for (int y = 0; y < SIZE_PX; ++y) {
        for (int x = 0; x < SIZE_PX; ++x) {
            const Color p = a.get_pixel(x, y), q = b.get_pixel(x, y);
            // Measured in 8-bit levels from 0 to 255, taking the worst of red, green and blue.
            // Alpha is not compared.
            const int step = std::max(
                {std::abs(p.r8() - q.r8()), std::abs(p.g8() - q.g8()), std::abs(p.b8() - q.b8())});
            d.largest = std::max(d.largest, step);
            d.pixels += step > 0 ? 1 : 0;
        }
    }
    return d;
}

// One shape painted both ways, with a name that identifies it when a check fails.
struct Case {
    std::string name;
    std::function<void(Canvas&)> feathered;
    std::function<void(Canvas&)> pixel_rects;
};

// On the software renderer the rectangles show what the feathered shapes show, within the
// blend's rounding, at whole and fractional positions, for faint and strong colours.
TEST(DodgePixelStrokes, RectanglesShowWhatTheFeatheredShapesShow) {
    const Color faint(0.72f, 0.92f, 1.0f, 0.03f);
    const Color strong(0.53f, 0.94f, 1.0f, 0.48f);
    std::vector<Case> cases;
    // Whole, half and uneven fractions cover the different ways a stroke can share its edge
    // pixels. Four positions, four widths, two colours and three shapes make 96 cases in the inner
    // loops.
    for (double at : {40.0, 40.3, 40.5, 40.8}) {
        for (double width : {1.0, 2.0, 3.0, 6.0}) {
            for (const Color& c : {faint, strong}) {
                const std::string name = std::to_string(at) + " w" + std::to_string(width);
                cases.push_back(
                    {"horizontal " + name,
                     [=](Canvas& k) {
                         k.draw_line({10.0, at}, {150.0, at}, c, width);
                     },
                     [=](Canvas& k) {
                         pixel_strokes::draw_upright_line(k, {10.0, at}, {150.0, at}, c, width);
                     }});
                cases.push_back(
                    {"vertical short " + name,
                     [=](Canvas& k) {
                         // Both ends lie in the middle of a pixel, so the end rows are tested for
                         // partial cover as well as the sides.
                         k.draw_line({at, 60.5}, {at, 70.5}, c, width);
                     },
                     [=](Canvas& k) {
                         pixel_strokes::draw_upright_line(k, {at, 60.5}, {at, 70.5}, c, width);
                     }});
                cases.push_back(
                    {"frame " + name,
                     [=](Canvas& k) {
                         k.draw_rect(Rect2{{at, at - 20.0}, {70.0, 90.0}}, c, false, width);
                     },
                     [=](Canvas& k) {
                         pixel_strokes::draw_upright_frame(k, Rect2{{at, at - 20.0}, {70.0, 90.0}},
                                                           c, width);
                     }});
            }
        }
        for (const Color& c : {faint, strong}) {
            cases.push_back(
                {"rect " + std::to_string(at),
                 [=](Canvas& k) {
                     // The width of 90.3 gives the right edge a fraction even where the left edge
                     // has none: at 40.0 it runs from 15.0 to 105.3.
                     k.draw_rect(Rect2{{at - 25.0, at}, {90.3, 3.0}}, c);
                 },
                 [=](Canvas& k) {
                     pixel_strokes::fill_upright_rect(k, Rect2{{at - 25.0, at}, {90.3, 3.0}}, c);
                 }});
        }
    }
    // At the canvas' top and left edges, where cutting toward zero meets the renderer's own
    // rectangle fill.
    for (double at : {0.0, 0.3, 0.6}) {
        for (const Color& c : {faint, strong}) {
            cases.push_back({"top edge " + std::to_string(at),
                             [=](Canvas& k) {
                                 // A stroke of width 1 centred on 0.0 reaches from -0.5 to 0.5, so
                                 // half of it lies off the canvas. Negative coordinates cut toward
                                 // zero move right or down, unlike positive ones, which makes this
                                 // edge a case of its own.
                                 k.draw_line({0.0, at}, {160.0, at}, c, 1.0);
                             },
                             [=](Canvas& k) {
                                 // The width is left out here and must act like the 1.0 given to
                                 // draw_line.
                                 pixel_strokes::draw_upright_line(k, {0.0, at}, {160.0, at}, c);
                             }});
            cases.push_back(
                {"left edge " + std::to_string(at),
                 [=](Canvas& k) {
                     k.draw_line({at, 0.0}, {at, 160.0}, c, 2.0);
                 },
                 [=](Canvas& k) {
                     pixel_strokes::draw_upright_line(k, {at, 0.0}, {at, 160.0}, c, 2.0);
                 }});
        }
    }
    for (const Case& c : cases) {
        const auto feathered = render(c.feathered);
        const auto rects = render(c.pixel_rects);
        ASSERT_TRUE(feathered && rects);
        const Difference d = compare(*feathered, *rects);
        // Two levels of 255 leave room for the rounding of several blends, but not for a missing
        // or doubled edge.
        EXPECT_LE(d.largest, 2) << c.name;
    }
}

// A streak across the screen keeps the stroke's width and colour in every row, and its columns
// follow the slant to within a pixel.
TEST(DodgePixelStrokes, ASteepStreakCoversItsRowsAtItsWidth) {
    const Color streak(0.81f, 0.31f, 1.0f, 0.4f);
    const auto feathered = render([&](Canvas& k) {
        // The line moves 48 px to the left over 160 rows, 0.3 px per row, so its edges cross pixel
        // borders again and again.
        pixel_strokes::draw_long_line(k, {100.0, 0.0}, {52.0, SIZE_PX}, streak, 8.0);
    });
    const auto rects = render([&](Canvas& k) {
        pixel_strokes::draw_steep_line(k, {100.0, 0.0}, {52.0, SIZE_PX}, streak, 8.0);
    });
    ASSERT_TRUE(feathered && rects);
    const int ground = GROUND.r8();
    // Leaves out two rows at the top and bottom, where the ends of the stroke could blur the
    // comparison.
    for (int y = 2; y < SIZE_PX - 2; ++y) {
        int first_a = -1, last_a = -1, first_b = -1, last_b = -1;
        int strongest_a = 0, strongest_b = 0;
        for (int x = 0; x < SIZE_PX; ++x) {
            // How far the streak lifts red above the ground. At full cover that is (0.81 - 0.05) ·
            // 0.4 · 255, about 77 levels, so the threshold of 20 skips pixels covered by less than
            // about a quarter.
            const int a = feathered->get_pixel(x, y).r8() - ground;
            const int b = rects->get_pixel(x, y).r8() - ground;
            if (a > 20) {
                first_a = first_a < 0 ? x : first_a;
                last_a = x;
            }
            if (b > 20) {
                first_b = first_b < 0 ? x : first_b;
                last_b = x;
            }
            strongest_a = std::max(strongest_a, a);
            strongest_b = std::max(strongest_b, b);
        }
        // -1 means that no column passed the threshold. Stopping here keeps a gap in the streak
        // from being compared as if it were a column.
        ASSERT_GE(first_b, 0) << "row " << y;
        EXPECT_LE(std::abs(first_a - first_b), 1) << "row " << y;
        EXPECT_LE(std::abs(last_a - last_b), 1) << "row " << y;
        // Equal peaks show that the rectangles do not overlap within a row, which would blend the
        // colour twice.
        EXPECT_LE(std::abs(strongest_a - strongest_b), 2) << "row " << y;
    }
}

// Where the canvas is not one to one with output pixels, the usual feathered shapes are drawn.
TEST(DodgePixelStrokes, ScaledCanvasesDrawTheUsualShapes) {
    Canvas scaled;
    scaled.set_snapped_edges(true);
    // Both canvases get the same settings, so a difference can come only from the drawing call. At
    // 1.5 one canvas unit is not a whole number of output pixels.
    scaled.set_pixel_scale(1.5);
    Canvas plain;
    plain.set_snapped_edges(true);
    plain.set_pixel_scale(1.5);
    const Color c(1.0f, 1.0f, 1.0f, 0.5f);
    pixel_strokes::draw_upright_line(scaled, {0.0, 10.0}, {100.0, 10.0}, c, 2.0);
    plain.draw_line({0.0, 10.0}, {100.0, 10.0}, c, 2.0);
    // Must hold before the loop, which indexes both lists by the length of one.
    ASSERT_EQ(scaled.vertices().size(), plain.vertices().size());
    for (size_t i = 0; i < plain.vertices().size(); ++i) {
        // Compared exactly, without a tolerance, since both sides should run through the same
        // calculation.
        EXPECT_EQ(scaled.vertices()[i].position.x, plain.vertices()[i].position.x);
        EXPECT_EQ(scaled.vertices()[i].position.y, plain.vertices()[i].position.y);
    }
}

}  // namespace
}  // namespace zenvar::test
