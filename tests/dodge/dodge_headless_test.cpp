// A practice dodge through the program's runner and an input script: the world hub, the
// dodge's card, its home, the practice guide, a drag of the craft, a flight that outlives the
// first zone, the hit and the result card with the survival time and the new best, which the
// records file keeps. Screenshots go to the test artifacts.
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
#include "engine/ui/accept_dialog.h"
#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "src/app/main_scene.h"
#include "src/data/product_names.h"
#include "src/dodge/dodge_background.h"
#include "src/dodge/dodge_run_manager.h"
#include "src/dodge/dodge_session.h"
#include "src/gameplay/main.h"
#include "src/services/record_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/screens/world_hub_screen.h"
#include "src/ui/ui_format.h"
#include "tests/dodge/dodge_test_support.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/fixtures/headless_game.h"

namespace zenvar::test {
namespace {

const std::string ARTIFACTS = ZENVAR_TEST_ARTIFACTS;

// Script frames of the run, in rising order. Each tap lasts two frames, so the steps need at least
// that distance plus the time a screen takes to appear.
constexpr int64_t HUB_FRAME = 130;
constexpr int64_t CARD_TAP = 140;
constexpr int64_t HOME_FRAME = 165;
constexpr int64_t PRACTICE_TAP = 170;
constexpr int64_t GUIDE_OK_TAP = 190;
constexpr int64_t DRAG_DOWN = 200;
constexpr int64_t DRAG_UP = 230;
constexpr int64_t FIELD_FRAME = 600;
// The scripted pilot flies from the end of the drag until here, then lets go.
constexpr int64_t PILOT_LAST_FRAME = 200 + 60 * 24;
// Frame 1460, 21 s after the drag begins at 60 frames a second. The second zone starts at 18 s,
// which leaves a margin of about three seconds.
constexpr int64_t ZONE_FRAME = 200 + 60 * 21;
// Leaves the unsteered craft 12 s to be hit and the result card to come up.
constexpr int64_t LAST_FRAME = PILOT_LAST_FRAME + 60 * 12;

engine::AppOptions headless_options(const std::string& user_dir) {
    engine::AppOptions options;
    options.headless = true;
    options.user_data_dir = user_dir;
    return options;
}

// Cuts the fractions off, so the script receives whole pixels.
std::string xy(engine::Vector2 p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

TEST(DodgeHeadless, APracticeDodgeFromTheHubToTheResultCard) {
    engine::test::TempDir dir;
    // The tap positions come from a separate probe run instead of fixed coordinates, so a layout
    // change need not break the script. The probe has its own user directory; a record left by it
    // cannot spoil the new best expected below.
    const EventPracticeTaps at =
        find_event_practice_taps(headless_options(dir.file("probe")), "DODGE");
    std::ostringstream script;
    // Press and release are two frames apart, so the program sees them in different frames.
    const auto tap = [&](int64_t frame, engine::Vector2 p) {
        script << frame << " touch_down 0 " << xy(p) << "\n"
               << frame + 2 << " touch_up 0 " << xy(p) << "\n";
    };
    const auto shot = [&](int64_t frame, const std::string& name) {
        script << frame << " screenshot " << ARTIFACTS << "/" << name << "\n";
    };
    shot(HUB_FRAME, "dodge_e2e_hub.png");
    tap(CARD_TAP, at.card);
    shot(HOME_FRAME, "dodge_e2e_home.png");
    tap(PRACTICE_TAP, at.practice);
    tap(GUIDE_OK_TAP, at.guide_ok);
    // A finger anywhere, dragged 100 px to the left: the craft is pulled 108 px left.
    script << DRAG_DOWN << " touch_down 0 500 1000\n"
           << DRAG_DOWN + 5 << " touch_move 0 450 1000\n"
           << DRAG_DOWN + 10 << " touch_move 0 400 1000\n"
           << DRAG_UP << " touch_up 0 400 1000\n";
    shot(FIELD_FRAME, "dodge_e2e_field.png");
    shot(ZONE_FRAME, "dodge_e2e_danger_border.png");
    shot(LAST_FRAME, "dodge_e2e_result.png");
    // One frame after the last screenshot, so the picture is requested before the program ends.
    script << LAST_FRAME + 1 << " quit\n";
    const std::string script_path = dir.file("play.txt");
    // The temporary stream closes at the end of this statement, which puts the whole script on
    // disk before the runner opens it.
    std::ofstream(script_path) << script.str();

    std::vector<std::string> errors;
    // The logger is shared by the whole process and the sink refers to a local vector, so the sink
    // has to be replaced before this test returns.
    engine::Logger::instance().set_sink([&errors](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Error) {
            errors.emplace_back(m);
        }
    });
    const std::string user_dir = dir.file("user");
    engine::AppOptions options = headless_options(user_dir);
    options.script_path = script_path;
    engine::HttpClient http;
    engine::AppRunner runner(options, PRODUCT_NAMES);
    Main* main = nullptr;
    std::map<int64_t, std::optional<ScreenId>> screens;
    std::vector<engine::Json> results;
    std::vector<std::string> zones;
    double craft_x_after_drag = 0.0;
    auto factory = headless_game_factory(http, &main);
    runner.set_scene_factory([&](engine::AppContext& context) -> std::unique_ptr<engine::Node> {
        std::unique_ptr<engine::Node> scene = factory(context);
        engine::SceneTree* tree = &context.tree;
        // The cast is unchecked and relies on the factory's root node being a Main.
        auto* dodge = static_cast<Main*>(scene.get())->session_as<DodgeSession>();
        // Tree and dodge are captured by value because they are locals of the factory, which
        // returns long before the signal fires. The rest is captured by reference and lives in the
        // test body until the runner is done.
        tree->frame_started.connect([&, tree, dodge] {
            // The count is already 1 when the first frame starts. At that moment the scene still
            // shows the result of the frame before, so this offset is one larger than in the
            // physics hook.
            const auto frame = static_cast<int64_t>(tree->frame_count()) - 2;
            if (tree->frame_count() == 1) {
                // The session builds its backdrop at start-up.
                dodge->background()->zone_changed.connect(
                    [&zones](const std::string& z) { zones.push_back(z); });
            }
            screens[frame] = main->top_screen();
            // Read before the pilot takes over, which waits for a later frame, so the value is the
            // work of the drag alone.
            if (frame == DRAG_UP) {
                craft_x_after_drag = dodge->arena()->player()->target_position().x;
            }
        });
        // Between the drag and the pilot's last frame the scripted pilot steers, as a finger
        // would between ticks.
        tree->physics_frame.connect([tree, dodge] {
            const auto frame = static_cast<int64_t>(tree->frame_count()) - 1;
            // The check on active() keeps the pilot from steering a craft that was already hit.
            if (frame > DRAG_UP && frame < PILOT_LAST_FRAME && dodge->arena()->active()) {
                steer_evasively(*dodge->arena());
            }
        });
        // Kept as JSON, so the checks below can also ask which keys are absent.
        dodge->run_manager()->run_finished.connect(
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
    // A frame that never ran yields an empty optional from the map, which fails the comparison
    // instead of reading garbage.
    EXPECT_EQ(screens[HUB_FRAME], ScreenId::WorldHub);
    EXPECT_EQ(screens[HOME_FRAME], ScreenId::Home);
    EXPECT_EQ(screens[FIELD_FRAME], ScreenId::Hud);
    EXPECT_EQ(screens[ZONE_FRAME], ScreenId::Hud) << "the pilot outlives the first zone";
    EXPECT_EQ(screens[LAST_FRAME], ScreenId::GameOver);
    // The craft starts in the middle, at 360, and the drag of 100 px counts 1.08 times.
    EXPECT_NEAR(craft_x_after_drag, 360.0 - 108.0, 1e-6);
    EXPECT_EQ(zones, std::vector<std::string>{"DANGER BORDER"});

    ASSERT_EQ(results.size(), 1u) << "one flight, ended by a hit";
    const engine::Json& r = results[0];
    EXPECT_EQ(r["mode_code"], "DODGE");
    EXPECT_EQ(r["official"], false);
    // A practice flight is unofficial and carries nothing to submit.
    EXPECT_FALSE(r.contains("submission"));
    const int64_t survival = engine::get_int(r, "survival_ms");
    // The pilot steers until 24 s after frame 200, so a shorter time would mean it was hit while
    // steering.
    EXPECT_GT(survival, 24000);
    // The user directory starts out empty, so the first flight must be the best.
    EXPECT_EQ(r["personal_best_ms"], survival);
    EXPECT_EQ(r["is_new_record"], true);
    const std::string shown =
        main->game_ui()->screen_as<ResultCardScreen>()->height_label()->text();
    // Searches for the time within the label, which may hold other text around it.
    EXPECT_NE(shown.find(format_survival_time(survival)), std::string::npos) << shown;

    engine::ManualClock clock;
    // A second service reads the same directory from scratch, which proves that the best time
    // reached the disk and not just the running program's memory.
    RecordService stored(engine::Paths(user_dir, engine::Paths::default_data_dir()), &clock);
    stored.start();
    EXPECT_EQ(stored.get_personal_best("DODGE"), survival);
}

}  // namespace
}  // namespace zenvar::test
