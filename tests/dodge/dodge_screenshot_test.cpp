/*
 * Draws scenes into images and probes a few pixels to show that the expected parts are visible.
 * The arena test flies a real field tick by tick, with the scripted pilot setting the target
 * before each tick, and takes pictures along the way. The backdrop and craft tests build a bare
 * node tree and draw it once, without a clock. Most probes compare colours with a margin, so small
 * changes in drawing do not break them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/node2d.h"
#include "src/dodge/dodge_background.h"
#include "src/dodge/dodge_craft_visual.h"
#include "tests/dodge/dodge_test_support.h"
#include "tests/player/figure_render_support.h"

namespace zenvar::test {
namespace {

using engine::Color;
using engine::Json;
using engine::Vector2;

// The colour behind the arena and the crafts. Its blue is about 33 of 255, so the bracket in the
// field picture must exceed 73.
constexpr Color SPACE = Color(0.03f, 0.07f, 0.13f);

class DodgeScreenshots : public ArenaFixture {};

// A busy field flown by the script, then the hit: the explosion and the red tint stay on the
// frozen picture.
TEST_F(DodgeScreenshots, TheFieldInFlightAndAfterTheHit) {
    // Stopping the arena on the hit is what ends the unsteered loop further down.
    arena->player_hit.connect([this] { arena->stop(); });
    arena->apply_online_profile(Json{{"skin", "dodge_skin_neon"}, {"trail", "dodge_trail_plasma"}});
    arena->start_run(20, VIEWPORT);
    bool explosion_shown = false;
    // Up to 1800 ticks, about 30 seconds. A hit would end the loop early, and the assertion after
    // it then fails.
    for (int t = 0; t < 30 * 60 && arena->active(); ++t) {
        steer_evasively(*arena);
        tick();
        // By this age the ring has grown to a radius of about 29 px, and the flag makes sure that
        // it is drawn and probed just once.
        if (!explosion_shown && !arena->explosions().empty() && arena->explosions()[0].age > 0.2) {
            // Two missiles that met, a moment later.
            auto image = render_logical(*tree.root(), 720, 1280, 1, "dodge_explosion", SPACE);
            const Vector2 at = arena->explosions()[0].position;
            // Must follow the formula the arena draws the ring with: at age 0.24 the radius is 8 +
            // 25 = 33 px. The probe is the ring's rightmost point, and no tick lies between
            // picture and probe.
            const double r = 8.0 + 50.0 * arena->explosions()[0].age / 0.48;
            const Color ring = image->get_pixel(static_cast<int>(at.x + r), static_cast<int>(at.y));
            EXPECT_GT(ring.r8(), ring.b8() + 40) << "the ring is drawn in its amber";
            explosion_shown = true;
        }
    }
    ASSERT_TRUE(arena->active());
    EXPECT_TRUE(explosion_shown);
    auto field = render_logical(*tree.root(), 720, 1280, 1, "dodge_field", SPACE);
    ASSERT_TRUE(field);
    // The combat frame's bracket at the top-left corner is drawn over the dark.
    EXPECT_GT(field->get_pixel(30, 133).b8(), SPACE.b8() + 40);

    // Nobody steers any more, so the field's missiles eventually hit the craft.
    while (arena->active()) {
        tick();
    }
    ASSERT_EQ(arena->explosions().size(), 1u);
    auto hit = render_logical(*tree.root(), 720, 1280, 1, "dodge_hit", SPACE);
    ASSERT_TRUE(hit);
    // The red tint covers the corners.
    EXPECT_GT(hit->get_pixel(4, 1275).r8(), hit->get_pixel(4, 1275).b8());
    // After half a second of ticks, a tint that still faded or grew would change this corner
    // pixel.
    ticks(30);
    auto frozen = render_logical(*tree.root(), 720, 1280, 1, "", SPACE);
    EXPECT_EQ(frozen->get_pixel(4, 1275), hit->get_pixel(4, 1275)) << "the picture stays";
}

// The backdrop in each of its five zones.
TEST(DodgeBackdropScreenshots, EachZoneHasItsLook) {
    for (const DodgeZone& zone : DodgeBackground::ZONES) {
        engine::Node root;
        auto* background = root.make_child<DodgeBackground>();
        background->set_size({720.0, 1280.0});
        // One second into the zone, clear of its boundary.
        background->set_survival_time_ms(zone.start_ms + 1000);
        // One very long step, so that any gradual change toward the zone's look is over before the
        // picture is taken.
        background->process(100.0);
        std::string name(zone.name);
        for (char& c : name) {
            // Makes the zone's name fit for a file name: "A B" would become "a_b".
            c = c == ' ' ? '_' : static_cast<char>(std::tolower(c));
        }
        auto image = render_logical(root, 720, 1280, 1, "dodge_zone_" + name, Color::BLACK);
        ASSERT_TRUE(image);
        EXPECT_TRUE(near_rgb(image->get_pixel(360, 30), zone.top, 24)) << zone.name;
    }
}

// A row of crafts in different looks, at twice their size.
TEST(DodgeCraftScreenshots, LoadoutsDrawTheirCrafts) {
    // The order matters: the pixel check at the end expects the gold skin at index 1.
    const Json looks[] = {
        Json::object(),
        Json{{"skin", "dodge_skin_gold"}, {"module", "dodge_module_armor"}, {"skinFxTier", 2}},
        Json{{"skin", "skin_premium_eclipse"}, {"crown", "dodge_crown_world_silver"}},
        Json{{"skin", "dodge_skin_storm"},
             {"module", "dodge_module_celestial"},
             {"crown", "crown_crystal"},
             {"styleAFxTier", 3}},
        Json{{"skin", "dodge_skin_stealth"}, {"crown", "dodge_crown_world_king"}},
    };
    engine::Node root;
    auto* row = root.make_child<engine::Node2D>();
    row->set_scale({2.0, 2.0});
    for (size_t i = 0; i < std::size(looks); ++i) {
        auto* craft = row->make_child<DodgeCraftVisual>();
        // The row's scale doubles these positions. The gold craft at x 180 is drawn around (360,
        // 140), and the probe at (400, 160) lies 20 right and 10 down from it in the craft's own
        // units.
        craft->set_position({60.0 + 120.0 * i, 70.0});
        craft->apply_cosmetics(looks[i]);
    }
    auto image = render_logical(root, 1200, 280, 1, "dodge_craft_looks", SPACE);
    ASSERT_TRUE(image);
    // The gold skin's fixed body colour on its wing.
    EXPECT_TRUE(near_rgb(image->get_pixel(2 * 180 + 2 * 20, 2 * 70 + 2 * 10),
                         rgb_hex(0xD79B32).darkened(0.17f), 40));
}

}  // namespace
}  // namespace zenvar::test
