// The main controller's start-up and the climb's frame step: fall line, official time limit,
// camera follow, world origin rebase and viewport size.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_stream_player.h"
#include "engine/render/canvas.h"
#include "engine/render/text_server.h"
#include "engine/render/texture_library.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "src/audio/gameplay_feedback_audio.h"
#include "src/data/event_table.h"
#include "src/input/mobile_input.h"
#include "src/services/online_service.h"
#include "src/tower/tower_generator.h"
#include "src/tower/tower_platform.h"
#include "src/ui/hub/mode_hub_card.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/screens/world_hub_screen.h"
#include "src/ui/widgets/country_flag.h"
#include "src/ui/widgets/mode_art_display.h"
#include "src/ui/widgets/world_background.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/gameplay/main_test_support.h"

namespace zenvar::test {
namespace {

TEST_F(MainTest, StartUpEndsOnTheWorldHubWithTheClimbActiveAndNothingPlaying) {
    start_game();
    EXPECT_EQ(main->top_screen(), ScreenId::WorldHub);
    EXPECT_TRUE(main->in_world_hub());
    EXPECT_EQ(main->active_mode_code(), "UP");
    EXPECT_EQ(main->game_ui()->active_mode_code(), "UP");
    ASSERT_NE(main->visible_backdrop(), nullptr);
    EXPECT_EQ(main->visible_backdrop()->name(), Main::HUB_BACKGROUND_NODE);
    ASSERT_NE(climb()->player(), nullptr);
    EXPECT_FALSE(climb()->player()->is_visible());
    EXPECT_FALSE(climb()->is_playing());
    EXPECT_DOUBLE_EQ(climb()->run_manager()->meters_per_pixel(), balance.meters_per_pixel);
    // The deferred online steps run at the end of the start-up frame, once each.
    EXPECT_EQ(home_refreshes, 0);
    frame();
    EXPECT_EQ(home_refreshes, 1);
    EXPECT_EQ(announcement_checks, 1);
}

// Start-up lays the hub out and masks its cards' art, so the first frame only draws it: every
// card already has the place and the art image it keeps through the first frames.
TEST_F(MainTest, StartUpLaysTheHubOutBeforeTheFirstFrame) {
    start_game();
    auto* hub = main->game_ui()->screen_as<WorldHubScreen>();
    ASSERT_NE(hub, nullptr);
    std::vector<engine::Rect2> places;
    std::vector<std::shared_ptr<engine::Texture>> art;
    for (const std::string_view code : RELEASED_EVENT_CODES) {
        const ModeHubCard* card = hub->card(code);
        ASSERT_NE(card, nullptr) << code;
        EXPECT_GT(card->size().x, 0.0) << code;
        EXPECT_GT(card->size().y, 0.0) << code;
        places.push_back(card->global_rect());
        ASSERT_TRUE(card->has_art()) << code;
        const std::shared_ptr<engine::Texture>& masked = card->art_display()->masked();
        ASSERT_NE(masked, nullptr) << code;
        // The masked image has the size the art is shown at, rounded to whole pixels: a width of
        // 300.4 would need a texture 300 wide.
        EXPECT_EQ(masked->width(), std::lround(card->art_display()->size().x)) << code;
        EXPECT_EQ(masked->height(), std::lround(card->art_display()->size().y)) << code;
        // Keeps a shared pointer and not just an address: the first texture stays alive, so one
        // made later cannot take its address and pass the pointer comparison below.
        art.push_back(masked);
    }
    frames(2);
    for (size_t i = 0; i < RELEASED_EVENT_CODES.size(); ++i) {
        const ModeHubCard* card = hub->card(RELEASED_EVENT_CODES[i]);
        EXPECT_EQ(card->global_rect(), places[i]) << RELEASED_EVENT_CODES[i];
        EXPECT_EQ(card->art_display()->masked(), art[i]) << RELEASED_EVENT_CODES[i];
    }
}

// The interface language chosen from the device becomes the process locale the server client
// sends; the packaged textures (flags, event art) are there for the screens.
TEST_F(MainTest, StartUpAppliesTheDeviceLanguageAndOffersThePackagedTextures) {
    auto* platform = tree.service<engine::PlatformServices>();
    platform->os().system_locale = "ko-KR";
    platform->os().locale = "ko-KR";
    start_game();
    EXPECT_EQ(tree.service<LocalizationService>()->active_locale(), "ko");
    EXPECT_EQ(platform->os().locale, "ko");
    auto* textures = tree.service<engine::TextureLibrary>();
    ASSERT_NE(textures, nullptr);
    EXPECT_NE(textures->get(CountryFlag::flag_texture_path("KR")), nullptr);
}

// The country comes from the system's locale; the interface language made the process locale
// (Brazilian Portuguese for "pt-PT") never decides it.
TEST_F(MainTest, TheDeviceCountryIsReadFromTheSystemLocaleNotTheInterfaceLanguage) {
    auto* platform = tree.service<engine::PlatformServices>();
    platform->os().system_locale = "pt-PT";
    platform->os().locale = "pt-PT";
    start_game();
    // Start-up replaces the process locale with pt_BR and leaves the system's alone. Taken from
    // the process locale, the country would come out as BR; the expected PT shows that the
    // system's was read.
    EXPECT_EQ(platform->os().locale, "pt_BR");
    EXPECT_EQ(platform->os().system_locale, "pt-PT");
    auto* online = tree.service<OnlineService>();
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(online->country_code(), "PT");
}

// The same Han characters and full-width punctuation drawn by the game's text server once the
// interface is Simplified Chinese and once it is Japanese: each language has its own forms.
TEST_F(MainTest, TheInterfaceLanguageChoosesTheGlyphFormsOfTheText) {
    start_game();
    auto* texts = tree.service<LocalizationService>();
    auto* text_server = tree.service<engine::TextServer>();
    ASSERT_NE(texts, nullptr);
    ASSERT_NE(text_server, nullptr);
    constexpr int WIDTH = 360;
    constexpr int HEIGHT = 80;
    auto draw = [&](const char* language) {
        // The language has to be set before the text is drawn, as the same characters take their
        // forms from it.
        texts->set_language(language);
        engine::Canvas canvas(text_server);
        engine::TextStyle style;
        style.size = 56;
        canvas.draw_text({0, 0}, "角直骨；：", style);
        return engine::test::render_canvas(canvas, WIDTH, HEIGHT,
                                           std::string("interface_glyphs_") + language);
    };
    const auto chinese = draw("zh_CN");
    const auto japanese = draw("ja");
    ASSERT_TRUE(chinese && japanese);
    int differing = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // Each comparison adds 1 for a pixel that differs, over 360 x 80 = 28800 pixels. More
            // than 200 must differ, so a few stray edge pixels are not enough.
            differing += chinese->get_pixel(x, y) != japanese->get_pixel(x, y);
        }
    }
    EXPECT_GT(differing, 200);
    EXPECT_EQ(text_server->language(), "ja");
}

