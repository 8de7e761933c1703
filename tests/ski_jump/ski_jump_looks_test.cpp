// The jumper figure, its tinted sprites, the hill backdrop, and the arena drawn over its
// backdrop in every phase, checked at chosen pixels and saved as test artefacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/renderer.h"
#include "engine/render/text_server.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/ski_jump/ski_jump_backdrop_shade.h"
#include "src/ski_jump/ski_jump_background.h"
#include "src/ski_jump/ski_jump_contact_marker.h"
#include "src/ski_jump/ski_jumper.h"
#include "src/ski_jump/ski_jumper_overlay.h"
#include "src/ski_jump/tinted_sprite.h"
#include "tests/ski_jump/ski_jump_test_support.h"

namespace zenvar::test {
namespace {

using engine::Json;

constexpr double PI = 3.14159265358979323846;

// Lets the tests state expected angles in degrees, since the figure's rotation is read in radians.
double degrees(double radians) {
    return radians * 180.0 / PI;
}

// Each view bounds the same lean differently. In REAR a 20 degree pose gives 9 and a -30 degree
// pose gives -9, so the bound is a symmetrical clamp and not a scale, which would have given
// -13.5.
TEST(SkiJumper, ViewsAndPosesTurnTheFigureByTheirOwnLimits) {
    SkiJumper jumper;
    // An unknown view name falls back to TOP, and the sprites' visibility has to follow the
    // fallback as well as the stored mode.
    jumper.set_view("UPSIDE_DOWN");
    EXPECT_EQ(jumper.view_mode(), "TOP");
    EXPECT_TRUE(jumper.top_sprite()->is_visible());
    EXPECT_FALSE(jumper.rear_sprite()->is_visible());
    struct Case {
        const char* view;
        bool crashed;
        double turn_deg;
    };
    // The TOP turns carry a base of 180 degrees, so a pose of 20 reads 187. Crashing changes the
    // turn in SIDE alone, from 20 to 68 degrees; TOP and REAR give the same value either way.
    const Case cases[] = {
        {"TOP", false, 180.0 + 7.0}, {"TOP", true, 180.0 + 7.0}, {"REAR", false, 9.0},
        {"REAR", true, 9.0},         {"SIDE", false, 20.0},      {"SIDE", true, 68.0},
    };
    for (const Case& c : cases) {
        jumper.set_view(c.view);
        jumper.set_pose(20.0, c.crashed);
        // The streamed view and flag name the failing row, for example SIDE1 for the crashed side
        // view.
        EXPECT_NEAR(degrees(jumper.rotation()), c.turn_deg, 1e-9) << c.view << c.crashed;
    }
    jumper.set_view("REAR");
    jumper.set_pose(-30.0);
    EXPECT_NEAR(degrees(jumper.rotation()), -9.0, 1e-9);
    EXPECT_TRUE(jumper.rear_sprite()->is_visible());
    EXPECT_FALSE(jumper.side_sprite()->is_visible());
}

// One push more than the trail holds shows which end is dropped. Heights 0 to 18 are pushed, the
// newest (18) stands at the front, and the oldest (0) is gone, so the back reads 1.
TEST(SkiJumper, TheTrailKeepsItsNewestEighteenPoints) {
    SkiJumper jumper;
    for (int i = 0; i < 19; ++i) {
        jumper.set_position({0.0, static_cast<double>(i)});
        jumper.push_trail_point();
    }
    ASSERT_EQ(jumper.trail().size(), SkiJumper::MAX_TRAIL_POINTS);
    EXPECT_EQ(jumper.trail().front().y, 18.0);
    EXPECT_EQ(jumper.trail().back().y, 1.0);
    jumper.reset_jumper();
    EXPECT_TRUE(jumper.trail().empty());
}

// A loadout comes from JSON, so bad values have to land somewhere harmless: an unreadable colour
// gives the default and tiers are clamped to 0..3, so 7 becomes 3 and -2 becomes 0.
TEST(SkiJumper, ALoadoutDressesTheFigure) {
    SkiJumper jumper;
    jumper.apply_cosmetics(Json{{"bodyColor", "#FF0000"},
                                {"skisColor", "not a colour"},
                                {"crown", "ski_jump_goggles_world_champion"},
                                {"crownColor", "#00FF00"},
                                {"skinFxTier", 7},
                                {"styleAFxTier", -2},
                                {"styleBFxTier", 2}});
    EXPECT_EQ(jumper.top_sprite()->suit_tint(), rgb_hex(0xff0000));
    EXPECT_EQ(jumper.rear_sprite()->suit_tint(), rgb_hex(0xff0000));
    EXPECT_EQ(jumper.skis_color, SkiJumper::DEFAULT_SKIS_COLOR);
    // Goggles won in the rankings come in the crown slot and are worn as goggles.
    EXPECT_EQ(jumper.goggles_id, "ski_jump_goggles_world_champion");
    // The crown's colour follows the item into the goggles slot, and no crown is shown beside
    // them.
    EXPECT_EQ(jumper.goggles_color, rgb_hex(0x00ff00));
    EXPECT_FALSE(jumper.shows_crown());
    // The keys and fields differ in name: skinFxTier sets the skin tier, styleAFxTier the skis and
    // styleBFxTier the trail.
    EXPECT_EQ(jumper.skin_fx_tier, 3);
    EXPECT_EQ(jumper.skis_fx_tier, 0);
    EXPECT_EQ(jumper.trail_fx_tier, 2);
    EXPECT_TRUE(jumper.has_quality_sparks());
    // A second loadout replaces the first one whole. With only a crown given, the goggles return
    // to their default and the sparks stop, so absent keys mean defaults and not "keep what was
    // worn".
    jumper.apply_cosmetics(Json{{"crown", "crown_world_king"}});
    EXPECT_TRUE(jumper.shows_crown());
    EXPECT_EQ(jumper.goggles_id, SkiJumper::DEFAULT_GOGGLES_ID);
    EXPECT_FALSE(jumper.has_quality_sparks());
}

// Follows one backdrop through begin, flight, landing and reset. The order matters, as the glow
// depends on the phase set before it.
TEST(SkiJumpBackground, PhasesPickTheirPaintingAndTheGlowMarksCameraChanges) {
    SkiJumpBackground backdrop;
    backdrop.set_size({720.0, 1280.0});
    backdrop.begin_run();
    EXPECT_TRUE(backdrop.inrun_layer()->is_visible());
    // The in-run painting is larger than the 720 by 1280 view: 828 is 1.15 times 720, and the
    // spare 108 px is split as 54 on each side. It starts 199.68 px above the top, and -199.68 +
    // 1479.68 = 1280 puts its lower edge on the view's.
    EXPECT_NEAR(backdrop.inrun_layer()->position().x, -54.0, 1e-9);
    EXPECT_NEAR(backdrop.inrun_layer()->position().y, -199.68, 1e-9);
    EXPECT_NEAR(backdrop.inrun_layer()->size().x, 828.0, 1e-9);
    EXPECT_NEAR(backdrop.inrun_layer()->size().y, 1479.68, 1e-9) << "reaches the bottom edge";
    EXPECT_EQ(backdrop.distance_text(), "");
    backdrop.set_jump_state("FLIGHT", 12.345);
    EXPECT_TRUE(backdrop.flight_layer()->is_visible());
    EXPECT_FALSE(backdrop.inrun_layer()->is_visible());
    EXPECT_EQ(backdrop.transition_glow(), 1.0);
    EXPECT_EQ(backdrop.distance_text(), "12.35 m");
    // A tenth of a second takes 0.38 off the glow. Setting FLIGHT again then has to leave 0.62; a
    // restart on each call would read 1.0, and the arena's state is passed in repeatedly during a
    // phase.
    backdrop.process(0.1);
    backdrop.set_jump_state("FLIGHT", 20.0);
    EXPECT_NEAR(backdrop.transition_glow(), 0.62, 1e-9) << "the same phase again does not glow";
    // Out-of-range input is clamped: a distance of -3 shows as 0.00 m and a run-in progress of 4
    // is held at 1.
    backdrop.set_jump_state("LANDED", -3.0, 4.0);
    EXPECT_TRUE(backdrop.landing_layer()->is_visible());
    EXPECT_EQ(backdrop.distance_text(), "0.00 m");
    EXPECT_EQ(backdrop.run_in_progress(), 1.0);
    // Reset leaves gameplay but goes back to the RUN_IN phase, so the in-run painting is the one
    // shown while idle.
    backdrop.reset_jump();
    EXPECT_FALSE(backdrop.gameplay());
    EXPECT_EQ(backdrop.phase_name(), "RUN_IN");
    EXPECT_TRUE(backdrop.inrun_layer()->is_visible());
}

// The arena in a tree with the text layer, drawn over its backdrop in the background layer.
class SkiJumpPictureTest : public SkiJumpArenaTest {
  protected:
    // The base set-up comes first because it provides the tree and the arena used here. The fonts
    // are loaded before anything is drawn, and layer -10 puts the backdrop behind the arena. The
    // tree owns the service and the nodes; the fixture keeps plain pointers to them.
    void SetUp() override {
        SkiJumpArenaTest::SetUp();
        text_server = tree->add_service(
            std::make_unique<engine::TextServer>(engine::TextServer::default_fonts_dir()));
        ASSERT_TRUE(text_server->load().ok);
        auto* layer = tree->root()->make_child<engine::CanvasLayer>("BackgroundLayer", -10);
        backdrop = layer->make_child<SkiJumpBackground>();
        backdrop->set_size({720.0, 1280.0});
        // Swaps the painting at the moment the phase changes. The distance and progress also move
        // within a phase, so drawing code passes them in again before each picture.
        arena->phase_changed.connect([this](const std::string& phase) {
            backdrop->set_jump_state(phase, arena->distance_m(), arena->run_in_progress());
        });
    }

