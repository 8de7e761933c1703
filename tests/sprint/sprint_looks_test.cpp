// The sprint's looks and sounds: the runner's skins, halos and medal, the speed trail's
// styles, the backdrop's zones, the tones, screenshots of the course in play, and the still
// layers the renderer keeps while the course runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/render/node2d.h"
#include "engine/render/renderer.h"
#include "engine/render/text_server.h"
#include "engine/render/texture.h"
#include "src/sprint/sprint_arena.h"
#include "src/sprint/sprint_background.h"
#include "src/sprint/sprint_crowd.h"
#include "src/sprint/sprint_feedback_audio.h"
#include "src/sprint/sprint_obstacle.h"
#include "src/sprint/sprint_player.h"
#include "src/sprint/sprint_runner_visual.h"
#include "src/sprint/sprint_speed_trail.h"
#include "src/sprint/sprint_stadium.h"
#include "src/sprint/sprint_track.h"
#include "src/sprint/sprint_track_marks.h"
#include "tests/player/figure_render_support.h"
#include "tests/sprint/sprint_pilot.h"
#include "tests/sprint/sprint_test_support.h"

namespace zenvar::test {
namespace {

using engine::Color;
using engine::Json;
using engine::Vector2;

// Runs a table of loadouts and rewards through apply_cosmetics and compares all the looks that
// follow from them. Every case states every expected value, so a change in one look that disturbs
// another is caught.
TEST(SprintRunnerLooks, SkinColoursCrownsAndHalos) {
    struct Case {
        const char* what;
        Json loadout;
        Json rewards;
        Color body;
        Color accent;
        bool medal;
        Color medal_colour;
        // Zero means no rank halo. In the country rank, 1 stands for the champion's title, as the
        // case with countryChampionActive shows.
        int world_rank;
        int country_rank;
    };
    const Color default_crown = SprintRunnerVisual::DEFAULT_CROWN;
    // Colours may come without '#' and in three digits, each of which is doubled: "abc" becomes
    // aabbcc. "red" and the five digits of "#12345" are not colours, so the body and accent each
    // fall back to their own default.
    const Case cases[] = {
        {"nothing equipped", Json::object(), Json::object(), rgb_hex(0x45e6c8), rgb_hex(0xf4fbff),
         false, default_crown, 0, 0},
        {"the standard skin takes the loadout's colours",
         {{"skin", "sprint_skin_standard"}, {"bodyColor", "#102030"}, {"accentColor", "abc"}},
         Json::object(),
         rgb_hex(0x102030),
         rgb_hex(0xaabbcc),
         false,
         default_crown,
         0,
         0},
        {"a fixed skin keeps its colours",
         {{"skin", "sprint_skin_velocity"}, {"bodyColor", "#102030"}, {"accentColor", "#ffffff"}},
         Json::object(),
         rgb_hex(0x146b79),
         rgb_hex(0x66fff1),
         false,
         default_crown,
         0,
         0},
        {"an invalid colour falls back to the key's default",
         {{"bodyColor", "red"}, {"accentColor", "#12345"}},
         Json::object(),
         rgb_hex(0x45e6c8),
         rgb_hex(0xf4fbff),
         false,
         default_crown,
         0,
         0},
        {"a crown shows the medal in its colour",
         {{"crown", "crown_silver"}, {"crownColor", "#C0C8D0"}},
         Json::object(),
         rgb_hex(0x45e6c8),
         rgb_hex(0xf4fbff),
         true,
         rgb_hex(0xc0c8d0),
         0,
         0},
        {"the king's medal is gold whatever the crown colour",
         {{"crown", "crown_silver"}, {"crownColor", "#C0C8D0"}},
         {{"worldKingActive", true}},
         rgb_hex(0x45e6c8),
         rgb_hex(0xf4fbff),
         true,
         rgb_hex(0xffd45e),
         0,
         0},
        {"world rank 2 and a country title",
         Json::object(),
         {{"worldRank2Active", true}, {"countryChampionActive", true}},
         rgb_hex(0x45e6c8),
         rgb_hex(0xf4fbff),
         false,
         default_crown,
         2,
         1},
        {"country rank 3",
         Json::object(),
         {{"countryRank3Active", true}},
         rgb_hex(0x45e6c8),
         rgb_hex(0xf4fbff),
         false,
         default_crown,
         0,
         3},
    };
    for (const Case& c : cases) {
        // A new visual for each case, so no colour, medal or rank is carried over from the case
        // before.
        SprintRunnerVisual visual;
        visual.apply_cosmetics(c.loadout, c.rewards);
        EXPECT_TRUE(near_rgb(visual.body_color(), c.body, 1)) << c.what;
        EXPECT_TRUE(near_rgb(visual.accent_color(), c.accent, 1)) << c.what;
        EXPECT_EQ(visual.shows_medal(), c.medal) << c.what;
        EXPECT_TRUE(near_rgb(visual.medal_color(), c.medal_colour, 1)) << c.what;
        EXPECT_EQ(visual.world_rank(), c.world_rank) << c.what;
        EXPECT_EQ(visual.country_rank(), c.country_rank) << c.what;
    }
    SprintRunnerVisual king;
    king.apply_cosmetics({{"crown", "crown_world_king"}});
    EXPECT_TRUE(king.world_king()) << "the king's crown makes the king";
}

TEST(SprintRunnerLooks, AStumbleFlashesAndFadesOnlyWhileTheRunnerMoves) {
    SprintRunnerVisual visual;
    visual.flash_stumble(1.35);
    // The weaker second stumble must not lower the 1.35 left by the first.
    visual.flash_stumble(1.0);
    EXPECT_DOUBLE_EQ(visual.stumble_strength(), 1.35) << "the stronger stays";
    // The last argument is the time step. In a tenth of a second the strength falls by 0.28, from
    // 1.35 to 1.07, while the stride moves on by 10.2 * 0.1 * 0.82 = 0.8364.
    visual.set_motion(10.2, 0.0, 0.0, 0.1);
    EXPECT_NEAR(visual.stumble_flash(), 0.65, 1e-12);
    EXPECT_NEAR(visual.stumble_strength(), 1.07, 1e-12);
    EXPECT_NEAR(visual.stride_phase(), 10.2 * 0.1 * 0.82, 1e-12);
    // A whole second is longer than the flash lasts, and it must stop at exactly zero and not go
    // below. The sideways value of 5000 is far too large on purpose, to push the lean against its
    // limit.
    visual.set_motion(10.2, 0.0, 5000.0, 1.0);
    EXPECT_EQ(visual.stumble_flash(), 0.0);
    EXPECT_DOUBLE_EQ(visual.rotation(), SprintRunnerVisual::MAX_LEAN) << "the lean is held";
}

TEST(SprintSpeedTrailLooks, StyleColourAndSparkles) {
    SprintSpeedTrail trail;
    trail.set_speed(10.2);
    EXPECT_NEAR(trail.length(), 39.34, 1e-9);
    // The end colour has eight digits here; the last two are its alpha, and the first six are the
    // colour compared below.
    trail.apply_cosmetics({{"trail", "sprint_trail_blaze_neon"}, {"trailEndColor", "#102030FF"}});
    EXPECT_TRUE(trail.draws_sparkles()) << "neon adds sparkles to the flame tongues";
    EXPECT_TRUE(near_rgb(trail.drawn_color(), rgb_hex(0x102030), 1));
    // The same unreadable colour is given twice: with the king's flag the trail falls back to
    // gold, without it to the usual teal. This loadout names no trail, so the sparkles seen here
    // come from the flag and not from the neon trail set before.
    trail.apply_cosmetics({{"trailEndColor", "not a colour"}}, true);
    EXPECT_TRUE(trail.draws_sparkles()) << "the king's sparkles";
    EXPECT_TRUE(near_rgb(trail.drawn_color(), rgb_hex(0xffd45e), 1));
    trail.apply_cosmetics({{"trailEndColor", "not a colour"}});
    // Each call replaces the earlier look completely: neither the neon style nor the king's
    // sparkles remain.
    EXPECT_FALSE(trail.draws_sparkles());
    EXPECT_TRUE(near_rgb(trail.drawn_color(), rgb_hex(0x62f5dd), 1));
    trail.process(1.0);
    EXPECT_EQ(trail.phase(), 0.0) << "still while inactive";
    trail.set_active(true);
    trail.process(0.1);
    // The speed of 10.2 set at the top has survived the changes of look: 0.1 * (8 + 3.57) = 1.157.
    EXPECT_NEAR(trail.phase(), 0.1 * (8.0 + 0.35 * 10.2), 1e-12);
}

TEST(SprintBackdrop, ZonesAreAnnouncedOnceEachAndResetSilently) {
    SprintBackground background;
    std::vector<std::string> zones;
    background.zone_changed.connect([&](const std::string& z) { zones.push_back(z); });
    // Two runs on one backdrop: the second has to announce all its zones again, while the reset
    // between them adds nothing to the list.
    for (int run = 0; run < 2; ++run) {
        background.reset_progress();
        background.set_progress(-5.0);
        // A progress below zero is held at zero.
        EXPECT_EQ(background.progress_m(), 0.0);
        // The opening stretch is zone 0 right up to 120 m, and entering it is not announced.
        for (double p : {60.0, 119.9}) {
            background.set_progress(p);
            EXPECT_EQ(background.zone_index(), 0) << p;
        }
        // Steps of 0.17 m are what a runner at 10.2 m/s covers in a sixtieth of a second. Each
        // zone therefore gets hundreds of calls, of which only the first may announce it.
        for (double p = 120.0; p <= 360.0; p += 0.17) {
            background.set_progress(p);
        }
    }
    const std::vector<std::string> one_run = {"VELOCITY STRAIGHT", "NEON CHICANE", "FINAL RUSH"};
    std::vector<std::string> two_runs = one_run;
    two_runs.insert(two_runs.end(), one_run.begin(), one_run.end());
    EXPECT_EQ(zones, two_runs);
    // A zone includes its own starting distance, so exactly 120 m already belongs to zone 1 and
    // 320 m to zone 3.
    EXPECT_EQ(SprintBackground::zone_index_at(120.0), 1);
    EXPECT_EQ(SprintBackground::zone_index_at(320.0), 3);
}

TEST(SprintTones, SampleCountsAndTheRecipe) {
    using Cue = SprintFeedbackAudio::Cue;
    struct Case {
        Cue cue;
        // At 22050 samples a second, 2646 samples last 0.12 s, 1764 last 0.08 s and 4851 last 0.22
        // s.
        int samples;
        double volume_db;
    };
    for (const Case& c : {Case{Cue::Stumble, 2646, -13.0}, Case{Cue::Jump, 1764, -17.0},
                          Case{Cue::Finish, 4851, -12.0}}) {
        const SprintFeedbackAudio::Tone& tone = SprintFeedbackAudio::tone_of(c.cue);
        const std::vector<int16_t> samples = SprintFeedbackAudio::synthesize(tone);
        // Has to hold before the samples are read, since the last index below comes from the
        // expected count.
        ASSERT_EQ(static_cast<int>(samples.size()), c.samples) << tone.player_name;
        EXPECT_EQ(tone.volume_db, c.volume_db);
        // Covers both ends, the middle and two early samples. The first is zero because the sine
        // starts there, and the last shows that the fade runs to the end of the tone.
        for (int i : {0, 1, 37, c.samples / 2, c.samples - 1}) {
            // A sine with a straight fade from full to nearly nothing, at 0.45 of full scale.
            // Halfway through, the fade is 0.5, so a sample can be at most 0.5 * 0.45 * 32767, cut
            // to 7372.
            const double value =
                std::sin(2.0 * std::numbers::pi * tone.frequency_hz * i / 22050.0) *
                (1.0 - static_cast<double>(i) / c.samples) * 0.45;
            // The value is cut towards zero, not rounded, so a synthesizer that rounded would be
            // off by one on many samples.
            EXPECT_EQ(samples[static_cast<size_t>(i)],
                      static_cast<int16_t>(std::trunc(value * 32767.0)))
                << tone.player_name << " sample " << i;
        }
    }
    engine::ManualClock clock;
    engine::SceneTree tree{clock};
    // The audio service is in the tree before the node that plays through it is made. The null
    // output lets the test run without a sound device.
    tree.add_service(std::make_unique<engine::AudioServer>(engine::AudioServer::Output::Null));
    auto* audio = tree.root()->make_child<SprintFeedbackAudio>();
    ASSERT_NE(audio->player(Cue::Finish)->stream(), nullptr);
    // As many frames as samples, so the stream has a single channel.
    EXPECT_EQ(audio->player(Cue::Finish)->stream()->frame_count(), 4851u);
    EXPECT_EQ(audio->player(Cue::Jump)->volume_db(), -17.0);
    audio->play_jump();
    EXPECT_TRUE(audio->player(Cue::Jump)->is_playing());
}

// Screenshots of the course in play over the backdrop, with the text service for the label.
class SprintScreenshots : public SprintArenaFixture {
  protected:
    // The backdrop joins the root before the base set-up runs, so that whatever the base adds is
    // drawn over it. If the fonts fail to load, the set-up stops and the test body is not run.
    void SetUp() override {
        auto* text = tree.add_service(
            std::make_unique<engine::TextServer>(engine::TextServer::default_fonts_dir()));
        ASSERT_TRUE(text->load().ok);
        background = tree.root()->make_child<SprintBackground>();
        background->set_size(VIEWPORT);
        SprintArenaFixture::SetUp();
    }
    // Drawn at scale 1, so the pixel positions read in these tests are the same numbers as the
    // scene's own coordinates.
    std::shared_ptr<engine::Texture> shot(const std::string& name) {
        return render_logical(*tree.root(), 720, 1280, 1, name, Color::BLACK);
    }
    SprintBackground* background = nullptr;
};

TEST_F(SprintScreenshots, TheCourseInPlayInEachZone) {
    arena->apply_online_profile({{"skin", "sprint_skin_neon"}, {"trail", "sprint_trail_blaze"}},
                                {{"worldRank3Active", true}});
    arena->start_run(SprintArena::DEFAULT_COURSE_SEED, VIEWPORT);
    // The wide hurdle at 52 m cued, with the block before it passed.
    while (arena->obstacles()[2]->course_distance_m() - arena->progress_m() > 9.0) {
        // The order matters: the pilot acts on the present state, the tick moves the run on, and
        // only then is the backdrop given the new progress. This test passes the progress on
        // itself.
        run_the_course(*arena);
        tick();
        background->set_progress(arena->progress_m());
    }
    EXPECT_EQ(arena->cue_kind(), "WIDE_HURDLE");
    auto start = shot("sprint_course_start_arena");
    ASSERT_TRUE(start);
    // The jump line is drawn in its cued amber at the side of the track.
    const Color line = start->get_pixel(120, static_cast<int>(arena->get_jump_line_y()));
    // Amber has much more red than blue; a difference of over 80 rules out the blue tones of the
    // track.
    EXPECT_GT(line.r8(), line.b8() + 80);
    // The track floor reaches 210 px below the ground line; the backdrop's track lies below.
    EXPECT_TRUE(near_rgb(start->get_pixel(250, 1200), rgb_hex(0x091a31), 12));
    EXPECT_TRUE(near_rgb(start->get_pixel(250, 1270), rgb_hex(0x16243f), 6));

    // The first name is empty because zone 0 already has its picture above and the loop starts at
    // 1.
    const char* names[] = {"", "sprint_course_velocity_straight", "sprint_course_neon_chicane",
                           "sprint_course_final_rush"};
    for (int zone = 1; zone < 4; ++zone) {
        while (background->zone_index() < zone) {
            run_the_course(*arena);
            tick();
            background->set_progress(arena->progress_m());
        }
        ticks(20);
        // ticks() moves the arena but not the backdrop, so the progress is handed over once more
        // before the picture.
        background->set_progress(arena->progress_m());
        auto image = shot(names[zone]);
        ASSERT_TRUE(image);
        // A pixel in the top left corner shows the zone's base colour, which tells the zones
        // apart.
        EXPECT_TRUE(near_rgb(image->get_pixel(4, 4), SprintBackground::ZONES[zone].base, 3))
            << names[zone];
    }
    // The finish band: white and dark squares across the track near the runner.
    while (arena->active() && arena->progress_m() < 352.0) {
        // Checking active() as well keeps the loop from running on if the run ends before 352 m.
        run_the_course(*arena);
        tick();
    }
    auto finish = shot("sprint_course_finish_band");
    // The course is drawn at 7.2 px per metre above the running line, so with 8 m left the finish
    // is 57.6 px above the runner.
    const int band_y =
        static_cast<int>(arena->running_line_y() - 7.2 * (360.0 - arena->progress_m()));
    // The squares start at x 78 and are 47 px wide. Adding 24 reaches the middle of the first, at
    // x 102, and another 47 the middle of its dark neighbour, at x 149.
    EXPECT_TRUE(near_rgb(finish->get_pixel(78 + 24, band_y), Color::WHITE, 10));
    EXPECT_TRUE(near_rgb(finish->get_pixel(78 + 47 + 24, band_y), rgb_hex(0x142343), 10));
}

TEST_F(SprintScreenshots, AHitObstacleFadesButAGatesOpenLaneDoesNot) {
    arena->start_run(SprintArena::DEFAULT_COURSE_SEED, VIEWPORT);
    // The standing runner hits the gate at index 5, open in lane 2.
    while (!arena->obstacles()[5]->hit()) {
        tick();
    }
    // Bring the hit gate back into view: judged, faded, drawn as if 20 m ahead.
    SprintObstacle& gate = *arena->obstacles()[5];
    // Twenty metres at 7.2 px each put the gate 144 px above the running line. Position, scale and
    // visibility are all set by hand, because the gate has already gone past the runner.
    gate.set_position({360.0, arena->running_line_y() - 20.0 * 7.2});
    gate.set_scale({1.0, 1.0});
    gate.set_visible(true);
    arena->stop();
    auto image = shot("sprint_gate_hit");
    ASSERT_TRUE(image);
    const int y = static_cast<int>(gate.position().y);
    // Lane middles are 160 px apart around x 360. The closed panel is read at x 250, 50 px right
    // of the middle of lane 0, and the arch at x 520, the middle of the open lane 2.
    const Color closed = image->get_pixel(360 - 160 + 50, y - 20);
    const Color open_arch = image->get_pixel(360 + 160, y - 34);
    EXPECT_LT(closed.r8(), 170) << "the closed panel is faded";
    EXPECT_TRUE(near_rgb(open_arch, rgb_hex(0x65f0c2), 60)) << "the open arch keeps its green";
}

// Gives the largest difference in red, green or blue at any pixel; alpha is not compared. An
// average would hide a small wrong patch, but here one bad pixel decides. The size is taken from
// the first picture, so the second must be at least as large.
int max_difference(const engine::Texture& a, const engine::Texture& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.get_pixel(x, y), q = b.get_pixel(x, y);
            worst = std::max({worst, std::abs(p.r8() - q.r8()), std::abs(p.g8() - q.g8()),
                              std::abs(p.b8() - q.b8())});
        }
    }
    return worst;
}