TEST_F(MainTest, WhileTheHubShowsTheLoopFeedsNothing) {
    start_game();
    frames(30);
    EXPECT_TRUE(ghosts->advances.empty());
    // The camera marks the middle of the view, so half the view's height puts the top edge at y =
    // 0: the camera has not moved in the 30 frames.
    EXPECT_EQ(camera_y(), main->viewport_size().y / 2.0);
}

TEST_F(MainTest, TheClimberFallsOnlyStrictlyBelowTheFallLine) {
    start_game();
    start_practice();
    frame();
    // Y grows downwards, so a fall means a y greater than the line's. The line itself is tried
    // first and then 0.01 px beyond it, which pins the comparison down as strict.
    hold_climber_at({360.0, fall_line_y()});
    frame();
    EXPECT_TRUE(climb()->is_playing()) << "exactly on the line is not a fall";
    const auto* fall_sound = main->feedback_audio()->player(GameplayFeedbackAudio::Cue::ClimbFall);
    EXPECT_FALSE(fall_sound->is_playing());
    hold_climber_at({360.0, fall_line_y() + 0.01});
    frame();
    EXPECT_EQ(climb()->state(), RunState::GAME_OVER);
    EXPECT_EQ(main->top_screen(), ScreenId::GameOver);
    EXPECT_TRUE(fall_sound->is_playing());
    EXPECT_FALSE(main->mobile_input()->enabled());
}

