#include "src/cosmetics/basic_trail.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "engine/render/node2d.h"
#include "src/cosmetics/cosmetic_color.h"
#include "tests/player/figure_render_support.h"

namespace zenvar {
namespace {

using engine::Color;
using engine::Json;
using engine::Vector2;

// A stand-in for the climber's body with the trail as its child, inside a world node that
// is itself moved, so world coordinates differ from the body's parent's.
class TrailScene : public ::testing::Test {
  protected:
    TrailScene() : tree(clock) {
        world = tree.root()->make_child<engine::Node2D>("World");
        body = world->make_child<engine::Node2D>("Body");
        trail = body->make_child<BasicTrail>();
    }
    void move_body_to(Vector2 at) {
        body->set_global_position(at);
        tree.step(1.0 / 60.0);
    }
    engine::ManualClock clock;
    engine::SceneTree tree;
    engine::Node2D* world = nullptr;
    engine::Node2D* body = nullptr;
    BasicTrail* trail = nullptr;
};

TEST_F(TrailScene, PointsFollowTheFeetInWorldCoordinatesWithSpacing) {
    world->set_position({100, 50});
    trail->set_active(true);
    move_body_to({300, 500});
    ASSERT_EQ(trail->points().size(), 1u);
    EXPECT_EQ(trail->points()[0], Vector2(300, 519));  // 19 px below the centre

    move_body_to({300, 491.5});  // 8.5 px from the newest point: too close
    EXPECT_EQ(trail->points().size(), 1u);
    move_body_to({300, 491});  // exactly 9 px
    ASSERT_EQ(trail->points().size(), 2u);
    EXPECT_EQ(trail->points()[1], Vector2(300, 510));

    // A slow climber covers more time per point than a fast one.
    for (int i = 1; i <= 30; ++i) {
        move_body_to({300, 491 - 3.0 * i});
    }
    EXPECT_EQ(trail->points().size(), 12u);
}

TEST_F(TrailScene, KeepsAtMostTheMaximumDroppingTheOldest) {
    trail->set_active(true);
    for (int i = 0; i < 15; ++i) {
        move_body_to({100.0 + 10.0 * i, 400});
    }
    ASSERT_EQ(trail->points().size(), 14u);
    EXPECT_EQ(trail->points().front(), Vector2(110, 419));
    EXPECT_EQ(trail->points().back(), Vector2(240, 419));

    trail->set_maximum_points(2);  // below the allowed 3
    EXPECT_EQ(trail->maximum_points(), 3);
    EXPECT_EQ(trail->points().size(), 3u);
    EXPECT_EQ(trail->points().front(), Vector2(220, 419));
    trail->set_maximum_points(99);
    EXPECT_EQ(trail->maximum_points(), 30);
}

TEST_F(TrailScene, InactiveTrailFreezesAndDrawsWhereTheClimberWas) {
    trail->set_active(true);
    move_body_to({100, 400});
    move_body_to({100, 380});
    trail->set_active(false);
    move_body_to({500, 100});
    ASSERT_EQ(trail->points().size(), 2u);
    EXPECT_EQ(trail->points()[1], Vector2(100, 399));
    // Drawn with no offset from the body: the ribbon stays in the world.
    EXPECT_EQ(trail->get_global_transform().origin, Vector2(0, 0));

    trail->rebase_origin(40000.0);
    ASSERT_EQ(trail->points().size(), 2u);
    EXPECT_EQ(trail->points()[0], Vector2(100, 40419));
    EXPECT_EQ(trail->points()[1], Vector2(100, 40399));
    trail->reset_trail();
    EXPECT_TRUE(trail->points().empty());
}

TEST(BasicTrail, RestyleFromLoadoutAndKingLook) {
    struct Case {
        const char* name;
        Json cosmetics;
        bool king;
        double width;
        Color start;
        Color end;
        Color glow;
    };
    const Color default_start = rgba_hex(0x7352f200);
    const Color default_end = rgba_hex(0x7de8ffb8);
    const Color king_start = rgb_hex(0xa652ff, 0.0f);
    const Color king_end = rgb_hex(0xffc93d, 0.9f);
    const Color gold = rgb_hex(0xffd45e);
    const Case cases[] = {
        {"empty", Json::object(), false, 12, default_start, default_end, default_end},
        {"own colours",
         {{"trailStartColor", "#10203000"}, {"trailEndColor", "405060"}, {"trailWidth", 16.5}},
         false,
         16.5,
         rgba_hex(0x10203000),
         rgb_hex(0x405060),
         rgb_hex(0x405060)},
        {"unreadable colours and width",
         {{"trailStartColor", "violet"}, {"trailEndColor", 5}, {"trailWidth", "wide"}},
         false,
         12,
         default_start,
         default_end,
         default_end},
        {"wide clamped", {{"trailWidth", 40}}, false, 22, default_start, default_end, default_end},
        {"narrow clamped", {{"trailWidth", 2}}, false, 6, default_start, default_end, default_end},
        {"king ignores the loadout",
         {{"trailStartColor", "#ff0000"}, {"trailEndColor", "#00ff00"}, {"trailWidth", 40}},
         true,
         15,
         king_start,
         king_end,
         gold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BasicTrail trail;
        trail.apply_cosmetics({{"trailWidth", 20}, {"trailEndColor", "#123456"}}, true);
        trail.apply_cosmetics(c.cosmetics, c.king);
        EXPECT_DOUBLE_EQ(trail.line_width(), c.width);
        EXPECT_EQ(trail.start_color(), c.start);
        EXPECT_EQ(trail.end_color(), c.end);
        EXPECT_EQ(trail.glow_color(), c.glow);
        EXPECT_EQ(trail.king_active(), c.king);
    }
}

TEST(BasicTrail, KeepsACopyOfTheLoadoutAndReadsIdAndTier) {
    BasicTrail trail;
    EXPECT_EQ(trail.trail_id(), "trail_basic");
    Json loadout = {{"trail", "trail_comet"}, {"styleBFxTier", 9}};
    trail.apply_cosmetics(loadout);
    loadout["trail"] = "trail_void";
    EXPECT_EQ(trail.trail_id(), "trail_comet");
    EXPECT_EQ(trail.kept_cosmetics()["trail"], "trail_comet");
    EXPECT_EQ(trail.fx_tier(), 3);
}

// Distinct opacities of the vertices drawn in one red-green-blue colour: every sparkle has
// its own fade, so this counts the sparkles of that colour. The halo (8 %) and the line's
// newest end (the default end colour's b8) share the end colour and are left out.
size_t sparkles_in(const engine::Canvas& canvas, const Color& rgb) {
    constexpr int HALO_ALPHA = 20;
    constexpr int LINE_END_ALPHA = 0xb8;
    std::set<int> alphas;
    for (const SDL_Vertex& v : canvas.vertices()) {
        const SDL_Color& c = v.color;
        if (c.r == rgb.r8() && c.g == rgb.g8() && c.b == rgb.b8() && c.a > 0 && c.a != HALO_ALPHA &&
            c.a != LINE_END_ALPHA) {
            alphas.insert(c.a);
        }
    }
    return alphas.size();
}

TEST(BasicTrail, SparklesFollowTrailIdKingLookAndTier) {
    const Color end = rgb_hex(0x7de8ff);
    const Color gold = rgb_hex(0xffd45e);
    struct Case {
        const char* name;
        Json cosmetics;
        bool king;
        Color sparkle;
        size_t count;  // with 14 points
    };
    const Case cases[] = {
        {"quantum core", {{"trail", "trail_premium_quantum"}}, false, rgb_hex(0xe5fffb), 3},
        {"king quantum keeps quantum",
         {{"trail", "trail_premium_quantum"}},
         true,
         rgb_hex(0xe5fffb),
         3},
        {"solar star", {{"trail", "trail_premium_solar"}}, false, end, 3},
        {"king star in gold", Json::object(), true, gold, 3},
        {"other premium", {{"trail", "trail_premium_nova"}, {"styleBFxTier", 3}}, false, end, 7},
        {"ember", {{"trail", "trail_ember"}}, false, rgb_hex(0xffb04d), 3},
        {"tier 2 star", {{"styleBFxTier", 2}}, false, lighten(end, 0.25f), 5},
        {"tier 3 star", {{"styleBFxTier", 3}}, false, lighten(end, 0.25f), 7},
        {"tier 1 disc", {{"styleBFxTier", 1}}, false, lighten(end, 0.2f), 4},
        {"tier 0 none", Json::object(), false, lighten(end, 0.2f), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node2D body;
        auto* trail = body.make_child<BasicTrail>();
        trail->apply_cosmetics(c.cosmetics, c.king);
        trail->set_active(true);
        for (int i = 0; i < 14; ++i) {
            body.set_position({40.0 + 30.0 * i, 100});
            trail->process(0.0);
        }
        engine::Canvas canvas;
        trail->draw(canvas);
        EXPECT_EQ(sparkles_in(canvas, c.sparkle), c.count);
    }
}

TEST_F(TrailScene, ScreenshotOfTheDefaultTrailFadesInTowardTheClimberWithRoundEndsAndAHalo) {
    const Color sky = rgb_hex(0x10183a);
    const Color cyan = rgb_hex(0x7de8ff);
    trail->apply_cosmetics(Json::object());
    trail->set_active(true);
    // Fourteen points 20 px apart on the line y = 100, the oldest at x = 60.
    for (int x = 60; x <= 320; x += 20) {
        move_body_to({static_cast<double>(x), 100.0 - BasicTrail::FEET_OFFSET_PX});
    }
    ASSERT_EQ(trail->points().size(), 14u);
    auto image = test::render_logical(*tree.root(), 400, 200, 1, "basic_trail", sky);
    ASSERT_TRUE(image);
    // How far a pixel has gone from the sky toward the trail's end colour, 0 to 1.
    const auto cyan_share = [&](int x, int y) {
        const Color c = image->get_pixel(x, y);
        return (c.g - sky.g) / (cyan.g - sky.g);
    };
    // Transparent at the oldest point, about 0.72 at the newest, in between halfway.
    EXPECT_LT(cyan_share(62, 100), 0.15);
    EXPECT_NEAR(cyan_share(190, 100), 0.29, 0.05);
    EXPECT_NEAR(cyan_share(318, 100), 0.74, 0.06);
    // The line is 12 px wide; the faint halo reaches 5 px further; beyond it the sky.
    EXPECT_GT(cyan_share(300, 104), 0.6);
    EXPECT_NEAR(cyan_share(300, 109), 0.08, 0.04);
    EXPECT_TRUE(test::near_rgb(image->get_pixel(300, 114), sky, 2));
    // A round end: the line goes on past the newest point by half its width.
    EXPECT_GT(cyan_share(324, 100), 0.6);
    EXPECT_LT(cyan_share(324, 105), 0.15);
    EXPECT_TRUE(test::near_rgb(image->get_pixel(334, 100), sky, 2));
}

TEST(BasicTrail, DrawsNothingBelowTwoPoints) {
    engine::Node2D body;
    auto* trail = body.make_child<BasicTrail>();
    trail->set_active(true);
    trail->process(0.0);
    engine::Canvas canvas;
    trail->draw(canvas);
    EXPECT_TRUE(canvas.empty());
}

}  // namespace
}  // namespace zenvar