// Drawn every frame by one renderer, as the game does: the stadium (sky, stand, its track) and
// the course's track are drawn once and then copied from the renderer's kept pictures while
// what moves is drawn again; a new zone draws only the stadium again, and a progress that holds
// draws none of the backdrop again. The frames look as they do drawn item by item.
TEST_F(SprintScreenshots, TheStillLayersAreDrawnOnceAndKeptWhileTheCourseRuns) {
    arena->apply_online_profile({{"skin", "sprint_skin_neon"}, {"trail", "sprint_trail_neon"}},
                                {{"worldRank2Active", true}});
    arena->start_run(SprintArena::DEFAULT_COURSE_SEED, VIEWPORT);
    // One renderer serves all the frames of this test, since the kept pictures belong to it; a new
    // one for each frame would have nothing to copy.
    auto kept = engine::Renderer::create_software(720, 1280, nullptr);
    ASSERT_TRUE(kept);
    kept->set_clear_color(Color::BLACK);
    const auto frame = [&] {
        run_the_course(*arena);
        tick();
        background->set_progress(arena->progress_m());
        kept->draw_scene(*tree.root(), VIEWPORT);
    };
    // Everything is drawn for the first time here, before the serials are noted, so that first
    // drawing does not count as a change.
    frame();
    // The order is used further down: entry 0 is the stadium and entry 1 the course's track.
    const engine::CanvasItem* still[] = {background->stadium(), arena->track()};
    const engine::CanvasItem* moving[] = {background, background->crowd(), arena->track_marks()};
    std::vector<uint64_t> still_serials, moving_serials;
    for (const engine::CanvasItem* item : still) {
        // An item's serial changes when its drawing is made again, so an equal serial later means
        // that the old drawing was kept.
        still_serials.push_back(item->drawing_serial());
    }
    for (const engine::CanvasItem* item : moving) {
        moving_serials.push_back(item->drawing_serial());
    }
    // Twenty metres is well short of the second zone at 120 m, so no change of zone can explain a
    // new serial.
    while (arena->progress_m() < 20.0) {
        frame();
    }
    ASSERT_EQ(background->zone_index(), 0);
    for (size_t i = 0; i < std::size(still); ++i) {
        EXPECT_EQ(still[i]->drawing_serial(), still_serials[i]) << still[i]->name();
    }
    for (size_t i = 0; i < std::size(moving); ++i) {
        EXPECT_NE(moving[i]->drawing_serial(), moving_serials[i]) << moving[i]->name();
    }
    // The last frame must have copied at least the two still layers; equal serials alone would not
    // show that the copies were used.
    EXPECT_GE(kept->last_retained_copies(), std::size(still));
    auto kept_frame = kept->read_pixels();
    // No tick comes between the two pictures, so both show the same moment and any difference
    // comes from how they were drawn.
    auto plain_frame = shot("sprint_course_item_by_item");
    ASSERT_TRUE(kept_frame && plain_frame);
    kept_frame->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/sprint_course_kept.png");
    // A difference of up to 3 in 255 leaves room for rounding when layers are copied and blended.
    EXPECT_LE(max_difference(*kept_frame, *plain_frame), 3);

    // The backdrop enters the next zone (the course itself goes on as before).
    background->set_progress(SprintBackground::ZONES[1].start_m);
    // Drawn without a tick, so the backdrop's progress is the only thing that has changed since
    // the last frame. The stadium must get a new serial and the course's track must keep its old
    // one.
    kept->draw_scene(*tree.root(), VIEWPORT);
    EXPECT_NE(background->stadium()->drawing_serial(), still_serials[0]) << "the new zone's sky";
    EXPECT_TRUE(near_rgb(kept->read_pixels()->get_pixel(4, 4), SprintBackground::ZONES[1].base, 3));
    EXPECT_EQ(arena->track()->drawing_serial(), still_serials[1]);

    // Held at one progress (a pause, the event home), the backdrop is not drawn again at all.
    const uint64_t backdrop = background->drawing_serial();
    const uint64_t crowd = background->crowd()->drawing_serial();
    for (int i = 0; i < 3; ++i) {
        // The tree still steps, so time passes and the arena runs on. The backdrop and the crowd
        // must stay as they are because they follow progress, not time.
        tree.step(engine::SceneTree::PHYSICS_STEP_S);
        background->set_progress(SprintBackground::ZONES[1].start_m);
        kept->draw_scene(*tree.root(), VIEWPORT);
    }
    EXPECT_EQ(background->drawing_serial(), backdrop);
    EXPECT_EQ(background->crowd()->drawing_serial(), crowd);
}