    // Draws the tree as it stands, without advancing the game, and saves the pixels. A new
    // renderer for each picture means nothing kept from an earlier drawing can show in it. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<engine::Texture> picture(const std::string& name) {
        backdrop->set_jump_state(arena->get_phase_name(), arena->distance_m(),
                                 arena->run_in_progress());
        auto renderer = engine::Renderer::create_software(720, 1280, text_server);
        EXPECT_NE(renderer, nullptr);
        renderer->draw_tree(*tree);
        auto image = renderer->read_pixels();
        EXPECT_TRUE(image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/" + name + ".png").ok);
        return image;
    }

    engine::TextServer* text_server = nullptr;
    SkiJumpBackground* backdrop = nullptr;
};

// Plays one whole jump and takes a picture in each stage. The taps are timed from the round clock,
// so the steps have to stay in this order.
TEST_F(SkiJumpPictureTest, EveryPhaseOverItsPainting) {
    arena->apply_online_profile(Json{{"bodyColor", "#ff4fa0"},
                                     {"crown", "crown_world_king"},
                                     {"skinFxTier", 2},
                                     {"styleBFxTier", 3}});
    backdrop->begin_run();
    start();
    run_to_round_ms(200);
    auto speed = picture("ski_jump_speed");
    // The speed gauge's bar and its marker, yellow, part-way across at the step's clock.
    const double marker_x = 96.0 + 528.0 * arena->round().elapsed_s * 1000.0 / 650.0;
    EXPECT_GT(speed->get_pixel(static_cast<int>(marker_x), 917).r, 0.9f);
    // The pink suit shows on the top-view sprite at the in-run start (its back, under the bib).
    const engine::Color suit = speed->get_pixel(360, 1035 + 34);
    // The suit #ff4fa0 has red at 1.0 and green at about 0.31, so a gap above 0.2 needs the tint;
    // a grey or white pixel would have no gap at all.
    EXPECT_GT(suit.r, suit.g + 0.2f) << "the sprite is tinted by the suit colour";

    // 325 ms is the first perfect speed moment, which puts the perfect take-off at 2325 ms. The
    // run-in picture is taken at about 2300, and the next tap follows at once, some 25 ms early
    // but still a good take-off.
    run_to_round_ms(325);
    tap();
    run_to_round_ms(2300);
    auto run_in = picture("ski_jump_run_in");
    EXPECT_TRUE(arena->contact_marker()->is_visible());
    tap();
    ASSERT_TRUE(run_until_phase("FLIGHT"));
    frames(150);
    picture("ski_jump_balance");
    ASSERT_TRUE(run_until_phase("LANDING_APPROACH"));
    frames(60);
    picture("ski_jump_landing_approach");
    // A reference, so the later reads see the live round with the take-off time and qualities it
    // recorded.
    const SkiJumpArena::RoundState& round = arena->round();
    // The perfect landing is worked out from the recorded take-off, because the flight's length
    // depends on both earlier qualities. Aiming 10 ms past it stays inside the 25 ms a TELEMARK
    // allows.
    run_to_round_ms(ski_jump::perfect_landing_ms(
                        round.takeoff_timestamp_ms,
                        ski_jump::flight_duration_s(round.speed_quality, round.takeoff_quality)) +
                    10);
    tap();
    ASSERT_TRUE(run_until_phase("LANDED"));
    frames(2);
    auto landed = picture("ski_jump_landed");
    EXPECT_EQ(arena->round().landing_quality, "TELEMARK");
    // The label is compared with the arena's own final distance, which shows that the last state
    // reached the backdrop.
    EXPECT_EQ(backdrop->distance_text(), engine::format_text("%0.2f m", {arena->distance_m()}));
}

// In the air the hill painting with its dim and vignette, and a hint whose text and colour
// stay, are not drawn again from frame to frame (the renderer copies their kept pictures);
// the look of the event home draws the shade again, darker.
TEST_F(SkiJumpPictureTest, TheHillAndASteadyHintAreNotDrawnAgainInTheAir) {
    auto renderer = engine::Renderer::create_software(720, 1280, text_server);
    ASSERT_NE(renderer, nullptr);
    // One game frame as it is drawn in play: step the arena, pass its state to the backdrop even
    // if nothing changed, then draw. Passing the same phase again has to leave the kept pictures
    // valid.
    const auto frame_drawn = [&] {
        frame();
        backdrop->set_jump_state(arena->get_phase_name(), arena->distance_m(),
                                 arena->run_in_progress());
        renderer->draw_tree(*tree);
    };
    backdrop->begin_run();
    start();
    perfect_locks();
    while (arena->get_phase_name() != "FLIGHT") {
        frame_drawn();
    }
    frames(70);  // past the centre hold: the wind blows
    // The 70 frames before this were stepped without drawing. One drawn frame brings the pictures
    // up to date, so the serials read below are a fair starting point.
    frame_drawn();
    engine::Label* hint = arena->flight_hint_label();
    ASSERT_TRUE(hint->is_visible());
    // An item's serial changes when it is drawn anew, so an equal serial later means its kept
    // picture was used.
    const uint64_t shade = backdrop->shade()->drawing_serial();
    const uint64_t painting = backdrop->flight_layer()->drawing_serial();
    uint64_t hint_serial = hint->drawing_serial();
    engine::Color hint_colour = hint->theme_color(engine::ThemeColor::FONT_COLOR, {});
    int colour_changes = 0;
    int hint_draws = 0;
    // Each frame adds at most one to either count, comparing with the frame before and not with
    // the first. A hint that changes colour may be redrawn for it, but a frame with the same
    // colour has no reason to be.
    for (int i = 0; i < 90; ++i) {
        frame_drawn();
        const engine::Color colour = hint->theme_color(engine::ThemeColor::FONT_COLOR, {});
        colour_changes += colour == hint_colour ? 0 : 1;
        hint_draws += hint->drawing_serial() == hint_serial ? 0 : 1;
        hint_colour = colour;
        hint_serial = hint->drawing_serial();
    }
    // A change of phase would switch paintings and make the comparisons below meaningless, so the
    // flight has to be still going on.
    ASSERT_EQ(arena->get_phase_name(), "FLIGHT");
    EXPECT_EQ(backdrop->shade()->drawing_serial(), shade);
    EXPECT_EQ(backdrop->flight_layer()->drawing_serial(), painting);
    EXPECT_EQ(hint_draws, colour_changes);

    // Idle and in play both show the in-run painting, so the difference at this pixel near the
    // right edge comes from the shade over it. The red, green and blue sums have to differ by more
    // than 60, which is well beyond rounding.
    backdrop->reset_jump();
    renderer->draw_tree(*tree);
    EXPECT_NE(backdrop->shade()->drawing_serial(), shade);
    EXPECT_FALSE(backdrop->shade()->gameplay());
    const engine::Color idle = renderer->read_pixels()->get_pixel(700, 640);
    backdrop->begin_run();
    renderer->draw_tree(*tree);
    const engine::Color playing = renderer->read_pixels()->get_pixel(700, 640);
    EXPECT_LT(idle.r8() + idle.g8() + idle.b8() + 60, playing.r8() + playing.g8() + playing.b8());
}

// The kept pictures of the hill (the in-run painting reaches past the view, clipped to it)
// and of the steady labels come out as the same frames drawn item by item, within the
// rounding of blends.
TEST_F(SkiJumpPictureTest, KeptPicturesMatchDrawingItemByItemOnTheInRunAndInTheAir) {
    auto kept = engine::Renderer::create_software(720, 1280, text_server);
    auto plain = engine::Renderer::create_software(720, 1280, text_server);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(plain, nullptr);
    // Both renderers draw the same tree; this one gives the reference by drawing each item afresh.
    plain->set_retained_drawing(false);
    // Returns the largest difference in any 8-bit colour channel over the whole view. No game
    // frame is stepped between the two drawings, so they show the same moment.
    const auto largest_step = [&](const std::string& name) {
        backdrop->set_jump_state(arena->get_phase_name(), arena->distance_m(),
                                 arena->run_in_progress());
        // The second frame of a still subtree makes its picture, the third draws from it.
        for (int i = 0; i < 3; ++i) {
            kept->draw_tree(*tree);
        }
        // Without this check the comparison could pass for the wrong reason, with nothing copied
        // and two plain drawings compared.
        EXPECT_GT(kept->last_retained_copies(), 0u) << name;
        plain->draw_tree(*tree);
        auto a = kept->read_pixels();
        auto b = plain->read_pixels();
        EXPECT_TRUE(a->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/" + name + ".png").ok);
        int largest = 0;
        for (int y = 0; y < 1280; ++y) {
            for (int x = 0; x < 720; ++x) {
                const engine::Color p = a->get_pixel(x, y);
                const engine::Color q = b->get_pixel(x, y);
                largest = std::max({largest, std::abs(p.r8() - q.r8()), std::abs(p.g8() - q.g8()),
                                    std::abs(p.b8() - q.b8())});
            }
        }
        return largest;
    };
    // No tap is made for the take-off here. The wait for FLIGHT relies on the arena going on by
    // itself, as the quality of the jump does not matter to this comparison.
    backdrop->begin_run();
    start();
    run_to_round_ms(325);
    tap();
    run_to_round_ms(1500);
    EXPECT_LE(largest_step("ski_jump_kept_run_in"), 3);
    ASSERT_TRUE(run_until_phase("FLIGHT"));
    frames(90);
    EXPECT_LE(largest_step("ski_jump_kept_balance"), 3);
}

// The same sprite is drawn three times but only one warning may come, so a missing file does not
// fill the log at frame rate.
TEST(TintedSprite, AMissingImageDrawsNothingAndIsLoggedOnce) {
    engine::ManualClock clock;
    engine::SceneTree tree(clock);
    tree.add_service(std::make_unique<engine::TextureLibrary>(engine::Paths::default_data_dir()));
    auto* sprite = tree.root()->make_child<TintedSprite>("Sprite", "assets/ski_jump/none.png");
    std::vector<std::string> warnings;
    // The logger is shared by the whole program and this sink refers to a local list, so it is
    // taken off again before the list goes out of scope.
    engine::Logger::instance().set_sink([&warnings](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Warn) {
            warnings.emplace_back(m);
        }
    });
    for (int i = 0; i < 3; ++i) {
        engine::Canvas canvas;
        sprite->draw(canvas);
        EXPECT_TRUE(canvas.empty());
    }
    // A sprite whose image exists is drawn with the sink still in place. It shows that the library
    // can find files, so the empty canvases above come from the missing image, and that a good
    // sprite adds no warning.
    auto* present =
        tree.root()->make_child<TintedSprite>("Present", std::string(SkiJumper::TOP_SPRITE_PATH));
    engine::Canvas canvas;
    present->draw(canvas);
    engine::Logger::instance().set_sink({});
    EXPECT_FALSE(canvas.empty());
    // ASSERT, because the next line reads the first element.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("assets/ski_jump/none.png"), std::string::npos);
}

}  // namespace
}  // namespace zenvar::test
