// The ski jump inside the game: the main controller starts it through its session, touches
// reach its arena through the input router before the interface, its cues play, and an
// official match that reaches the time limit stops on the event home without a result.
#include "src/ski_jump/ski_jump_session.h"

#include <gtest/gtest.h>

#include "engine/input/input_router.h"
#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "src/audio/gameplay_feedback_audio.h"
#include "src/ski_jump/ski_jump_arena.h"
#include "src/ski_jump/ski_jump_background.h"
#include "src/ski_jump/ski_jump_run_manager.h"
#include "src/ui/screens/hud_screen.h"
#include "tests/gameplay/main_test_support.h"

namespace zenvar::test {
namespace {

using Cue = GameplayFeedbackAudio::Cue;

// Runs the whole game with the ski jump selected. Results are stored as JSON when the session
// signals them, so an empty list proves that no run was reported.
class SkiJumpSessionTest : public MainTest {
  protected:
    void SetUp() override {
        MainTest::SetUp();
        start_game();
        session = main->session_as<SkiJumpSession>();
        // The later lines of SetUp use the session, so a missing one has to stop here.
        ASSERT_NE(session, nullptr);
        session->run_finished.connect(
            [this](const RunResult& r) { results.push_back(r.to_json()); });
        main->game_ui()->mode_selected.emit("SKI_JUMP");
    }

    // Queues the touch in the router and runs one frame, so its effect can be checked as soon as
    // the call returns.
    void touch(engine::Vector2 at, bool pressed) {
        tree.service<engine::InputRouter>()->push_event(engine::InputEvent::touch(0, at, pressed));
        frame();
    }

    bool cue_playing(Cue cue) const { return main->feedback_audio()->player(cue)->is_playing(); }

    SkiJumpSession* session = nullptr;
    std::vector<engine::Json> results;
};

TEST_F(SkiJumpSessionTest, AnOfficialMatchAtTheTimeLimitStopsOnItsHomeWithoutAResult) {
    // The grant holds no seed and the argument is -1, so the session has to choose the seed
    // itself. The run id makes the match official.
    main->start_run(-1, "run-5", {{"modeCode", "SKI_JUMP"}, {"courseId", "c-9"}});
    EXPECT_EQ(session->current_seed(), 271828) << "a grant without a seed takes the practice one";
    EXPECT_EQ(main->top_screen(), ScreenId::Hud);
    EXPECT_EQ(main->visible_backdrop(), session->background());
    EXPECT_TRUE(session->background()->gameplay());
    EXPECT_TRUE(session->arena()->active());

    frames(20);
    touch({360.0, 700.0}, true);
    EXPECT_GT(session->arena()->round().speed_timestamp_ms, 0) << "the tap reached the arena";
    EXPECT_TRUE(cue_playing(Cue::SkiLock));
    touch({360.0, 700.0}, false);
    frames(40);
    EXPECT_EQ(session->background()->phase_name(), "RUN_IN");
    EXPECT_GT(session->background()->run_in_progress(), 0.0);
    EXPECT_FALSE(ghosts->advances.empty());
    EXPECT_EQ(ghosts->advances.back().progress, session->arena()->get_distance_cm());

    // Time has already passed in this run, so adding the full maximum surely goes beyond it, and a
    // single frame is enough for the limit to be noticed.
    clock.advance_ms(SkiJumpRunManager::OFFICIAL_MAX_DURATION_MS);
    frame();
    EXPECT_EQ(main->top_screen(), ScreenId::Home);
    EXPECT_EQ(session->state(), RunState::READY);
    EXPECT_FALSE(session->arena()->active());
    EXPECT_FALSE(session->arena()->is_visible());
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(verified.empty());
}

TEST_F(SkiJumpSessionTest, TheEndRunButtonStaysTheWayOutOfAMatch) {
    main->start_run(-1, "", {{"modeCode", "SKI_JUMP"}});
    frames(5);
    const auto* hud = main->game_ui()->screen_as<HudScreen>();
    // Brings the layout up to date before the button's rectangle is read; a stale one would send
    // the touch to the wrong place.
    main->game_ui()->update_layout();
    const engine::Vector2 button = hud->run_exit_button()->global_rect().get_center();
    touch(button, true);
    touch(button, false);
    // The timestamp stays 0 until a speed lock is made. Press and release both land on the button,
    // so the arena must see neither of them as a tap.
    EXPECT_EQ(session->arena()->round().speed_timestamp_ms, 0) << "no lock from the button";
    EXPECT_TRUE(hud->run_exit_dialog()->is_open());
}

TEST_F(SkiJumpSessionTest, TheTakeOffCuePlaysAsTheFlightBegins) {
    main->start_run(-1, "", {{"modeCode", "SKI_JUMP"}});
    frames(19);
    touch({360.0, 900.0}, true);
    touch({360.0, 900.0}, false);
    // The speed lock was the last touch, so the flight has to begin without a take-off tap. The
    // loop stops on the first frame that shows FLIGHT, while the cue and the glow from the change
    // are still running.
    for (int i = 0; i < 300 && session->arena()->get_phase_name() != "FLIGHT"; ++i) {
        frame();
    }
    ASSERT_EQ(session->arena()->get_phase_name(), "FLIGHT");
    EXPECT_TRUE(cue_playing(Cue::SkiTakeoff));
    EXPECT_EQ(session->background()->phase_name(), "FLIGHT");
    EXPECT_GT(session->background()->transition_glow(), 0.0);
}

}  // namespace
}  // namespace zenvar::test
