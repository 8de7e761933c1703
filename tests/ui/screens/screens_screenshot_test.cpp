/*
 * Draws the hub, home, in-run and result screens from fixed records and saves pictures of them,
 * once per language. The fixture puts two backdrops into the tree, starts the screens over them
 * and leaves the hub backdrop showing; tests that picture a climb swap in the sky first. Each test
 * then feeds a screen through its public calls, lets frames pass so the result is drawn, and saves
 * under a name that carries the language. The assertions check only that a dialog opened before
 * its picture is taken; nothing here compares pictures.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_root.h"
#include "src/ui/hub/world_hub_background.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"
#include "src/ui/widgets/world_background.h"
#include "tests/ui/screen_test_support.h"

namespace zenvar::test {
namespace {

using engine::Json;

Json json(const char* text) {
    // The result is dereferenced directly, so the text has to be well-formed JSON; it is meant for
    // the literals in this file.
    return *engine::parse_json(text);
}

const char* const HOME_STATE = R"({
  "king": {"countryCode": "KR", "nickname": "SkyMina", "profileId": "k1", "heightM": 4215,
           "reignDurationSeconds": 93784, "isOfficial": true,
           "character": {"bodyColor": "#ffcc33"},
           "showcase": {"message": "See you at the top!", "hasLink": true, "id": "s1",
                        "linkHostname": "mina.example"}},
  "profile": {"countryCode": "JP", "nickname": "Kenji", "rankedProfileComplete": true,
              "cosmetics": {}},
  "ranks": {"countryCode": "JP", "worldRank": 1234, "countryRank": 56},
  "coinBalance": {"balance": 12500},
  "rankedAccess": {"freeRemaining": 3, "dailyFreeLimit": 5}
})";

// The screens over the backdrops the main controller shows behind them, in English and in
// Korean, kept as PNGs for a person to look at.
class ScreensScreenshotTest : public ScreenTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        auto* backdrops = tree.root()->make_child<engine::UiRoot>("Backdrops", 0);
        backdrops->set_viewport_size({720, 1280});
        hub_backdrop = backdrops->make_child<WorldHubBackground>();
        hub_backdrop->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        sky = backdrops->make_child<WorldBackground>();
        sky->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        sky->hide();
        // The language is set before the screens start, so whatever text they build while starting
        // is already in the language of the parameter.
        texts->set_language(GetParam());
        start_screens();
    }

    // Nothing switches back to the hub backdrop. That is enough because the test framework builds
    // a new fixture for each test and each parameter.
    void show_sky(int64_t altitude_m) {
        hub_backdrop->hide();
        sky->show();
        sky->set_altitude(altitude_m);
    }

    // With the name "hud" and the parameter "ko" this gives "ui_hud_ko.png". Without the language
    // in the name, the second run would write over the pictures of the first.
    std::string file(const std::string& name) const {
        return "ui_" + name + "_" + GetParam() + ".png";
    }

    WorldHubBackground* hub_backdrop = nullptr;
    WorldBackground* sky = nullptr;
};

TEST_P(ScreensScreenshotTest, WorldHub) {
    hub_screen()->set_mode_hub_local_bests({{"UP", 850}, {"DODGE", 61250}, {"SKI_JUMP", 10450}});
    hub_screen()->set_mode_hub_summary("UP", json(HOME_STATE));
    hub_screen()->show_world_hub();
    frames(2);
    screenshot(file("world_hub"));

    // The layout is brought up to date first, so that the largest scroll offset is read from the
    // current sizes of the content.
    ui->update_layout();
    MobileDragScrollContainer* scroll = hub_screen()->scroll();
    scroll->set_v_scroll(scroll->v_scroll_max());
    frames(1);
    screenshot(file("world_hub_bottom"));
}

TEST_P(ScreensScreenshotTest, EventHome) {
    home_screen()->show_home(850);
    home_screen()->show_online_home(json(HOME_STATE));
    frames(2);
    screenshot(file("event_home"));

    ui->update_layout();
    EventHomeScreen* home = ui->screen_as<EventHomeScreen>();
    home->scroll()->set_v_scroll(home->scroll()->v_scroll_max());
    frames(1);
    screenshot(file("event_home_bottom"));

    // The list was just scrolled to its end for the previous picture, so the button has to be
    // brought back into view before it can be tapped.
    home->scroll()->ensure_control_visible(home->practice_button());
    tap(home->practice_button());
    ASSERT_TRUE(home->practice_guide_dialog()->is_open());
    frames(1);
    screenshot(file("practice_guide"));
}

TEST_P(ScreensScreenshotTest, HudWithToastBannerAndCompetition) {
    show_sky(400);
    hud_screen()->show_playing(0, 2100, true);
    hud_screen()->update_height(388, 2100);
    hud_screen()->update_competition(
        json(R"({"worldRank":1530,"targetRank":1498,"targetName":"Mina",
        "targetCountry":"KR","ghostLiveGapM":12,"overtakenCount":3,"nextImportantRank":1000,
        "milestoneRemainingM":240,"zenvarPace":true})"));
    hud_screen()->show_altitude_region("GOLDEN HEIGHTS");
    hud_screen()->show_overtake(json(R"({"rank":1531,"countryCode":"US","nickname":"Ray"})"));
    frames(2);
    screenshot(file("hud"));
}

TEST_P(ScreensScreenshotTest, EndRunDialog) {
    show_sky(40);
    hud_screen()->show_playing(0, 640, false);
    hud_screen()->update_height(122, 640);
    back();
    ASSERT_TRUE(hud_screen()->run_exit_dialog()->is_open());
    frames(2);
    screenshot(file("end_run_dialog"));
}

TEST_P(ScreensScreenshotTest, PracticeResultCard) {
    hud_screen()->show_playing(0, 450, false);
    result_card()->show_game_over(json(R"({"height_m":120,"personal_best_m":450})"));
    result_card()->show_practice_result();
    frames(2);
    screenshot(file("result_practice"));
}

TEST_P(ScreensScreenshotTest, VerifiedResultCard) {
    home_screen()->show_online_home(json(HOME_STATE));
    // The card is filled in two steps: the finished run first, then the verified result on the
    // same card. The numbers agree with each other: the 12500 coins in HOME_STATE plus 120 earned
    // make 12620, and 120 * 250 / 10000 gives the bonus of 3.
    result_card()->show_game_over(
        json(R"({"height_m":1480,"personal_best_m":1480,"is_new_record":true,
        "official":true,"submission":{"runId":"r1"},"competition":{"overtakenCount":3,
        "targetProfileId":"t","targetName":"Mina","targetCountry":"KR",
        "overtakenProfiles":[{"profileId":"a","nickname":"Ray","countryCode":"US"},
                             {"profileId":"b","nickname":"Lena","countryCode":"DE"}]}})"));
    result_card()->apply_verified_result(json(R"({"verified":true,"newPersonalRecord":true,
        "worldRank":1234,"previousWorldRank":2048,"countryRank":56,"overtakenCount":3,
        "nextGoal":{"rank":1000,"remainingM":85},"coinEarned":120,
        "coinBalance":{"balance":12620},"coinBonusBps":250,"coinBonusAmount":3})"));
    frames(2);
    screenshot(file("result_verified"));
}

// The generator names the instances by language, so a test ends in "/en" or "/ko" rather than in
// an index.
INSTANTIATE_TEST_SUITE_P(Languages, ScreensScreenshotTest, ::testing::Values("en", "ko"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace zenvar::test
