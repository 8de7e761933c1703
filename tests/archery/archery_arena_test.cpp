// The archery match as a player meets it: draws, shots, timers, bonus arrows, the final-arrow
// goal and the labels.

#include "src/archery/archery_arena.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/data/archery_rank.h"
#include "tests/archery/archery_arena_test_support.h"

namespace zenvar {
namespace {

using engine::Json;
using Phase = ArcheryArena::Phase;
using Role = ArcheryArena::LabelRole;
using test::ArcheryArenaTest;

// Winds are signed tenths, negative to the left: the first one, -8, is what the wind label shows
// as 0.8 with a left arrow. 0.43 of 1280 would be 550.4, so the 550 expected here is not the plain
// fraction that the screen 1000 high gets further down.
TEST_F(ArcheryArenaTest, StartsAMatchOfFiveWindsAroundTheTargetCentre) {
    arena->start_run(77, 314159, {720.0, 1280.0});
    EXPECT_TRUE(arena->active());
    EXPECT_TRUE(arena->is_visible());
    EXPECT_EQ(arena->phase(), Phase::AIMING);
    EXPECT_EQ(arena->winds_tenths(), (std::vector<int64_t>{-8, 26, -23, 41, -33}));
    EXPECT_EQ(arena->target_centre(), (engine::Vector2{360.0, 550.0}));
    // A short screen puts the target at 0.43 of its height; no width falls back to 720 x 1280;
    // no wind seed takes the run seed.
    arena->start_run(2, 0, {0.0, 0.0});
    EXPECT_EQ(arena->viewport_size(), (engine::Vector2{720.0, 1280.0}));
    EXPECT_EQ(arena->wind_seed(), 2);
    EXPECT_EQ(arena->winds_tenths()[0], 29);
    // A negative wind seed counts as none, just like 0.
    arena->start_run(2, -9, {720.0, 1000.0});
    EXPECT_EQ(arena->wind_seed(), 2);
    EXPECT_DOUBLE_EQ(arena->target_centre().y, 430.0);
}

// Each list of errors is one entry longer than its scores, so a match that failed to end in time
// would record a score too many. The bonus arrow that ends the run still counts: 1000 and then 995
// give a bonus count of 2.
TEST_F(ArcheryArenaTest, BonusArrowsGoOnOnlyWhileEachScoresExactly1000) {
    // Errors of 0 score 1000, 12 scores 999, 110 scores 995 (shown as perfect, yet not 1000).
    const struct {
        const char* name;
        std::vector<int64_t> errors;
        std::vector<int64_t> scores;
        int64_t bonus;
    } cases[] = {
        {"a 999 in the base set earns no bonus",
         {0, 0, 12, 0, 0, 0},
         {1000, 1000, 999, 1000, 1000},
         0},
        {"a perfect base set, then a 999 bonus arrow",
         {0, 0, 0, 0, 0, 12, 0},
         {1000, 1000, 1000, 1000, 1000, 999},
         1},
        {"a 995 bonus arrow ends the run",
         {0, 0, 0, 0, 0, 0, 110, 0},
         {1000, 1000, 1000, 1000, 1000, 1000, 995},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists gather over the whole test. Without this the second case would already find
        // two results.
        scores.clear();
        results.clear();
        start();
        play_match(c.errors);
        EXPECT_EQ(scores, c.scores);
        ASSERT_EQ(results.size(), 1u);
        const Json& result = results[0];
        int64_t total = 0;
        int64_t error = 0;
        // Running over the scores leaves out the last error, which is never shot. The third case
        // adds up to 6 x 1000 + 995 = 6995 with a total error of 110.
        for (size_t i = 0; i < c.scores.size(); ++i) {
            total += c.scores[i];
            error += c.errors[i];
        }
        EXPECT_EQ(result["scoreCenti"], total);
        EXPECT_EQ(result["totalErrorQ"], error);
        EXPECT_EQ(result["bonusArrowCount"], c.bonus);
        // The rank value holds the score and the error together, so the error can part two equal
        // scores.
        EXPECT_EQ(result["rankValue"], encode_archery_rank_value(total, error));
        EXPECT_EQ(result["windSeed"], 314159);
        EXPECT_EQ(result["shots"].size(), c.scores.size());
        EXPECT_EQ(arena->phase(), Phase::COMPLETE);
        EXPECT_FALSE(arena->active());
        EXPECT_EQ(arena->bonus_arrow_count(), c.bonus);
    }
}

// Seven perfect arrows are the base set of five and two bonus arrows. The eighth, with an error of
// 200, scores 991 and ends the match, so three more winds follow the first five.
TEST_F(ArcheryArenaTest, AFullBonusRunCarriesItsOwnWindsAndPassesTwoToTheThirtyFirst) {
    start();
    play_match({0, 0, 0, 0, 0, 0, 0, 200});
    ASSERT_EQ(results.size(), 1u);
    const Json& shots = results[0]["shots"];
    ASSERT_EQ(shots.size(), 8u);
    const std::vector<int64_t> winds = {-8, 26, -23, 41, -33, 42, -45, 41};
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i]["arrowIndex"], static_cast<int64_t>(i));
        EXPECT_EQ(shots[i]["windTenths"], winds[i]) << i;
        // Both fields hold the moment of the release, not that of the hit.
        EXPECT_EQ(shots[i]["shotTimestampMs"], shots[i]["releaseElapsedMs"]);
    }
    EXPECT_EQ(arena->winds_tenths(), winds);
    EXPECT_EQ(results[0]["scoreCenti"], 7000 + 991);
    // The bound lies above 2147483647, so a rank value cut down to 32 signed bits on its way into
    // the result would fail here.
    EXPECT_GT(results[0]["rankValue"].get<int64_t>(), int64_t{2394000000});
    EXPECT_EQ(results[0]["durationMs"], arena->elapsed_ms());
}

