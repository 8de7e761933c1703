#pragma once

// A walk through the program's runner from the world hub into the climb's practice run, taking
// pictures on the way, for the tests that compare how the same frames are drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/app/app_options.h"
#include "engine/app/app_runner.h"
#include "engine/net/http_client.h"
#include "engine/render/texture.h"
#include "src/data/product_names.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/fixtures/headless_game.h"

namespace zenvar::test {

struct WalkShot {
    const char* name;
    int64_t frame;
};

// The world hub, the climb's home, its practice guide over the home, a climb in play.
inline constexpr WalkShot PRACTICE_WALK_SHOTS[] = {
    {"hub", 130}, {"home", 175}, {"guide", 195}, {"play", 290}};
constexpr int64_t WALK_CARD_TAP = 140;
constexpr int64_t WALK_PRACTICE_TAP = 180;
constexpr int64_t WALK_GUIDE_OK_TAP = 200;
// The walk quits on the frame after its last shot.
constexpr int64_t PRACTICE_WALK_FRAMES = std::rbegin(PRACTICE_WALK_SHOTS)->frame + 1;

// The walk's screenshot of `shot` in run `tag`, in the test artifacts folder.
inline std::string walk_shot_path(const std::string& test, const std::string& tag,
                                  const WalkShot& shot) {
    return std::string(ZENVAR_TEST_ARTIFACTS) + "/" + test + "_" + shot.name + "_" + tag + ".png";
}

inline std::string walk_xy(engine::Vector2 p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

// Plays the walk with `options` (headless or a window, its own user data and settings) and
// writes the shots as walk_shot_path(test, tag, shot). `on_frame_drawn` runs after each drawn
// frame with the runner. Returns the runner's exit code.
inline int play_practice_walk(engine::AppOptions options, const engine::test::TempDir& dir,
                              const EventPracticeTaps& at, const std::string& test,
                              const std::string& tag,
                              const std::function<void(engine::AppRunner&)>& on_frame_drawn) {
    std::ostringstream script;
    const auto tap = [&](int64_t frame, engine::Vector2 p) {
        script << frame << " touch_down 0 " << walk_xy(p) << "\n"
               << frame + 2 << " touch_up 0 " << walk_xy(p) << "\n";
    };
    tap(WALK_CARD_TAP, at.card);
    tap(WALK_PRACTICE_TAP, at.practice);
    tap(WALK_GUIDE_OK_TAP, at.guide_ok);
    // A headless runner draws only the frames it takes pictures of: two frames before each
    // shot let the still parts of the screen be kept and then drawn from what was kept.
    for (const WalkShot& shot : PRACTICE_WALK_SHOTS) {
        for (int64_t before = 2; before >= 1; --before) {
            script << shot.frame - before << " screenshot " << dir.file("before_" + tag + ".png")
                   << "\n";
        }
        script << shot.frame << " screenshot " << walk_shot_path(test, tag, shot) << "\n";
    }
    script << PRACTICE_WALK_FRAMES << " quit\n";
    options.user_data_dir = dir.file("user_" + tag);
    options.script_path = dir.write("walk_" + tag + ".txt", script.str());
    engine::HttpClient http;
    engine::AppRunner runner(options, PRODUCT_NAMES);
    Main* main = nullptr;
    auto factory = headless_game_factory(http, &main);
    runner.set_scene_factory([&](engine::AppContext& context) {
        context.tree.frame_drawn.connect([&runner, &on_frame_drawn] { on_frame_drawn(runner); });
        return factory(context);
    });
    const int code = runner.run();
    EXPECT_EQ(code, 0) << tag << ": " << runner.error();
    return code;
}

// A settings override file for the walk that turns kept pictures on or off.
inline std::string retained_drawing_settings(const engine::test::TempDir& dir, bool retained) {
    return dir.write(std::string("settings_") + (retained ? "kept" : "plain") + ".json",
                     std::string("{\"") + engine::AppRunner::RETAINED_DRAWING_SETTING.data() +
                         "\": " + (retained ? "true" : "false") + "}");
}

}  // namespace zenvar::test
