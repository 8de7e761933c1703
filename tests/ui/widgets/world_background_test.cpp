/*
 * Checks a sky whose look depends on altitude, at three levels: the static region table and its
 * blending, the live node, and rendered pictures. Setting an altitude moves the target and
 * announces a new region at once, while the drawn altitude eases after it frame by frame. Tests of
 * signals can therefore read results immediately, whereas tests of pictures must let the sky
 * settle first. Further tests cover when the node asks to be redrawn and that its decorations come
 * out the same from a fixed seed.
 */
#include "src/ui/widgets/world_background.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "src/services/text_keys.h"
#include "tests/engine/ui/ui_test_support.h"

namespace zenvar {
namespace {

using engine::Color;

// Each start belongs to its own region: 119.9 is still the first and 120 the second. Altitudes
// below the first start fall back to the first region, and the last one has no upper end.
TEST(WorldBackgroundRegions, AnAltitudeBelongsToTheLastRegionStartingAtOrBelowIt) {
    const struct {
        double altitude_m;
        const char* region;
    } cases[] = {
        {-40, "OPEN SKY"},   {0, "OPEN SKY"},         {119.9, "OPEN SKY"},     {120, "CLOUD SEA"},
        {339, "CLOUD SEA"},  {340, "GOLDEN HEIGHTS"}, {679, "GOLDEN HEIGHTS"}, {680, "NIGHT SKY"},
        {1149, "NIGHT SKY"}, {1150, "STRATOSPHERE"},  {1849, "STRATOSPHERE"},  {1850, "ORBIT"},
        {2999, "ORBIT"},     {3000, "THE UNKNOWN"},   {1e7, "THE UNKNOWN"},
    };
    for (const auto& c : cases) {
        const int index = WorldBackground::region_index_at(c.altitude_m);
        EXPECT_EQ(WorldBackground::ALTITUDE_REGIONS[index].name, c.region) << c.altitude_m;
    }
}

TEST(WorldBackgroundRegions, EveryRegionNameHasItsBannerTextKey) {
    const auto keys = registered_text_keys();
    for (const AltitudeRegion& region : WorldBackground::ALTITUDE_REGIONS) {
        // "CLOUD SEA" becomes "REGION_CLOUD_SEA". Renaming or adding a region without registering
        // its key fails here.
        std::string key = "REGION_" + std::string(region.name);
        std::replace(key.begin(), key.end(), ' ', '_');
        const bool registered =
            std::any_of(keys.begin(), keys.end(), [&](const TextKey& k) { return k.key == key; });
        EXPECT_TRUE(registered) << key;
    }
}

TEST(WorldBackgroundRegions, EachRegionBlendsInBelowItsStartAndShowsUnmixedAfterwards) {
    // The sky turns into region n between (start - transition) and start.
    const double spans[][2] = {{25, 120},   {190, 340},   {460, 680},
                               {850, 1150}, {1430, 1850}, {2480, 3000}};
    const auto& rows = WorldBackground::ALTITUDE_REGIONS;
    // Region 0 has nothing below it to blend from, so row n - 1 of the spans belongs to region n.
    // Each span begins above the previous region's start, so no more than two rows mix at any
    // altitude.
    for (int n = 1; n < 7; ++n) {
        const double from = spans[n - 1][0];
        const double to = spans[n - 1][1];
        const SkyLook before = WorldBackground::look_at(from);
        EXPECT_DOUBLE_EQ(before.clouds, rows[n - 1].clouds) << n;
        EXPECT_TRUE(before.top.is_equal_approx(rows[n - 1].top)) << n;
        const SkyLook arrived = WorldBackground::look_at(to);
        EXPECT_DOUBLE_EQ(arrived.stars, rows[n].stars) << n;
        EXPECT_TRUE(arrived.bottom.is_equal_approx(rows[n].bottom)) << n;
        // A quarter of the way in, smoothstep gives 3/16 - 2/64 = 0.15625.
        const SkyLook quarter = WorldBackground::look_at(from + (to - from) * 0.25);
        // Weight 0.15625 instead of 0.25 tells a smoothstep from a straight blend.
        EXPECT_NEAR(quarter.horizon,
                    rows[n - 1].horizon + (rows[n].horizon - rows[n - 1].horizon) * 0.15625, 1e-12)
            << n;
        EXPECT_NEAR(quarter.sun, rows[n - 1].sun + (rows[n].sun - rows[n - 1].sun) * 0.15625, 1e-12)
            << n;
    }
}

TEST(WorldBackgroundRegions, BlendValuesAtChosenAltitudes) {
    // Halfway into the cloud sea: the mean of the first two rows.
    const SkyLook half = WorldBackground::look_at(72.5);
    EXPECT_NEAR(half.clouds, 0.61, 1e-12);
    EXPECT_NEAR(half.sun, 0.9, 1e-12);
    // Channels are stored from 0 to 1, so they are scaled up to compare with the table's hex
    // values.
    EXPECT_NEAR(half.top.r * 255.0, (0x24 + 0x37) / 2.0, 0.01);
    EXPECT_NEAR(half.bottom.g * 255.0, (0xD8 + 0xF1) / 2.0, 0.01);
    // Three quarters of the way into the night sky (460..680): 27/16 - 54/64 = 0.84375.
    const SkyLook night = WorldBackground::look_at(625);
    // Stars come to 0.78875 here, and the aurora below to 0.151875, as the region before has none.
    EXPECT_NEAR(night.stars, 0.08 + (0.92 - 0.08) * 0.84375, 1e-12);
    EXPECT_NEAR(night.aurora, 0.18 * 0.84375, 1e-12);
    // Above the last start the look no longer changes.
    const SkyLook top = WorldBackground::look_at(3000);
    const SkyLook far = WorldBackground::look_at(250000);
    EXPECT_EQ(top.top, far.top);
    EXPECT_EQ(top.dust, far.dust);
    EXPECT_DOUBLE_EQ(far.aurora, 1.0);
}

class WorldBackgroundTest : public engine::test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        sky = add<WorldBackground>();
        // Connected before the first layout and the first altitude, so an unwanted early
        // announcement would be recorded too.
        sky->region_changed.connect([this](std::string name) { announced.push_back(name); });
        layout();
    }

