/*
 * Covers the portrait from loadout JSON to pixels. State tests apply a loadout and compare the
 * resulting fields, with colours, ids, widths and tiers normalised. Tree tests check which of the
 * four layers are drawn again, using redraw flags and drawing serials. Image tests render
 * portraits off screen, either to save sheets for a person to look at or to compare two looks
 * pixel by pixel. The event mode is set apart from the loadout, so the image helper calls
 * set_mode() as well as apply_character() for each portrait.
 */
#include "src/ui/portrait/character_portrait.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/color_rect.h"
#include "tests/engine/ui/ui_test_support.h"

namespace zenvar {
namespace {

using engine::Color;
using engine::Json;
using engine::Vector2;

// The layer tests loop over this list and size their serial array from it, so a part left out here
// would go unchecked.
constexpr std::array<PortraitPart, 4> PARTS = {PortraitPart::Base, PortraitPart::Aura,
                                               PortraitPart::Body, PortraitPart::Finish};

// The text must be valid JSON, since the result is unwrapped with no fallback.
Json parse(const char* text) {
    return engine::parse_json(text).value();
}

// The drawing state as JSON, colours as "rrggbbaa", so table rows name only what they check.
Json state_of(const CharacterPortrait& p) {
    // The keys must be spelled as in the expected texts below. Most values are plain fields, but
    // rank_frame and aura_shown come from methods, so they follow the portrait's state at the
    // moment of the call.
    return {
        {"mode_code", p.mode_code},
        {"skin_id", p.skin_id},
        {"body_color", p.body_color.to_html()},
        {"accent_color", p.accent_color.to_html()},
        {"trail_id", p.trail_id},
        {"trail_start_color", p.trail_start_color.to_html()},
        {"trail_end_color", p.trail_end_color.to_html()},
        {"trail_width", p.trail_width},
        {"crown_id", p.crown_id},
        {"crown_color", p.crown_color.to_html()},
        {"frame_id", p.frame_id},
        {"frame_color", p.frame_color.to_html()},
        {"rank_frame", p.has_rank_frame()},
        {"goggles_id", p.goggles_id},
        {"goggles_color", p.goggles_color.to_html()},
        {"skis_color", p.skis_color.to_html()},
        {"bow_color", p.bow_color.to_html()},
        {"arrow_color", p.arrow_color.to_html()},
        {"accessory_id", p.accessory_id},
        {"accessory_color", p.accessory_color.to_html()},
        {"module_id", p.module_id},
        {"module_color", p.module_color.to_html()},
        {"aura_id", p.aura_id},
        {"badge_id", p.badge_id},
        {"skin_fx_tier", p.skin_fx_tier},
        {"style_a_fx_tier", p.style_a_fx_tier},
        {"style_b_fx_tier", p.style_b_fx_tier},
        {"world_king_active", p.world_king_active},
        {"aura_shown", p.shows_aura()},
        {"aura_color", p.aura_color.to_html()},
    };
}

// Loadout keys are in camel case and the checked state in snake case. The rows group by rule:
// defaults, colour text, clamping, shared style slots, frames, and crowns with the aura they
// bring.
TEST(CharacterPortraitState, LoadoutsBecomeDrawingState) {
    struct Case {
        const char* name;
        // Colour text may hold 3, 4, 6 or 8 hex digits, with or without #. Short forms double each
        // digit: #abc becomes aabbccff and #1234 becomes 11223344, while missing alpha means ff.
        // Other lengths, words, empty text and numbers fall back to the default of that key, so
        // "gold" as crownColor gives dcebffff and five digits as gogglesColor give 8debffff.
        const char* loadout;
        // The owner's king flag, passed beside the loadout. It can turn the king look on without a
        // king crown, but false does not turn off the look that a king crown brings.
        bool king_active;
        // Tiers lose their fraction and are held to 0 to 3, so 2.9 gives 2, 0.5 gives 0 and 7
        // gives 3. Trail width keeps its fraction and is held to 0 to 24.
        const char* expected;  // the fields checked
    };
    // The aura colour is chosen in order: gold for the king look, then mint for the champion aura,
    // then the frame's colour. An empty id is not a missing one: "" for the crown or aura is kept
    // and shows the rings, while crown_none and none do not. Null and numbers do count as missing
    // and give the default id.
    const Case cases[] = {
        {"empty loadout: the default climb look", "{}", false,
         R"({"mode_code":"UP","skin_id":"skin_default","body_color":"7ee9ffff",
             "accent_color":"fff0a1ff","trail_id":"trail_basic","trail_start_color":"7352f200",
             "trail_end_color":"7de8ffb8","trail_width":12.0,"crown_id":"crown_none",
             "crown_color":"dcebffff","frame_id":"frame_default","frame_color":"7ee9ffff",
             "rank_frame":false,"goggles_id":"ski_jump_goggles_clear","goggles_color":"8debffff",
             "skis_color":"eefcffff","bow_color":"74e7ffff","arrow_color":"fff09aff",
             "accessory_id":"up_accessory_none","accessory_color":"7ee9ffff",
             "module_id":"dodge_module_none","module_color":"74dff5ff","aura_id":"none",
             "badge_id":"none","skin_fx_tier":0,"style_a_fx_tier":0,"style_b_fx_tier":0,
             "world_king_active":false,"aura_shown":false})"},
        {"a loadout that is not an object gives the default look", R"(["skin_void"])", false,
         R"({"skin_id":"skin_default","trail_width":12.0,"aura_shown":false})"},
        {"colour text with and without # and alpha; bad text takes each key's fallback",
         R"({"bodyColor":"7EE9FF","accentColor":"#abc","trailEndColor":"#7DE8FFB8",
             "frameColor":"#1234","crownColor":"gold","gogglesColor":"#12345","skisColor":"",
             "bowColor":255})",
         false,
         R"({"body_color":"7ee9ffff","accent_color":"aabbccff","trail_end_color":"7de8ffb8",
             "frame_color":"11223344","crown_color":"dcebffff","goggles_color":"8debffff",
             "skis_color":"eefcffff","bow_color":"74e7ffff"})"},
        {"trail width and tiers above their range are clamped",
         R"({"trailWidth":30,"skinFxTier":7,"styleAFxTier":3,"styleBFxTier":2.9})", false,
         R"({"trail_width":24.0,"skin_fx_tier":3,"style_a_fx_tier":3,"style_b_fx_tier":2})"},
        {"trail width and tiers below their range are clamped",
         R"({"trailWidth":-5,"skinFxTier":-1,"styleAFxTier":0.5})", false,
         R"({"trail_width":0.0,"skin_fx_tier":0,"style_a_fx_tier":0})"},
        {"trail width as text; text that is no number counts as 0", R"({"trailWidth":"14.5"})",
         false, R"({"trail_width":14.5})"},
        {"trail width text that is no number", R"({"trailWidth":"wide"})", false,
         R"({"trail_width":0.0})"},
        {"trail width null is missing", R"({"trailWidth":null})", false, R"({"trail_width":12.0})"},
        {"the style slot fills both the accessory and the module",
         R"({"styleA":"dodge_module_radar"})", false,
         R"({"accessory_id":"dodge_module_radar","module_id":"dodge_module_radar"})"},
        {"own accessory and module ids win over the style slot",
         R"({"styleA":"dodge_module_radar","accessory":"up_accessory_winglets"})", false,
         R"({"accessory_id":"up_accessory_winglets","module_id":"dodge_module_radar"})"},
        {"the former frame shows as the default frame in its own colour",
         R"({"frame":"frame_former_zenvar","frameColor":"#FF8000"})", false,
         R"({"frame_id":"frame_default","frame_color":"ff8000ff","rank_frame":false})"},
        {"rank frames", R"({"frame":"frame_dodge_world_bronze"})", false, R"({"rank_frame":true})"},
        {"an unknown world frame is still a rank frame", R"({"frame":"frame_world_anything"})",
         false, R"({"rank_frame":true})"},
        {"a country bow is worn as headwear, without the king look",
         R"({"crown":"archery_bow_country_silver","frameColor":"#102030"})", false,
         R"({"crown_id":"archery_headwear_country_silver","world_king_active":false,
             "aura_shown":true,"aura_color":"102030ff"})"},
        {"the world king's bow turns the king look on", R"({"crown":"archery_bow_world_king"})",
         false,
         R"({"crown_id":"archery_headwear_world_king","world_king_active":true,
             "aura_color":"ffd45eff"})"},
        {"rank goggles replace the equipped goggles and their colour",
         R"({"crown":"ski_jump_goggles_world_king","crownColor":"#FFD45E",
             "goggles":"ski_jump_goggles_amber","gogglesColor":"#FF9900"})",
         false,
         R"({"goggles_id":"ski_jump_goggles_world_king","goggles_color":"ffd45eff",
             "world_king_active":true,"aura_shown":true,"aura_color":"ffd45eff"})"},
        {"every world king crown", R"({"crown":"dodge_crown_world_king"})", false,
         R"({"world_king_active":true})"},
        {"the owner's king flag with no crown", R"({"crown":"crown_none"})", true,
         R"({"world_king_active":true,"aura_shown":true,"aura_color":"ffd45eff"})"},
        {"a plain crown shows the rings in the frame colour",
         R"({"crown":"crown_silver","frameColor":"#336699"})", false,
         R"({"world_king_active":false,"aura_shown":true,"aura_color":"336699ff"})"},
        {"the champion aura is mint", R"({"aura":"country_champion_aura"})", false,
         R"({"aura_shown":true,"aura_color":"65f0c2ff"})"},
        {"the king look wins over the champion aura", R"({"aura":"country_champion_aura"})", true,
         R"({"aura_color":"ffd45eff"})"},
        {"an empty crown id counts as a crown", R"({"crown":""})", false,
         R"({"crown_id":"","aura_shown":true})"},
        {"an empty aura id draws the rings", R"({"aura":""})", false,
         R"({"aura_id":"","aura_shown":true})"},
        {"ids of another kind are missing", R"({"skin":7,"trail":null,"badge":"country_champion"})",
         false,
         R"({"skin_id":"skin_default","trail_id":"trail_basic","badge_id":"country_champion"})"},
    };
    for (const Case& c : cases) {
        // A new portrait for each row keeps one loadout's values from leaking into the next row's
        // result.
        CharacterPortrait portrait;
        portrait.apply_character(parse(c.loadout), c.king_active);
        const Json state = state_of(portrait);
        const Json expected = parse(c.expected);
        // Walks the expected keys, not the full state, so a row can leave out fields it does not
        // care about. Each key it names must exist in state_of().
        for (const auto& [key, value] : expected.items()) {
            EXPECT_EQ(state.at(key), value) << c.name << ": " << key;
        }
    }
}

