/*
 * Runs the whole application loop inside the test process, mostly headless, and checks what it
 * leaves behind: exit code, error text, frame count, screenshots and signals. Each test fills in
 * options, builds a runner, hands it a scene factory where it needs one, and calls run, which
 * makes the scene itself once the engine services exist. The factory is therefore also the place
 * where tests look at services and connect to signals before the first frame. Files go to a
 * temporary folder that is declared before the runner and so outlives it.
 */
#include "engine/app/app_runner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_test_scene.h"
#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/input/input_router.h"
#include "engine/input/viewport.h"
#include "engine/platform/platform_services.h"
#include "engine/render/renderer.h"
#include "engine/render/text_server.h"
#include "engine/render/texture.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

constexpr ProductNames TEST_PRODUCT{.window_title = "Engine test",
                                    .program_name = "engine_test",
                                    .data_folder = "engine_test",
                                    .credentials_file = "credentials.json"};

// Notes every event that reaches gameplay and quits with a code when told.
class Probe : public Node {
  public:
    Probe() : Node("Probe") {}
    // Compares for equality, so the quit is asked for in one step only; the default of 0 switches
    // it off.
    void physics_process(double) override {
        if (quit_at_step > 0 &&
            tree()->physics_frame_count() == static_cast<uint64_t>(quit_at_step)) {
            tree()->quit(quit_code);
        }
    }
    // Stores the text of the event and not the event, so tests can compare the list after the run
    // against freshly built events.
    void unhandled_input(InputEvent& event) override { events.push_back(event.describe()); }
    std::vector<std::string> events;
    int quit_at_step = 0;
    // Becomes the exit code of the run, as the quit code test shows with 7.
    int quit_code = 0;
};

// Common start for the headless tests. The user folder lies inside the temporary one, so a run
// does not touch the real user data. The frame count stays unset: a run then lasts one frame
// without a script, and with one it goes on far enough to play it.
AppOptions headless_options(const TempDir& dir) {
    AppOptions o;
    o.headless = true;
    o.user_data_dir = dir.file("user");
    return o;
}

TEST(AppRunner, HeadlessRunWritesTheScreenshotOfItsFrame) {
    TempDir dir;
    AppOptions o = headless_options(dir);
    o.frames = 120;
    const std::string shot =
        std::string(ZENVAR_TEST_ARTIFACTS) + "/app_runner_headless_frame60.png";
    const std::string early = dir.file("frame0.png");
    // Listed out of order on purpose for the check below: the files are written as their frames
    // come up, frame 0 first.
    o.screenshots = {{60, shot}, {0, early}};
    AppRunner runner(o, TEST_PRODUCT);
    runner.set_scene_factory([](AppContext&) { return std::make_unique<EngineTestScene>(); });

    ASSERT_EQ(runner.run(), AppRunner::EXIT_CODE_OK) << runner.error();
    EXPECT_EQ(runner.frames_run(), 120);
    EXPECT_EQ(runner.screenshots_written(), (std::vector<std::string>{early, shot}));
    // A driven clock: exactly one physics step and 1/60 s a frame.
    auto* scene = dynamic_cast<EngineTestScene*>(runner.scene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->physics_steps(), 120);
    // 120 frames of 1/60 s make exactly 2 s. A clock that cut each frame to whole microseconds
    // would reach only 120 × 16666 = 1999920.
    EXPECT_EQ(runner.tree()->clock().monotonic_us(), 2000000);

    std::shared_ptr<Texture> image = Texture::load(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 720);
    EXPECT_EQ(image->height(), 1280);
    // The scene draws a white panel over a blue sky: the frame is not one flat colour.
    const Color sky = image->get_pixel(5, 5);
    const Color panel = image->get_pixel(100, 300);
    // The panel must be clearly redder than the sky in the corner; the margin leaves room for
    // small differences in rendering.
    EXPECT_GT(panel.r, sky.r + 0.3f);
    // The ball moved between frame 0 and frame 60.
    std::shared_ptr<Texture> first = Texture::load(early);
    ASSERT_TRUE(first);
    bool differs = false;
    // Samples one row at every fourth pixel, up to 180 of them, and stops at the first difference.
    for (int x = 0; x < 720 && !differs; x += 4) {
        differs = !(first->get_pixel(x, 576) == image->get_pixel(x, 576));
    }
    EXPECT_TRUE(differs);
}

