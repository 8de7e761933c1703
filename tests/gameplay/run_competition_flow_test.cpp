// The competition of an official run: the main controller asks for it right after the start,
// the loader hands on only a snapshot that still belongs to the playing run, and a climb
// against the local game server races its recorded ghosts up to an overtake.

#include "src/gameplay/flows/run_competition_flow.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderer.h"
#include "engine/render/text_server.h"
#include "engine/render/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "src/archery/archery_arena.h"
#include "src/archery/archery_session.h"
#include "src/data/event_table.h"
#include "src/ghost/ghost_manager.h"
#include "src/ghost/ghost_runner.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/screens/quick_start_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "tests/gameplay/online_flow_support.h"

namespace zenvar {
namespace {

using engine::Json;
using test::LoopbackHttpServer;
using CompetitionStartTest = test::MainTest;

TEST_F(CompetitionStartTest, AnOfficialStartAsksForItsCompetitionAtTheEndOfTheFrame) {
    start_game();
    start_practice();
    frame();
    EXPECT_TRUE(competition_loads.empty()) << "practice has no ghost race";

    start_official({{"modeCode", "UP"}, {"courseId", "c-9"}});
    const engine::Vector2 start = climb()->figure_position();
    EXPECT_TRUE(competition_loads.empty());
    frame();
    ASSERT_EQ(competition_loads.size(), 1u);
    EXPECT_EQ(competition_loads[0].run_id, "run-1");
    EXPECT_EQ(competition_loads[0].course_id, "c-9");
    EXPECT_EQ(competition_loads[0].start_position, start);
}

TEST_F(CompetitionStartTest, ALoadedSnapshotStartsTheRaceOnlyWhileItsEventPlaysOfficially) {
    start_game();
    auto* loader = main->flow<RunCompetitionFlow>();
    ASSERT_NE(loader, nullptr);
    const Json snapshot = {{"courseId", "c-1"}, {"seed", 1234}};
    start_practice();
    loader->competition_loaded.emit("UP", snapshot, {}, 0);
    EXPECT_TRUE(ghosts->configures.empty());

    start_official();
    loader->competition_loaded.emit("UP", snapshot, {1.0, 2.0}, 640);
    ASSERT_EQ(ghosts->configures.size(), 1u);
    EXPECT_EQ(ghosts->configures[0].snapshot, snapshot);
    EXPECT_EQ(ghosts->configures[0].start_position, engine::Vector2(1.0, 2.0));
    EXPECT_EQ(ghosts->configures[0].elapsed_ms, 640);
}

// The whole game with its own flows and ghost race against the local game server.
class RunCompetitionFlowTest : public test::OnlineFlowTest {
  protected:
    void SetUp() override {
        OnlineFlowTest::SetUp();
        game.set_ranked_profile_complete(true);
    }
    GhostManager* race() const { return main->get_node_as<GhostManager>("World/GhostManager"); }
    HudScreen* hud() const { return main->game_ui()->screen_as<HudScreen>(); }
    bool official_climb_playing() const {
        return main->active_session() != nullptr && main->active_session()->is_official();
    }
    // A snapshot answered for any run: the issued run's course and seed unless changed.
    void answer_snapshots(Json changes, bool held = false) {
        server.route(
            "GET", "/v1/runs/{id}/competition",
            [this, changes, held](const LoopbackHttpServer::Request& request) {
                const Json run = game.state()["runs"][request.params.at("id")];
                Json snapshot = {
                    {"courseId", run["courseId"]},
                    {"seed", run["seed"]},
                    {"modeCode", "UP"},
                    {"baseline", {{"liveStartRank", 5}}},
                    {"rankMarkers", Json::array({{{"heightM", 1}, {"rank", 4}}})},
                    {"ghosts", Json::array({{{"telemetry",
                                              {{"version", 3},
                                               {"checkpoints", Json::array({{{"tMs", 0}}})}}}}})}};
                snapshot.update(changes);
                const auto reply = LoopbackHttpServer::json_value(200, snapshot);
                return held ? LoopbackHttpServer::hold(reply) : reply;
            });
    }
    // The playing run's snapshot was asked for.
    bool snapshot_requested() const {
        const std::string path =
            "/v1/runs/" + main->active_session()->current_run_id() + "/competition";
        return !server.requests_to("GET", path).empty();
    }
    // From the event home's official-run button through the quick start to a playing climb.
    void start_official_climb() {
        start_game();
        ASSERT_TRUE(run_until([&] { return home_requests().size() == 4; }));
        main->game_ui()->climb_pressed.emit();
        auto* quick = main->game_ui()->screen_as<QuickStartScreen>();
        ASSERT_TRUE(run_until([&] { return quick->is_visible(); }));
        quick->zero_button()->pressed.emit();
        ASSERT_TRUE(run_until([&] { return official_climb_playing(); }));
    }
    // Holds the climber at `height_m` above its start, so the run clock moves on at that height.
    void hold_at_height(double height_m) {
        hold_climber_at({360.0, climber_start.y - height_m / balance.meters_per_pixel});
    }
    void save_screenshot(const std::string& file) {
        main->game_ui()->update_layout();
        auto renderer =
            engine::Renderer::create_software(720, 1280, tree.service<engine::TextServer>());
        ASSERT_NE(renderer, nullptr);
        renderer->draw_tree(tree);
        auto image = renderer->read_pixels();
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/" + file).ok);
    }