    // Long enough for the shown altitude to reach its target.
    void settle() { tree.step(30.0); }

    WorldBackground* sky = nullptr;
    std::vector<std::string> announced;
};

TEST_F(WorldBackgroundTest, AnnouncesOnlyTheRegionArrivedAtAndOnlyOnAChange) {
    // The starting region is known without having been announced.
    EXPECT_EQ(sky->get_region_name(), "OPEN SKY");
    sky->set_altitude(0);
    sky->set_altitude(50);
    sky->set_altitude(119);
    EXPECT_TRUE(announced.empty());
    // The start itself already counts as arrival; 200 lies in the same region and adds nothing.
    sky->set_altitude(120);
    sky->set_altitude(200);
    EXPECT_EQ(announced, std::vector<std::string>({"CLOUD SEA"}));
    // Falling back is a change too.
    sky->set_altitude(-30);
    // A negative altitude is stored as 0.
    EXPECT_EQ(sky->target_altitude_m(), 0.0);
    // A quick start jumps over the cloud sea without announcing it.
    sky->set_altitude(500);
    EXPECT_EQ(announced, std::vector<std::string>({"CLOUD SEA", "OPEN SKY", "GOLDEN HEIGHTS"}));
    EXPECT_EQ(sky->get_region_name(), "GOLDEN HEIGHTS");
    sky->set_altitude(9000);
    EXPECT_EQ(announced.back(), "THE UNKNOWN");
    // The jump to 9000 passes three regions but adds a single entry.
    EXPECT_EQ(announced.size(), 4u);
}

TEST_F(WorldBackgroundTest, ResetAndFramesNeverAnnounce) {
    sky->set_altitude(700);
    // Drops the announcement made by the climb to 700, so that only later ones count.
    announced.clear();
    // In 90 frames, 1.5 seconds, the drawn altitude reaches about 681 m and so passes the starts
    // at 120, 340 and 680. None of these crossings may announce anything.
    for (int i = 0; i < 90; ++i) {
        frame();
    }
    sky->reset_altitude();
    EXPECT_EQ(sky->get_region_name(), "OPEN SKY");
    // A reset puts the drawn altitude at 0 at once instead of easing down.
    EXPECT_EQ(sky->shown_altitude_m(), 0.0);
    EXPECT_EQ(sky->target_altitude_m(), 0.0);
    EXPECT_TRUE(sky->is_redraw_queued());
    // Would announce if the reset had left the old region remembered.
    sky->set_altitude(0);
    frame();
    EXPECT_TRUE(announced.empty());
}

