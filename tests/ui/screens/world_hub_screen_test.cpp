/*
 * Runs the hub screen inside the real UI tree and checks what a player would see and trigger. The
 * fixture starts the screens and looks up the hub; the tests then feed it local bests and
 * per-event home state as JSON, or send taps, drags and language changes. Results are read back
 * from card contents, labels, the scroll offset and the UI's signals. Card taps arrive through
 * `mode_selected` and pile up in `selected`, so an assertion on that list covers every tap made so
 * far in the test.
 */
#include "src/ui/screens/world_hub_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/services/localization_service.h"
#include "src/ui/hub/mode_hub_card.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"
#include "tests/ui/screen_test_support.h"

namespace zenvar::test {
namespace {

using engine::Json;

// The captions are compared as whole strings, so the two spaces on either side of the bullet are
// part of the expected text.
const std::string SEP = "  \u2022  ";

class WorldHubScreenTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        start_screens();
        hub = ui->screen_as<WorldHubScreen>();
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests use
        // `hub` without a null check.
        ASSERT_NE(hub, nullptr);
        ui->mode_selected.connect([this](const std::string& code) { selected.push_back(code); });
    }

    WorldHubScreen* hub = nullptr;
    std::vector<std::string> selected;
};

TEST_F(WorldHubScreenTest, LiveCardsShowBestRankAndKingFromTheirHomeState) {
    // Each best is in its event's own unit: 450 is whole metres, 61250 is milliseconds (01:01.250)
    // and 12345 is hundredths of a metre (123.45 m). ARCHERY gets no entry, so its row expects
    // 0.00.
    hub->set_mode_hub_local_bests({{"UP", 450}, {"DODGE", 61250}, {"SKI_JUMP", 12345}});
    const struct {
        const char* name;
        const char* code;
        const char* state;
        std::string best_caption_rank;
        std::string best_value;
        std::string king_value;
    } cases[] = {
        {"no home state: local best, unranked, empty throne", "UP", "{}", t("UNRANKED"), "450 m",
         t("THRONE_UNCLAIMED") + SEP + "\u2014"},
        {"server best and a grouped world rank", "UP",
         R"({"profile":{"personalBestM":2100},"ranks":{"worldRank":1234}})", "WORLD #1,234",
         "2,100 m", t("THRONE_UNCLAIMED") + SEP + "\u2014"},
        {"a null rank is unranked; a profile without a best keeps the local one", "DODGE",
         R"({"profile":{},"ranks":{"worldRank":null}})", t("UNRANKED"), "01:01.250",
         t("THRONE_UNCLAIMED") + SEP + "\u2014"},
        {"a king with only recordValue, on the ski jump", "SKI_JUMP",
         R"({"king":{"nickname":"K1","recordValue":152340}})", t("UNRANKED"), "123.45 m",
         "K1" + SEP + "1523.40 m"},
        {"the same value on the dodge card is a time", "DODGE",
         R"({"king":{"nickname":"K1","recordValue":152340}})", t("UNRANKED"), "01:01.250",
         "K1" + SEP + "02:32.340"},
        {"heightM before recordValue; a missing name is --", "UP",
         R"({"king":{"heightM":900,"recordValue":5}})", t("UNRANKED"), "450 m",
         "--" + SEP + "900 m"},
        {"an empty king record is no king", "ARCHERY", R"({"king":{}})", t("UNRANKED"), "0.00",
         t("THRONE_UNCLAIMED") + SEP + "\u2014"},
    };
    for (const auto& c : cases) {
        // The rows share one hub and run in order, and a new summary replaces the event's previous
        // one instead of merging with it. The last UP row relies on this: it expects 450 m and no
        // rank although an earlier row set 2,100 m and #1,234.
        hub->set_mode_hub_summary(c.code, *engine::parse_json(c.state));
        const HubCardContent card = hub->card_content(c.code);
        EXPECT_EQ(card.best_caption, t("HUB_MY_BEST") + SEP + c.best_caption_rank) << c.name;
        EXPECT_EQ(card.best_value, c.best_value) << c.name;
        EXPECT_EQ(card.king_caption, t("WORLD_KING")) << c.name;
        EXPECT_EQ(card.king_value, c.king_value) << c.name;
        EXPECT_EQ(card.badge, t("HUB_LIVE")) << c.name;
        EXPECT_EQ(card.enter_label, t("HUB_ENTER")) << c.name;
    }
    // The loop reads the content struct; this reads the label widget on the card. It depends on
    // the last row having left ARCHERY with an empty king record.
    EXPECT_EQ(hub->card("ARCHERY")->label(ModeHubCard::Text::KingValue)->text(),
              t("THRONE_UNCLAIMED") + SEP + "\u2014");
    const HubCardContent up = hub->card_content("UP");
    EXPECT_EQ(up.title, "UP");
    EXPECT_EQ(up.metric, t("UP_HEIGHT_RECORD"));
    EXPECT_EQ(up.description, t("HUB_UP_CARD_DESC"));
}

TEST_F(WorldHubScreenTest, ABestCaptionWithAFourDigitRankFitsItsCardInEveryLanguage) {
    hub->set_mode_hub_summary("UP", *engine::parse_json(R"({"ranks":{"worldRank":1234}})"));
    for (const auto& language : LocalizationService::languages()) {
        texts->set_language(language.code);
        // The caption's size is only valid for the new language after a layout pass. The text is
        // then measured with the label's own font size and weight.
        ui->update_layout();
        const engine::Label* caption = hub->card("UP")->label(ModeHubCard::Text::BestCaption);
        const engine::TextStyle style = caption->text_style();
        EXPECT_LE(text_server->line_width(caption->text(), style.size, style.bold),
                  caption->size().x)
            << language.code << ": " << caption->text();
    }
}