TEST(CharacterPortraitState, KingCharacterAndOwnerClearingTheKingLook) {
    CharacterPortrait portrait;
    // The loadout wears no crown, so the king look can only come from the call itself.
    portrait.apply_king_character(parse(R"({"crown":"crown_none"})"));
    EXPECT_TRUE(portrait.world_king_active);
    EXPECT_EQ(portrait.aura_color, rgb_hex(0xFFD45E));
    // shows_aura() reads the flag when called, so clearing it hides the rings at once. The colour
    // was worked out when the loadout was applied and stays gold until another is applied.
    portrait.world_king_active = false;
    EXPECT_FALSE(portrait.shows_aura());
    EXPECT_EQ(portrait.aura_color, rgb_hex(0xFFD45E));
}

TEST(CharacterPortraitState, ModeIsOneOfTheFiveEventsAndIndependentOfTheLoadout) {
    struct Case {
        const char* code;
        const char* expected;
    };
    const Case cases[] = {{"DODGE", "DODGE"},
                          {"SPRINT", "SPRINT"},
                          {"SKI_JUMP", "SKI_JUMP"},
                          {"ARCHERY", "ARCHERY"},
                          {"UP", "UP"},
                          {"LAUNCH", "UP"},
                          {"", "UP"},
                          {"dodge", "UP"},
                          {"DODGE ", "UP"}};
    for (const Case& c : cases) {
        CharacterPortrait portrait;
        portrait.apply_character(parse(R"({"skin":"skin_void"})"));
        // A different mode is set first, so a result of UP shows that an unknown code resets the
        // mode and does not just leave the old one. Matching is exact: lower case or a trailing
        // space makes a code unknown.
        portrait.set_mode("ARCHERY");
        portrait.set_mode(c.code);
        EXPECT_EQ(portrait.mode_code, c.expected) << c.code;
        EXPECT_EQ(portrait.skin_id, "skin_void") << c.code;
    }
    CharacterPortrait portrait;
    portrait.set_mode("DODGE");
    // An empty loadout brings back the default look but must leave the mode as it was.
    portrait.apply_character(Json::object());
    EXPECT_EQ(portrait.mode_code, "DODGE");
}

