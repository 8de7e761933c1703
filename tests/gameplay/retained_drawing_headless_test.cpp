// The program's headless screenshots with kept pictures of still subtrees and with the
// project setting that turns them off: the world hub, the climb's home and a climb in play
// must come out the same either way, within the rounding of blends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app_options.h"
#include "engine/app/app_runner.h"
#include "engine/net/http_client.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/confirmation_dialog.h"
#include "src/data/product_names.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/fixtures/headless_game.h"

namespace zenvar::test {
namespace {

const std::string ARTIFACTS = ZENVAR_TEST_ARTIFACTS;
constexpr int TOLERANCE = 3;
constexpr int64_t HUB_FRAME = 130;
constexpr int64_t CARD_TAP = 140;
constexpr int64_t HOME_FRAME = 175;
constexpr int64_t PRACTICE_TAP = 180;
constexpr int64_t GUIDE_OK_TAP = 200;
constexpr int64_t PLAY_FRAME = 290;
const char* const SHOTS[] = {"hub", "home", "play"};

std::string xy(engine::Vector2 p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

struct Run {
    bool kept_pictures_used = false;
};

Run play(const engine::test::TempDir& dir, const EventPracticeTaps& at, bool retained) {
    const std::string tag = retained ? "kept" : "plain";
    std::ostringstream script;
    const auto tap = [&](int64_t frame, engine::Vector2 p) {
        script << frame << " touch_down 0 " << xy(p) << "\n"
               << frame + 2 << " touch_up 0 " << xy(p) << "\n";
    };
    const int64_t frames[] = {HUB_FRAME, HOME_FRAME, PLAY_FRAME};
    tap(CARD_TAP, at.card);
    tap(PRACTICE_TAP, at.practice);
    tap(GUIDE_OK_TAP, at.guide_ok);
    // The runner draws only the frames it takes pictures of: two frames before each shot let
    // the still parts of the screen be kept and then drawn from what was kept.
    for (size_t i = 0; i < std::size(SHOTS); ++i) {
        for (int64_t before = 2; before >= 1; --before) {
            script << frames[i] - before << " screenshot " << dir.file("before.png") << "\n";
        }
        script << frames[i] << " screenshot " << ARTIFACTS << "/retained_drawing_" << SHOTS[i]
               << "_" << tag << ".png\n";
    }
    script << PLAY_FRAME + 1 << " quit\n";
    engine::AppOptions options;
    options.headless = true;
    options.user_data_dir = dir.file("user_" + tag);
    options.script_path = dir.write("play_" + tag + ".txt", script.str());
    options.settings_path =
        dir.write("settings_" + tag + ".json",
                  std::string("{\"") + engine::AppRunner::RETAINED_DRAWING_SETTING.data() +
                      "\": " + (retained ? "true" : "false") + "}");
    engine::HttpClient http;
    engine::AppRunner runner(options, PRODUCT_NAMES);
    Main* main = nullptr;
    Run run;
    auto factory = headless_game_factory(http, &main);
    runner.set_scene_factory([&](engine::AppContext& context) {
        context.tree.frame_drawn.connect([&runner, &run] {
            const engine::Renderer* renderer = runner.renderer();
            run.kept_pictures_used = run.kept_pictures_used ||
                                     (renderer != nullptr && renderer->last_retained_copies() > 0);
        });
        return factory(context);
    });
    EXPECT_EQ(runner.run(), 0);
    return run;
}

TEST(RetainedDrawingHeadless, ScreenshotsAreTheSameWithKeptPicturesOnAndOff) {
    engine::test::TempDir dir;
    engine::AppOptions probe;
    probe.headless = true;
    probe.user_data_dir = dir.file("probe");
    const EventPracticeTaps at = find_event_practice_taps(probe, "UP");
    EXPECT_TRUE(play(dir, at, true).kept_pictures_used);
    EXPECT_FALSE(play(dir, at, false).kept_pictures_used);
    for (const char* shot : SHOTS) {
        const std::string base = ARTIFACTS + "/retained_drawing_" + shot;
        auto kept = engine::Texture::load(base + "_kept.png");
        auto plain = engine::Texture::load(base + "_plain.png");
        ASSERT_TRUE(kept && plain) << shot;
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
        EXPECT_LE(worst, TOLERANCE) << shot;
    }
}

}  // namespace
}  // namespace zenvar::test
