/*
 * Checks the hub's animated backdrop through its seeded decorations, the geometry of the satellite
 * swing, and what reaches the screen. The first two kinds of check use plain objects and static
 * functions, with no tree. The tests built on UiTest drive the fixture's tree, clock and text by
 * hand: size the backdrop, advance the clock, run a frame, then draw. Redraw behaviour is read
 * from the redraw flag and from drawing serials, which change when a node is drawn anew.
 */
#include "src/ui/hub/world_hub_background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/rng.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "src/ui/hub/world_hub_sky.h"
#include "tests/engine/ui/ui_test_support.h"

namespace zenvar {
namespace {

using engine::PI;

TEST(WorldHubBackgroundDecorations, FixedSeedGivesTheSameStarsAndOrbitPhases) {
    const WorldHubBackground a;
    const WorldHubBackground b;
    // A wrong count ends the test here, before the loops compare entry by entry.
    ASSERT_EQ(a.stars().size(), 52u);
    ASSERT_EQ(a.orbits().size(), 5u);
    // Replays the backdrop's random draws, so seed, ranges and order must all match: x, y and
    // radius star by star, then one phase per orbit. An added or reordered draw shifts the values
    // after it.
    engine::Rng rng(524287);
    for (size_t j = 0; j < a.stars().size(); ++j) {
        EXPECT_EQ(a.stars()[j].x, rng.randf_range(0.0, 1.0));
        EXPECT_EQ(a.stars()[j].y, rng.randf_range(0.0, 1.0));
        EXPECT_EQ(a.stars()[j].radius_px, rng.randf_range(0.8, 2.4));
        EXPECT_EQ(a.stars()[j].y, b.stars()[j].y);
    }
    for (size_t k = 0; k < a.orbits().size(); ++k) {
        EXPECT_EQ(a.orbits()[k].phase, rng.randf_range(0.0, 2.0 * PI));
        // The rings widen in steps of 0.12 of the width, from 0.58 for the first to 0.58 + 0.12 *
        // 4 = 1.06 for the fifth.
        EXPECT_DOUBLE_EQ(a.orbits()[k].radius_fraction, 0.58 + 0.12 * k);
        EXPECT_EQ(a.orbits()[k].phase, b.orbits()[k].phase);
    }
}

TEST(WorldHubBackgroundGeometry, EverySatelliteLeavesTheScreenNearTheEndsOfItsSwing) {
    const WorldHubBackground hub;
    const engine::Vector2 size{720, 1280};
    const engine::Vector2 centre = WorldHubBackground::orbit_centre(size);
    for (const auto& orbit : hub.orbits()) {
        const double radius = orbit.radius_fraction * size.x;
        // The path's ends lie beyond both side edges.
        EXPECT_LT(centre.x + radius * std::cos(1.08 * PI), -0.06 * size.x + 1.0);
        EXPECT_GT(centre.x + radius * std::cos(1.92 * PI), 1.06 * size.x - 1.0);
        // Clock readings where the swing reaches its two ends (sine at -1 and at +1).
        const double period_ms = 2.0 * PI / 0.00016;
        // Solves phase + 0.00016 * ms = 1.5 PI, where the sine is -1. Adding 2 PI before fmod
        // keeps the time from going negative: a phase of 1.75 PI leaves 1.75 PI, about 34361 ms.
        const double left_ms = std::fmod(1.5 * PI - orbit.phase + 2.0 * PI, 2.0 * PI) / 0.00016;
        const double right_ms = left_ms + period_ms / 2.0;
        const double left = WorldHubBackground::satellite_angle(orbit, left_ms);
        const double right = WorldHubBackground::satellite_angle(orbit, right_ms);
        EXPECT_NEAR(left, 1.13 * PI, 1e-9);
        EXPECT_NEAR(right, 1.87 * PI, 1e-9);
        // The innermost ring is the tightest case: its radius is 417.6 px and it reaches about 383
        // px sideways, so the centre must lie roughly between x = 337 and x = 383.
        EXPECT_LT(centre.x + radius * std::cos(left), 0.0);
        EXPECT_GT(centre.x + radius * std::cos(right), size.x);
    }
}

using WorldHubBackgroundTest = engine::test::UiTest;

TEST_F(WorldHubBackgroundTest, RedrawsEveryFrameOnlyWhileVisible) {
    auto* hub = add<WorldHubBackground>();
    layout();
    // Clears the flag that adding and layout may have set, so a queued redraw seen below comes
    // from the frame.
    hub->mark_drawn(1.0);
    frame();
    EXPECT_TRUE(hub->is_redraw_queued());
    hub->mark_drawn(1.0);
    hub->hide();
    frame();
    frame();
    EXPECT_FALSE(hub->is_redraw_queued());
    hub->show();
    // Marked after show(), so a redraw queued by showing cannot pass for the one the frame must
    // queue.
    hub->mark_drawn(1.0);
    frame();
    EXPECT_TRUE(hub->is_redraw_queued());
}

// The game sizes its backdrops directly, outside a layout pass; the still sky takes the size
// and is drawn once, while the stars and satellites are drawn every frame.
TEST_F(WorldHubBackgroundTest, TheSkyTakesTheBackdropsSizeAndIsDrawnOnlyOnce) {
    auto* hub = tree.root()->make_child<WorldHubBackground>();
    hub->set_size({720, 1280});
    EXPECT_EQ(hub->sky()->size(), engine::Vector2(720, 1280));
    auto renderer = engine::Renderer::create_software(720, 1280, text);
    ASSERT_NE(renderer, nullptr);
    renderer->draw_tree(tree);
    const uint64_t sky_serial = hub->sky()->drawing_serial();
    const uint64_t hub_serial = hub->drawing_serial();
    // Without a kept drawing, an unchanged serial would prove nothing.
    EXPECT_FALSE(hub->sky()->cached_canvas().empty());
    for (int i = 0; i < 3; ++i) {
        clock.advance_ms(16);
        frame();
        renderer->draw_tree(tree);
    }
    EXPECT_EQ(hub->sky()->drawing_serial(), sky_serial);
    EXPECT_NE(hub->drawing_serial(), hub_serial);
    hub->set_size({360, 640});
    renderer->draw_tree(tree);
    EXPECT_EQ(hub->sky()->size(), engine::Vector2(360, 640));
    EXPECT_NE(hub->sky()->drawing_serial(), sky_serial);
}

TEST_F(WorldHubBackgroundTest, NothingIsDrawnWhenZeroSized) {
    auto* hub = add<WorldHubBackground>();
    // Only the height is zero, so a check of the width alone would not be enough.
    ui->set_viewport_size({720, 0});
    layout();
    engine::Canvas canvas;
    hub->draw(canvas);
    EXPECT_TRUE(canvas.empty());
}

TEST_F(WorldHubBackgroundTest, Screenshot) {
    auto* hub = add<WorldHubBackground>();
    layout();
    // The satellite angles below are worked out for the same 20000 ms; change both together.
    clock.advance_ms(20000);
    auto renderer = engine::Renderer::create_software(720, 1280, text);
    ASSERT_NE(renderer, nullptr);
    renderer->draw_tree(tree);
    auto image = renderer->read_pixels();
    ASSERT_NE(image, nullptr);
    image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/hub_backdrop.png");

    // The gradient runs from its top colour to its bottom colour (star pixels aside).
    const engine::Color top = image->get_pixel(200, 2);
    EXPECT_NEAR(top.r8(), 0x05, 3);
    EXPECT_NEAR(top.b8(), 0x1D, 3);
    const engine::Color bottom = image->get_pixel(200, 1278);
    EXPECT_NEAR(bottom.g8(), 0x26, 3);
    EXPECT_NEAR(bottom.b8(), 0x5B, 3);
    // Every satellite that is on screen is a gold dot where the clock puts it.
    const engine::Vector2 centre = WorldHubBackground::orbit_centre({720, 1280});
    int seen = 0;
    for (const auto& orbit : hub->orbits()) {
        const double angle = WorldHubBackground::satellite_angle(orbit, 20000.0);
        const engine::Vector2 p = centre + engine::Vector2{std::cos(angle), std::sin(angle)} *
                                               (orbit.radius_fraction * 720);
        // Satellites past the side edges have no pixel to read, and those within about two pixels
        // of an edge are skipped too.
        if (p.x < 2 || p.x > 717) {
            continue;
        }
        ++seen;
        const engine::Color dot = image->get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_GT(dot.r8(), 220);
        EXPECT_GT(dot.g8(), 200);
        EXPECT_LT(dot.b8(), 200);
    }
    // Fails if the loop skipped all the satellites and so compared no pixel.
    EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace zenvar