TEST(CharacterPortraitState, ScaleFollowsTheSizeWithinItsClamp) {
    EXPECT_DOUBLE_EQ(CharacterPortrait::portrait_unit({200, 150}), 0.72);
    EXPECT_DOUBLE_EQ(CharacterPortrait::portrait_unit({600, 400}), 1.16);
    EXPECT_DOUBLE_EQ(CharacterPortrait::portrait_unit({360, 215}), 1.0);
    EXPECT_DOUBLE_EQ(CharacterPortrait::portrait_unit({360, 190}), 190.0 / 215.0);
    // The figure stands midway across and 15 px below the middle of a 250 px high control.
    EXPECT_EQ(CharacterPortrait::figure_center({300, 250}), Vector2(150, 140));
}

using CharacterPortraitTree = engine::test::UiTest;

TEST_F(CharacterPortraitTree, EnteringTheTreeIgnoresThePointerAndKeepsAnOwnersMinimumSize) {
    auto* plain = add<CharacterPortrait>();
    EXPECT_EQ(plain->mouse_filter(), engine::Control::MouseFilter::Ignore);
    EXPECT_EQ(plain->custom_minimum_size(), Vector2(220, 200));
    // Its minimum size is set before it joins the tree. Entering the tree fills in 220 by 200 for
    // a portrait that has none, and must not overwrite an owner's choice.
    auto owned = std::make_unique<CharacterPortrait>();
    owned->set_custom_minimum_size({232, 154});
    auto* king_card = ui->add_child(std::move(owned));
    EXPECT_EQ(king_card->custom_minimum_size(), Vector2(232, 154));
}