// The aim is recorded in hundredths of a pixel and the pull in tenths. After the lock the finger
// moves by (50, -20), which at 0.82 aim pixels per finger pixel makes (41, -16.4), or 4100 and
// -1640; the deepest pull of 130 px becomes 1300. The clock and the marker are read before the
// touches, so no step() may come between that reading and the release.
TEST_F(ArcheryArenaTest, ShotRecordHoldsAimPullReleaseAndHit) {
    start();
    step(400);  // the match clock moves on; the release takes the marker of its frame
    const int64_t release_ms = arena->elapsed_ms();
    const int64_t marker = arena->get_marker_q();
    // Slide 50 px right and 20 px up after the lock, with a deepest pull of 130 px.
    touch_down(PRESS_AT);
    drag(PRESS_AT + engine::Vector2{0.0, 130.0}, {0.0, 130.0});
    drag(PRESS_AT + engine::Vector2{50.0, 110.0}, {50.0, -20.0});
    touch_up(PRESS_AT + engine::Vector2{50.0, 110.0});
    EXPECT_EQ(arena->phase(), Phase::ARROW_FLIGHT);
    step(ArcheryArena::FLIGHT_MS);
    ASSERT_EQ(arena->shot_list().size(), 1u);
    const Json shot = arena->shots()[0];
    // Wind and marker shift the hit sideways only. The wind of -8 takes 8 x 180 = 1440 off the aim
    // of 4100, leaving 2660, and the marker adds 4.6 per unit, rounded. Error and score are asked
    // of the rules with the same inputs, so those two lines check what the arena hands over, not
    // the scoring formula.
    const int64_t shift = static_cast<int64_t>(std::lround(marker * 4.6));
    const Json expected = {
        {"arrowIndex", 0},
        {"windTenths", -8},
        {"aimXQ", 4100},
        {"aimYQ", -1640},
        {"pullQ", 1300},
        {"releaseElapsedMs", release_ms},
        {"releaseQ", marker},
        {"hitXQ", 4100 - 8 * 180 + shift},
        {"hitYQ", -1640},
        {"errorQ", ArcheryRules::resolve_shot(4100, -1640, -8, marker).error_q},
        {"scoreCenti", ArcheryRules::resolve_shot(4100, -1640, -8, marker).score_centi},
        {"shotTimestampMs", release_ms},
    };
    EXPECT_EQ(shot, expected);
}