TEST_F(WorldBackgroundTest, TheDrawnAltitudeEasesTowardTheTargetIndependentOfFrameRate) {
    sky->set_altitude(500);
    EXPECT_EQ(sky->region_index(), 2);  // the signal side follows the target at once
    EXPECT_EQ(sky->shown_altitude_m(), 0.0);
    frame();
    // One frame of 1/60 s covers about 3.9 % of the distance, 19.6 m.
    EXPECT_NEAR(sky->shown_altitude_m(), 500.0 * (1.0 - std::exp(-2.4 / 60.0)), 1e-9);
    for (int i = 1; i < 60; ++i) {
        frame();
    }
    const double after_one_second = sky->shown_altitude_m();
    // Sixty factors of exp(-2.4 / 60) multiply to exp(-2.4), which gives about 454.6 m after one
    // second.
    EXPECT_NEAR(after_one_second, 500.0 * (1.0 - std::exp(-2.4)), 1e-6);

    // Outside the tree and stepped by hand: 20 steps of 0.05 s are the same second, so the result
    // has to match the 60 shorter frames.
    WorldBackground other;
    other.set_altitude(500);
    for (int i = 0; i < 20; ++i) {
        other.process(0.05);
    }
    EXPECT_NEAR(other.shown_altitude_m(), after_one_second, 1e-6);

    // Within about two seconds the sky has nearly reached 500 m.
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    // After two seconds 500 * (1 - exp(-4.8)) is about 495.9. The upper check rules out
    // overshooting.
    EXPECT_GT(sky->shown_altitude_m(), 495.0);
    EXPECT_LE(sky->shown_altitude_m(), 500.0);
}

// A sky at rest is drawn once and kept; it is drawn again while the altitude eases and, at
// rest, only where twinkling stars or the aurora move with the clock.
TEST_F(WorldBackgroundTest, RedrawsOnlyWhileTheSkyMoves) {
    // 150 m lies between the start of the cloud sea and the next blend at 190 m, so it shows that
    // region unmixed. 400 m is still below the blend into the night sky, yet its few stars already
    // move.
    const struct {
        int64_t altitude_m;
        bool moves_at_rest;
    } cases[] = {{0, false}, {150, false}, {400, true}, {700, true}, {1900, true}, {3100, true}};
    for (const auto& c : cases) {
        sky->set_altitude(c.altitude_m);
        settle();
        EXPECT_EQ(sky->shown_altitude_m(), static_cast<double>(c.altitude_m))
            << "comes to rest exactly at " << c.altitude_m;
        for (int i = 0; i < 3; ++i) {
            // Marks the sky as drawn, so a redraw found after the frame was asked for during that
            // frame.
            sky->mark_drawn(1.0);
            frame();
            EXPECT_EQ(sky->is_redraw_queued(), c.moves_at_rest) << c.altitude_m << " frame " << i;
        }
    }
    // The sky comes down from 3100 m and is still far from its target after three frames. At rest
    // at 100 m it would not ask to be redrawn.
    sky->set_altitude(100);
    for (int i = 0; i < 3; ++i) {
        sky->mark_drawn(1.0);
        frame();
        EXPECT_TRUE(sky->is_redraw_queued()) << "easing down to 100 m, frame " << i;
    }
}

// Its clouds reach past the screen, yet a sky at rest is kept as one picture of the screen.
TEST_F(WorldBackgroundTest, ASkyAtRestIsDrawnFromItsKeptPicture) {
    auto renderer = engine::Renderer::create_software(720, 1280, text);
    ASSERT_NE(renderer, nullptr);
    sky->set_altitude(150);
    settle();
    for (int i = 0; i < 3; ++i) {
        frame();
        renderer->draw_tree(tree);
    }
    // Looks at the last of the three frames: no triangles, just one copy of the kept picture.
    EXPECT_EQ(renderer->last_triangle_count(), 0u);
    EXPECT_EQ(renderer->last_retained_copies(), 1u);
}