// Only the aura and sparks layers of a visible portrait with quality tiers are drawn again
// every frame; the frame, trail and figure hold still for the renderer to keep.
TEST_F(CharacterPortraitTree, OnlyVisiblePortraitsWithQualityTiersRedrawEveryFrame) {
    struct Case {
        const char* name;
        const char* loadout;
        bool visible;
        bool redraws;
    };
    // The first row does show aura rings, through the champion aura, yet must stay still: a
    // quality tier makes the layers move, not the presence of rings.
    const Case cases[] = {
        {"no tiers", R"({"aura":"country_champion_aura"})", true, false},
        {"one tier", R"({"styleBFxTier":1})", true, true},
        {"tiers but hidden", R"({"skinFxTier":3})", false, false},
    };
    for (const Case& c : cases) {
        auto* portrait = add<CharacterPortrait>();
        portrait->set_size({300, 250});
        portrait->apply_character(parse(c.loadout));
        portrait->set_visible(c.visible);
        // Three rounds show that the redraw is asked for on each frame and not just once after the
        // loadout changes.
        for (int i = 0; i < 3; ++i) {
            // Clears the flags on the portrait and its layers, so whatever is queued after frame()
            // was queued by that frame.
            portrait->mark_drawn(1.0);
            for (PortraitPart part : PARTS) {
                portrait->layer(part)->mark_drawn(1.0);
            }
            frame();
            // The portrait itself must stay unqueued even while it animates, because its own
            // redraw would draw the still layers again too.
            EXPECT_FALSE(portrait->is_redraw_queued()) << c.name << " frame " << i;
            for (PortraitPart part : PARTS) {
                const bool moves = part == PortraitPart::Aura || part == PortraitPart::Finish;
                EXPECT_EQ(portrait->layer(part)->is_redraw_queued(), c.redraws && moves)
                    << c.name << " frame " << i << " part " << static_cast<int>(part);
            }
        }
        // The removal is carried out by the frame that follows, so the next row starts without
        // this portrait.
        portrait->queue_free();
        frame();
    }
}

