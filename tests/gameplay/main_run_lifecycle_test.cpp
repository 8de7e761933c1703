// The main controller's run lifecycle: background pauses and their repayment, official runs
// abandoned in the background, and the end-run dialog.
#include <gmock/gmock.h>

#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "src/tower/tower_generator.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/ui_format.h"
#include "tests/gameplay/main_test_support.h"

namespace zenvar::test {
namespace {

// Every test begins with the game started and no run chosen; start_practice or start_official then
// puts one on. The tests compare the elapsed time and the screen before and after each
// interruption.
class MainLifecycleTest : public MainTest {
  protected:
    void SetUp() override {
        MainTest::SetUp();
        start_game();
    }

    // Plays a few frames of a run on the climber's own bounce.
    void play_a_little() { frames(20); }

    // The back request during a run opens the end-run dialog, which pauses the game.
    void open_end_run_dialog() {
        main->game_ui()->handle_back_request();
        // A fatal check in a helper only leaves the helper, so the calling test would still go on
        // after a failure here.
        ASSERT_TRUE(tree.is_paused());
    }
    // The dialog belongs to the heads-up display and is looked up through it on each call.
    engine::ConfirmationDialog* end_run_dialog() const {
        return main->game_ui()->screen_as<HudScreen>()->run_exit_dialog();
    }
    // The run's own time. Tests read it before a pause and expect the same number afterwards,
    // which is how a repaid pause shows.
    int64_t elapsed() const { return climb()->get_elapsed_ms(); }
};

TEST_F(MainLifecycleTest, APracticeRunPausesInTheBackgroundAndIsRepaidOnReturn) {
    start_practice();
    play_a_little();
    const int64_t elapsed_before = elapsed();
    // Kept so that the frames run during the pause can be shown to leave the climber where it was.
    const engine::Vector2 climber_before = climb()->player()->position();
    device->notify_background();
    EXPECT_TRUE(tree.is_paused());
    EXPECT_TRUE(main->background_pause_running());
    // Moves the clock while the game is paused. Without repayment the run would come back 10000 ms
    // older.
    clock.advance_ms(10000);
    // The tree is still stepped here, so a pause that only stopped the clock would let the climber
    // move and be caught.
    frames(30);
    EXPECT_EQ(climb()->player()->position(), climber_before) << "physics stands still";
    device->notify_foreground();
    EXPECT_FALSE(tree.is_paused());
    EXPECT_FALSE(main->background_pause_running());
    // Exact equality: the whole time away is taken out again, neither more nor less.
    EXPECT_EQ(elapsed(), elapsed_before);
    EXPECT_TRUE(climb()->is_playing());
}

TEST_F(MainLifecycleTest, FocusAndForegroundArrivingTogetherRepayThePauseOnce) {
    start_practice();
    play_a_little();
    const int64_t elapsed_before = elapsed();
    // Leaving and returning are each reported twice, once as focus and once as background or
    // foreground. Only one pause may come of it.
    device->notify_focus(false);
    device->notify_background();
    clock.advance_ms(10000);
    device->notify_foreground();
    device->notify_focus(true);
    EXPECT_FALSE(tree.is_paused());
    // A second repayment would put the run 10000 ms below its earlier time, and none at all would
    // put it as far above.
    EXPECT_EQ(elapsed(), elapsed_before);
}

TEST_F(MainLifecycleTest, AnOfficialRunSentToTheBackgroundIsAbandonedAtOnce) {
    start_official();
    play_a_little();
    device->notify_background();
    // Coming back straight away must not revive the run; it was given up when the background
    // notice arrived.
    device->notify_foreground();
    EXPECT_FALSE(tree.is_paused());
    EXPECT_EQ(climb()->state(), RunState::READY);
    EXPECT_EQ(main->top_screen(), ScreenId::Home);
    EXPECT_FALSE(climb()->player()->is_visible());
    EXPECT_TRUE(verified.empty()) << "nothing is submitted";
    const auto* texts = tree.service<LocalizationService>();
    EXPECT_THAT(main->game_ui()->screen_as<EventHomeScreen>()->status_label()->text(),
                ::testing::HasSubstr(texts->error_text("official_run_interrupted")));
    // The home screen's refresh is not made at once but on the next frame, so the count is taken
    // first and must grow by exactly one.
    const int refreshes = home_refreshes;
    frame();
    EXPECT_EQ(home_refreshes, refreshes + 1);
}

// The end-run dialog's pause must not shelter an official run from the background.
TEST_F(MainLifecycleTest, AnOfficialRunIsAbandonedInTheBackgroundEvenWithTheEndRunDialogOpen) {
    start_official();
    play_a_little();
    open_end_run_dialog();
    clock.advance_ms(5000);
    // The tree is already paused by the dialog at this point, so the run has to be given up
    // without relying on a fresh pause being started.
    device->notify_background();
    EXPECT_EQ(climb()->state(), RunState::READY);
    EXPECT_EQ(main->top_screen(), ScreenId::Home);
    EXPECT_FALSE(tree.is_paused());
    // With the run gone there is nothing left to repay, so neither the dialog's pause nor a
    // background pause may remain.
    EXPECT_FALSE(main->background_pause_running());
    EXPECT_FALSE(end_run_dialog()->is_open());
    EXPECT_FALSE(main->game_ui()->screen_as<HudScreen>()->is_end_run_active());
    device->notify_foreground();
    // A few frames after the return, to show that no pause comes back late.
    frames(5);
    EXPECT_FALSE(tree.is_paused());
    EXPECT_TRUE(verified.empty());
}

TEST_F(MainLifecycleTest, APracticeRunInTheBackgroundKeepsTheDialogsPauseToBeRepaidOnClose) {
    start_practice();
    play_a_little();
    const int64_t elapsed_before = elapsed();
    open_end_run_dialog();
    device->notify_background();
    // The dialog already holds the game, so the background starts no pause of its own. A second
    // one would be repaid on top of the first.
    EXPECT_FALSE(main->background_pause_running());
    clock.advance_ms(4321);
    device->notify_foreground();
    EXPECT_TRUE(tree.is_paused()) << "the dialog still holds the game";
    // Closing the dialog, not the return to the foreground, is what lets the game run on.
    end_run_dialog()->cancel();
    EXPECT_FALSE(tree.is_paused());
    EXPECT_TRUE(climb()->is_playing());
    // The 4321 ms spent in the background fall inside the dialog's pause and are taken out once,
    // when it closes.
    EXPECT_EQ(elapsed(), elapsed_before);
}

TEST_F(MainLifecycleTest, ConfirmingTheEndRunDialogReturnsHomeWithoutAResult) {
    start_official();
    play_a_little();
    open_end_run_dialog();
    // Confirming skips the result card: the run goes back to READY and the home screen shows
    // directly.
    end_run_dialog()->confirm();
    EXPECT_FALSE(tree.is_paused());
    EXPECT_EQ(main->top_screen(), ScreenId::Home);
    EXPECT_EQ(climb()->state(), RunState::READY);
    EXPECT_TRUE(climb()->player()->is_visible() == false);
    EXPECT_TRUE(verified.empty()) << "an official run left this way is not submitted";
    // Leaving by the dialog also queues a single home refresh for the next frame.
    const int refreshes = home_refreshes;
    frame();
    EXPECT_EQ(home_refreshes, refreshes + 1);
}

TEST_F(MainLifecycleTest, CancellingTheEndRunDialogRepaysItsPauseAndPlaysOn) {
    start_practice();
    play_a_little();
    const int64_t elapsed_before = elapsed();
    open_end_run_dialog();
    clock.advance_ms(4321);
    // Frames run while the dialog is open must not add to the run's time either.
    frames(10);
    end_run_dialog()->cancel();
    EXPECT_FALSE(tree.is_paused());
    EXPECT_EQ(elapsed(), elapsed_before);
    EXPECT_EQ(main->top_screen(), ScreenId::Hud);
    EXPECT_TRUE(climb()->is_playing());
}

TEST_F(MainLifecycleTest, APracticeClimbStartsFromTheGroundWhateverItsContextSays) {
    // The context asks for 500 m, but the empty run id makes this a practice climb, so the start
    // height stays at 0.
    main->start_run(99, "", {{"modeCode", "UP"}, {"startHeightM", 500}});
    EXPECT_EQ(climb()->run_manager()->start_height_m(), 0);
    // y grows downwards, so the spawn point is found by going up from the bottom edge: first to
    // the start line, then by the climber's height above its platform.
    const double view_h = main->viewport_size().y;
    EXPECT_EQ(climb()->player()->position().y, view_h - ClimbSession::START_LINE_ABOVE_BOTTOM_PX -
                                                   ClimbSession::SPAWN_ABOVE_PLATFORM_PX);
    EXPECT_FALSE(main->last_run_was_official());
}

TEST_F(MainLifecycleTest, AQuickStartClimbShowsItsPlatformOnTheGroundLine) {
    // Unlike the practice start above, an official run does honour startHeightM.
    start_official({{"modeCode", "UP"}, {"startHeightM", 200}, {"courseId", "c-1"}});
    EXPECT_EQ(climb()->run_manager()->start_height_m(), 200);
    EXPECT_TRUE(main->last_run_was_official());
    const double view_h = main->viewport_size().y;
    // Adding the spawn offset turns the climber's position into the platform's; taking off the
    // view's top edge turns world into screen. With a view 1280 high and the camera at -360 the
    // top edge is at -1000, so a platform at world y 80 shows at 1080.
    const double platform_screen_y = climb()->player()->position().y +
                                     ClimbSession::SPAWN_ABOVE_PLATFORM_PX -
                                     (camera_y() - view_h / 2.0);
    EXPECT_EQ(platform_screen_y, view_h - ClimbSession::START_LINE_ABOVE_BOTTOM_PX);
}

// The controller and the run record read a grant's start height by the same rule: a real counts
// by its whole metres, a huge one is held at the highest start.
TEST_F(MainLifecycleTest, TheCourseTheHudAndTheRunRecordAgreeOnTheStartHeight) {
    // The height is a real here because a number in the grant may carry a fraction or be far
    // beyond any integer.
    struct Case {
        double start_height_m;
        int64_t expected_m;
    };
    // 2500.5 is cut to 2500, and 1e300, which fits no 64-bit integer, is held at the highest
    // start.
    const Case cases[] = {{2500.5, 2500}, {1e300, RunManager::MAX_START_HEIGHT_M}};
    for (const Case& c : cases) {
        start_official({{"modeCode", "UP"}, {"startHeightM", c.start_height_m}, {"courseId", "c"}});
        EXPECT_EQ(climb()->run_manager()->start_height_m(), c.expected_m) << c.start_height_m;
        // At least, not exactly: the tower may be built further up than the start, but it must
        // reach it.
        EXPECT_GE(climb()->tower()->generated_height_m(), static_cast<double>(c.expected_m))
            << c.start_height_m;
        // Compared as text, through the same formatter, so the display is checked at the value the
        // player reads.
        EXPECT_EQ(main->game_ui()->screen_as<HudScreen>()->height_label()->text(),
                  format_meters(c.expected_m))
            << c.start_height_m;
    }
}

}  // namespace
}  // namespace zenvar::test