TEST_F(WorldHubScreenTest, ANegativeLocalBestCountsAsZero) {
    hub->set_mode_hub_local_bests({{"UP", 450}, {"DODGE", 61250}});
    // The second call replaces the whole set: UP is clamped from -5 to 0, DODGE falls back to zero
    // because it is missing, and the unknown code MOON does no harm.
    hub->set_mode_hub_local_bests({{"UP", -5}, {"MOON", 9}});
    EXPECT_EQ(hub->card_content("UP").best_value, "0 m");
    EXPECT_EQ(hub->card_content("DODGE").best_value, "00:00.000");
}

TEST_F(WorldHubScreenTest, ComingCardsShowTheirBadgeAndReportNothing) {
    for (const char* code : {"LAUNCH", "FALL"}) {
        const HubCardContent card = hub->card_content(code);
        EXPECT_EQ(card.metric, t("HUB_FUTURE_EVENT")) << code;
        EXPECT_EQ(card.badge, t("COMING_SOON")) << code;
        EXPECT_TRUE(card.best_value.empty() && card.king_value.empty() && card.enter_label.empty())
            << code;
    }
    EXPECT_EQ(hub->card("SPRINT"), nullptr);

    // A tap goes to a screen position, so the card must first be scrolled into view.
    hub->scroll()->ensure_control_visible(hub->card("FALL"));
    tap(hub->card("FALL"));
    EXPECT_TRUE(selected.empty());
    hub->scroll()->set_v_scroll(0.0);
    // The tap on a live card shows that taps do reach the hub, so the empty list above is not just
    // lost input.
    tap(hub->card("UP"));
    EXPECT_EQ(selected, std::vector<std::string>{"UP"});
}

TEST_F(WorldHubScreenTest, TwoTapsWithin120MsSelectTheEventOnce) {
    tap(hub->card("DODGE"));
    // 100 ms lies inside the 120 ms window, so the second tap is dropped. The later 130 ms lies
    // outside it even when counted from the dropped tap, so the third one is reported.
    clock.advance_us(100'000);
    frame();
    tap(hub->card("DODGE"));
    EXPECT_EQ(selected, std::vector<std::string>{"DODGE"});
    clock.advance_us(130'000);
    frame();
    tap(hub->card("DODGE"));
    EXPECT_EQ(selected, (std::vector<std::string>{"DODGE", "DODGE"}));
}

TEST_F(WorldHubScreenTest, ADragThatScrollsTheHubSelectsNoCard) {
    // The card's rectangle is read directly below, so the layout has to be up to date first.
    ui->update_layout();
    const engine::Vector2 start = hub->card("DODGE")->global_rect().get_center();
    touch_down(start);
    // The finger goes down on a card and moves 40 px up. The release must then count as the end of
    // a scroll, not as a press of that card.
    send(engine::InputEvent::drag(0, start + engine::Vector2{0, -40}, {0, -40}));
    touch_up(start + engine::Vector2{0, -40});
    EXPECT_GT(hub->scroll()->v_scroll(), 0.0);
    EXPECT_TRUE(selected.empty());
}

TEST_F(WorldHubScreenTest, NewsAndSettingsButtonsReportTheirIntents) {
    int news = 0;
    int settings = 0;
    ui->live_ops_pressed.connect([&] { ++news; });
    ui->settings_pressed.connect([&] { ++settings; });
    ui->update_layout();
    hub->scroll()->ensure_control_visible(hub->live_ops_button());
    tap(hub->live_ops_button());
    tap(hub->settings_button());
    EXPECT_EQ(news, 1);
    EXPECT_EQ(settings, 1);
}

TEST_F(WorldHubScreenTest, OpeningTheHubHidesTheOtherScreensAndTheToasts) {
    hud_screen()->show_playing(0, 0, true);
    hud_screen()->show_overtake(Json::object());
    hub->show_world_hub();
    EXPECT_TRUE(ui->is_screen_visible(ScreenId::WorldHub));
    for (ScreenId other : {ScreenId::Home, ScreenId::Hud, ScreenId::GameOver}) {
        EXPECT_FALSE(ui->is_screen_visible(other));
    }
}

TEST_F(WorldHubScreenTest, ALanguageChangeRetextsEveryCardAlsoWhileHidden) {
    // Showing home first puts the hub in the background, so the new texts must reach cards that
    // are not on screen.
    home_screen()->show_home(0);
    texts->set_language("ko");
    for (std::string_view code : MODE_DISPLAY_ORDER) {
        const ModeDefinition* mode = find_mode_definition(code);
        EXPECT_EQ(hub->card_content(code).description, t(mode->description_key)) << code;
    }
    EXPECT_EQ(hub->card_content("UP").king_caption, t("WORLD_KING"));
    // Guards the line above: if the Korean text were missing and English came back, both sides
    // there would still match.
    EXPECT_NE(t("WORLD_KING"), "World king");
    EXPECT_EQ(hub->subtitle()->text(), t("CHOOSE_EVENT"));
}

}  // namespace
}  // namespace zenvar::test