// A portrait asked to redraw (a new look, an owner clearing the king's look) draws every
// layer again in that same frame.
TEST_F(CharacterPortraitTree, ARedrawOfThePortraitRedrawsEveryLayerInTheSameFrame) {
    auto* portrait = add<CharacterPortrait>();
    portrait->set_size({300, 250});
    // Tier 0 keeps the layers from animating. Otherwise the second draw below would change serials
    // for a reason other than the one tested.
    portrait->apply_king_character(parse(R"({"skinFxTier":0})"));
    auto renderer = engine::Renderer::create_software(320, 260, text);
    ASSERT_NE(renderer, nullptr);
    renderer->draw_tree(tree);
    std::array<uint64_t, PARTS.size()> serials{};
    for (size_t i = 0; i < PARTS.size(); ++i) {
        serials[i] = portrait->layer(PARTS[i])->drawing_serial();
    }
    renderer->draw_tree(tree);
    for (size_t i = 0; i < PARTS.size(); ++i) {
        EXPECT_EQ(portrait->layer(PARTS[i])->drawing_serial(), serials[i]) << "held still " << i;
    }
    // Writing the field queues nothing by itself, so an owner that changes it must also call
    // queue_redraw().
    portrait->world_king_active = false;
    portrait->queue_redraw();
    renderer->draw_tree(tree);
    for (size_t i = 0; i < PARTS.size(); ++i) {
        EXPECT_NE(portrait->layer(PARTS[i])->drawing_serial(), serials[i]) << "redrawn " << i;
        // A layer still queued here would be drawn a second time in the next frame for the same
        // change.
        EXPECT_FALSE(portrait->layer(PARTS[i])->is_redraw_queued()) << i;
    }
}

// Draws portraits into one image; each cell is a portrait of the given mode and loadout.
class PortraitShots : public engine::test::UiTest {
  protected:
    // With king defaulting to false, a cell can be given as just a mode and a loadout. The texts
    // are held as pointers, so they must outlive the call; the callers pass string literals.
    struct Cell {
        const char* mode;
        const char* loadout;
        bool king = false;
    };

    // Lays the cells out row by row on a dark sheet, renders it off screen and removes the sheet
    // again, so calls do not build on each other. The result is null when rendering fails, which
    // callers must check. An empty name skips saving the picture.
    std::shared_ptr<engine::Texture> shoot(const std::vector<Cell>& cells, Vector2 cell_size,
                                           int columns, const std::string& name) {
        // Figures may reach past their control, so cells are spaced apart.
        const double gap = cells.size() > 1 ? 36.0 : 0.0;
        const Vector2 pitch = cell_size + Vector2{gap, gap};
        auto* sheet = add<engine::ColorRect>(rgb_hex(0x050B1E));
        // Rounds up so that a part-filled last row still gets its space: 10 cells in 2 columns
        // give (10 + 2 - 1) / 2 = 5 rows, and 9 cells give 5 as well.
        const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
        // The extra gap closes the right and bottom edges. Ten cells of 360 by 215 in 2 columns
        // make a sheet of 396 * 2 + 36 = 828 by 251 * 5 + 36 = 1291.
        sheet->set_size({pitch.x * columns + gap, pitch.y * rows + gap});
        for (size_t i = 0; i < cells.size(); ++i) {
            auto* p = sheet->make_child<CharacterPortrait>();
            // The remainder picks the column and the whole part the row: with 2 columns, cell 3
            // goes to column 1, row 1, which for 360 by 215 cells is (432, 287).
            p->set_position({gap + pitch.x * static_cast<double>(i % columns),
                             gap + pitch.y * static_cast<double>(i / columns)});
            p->set_size(cell_size);
            p->set_mode(cells[i].mode);
            p->apply_character(parse(cells[i].loadout), cells[i].king);
        }
        auto image = engine::Renderer::render_to_image(*sheet, static_cast<int>(sheet->size().x),
                                                       static_cast<int>(sheet->size().y), text);
        if (image && !name.empty()) {
            image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/portrait_" + name + ".png");
        }
        // The removal waits for a frame, so one is run before returning. The image is held by its
        // own shared pointer and outlives the sheet.
        sheet->queue_free();
        frame();
        return image;
    }

    // Loops over the size of a, so b must be at least as large; the caller renders both at the
    // same size. Colours are compared approximately, and the first pixel that differs settles the
    // answer.
    bool same_image(const engine::Texture& a, const engine::Texture& b) {
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (!a.get_pixel(x, y).is_equal_approx(b.get_pixel(x, y))) {
                    return false;
                }
            }
        }
        return true;
    }
};

