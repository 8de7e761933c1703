/*
 * Drives the backdrop with survival times and checks what it announces, how its look blends, how
 * its shown time lags and where its stars fall. Announcements arrive through the zone_changed
 * signal, which the fixture records in order, so tests can check both the names and their number.
 * The blend is read from look_at, which needs no object; the other tests depend on the state built
 * up by earlier calls.
 */
#include "src/dodge/dodge_background.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/rng.h"

namespace zenvar {
namespace {

class DodgeBackgroundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        background.zone_changed.connect([this](const std::string& z) { zones.push_back(z); });
    }
    DodgeBackground background;
    std::vector<std::string> zones;
};

// The zone follows the target time at once and is announced once per change; a reset goes
// back to the first zone without a word.
TEST_F(DodgeBackgroundTest, ZonesAreAnnouncedOncePerChangeAndNotOnAReset) {
    // 18000 ms is the first instant of the second zone: 17999 stays silent, 18000 announces, 18500
    // repeats nothing.
    background.set_survival_time_ms(17999);
    background.set_survival_time_ms(18000);
    background.set_survival_time_ms(18500);
    EXPECT_EQ(zones, std::vector<std::string>{"DANGER BORDER"});
    background.set_survival_time_ms(17000);
    EXPECT_EQ(zones.back(), "COMBAT GRID");
    background.set_survival_time_ms(40000);
    background.reset_time();
    EXPECT_EQ(background.zone_index(), 0);
    background.set_survival_time_ms(17000);
    // The third entry came from the jump to 40000. After the reset the index is 0 again, so 17000
    // is no change.
    EXPECT_EQ(zones.size(), 3u);
    background.set_survival_time_ms(100000);
    EXPECT_EQ(zones.back(), "BLACK VECTOR") << "one jump, one announcement";
    EXPECT_EQ(zones.size(), 4u);
    background.set_survival_time_ms(-5);
    EXPECT_EQ(background.target_time_ms(), 0.0);
}

TEST_F(DodgeBackgroundTest, ThePictureDriftsIntoTheNextZoneOverFiveSeconds) {
    const DodgeZone& a = DodgeBackground::ZONES[0];
    const DodgeZone& b = DodgeBackground::ZONES[1];
    const DodgeZoneLook whole = DodgeBackground::look_at(13000);
    EXPECT_EQ(whole.top, a.top);
    EXPECT_EQ(whole.danger, 0.08);
    EXPECT_EQ(whole.night, 0.0);
    // The blend runs over the last five seconds before the border at 18000: (15500 - 13000) / 5000
    // = 0.5.
    const DodgeZoneLook half = DodgeBackground::look_at(15500);
    EXPECT_DOUBLE_EQ(half.danger, (a.danger + b.danger) / 2.0);
    EXPECT_DOUBLE_EQ(half.night, (a.night + b.night) / 2.0);
    EXPECT_NEAR(half.bottom.r, (a.bottom.r + b.bottom.r) / 2.0f, 1e-6);
    const DodgeZoneLook last = DodgeBackground::look_at(500000);
    EXPECT_EQ(last.rift, 1.0);
}

TEST_F(DodgeBackgroundTest, TheShownTimeEasesTowardTheTarget) {
    background.set_size({720.0, 1280.0});
    background.set_survival_time_ms(10000);
    background.process(0.5);
    // The gap shrinks exponentially at 2.2 per second, so half a second covers 1 - e^-1.1 = 66.7 %
    // of it, about 6671 ms.
    EXPECT_NEAR(background.shown_time_ms(), 10000.0 * (1.0 - std::exp(-1.1)), 1e-6);
}

TEST_F(DodgeBackgroundTest, DecorationsAreDrawnOnceFromTheirFixedSeed) {
    // Replays the generator up to the first star. The 34 rounds use up 102 draws made before it,
    // so adding, dropping or reordering a draw there moves the stars.
    engine::Rng rng(999983);
    for (int i = 0; i < 34; ++i) {
        rng.randf_range(0.0, 1.0);
        rng.randf_range(0.0, 1.0);
        rng.randf_range(0.7, 1.5);
    }
    const double x = rng.randf_range(0.0, 1.0);
    const double y = rng.randf_range(0.0, 1.0);
    const double size = rng.randf_range(0.7, 2.2);
    ASSERT_EQ(background.stars().size(), 46u);
    EXPECT_EQ(background.stars()[0].x, x);
    EXPECT_EQ(background.stars()[0].y, y);
    EXPECT_EQ(background.stars()[0].size, size);
}

}  // namespace
}  // namespace zenvar
