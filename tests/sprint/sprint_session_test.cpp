// The sprint as the main controller drives it, started the way the main controller starts any
// run: its runs to the finish, the official time limit, the background, the display's toasts
// and banners, pauses, and the refusal to select it.
#include "src/sprint/sprint_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/label.h"
#include "src/sprint/sprint_arena.h"
#include "src/sprint/sprint_background.h"
#include "src/sprint/sprint_player.h"
#include "src/sprint/sprint_run_manager.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/screens/world_hub_screen.h"
#include "tests/gameplay/main_test_support.h"
#include "tests/sprint/sprint_pilot.h"

namespace zenvar::test {
namespace {

using engine::Json;

class SprintSessionTest : public MainTest {
  protected:
    void SetUp() override {
        MainTest::SetUp();
        start_game();
        sprint()->run_manager()->run_finished.connect(
            [this](const RunResult& r) { results.push_back(r.to_json()); });
    }
    SprintSession* sprint() const { return main->session_as<SprintSession>(); }
    SprintArena* arena() const { return sprint()->arena(); }
    HudScreen* hud() const { return main->game_ui()->screen_as<HudScreen>(); }
    // Frames with the scripted runner until the run is over.
    void run_to_the_end() {
        for (int i = 0; i < 60 * 60 && sprint()->is_playing(); ++i) {
            run_the_course(*arena());
            frame();
        }
    }

    std::vector<Json> results;
};

TEST_F(SprintSessionTest, TheSprintIsBuiltButCannotBeSelected) {
    ASSERT_NE(sprint(), nullptr);
    EXPECT_EQ(main->session_of("SPRINT"), sprint());
    EXPECT_EQ(main->game_ui()->screen_as<WorldHubScreen>()->card("SPRINT"), nullptr);
    main->game_ui()->mode_selected.emit("SPRINT");
    EXPECT_EQ(main->active_mode_code(), "UP");
    EXPECT_EQ(main->game_ui()->active_mode_code(), "UP");
    EXPECT_EQ(main->top_screen(), ScreenId::WorldHub);
    EXPECT_FALSE(arena()->is_visible());
    EXPECT_FALSE(sprint()->background()->is_visible());
}

// A completed official sprint: the run's event becomes the active one, the course runs to
// the line, and the result goes on with its submission to verification.
TEST_F(SprintSessionTest, ACompletedOfficialSprintIsSubmitted) {
    main->start_run(777, "run-s1", {{"modeCode", "SPRINT"}, {"courseId", "sprint-c"}});
    EXPECT_EQ(main->active_mode_code(), "SPRINT");
    EXPECT_EQ(main->game_ui()->active_mode_code(), "SPRINT");
    EXPECT_EQ(main->top_screen(), ScreenId::Hud);
    EXPECT_EQ(main->visible_backdrop(), sprint()->background());
    EXPECT_EQ(sprint()->current_seed(), 777);
    EXPECT_TRUE(arena()->active());
    EXPECT_EQ(arena()->player()->position(),
              engine::Vector2(360.0, 0.78 * main->viewport_size().y));
    frames(120);
    ASSERT_FALSE(ghosts->advances.empty());
    EXPECT_EQ(ghosts->advances.back().progress,
              static_cast<int64_t>(std::llround(arena()->progress_m() * 100.0)));
    run_to_the_end();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(main->top_screen(), ScreenId::GameOver);
    ASSERT_EQ(verified.size(), 1u);
    const Json& r = verified[0];
    EXPECT_EQ(r["mode_code"], "SPRINT");
    EXPECT_EQ(r["completed"], true);
    EXPECT_EQ(r["failure_reason"], "");
    EXPECT_TRUE(r.contains("competition"));
    EXPECT_EQ(r["submission"]["runId"], "run-s1");
    EXPECT_EQ(r["submission"]["courseId"], "sprint-c");
    EXPECT_EQ(r["submission"]["completionMs"], r["completion_ms"]);
    EXPECT_EQ(r["submission"]["telemetry"]["checkpoints"].back()["progressQ"], 36000);
    EXPECT_GT(engine::get_int(r, "perfect_boost_count"), 3) << "the pilot jumps hurdles well";
    EXPECT_GT(engine::get_int(r, "completion_ms"), 25000);
    EXPECT_EQ(r["is_new_record"], true);
    EXPECT_TRUE(arena()->is_visible()) << "the course stays under the result card";

    main->show_home();
    EXPECT_EQ(main->top_screen(), ScreenId::Home);
    EXPECT_EQ(main->visible_backdrop(), sprint()->background()) << "the sprint's own home";
    EXPECT_FALSE(arena()->is_visible());
    EXPECT_EQ(sprint()->state(), RunState::READY);
    EXPECT_EQ(sprint()->current_run_id(), "run-s1");
}

// The official cap: the run ends not completed with "TIME_LIMIT"; the result card shows the
// practice notice and nothing is submitted.
TEST_F(SprintSessionTest, TheOfficialCapEndsTheRunNotCompleted) {
    main->start_run(5, "run-cap", {{"modeCode", "SPRINT"}, {"courseId", "c"}});
    frames(10);
    clock.advance_ms(180000);
    frame();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["completed"], false);
    EXPECT_EQ(results[0]["failure_reason"], "TIME_LIMIT");
    EXPECT_EQ(results[0]["completion_ms"], 0);
    EXPECT_GE(engine::get_int(results[0], "duration_ms"), 180000);
    EXPECT_FALSE(results[0].contains("submission"));
    EXPECT_TRUE(verified.empty());
    EXPECT_EQ(main->top_screen(), ScreenId::GameOver);
    EXPECT_FALSE(arena()->active());
    const std::string state = main->game_ui()->screen_as<ResultCardScreen>()->state_label()->text();
    EXPECT_EQ(state, tree.service<LocalizationService>()->text("SPRINT_DNF"));
}

// An official sprint sent to the background is given up as the other events' runs are: the
// event home with the interruption, no result card, nothing submitted; its result says why.
TEST_F(SprintSessionTest, AnOfficialSprintInTheBackgroundIsAbandoned) {
    main->start_run(5, "run-bg", {{"modeCode", "SPRINT"}, {"courseId", "c"}});
    frames(30);
    device->notify_background();
    device->notify_foreground();
    EXPECT_FALSE(tree.is_paused());
    EXPECT_EQ(main->top_screen(), ScreenId::Home);
    EXPECT_EQ(sprint()->state(), RunState::READY);
    EXPECT_TRUE(verified.empty());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["failure_reason"], "ABANDONED");
    EXPECT_EQ(results[0]["completed"], false);
    EXPECT_EQ(sprint()->last_abandoned_result()->record["failure_reason"], "ABANDONED");
    EXPECT_THAT(main->game_ui()->screen_as<EventHomeScreen>()->status_label()->text(),
                ::testing::HasSubstr(
                    tree.service<LocalizationService>()->error_text("official_run_interrupted")));
    EXPECT_EQ(tree.service<RecordService>()->get_personal_best("SPRINT"), 0);
}