TEST_F(PortraitShots, EveryEventInItsDefaultAndARichLook) {
    // Moves the clock off its starting time before drawing, since some of these looks have quality
    // tiers and therefore moving layers.
    clock.advance_ms(1500);
    // One look per event, in the same order as modes below. The loop pairs the two arrays by
    // index, so a swapped entry would draw a loadout on the wrong event.
    const char* rich[] = {
        // climb
        R"({"skin":"skin_premium_solar","bodyColor":"#FF7047","accentColor":"#FFE46B",
            "trail":"trail_premium_solar","trailStartColor":"#FF9A3C80","trailEndColor":"#FFE46BCC",
            "trailWidth":14,"crown":"crown_world_king","frame":"frame_world_king",
            "frameColor":"#FFD45E","accessory":"up_accessory_premium_celestial",
            "accessoryColor":"#72C8FF","skinFxTier":3,"styleAFxTier":2,"styleBFxTier":1})",
        // dodge
        R"({"skin":"dodge_skin_neon","trail":"dodge_trail_afterburner","trailEndColor":"#FFB04D",
            "trailWidth":10,"module":"dodge_module_jammer","moduleColor":"#51FFF0",
            "crown":"dodge_crown_country_champion","crownColor":"#65F0C2",
            "frame":"frame_dodge_country_champion","frameColor":"#65F0C2",
            "badge":"country_champion","aura":"country_champion_aura","styleAFxTier":2})",
        // sprint
        R"({"skin":"sprint_skin_blaze","trail":"sprint_trail_afterimage","trailEndColor":"#FFD158",
            "trailWidth":8,"crown":"crown_silver","crownColor":"#DCEBFF","frame":"frame_neon",
            "frameColor":"#FF718F"})",
        // ski jump
        R"({"skin":"ski_jump_skin_aurora","goggles":"ski_jump_goggles_night",
            "gogglesColor":"#7DFFB0","skisColor":"#FFD45E","trail":"ski_jump_trail_snow",
            "trailEndColor":"#E8FDFF","frame":"frame_ski_jump_150m","frameColor":"#83CAFF",
            "skinFxTier":1})",
        // archery
        R"({"bodyColor":"#2E6B4F","accentColor":"#FFE286","bowColor":"#C98A4B",
            "arrowColor":"#FFF09A","trail":"archery_trail_blue","trailEndColor":"#74E7FF",
            "trailWidth":6,"crown":"archery_bow_world_king","frame":"frame_archery_master",
            "frameColor":"#65E7FF"})",
    };
    const char* modes[] = {"UP", "DODGE", "SPRINT", "SKI_JUMP", "ARCHERY"};
    std::vector<Cell> cells;
    for (int i = 0; i < 5; ++i) {
        // The default look goes in first, so with 2 columns each event fills one row, plain on the
        // left and rich on the right.
        cells.push_back({modes[i], "{}"});
        cells.push_back({modes[i], rich[i]});
    }
    // Checks just that an image was made; how the looks appear is for a person to judge from the
    // saved sheet.
    ASSERT_NE(shoot(cells, {360, 215}, 2, "events"), nullptr);
}

TEST_F(PortraitShots, FramesSkinsAndTrailsOfTheClimb) {
    // Besides known ids, the rows include a frame id with no look of its own, a dodge rank frame
    // worn on the climb, and a trail of width 0, so the drawing code has to cope with all three.
    const std::vector<Cell> cells = {
        {"UP", R"({"frame":"frame_cloud","frameColor":"#E8FDFF","trail":"trail_comet"})"},
        {"UP", R"({"frame":"frame_sunset","frameColor":"#FFB04D","skin":"skin_sunset",
                   "trail":"trail_ember"})"},
        {"UP", R"({"frame":"frame_stratosphere","skin":"skin_void","trail":"trail_void",
                   "accessory":"up_accessory_orbit_pack"})"},
        {"UP", R"({"frame":"frame_first_step","skin":"skin_premium_hologram",
                   "trail":"trail_rainbow","accessory":"up_accessory_winglets"})"},
        {"UP", R"({"frame":"frame_prism","frameColor":"#D987FF","skin":"skin_premium_aurora",
                   "trail":"trail_breeze","accessory":"up_accessory_strato_guard"})"},
        {"UP", R"({"frame":"frame_unknown","skin":"skin_mint","trail":"trail_premium_quantum",
                   "accessory":"up_accessory_premium_hologram"})"},
        {"UP", R"({"frame":"frame_country_silver","frameColor":"#DCEBFF","skin":"skin_glacier",
                   "trail":"trail_premium_nova","crown":"crown_country_silver"})"},
        {"UP", R"({"frame":"frame_dodge_world_bronze","frameColor":"#E59A5B",
                   "skin":"skin_starlight","trailWidth":0,"accessory":"up_accessory_apex_core"})"},
    };
    ASSERT_NE(shoot(cells, {360, 215}, 2, "climb_looks"), nullptr);
}

