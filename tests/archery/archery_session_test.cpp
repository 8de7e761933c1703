// Archery inside the game: the main controller starts it from the event home, its arena,
// backdrop, sounds and run manager play a match, and the result reaches the result card.

#include "src/archery/archery_session.h"
#include "server/run_verifier.h"

#include <gtest/gtest.h>

#include <ctime>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/input_router.h"
#include "engine/render/camera2d.h"
#include "engine/ui/label.h"
#include "src/archery/archery_arena.h"
#include "src/archery/archery_background.h"
#include "src/archery/archery_run_manager.h"
#include "src/audio/gameplay_feedback_audio.h"
#include "src/data/archery_rank.h"
#include "src/input/mobile_input.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "tests/gameplay/main_test_support.h"

namespace zenvar::test {
namespace {

using engine::Json;
using engine::Vector2;

// Plays archery through the real main controller: tests emit the menu's signals, send touches
// through the input router and step frames, then look at the arena, the sounds, the screens and
// the captured submissions. The two pointers are borrowed from the game, which owns the session
// and its arena, and are set anew for each test once the splash is gone.
class ArcherySessionTest : public MainTest {
  protected:
    void SetUp() override {
        MainTest::SetUp();
        // The wait is limited to 240 frames, so a splash that never ends fails the assertion below
        // instead of hanging the test.
        start_game();
        // The studio splash covers the screen and takes the touches until it is over.
        for (int i = 0; i < 240 && main->game_ui()->studio_splash() != nullptr; ++i) {
            frame();
        }
        ASSERT_EQ(main->game_ui()->studio_splash(), nullptr);
        archery = main->session_as<ArcherySession>();
        ASSERT_NE(archery, nullptr);
        arena = archery->arena();
    }

    // Touches take the router's normal path, so anything that covers the arena or switches its
    // input off would show up in these tests.
    void send(engine::InputEvent event) { tree.service<engine::InputRouter>()->dispatch(event); }

    // One arrow whose hit lands `miss_q` right of the centre, then the frames of its flight
    // and result.
    void shoot(int64_t miss_q) {
        // One marker unit moves the hit by 4.6 hundredths of a pixel. No frame runs between this
        // reading and the release below, so the shift worked out here still applies when the arrow
        // leaves.
        const int64_t shift = std::lround(static_cast<double>(arena->get_marker_q()) * 4.6);
        // Solves the hit formula for the aim. With a wind of 29, a marker of 500 and a wanted miss
        // of 400, the aim is 400 - 5220 - 2300 = -7120, that is 71.2 px to the left.
        const int64_t aim_q = miss_q - arena->get_current_wind_tenths() * 180 - shift;
        const Vector2 press{360.0, 900.0};
        const Vector2 pulled = press + Vector2{0.0, 100.0};
        // The aim follows the finger at a factor of 0.82, so the finger has to travel further than
        // the aim: -71.2 px of aim need about -86.8 px of drag.
        const Vector2 aimed = pulled + Vector2{static_cast<double>(aim_q) / 100.0 / 0.82, 0.0};
        send(engine::InputEvent::touch(0, press, true));
        // The pull goes straight down first and the sideways move follows as its own drag, which
        // keeps the draw apart from the aim.
        send(engine::InputEvent::drag(0, pulled, pulled - press));
        send(engine::InputEvent::drag(0, aimed, aimed - pulled));
        send(engine::InputEvent::touch(0, aimed, false));
        // Stops when the next arrow can be aimed or the match has ended, so calls can follow one
        // another directly. The limit of 120 frames keeps a stuck phase from looping forever.
        for (int i = 0; i < 120 && arena->active() && arena->phase() != ArcheryArena::Phase::AIMING;
             ++i) {
            frame();
        }
    }

    RecordService* records() const { return tree.service<RecordService>(); }
    std::string hud_value() const {
        return main->game_ui()->screen_as<HudScreen>()->height_label()->text();
    }

