#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app_options.h"
#include "engine/app/app_runner.h"
#include "engine/audio/audio_server.h"
#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_router.h"
#include "engine/input/viewport.h"
#include "engine/io/paths.h"
#include "engine/io/project_settings.h"
#include "engine/net/http_client.h"
#include "engine/platform/memory_secure_store.h"
#include "engine/platform/platform_services.h"
#include "engine/render/camera2d.h"
#include "engine/render/text_server.h"
#include "src/app/main_scene.h"
#include "src/data/game_balance.h"
#include "src/gameplay/climb_session.h"
#include "src/gameplay/flows/home_refresh_flow.h"
#include "src/gameplay/flows/news_flow.h"
#include "src/gameplay/flows/official_start_flow.h"
#include "src/gameplay/flows/run_competition_flow.h"
#include "src/gameplay/flows/run_verification_flow.h"
#include "src/gameplay/ghost_race.h"
#include "src/gameplay/main.h"
#include "src/gameplay/run_manager.h"
#include "src/player/player_controller.h"
#include "src/services/localization_service.h"
#include "src/services/record_service.h"
#include "src/ui/game_ui.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/fixtures/build_kind.h"
#include "tests/fixtures/fake_device.h"

namespace zenvar::test {

// A ghost race stand-in that records what the main controller asks of it.
class RecordingGhostRace : public engine::Node, public GhostRace {
  public:
    RecordingGhostRace() : engine::Node(std::string(Main::GHOST_MANAGER_NODE)) {}

    void configure(const engine::Json& snapshot, engine::Vector2 start_position,
                   int64_t elapsed_ms) override {
        configures.push_back({snapshot, start_position, elapsed_ms});
    }
    void advance(int64_t progress, int64_t elapsed_ms) override {
        advances.push_back({progress, elapsed_ms});
    }
    void clear_competition() override { ++clears; }
    engine::Json get_summary() const override { return {{"livePlayerRank", 7}}; }
    void rebase_origin(double shift_y) override { rebases.push_back(shift_y); }

    struct Advance {
        int64_t progress;
        int64_t elapsed_ms;
    };
    struct Configure {
        engine::Json snapshot;
        engine::Vector2 start_position;
        int64_t elapsed_ms;
    };
    std::vector<Configure> configures;
    std::vector<Advance> advances;
    std::vector<double> rebases;
    int clears = 0;
};

// The game's tree as the program builds it, without a window: the engine services the runner
// adds, the global services, and the main scene with a recording ghost race. Frames are driven
// with a manual clock, 1/60 s each.
class MainTest : public ::testing::Test {
  protected:
    static constexpr double FRAME_S = 1.0 / 60.0;

    void SetUp() override {
        play_build(settings, BuildKind::DEVELOPMENT_TEST);
        viewport = tree.add_service(std::make_unique<engine::Viewport>());
        tree.add_service(std::make_unique<engine::InputRouter>());
        tree.add_service(std::make_unique<engine::AudioServer>(engine::AudioServer::Output::Null));
        auto* text = tree.add_service(
            std::make_unique<engine::TextServer>(engine::TextServer::default_fonts_dir()));
        ASSERT_TRUE(text->load().ok);
        auto fake = std::make_unique<FakeDevice>();
        device = fake.get();
        tree.add_service(std::make_unique<engine::PlatformServices>(
            engine::OsInfo{}, std::move(fake), std::make_unique<engine::MemorySecureStore>()));
    }

    // Adds the global services as the program does, then the main scene; start-up runs here.
    void start_game() {
        engine::AppContext context{tree, options, paths, settings};
        add_global_services(context, http);
        std::unique_ptr<Main> scene = make_main_scene(context);
        for (std::unique_ptr<EventSession>& session : extra_sessions) {
            scene->add_session(std::move(session));
        }
        extra_sessions.clear();
        // The game's own ghost race races with the game's own flows; otherwise a recording
        // one stands in its place.
        if (!game_flows) {
            auto* world = scene->get_node_as<engine::Node>(Main::WORLD_NODE);
            world->remove_child(world->get_node(Main::GHOST_MANAGER_NODE));
            ghosts = world->make_child<RecordingGhostRace>();
            add_recording_flows(*scene);
        }
        main = tree.root()->add_child(std::move(scene));
        ASSERT_TRUE(main->is_started());
        balance = load_game_balance(paths.data_path(std::string(GAME_BALANCE_PATH))).balance;
    }