TEST_F(MainTest, ALandingOnAPlatformSounds) {
    start_game();
    start_practice();
    const auto* bounce = main->feedback_audio()->player(GameplayFeedbackAudio::Cue::ClimbBounce);
    bool landed = false;
    climb()->player()->landed_on_platform.connect([&landed](engine::Node*) { landed = true; });
    // Steps at most 60 frames and stops at the landing. The sound is checked before each frame, so
    // it has to start in the very frame of the landing and not earlier.
    for (int i = 0; i < 60 && !landed; ++i) {
        EXPECT_FALSE(bounce->is_playing());
        frame();
    }
    ASSERT_TRUE(landed);
    EXPECT_TRUE(bounce->is_playing());
}

TEST_F(MainTest, AtTheOfficialTimeLimitTheRunEndsWithoutFeedingMovingOrFallTest) {
    start_game();
    start_official();
    frame();
    const size_t advances_before = ghosts->advances.size();
    const double camera_before = camera_y();
    // High above the follow line: a fed frame would raise the height and the camera.
    hold_climber_at({360.0, camera_before - 2000.0});
    // At least the whole limit has now passed since the start. The next frame has to end the run
    // first, so the ghost race gets no further advance and the camera stays where it was.
    clock.advance_ms(RunManager::OFFICIAL_MAX_DURATION_MS);
    frame();
    EXPECT_EQ(climb()->state(), RunState::GAME_OVER);
    EXPECT_EQ(ghosts->advances.size(), advances_before);
    EXPECT_EQ(camera_y(), camera_before);
    ASSERT_EQ(verified.size(), 1u);
    // The default of -1 tells a missing height from a real one. The height is 0 although the
    // climber was put 2000 px above the camera, as that position was not fed to the run.
    EXPECT_EQ(engine::get_int(verified[0], "height_m", -1), 0);
    EXPECT_TRUE(engine::get_bool(verified[0], "officialTimeLimitReached", false));
    EXPECT_EQ(verified[0]["competition"], engine::Json({{"livePlayerRank", 7}}));
}

TEST_F(MainTest, TheCameraEasesUpTowardTheClimberAndNeverMovesDown) {
    start_game();
    start_practice();
    frame();
    const double start_camera = camera_y();
    // A larger y is lower on the screen: 300 px under the follow line asks for no rise, and the
    // camera does not go down after the climber.
    hold_climber_at({360.0, follow_line_y() + 300.0});
    frames(5);
    EXPECT_EQ(camera_y(), start_camera) << "a climber below the follow line leaves the camera";

    const double wanted_rise = 200.0;
    // The climber is put off centre as well, to show that the camera follows in height only.
    hold_climber_at({100.0, follow_line_y() - wanted_rise});
    frame();
    // The share of the distance covered in one frame. If smoothing times frame time were 0.1, the
    // weight would be 1 - exp(-0.1), about 0.095, and the camera would rise about 19 of the 200
    // px. The exponential form leaves the same remainder whether a span of time is stepped once or
    // in two halves.
    const double weight = 1.0 - std::exp(-balance.camera_smoothing * FRAME_S);
    EXPECT_NEAR(camera_y(), start_camera - wanted_rise * weight, 1e-9);
    EXPECT_EQ(main->camera()->position().x, main->viewport_size().x / 2.0);
}