TEST_F(ArcheryArenaTest, TheDrawLocksAtExactly78PixelsDown) {
    start();
    // 77 px: nothing is shot, the draw-more text shows and the same arrow waits.
    draw_and_release({0.0, 0.0}, 77.0);
    EXPECT_EQ(arena->phase(), Phase::AIMING);
    // A press already counts as a draw, while a release counts only when it lets an arrow go.
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(label_visible(Role::SHOT_FEEDBACK));
    EXPECT_EQ(label_text(Role::SHOT_FEEDBACK), texts->text("ARCHERY_DRAW_MORE"));
    // A new press hides the feedback; a release that reaches 78 px shoots.
    touch_down(PRESS_AT);
    EXPECT_FALSE(label_visible(Role::SHOT_FEEDBACK));
    // No drag comes before this release, so the arena has to take the last stretch of the pull
    // from the position of the release itself.
    touch_up(PRESS_AT + engine::Vector2{0.0, 78.0});
    EXPECT_EQ(arena->phase(), Phase::ARROW_FLIGHT);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(arena->arrow_index(), 0);
}

TEST_F(ArcheryArenaTest, TheAimMovesOnlyOnceLockedAndStaysWithinItsLimit) {
    start();
    touch_down(PRESS_AT);
    // Sideways before the lock: no aim, and the pull is only the distance below the press.
    drag(PRESS_AT + engine::Vector2{90.0, 40.0}, {90.0, 40.0});
    EXPECT_EQ(arena->aim_offset(), (engine::Vector2{0.0, 0.0}));
    EXPECT_DOUBLE_EQ(arena->pull_px(), 40.0);
    // Before the lock the pull follows the finger both ways, here from 40 back to 0, and it does
    // not go negative above the press point. The deepest value is held only once the draw is
    // locked, as the end of this test shows.
    drag(PRESS_AT + engine::Vector2{90.0, -10.0}, {0.0, -50.0});
    EXPECT_DOUBLE_EQ(arena->pull_px(), 0.0);
    drag(PRESS_AT + engine::Vector2{90.0, 80.0}, {0.0, 90.0});  // locks here
    EXPECT_TRUE(arena->is_draw_locked());
    // The 90 px travelled sideways before the lock are not made up for afterwards; the aim starts
    // from zero at the lock.
    EXPECT_EQ(arena->aim_offset(), (engine::Vector2{0.0, 0.0}));
    step();
    EXPECT_TRUE(label_visible(Role::RELEASE_GUIDE));
    drag(PRESS_AT + engine::Vector2{190.0, 80.0}, {100.0, 0.0});
    EXPECT_NEAR(arena->aim_offset().x, 82.0, 1e-9);
    // Far beyond the limit the aim keeps its direction at 188 px.
    drag(PRESS_AT + engine::Vector2{690.0, 580.0}, {500.0, 500.0});
    // Without the limit the aim would be (82 + 410, 410), about 640 px long. Scaled as a whole to
    // 188 px it is about (144, 120), so x still leads. Cutting each axis by itself would make the
    // two equal and bend the direction.
    EXPECT_NEAR(arena->aim_offset().length(), ArcheryArena::AIM_LIMIT_PX, 1e-9);
    EXPECT_GT(arena->aim_offset().x, arena->aim_offset().y);
    // The pull keeps its deepest value when the finger comes back up.
    drag(PRESS_AT + engine::Vector2{690.0, 100.0}, {0.0, -480.0});
    EXPECT_DOUBLE_EQ(arena->pull_px(), 580.0);
    touch_up(PRESS_AT + engine::Vector2{690.0, 100.0});
    step(ArcheryArena::FLIGHT_MS);
    // At ten units a pixel 580 px would be 5800; the record stores the capped value, although
    // pull_px() reported the full distance.
    EXPECT_EQ(arena->shot_list()[0].pull_q, ArcheryArena::MAX_PULL_Q);
    EXPECT_FALSE(label_visible(Role::RELEASE_GUIDE));
}

// The steps add up to the borders of each phase. 500 + 16 = 516 ms is still flight, and 4 more
// make 520, when the shot resolves. The result then counts from its own start: 849 ms is too
// early, and the 850th brings the next arrow.
TEST_F(ArcheryArenaTest, FlightAndResultTimersRunOnTheirOwnStartTimesAndSkipPauses) {
    start();
    shoot_with_error(0);
    step(500);
    EXPECT_EQ(arena->phase(), Phase::ARROW_FLIGHT);
    // A pause of 2 s during the flight, repaid: the resolution comes 2 s later.
    clock.advance_ms(2000);
    // This has to come before the next step(): without it the flight would look 2516 ms old on
    // that frame and end at once.
    arena->compensate_pause(2000);
    step(16);
    EXPECT_EQ(arena->phase(), Phase::ARROW_FLIGHT);
    const int64_t clock_before = arena->elapsed_ms();
    EXPECT_LT(clock_before, 600) << "the match clock does not count the pause";
    step(4);
    EXPECT_EQ(arena->phase(), Phase::SHOT_RESULT);
    step(849);
    EXPECT_EQ(arena->phase(), Phase::SHOT_RESULT);
    // Zero and negative pauses must not put off the end of the result, which still comes 1 ms
    // later.
    arena->compensate_pause(0);
    arena->compensate_pause(-50);
    step(1);
    EXPECT_EQ(arena->phase(), Phase::AIMING);
    EXPECT_EQ(arena->arrow_index(), 1);
}

