// The program's headless screenshots with kept pictures of still subtrees and with the
// project setting that turns them off: the world hub, the climb's home, its practice guide and
// a climb in play must come out the same either way, within the rounding of blends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/app/app_options.h"
#include "engine/app/app_runner.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/fixtures/headless_game.h"
#include "tests/gameplay/practice_walk_support.h"

namespace zenvar::test {
namespace {

constexpr int TOLERANCE = 3;
const std::string TEST_NAME = "retained_drawing";

// Whether any drawn frame of the walk copied kept pictures.
bool walk_uses_kept_pictures(const engine::test::TempDir& dir, const EventPracticeTaps& at,
                             bool retained) {
    engine::AppOptions options;
    options.headless = true;
    options.settings_path = retained_drawing_settings(dir, retained);
    bool used = false;
    play_practice_walk(options, dir, at, TEST_NAME, retained ? "kept" : "plain",
                       [&used](engine::AppRunner& runner) {
                           const engine::Renderer* renderer = runner.renderer();
                           used = used ||
                                  (renderer != nullptr && renderer->last_retained_copies() > 0);
                       });
    return used;
}

TEST(RetainedDrawingHeadless, ScreenshotsAreTheSameWithKeptPicturesOnAndOff) {
    engine::test::TempDir dir;
    engine::AppOptions probe;
    probe.headless = true;
    probe.user_data_dir = dir.file("probe");
    const EventPracticeTaps at = find_event_practice_taps(probe, "UP");
    EXPECT_TRUE(walk_uses_kept_pictures(dir, at, true));
    EXPECT_FALSE(walk_uses_kept_pictures(dir, at, false));
    for (const WalkShot& shot : PRACTICE_WALK_SHOTS) {
        auto kept = engine::Texture::load(walk_shot_path(TEST_NAME, "kept", shot));
        auto plain = engine::Texture::load(walk_shot_path(TEST_NAME, "plain", shot));
        ASSERT_TRUE(kept && plain) << shot.name;
        ASSERT_EQ(kept->width(), plain->width());
        ASSERT_EQ(kept->height(), plain->height());
        int worst = 0;
        for (int y = 0; y < kept->height(); ++y) {
            for (int x = 0; x < kept->width(); ++x) {
                const engine::Color p = kept->get_pixel(x, y), q = plain->get_pixel(x, y);
                worst = std::max({worst, std::abs(p.r8() - q.r8()), std::abs(p.g8() - q.g8()),
                                  std::abs(p.b8() - q.b8())});
            }
        }
        EXPECT_LE(worst, TOLERANCE) << shot.name;
    }
}

}  // namespace
}  // namespace zenvar::test