TEST_F(MainTest, TheClimbHeightReachesTheHeadsUpDisplayAndTheSky) {
    start_game();
    start_practice();
    frame();
    // Metres divided by metres per pixel give pixels, subtracted because up is the smaller y. The
    // run's height is a whole number, hence the tolerance of 1 m below.
    hold_climber_at({360.0, climb()->player()->position().y - 150.0 / balance.meters_per_pixel});
    frame();
    const int64_t height_m = climb()->run_manager()->current_run_height_m();
    EXPECT_NEAR(static_cast<double>(height_m), 150.0, 1.0);
    EXPECT_EQ(climb()->world_background()->target_altitude_m(), static_cast<double>(height_m));
    EXPECT_EQ(climb()->world_background()->get_region_name(), "CLOUD SEA");
}

TEST_F(MainTest, TheGhostRaceAdvancesWithHeightAndRunClockEveryFrame) {
    start_game();
    start_official();
    hold_climber_at({360.0, follow_line_y()});
    frames(3);
    // Three frames give three advances, so starting the run feeds none by itself. The last one
    // must carry the height and the time the run has after that frame.
    ASSERT_EQ(ghosts->advances.size(), 3u);
    EXPECT_EQ(ghosts->advances.back().progress, climb()->run_manager()->current_run_height_m());
    EXPECT_EQ(ghosts->advances.back().elapsed_ms, climb()->get_elapsed_ms());
}

TEST_F(MainTest, TheGhostRacesSummaryAndOvertakesReachTheHeadsUpDisplay) {
    start_game();
    start_official();
    HudScreen* hud = main->game_ui()->screen_as<HudScreen>();
    // Emitted by hand on the ghost race, so this checks just the path to the display: the 42 has
    // to show up in the rank label.
    ghosts->competition_updated.emit({{"worldRank", 42}, {"overtakenCount", 3}});
    EXPECT_TRUE(hud->competition_panel()->is_visible());
    EXPECT_NE(hud->live_rank_label()->text().find("42"), std::string::npos);
    ghosts->target_overtaken.emit({{"rank", 41}, {"countryCode", "KR"}, {"nickname", "Mina"}});
    EXPECT_TRUE(hud->overtake_toast()->is_visible());
    EXPECT_NE(hud->overtake_toast()->text().find("Mina"), std::string::npos);
}

TEST_F(MainTest, TheOriginRebasesOnlyStrictlyBelowTheTriggerKeepingScreenAndHeight) {
    start_game();
    start_practice();
    frame();
    // The climber on the follow line keeps the camera where it is put.
    main->camera()->set_position({360.0, TowerGenerator::ORIGIN_REBASE_TRIGGER_Y_PX});
    hold_climber_at({360.0, follow_line_y()});
    frame();
    // Below the trigger means a smaller y, which is higher up the tower. Exactly on it nothing
    // shifts; the second half goes past it.
    EXPECT_EQ(camera_y(), TowerGenerator::ORIGIN_REBASE_TRIGGER_Y_PX);
    EXPECT_TRUE(ghosts->rebases.empty());

    main->camera()->set_position({360.0, -48001.0});
    hold_climber_at({360.0, follow_line_y()});
    // Places are compared relative to the camera, as the shift moves the world and the camera
    // together and the player should see no jump.
    const double on_screen_before = climb()->player()->position().y - camera_y();
    // The tower column grown up to the view there, as a climb would have left it.
    for (int i = 0; i < 50; ++i) {
        climb()->tower()->maintain(camera_y(), main->viewport_size().y);
    }
    const std::vector<TowerPlatform*> platforms = climb()->tower()->platforms();
    ASSERT_FALSE(platforms.empty());
    // The smallest y is the highest platform. Its pointer is read again after the rebase, so the
    // platform has to outlive that frame.
    const TowerPlatform* top = *std::min_element(
        platforms.begin(), platforms.end(), [](const TowerPlatform* a, const TowerPlatform* b) {
            return a->position().y < b->position().y;
        });
    const double platform_on_screen_before = top->position().y - camera_y();
    frame();
    const int64_t height_m = climb()->run_manager()->current_run_height_m();
    // -48001 + 40000 = -8001: a single shift, since a climber on the follow line adds no camera
    // movement of its own.
    EXPECT_EQ(camera_y(), -8001.0);
    EXPECT_EQ(climb()->player()->position().y - camera_y(), on_screen_before);
    EXPECT_EQ(top->position().y - camera_y(), platform_on_screen_before);
    ASSERT_EQ(ghosts->rebases.size(), 1u);
    EXPECT_EQ(ghosts->rebases[0], TowerGenerator::ORIGIN_REBASE_SHIFT_Y_PX);
    frame();
    // At -8001 the camera is no longer past the trigger, so a second frame shifts nothing and the
    // height stays. A height taken from the raw y alone would have dropped with the shift.
    EXPECT_EQ(climb()->run_manager()->current_run_height_m(), height_m);
    EXPECT_TRUE(climb()->is_playing());
    EXPECT_EQ(ghosts->rebases.size(), 1u);
    // The height goes on from where it was: ten metres more climbed are ten metres more.
    hold_climber_at({360.0, climb()->player()->position().y - 10.0 / balance.meters_per_pixel});
    frame();
    EXPECT_NEAR(static_cast<double>(climb()->run_manager()->current_run_height_m() - height_m),
                10.0, 1.0);
}

