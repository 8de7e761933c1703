// A practice sprint through the program's runner and an input script. The sprint is not
// offered by the hub, so it is started the way the main controller starts any run; from there
// the script taps a jump and drags a lane change, a scripted runner takes the rest of the
// course, and the run ends on the result card with the completion time and the new best,
// which the records file keeps. Screenshots go to the test artifacts.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app_options.h"
#include "engine/app/app_runner.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/paths.h"
#include "engine/net/http_client.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "src/data/product_names.h"
#include "src/gameplay/main.h"
#include "src/services/record_service.h"
#include "src/sprint/sprint_arena.h"
#include "src/sprint/sprint_background.h"
#include "src/sprint/sprint_player.h"
#include "src/sprint/sprint_run_manager.h"
#include "src/sprint/sprint_session.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/ui_format.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/fixtures/headless_game.h"
#include "tests/sprint/sprint_pilot.h"

namespace zenvar::test {
namespace {

const std::string ARTIFACTS = ZENVAR_TEST_ARTIFACTS;

// Frames of the script, in rising order. ZONE_FRAME is 920, 13 seconds after the start at 60
// frames a second; LAST_FRAME is 2540, 40 seconds after it; HOME_FRAME is 2550 and HOME_SHOT 2570.
constexpr int64_t HUB_FRAME = 130;
constexpr int64_t START_FRAME = 140;
constexpr int64_t TAP_DOWN = 150;
constexpr int64_t JUMP_SEEN = 160;
constexpr int64_t DRAG_DOWN = 200;
constexpr int64_t DRAG_UP = 230;
constexpr int64_t COURSE_FRAME = 330;
constexpr int64_t ZONE_FRAME = START_FRAME + 60 * 13;
constexpr int64_t LAST_FRAME = START_FRAME + 60 * 40;
// The result card's Home, as its button reports it.
constexpr int64_t HOME_FRAME = LAST_FRAME + 10;
constexpr int64_t HOME_SHOT = HOME_FRAME + 20;

// Cuts the coordinates to whole pixels, so 360.0 and 700.0 become "360 700" in the script.
std::string xy(engine::Vector2 p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

TEST(SprintHeadless, APracticeSprintFromItsStartToTheResultCard) {
    engine::test::TempDir dir;
    std::ostringstream script;
    const auto shot = [&](int64_t frame, const std::string& name) {
        script << frame << " screenshot " << ARTIFACTS << "/" << name << "\n";
    };
    shot(HUB_FRAME, "sprint_e2e_hub.png");
    const engine::Vector2 tap_at{360.0, 700.0};
    // Pressed and released at one point two frames apart, which makes it a tap and not a drag.
    script << TAP_DOWN << " touch_down 0 " << xy(tap_at) << "\n"
           << TAP_DOWN + 2 << " touch_up 0 " << xy(tap_at) << "\n";
    // A finger dragged 100 px to the left: the runner's target moves 112 px left.
    script << DRAG_DOWN << " touch_down 0 500 1000\n"
           << DRAG_DOWN + 5 << " touch_move 0 450 1000\n"
           << DRAG_DOWN + 10 << " touch_move 0 400 1000\n"
           << DRAG_UP << " touch_up 0 400 1000\n";
    shot(COURSE_FRAME, "sprint_e2e_course.png");
    shot(ZONE_FRAME, "sprint_e2e_velocity_straight.png");
    shot(LAST_FRAME, "sprint_e2e_result.png");
    shot(HOME_SHOT, "sprint_e2e_home.png");
    // Quits one frame after the last screenshot, so that picture is asked for before the program
    // ends.
    script << HOME_SHOT + 1 << " quit\n";
    const std::string script_path = dir.file("play.txt");
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before the runner is created.
    std::ofstream(script_path) << script.str();

    std::vector<std::string> errors;
    // The sink holds a reference to the local list, so it has to be taken out of the logger again
    // before this test returns.
    engine::Logger::instance().set_sink([&errors](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Error) {
            errors.emplace_back(m);
        }
    });
    const std::string user_dir = dir.file("user");
    engine::AppOptions options;
    options.headless = true;
    options.user_data_dir = user_dir;
    options.script_path = script_path;
    engine::HttpClient http;
    engine::AppRunner runner(options, PRODUCT_NAMES);
    // Stays null until the factory has run; the handlers below capture it by reference and so see
    // the value filled in later.
    Main* main = nullptr;
    // Looking up a frame that was not recorded adds an empty optional, which equals no screen, so
    // a run that ends early fails the checks below.
    std::map<int64_t, std::optional<ScreenId>> screens;
    std::vector<engine::Json> results;
    std::vector<std::string> zones;
    bool jumped_on_tap = false;
    double target_after_drag = 0.0;
    auto factory = headless_game_factory(http, &main);
    // The handlers are connected before the scene is handed over, so they are in place from the
    // first frame. They refer to locals of this test, which outlive the call to run().
    runner.set_scene_factory([&](engine::AppContext& context) -> std::unique_ptr<engine::Node> {
        std::unique_ptr<engine::Node> scene = factory(context);
        engine::SceneTree* tree = &context.tree;
        auto* sprint = static_cast<Main*>(scene.get())->session_as<SprintSession>();
        tree->frame_started.connect([&, tree, sprint] {
            // Turns the tree's count into the frame numbers used above: at count 142 this is
            // START_FRAME. The physics handler below subtracts one, not two.
            const auto frame = static_cast<int64_t>(tree->frame_count()) - 2;
            // Connected in the first frame, long before the start at frame 140, so no zone of the
            // run is missed.
            if (tree->frame_count() == 1) {
                sprint->background()->zone_changed.connect(
                    [&zones](const std::string& z) { zones.push_back(z); });
            }
            if (frame == START_FRAME) {
                // Only the mode code picks the sprint here. The result below shows that such a
                // start runs the default course and is not official.
                main->start_run(-1, "", engine::Json{{"modeCode", "SPRINT"}});
            }
            if (frame == HOME_FRAME) {
                main->game_ui()->home_pressed.emit();
            }
            // Read after the start and Home steps above, so a screen they change at once is
            // already in this frame's entry.
            screens[frame] = main->top_screen();
            if (frame == JUMP_SEEN) {
                jumped_on_tap = sprint->arena()->player()->jumping();
            }
            if (frame == DRAG_UP) {
                // 112 px for a drag of 100 px is a factor of 1.12, so the target should have gone
                // from 360 to 248 by now.
                target_after_drag = sprint->arena()->player()->target_x();
            }
        });
        tree->physics_frame.connect([tree, sprint] {
            const auto frame = static_cast<int64_t>(tree->frame_count()) - 1;
            // The pilot waits until the drag is over; steering earlier would spoil the jump and
            // target checks, which must come from the touches alone. Once the arena is no longer
            // active it is left alone.
            if (frame > DRAG_UP && sprint->arena()->active()) {
                run_the_course(*sprint->arena());
            }
        });
        // Keeps every result, so a sprint that finished twice would show in the count.
        sprint->run_manager()->run_finished.connect(
            [&results](const RunResult& r) { results.push_back(r.to_json()); });
        return scene;
    });
    const int code = runner.run();
    engine::Logger::instance().set_sink({});

    EXPECT_EQ(code, 0) << runner.error();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(screens[HUB_FRAME], ScreenId::WorldHub);
    EXPECT_EQ(screens[COURSE_FRAME], ScreenId::Hud);
    EXPECT_EQ(screens[ZONE_FRAME], ScreenId::Hud);
    EXPECT_EQ(screens[LAST_FRAME], ScreenId::GameOver);
    EXPECT_EQ(screens[HOME_SHOT], ScreenId::Home) << "the sprint's own event home";
    EXPECT_TRUE(jumped_on_tap);
    EXPECT_NEAR(target_after_drag, 360.0 - 112.0, 1e-6);
    EXPECT_EQ(zones, (std::vector<std::string>{"VELOCITY STRAIGHT", "NEON CHICANE", "FINAL RUSH"}));

    // Stops the test here if there is no result, because the first one is read next.
    ASSERT_EQ(results.size(), 1u) << "one sprint, to the finish line";
    const engine::Json& r = results[0];
    EXPECT_EQ(r["mode_code"], "SPRINT");
    EXPECT_EQ(r["seed"], SprintArena::DEFAULT_COURSE_SEED);
    EXPECT_EQ(r["completed"], true);
    EXPECT_EQ(r["official"], false);
    EXPECT_FALSE(r.contains("submission"));
    const int64_t time_ms = engine::get_int(r, "completion_ms");
    // A time under 38 s also fits the schedule: the result card is looked for 40 s after the
    // start.
    EXPECT_GT(time_ms, 28000);
    EXPECT_LT(time_ms, 38000);
    // The user folder is new and holds no earlier record, so the first completed time is both the
    // best and a new record.
    EXPECT_EQ(r["personal_best_ms"], time_ms);
    EXPECT_EQ(r["is_new_record"], true);
    const std::string shown =
        main->game_ui()->screen_as<ResultCardScreen>()->height_label()->text();
    EXPECT_EQ(shown, format_record_value(RecordUnit::MILLISECONDS, time_ms));

    engine::ManualClock clock;
    // A second service on the same user folder has to load the record from what was saved, so this
    // checks the file and not the value held by the running program.
    RecordService stored(engine::Paths(user_dir, engine::Paths::default_data_dir()), &clock);
    stored.start();
    EXPECT_EQ(stored.get_personal_best("SPRINT"), time_ms);
}

}  // namespace
}  // namespace zenvar::test