TEST(AppRunner, EngineServicesAreUpBeforeTheSceneIsMade) {
    TempDir dir;
    AppOptions o = headless_options(dir);
    o.width = 1080;
    o.height = 2400;
    // The expectations sit inside the factory, so a factory that was never called would pass
    // unnoticed without this flag.
    bool checked = false;
    AppRunner runner(o, TEST_PRODUCT);
    runner.set_scene_factory([&](AppContext& ctx) -> std::unique_ptr<Node> {
        SceneTree& tree = ctx.tree;
        auto* viewport = tree.service<Viewport>();
        EXPECT_NE(viewport, nullptr);
        if (viewport != nullptr) {
            // The viewport keeps a width of 720 and lets the height follow: 1080 / 720 = 1.5, and
            // 2400 / 1.5 = 1600.
            EXPECT_EQ(viewport->size(), (Vector2{720, 1600}));
        }
        EXPECT_NE(tree.service<InputRouter>(), nullptr);
        auto* audio = tree.service<AudioServer>();
        EXPECT_NE(audio, nullptr);
        // The audio service exists in a headless run but has no device, so scenes can look it up
        // without a special case.
        EXPECT_FALSE(audio != nullptr && audio->has_device());
        EXPECT_NE(tree.service<TextServer>(), nullptr);
        EXPECT_NE(tree.service<PlatformServices>(), nullptr);
        EXPECT_EQ(ctx.paths.user_data_dir(), dir.file("user"));
        checked = true;
        // A null scene is accepted; the run still goes through its frames and ends with the OK
        // code.
        return nullptr;
    });
    EXPECT_EQ(runner.run(), AppRunner::EXIT_CODE_OK);
    EXPECT_TRUE(checked);
    // With neither a frame count nor a script, a headless run lasts a single frame.
    EXPECT_EQ(runner.frames_run(), 1);
    EXPECT_TRUE(fs::is_directory(dir.file("user")));
}

TEST(AppRunner, ScriptedInputReachesGameplayAtItsFrame) {
    TempDir dir;
    AppOptions o = headless_options(dir);
    // Each line is a frame number, a command and its arguments. The entry for frame 50 lies beyond
    // the quit at frame 9 and must leave no trace in the events.
    o.script_path = dir.write("input.txt",
                              "2 touch_down 0 100 200\n"
                              "3 touch_move 0 110 190\n"
                              "4 touch_up 0 110 190\n"
                              "5 key_down D\n"
                              "6 text ok\n"
                              "7 back\n"
                              "8 key_down Escape\n"
                              "9 quit\n"
                              "50 back\n");
    Probe* probe = nullptr;
    AppRunner runner(o, TEST_PRODUCT);
    runner.set_scene_factory([&](AppContext&) {
        auto node = std::make_unique<Probe>();
        // The runner takes ownership of the node, so the plain pointer is noted first. It stays
        // usable after the run because the runner keeps the scene.
        probe = node.get();
        return node;
    });
    ASSERT_EQ(runner.run(), AppRunner::EXIT_CODE_OK) << runner.error();
    EXPECT_EQ(runner.frames_run(), 10);  // frames 0..9: the quit frame still runs
    ASSERT_NE(probe, nullptr);
    // The drag carries the movement since the touch went down: (110, 190) less (100, 200) is (10,
    // -10). The two back events at the end come from the back command and from the Escape key,
    // which arrives as back and not as a key.
    EXPECT_EQ(probe->events,
              (std::vector<std::string>{
                  InputEvent::touch(0, {100, 200}, true).describe(),
                  InputEvent::drag(0, {110, 190}, {10, -10}).describe(),
                  InputEvent::touch(0, {110, 190}, false).describe(),
                  InputEvent::key(SDLK_d, true).describe(), InputEvent::text_input("ok").describe(),
                  InputEvent::back().describe(), InputEvent::back().describe()}));
    auto* router = runner.tree()->service<InputRouter>();
    // The script never releases D, so the action bound to it is still held when the run ends.
    EXPECT_TRUE(router->is_action_pressed("move_right"));
}

