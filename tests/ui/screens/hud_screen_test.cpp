/*
 * Drives the HUD inside a running set of screens and checks the record lines, the competition
 * panel, timed toasts and banners, and the end-run dialog. The fixture keeps a pointer to the HUD
 * and records the two exit signals. A test usually starts a run with play(), feeds the HUD values
 * or JSON summaries, then reads its labels back. Time comes from a clock the tests advance by
 * hand, and a frame() afterwards lets the HUD act on its deadlines. Expected texts go through t(),
 * so they follow the language in use.
 */
#include "src/ui/screens/hud_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "src/services/localization_service.h"
#include "tests/ui/screen_test_support.h"

namespace zenvar::test {
namespace {

using engine::Json;

// The parse result is dereferenced without a check, so callers must pass well-formed JSON.
Json json(const char* text) {
    return *engine::parse_json(text);
}

class HudScreenTest : public ScreenTest {
  protected:
    // The base set-up and start_screens() come first because the HUD is looked up among the
    // started screens. If the lookup fails, the fatal assertion leaves before the signals are
    // connected and the test body does not run.
    void SetUp() override {
        ScreenTest::SetUp();
        start_screens();
        hud = ui->screen_as<HudScreen>();
        ASSERT_NE(hud, nullptr);
        ui->run_exit_pressed.connect([this] { ++exits; });
        ui->run_exit_cancelled.connect([this](int64_t ms) { cancels.push_back(ms); });
    }

    // Sets the event before showing the HUD, so that show_playing() already works with the right
    // one. The official flag decides whether the run counts as a world run with a competition
    // panel or as practice.
    void play(const char* mode, bool official) {
        ui->set_active_mode(mode);
        hud->show_playing(0, 0, official);
    }