TEST(MainViewport, ASizeWithoutAreaIsTakenAs720By1280) {
    struct Case {
        engine::Vector2 measured;
        engine::Vector2 used;
    };
    // A side of zero or less gives 720 x 1280; sizes with two positive sides pass through, so the
    // taller 720 x 1560 is kept.
    const Case cases[] = {
        {{0.0, 1280.0}, {720.0, 1280.0}},   {{720.0, 0.0}, {720.0, 1280.0}},
        {{-5.0, -5.0}, {720.0, 1280.0}},    {{720.0, 1560.0}, {720.0, 1560.0}},
        {{720.0, 1280.0}, {720.0, 1280.0}},
    };
    for (const Case& c : cases) {
        const engine::Vector2 used = Main::usable_viewport_size(c.measured);
        EXPECT_EQ(used.x, c.used.x) << c.measured.x << " x " << c.measured.y;
        EXPECT_EQ(used.y, c.used.y) << c.measured.x << " x " << c.measured.y;
    }
}

TEST_F(MainTest, ATallerWindowGivesATallerViewAtTheSameWidth) {
    start_game();
    // The window's width is brought to 720, a scale of 1080 / 720 = 1.5, and the height follows:
    // 2340 / 1.5 = 1560. The resize comes after start-up, so it has to reach the running climb's
    // world too.
    viewport->set_window_size({1080.0, 2340.0});
    EXPECT_EQ(main->viewport_size().x, 720.0);
    EXPECT_EQ(main->viewport_size().y, 1560.0);
    EXPECT_EQ(climb()->player()->world_width(), 720.0);
    start_practice();
    // The start platform's line lies 170 px above the bottom of the taller view.
    const double screen_y = climb()->player()->position().y +
                            ClimbSession::SPAWN_ABOVE_PLATFORM_PX - (camera_y() - 1560.0 / 2.0);
    // With the view's top edge at camera_y() - 780, the platform's line has to come out at 1560 -
    // 170 = 1390.
    EXPECT_EQ(screen_y, 1560.0 - ClimbSession::START_LINE_ABOVE_BOTTOM_PX);
}

TEST(MainSeed, ALocalSeedIsTheTwoClocksMixedInto31Bits) {
    // The low 16 bits give 0x9ABC ^ 0x0F0F = 0x95B3, and the mask cuts off everything above bit
    // 30, which leaves 0x567895B3.
    EXPECT_EQ(Main::create_local_seed(0x1234'5678'9ABCLL, 0x0F0FLL),
              (0x1234'5678'9ABCLL ^ 0x0F0FLL) & 0x7FFFFFFF);
    // -1 has every bit set, so the mask alone yields 0x7FFFFFFF. The result must not be negative,
    // because a start with the seed -1 stands for none given.
    EXPECT_GE(Main::create_local_seed(-1, 0), 0);
    EXPECT_LE(Main::create_local_seed(-1, 0), 0x7FFFFFFF);
}

}  // namespace
}  // namespace zenvar::test