TEST(AppRunner, ScriptedLifecycleReachesTheDevice) {
    TempDir dir;
    AppOptions o = headless_options(dir);
    o.script_path = dir.write("input.txt", "1 background\n3 foreground\n");
    // Declared before the runner, so it is still alive for as long as the connected slots can be
    // called.
    std::vector<std::string> seen;
    AppRunner runner(o, TEST_PRODUCT);
    runner.set_scene_factory([&](AppContext& ctx) -> std::unique_ptr<Node> {
        // The platform service is already there when the factory runs, early enough to hear the
        // change at frame 1.
        Device& device = ctx.tree.service<PlatformServices>()->device();
        device.went_to_background.connect([&] { seen.push_back("background"); });
        device.came_to_foreground.connect([&] { seen.push_back("foreground"); });
        return nullptr;
    });
    ASSERT_EQ(runner.run(), AppRunner::EXIT_CODE_OK);
    EXPECT_EQ(seen, (std::vector<std::string>{"background", "foreground"}));
}

TEST(AppRunner, MalformedScriptStopsWithItsLineAndExitCode2) {
    TempDir dir;
    AppOptions o = headless_options(dir);
    o.frames = 10;
    o.script_path = dir.write("bad.txt", "1 touch_down 0 1 1\n# fine\n2 touch_down 0 one 1\n");
    bool scene_made = false;
    AppRunner runner(o, TEST_PRODUCT);
    runner.set_scene_factory([&](AppContext&) -> std::unique_ptr<Node> {
        scene_made = true;
        return nullptr;
    });
    EXPECT_EQ(runner.run(), AppRunner::EXIT_CODE_USAGE);
    EXPECT_NE(runner.error().find("line 3"), std::string::npos) << runner.error();
    EXPECT_NE(runner.error().find("bad.txt"), std::string::npos) << runner.error();
    // The whole script is read before a scene is made, so a mistake near its end cannot stop a run
    // halfway.
    EXPECT_FALSE(scene_made);
    EXPECT_EQ(runner.frames_run(), 0);
}