TEST(SprintRunnerScreenshots, ALineUpOfLooks) {
    engine::ManualClock clock;
    engine::SceneTree tree{clock};
    auto* root = tree.root()->make_child<engine::Node2D>("Lineup");
    struct Look {
        Json loadout;
        Json rewards;
    };
    const Look looks[] = {
        {Json::object(), Json::object()},
        {{{"skin", "sprint_skin_velocity"}, {"trail", "sprint_trail_afterimage"}},
         {{"worldKingActive", true}}},
        {{{"skin", "sprint_skin_neon"}, {"trail", "sprint_trail_neon"}},
         {{"worldRank2Active", true}}},
        {{{"skin", "sprint_skin_gold"},
          {"trail", "sprint_trail_solar"},
          {"crown", "crown_bronze"},
          {"crownColor", "#d98e57"}},
         {{"countryChampionActive", true}}},
        {{{"skin", "sprint_skin_void"}, {"trail", "sprint_trail_void"}}, Json::object()},
        {{{"skin", "sprint_skin_relay"}}, {{"worldRank3Active", true}}},
        {{{"skin", "sprint_skin_blaze"}, {"trail", "sprint_trail_blaze"}}, Json::object()},
    };
    int i = 0;
    for (const Look& look : looks) {
        auto* runner = root->make_child<SprintPlayer>("Runner" + std::to_string(i));
        // The runners stand 100 px apart from x 60, so the seventh, at x 660, still fits the
        // picture's width of 720.
        runner->reset_player({60.0 + 100.0 * i, 120.0}, {720.0, 240.0});
        runner->apply_online_profile(look.loadout, look.rewards);
        runner->set_forward_speed(10.2);
        // One runner stumbles, so the picture also shows the flash.
        if (i == 5) {
            runner->stumble(1.35);
        }
        ++i;
    }
    // A few steps pass before the picture, so the runners are drawn in motion and not as they were
    // set up.
    for (int step = 0; step < 7; ++step) {
        tree.step(engine::SceneTree::PHYSICS_STEP_S);
    }
    auto image =
        render_logical(*tree.root(), 720, 240, 2, "sprint_runner_looks", rgb_hex(0x091a31));
    ASSERT_TRUE(image);
    // The king's ring in gold around the second runner.
    const Color ring = image->get_pixel(2 * 160, 2 * (120 - 8 - 39));
    // The ground colour has 40 more blue than red, so red leading by over 30 can't come from the
    // bare ground.
    EXPECT_GT(ring.r8(), ring.b8() + 30);
}

}  // namespace
}  // namespace zenvar::test