// stop() lets go of the captured finger without a shot, so the touch_up that follows finds no draw
// to end. It also freezes the match clock and sends no result, since the match was not played out.
TEST_F(ArcheryArenaTest, StopEndsPlayAtOnceAndClearHidesTheArena) {
    start();
    touch_down(PRESS_AT);
    drag(PRESS_AT + engine::Vector2{0.0, 90.0}, {0.0, 90.0});
    arena->stop();
    EXPECT_FALSE(arena->active());
    EXPECT_FALSE(arena->is_drawing());
    EXPECT_EQ(arena->captured_touch(), -1);
    // The phase alone does not tell whether a match is running: after stop() it still reads AIMING
    // while active() is false. Only clear_arena() below takes it back to READY and drops the
    // shots.
    EXPECT_EQ(arena->phase(), Phase::AIMING);
    touch_up(PRESS_AT + engine::Vector2{0.0, 90.0});
    const int64_t clock_at_stop = arena->elapsed_ms();
    step(2000);
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(arena->elapsed_ms(), clock_at_stop);
    EXPECT_TRUE(results.empty());
    arena->clear_arena();
    EXPECT_EQ(arena->phase(), Phase::READY);
    EXPECT_FALSE(arena->is_visible());
    EXPECT_TRUE(arena->shots().empty());
}

// The button covers x 600 to 700 and y 20 to 80, so (650, 50) is its middle. A finger stays with
// whoever took its press: the one that began on the playfield does not press the button when it
// lifts there. The drag down to y = 1000 locks the draw, and moving back up to the button does not
// undo the lock.
TEST_F(ArcheryArenaTest, AButtonOverThePlayfieldStillTakesItsTapAndADrawEndsOverIt) {
    auto* button = add<engine::Button>("End");
    button->set_position({600.0, 20.0});
    button->set_size({100.0, 60.0});
    int presses = 0;
    button->pressed.connect([&] { ++presses; });
    start();
    tap({650.0, 50.0});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(draws, 0);
    // A draw that ends with the finger over the button still shoots.
    touch_down(PRESS_AT);
    drag({650.0, 50.0}, engine::Vector2{650.0, 50.0} - PRESS_AT);
    drag({650.0, 1000.0}, {0.0, 950.0});
    touch_up({650.0, 50.0});
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(presses, 1);
    // While the arrow flies nothing is taken: the button works again.
    tap({650.0, 50.0});
    EXPECT_EQ(presses, 2);
}

// Finger 1 moves 200 px down, far past the 78 px of the lock, so the draw would be locked if its
// moves counted. Finger 0 stays the captured one, and its release 80 px down both locks and
// shoots.
TEST_F(ArcheryArenaTest, ASecondFingerNeitherStartsNorEndsTheDraw) {
    start();
    touch_down(PRESS_AT, 0);
    touch_down({100.0, 100.0}, 1);
    drag({100.0, 300.0}, {0.0, 200.0}, 1);
    touch_up({100.0, 300.0}, 1);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(arena->captured_touch(), 0);
    EXPECT_FALSE(arena->is_draw_locked());
    touch_up(PRESS_AT + engine::Vector2{0.0, 80.0}, 0);
    EXPECT_EQ(releases, 1);
}

// The mouse takes the same path as a finger: the press starts the draw, motion with the left
// button held locks it at 90 px, and letting go shoots.
TEST_F(ArcheryArenaTest, TheMouseDrawsWhenNoTouchDoes) {
    start();
    using Button = engine::InputEvent::MouseButtonIndex;
    send(engine::InputEvent::mouse_button(Button::Left, PRESS_AT, true));
    send(engine::InputEvent::mouse_motion(PRESS_AT + engine::Vector2{0.0, 90.0}, {0.0, 90.0},
                                          engine::InputEvent::MOUSE_MASK_LEFT));
    EXPECT_TRUE(arena->is_draw_locked());
    send(engine::InputEvent::mouse_button(Button::Left, PRESS_AT + engine::Vector2{0.0, 90.0},
                                          false));
    EXPECT_EQ(releases, 1);
}