    HudScreen* hud = nullptr;
    int exits = 0;
    // The pause length in milliseconds from each run_exit_cancelled, in order, so a test can check
    // both the values and how often the signal fired.
    std::vector<int64_t> cancels;
};

TEST_F(HudScreenTest, RecordAndBestLinesUseTheActiveEventsUnit) {
    // The same integer means something else in each event: whole metres in UP, milliseconds in
    // DODGE (65042 is 1 min 5.042 s) and centimetres in SKI_JUMP (1234 is 12.34 m). The ARCHERY
    // value is cut, not rounded: at 399000 per 0.01 point, as in the panel test below, 1965466999
    // gives 4925.98 steps and shows as 49.25. A best of 0 is still written out.
    const struct {
        const char* mode;
        int64_t value;
        int64_t best;
        std::string shown;
        std::string best_line;
    } cases[] = {
        {"UP", 1234, 5678, "1,234 m", t("BEST_METERS", {std::string("5,678 m")})},
        {"DODGE", 65042, 83456, "01:05.042", t("BEST_TIME", {std::string("01:23.456")})},
        {"SKI_JUMP", 1234, 9000, "12.34 m", t("BEST_METERS", {std::string("90.00 m")})},
        {"ARCHERY", 1965466999, 0, "49.25", t("BEST_SCORE", {std::string("0.00")})},
    };
    for (const auto& c : cases) {
        // No run is started here, since update_height() takes its unit from the active mode alone.
        ui->set_active_mode(c.mode);
        hud->update_height(c.value, c.best);
        EXPECT_EQ(hud->height_label()->text(), c.shown) << c.mode;
        EXPECT_EQ(hud->best_label()->text(), c.best_line) << c.mode;
    }
}

TEST_F(HudScreenTest, ShowPlayingShowsTheKindOfRunAndThePanelForOfficialRunsOnly) {
    play("UP", false);
    EXPECT_TRUE(ui->is_screen_visible(ScreenId::Hud));
    EXPECT_FALSE(ui->is_screen_visible(ScreenId::WorldHub));
    EXPECT_EQ(hud->run_mode_label()->text(), t("PRACTICE_NOT_RANKED"));
    EXPECT_FALSE(hud->competition_panel()->is_visible());
    EXPECT_TRUE(hud->movement_hints()->is_visible_in_tree());

    // Leaves a rank, a target and a passed count behind from the practice run. The official run
    // that follows must start from the connecting text with the gap and passed lines hidden, not
    // from these numbers.
    hud->update_competition(json(R"({"worldRank":5,"targetRank":4,"overtakenCount":2})"));
    play("DODGE", true);
    EXPECT_EQ(hud->run_mode_label()->text(), t("OFFICIAL_WORLD_RUN"));
    EXPECT_TRUE(hud->competition_panel()->is_visible());
    EXPECT_EQ(hud->live_rank_label()->text(), t("WORLD_RANK_CONNECTING"));
    EXPECT_FALSE(hud->ghost_gap_label()->is_visible());
    EXPECT_FALSE(hud->live_overtake_label()->is_visible());
    // 76 is the panel's height without the optional gap, milestone and pace lines.
    EXPECT_DOUBLE_EQ(hud->competition_panel_height(), 76.0);
    EXPECT_FALSE(hud->movement_hints()->is_visible_in_tree());
}

TEST_F(HudScreenTest, TheCompetitionPanelFollowsTheSummary) {
    // Country and name are joined with a middle dot. The rows without a targetCountry expect the
    // bare name instead.
    const std::string target = std::string("KR \u00b7 Mina");
    // The sign of ghostLiveGapM picks the text and its size is what gets shown: 1234 is a chase,
    // while 0 and -1500 are ahead, the latter as 00:01.500. A gap that cannot be read counts as 0
    // and so reads as ahead. The heights add up from the visible lines: 76, plus 16 for the gap,
    // 24 for the milestone and 24 for the pace line, which makes 92, 116 or 140.
    const struct {
        const char* name;
        const char* mode;
        const char* summary;
        std::string rank;
        std::string gap;
        std::string milestone;
        bool pace;
        double height;
    } cases[] = {
        {"nothing known: no rank, no target, 0 passed", "UP", "{}", t("LIVE_WORLD_EMPTY"), "", "",
         false, 76.0},
        {"climb chase: a bare whole gap, a grouped rank", "UP",
         R"({"worldRank":12000,"targetRank":1234,"targetName":"Mina","targetCountry":"KR",
            "ghostLiveGapM":1234,"nextImportantRank":1000,"milestoneRemainingM":2500,
            "zenvarPace":true})",
         t("LIVE_WORLD", {std::string("12,000")}),
         t("CHASE_AHEAD", {std::string("1,234"), target, int64_t{1234}}),
         t("TOP_TO_GO", {std::string("1,000"), std::string("2,500")}), true, 140.0},
        {"a gap of 0 is ahead; a milestone of 0 still shows", "UP",
         R"({"worldRank":9,"targetRank":8,"targetName":"Mina","ghostLiveGapM":0,
            "nextImportantRank":3,"milestoneRemainingM":0})",
         t("LIVE_WORLD", {std::string("9")}),
         t("AHEAD_OF_TARGET", {std::string("8"), std::string("Mina"), int64_t{0}}),
         t("TOP_TO_GO", {std::string("3"), std::string("0")}), false, 116.0},
        {"numbers out of range or of another type count as missing", "UP",
         R"({"worldRank":1e308,"targetRank":10,"targetName":"Mina",
            "ghostLiveGapM":-9223372036854775808,"nextImportantRank":-1,
            "milestoneRemainingM":0.5,"overtakenCount":"7"})",
         t("LIVE_WORLD_EMPTY"),
         t("AHEAD_OF_TARGET", {std::string("10"), std::string("Mina"), int64_t{0}}), "", false,
         92.0},
        {"dodge: times", "DODGE",
         R"({"worldRank":2,"targetRank":1,"targetName":"Mina","targetCountry":"KR",
            "ghostLiveGapM":-1500,"nextImportantRank":1,"milestoneRemainingM":61250})",
         t("LIVE_WORLD", {std::string("2")}),
         t("DODGE_AHEAD_OF_TARGET", {std::string("1"), target, std::string("00:01.500")}),
         t("DODGE_TOP_TO_GO", {std::string("1"), std::string("01:01.250")}), false, 116.0},
        {"ski jump: centimetres as metres", "SKI_JUMP",
         R"({"targetRank":10,"targetName":"Mina","targetCountry":"KR","ghostLiveGapM":250,
            "nextImportantRank":5,"milestoneRemainingM":-1})",
         t("LIVE_WORLD_EMPTY"),
         t("SKI_JUMP_CHASE_AHEAD", {std::string("10"), target, std::string("2.50 m")}), "", false,
         92.0},
        {"archery: the rank-value gap as points", "ARCHERY",
         R"({"targetRank":10,"targetName":"Mina","ghostLiveGapM":19950000,
            "nextImportantRank":1,"milestoneRemainingM":399000})",
         t("LIVE_WORLD_EMPTY"),
         t("ARCHERY_CHASE_AHEAD", {std::string("10"), std::string("Mina"), std::string("0.50")}),
         t("ARCHERY_TOP_TO_GO", {std::string("1"), std::string("0.01")}), false, 116.0},
    };
    for (const auto& c : cases) {
        // Starting a new official run per case clears the panel, so a line left over from the
        // previous summary cannot satisfy the next one.
        play(c.mode, true);
        hud->update_competition(json(c.summary));
        EXPECT_EQ(hud->live_rank_label()->text(), c.rank) << c.name;
        EXPECT_EQ(hud->ghost_gap_label()->text(), c.gap) << c.name;
        // An empty expected text also means a hidden line; a line that was blank but visible would
        // still take up room in the panel.
        EXPECT_EQ(hud->ghost_gap_label()->is_visible(), !c.gap.empty()) << c.name;
        // The passed line shows after any summary in the table, even the empty one, unlike after a
        // bare show_playing().
        EXPECT_TRUE(hud->live_overtake_label()->is_visible()) << c.name;
        EXPECT_EQ(hud->milestone_label()->text(), c.milestone) << c.name;
        EXPECT_EQ(hud->milestone_label()->is_visible(), !c.milestone.empty()) << c.name;
        EXPECT_EQ(hud->pace_label()->is_visible(), c.pace) << c.name;
        EXPECT_DOUBLE_EQ(hud->competition_panel_height(), c.height) << c.name;
    }
    // The last summary has no overtakenCount, which reads as 0 passed.
    EXPECT_EQ(hud->live_overtake_label()->text(), t("PASSED", {std::string("0")}));
}