    engine::Vector2 climber_start;
};

TEST_F(RunCompetitionFlowTest, AnOfficialClimbRacesTheRecordedGhostsAndPassesOne) {
    start_official_climb();
    climber_start = climb()->figure_position();
    ASSERT_TRUE(run_until([&] { return race()->is_active(); }));
    // An unranked newcomer: the world's number one and the last ranked player of the world.
    ASSERT_EQ(race()->runners().size(), 2u);
    const GhostRunner& king = *race()->runners()[0];
    const GhostRunner& last = *race()->runners()[1];
    EXPECT_EQ(king.role, "ZENVAR");
    EXPECT_EQ(last.nickname, "Lumi");
    EXPECT_TRUE(king.is_shown() && last.is_shown());

    // Racing beside the ghosts for three seconds: they climb as they did in their own runs.
    while (climb()->get_elapsed_ms() < 3000) {
        hold_at_height(20.0);
        frame();
    }
    const double ghost_height_m = last.current_height_m;
    EXPECT_GT(ghost_height_m, 10.0);
    EXPECT_NEAR(last.position().y, climber_start.y - ghost_height_m / balance.meters_per_pixel,
                45.0)
        << "the recorded height lands at the same height of the player's tower";
    EXPECT_TRUE(hud()->competition_panel()->is_visible());
    EXPECT_TRUE(hud()->ghost_gap_label()->is_visible()) << "the target's live gap";
    EXPECT_EQ(engine::get_string(race()->get_summary(), "targetName"), "Lumi");
    save_screenshot("ghost_race_climb.png");

    // Past the last ranked player's record: the toast names who was passed.
    EXPECT_FALSE(hud()->overtake_toast()->is_visible());
    const int64_t record_m = last.target_height_m;
    hold_at_height(static_cast<double>(record_m) + 2.0);
    frame();
    hold_at_height(static_cast<double>(record_m) + 2.0);
    frame();
    EXPECT_GT(climb()->run_manager()->current_run_height_m(), record_m);
    EXPECT_TRUE(hud()->overtake_toast()->is_visible());
    EXPECT_NE(hud()->overtake_toast()->text().find("KR \u00b7 Lumi"), std::string::npos)
        << hud()->overtake_toast()->text();
    const Json summary = race()->get_summary();
    ASSERT_EQ(summary["overtakenProfiles"].size(), 1u);
    EXPECT_EQ(summary["overtakenProfiles"][0]["nickname"], "Lumi");
    save_screenshot("ghost_race_overtake.png");

    // The finished run carries the race's summary to the result card, and the race ends.
    hold_climber_at({360.0, fall_line_y() + 10.0});
    frame();
    EXPECT_EQ(main->top_screen(), ScreenId::GameOver);
    EXPECT_FALSE(race()->is_active());
    EXPECT_EQ(race()->child_count(), 0u);
    auto* card = main->game_ui()->screen_as<ResultCardScreen>();
    EXPECT_TRUE(card->overtake_label()->is_visible());
    // The profiles row: the target (the number one by now) first, then the player passed.
    EXPECT_EQ(card->profiles_box()->child_count(), 2u);
}

// Each event's official run loads its own snapshot: the ghost race takes the event's rules,
// ghosts outside the climb start from the zero vector, and archery's arena reads its goal
// from the markers first.
TEST_F(RunCompetitionFlowTest, EveryEventsOfficialRunRacesItsOwnSnapshot) {
    start_game();
    ASSERT_TRUE(run_until([&] { return home_requests().size() == 4; }));
    int serial = 0;
    for (const EventFacts& event : EVENT_TABLE) {
        const std::string code(event.code);
        SCOPED_TRACE(code);
        EventSession* session = main->session_of(code);
        ASSERT_NE(session, nullptr);
        const std::string run_id = "run-" + code + "-" + std::to_string(++serial);
        const int64_t seed = 4000 + serial;
        Json markers = Json::array({{{"heightM", 1}, {"rank", 3}, {"profileId", "m"}}});
        server.route(
            "GET", "/v1/runs/" + run_id + "/competition",
            LoopbackHttpServer::json_value(
                200,
                {{"courseId", "c-" + code},
                 {"seed", seed},
                 {"modeCode", code},
                 {"baseline", {{"liveStartRank", 9}}},
                 {"rankMarkers", markers},
                 {"ghosts", Json::array({{{"telemetry",
                                           {{"version", 3},
                                            {"checkpoints", Json::array({{{"tMs", 0}}})}}}}})}}));
        main->start_run(seed, run_id, {{"modeCode", code}, {"courseId", "c-" + code}});
        ASSERT_TRUE(session->is_official());
        ASSERT_TRUE(run_until([&] { return race()->is_active(); }));
        EXPECT_EQ(race()->mode_code(), code);
        ASSERT_EQ(race()->runners().size(), 1u);
        if (!event.ghosts_drawn) {
            EXPECT_EQ(race()->runners()[0]->position(), engine::Vector2{});
        }
        if (auto* archery = dynamic_cast<ArcherySession*>(session)) {
            EXPECT_EQ(archery->arena()->goal_rank(), 3);
        }
        session->abandon_run();
        main->show_home();
        EXPECT_FALSE(race()->is_active());
    }
}

// The other released events race the local world's recorded runs unseen: each ghost follows
// its run's progress value in the event's own unit.
TEST_F(RunCompetitionFlowTest, OtherEventsRaceTheirRecordedGhostsByProgressAlone) {
    start_game();
    ASSERT_TRUE(run_until([&] { return home_requests().size() == 4; }));
    for (const char* code : {"DODGE", "SKI_JUMP", "ARCHERY"}) {
        SCOPED_TRACE(code);
        main->game_ui()->mode_selected.emit(code);
        ASSERT_TRUE(run_until([&] {
            return engine::get_string(
                       main->game_ui()->screen_as<EventHomeScreen>()->last_home_state(),
                       "modeCode") == code;
        }));
        main->game_ui()->climb_pressed.emit();
        ASSERT_TRUE(run_until([&] { return official_climb_playing(); }));
        ASSERT_EQ(main->active_session()->event().code, code);
        ASSERT_TRUE(run_until([&] { return race()->is_active(); }));
        EXPECT_EQ(race()->mode_code(), code);
        ASSERT_EQ(race()->runners().size(), 2u);
        frames(30);
        for (const GhostRunner* ghost : race()->runners()) {
            EXPECT_FALSE(ghost->is_shown());
            EXPECT_FALSE(ghost->is_visible());
        }
        const GhostRunner& king = *race()->runners()[0];
        EXPECT_EQ(king.role, "ZENVAR");
        // The race follows the run clock: survival and distance grow from the start, while
        // an archer has shot nothing yet.
        const double expected_sign = std::string_view(code) == "ARCHERY" ? 0.0 : 1.0;
        EXPECT_EQ(king.current_height_m > 0.0 ? 1.0 : 0.0, expected_sign) << king.current_height_m;
        EXPECT_FALSE(race()->get_summary().empty());
        main->active_session()->abandon_run();
        main->show_home();
    }
}

TEST_F(RunCompetitionFlowTest, ASnapshotOfAnotherCourseOrSeedIsDropped) {
    start_game();
    ASSERT_TRUE(run_until([&] { return home_requests().size() == 4; }));
    struct Case {
        Json changes;
        bool taken;
    };
    const Case cases[] = {{Json::object(), true},
                          {{{"courseId", "course-elsewhere"}}, false},
                          {{{"seed", -1}}, false}};
    for (const auto& [changes, taken] : cases) {
        SCOPED_TRACE(changes.dump());
        answer_snapshots(changes);
        main->show_home();
        main->game_ui()->climb_pressed.emit();
        auto* quick = main->game_ui()->screen_as<QuickStartScreen>();
        ASSERT_TRUE(run_until([&] { return quick->is_visible(); }));
        quick->zero_button()->pressed.emit();
        ASSERT_TRUE(run_until([&] { return official_climb_playing(); }));
        ASSERT_TRUE(run_until([&] { return snapshot_requested(); }));
        // The reply has come and been handled once nothing is on its way.
        ASSERT_TRUE(run_until([&] { return http.in_flight() == 0; }));
        frame();
        EXPECT_TRUE(official_climb_playing());
        EXPECT_EQ(race()->is_active(), taken);
        EXPECT_EQ(race()->get_summary().empty(), !taken);
        if (!taken) {
            EXPECT_EQ(hud()->live_rank_label()->text(), text("WORLD_RANK_CONNECTING"));
        }
    }
}

TEST_F(RunCompetitionFlowTest, ASnapshotThatArrivesAfterTheRunEndedIsDropped) {
    answer_snapshots(Json::object(), true);
    start_official_climb();
    ASSERT_TRUE(run_until([&] { return snapshot_requested(); }));
    hold_climber_at({360.0, fall_line_y() + 10.0});
    frame();
    ASSERT_EQ(main->top_screen(), ScreenId::GameOver);
    server.release_held();
    ASSERT_TRUE(run_until([&] { return http.in_flight() == 0; }));
    frame();
    EXPECT_FALSE(race()->is_active());
    EXPECT_TRUE(race()->get_summary().empty());
}

}  // namespace
}  // namespace zenvar