TEST(AppRunner, SettingsFileOverridesProjectSettings) {
    TempDir dir;
    AppOptions o = headless_options(dir);
    // The override is a JSON object keyed by the full setting name, slash included.
    o.settings_path = dir.write("settings.json", R"({"online/base_url": "http://127.0.0.1:9"})");
    std::string seen;
    AppRunner runner(o, TEST_PRODUCT);
    runner.set_scene_factory([&](AppContext& ctx) -> std::unique_ptr<Node> {
        seen = ctx.settings.get_string("online/base_url");
        return nullptr;
    });
    ASSERT_EQ(runner.run(), AppRunner::EXIT_CODE_OK) << runner.error();
    EXPECT_EQ(seen, "http://127.0.0.1:9");

    AppOptions bad = headless_options(dir);
    // The array is never closed, so this is not valid JSON. It counts as a usage error, like a
    // malformed script, and the message must name the file.
    bad.settings_path = dir.write("bad.json", "[1, 2");
    AppRunner failing(bad, TEST_PRODUCT);
    EXPECT_EQ(failing.run(), AppRunner::EXIT_CODE_USAGE);
    EXPECT_NE(failing.error().find("bad.json"), std::string::npos) << failing.error();
}

// A settings value of the wrong kind and a missing data folder each get one warning that names
// the file or folder and says what the program does instead.
TEST(AppRunner, AMistypedSettingAndAMissingDataFolderAreEachToldOnce) {
    TempDir dir;
    AppOptions o = headless_options(dir);
    o.data_dir = dir.file("no-data");
    const std::string packaged = dir.file("data");
    // The data folder given to the program is the parent of a folder that is itself called data,
    // hence the doubled name.
    fs::create_directories(packaged + "/data");
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // runner reads it.
    std::ofstream(packaged + "/data/project_settings.json")
        << R"({"online/server_base_url": "http://127.0.0.1:8787"})";
    o.settings_path = dir.write("settings.json", R"({"online/server_base_url": 5})");
    std::vector<std::string> warnings;
    // The sink belongs to the one logger of the process, so it also catches warnings from
    // start-up, before a scene exists.
    Logger::instance().set_sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warn) {
            warnings.emplace_back(line);
        }
    });
    // A failed ASSERT returns from the test at once, and the destructor still removes the sink. It
    // is declared after the list of warnings and so runs before that list is destroyed; otherwise
    // the logger would keep a reference to a dead vector.
    struct SinkReset {
        ~SinkReset() { Logger::instance().set_sink({}); }
    } sink_reset;
    // Counts the warnings that contain a text, so a message repeated by a second reader of the
    // same setting would give 2.
    const auto count = [&](const std::string& needle) {
        return std::count_if(warnings.begin(), warnings.end(), [&](const std::string& line) {
            return line.find(needle) != std::string::npos;
        });
    };
    {
        // The inner block ends this runner before the second one is built, so the two are never
        // alive together.
        AppRunner runner(o, TEST_PRODUCT);
        runner.set_scene_factory([](AppContext&) -> std::unique_ptr<Node> { return nullptr; });
        ASSERT_EQ(runner.run(), AppRunner::EXIT_CODE_OK) << runner.error();
    }
    EXPECT_EQ(count("the data folder " + o.data_dir + " does not exist"), 1);

    o.data_dir = packaged;
    std::string seen;
    AppRunner runner(o, TEST_PRODUCT);
    runner.set_scene_factory([&](AppContext& ctx) -> std::unique_ptr<Node> {
        seen = ctx.settings.get_string("online/server_base_url");
        return nullptr;
    });
    ASSERT_EQ(runner.run(), AppRunner::EXIT_CODE_OK) << runner.error();
    // The mistyped override is dropped and the packaged value below it remains, instead of the
    // setting turning empty or into "5".
    EXPECT_EQ(seen, "http://127.0.0.1:8787");
    // The whole sentence is matched, so rewording the warning means changing this text too.
    EXPECT_EQ(count("settings " + o.settings_path +
                    ": online/server_base_url is a number, not a text; the packaged value is kept"),
              1);
    EXPECT_EQ(count("the data folder " + packaged), 0);
}

// The code passed to quit reaches the caller unchanged, although it is none of the runner's own
// exit codes.
TEST(AppRunner, TheGamesQuitCodeIsTheExitCode) {
    TempDir dir;
    AppOptions o = headless_options(dir);
    o.frames = 100;
    AppRunner runner(o, TEST_PRODUCT);
    runner.set_scene_factory([](AppContext&) {
        auto probe = std::make_unique<Probe>();
        probe->quit_at_step = 3;
        probe->quit_code = 7;
        return probe;
    });
    EXPECT_EQ(runner.run(), 7);
    // The frame in which the game quits is counted: a headless frame makes one physics step, so
    // quitting in step 3 gives 3 frames out of the 100 allowed.
    EXPECT_EQ(runner.frames_run(), 3);
}