TEST_F(HudScreenTest, TheCompetitionPanelsFixedLinesFitItInEveryLanguage) {
    play("UP", true);
    // Naming only the pace flag makes the pace line visible and puts the rank line in its no-rank
    // text, so both labels hold plain translations to measure.
    hud->update_competition(json(R"({"zenvarPace":true})"));
    for (const auto& language : LocalizationService::languages()) {
        texts->set_language(language.code);
        // The new language changes the texts, so the label sizes have to be laid out again before
        // they are compared.
        ui->update_layout();
        for (engine::Label* line : {hud->live_rank_label(), hud->pace_label()}) {
            // Measuring with the label's own size and weight gives the width the line really
            // takes; another style could let an overlong translation pass.
            const engine::TextStyle style = line->text_style();
            EXPECT_LE(text_server->line_width(line->text(), style.size, style.bold), line->size().x)
                << language.code << ": " << line->text();
        }
    }
}

TEST_F(HudScreenTest, ToastsShowUntilTheirDeadline) {
    play("DODGE", false);
    hud->show_near_miss(7, 3);
    // The text takes the arguments in the opposite order to the call: show_near_miss(7, 3) fills
    // in 3 first and 7 second.
    EXPECT_EQ(hud->event_toast()->text(), t("DODGE_NEAR_MISS_COMBO", {int64_t{3}, int64_t{7}}));
    // An overtake without any data still shows, with rank 0 and dashes for country and name.
    hud->show_overtake(Json::object());
    EXPECT_EQ(hud->overtake_toast()->text(),
              t("PASSED_TARGET", {std::string("0"), std::string("-- \u00b7 --")}));
    // The near-miss toast lasts 1200 ms. At 1199 ms it must still be there, and one millisecond
    // later it must be gone, while the overtake toast has its own deadline and lasts until the
    // 1800 ms mark.
    clock.advance_us(1'199'000);
    frame();
    EXPECT_TRUE(hud->event_toast()->is_visible());
    clock.advance_us(1'000);  // the clock reaches the deadline
    frame();
    EXPECT_FALSE(hud->event_toast()->is_visible());
    EXPECT_TRUE(hud->overtake_toast()->is_visible());
    clock.advance_us(600'000);
    frame();
    EXPECT_FALSE(hud->overtake_toast()->is_visible());

    // Sprint toasts and a near miss in the climb are for other events.
    ui->set_active_mode("UP");
    // All three calls are ignored in the climb, so the toast hidden above must stay hidden.
    hud->show_near_miss(1, 1);
    hud->show_hit(1);
    hud->show_perfect_boost(1);
    EXPECT_FALSE(hud->event_toast()->is_visible());

    // Each moment shows in the active event's text for that event's time; the sprint, not
    // offered, is active only for a run started for it.
    ui->set_run_mode("SPRINT");
    // A near miss is a dodge moment, so it shows nothing in the sprint either.
    hud->show_near_miss(1, 1);
    EXPECT_FALSE(hud->event_toast()->is_visible());
    hud->show_hit(2);
    EXPECT_EQ(hud->event_toast()->text(), t("SPRINT_HIT_FEEDBACK", {int64_t{2}}));
    EXPECT_EQ(hud->toast_deadline_ms(HudScreen::TimedToast::EventToast),
              clock.monotonic_ms() + 1250);
    // The clock has not moved since the hit toast, so this also shows that a newer toast replaces
    // both text and deadline, even when its 900 ms end earlier than the 1250 ms still running.
    hud->show_perfect_boost(3);
    EXPECT_EQ(hud->event_toast()->text(), t("SPRINT_PERFECT_BOOST", {int64_t{3}}));
    EXPECT_EQ(hud->toast_deadline_ms(HudScreen::TimedToast::EventToast),
              clock.monotonic_ms() + 900);
}

TEST_F(HudScreenTest, ATimedLineIsHiddenAtTheFirstFrameAtItsDeadlineAlsoWhilePaused) {
    play("UP", false);
    hud->show_overtake(json(R"({"rank":3,"countryCode":"KR","nickname":"Mina"})"));
    hud->show_altitude_region("cloud sea");
    EXPECT_EQ(hud->toast_deadline_ms(HudScreen::TimedToast::Overtake),
              clock.monotonic_ms() + HudScreen::OVERTAKE_TOAST_MS);
    // Pausing the tree must not stop the HUD from expiring its toasts, since the deadlines are on
    // the monotonic clock and not on game time.
    tree.set_paused(true);
    clock.advance_ms(HudScreen::OVERTAKE_TOAST_MS - 1);
    frame();
    EXPECT_TRUE(hud->overtake_toast()->is_visible());
    clock.advance_ms(1);
    frame();
    EXPECT_FALSE(hud->overtake_toast()->is_visible());
    EXPECT_TRUE(hud->region_banner()->is_visible());  // its own deadline is later
    // The clock has already moved by OVERTAKE_TOAST_MS in two steps, so this difference brings the
    // total since the banner appeared to exactly REGION_BANNER_MS.
    clock.advance_ms(HudScreen::REGION_BANNER_MS - HudScreen::OVERTAKE_TOAST_MS);
    frame();
    EXPECT_FALSE(hud->region_banner()->is_visible());
}

TEST_F(HudScreenTest, BannersNeedTheHudAndTheirEvent) {
    play("UP", false);
    hud->show_altitude_region("cloud sea");
    EXPECT_TRUE(hud->region_banner()->is_visible());
    // The region name becomes part of a text key: "cloud sea" turns into REGION_CLOUD_SEA, with
    // upper case and underscores. Zones work the same way with a prefix per event, as in
    // DODGE_ZONE_NIGHT_OPS.
    EXPECT_EQ(hud->region_banner()->text(), t("ENTERING_REGION", {t("REGION_CLOUD_SEA")}));
    EXPECT_EQ(hud->toast_deadline_ms(HudScreen::TimedToast::Banner), clock.monotonic_ms() + 2400);
    hud->show_zone("NIGHT OPS");  // the climb has no zones
    EXPECT_EQ(hud->region_banner()->text(), t("ENTERING_REGION", {t("REGION_CLOUD_SEA")}));

    play("DODGE", false);
    hud->show_zone("night ops");
    EXPECT_EQ(hud->region_banner()->text(), t("DODGE_ENTERING_ZONE", {t("DODGE_ZONE_NIGHT_OPS")}));
    EXPECT_EQ(hud->toast_deadline_ms(HudScreen::TimedToast::Banner), clock.monotonic_ms() + 2200);
    ui->set_run_mode("SPRINT");
    hud->show_zone("neon chicane");
    EXPECT_EQ(hud->region_banner()->text(),
              t("SPRINT_ENTERING_ZONE", {t("SPRINT_ZONE_NEON_CHICANE")}));
    EXPECT_EQ(hud->toast_deadline_ms(HudScreen::TimedToast::Banner), clock.monotonic_ms() + 2100);

    home_screen()->show_home(0);
    const int64_t deadline = hud->toast_deadline_ms(HudScreen::TimedToast::Banner);
    // Without this step a banner wrongly shown now could end up with the same deadline as before,
    // and the comparison below would not notice it.
    clock.advance_us(10'000);
    hud->show_altitude_region("ORBIT");  // the home screen shows: ignored
    EXPECT_EQ(hud->toast_deadline_ms(HudScreen::TimedToast::Banner), deadline);
    EXPECT_NE(hud->region_banner()->text(), t("ENTERING_REGION", {t("REGION_ORBIT")}));
}

TEST_F(HudScreenTest, ABannerNeverCoversTheCompetitionPanel) {
    // Five lines are rank, gap, passed, milestone and pace; the shorter summary leaves out the
    // last two. That makes the panel 140 or 92 high, which decides whether it reaches down to the
    // banner.
    const char* const five_lines = R"({"worldRank":9,"targetRank":8,"targetName":"Mina",
        "nextImportantRank":5,"milestoneRemainingM":40,"zenvarPace":true})";
    const char* const three_lines = R"({"worldRank":9,"targetRank":8,"targetName":"Mina"})";
    play("UP", true);
    hud->update_competition(json(five_lines));
    hud->show_altitude_region("golden heights");
    // Positions are valid only after a layout pass, so one runs before each rectangle or size is
    // read.
    ui->update_layout();
    const engine::Rect2 panel = hud->competition_panel()->global_rect();
    EXPECT_FALSE(hud->region_banner()->global_rect().intersects(panel));

    // A shorter panel ends above the banner, which then spans the screen again.
    hud->update_competition(json(three_lines));
    ui->update_layout();
    EXPECT_DOUBLE_EQ(hud->region_banner()->size().x, hud->size().x);
    // Makes the panel tall again first, so that the practice run really has something to undo when
    // it hides the panel.
    hud->update_competition(json(five_lines));
    play("UP", false);  // no panel in practice
    ui->update_layout();
    EXPECT_DOUBLE_EQ(hud->region_banner()->size().x, hud->size().x);
}

TEST_F(HudScreenTest, CancellingTheEndRunDialogReportsThePauseOnce) {
    play("UP", false);
    // Opening twice and then pressing back must leave one open dialog and one running pause. The
    // single entry in cancels below shows that none of the extra requests reported anything.
    tap(hud->run_exit_button());
    tap(hud->run_exit_button());
    back();
    ASSERT_TRUE(hud->run_exit_dialog()->is_open());
    EXPECT_TRUE(tree.is_paused());
    EXPECT_EQ(hud->run_exit_dialog()->text(), t("END_RUN_CONFIRM"));
    // 4,321,000 microseconds pass with the dialog open, which the signal reports as 4321 ms.
    clock.advance_us(4'321'000);
    frame();
    tap(hud->run_exit_dialog()->cancel_button());
    EXPECT_FALSE(hud->run_exit_dialog()->is_open());
    EXPECT_FALSE(tree.is_paused());
    EXPECT_EQ(cancels, std::vector<int64_t>{4321});
    EXPECT_EQ(exits, 0);
}

TEST_F(HudScreenTest, ConfirmingTheEndRunDialogReportsTheExitOnly) {
    play("UP", true);
    back();
    ASSERT_TRUE(hud->run_exit_dialog()->is_open());
    // Time passes here as well, so an empty cancels list shows that confirming does not also
    // report the pause.
    clock.advance_us(900'000);
    tap(hud->run_exit_dialog()->ok_button());
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(cancels.empty());
    EXPECT_FALSE(tree.is_paused());
    EXPECT_FALSE(hud->run_exit_dialog()->is_open());
    EXPECT_FALSE(hud->is_end_run_active());
}

TEST_F(HudScreenTest, TheEndRunDialogFollowsTheLanguage) {
    // The dialog has not been opened yet; its texts must change while it is hidden.
    texts->set_language("ko");
    engine::ConfirmationDialog* dialog = hud->run_exit_dialog();
    EXPECT_EQ(dialog->title(), t("END_RUN"));
    EXPECT_EQ(dialog->text(), t("END_RUN_CONFIRM"));
    EXPECT_EQ(dialog->ok_button()->text(), t("END_RUN"));
    EXPECT_EQ(dialog->cancel_button()->text(), t("CLOSE"));
    EXPECT_EQ(hud->run_exit_button()->text(), t("END_RUN"));
    // Makes sure the language really changed. If t() still gave English, the comparisons above
    // would pass with untranslated texts.
    EXPECT_NE(t("CLOSE"), "Close");
}

TEST_F(HudScreenTest, HidingTheDialogOtherwiseEndsThePauseWithAReport) {
    play("UP", false);
    tap(hud->run_exit_button());
    clock.advance_us(50'000);
    hud->run_exit_dialog()->request_close();
    EXPECT_EQ(cancels, std::vector<int64_t>{50});
    tap(hud->run_exit_button());
    // The second pause starts from zero instead of adding to the first 50 ms, and as the clock has
    // not moved it is reported as 0. Both ways of closing end the pause and send the report.
    hud->run_exit_dialog()->hide();
    EXPECT_EQ(cancels, (std::vector<int64_t>{50, 0}));
    EXPECT_FALSE(tree.is_paused());
}

}  // namespace
}  // namespace zenvar::test
