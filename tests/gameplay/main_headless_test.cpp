// The whole game headless through the program's runner and an input script: the studio
// splash, the world hub, the climb's card, a practice climb steered until it falls, the result
// card, a retry, a second fall, home and back to the hub. Every step is checked by the screen
// that shows at its frame; screenshots go to the test artifacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
#include "src/app/main_scene.h"
#include "src/data/product_names.h"
#include "src/gameplay/climb_session.h"
#include "src/gameplay/main.h"
#include "src/gameplay/run_manager.h"
#include "src/player/player_controller.h"
#include "src/services/online_service.h"
#include "src/services/record_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/screens/world_hub_screen.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/fixtures/build_kind.h"
#include "tests/fixtures/game_server_fixture.h"
#include "tests/fixtures/headless_game.h"

namespace zenvar::test {
namespace {

// The build passes this directory in as a macro; Script::screenshot puts a slash and the file name
// after it.
const std::string ARTIFACTS = ZENVAR_TEST_ARTIFACTS;

// Where the controls the script taps lie on the 720 x 1280 view.
struct TapTargets {
    // Each point is the one control_centre gives for a control, and Script::xy later cuts it to
    // whole pixels.
    engine::Vector2 climb_card;
    engine::Vector2 practice;
    engine::Vector2 practice_guide_ok;
    engine::Vector2 retry;
    engine::Vector2 home;
    engine::Vector2 world_hub;
};

// The options both kinds of run share. Callers add what ends or feeds their run, such as a frame
// limit or a script path.
engine::AppOptions headless_options(const std::string& user_dir) {
    engine::AppOptions options;
    options.headless = true;
    options.user_data_dir = user_dir;
    return options;
}

// Brings each screen up in a game of its own and notes where its controls lie.
TapTargets find_tap_targets(const std::string& user_dir) {
    // The factory is handed this client. Locals are destroyed in reverse order, so declaring it
    // before the runner keeps it alive until the runner is gone.
    engine::HttpClient http;
    engine::AppOptions options = headless_options(user_dir);
    // One frame is enough to build the game. Everything after run() drives the screens by emitting
    // their signals, without any script.
    options.frames = 1;
    engine::AppRunner runner(options, PRODUCT_NAMES);
    Main* main = nullptr;
    // The factory fills main through this pointer while the runner builds the scene, so main may
    // only be used once run() has returned.
    runner.set_scene_factory(headless_game_factory(http, &main));
    EXPECT_EQ(runner.run(), 0);
    GameUI* ui = main->game_ui();
    TapTargets t;
    t.climb_card = control_centre(ui, ui->screen_as<WorldHubScreen>()->card("UP"));
    // The signal stands in for the tap whose place has just been measured. Each screen is brought
    // up before its own controls are asked for their centres.
    ui->mode_selected.emit("UP");
    EventHomeScreen* home = ui->screen_as<EventHomeScreen>();
    t.practice = control_centre(ui, home->practice_button());
    t.world_hub = control_centre(ui, home->world_hub_button());
    // Opens the practice guide, because its OK button is measured while the dialog is up. The
    // dialog is then hidden and the run started directly below.
    home->practice_button()->pressed.emit();
    t.practice_guide_ok = control_centre(ui, home->practice_guide_dialog()->ok_button());
    home->practice_guide_dialog()->hide();
    // The empty run id makes this a practice climb, so nothing has to be granted before it starts.
    main->start_run(7, "", {{"modeCode", "UP"}});
    main->session_as<ClimbSession>()->player()->stop();
    // y grows downwards, so this lies far below the view. The single physics step that follows is
    // what notices the fall and brings up the result card, whose buttons are measured last.
    main->session_as<ClimbSession>()->player()->set_position({360.0, 1.0e6});
    runner.tree()->step(engine::SceneTree::PHYSICS_STEP_S);
    EXPECT_EQ(main->top_screen(), ScreenId::GameOver);
    t.retry = control_centre(ui, ui->screen_as<ResultCardScreen>()->retry_button());
    t.home = control_centre(ui, ui->screen_as<ResultCardScreen>()->home_button());
    return t;
}

// One line of the input script.
class Script {
  public:
    // A tap is a press and a release two frames later by finger 0. For example, a tap at frame 140
    // on (360.5, 640.9) writes "140 touch_down 0 360 640" and "142 touch_up 0 360 640".
    Script& tap(int64_t frame, engine::Vector2 at) {
        line(frame, "touch_down 0 " + xy(at));
        line(frame + 2, "touch_up 0 " + xy(at));
        return *this;
    }
    // Holds a finger on one side of the view for `frames` frames.
    Script& hold(int64_t frame, int64_t frames, engine::Vector2 at) {
        // Finger 1 steers while taps use finger 0, so a tap placed within a hold would not lift
        // the steering finger.
        line(frame, "touch_down 1 " + xy(at));
        line(frame + frames, "touch_up 1 " + xy(at));
        return *this;
    }
    Script& screenshot(int64_t frame, const std::string& name) {
        line(frame, "screenshot " + ARTIFACTS + "/" + name);
        return *this;
    }
    // Every command passes through here and is filed under its frame, so the calls need not be
    // made in frame order. The steps return the script itself, which lets them be chained.
    Script& line(int64_t frame, const std::string& command) {
        lines_.emplace(frame, std::to_string(frame) + " " + command);
        return *this;
    }
    // Walks the commands by rising frame. The release of a hold from 210 for 180 frames therefore
    // comes out at 390, after a screenshot at 300 that was added later.
    std::string text() const {
        std::ostringstream out;
        for (const auto& [frame, l] : lines_) {
            out << l << "\n";
        }
        return out.str();
    }