// A request sent during frame 1 is answered only after three polls: with --wait-network frame 2
// does not start before then, without it frames go on at once.
TEST(AppRunner, WaitingForTheNetworkHoldsEachFrameUntilTheRepliesAreIn) {
    for (const bool wait : {true, false}) {
        TempDir dir;
        AppOptions o = headless_options(dir);
        o.frames = 4;
        o.wait_network = wait;
        AppRunner runner(o, TEST_PRODUCT);
        runner.set_scene_factory([](AppContext&) { return std::make_unique<Probe>(); });
        int in_flight_polls = 0;
        std::vector<int64_t> frames_at_polls;
        // Stands in for the network: true means replies are still on their way, false that the
        // next frame may start. The counter goes 3, 2, 1, 0, so the answers are true, true, false.
        // Asking again after that false, with the frame count still at 1, would load the counter
        // once more and lengthen the list, so the runner must go straight on to the next frame.
        runner.set_network_wait([&](int wait_ms) {
            // A wait of zero would turn the loop into a busy one.
            EXPECT_GT(wait_ms, 0);
            if (runner.frames_run() == 1 && in_flight_polls == 0) {
                in_flight_polls = 3;
            }
            if (in_flight_polls == 0) {
                return false;
            }
            frames_at_polls.push_back(runner.frames_run());
            return --in_flight_polls > 0;
        });
        EXPECT_EQ(runner.run(), 0);
        EXPECT_EQ(runner.frames_run(), 4);
        if (wait) {
            // All three polls see one finished frame, which proves that the second did not start
            // in between.
            EXPECT_EQ(frames_at_polls, (std::vector<int64_t>{1, 1, 1}));
        } else {
            // Without the option the callback must not be asked while a reply is pending.
            EXPECT_TRUE(frames_at_polls.empty());
        }
    }
}

// With --frame-times a headless run draws every frame, not only those it takes pictures of,
// and writes one wall time a frame; a file it cannot write fails the run.
TEST(AppRunner, FrameTimesDrawEveryFrameAndWriteOneTimeAFrame) {
    TempDir dir;
    AppOptions o = headless_options(dir);
    o.frames = 30;
    o.frame_times_path = dir.file("times.txt");
    AppRunner runner(o, TEST_PRODUCT);
    int drawn = 0;
    runner.set_scene_factory([&drawn](AppContext& context) {
        // Counts actual draws through the tree's signal, since the number of frames run would not
        // show whether they were drawn.
        context.tree.frame_drawn.connect([&drawn] { ++drawn; });
        return std::make_unique<EngineTestScene>();
    });
    ASSERT_EQ(runner.run(), AppRunner::EXIT_CODE_OK) << runner.error();
    EXPECT_EQ(drawn, 30);
    EXPECT_GT(runner.renderer()->last_triangle_count(), 0u);
    std::ifstream in(o.frame_times_path);
    std::vector<double> times;
    for (double ms = 0.0; in >> ms;) {
        times.push_back(ms);
    }
    // Reading also stops at a word that is not a number; only the end of the file sets eof here,
    // so stray text in the file is caught.
    EXPECT_TRUE(in.eof());
    ASSERT_EQ(times.size(), 30u);
    ASSERT_EQ(runner.frame_times_ms().size(), 30u);
    for (size_t i = 0; i < times.size(); ++i) {
        EXPECT_GT(times[i], 0.0);
        // The text may carry fewer digits than the value in memory, so a thousandth of a
        // millisecond is allowed.
        EXPECT_NEAR(times[i], runner.frame_times_ms()[i], 0.001);
    }

    // The parent folders do not exist, so the file cannot be created. That is a failure and not a
    // usage error, as the option itself is well formed.
    o.frame_times_path = dir.file("no/such/folder/times.txt");
    AppRunner unwritable(o, TEST_PRODUCT);
    EXPECT_EQ(unwritable.run(), AppRunner::EXIT_CODE_FAILURE);
    EXPECT_NE(unwritable.error().find("times.txt"), std::string::npos);
}