    // The tests' game server is a plain-http loopback server.
    static engine::HttpClientOptions loopback_http_options() {
        engine::HttpClientOptions options;
        options.allow_plain_http_to_loopback = true;
        return options;
    }

    // The online roads, counting what the main controller starts.
    void add_recording_flows(Main& scene) {
        struct Refresh : HomeRefreshFlow {
            int* count;
            explicit Refresh(int* c) : count(c) {}
            void refresh_online_home() override { ++*count; }
        };
        struct News : NewsFlow {
            int* count;
            explicit News(int* c) : count(c) {}
            void check_urgent_announcements() override { ++*count; }
        };
        struct Official : OfficialStartFlow {
            int* count;
            explicit Official(int* c) : count(c) {}
            void begin_official_run() override { ++*count; }
        };
        struct Verification : RunVerificationFlow {
            std::vector<engine::Json>* results;
            explicit Verification(std::vector<engine::Json>* r) : results(r) {}
            void verify_finished_run(const RunResult& r) override {
                results->push_back(r.to_json());
            }
        };
        scene.add_flow(std::make_unique<Refresh>(&home_refreshes));
        scene.add_flow(std::make_unique<News>(&announcement_checks));
        scene.add_flow(std::make_unique<Official>(&official_starts));
        struct Competition : RunCompetitionFlow {
            std::vector<CompetitionLoad>* loads;
            explicit Competition(std::vector<CompetitionLoad>* l) : loads(l) {}
            void load_run_competition(const std::string& run_id, const std::string& course_id,
                                      engine::Vector2 start_position) override {
                loads->push_back({run_id, course_id, start_position});
            }
        };
        scene.add_flow(std::make_unique<Verification>(&verified));
        scene.add_flow(std::make_unique<Competition>(&competition_loads));
    }

    // The climb's session, where the climber, the tower and the climb's run manager live.
    ClimbSession* climb() const { return main->session_as<ClimbSession>(); }

    void frame() {
        clock.advance_us(16667);
        tree.step(FRAME_S);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

    void start_practice() { main->start_run(1234, "", {{"modeCode", "UP"}}); }
    void start_official(engine::Json context = {{"modeCode", "UP"}, {"courseId", "c-1"}}) {
        main->start_run(1234, "run-1", context);
    }

    // Freezes the climber at a world position, so the next frames see it exactly there.
    void hold_climber_at(engine::Vector2 position) {
        climb()->player()->stop();
        climb()->player()->set_position(position);
    }
    double camera_y() const { return main->camera()->position().y; }
    // The climber's y at which it stands exactly on the camera's follow line.
    double follow_line_y() const {
        const double h = main->viewport_size().y;
        return camera_y() - h / 2.0 + balance.camera_follow_screen_ratio * h;
    }
    double fall_line_y() const {
        return camera_y() + main->viewport_size().y / 2.0 + balance.death_margin;
    }

    engine::test::TempDir dir;
    // Outlives the tree: the game server client polls it every frame.
    engine::HttpClient http{loopback_http_options()};
    engine::ManualClock clock{1'700'000'000'000};
    engine::SceneTree tree{clock};
    engine::AppOptions options;
    engine::Paths paths{dir.path(), engine::Paths::default_data_dir()};
    engine::ProjectSettings settings;
    engine::Viewport* viewport = nullptr;
    FakeDevice* device = nullptr;
    Main* main = nullptr;
    RecordingGhostRace* ghosts = nullptr;
    // Keeps the online flows the scene set-up makes instead of the counting ones.
    bool game_flows = false;
    // Sessions added after the scene set-up's own, before start-up.
    std::vector<std::unique_ptr<EventSession>> extra_sessions;
    GameBalance balance;
    int home_refreshes = 0;
    int announcement_checks = 0;
    int official_starts = 0;
    std::vector<engine::Json> verified;
    struct CompetitionLoad {
        std::string run_id;
        std::string course_id;
        engine::Vector2 start_position;
    };
    std::vector<CompetitionLoad> competition_loads;
};

}  // namespace zenvar::test