    ArcherySession* archery = nullptr;
    ArcheryArena* arena = nullptr;
};

// Selecting the mode only changes the backdrop; the arena appears when practice is pressed. The
// first arrow is shot by hand to catch each sound at its moment, and the other four go through
// shoot.
TEST_F(ArcherySessionTest, PracticeFromTheHomePlaysFiveArrowsToTheResultCard) {
    main->game_ui()->mode_selected.emit("ARCHERY");
    EXPECT_EQ(main->visible_backdrop(), archery->background());
    EXPECT_FALSE(archery->background()->is_gameplay_look());
    EXPECT_FALSE(arena->is_visible());
    main->game_ui()->practice_pressed.emit();
    ASSERT_EQ(main->top_screen(), ScreenId::Hud);
    EXPECT_TRUE(arena->active());
    EXPECT_TRUE(arena->is_visible());
    EXPECT_TRUE(archery->background()->is_gameplay_look());
    // The general touch controls are off during archery, as the arena reads the touches itself.
    EXPECT_FALSE(main->mobile_input()->enabled());
    EXPECT_EQ(main->camera()->position(), main->viewport_size() / 2.0);
    EXPECT_TRUE(archery->current_run_id().empty());
    EXPECT_EQ(arena->wind_seed(), archery->current_seed()) << "practice winds come from the seed";
    frame();
    EXPECT_EQ(hud_value(), "0.00");

    // The first arrow, step by step with its sounds: draw, release, and the hit at the pitch
    // of a perfect score.
    using Cue = GameplayFeedbackAudio::Cue;
    auto* sounds = main->feedback_audio();
    const Vector2 press{360.0, 900.0};
    send(engine::InputEvent::touch(0, press, true));
    EXPECT_TRUE(sounds->player(Cue::ArcheryDraw)->is_playing());
    EXPECT_FALSE(sounds->player(Cue::ArcheryRelease)->is_playing());
    // This is the calculation of shoot with a wanted miss of 0: the aim cancels the wind and the
    // release shift exactly.
    const int64_t shift = std::lround(static_cast<double>(arena->get_marker_q()) * 4.6);
    const double aim_px =
        static_cast<double>(-arena->get_current_wind_tenths() * 180 - shift) / 100.0;
    const Vector2 pulled = press + Vector2{0.0, 100.0};
    send(engine::InputEvent::drag(0, pulled, pulled - press));
    send(engine::InputEvent::drag(0, pulled + Vector2{aim_px / 0.82, 0.0}, {aim_px / 0.82, 0.0}));
    send(engine::InputEvent::touch(0, pulled + Vector2{aim_px / 0.82, 0.0}, false));
    EXPECT_TRUE(sounds->player(Cue::ArcheryRelease)->is_playing());
    EXPECT_FALSE(sounds->player(Cue::ArcheryHit)->is_playing());
    while (arena->phase() == ArcheryArena::Phase::ARROW_FLIGHT) {
        frame();
    }
    EXPECT_TRUE(sounds->player(Cue::ArcheryHit)->is_playing());
    // The pitch rises with the score from 0.82 at 0 points to 1.16 at 1000.
    EXPECT_NEAR(sounds->player(Cue::ArcheryHit)->pitch_scale(), 1.16, 1e-9);
    frame();
    EXPECT_EQ(hud_value(), "10.00");
    // The result phase has to pass before the next arrow can be drawn, and shoot does not wait for
    // that at its start.
    while (arena->phase() != ArcheryArena::Phase::AIMING) {
        frame();
    }
    // The ghosts receive the rank value as progress, here 1000 x 399000 + 398999 = 399398999, and
    // not the score shown on the display.
    EXPECT_EQ(ghosts->advances.back().progress, encode_archery_rank_value(1000, 0));
    // The last arrow misses by 1500 and scores 1000 - 68.2, rounded to 932, for a total of 4932.
    // As not all five are perfect, no bonus arrow follows and the match ends.
    for (int64_t miss : {0, 0, 0, 1500}) {
        shoot(miss);
    }
    ASSERT_EQ(main->top_screen(), ScreenId::GameOver);
    EXPECT_EQ(archery->state(), RunState::GAME_OVER);
    const int64_t rank = encode_archery_rank_value(4932, 1500);
    EXPECT_EQ(records()->get_personal_best("ARCHERY"), rank);
    ResultCardScreen* card = main->game_ui()->screen_as<ResultCardScreen>();
    EXPECT_EQ(card->height_label()->text(), "49.32");
    EXPECT_NE(card->best_label()->text().find("49.32"), std::string::npos)
        << card->best_label()->text();
    // A practice match sends nothing to be verified, although its best is stored.
    EXPECT_TRUE(verified.empty());
    // The arena stays with its last hit until the home clears it.
    EXPECT_TRUE(arena->is_visible());
    main->show_home();
    EXPECT_FALSE(arena->is_visible());
    EXPECT_FALSE(archery->background()->is_gameplay_look());
    EXPECT_EQ(archery->state(), RunState::READY);
}

// Five perfect arrows earn a sixth, the perfect sixth earns a seventh, and the miss of 3000 on
// that one scores 864 and ends the match. The total of 6864 gives the rank 6864 x 399000 + 395999
// = 2739131999.
TEST_F(ArcherySessionTest, APerfectMatchWithABonusArrowPassesTwoToTheThirtyFirstEverywhere) {
    main->game_ui()->mode_selected.emit("ARCHERY");
    main->game_ui()->practice_pressed.emit();
    for (int64_t miss : {0, 0, 0, 0, 0, 0, 3000}) {
        shoot(miss);
    }
    ASSERT_EQ(main->top_screen(), ScreenId::GameOver);
    const int64_t rank = encode_archery_rank_value(6864, 3000);
    ASSERT_GT(rank, int64_t{2147483647});
    EXPECT_EQ(records()->get_personal_best("ARCHERY"), rank);
    EXPECT_EQ(main->game_ui()->screen_as<ResultCardScreen>()->height_label()->text(), "68.64");
    // The heads-up display shows it as the best at the next start.
    main->game_ui()->retry_pressed.emit();
    EXPECT_NE(main->game_ui()->screen_as<HudScreen>()->best_label()->text().find("68.64"),
              std::string::npos);
}

// The run seed 4242 and the granted wind seed 2 are kept apart: the arena draws its winds from the
// grant, starting with 29, while the submission still names 4242 as the run's seed.
TEST_F(ArcherySessionTest, AnOfficialMatchTakesTheGrantsWindSeedAndCarriesItsSubmission) {
    main->game_ui()->mode_selected.emit("ARCHERY");
    main->start_run(4242, "run-7", {{"modeCode", "ARCHERY"}, {"courseId", "c-9"}, {"windSeed", 2}});
    EXPECT_EQ(arena->wind_seed(), 2);
    EXPECT_EQ(arena->winds_tenths()[0], 29);
    EXPECT_EQ(archery->run_manager()->current_wind_seed(), 2);
    // The competition snapshot gives the final arrow its goal.
    archery->configure_competition(
        {{"rankMarkers",
          Json::array({{{"rank", 3}, {"heightM", encode_archery_rank_value(4500, 10)}}})}});
    // The goal is read from the snapshot's rank marker, whose heightM holds a rank value, so the
    // snapshot has to arrive while the match is running.
    EXPECT_EQ(arena->goal_rank(), 3);
    for (int i = 0; i < 5; ++i) {
        shoot(400);
    }
    ASSERT_EQ(verified.size(), 1u);
    const Json& submission = verified[0]["submission"];
    EXPECT_EQ(submission["runId"], "run-7");
    EXPECT_EQ(submission["courseId"], "c-9");
    EXPECT_EQ(submission["seed"], 4242);
    // A miss of 400 scores 1000 - 18.2, rounded to 982, so five of them total 4910 points and an
    // error of 2000.
    EXPECT_EQ(submission["heightM"], encode_archery_rank_value(5 * 982, 2000));
    EXPECT_EQ(submission["telemetry"]["extensions"]["windSeed"], 2);
    EXPECT_EQ(submission["telemetry"]["checkpoints"].size(), 5u);
    // Repeats the mode, course and both seeds of the grant, because the verifier compares a
    // submission with what was issued for the run.
    const Json issued = {{"modeCode", "ARCHERY"},
                         {"courseId", "c-9"},
                         {"seed", 4242},
                         {"windSeed", 2},
                         {"issuedAt", std::time(nullptr)}};
    EXPECT_EQ(server::RunVerifier().verify(issued, submission, std::time(nullptr)).reason, "")
        << "the game server accepts the match";
    EXPECT_TRUE(verified[0].contains("competition"));
    EXPECT_EQ(archery->state(), RunState::GAME_OVER);
    EXPECT_EQ(archery->current_run_id(), "run-7");
}

// The snapshots go from the wrong type altogether to a proper list with unusable markers, among
// them a negative height and one far beyond 64 bits. None may set a goal or disturb the running
// match.
TEST_F(ArcherySessionTest, HostileSnapshotsAndLateOnesChangeNothing) {
    main->game_ui()->mode_selected.emit("ARCHERY");
    main->start_run(5, "run-8", {{"modeCode", "ARCHERY"}, {"windSeed", "not a number"}});
    EXPECT_EQ(arena->wind_seed(), 5) << "a wind seed that is no whole number is the run's seed";
    for (const Json& snapshot :
         {Json(nullptr), Json(17), Json::array({1}), Json{{"rankMarkers", "all"}},
          Json{{"rankMarkers", Json::array({Json::array(), -1, Json{{"heightM", -5}},
                                            Json{{"heightM", 1e300}, {"rank", "x"}}})}}}) {
        archery->configure_competition(snapshot);
        EXPECT_EQ(arena->goal_rank_value(), 0) << snapshot.dump();
    }
    frame();
    EXPECT_TRUE(arena->active());
    // Going home ends the run, so even the well-formed marker that follows finds no match to apply
    // to.
    main->show_home();
    archery->configure_competition(
        {{"rankMarkers", Json::array({{{"rank", 1}, {"heightM", 99}}})}});
    EXPECT_EQ(arena->goal_rank_value(), 0) << "a snapshot after the run is dropped";
}

// The perfect first arrow shows that points already scored are given up: at the limit the run is
// dropped, with neither a submission nor a personal best.
TEST_F(ArcherySessionTest, AnOfficialMatchAtTheTimeLimitEndsOnTheHomeWithoutAResult) {
    main->game_ui()->mode_selected.emit("ARCHERY");
    main->start_run(5, "run-9", {{"modeCode", "ARCHERY"}});
    shoot(0);
    clock.advance_ms(ArcheryRunManager::OFFICIAL_MAX_DURATION_MS);
    frame();
    EXPECT_EQ(main->top_screen(), ScreenId::Home);
    EXPECT_TRUE(verified.empty());
    EXPECT_EQ(records()->get_personal_best("ARCHERY"), 0);
    EXPECT_FALSE(arena->active());
    EXPECT_EQ(archery->state(), RunState::READY);
}

TEST_F(ArcherySessionTest, ThePausedEndRunDialogHoldsTheArrowInFlight) {
    main->game_ui()->mode_selected.emit("ARCHERY");
    main->game_ui()->practice_pressed.emit();
    frame();
    const Vector2 press{360.0, 900.0};
    send(engine::InputEvent::touch(0, press, true));
    send(engine::InputEvent::touch(0, press + Vector2{0.0, 90.0}, false));
    ASSERT_EQ(arena->phase(), ArcheryArena::Phase::ARROW_FLIGHT);
    // Five seconds with the run paused, then repaid: the arrow still flies.
    clock.advance_ms(5000);
    // The dialog hands back the length of the pause, and it must be taken off both the arrow's
    // flight and the run clock. Without that the 5000 ms would land the arrow on the next frame.
    main->game_ui()->run_exit_cancelled.emit(5000);
    frame();
    EXPECT_EQ(arena->phase(), ArcheryArena::Phase::ARROW_FLIGHT);
    EXPECT_LT(archery->get_elapsed_ms(), 1000);
    // These frames take the arrow past the end of its flight but not past the showing of its
    // result.
    frames(35);
    EXPECT_EQ(arena->phase(), ArcheryArena::Phase::SHOT_RESULT);
}

// Abandoning clears the run id, unlike a finished match, which keeps its id until the home is
// shown or a new run starts.
TEST_F(ArcherySessionTest, AnOfficialMatchSentToTheBackgroundIsAbandoned) {
    main->game_ui()->mode_selected.emit("ARCHERY");
    main->start_run(5, "run-10", {{"modeCode", "ARCHERY"}});
    frame();
    device->notify_background();
    EXPECT_FALSE(arena->active());
    EXPECT_EQ(archery->current_run_id(), "");
    EXPECT_EQ(main->top_screen(), ScreenId::Home);
    EXPECT_TRUE(verified.empty());
}

}  // namespace
}  // namespace zenvar::test