  private:
    // The casts drop the fraction, so the script holds whole pixels only.
    static std::string xy(engine::Vector2 p) {
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    }
    // A multimap because several commands may share a frame; those keep the order in which they
    // were added.
    std::multimap<int64_t, std::string> lines_;
};

// Frames of the script's steps.
constexpr int64_t SPLASH_FRAME = 40;
constexpr int64_t HUB_FRAME = 130;
constexpr int64_t CARD_TAP = 140;
constexpr int64_t HOME_FRAME = 165;
constexpr int64_t PRACTICE_TAP = 170;
constexpr int64_t GUIDE_FRAME = 185;
constexpr int64_t GUIDE_OK_TAP = 190;
constexpr int64_t STEER_START = 210;
// The first hold runs from frame 210 to 390, so the climb screenshot at 300 is taken while the
// finger is still down.
constexpr int64_t STEER_FRAMES = 180;
constexpr int64_t CLIMB_FRAME = 300;
// Leaves 510 frames after the finger lifts at 390 for the climber to fall and the card to appear.
constexpr int64_t RESULT_FRAME = 900;
constexpr int64_t RETRY_TAP = 910;
constexpr int64_t SECOND_STEER_START = 930;
constexpr int64_t SECOND_CLIMB_FRAME = 960;
// The second hold ends at 1110, which leaves 490 frames for the second fall.
constexpr int64_t SECOND_RESULT_FRAME = 1600;
constexpr int64_t HOME_TAP = 1610;
constexpr int64_t SECOND_HOME_FRAME = 1640;
constexpr int64_t WORLD_HUB_TAP = 1650;
// The last command of the script. Its screen is checked one frame earlier, see the table of
// expected screens.
constexpr int64_t LAST_FRAME = 1680;

TEST(MainHeadless, APracticeClimbFromTheHubToTheResultCardAndBackThroughTheScript) {
    engine::test::TempDir dir;
    // The probe has a user directory of its own, so whatever its practice fall stores cannot reach
    // the records compared at the end.
    const TapTargets at = find_tap_targets(dir.file("probe"));

    Script script;
    // Both climbs hold the finger at x 660 on a view 720 wide, close to the right edge. Every tap
    // lands between two screenshots, so each picture shows the outcome of the tap before it.
    script.screenshot(SPLASH_FRAME, "main_e2e_splash.png")
        .screenshot(HUB_FRAME, "main_e2e_hub.png")
        .tap(CARD_TAP, at.climb_card)
        .screenshot(HOME_FRAME, "main_e2e_home.png")
        .tap(PRACTICE_TAP, at.practice)
        .screenshot(GUIDE_FRAME, "main_e2e_practice_guide.png")
        .tap(GUIDE_OK_TAP, at.practice_guide_ok)
        .hold(STEER_START, STEER_FRAMES, {660.0, 900.0})
        .screenshot(CLIMB_FRAME, "main_e2e_climb.png")
        .screenshot(RESULT_FRAME, "main_e2e_result.png")
        .tap(RETRY_TAP, at.retry)
        .hold(SECOND_STEER_START, STEER_FRAMES, {660.0, 900.0})
        .screenshot(SECOND_CLIMB_FRAME, "main_e2e_second_climb.png")
        .screenshot(SECOND_RESULT_FRAME, "main_e2e_second_result.png")
        .tap(HOME_TAP, at.home)
        .screenshot(SECOND_HOME_FRAME, "main_e2e_home_after.png")
        .tap(WORLD_HUB_TAP, at.world_hub)
        .screenshot(LAST_FRAME, "main_e2e_hub_after.png");
    const std::string script_path = dir.file("play.txt");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the runner opens it.
    std::ofstream(script_path) << script.text();

    std::vector<std::string> errors;
    // Collects error lines only. The sink holds a reference to the local list, so it has to be
    // taken out again before this test returns.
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
    std::vector<int64_t> heights_m;
    std::vector<int64_t> seeds;
    // The ready-made factory is wrapped below so that the listeners are connected before the first
    // frame runs.
    auto factory = headless_game_factory(http, &main);
    runner.set_scene_factory([&](engine::AppContext& context) -> std::unique_ptr<engine::Node> {
        std::unique_ptr<engine::Node> scene = factory(context);
        engine::SceneTree* tree = &context.tree;
        // The screen showing when each frame has run, before the next frame's input.
        tree->frame_started.connect([tree, &main, &screens] {
            // The entry for a frame is written when the next one starts. A tree count of 132 files
            // the screen under 130, the number the script uses for HUB_FRAME.
            screens[static_cast<int64_t>(tree->frame_count()) - 2] = main->top_screen();
        });
        static_cast<Main*>(scene.get())
            ->session_as<ClimbSession>()
            ->run_manager()
            ->run_finished.connect([&heights_m, &seeds](const RunResult& result) {
                // A record without a height or a seed yields -1, which a real climb would not
                // give.
                heights_m.push_back(engine::get_int(result.record, "height_m", -1));
                seeds.push_back(engine::get_int(result.record, "seed", -1));
            });
        return scene;
    });
    const int code = runner.run();
    // The logger is shared by the whole process. Left in place, the sink would write into a
    // destroyed list when a later test logs an error.
    engine::Logger::instance().set_sink({});

    EXPECT_EQ(code, 0) << runner.error();
    // The message is only built when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The script asks for ten pictures, the last one at LAST_FRAME, so the count also shows that
    // it was played to its end.
    EXPECT_EQ(runner.screenshots_written().size(), 10u);
    ASSERT_NE(main, nullptr);
    // The last row looks at LAST_FRAME - 1 because an entry needs a following frame to write it.
    const struct {
        int64_t frame;
        ScreenId screen;
        const char* step;
    } expected[] = {
        {HUB_FRAME, ScreenId::WorldHub, "after the splash"},
        {HOME_FRAME, ScreenId::Home, "after the climb's card"},
        {CLIMB_FRAME, ScreenId::Hud, "while steering"},
        {RESULT_FRAME, ScreenId::GameOver, "after the fall"},
        {SECOND_CLIMB_FRAME, ScreenId::Hud, "after retry"},
        {SECOND_RESULT_FRAME, ScreenId::GameOver, "after the second fall"},
        {SECOND_HOME_FRAME, ScreenId::Home, "after home"},
        {LAST_FRAME - 1, ScreenId::WorldHub, "after the world hub button"},
    };
    for (const auto& e : expected) {
        // Presence is asserted first, since operator[] would quietly insert an empty entry for a
        // frame that never ran.
        ASSERT_TRUE(screens.count(e.frame)) << e.step;
        EXPECT_EQ(screens[e.frame], e.screen) << e.step << " (frame " << e.frame << ")";
    }
    // Fatal, because the lines below index both climbs.
    ASSERT_EQ(heights_m.size(), 2u) << "two climbs, each ended by a fall";
    EXPECT_NE(seeds[0], seeds[1]) << "a retry climbs a new tower";
    EXPECT_TRUE(main->in_world_hub());

    // The records file keeps the better of the two climbs.
    engine::ManualClock clock;
    // A fresh service on the same user directory reads what the game wrote, so the comparison does
    // not lean on the running game's memory.
    RecordService stored(engine::Paths(user_dir, engine::Paths::default_data_dir()), &clock);
    stored.start();
    EXPECT_EQ(stored.get_personal_best("UP"), std::max(heights_m[0], heights_m[1]));
}

// Hands the reply out through a reference so that plain code can wait for it. Both references must
// stay valid for as long as the task runs.
engine::Task<void> ensure_identity_into(OnlineService& online, std::optional<Response>& out) {
    out = co_await online.ensure_identity();
}

// Starts the game of one kind of build against the loopback server and asks for an identity.
Response identity_reply_of(BuildKind kind, GameServerFixture& server) {
    engine::test::TempDir dir;
    engine::AppOptions options = headless_options(dir.file("user"));
    options.frames = 1;
    // Created inside the factory, since its options come from the context, but owned out here
    // because the loop below polls it after run() has returned.
    std::unique_ptr<engine::HttpClient> http;
    engine::AppRunner runner(options, PRODUCT_NAMES);
    runner.set_scene_factory([&](engine::AppContext& context) -> std::unique_ptr<engine::Node> {
        // The build kind and the server address are set first, because the client's options, the
        // services and the scene are all made from this context afterwards.
        play_build(context.settings, kind);
        context.settings.set("online/server_base_url", server.base_url());
        http = std::make_unique<engine::HttpClient>(game_server_http_options(context));
        add_global_services(context, *http);
        return make_main_scene(context);
    });
    EXPECT_EQ(runner.run(), 0) << runner.error();
    engine::SceneTree* tree = runner.tree();
    auto* online = tree != nullptr ? tree->service<OnlineService>() : nullptr;
    // Without a tree or the service the test gets a refusal to compare, and the failure is noted,
    // instead of a null being followed.
    if (online == nullptr) {
        ADD_FAILURE() << "no online service";
        return Response::refusal(0, "no_online_service");
    }
    std::optional<Response> reply;
    tree->spawn(ensure_identity_into(*online, reply));
    EXPECT_TRUE(pump_until(
        [&] {
            // run() has returned, so nothing else drives the client or the tree. Each pass moves
            // both until the reply is in.
            http->poll(10);
            tree->step(engine::SceneTree::PHYSICS_STEP_S);
        },
        [&] { return reply.has_value(); }));
    // If the wait gives up, the caller still receives a refusal, with an error text that names the
    // cause.
    return reply.value_or(Response::refusal(0, "no_reply"));
}

TEST(MainHeadless, ADevelopmentBuildReachesItsPlainHttpServer) {
    GameServerFixture server;
    server.route("POST", "/v1/auth/anonymous",
                 GameServerFixture::ok_json(R"({"accessToken":"t","deviceSecret":"s"})"));
    const Response reply = identity_reply_of(BuildKind::DEVELOPMENT_TEST, server);
    EXPECT_TRUE(reply.ok) << reply.error;
    // Exactly one request, so the identity is not asked for twice.
    EXPECT_EQ(server.requests_to("POST", "/v1/auth/anonymous").size(), 1u);
}

TEST(MainHeadless, AProductionReleaseNeverTalksToAPlainHttpServer) {
    GameServerFixture server;
    // The server would answer this request just as in the development test, so a refusal cannot
    // come from a missing route.
    server.route("POST", "/v1/auth/anonymous",
                 GameServerFixture::ok_json(R"({"accessToken":"t","deviceSecret":"s"})"));
    const Response reply = identity_reply_of(BuildKind::PRODUCTION_RELEASE, server);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error, "production_server_not_configured");
    // Together with the error text this shows that the refusal is made inside the game before any
    // request is sent.
    EXPECT_EQ(server.request_count(), 0u);
}

}  // namespace
}  // namespace zenvar::test