// Two frames are needed for the request at frame 1 to come up. Only files that were really written
// may appear in the list.
TEST(AppRunner, ScreenshotThatCannotBeWrittenFailsTheRun) {
    TempDir dir;
    AppOptions o = headless_options(dir);
    o.frames = 2;
    o.screenshots = {{1, dir.file("no/such/folder/shot.png")}};
    AppRunner runner(o, TEST_PRODUCT);
    EXPECT_EQ(runner.run(), AppRunner::EXIT_CODE_FAILURE);
    EXPECT_TRUE(runner.screenshots_written().empty());
}

// A FIFO given as an input file would block a plain open forever; it is refused at once, and
// one given as the screenshot stays as it is.
TEST(AppRunner, AFifoInPlaceOfAnInputOrOutputFileIsRefusedWithoutWaiting) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    // An ASSERT, because without the FIFO the cases below would test nothing but a missing file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Pairs a name for the failure message with the option that receives the path. The lambdas
    // capture nothing, which is what lets them convert to plain function pointers.
    struct Case {
        const char* name;
        void (*use)(AppOptions&, const std::string&);
    };
    const Case cases[] = {
        {"script", [](AppOptions& o, const std::string& p) { o.script_path = p; }},
        {"settings", [](AppOptions& o, const std::string& p) { o.settings_path = p; }},
        {"screenshot",
         [](AppOptions& o, const std::string& p) {
             o.screenshots = {{1, p}};
         }},
    };
    for (const Case& c : cases) {
        AppOptions o = headless_options(dir);
        o.frames = 2;
        c.use(o, fifo);
        AppRunner runner(o, TEST_PRODUCT);
        // Asks only for some failing code, as the three options need not fail with the same one.
        EXPECT_NE(runner.run(), AppRunner::EXIT_CODE_OK) << c.name;
        // A writer that puts a finished temporary file in place by renaming it would replace the
        // FIFO with a regular file; this check would notice.
        EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << c.name;
    }
}

TEST(AppRunner, StartUpRemovesTheTemporaryFilesOfInterruptedWrites) {
    TempDir dir;
    AppOptions o = headless_options(dir);
    o.frames = 1;
    // The run would create this folder itself, but the leftover file has to be in it beforehand.
    std::filesystem::create_directories(o.user_data_dir);
    // The two names differ only in the ".tmp-" ending with its twelve hex digits, so a clean-up
    // that matched on the start of the name would delete the real file too.
    const std::string stale = o.user_data_dir + "/zenvarup_credentials.json.tmp-0123456789ab";
    const std::string kept = o.user_data_dir + "/zenvarup_credentials.json";
    std::ofstream(stale) << "{\"sections\":{}}";
    std::ofstream(kept) << "{}";
    AppRunner runner(o, TEST_PRODUCT);
    ASSERT_EQ(runner.run(), AppRunner::EXIT_CODE_OK) << runner.error();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(kept));
}

// A window on SDL's dummy video driver: the same loop, drawn every frame.
TEST(AppRunner, WindowRunWithDrivenFramesOnTheDummyDriver) {
    // The last argument of 0 keeps a driver that is already set in the environment, so the test
    // can also be run on a real display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    TempDir dir;
    AppOptions o;
    o.user_data_dir = dir.file("user");
    o.frames = 5;
    o.width = 360;
    o.height = 640;
    o.size_given = true;
    o.screenshots = {{4, dir.file("window.png")}};
    AppRunner runner(o, TEST_PRODUCT);
    runner.set_scene_factory([](AppContext&) { return std::make_unique<EngineTestScene>(); });
    ASSERT_EQ(runner.run(), AppRunner::EXIT_CODE_OK) << runner.error();
    EXPECT_EQ(runner.frames_run(), 5);
    auto* viewport = runner.tree()->service<Viewport>();
    // The window is half the design size, yet the scene still sees 720 by 1280: 360 / 720 = 0.5,
    // and 640 / 0.5 = 1280.
    EXPECT_EQ(viewport->size(), (Vector2{720, 1280}));
    EXPECT_TRUE(Texture::load(dir.file("window.png")));
}

}  // namespace
}  // namespace engine
