/*
 * Checks the player's figure from three sides: the state that a loadout and its flags leave
 * behind, the colours that land on chosen pixels, and the frames that ask for a redraw. The state
 * test compares the getters with a full expected look. The pixel tests share a fixture that draws
 * one figure into a small image and reads it back in the figure's own coordinates. Time comes from
 * a manual clock, so spark positions are exact; after moving it, a test steps the tree before
 * drawing again.
 */
#include "src/player/player_visual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/render/node2d.h"
#include "figure_render_support.h"
#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {
namespace {

using engine::Color;
using engine::Json;
using test::near_rgb;

// The defaults here are the expected state for an empty loadout, so a case sets just the fields it
// wants changed. If a default of the figure changes, it has to change here too.
struct Look {
    std::string skin = "skin_default";
    Color body = rgb_hex(0x7ee9ff);
    Color accent = rgb_hex(0xfff0a1);
    std::string crown = "crown_none";
    Color crown_color = rgb_hex(0xdcebff);
    std::string accessory = "up_accessory_none";
    Color accessory_color = rgb_hex(0x7ee9ff);
    int skin_tier = 0;
    int accessory_tier = 0;
    bool king = false;
    bool champion = false;
};

// Uses EXPECT rather than ASSERT so that one run reports each field that differs, with the case
// name attached by the trace.
void expect_look(const PlayerVisual& v, const Look& want, const std::string& name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(v.skin_id(), want.skin);
    EXPECT_EQ(v.body_color(), want.body);
    EXPECT_EQ(v.accent_color(), want.accent);
    EXPECT_EQ(v.crown_id(), want.crown);
    EXPECT_EQ(v.crown_color(), want.crown_color);
    EXPECT_EQ(v.accessory_id(), want.accessory);
    EXPECT_EQ(v.accessory_color(), want.accessory_color);
    EXPECT_EQ(v.skin_fx_tier(), want.skin_tier);
    EXPECT_EQ(v.accessory_fx_tier(), want.accessory_tier);
    EXPECT_EQ(v.world_king_active(), want.king);
    EXPECT_EQ(v.country_champion_active(), want.champion);
}

TEST(PlayerVisual, LoadoutAndFlagsSetTheDrawingState) {
    struct Case {
        const char* name;
        Json cosmetics;
        Json flags;
        Look want;
    };
    // The colours use four spellings on purpose: with and without the leading #, three digits, and
    // eight digits with alpha.
    const Json full = {{"skin", "skin_premium_aurora"},
                       {"bodyColor", "#112233"},
                       {"accentColor", "445566"},
                       {"crown", "crown_silver"},
                       {"crownColor", "#abc"},
                       {"accessory", "up_accessory_thruster"},
                       {"accessoryColor", "#10203040"},
                       {"skinFxTier", 2},
                       {"styleAFxTier", 1}};
    Look full_look;
    full_look.skin = "skin_premium_aurora";
    full_look.body = rgb_hex(0x112233);
    full_look.accent = rgb_hex(0x445566);
    full_look.crown = "crown_silver";
    // Each digit of the short form is doubled: #abc becomes aabbcc.
    full_look.crown_color = rgb_hex(0xaabbcc);
    full_look.accessory = "up_accessory_thruster";
    // The last pair is the alpha: 0x40 / 255, about 25% opaque.
    full_look.accessory_color = rgba_hex(0x10203040);
    full_look.skin_tier = 2;
    // The accessory's tier is read from styleAFxTier, not from a key named after the accessory.
    full_look.accessory_tier = 1;

    // The crown alone makes the king, without the flag. The flag alone, in the next look, leaves
    // the crown at crown_none.
    Look king_by_crown;
    king_by_crown.crown = "crown_world_king";
    king_by_crown.king = true;
    Look king_by_flag;
    king_by_flag.king = true;
    Look champion;
    champion.champion = true;
    Look style_a;
    style_a.accessory = "dodge_module_radar";
    Look accessory_first;
    accessory_first.accessory = "up_accessory_winglets";
    // Tiers are held between 0 and 3: 7 becomes 3, and -2 becomes 0, which is the default and so
    // is not set here.
    Look clamped_tiers;
    clamped_tiers.skin_tier = 3;

    const Case cases[] = {
        {"empty loadout", Json::object(), Json::object(), Look{}},
        {"not an object", Json("skin_void"), Json(nullptr), Look{}},
        {"every key", full, Json::object(), full_look},
        {"unreadable colours take each key's own default",
         {{"bodyColor", "red"},
          {"accentColor", 123},
          {"crownColor", ""},
          {"accessoryColor", "#12345"}},
         Json::object(),
         Look{}},
        {"texts of another type are missing",
         {{"skin", 5}, {"crown", true}},
         Json::object(),
         Look{}},
        {"crown ending with world_king",
         {{"crown", "crown_world_king"}},
         Json::object(),
         king_by_crown},
        {"king flag", Json::object(), {{"worldKingActive", true}}, king_by_flag},
        {"king flag of another type", Json::object(), {{"worldKingActive", "true"}}, Look{}},
        {"champion aura", {{"aura", "country_champion_aura"}}, Json::object(), champion},
        {"champion flag", Json::object(), {{"countryChampionAuraActive", true}}, champion},
        {"another aura", {{"aura", "ember_aura"}}, Json::object(), Look{}},
        {"styleA stands in for accessory",
         {{"styleA", "dodge_module_radar"}},
         Json::object(),
         style_a},
        {"accessory wins over styleA",
         {{"accessory", "up_accessory_winglets"}, {"styleA", "dodge_module_radar"}},
         Json::object(),
         accessory_first},
        {"tiers clamped", {{"skinFxTier", 7}, {"styleAFxTier", -2}}, Json::object(), clamped_tiers},
    };
    // Each figure first gets a loadout that differs from the defaults in skin, crown, tier and
    // king flag. A key absent from the second call must then fall back to its default; a figure
    // that merely merged loadouts would keep skin_void and fail the empty case.
    for (const Case& c : cases) {
        PlayerVisual v;
        v.apply_cosmetics({{"skin", "skin_void"}, {"crown", "crown_bronze"}, {"skinFxTier", 3}},
                          {{"worldKingActive", true}});
        v.apply_cosmetics(c.cosmetics, c.flags);
        expect_look(v, c.want, c.name);
    }
}

// The figure drawn at the centre of a small dark image, four times enlarged.
class FigurePixels : public ::testing::Test {
  protected:
    // In logical units; with SCALE the image is 400 by 400 pixels.
    static constexpr int SIZE = 100;
    static constexpr int SCALE = 4;