TEST(WorldBackgroundDecorations, FixedSeedGivesTheSameFieldsDrawnInOrder) {
    const WorldBackground a;
    const WorldBackground b;
    ASSERT_EQ(a.stars().size(), 72u);
    ASSERT_EQ(a.clouds().size(), 15u);
    ASSERT_EQ(a.dust_motes().size(), 34u);
    // Replays the same seed and must draw in the same order: three values for each star, then each
    // cloud, then each mote. An extra or moved draw shifts every value after it, so the
    // comparisons can be exact.
    engine::Rng rng(104729);
    for (size_t j = 0; j < a.stars().size(); ++j) {
        const auto& s = a.stars()[j];
        EXPECT_EQ(s.x, rng.randf_range(0.0, 1.0));
        EXPECT_EQ(s.y, rng.randf_range(0.0, 1.0));
        EXPECT_EQ(s.radius_px, rng.randf_range(0.8, 2.8));
        EXPECT_EQ(s.x, b.stars()[j].x);
        EXPECT_EQ(s.radius_px, b.stars()[j].radius_px);
    }
    for (const auto& c : a.clouds()) {
        // Clouds may start a tenth of the width outside either edge.
        EXPECT_EQ(c.x, rng.randf_range(-0.1, 1.1));
        EXPECT_EQ(c.y, rng.randf_range(0.0, 1.0));
        EXPECT_EQ(c.scale, rng.randf_range(0.65, 1.5));
    }
    for (const auto& d : a.dust_motes()) {
        EXPECT_EQ(d.x, rng.randf_range(0.0, 1.0));
        EXPECT_EQ(d.y, rng.randf_range(0.0, 1.0));
        EXPECT_EQ(d.length, rng.randf_range(1.0, 4.0));
    }
}

TEST_F(WorldBackgroundTest, NothingIsDrawnOnAZeroSizedViewport) {
    ui->set_viewport_size({0, 0});
    layout();
    engine::Canvas canvas;
    sky->draw(canvas);
    EXPECT_TRUE(canvas.empty());
}

// The largest difference of the three channels, not their sum; alpha is ignored.
int distance(const Color& a, const Color& b) {
    return std::max(
        {std::abs(a.r8() - b.r8()), std::abs(a.g8() - b.g8()), std::abs(a.b8() - b.b8())});
}

TEST_F(WorldBackgroundTest, ScreenshotOfEveryRegion) {
    auto renderer = engine::Renderer::create_software(720, 1280, text);
    ASSERT_NE(renderer, nullptr);
    // Fractions of the 720 x 1280 picture, which give pixel (547, 230) once cut to whole numbers.
    const engine::Vector2 sun_at_ground{0.76 * 720, 0.18 * 1280};
    for (const AltitudeRegion& region : WorldBackground::ALTITUDE_REGIONS) {
        // Drawn a little inside each region, past its blend-in span.
        const int64_t altitude = static_cast<int64_t>(region.start_m) + 20;
        sky->reset_altitude();
        sky->set_altitude(altitude);
        // The picture is compared with the look at the target, so the drawn altitude has to have
        // arrived there.
        settle();
        renderer->draw_tree(tree);
        auto image = renderer->read_pixels();
        ASSERT_NE(image, nullptr);
        std::string name(region.name);
        std::replace(name.begin(), name.end(), ' ', '_');
        image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/sky_" + name + ".png");

        const SkyLook look = WorldBackground::look_at(static_cast<double>(altitude));
        // The top band is the blended top colour (stars and lanes aside, hence the tolerance).
        EXPECT_LE(distance(image->get_pixel(100, 3), look.top), 14) << name;
        EXPECT_LE(distance(image->get_pixel(100, 1276), look.bottom), 24) << name;
        const Color sun_spot =
            image->get_pixel(static_cast<int>(sun_at_ground.x), static_cast<int>(sun_at_ground.y));
        // The two regions between 0 and 680 m are left out of the sun check.
        if (region.start_m == 0) {
            EXPECT_GT(sun_spot.r8(), 230) << "the sun stands at the upper right at 0 m";
        } else if (region.start_m >= 680) {
            EXPECT_LT(sun_spot.r8(), 150) << "no sun from the night sky on: " << name;
        }
    }
}

}  // namespace
}  // namespace zenvar