TEST_F(PortraitShots, OwnersSizes) {
    const char* look = R"({"skin":"skin_orbit","crown":"crown_gold","crownColor":"#FFD45E",
                           "frame":"frame_world_silver","frameColor":"#DCEBFF","skinFxTier":2})";
    // The sizes sit around the scale limits. By height alone, 154 / 215 is 0.716, just under the
    // 0.72 floor; 192 / 215 is 0.893, inside the range; and 250 / 215 is 1.163, just over the 1.16
    // ceiling.
    for (const Vector2 size : {Vector2{232, 154}, Vector2{430, 192}, Vector2{300, 250}}) {
        // Gives each size a picture of its own, such as portrait_size_232x154.png.
        const std::string name = "size_" + std::to_string(static_cast<int>(size.x)) + "x" +
                                 std::to_string(static_cast<int>(size.y));
        ASSERT_NE(shoot({{"UP", look}}, size, 1, name), nullptr) << name;
    }
}

TEST_F(PortraitShots, LooksThatMustOrMustNotDrawTheSame) {
    struct Case {
        const char* name;
        const char* mode;
        const char* a;
        const char* b;
        // True when the two loadouts must give equal images, false when at least one pixel has to
        // differ. The false rows matter as much, since without them a part that is not drawn at
        // all would go unnoticed.
        bool same;
    };
    // Each pair should differ in just the part under test. A crown also brings aura rings, so the
    // ski jump rows give the other loadout an aura id to show the same rings, which leaves the
    // headwear as the difference. Likewise, the rank goggles row gives b the gogglesColor that a
    // takes from its crownColor.
    const Case cases[] = {
        {"the archer ignores the skin", "ARCHERY", R"({"skin":"archery_skin_forest"})",
         R"({"skin":"archery_skin_royal"})", true},
        {"the former frame is the default frame", "UP",
         R"({"frame":"frame_former_zenvar","frameColor":"#FF8000"})",
         R"({"frame":"frame_default","frameColor":"#FF8000"})", true},
        {"a dodge trail of width 0 shows no engine", "DODGE",
         R"({"trail":"dodge_trail_ion","trailWidth":0})",
         R"({"trail":"dodge_trail_none","trailWidth":10})", true},
        {"a dodge trail with width shows its engine", "DODGE",
         R"({"trail":"dodge_trail_ion","trailWidth":6})",
         R"({"trail":"dodge_trail_none","trailWidth":6})", false},
        {"no archery trail draws nothing", "ARCHERY",
         R"({"trail":"archery_trail_none","trailWidth":12})", R"({"trail":""})", true},
        {"the snow spray shows at width 0", "SKI_JUMP",
         R"({"trail":"ski_jump_trail_snow","trailWidth":0})", R"({"trail":""})", false},
        {"rank goggles are no headwear", "SKI_JUMP",
         R"({"crown":"ski_jump_goggles_world_silver","crownColor":"#DCEBFF",
             "goggles":"ski_jump_goggles_world_silver"})",
         R"({"goggles":"ski_jump_goggles_world_silver","gogglesColor":"#DCEBFF",
             "aura":"any"})",
         true},
        {"a ski jump crown is worn above the jumper", "SKI_JUMP",
         R"({"crown":"ski_jump_crown_world_silver"})", R"({"aura":"any"})", false},
        {"the sprint shows no style item and, without a crown, no headwear", "SPRINT", R"({})",
         R"({"accessory":"up_accessory_winglets","module":"dodge_module_armor"})", true},
        {"the climb's plain trail has no finish", "UP", R"({"trail":"trail_apex"})",
         R"({"trail":"trail_basic"})", true},
        {"an id without a look of its own gets the plain look", "UP",
         R"({"skin":"skin_up_apex","accessory":"dodge_module_radar"})", R"({})", true},
    };
    for (const Case& c : cases) {
        // One cell and no name: the image has no margin around the control, and no picture is
        // saved for these comparisons.
        const auto a = shoot({{c.mode, c.a}}, {360, 215}, 1, "");
        const auto b = shoot({{c.mode, c.b}}, {360, 215}, 1, "");
        // Both images must exist before same_image() dereferences them.
        ASSERT_TRUE(a && b) << c.name;
        EXPECT_EQ(same_image(*a, *b), c.same) << c.name;
    }
}

}  // namespace
}  // namespace zenvar