// --- Final-arrow goal ---

TEST_F(ArcheryArenaTest, TheFinalArrowGoalShowsOnlyWhenOneArrowCanReachIt) {
    // Four perfect arrows make 4000, and the goal has to be beaten, not tied, so the last arrow
    // needs goal - 4000 + 1. A goal of 4999 needs 1000, the most an arrow can score; 5000 needs
    // 1001 and is out of reach; 4000 needs 1, shown as 0.01; 4500 needs 501; 3999 is already
    // passed.
    const struct {
        int64_t goal_score;  // the marker's score; its tie-break part is ignored
        bool shown;
        const char* needed;
    } cases[] = {{4999, true, "10.00"},
                 {5000, false, ""},
                 {4000, true, "0.01"},
                 {3999, false, ""},
                 {4500, true, "5.01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goal_score);
        start();
        // This must follow start(), because a new match forgets its goal. The marker carries an
        // encoded rank value in heightM, not a plain score.
        arena->configure_competition(
            {{"rankMarkers",
              Json::array({{{"rank", 12},
                            {"heightM", encode_archery_rank_value(c.goal_score, 250000)}}})}});
        // The goal stays out of the instruction until the fifth arrow, index 4.
        EXPECT_EQ(label_text(Role::INSTRUCTION), texts->text("ARCHERY_DRAW_HINT"));
        play_match({0, 0, 0, 0});
        ASSERT_EQ(arena->arrow_index(), 4);
        EXPECT_EQ(label_text(Role::PHASE), texts->text("ARCHERY_FINAL_ARROW"));
        if (c.shown) {
            EXPECT_EQ(
                label_text(Role::INSTRUCTION),
                texts->text("ARCHERY_FINAL_ARROW_GOAL", {int64_t{12}, std::string(c.needed)}));
        } else {
            EXPECT_EQ(label_text(Role::INSTRUCTION), texts->text("ARCHERY_DRAW_HINT"));
        }
    }
}

TEST_F(ArcheryArenaTest, CompetitionSnapshotsPickTheLowestPositiveMarkerAndSurviveJunk) {
    // This is far outside the int64_t range, where a plain conversion from double is undefined
    // behaviour, so such a marker has to be dropped before it is converted.
    const double huge = 1e300;
    const struct {
        const char* name;
        Json snapshot;
        int64_t rank;
        int64_t value;
    } cases[] = {
        {"the smallest positive value, the earlier on a tie",
         {{"rankMarkers", Json::array({{{"rank", 1}, {"heightM", 900}},
                                       {{"rank", 3}, {"heightM", 500}},
                                       {{"rank", 4}, {"heightM", 500}},
                                       {{"rank", 2}, {"heightM", 0}}})}},
         3,
         500},
        {"not an object", Json::array({1, 2}), 0, 0},
        {"markers not an array", {{"rankMarkers", {{"rank", 1}, {"heightM", 5}}}}, 0, 0},
        {"markers of the wrong types",
         {{"rankMarkers", Json::array({1,
                                       "x",
                                       nullptr,
                                       Json::array({5}),
                                       {{"heightM", "700"}},
                                       {{"heightM", -3}, {"rank", 1}},
                                       {{"heightM", 2.5}, {"rank", 1}},
                                       {{"heightM", huge}, {"rank", 1}},
                                       {{"heightM", true}}})}},
         0,
         0},
        {"a valid marker among junk keeps a junk rank as 0",
         {{"rankMarkers",
           Json::array({{{"heightM", 800}, {"rank", "first"}}, {{"heightM", 900}, {"rank", 2}}})}},
         0,
         800},
        {"the largest rank value and rank",
         {{"rankMarkers", Json::array({{{"heightM", std::numeric_limits<int64_t>::max()},
                                        {"rank", std::numeric_limits<int64_t>::max()}}})}},
         std::numeric_limits<int64_t>::max(),
         std::numeric_limits<int64_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // A good goal goes in first, with the lowest positive value there is. A junk snapshot that
        // was merely ignored would leave rank 9 and value 1 behind, so the checks below prove that
        // each snapshot replaces the one before it.
        arena->configure_competition(
            {{"rankMarkers", Json::array({{{"heightM", 1}, {"rank", 9}}})}});
        arena->configure_competition(c.snapshot);
        EXPECT_EQ(arena->goal_rank(), c.rank);
        EXPECT_EQ(arena->goal_rank_value(), c.value);
        // The match plays on; an unreachable goal shows no text on the final arrow.
        play_match({0, 0, 0, 0});
        EXPECT_EQ(arena->arrow_index(), 4);
        if (c.value == std::numeric_limits<int64_t>::max()) {
            EXPECT_EQ(arena->final_arrow_goal_needed(), 0);
        }
    }
    // A new match forgets the goal.
    arena->configure_competition({{"rankMarkers", Json::array({{{"heightM", 800}, {"rank", 2}}})}});
    start();
    EXPECT_EQ(arena->goal_rank_value(), 0);
}

// --- Labels ---

TEST_F(ArcheryArenaTest, LabelsFollowTheArrowAndItsWind) {
    // The count label starts at 1 while arrow_index() starts at 0. The wind label splits the
    // signed tenths into a direction and a size, so 26 becomes a right arrow and 2.6.
    start();
    EXPECT_EQ(label_text(Role::PHASE), texts->text("ARCHERY_PHASE_AIM"));
    EXPECT_EQ(label_text(Role::WIND), texts->text("ARCHERY_WIND", {std::string("←"), 0.8}));
    EXPECT_EQ(label_text(Role::ARROW_COUNT),
              texts->text("ARCHERY_ARROW_COUNT", {int64_t{1}, int64_t{5}}));
    EXPECT_EQ(label_text(Role::INSTRUCTION), texts->text("ARCHERY_DRAW_HINT"));
    EXPECT_FALSE(label_visible(Role::RELEASE_GUIDE));
    touch_down(PRESS_AT);
    const engine::Vector2 pulled = PRESS_AT + engine::Vector2{0.0, 90.0};
    drag(pulled, {0.0, 90.0});
    step();
    EXPECT_EQ(label_text(Role::INSTRUCTION), texts->text("ARCHERY_AIM_RELEASE_HINT"));
    // A perfect first arrow, so that the match reaches its bonus arrows below.
    const double slide =
        static_cast<double>(compensating_aim_q(0)) / 100.0 / ArcheryArena::AIM_DRAG_SENSITIVITY;
    drag(pulled + engine::Vector2{slide, 0.0}, {slide, 0.0});
    touch_up(pulled + engine::Vector2{slide, 0.0});
    step();
    EXPECT_EQ(label_text(Role::PHASE), texts->text("ARCHERY_PHASE_FLIGHT"));
    EXPECT_EQ(label_text(Role::INSTRUCTION), texts->text("ARCHERY_FLIGHT_HINT"));
    step(ArcheryArena::FLIGHT_MS);
    EXPECT_EQ(label_text(Role::PHASE), texts->text("ARCHERY_PHASE_RESULT"));
    EXPECT_EQ(label_text(Role::INSTRUCTION), "");
    play_out_shot();
    EXPECT_EQ(label_text(Role::WIND), texts->text("ARCHERY_WIND", {std::string("→"), 2.6}));
    EXPECT_EQ(label_text(Role::ARROW_COUNT),
              texts->text("ARCHERY_ARROW_COUNT", {int64_t{2}, int64_t{5}}));
    // Into the bonus arrows.
    play_match({0, 0, 0, 0});
    // Arrows 2 to 5 have completed a base set of 1000s, so index 5 is the first bonus arrow.
    ASSERT_EQ(arena->arrow_index(), 5);
    EXPECT_EQ(label_text(Role::PHASE), texts->text("ARCHERY_BONUS_ARROW", {int64_t{1}}));
    play_match({0});
    ASSERT_EQ(arena->arrow_index(), 6);
    EXPECT_EQ(label_text(Role::PHASE), texts->text("ARCHERY_BONUS_ARROW", {int64_t{2}}));
    // In the bonus run the count has no total to show, and index 6 takes the seventh wind, -45.
    EXPECT_EQ(label_text(Role::ARROW_COUNT), texts->text("ARCHERY_BONUS_COUNT", {int64_t{2}}));
    EXPECT_EQ(label_text(Role::WIND), texts->text("ARCHERY_WIND", {std::string("←"), 4.5}));
}

// The pairs below fit 1000 - error / 22, rounded: 2222 loses 101, and 12000 loses 545.45, which
// leaves 455. They stand on both sides of each border: 995 for the perfect text, 900 for green and
// 700 for yellow.
TEST_F(ArcheryArenaTest, ShotFeedbackShowsPerfectFrom995AndColoursTheScore) {
    const engine::Color green = rgb_hex(0x65F0C2);
    const engine::Color yellow = rgb_hex(0xFFF09A);
    const engine::Color pink = rgb_hex(0xFF91A7);
    // Errors for the scores 1000, 995, 994, 900, 899, 700, 699 and 455.
    const struct {
        int64_t error;
        int64_t score;
        bool perfect_text;
        engine::Color colour;
    } cases[] = {{0, 1000, true, green},    {110, 995, true, green},    {132, 994, false, green},
                 {2200, 900, false, green}, {2222, 899, false, yellow}, {6600, 700, false, yellow},
                 {6622, 699, false, pink},  {12000, 455, false, pink}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        start();
        shoot_with_error(c.error);
        EXPECT_FALSE(label_visible(Role::SHOT_FEEDBACK));
        step(ArcheryArena::FLIGHT_MS);
        // The list keeps growing from case to case, so only its last entry belongs to this shot.
        ASSERT_EQ(scores.back(), c.score);
        engine::Label* feedback = arena->label(Role::SHOT_FEEDBACK);
        EXPECT_TRUE(feedback->is_visible());
        EXPECT_EQ(feedback->text(),
                  c.perfect_text
                      ? texts->text("ARCHERY_PERFECT")
                      : texts->text("ARCHERY_SHOT_SCORE", {ArcheryArena::format_score(c.score)}));
        EXPECT_EQ(feedback->theme_color(engine::ThemeColor::FONT_COLOR, engine::Color::BLACK),
                  c.colour);
        // The next arrow hides it.
        play_out_shot();
        EXPECT_FALSE(label_visible(Role::SHOT_FEEDBACK));
    }
}

TEST_F(ArcheryArenaTest, LabelsFollowTheLanguage) {
    start();
    texts->set_language("ko");
    EXPECT_EQ(label_text(Role::PHASE), texts->text("ARCHERY_PHASE_AIM"));
    // The check above would also pass if both sides had stayed in English; this one rules that
    // out.
    EXPECT_NE(label_text(Role::PHASE), "Aim");
}

// --- Looks ---

TEST_F(ArcheryArenaTest, LooksComeFromTheLoadoutWithDefaultsForAnythingUnreadable) {
    // Each field is judged by itself. A colour that cannot be read takes its default, while a
    // number out of range moves to the nearest end: a width of 80.5 becomes 22, tier 9 becomes 3
    // and tier -2 becomes 0.
    const ArcheryArena::Looks defaults = ArcheryArena::default_looks();
    arena->apply_online_profile({{"bowColor", "#123456"},
                                 {"arrowColor", "not a colour"},
                                 {"trailEndColor", 42},
                                 {"trailWidth", 80.5},
                                 {"skinFxTier", 9},
                                 {"styleAFxTier", -2},
                                 {"styleBFxTier", 2}});
    const ArcheryArena::Looks& looks = arena->looks();
    EXPECT_EQ(looks.bow, rgb_hex(0x123456));
    EXPECT_EQ(looks.arrow, defaults.arrow);
    EXPECT_EQ(looks.trail_end, defaults.trail_end);
    EXPECT_DOUBLE_EQ(looks.trail_width, 22.0);
    EXPECT_EQ(looks.skin_fx_tier, 3);
    EXPECT_EQ(looks.style_a_fx_tier, 0);
    EXPECT_EQ(looks.style_b_fx_tier, 2);
    // A profile that is not an object brings the defaults back instead of keeping the last looks,
    // so the bow loses its #123456.
    arena->apply_online_profile(Json::array({1}));
    EXPECT_EQ(arena->looks().bow, defaults.bow);
    EXPECT_DOUBLE_EQ(arena->looks().trail_width, 0.0);
    EXPECT_EQ(arena->looks().skin_fx_tier, 0);
}

}  // namespace
}  // namespace zenvar
