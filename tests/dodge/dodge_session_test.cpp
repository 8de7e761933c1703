#include "src/dodge/dodge_session.h"
#include "server/run_verifier.h"

#include <gtest/gtest.h>

#include <ctime>

#include <string>

#include "engine/ui/label.h"
#include "src/dodge/dodge_arena.h"
#include "src/dodge/dodge_background.h"
#include "src/dodge/dodge_missile.h"
#include "src/dodge/dodge_player.h"
#include "src/dodge/dodge_run_manager.h"
#include "src/ui/screens/hud_screen.h"
#include "tests/gameplay/main_test_support.h"

namespace zenvar::test {
namespace {

using engine::Json;
using engine::Vector2;

class DodgeSessionTest : public MainTest {
  protected:
    void SetUp() override {
        MainTest::SetUp();
        start_game();
        main->game_ui()->mode_selected.emit("DODGE");
    }
    DodgeSession* dodge() const { return main->session_as<DodgeSession>(); }
    DodgeArena* arena() const { return dodge()->arena(); }
    HudScreen* hud() const { return main->game_ui()->screen_as<HudScreen>(); }

    // A fast missile straight at the craft: the next tick is the hit.
    // Turns the field's first missile on the craft, so the field holds no more missiles than
    // its seed launched.
    void strike() {
        ASSERT_FALSE(arena()->missiles().empty());
        const Vector2 craft = arena()->player()->position();
        arena()->missiles()[0]->configure(craft + Vector2(0.0, -60.0), craft, 6000.0, 0.0, 0.0);
    }
};

// An official dodge ends on its hit inside the tick and carries its submission to verification;
// the result card is up and the field stays frozen beneath it.
TEST_F(DodgeSessionTest, AnOfficialHitEndsTheRunWithItsSubmission) {
    main->start_run(4242, "run-7", {{"modeCode", "DODGE"}, {"courseId", "dodge-c"}});
    EXPECT_EQ(main->top_screen(), ScreenId::Hud);
    EXPECT_EQ(main->visible_backdrop(), dodge()->background());
    EXPECT_EQ(arena()->player()->position(), Vector2(360.0, 0.62 * main->viewport_size().y));
    frames(90);  // past the first wave
    strike();
    frame();
    EXPECT_EQ(dodge()->state(), RunState::GAME_OVER);
    EXPECT_EQ(main->top_screen(), ScreenId::GameOver);
    EXPECT_FALSE(arena()->active());
    EXPECT_TRUE(arena()->is_visible()) << "the picture stays under the result card";
    ASSERT_EQ(verified.size(), 1u);
    const Json& result = verified[0];
    EXPECT_EQ(result["mode_code"], "DODGE");
    EXPECT_EQ(result["officialTimeLimitReached"], false);
    EXPECT_EQ(result["submission"]["runId"], "run-7");
    EXPECT_EQ(result["submission"]["courseId"], "dodge-c");
    EXPECT_EQ(result["submission"]["seed"], 4242);
    EXPECT_EQ(result["submission"]["telemetry"]["sampleIntervalMs"], 500);
    EXPECT_EQ(result["submission"]["survivalMs"], result["survival_ms"]);
    EXPECT_GE(result["submission"]["telemetry"]["checkpoints"].size(), 2u);
    EXPECT_TRUE(result.contains("competition"));
    const Json issued = {{"modeCode", "DODGE"},
                         {"courseId", "dodge-c"},
                         {"seed", 4242},
                         {"issuedAt", std::time(nullptr)}};
    EXPECT_EQ(server::RunVerifier().verify(issued, result["submission"], std::time(nullptr)).reason,
              "")
        << "the game server accepts the run";

    main->show_home();
    EXPECT_FALSE(arena()->is_visible());
    EXPECT_EQ(arena()->get_active_missile_count(), 0);
    EXPECT_EQ(dodge()->state(), RunState::READY);
    EXPECT_EQ(dodge()->current_run_id(), "run-7") << "ready keeps the identity";
}

TEST_F(DodgeSessionTest, TheOfficialCapEndsTheRunAndSaysSo) {
    main->start_run(99, "run-cap", {{"modeCode", "DODGE"}, {"courseId", "c"}});
    frame();
    clock.advance_ms(7200000);
    frame();
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_EQ(verified[0]["officialTimeLimitReached"], true);
    EXPECT_EQ(verified[0]["survival_ms"], 7200000);
    EXPECT_FALSE(arena()->active());
}

// Near misses reach the run manager and the heads-up display's toast; a new zone its banner;
// the progress reaches the display; the end-run dialog's pause is repaid.
TEST_F(DodgeSessionTest, NearMissesZonesAndPausesReachTheRunAndTheDisplay) {
    main->start_run(5, "", {{"modeCode", "DODGE"}});
    frame();
    const Vector2 craft = arena()->player()->position();
    DodgeMissile* m = arena()->launch_missile(craft + Vector2(50.0, 200.0), craft, 0);
    ASSERT_NE(m, nullptr);
    m->configure(craft + Vector2(50.0, 200.0), craft + Vector2(50.0, 0.0), 600.0, 0.0, 0.0);
    frames(40);
    EXPECT_EQ(arena()->near_miss_total(), 1);
    EXPECT_EQ(dodge()->run_manager()->near_miss_total(), 1);
    EXPECT_TRUE(hud()->event_toast()->is_visible());

    clock.advance_ms(18000);
    frame();
    EXPECT_EQ(dodge()->background()->zone_index(), 1);
    EXPECT_TRUE(hud()->region_banner()->is_visible());
    EXPECT_NE(hud()->region_banner()->text(), "");

    const int64_t before = dodge()->get_elapsed_ms();
    clock.advance_ms(10000);
    main->game_ui()->run_exit_cancelled.emit(10000);
    EXPECT_NEAR(static_cast<double>(dodge()->get_elapsed_ms() - before), 0.0, 1.0);
}

}  // namespace
}  // namespace zenvar::test