    FigurePixels() : tree(clock) {
        figure = tree.root()->make_child<PlayerVisual>();
        figure->set_position({SIZE / 2.0, SIZE / 2.0});
    }
    // The pixel at a point of the figure's local coordinates.
    Color at(const std::shared_ptr<engine::Texture>& image, double x, double y) const {
        // The figure's origin is the image centre, so (2, -12) reads pixel (52 * 4, 38 * 4) =
        // (208, 152). Coordinates must lie from -50 up to, but not including, 50 to stay in the
        // image.
        return image->get_pixel(static_cast<int>((SIZE / 2.0 + x) * SCALE),
                                static_cast<int>((SIZE / 2.0 + y) * SCALE));
    }
    std::shared_ptr<engine::Texture> render(const std::string& name) {
        return test::render_logical(*tree.root(), SIZE, SIZE, SCALE, name, BACKGROUND);
    }

    // Also the expected colour wherever a test claims that nothing is drawn.
    static constexpr Color BACKGROUND = rgb_hex(0x202020);
    engine::ManualClock clock;
    engine::SceneTree tree;
    PlayerVisual* figure = nullptr;
};

// The expected colours derive from the defaults in Look: the shell is the body colour lightened,
// the torso inset the same colour darkened, and the hand and arrow take the accent. The ring,
// crown and badge points are the ones, or close to the ones, where the later tests find those
// parts.
TEST_F(FigurePixels, DefaultFigureHasItsColoursAndNoRing) {
    auto image = render("player_visual_default");
    ASSERT_TRUE(image);
    EXPECT_TRUE(near_rgb(at(image, 2, -12), rgb_hex(0x07152f)));                    // visor
    EXPECT_TRUE(near_rgb(at(image, -16, -12), lighten(rgb_hex(0x7ee9ff), 0.08f)));  // shell
    EXPECT_TRUE(near_rgb(at(image, -20.5, -12), rgb_hex(0x0b173d)));             // helmet outline
    EXPECT_TRUE(near_rgb(at(image, -4, 14), darken(rgb_hex(0x7ee9ff), 0.06f)));  // torso inset
    EXPECT_TRUE(near_rgb(at(image, 25, -13), rgb_hex(0xfff0a1)));                // raised hand
    EXPECT_TRUE(near_rgb(at(image, 0, -39), rgb_hex(0xfff0a1)));                 // headwear arrow
    EXPECT_TRUE(near_rgb(at(image, 34, -1), BACKGROUND));                        // no ring
    EXPECT_TRUE(near_rgb(at(image, 0, -44), BACKGROUND));                        // no crown
    EXPECT_TRUE(near_rgb(at(image, -26, -8), BACKGROUND));                       // no badge
}

TEST_F(FigurePixels, KingWinsOverChampionAndWearsTheGoldCrown) {
    // The crown makes a king and the aura a champion at once. The blue crownColor must lose to the
    // king's gold.
    figure->apply_cosmetics({{"crown", "crown_world_king"},
                             {"crownColor", "#0000ff"},
                             {"aura", "country_champion_aura"}});
    auto image = render("player_visual_king");
    ASSERT_TRUE(image);
    // The ring is translucent, so the expected colour is a mix: red is 32 + 0.28 * (255 - 32),
    // about 94. The tolerance of 4 leaves room for rounding and edge smoothing.
    EXPECT_TRUE(near_rgb(at(image, 34, -1), BACKGROUND.blend(rgb_hex(0xffbf40, 0.28f)), 4));
    EXPECT_TRUE(near_rgb(at(image, -26, -8), BACKGROUND));  // no champion badge
    EXPECT_TRUE(near_rgb(at(image, 0, -44), rgb_hex(0xffd45e)));
    EXPECT_TRUE(near_rgb(at(image, 0, -39), rgb_hex(0xffd45e)));  // crown, not arrow
}

TEST_F(FigurePixels, ChampionShowsRingAndBadge) {
    // Champion by flag here; the king test sets it through the aura.
    figure->apply_cosmetics(Json::object(), {{"countryChampionAuraActive", true}});
    auto image = render("player_visual_champion");
    ASSERT_TRUE(image);
    EXPECT_TRUE(near_rgb(at(image, 33, -1), BACKGROUND.blend(rgb_hex(0x66f0c2, 0.24f)), 4));
    EXPECT_TRUE(near_rgb(at(image, -26, -8), rgb_hex(0x65f0c2)));
}

TEST_F(FigurePixels, CrownTakesItsOwnColour) {
    figure->apply_cosmetics({{"crown", "crown_bronze"}, {"crownColor", "#c08040"}});
    auto image = render("player_visual_bronze_crown");
    ASSERT_TRUE(image);
    // The same point that is gold for a king, so this proves the crown's own colour is used when
    // the wearer is no king.
    EXPECT_TRUE(near_rgb(at(image, 0, -44), rgb_hex(0xc08040)));
    EXPECT_TRUE(near_rgb(at(image, 34, -1), BACKGROUND));
}

TEST_F(FigurePixels, QualitySparksCircleWithTheClock) {
    // Tier 1 turns at 0.00112 rad per ms: at clock 0 the skin spark sits 31 px straight right
    // of (0, -7), half a turn later straight left of it.
    figure->apply_cosmetics({{"skinFxTier", 1}});
    auto image = render("");
    // The tolerance is wide because the result is negated: the pixel has to differ clearly from
    // the background, not by a rounding error.
    EXPECT_FALSE(near_rgb(at(image, 31, -7), BACKGROUND, 10));
    EXPECT_TRUE(near_rgb(at(image, -31, -7), BACKGROUND));
    // 2805 * 0.00112 = 3.1416 rad, half a turn.
    clock.advance_ms(2805);
    tree.step(1.0 / 60.0);  // a frame asks for the redraw
    image = render("");
    EXPECT_TRUE(near_rgb(at(image, 31, -7), BACKGROUND));
    EXPECT_FALSE(near_rgb(at(image, -31, -7), BACKGROUND, 10));

    // A tier below zero means no sparks. The probe is where the spark was just seen, and no step
    // comes between, so the new loadout alone must get the figure drawn afresh.
    figure->apply_cosmetics({{"skinFxTier", -1}});
    image = render("");
    EXPECT_TRUE(near_rgb(at(image, -31, -7), BACKGROUND));
}

TEST_F(FigurePixels, KingLookWithTierThreeSparksShowsThreeEvenlySpacedSparks) {
    // At clock 0 the three skin sparks sit 31 px from (0, -7) at 0, 120 and 240 degrees; the
    // king look without sparks is the reference.
    const engine::Json king = {{"crown", "crown_world_king"}};
    // The king look paints parts of its own, so the points are compared with this picture rather
    // than with the background. The clock must not move between the two renders.
    figure->apply_cosmetics(king, {{"worldKingActive", true}});
    auto plain = render("");
    engine::Json sparkling = king;
    sparkling["skinFxTier"] = 3;
    figure->apply_cosmetics(sparkling, {{"worldKingActive", true}});
    auto image = render("player_visual_king_tier3");
    ASSERT_TRUE(image && plain);
    // Angles run clockwise on screen because y grows downward: 120 degrees gives (-15.5, 19.8),
    // below and left of the centre.
    const auto point = [](double degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        return engine::Vector2(31.0 * std::cos(a), -7.0 + 31.0 * std::sin(a));
    };
    for (double degrees : {0.0, 120.0, 240.0}) {
        const engine::Vector2 p = point(degrees);
        EXPECT_FALSE(near_rgb(at(image, p.x, p.y), at(plain, p.x, p.y), 10)) << degrees;
    }
    // Halfway between the sparks nothing may change; six evenly spaced sparks would pass the loop
    // above but fail here.
    for (double degrees : {60.0, 180.0, 300.0}) {
        const engine::Vector2 p = point(degrees);
        EXPECT_TRUE(near_rgb(at(image, p.x, p.y), at(plain, p.x, p.y), 1)) << degrees;
    }
}

TEST(PlayerVisual, RedrawsEveryFrameOnlyWhileVisibleWithSparks) {
    engine::ManualClock clock;
    engine::SceneTree tree(clock);
    auto* figure = tree.root()->make_child<PlayerVisual>();
    // Marking the figure drawn clears requests left by earlier calls such as apply_cosmetics or
    // show, so a queued redraw can only come from the step.
    const auto redraw_after_a_frame = [&] {
        figure->mark_drawn(1.0);
        tree.step(1.0 / 60.0);
        return figure->is_redraw_queued();
    };
    EXPECT_FALSE(redraw_after_a_frame());
    figure->apply_cosmetics({{"styleAFxTier", 2}});
    EXPECT_TRUE(redraw_after_a_frame());
    // Asked a second time to show that the request repeats each frame and is not a single answer
    // to the new loadout.
    EXPECT_TRUE(redraw_after_a_frame());
    // The tier is still 2 here, so hiding alone must stop the redraws.
    figure->hide();
    EXPECT_FALSE(redraw_after_a_frame());
    figure->show();
    figure->apply_cosmetics({{"styleAFxTier", 0}});
    EXPECT_FALSE(redraw_after_a_frame());
}

}  // namespace
}  // namespace zenvar