// The jump line label reads the text service and follows a change of language at once.
TEST_F(SprintSessionTest, TheJumpLineLabelFollowsTheLanguage) {
    main->start_run(-1, "", {{"modeCode", "SPRINT"}});
    auto* texts = tree.service<LocalizationService>();
    while (!arena()->cue_active()) {
        frame();
    }
    const std::string english = arena()->jump_line_label()->text();
    EXPECT_EQ(english, "▲  " + texts->text("SPRINT_JUMP_LINE") + " · " +
                           texts->text("SPRINT_CUE_JUMP") + "  ▲");
    texts->set_language("es");
    EXPECT_EQ(arena()->jump_line_label()->text(), "▲  LÍNEA DE SALTO · SALTA  ▲");
}

// A practice sprint takes the practice course; hits and boosts reach the display's toast,
// zones its banner, the run clock the record line; a background pause is repaid to the run
// clock and to the arena's slow.
TEST_F(SprintSessionTest, APracticeSprintShowsItsMomentsAndSurvivesAPause) {
    main->start_run(-1, "", {{"modeCode", "SPRINT"}});
    EXPECT_EQ(sprint()->current_seed(), SprintArena::DEFAULT_COURSE_SEED);
    // The standing runner boosts at the block in lane 0 and hits the wide hurdle.
    while (arena()->perfect_boost_count() == 0) {
        frame();
    }
    EXPECT_TRUE(hud()->event_toast()->is_visible());
    EXPECT_EQ(hud()->event_toast()->text(),
              tree.service<LocalizationService>()->text("SPRINT_PERFECT_BOOST", {int64_t{1}}));
    while (arena()->collision_count() == 0) {
        frame();
    }
    EXPECT_EQ(hud()->event_toast()->text(),
              tree.service<LocalizationService>()->text("SPRINT_HIT_FEEDBACK", {int64_t{1}}));
    const int64_t slow_end = arena()->slow_end_ms();
    const int64_t elapsed = sprint()->get_elapsed_ms();
    const int64_t paused_at = clock.monotonic_ms();
    device->notify_background();
    EXPECT_TRUE(tree.is_paused());
    clock.advance_ms(8000);
    frames(5);
    device->notify_foreground();
    EXPECT_EQ(arena()->slow_end_ms(), slow_end + (clock.monotonic_ms() - paused_at));
    EXPECT_NEAR(static_cast<double>(sprint()->get_elapsed_ms() - elapsed), 0.0, 1.0);
    while (arena()->progress_m() < 120.0) {
        run_the_course(*arena());
        frame();
    }
    frame();
    EXPECT_EQ(sprint()->background()->zone_index(), 1);
    EXPECT_TRUE(hud()->region_banner()->is_visible());
    EXPECT_THAT(hud()->region_banner()->text(),
                ::testing::HasSubstr(
                    tree.service<LocalizationService>()->text("SPRINT_ZONE_VELOCITY_STRAIGHT")));
    run_to_the_end();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["official"], false);
    EXPECT_FALSE(results[0].contains("submission"));
    EXPECT_TRUE(verified.empty());
    EXPECT_EQ(tree.service<RecordService>()->get_personal_best("SPRINT"),
              engine::get_int(results[0], "completion_ms"));

    // Retry runs the same course again.
    main->game_ui()->retry_pressed.emit();
    EXPECT_TRUE(sprint()->is_playing());
    EXPECT_EQ(sprint()->current_seed(), SprintArena::DEFAULT_COURSE_SEED);
    EXPECT_EQ(arena()->progress_m(), 0.0);
    EXPECT_EQ(arena()->obstacles().size(),
              SprintArena::plan_course(SprintArena::DEFAULT_COURSE_SEED).size());
}

// Leaving through the end-run dialog ends the sprint without a result: the sprint's home.
TEST_F(SprintSessionTest, TheEndRunDialogLeavesWithoutAResult) {
    main->start_run(-1, "", {{"modeCode", "SPRINT"}});
    frames(90);
    main->game_ui()->run_exit_pressed.emit();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(sprint()->state(), RunState::READY);
    EXPECT_EQ(main->top_screen(), ScreenId::Home);
    EXPECT_FALSE(arena()->is_visible());
    EXPECT_EQ(sprint()->background()->zone_index(), 0);
    frames(5);
    EXPECT_TRUE(results.empty());
}

}  // namespace
}  // namespace zenvar::test
