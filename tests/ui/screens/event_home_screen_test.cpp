/*
 * Feeds the event home JSON states and reads back the texts, visibility, enabled state and layout
 * of its controls. Each test starts from the home shown with a best of 0 and no online state;
 * show_online_home then supplies king, profile, ranks, offer and coins, and a later call replaces
 * what an earlier one presented. Reign tests move time on through frames or the test clock. Tests
 * that tap or measure need a current layout first, and tapped buttons must lie in view. Language,
 * active event and preferences belong to the shared interface, so changing them affects the
 * expected texts as well.
 */
#include "src/ui/screens/event_home_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "src/services/localization_service.h"
#include "src/ui/portrait/character_portrait.h"
#include "src/ui/widgets/country_flag.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"
#include "tests/ui/screen_test_support.h"

namespace zenvar::test {
namespace {

using engine::Json;

// Dereferences the parse result unchecked, so a typing error in a literal fails here and not in
// the screen under test.
Json json(const char* text) {
    return *engine::parse_json(text);
}

// Leaves out rankedAccess on purpose of the default: with the profile complete and no offer given,
// the run button reads five of five free runs.
const char* const COMPLETE_PROFILE = R"({"profile":{"rankedProfileComplete":true}})";

// Keeps the home in a plain pointer that the interface's tree owns; it is valid only while that
// tree lives.
class EventHomeScreenTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        start_screens();
        home = ui->screen_as<EventHomeScreen>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it again.
        ASSERT_NE(home, nullptr);
        // Shows the home before any online state arrives. OfflineAndStartErrors reads the
        // connecting text that this leaves behind.
        home->show_home(0);
    }

    EventHomeScreen* home = nullptr;
};

TEST_F(EventHomeScreenTest, TheWorldKingPanelFollowsTheKingRecord) {
    // The expected texts are built through t() when the table is made, so the language must not
    // change while the rows run.
    const struct {
        const char* name;
        const char* state;
        std::string name_text;
        // Heights are grouped by thousands, so 1523 becomes "1,523 m". With both fields present
        // heightM wins: 880 is shown and the recordValue of 3 is ignored. Without a king a dash
        // stands in.
        std::string record;
        // Covers the name button and the profile button together; both need a profileId, and a
        // nickname alone is not enough.
        bool profile_enabled;
        // Independent of the profile: the last king has no profileId, yet his showcase link can be
        // opened.
        bool link_enabled;
    } cases[] = {
        {"null king", R"({"king":null})", t("THRONE_UNCLAIMED"), "\u2014", false, false},
        {"a king whose record comes as recordValue only",
         R"({"king":{"countryCode":"KR","nickname":"Mina","profileId":"p1","recordValue":1523}})",
         "KR \u00b7 " + t("COUNTRY_NAME_KR") + " \u00b7 Mina", "1,523 m", true, false},
        {"heightM before recordValue; an official king",
         R"({"king":{"countryCode":"JP","nickname":"Ken","profileId":"p2","heightM":880,
            "recordValue":3,"isOfficial":true}})",
         "JP \u00b7 " + t("COUNTRY_NAME_JP") + " \u00b7 Ken  \u2022  " +
             t("OFFICIAL_ACCOUNT_SHORT"),
         "880 m", true, false},
        {"no profile id: a name but no profile to open",
         R"({"king":{"countryCode":"XX","nickname":"Anon","heightM":10,
            "showcase":{"hasLink":true,"id":"s9","linkHostname":"example.com"}}})",
         "XX \u00b7 Anon", "10 m", false, true},
    };
    for (const auto& c : cases) {
        home->show_online_home(json(c.state));
        EXPECT_EQ(home->king_name_button()->text(), c.name_text) << c.name;
        EXPECT_EQ(home->king_record_label()->text(), c.record) << c.name;
        EXPECT_EQ(home->king_name_button()->is_disabled(), !c.profile_enabled) << c.name;
        EXPECT_EQ(home->king_profile_button()->is_disabled(), !c.profile_enabled) << c.name;
        EXPECT_EQ(home->king_link_button()->is_disabled(), !c.link_enabled) << c.name;
    }
    // These checks read what the last row left on screen, so a row added after it would have to
    // carry the same showcase and country.
    EXPECT_EQ(home->king_link_button()->text(), t("VISIT_WEBSITE", {std::string("example.com")}));
    EXPECT_EQ(home->king_showcase_id(), "s9");
    EXPECT_TRUE(home->king_flag()->is_visible());
    EXPECT_EQ(home->king_flag()->country_code(), "XX");

    // Going from a king with flag and link to none shows that nothing of the former king stays
    // behind; starting from an empty panel would not prove that.
    home->show_online_home(json(R"({"king":null})"));
    EXPECT_EQ(home->king_reign_label()->text(), t("BE_FIRST_WORLD_KING"));
    EXPECT_EQ(home->king_message_label()->text(), t("TOP3_MESSAGE_EMPTY"));
    EXPECT_EQ(home->king_link_button()->text(), t("TOP3_LINK_EMPTY"));
    EXPECT_FALSE(home->king_flag()->is_visible());
}

TEST_F(EventHomeScreenTest, ShowcaseMessageAndLinkFollowTheShowcase) {
    // A message of spaces counts as empty. The showcase has an id and a hostname, but hasLink is
    // false, so the id is withheld and the button stays disabled.
    home->show_online_home(json(R"({"king":{"nickname":"K","profileId":"p",
        "showcase":{"message":"   ","hasLink":false,"id":"s1","linkHostname":"x.org"}}})"));
    EXPECT_EQ(home->king_message_label()->text(), t("TOP3_MESSAGE_EMPTY"));
    EXPECT_TRUE(home->king_link_button()->is_disabled());
    EXPECT_EQ(home->king_showcase_id(), "");

    // The same showcase with hasLink true gives out its id, and the message loses its outer
    // spaces.
    home->show_online_home(json(R"({"king":{"nickname":"K","profileId":"p",
        "showcase":{"message":"  Climb on!  ","hasLink":true,"id":"s1","linkHostname":"x.org"}}})"));
    EXPECT_EQ(home->king_message_label()->text(), "Climb on!");
    std::vector<std::string> links;
    ui->rank_showcase_link_pressed.connect([&](const std::string& id) { links.push_back(id); });
    std::vector<std::string> profiles;
    ui->public_profile_requested.connect([&](const std::string& id) { profiles.push_back(id); });
    // A tap needs its target on screen, so the link button is scrolled into view first.
    home->scroll()->ensure_control_visible(home->king_link_button());
    tap(home->king_link_button());
    tap(home->king_profile_button());
    // Comparing whole lists also catches a button that reports twice or reports through the other
    // button's signal.
    EXPECT_EQ(links, std::vector<std::string>{"s1"});
    EXPECT_EQ(profiles, std::vector<std::string>{"p"});
}

TEST_F(EventHomeScreenTest, TheReignCountsOnFromItsArrival) {
    // 86399 seconds are 23:59:59, one second short of a day. Two seconds later the total is 86401,
    // which must roll over into a day part: "1d 00:00:01".
    home->show_online_home(json(R"({"king":{"nickname":"K","reignDurationSeconds":86399}})"));
    frames(121);  // a little over two seconds
    EXPECT_EQ(home->king_reign_label()->text(), t("REIGN", {std::string("1d 00:00:01")}));
}

TEST_F(EventHomeScreenTest, TheReignLabelChangesOnceASecondAndOnlyWhileAKingIsKnown) {
    home->show_online_home(json(R"({"king":null})"));
    const std::string unclaimed = home->king_reign_label()->text();
    // Seventy frames last longer than a second, so an update that ran once a second regardless of
    // the king would show here.
    frames(70);
    EXPECT_EQ(home->king_reign_label()->text(), unclaimed);  // no king known: left alone

    home->show_online_home(json(R"({"king":{"nickname":"K","reignDurationSeconds":59}})"));
    frame();
    EXPECT_EQ(home->king_reign_label()->text(), t("REIGN", {std::string("00:00:59")}));
    // A marker makes rewriting visible: writing the same reign text again would otherwise look
    // like leaving the label alone.
    home->king_reign_label()->set_text("written by someone else");
    clock.advance_ms(999);
    frame();
    EXPECT_EQ(home->king_reign_label()->text(), "written by someone else");  // the same second
    // This millisecond completes the second, so 59 becomes 60 and the marker gives way to
    // "00:01:00".
    clock.advance_ms(1);
    frame();
    EXPECT_EQ(home->king_reign_label()->text(), t("REIGN", {std::string("00:01:00")}));
}

TEST_F(EventHomeScreenTest, ALanguageChangeKeepsTheReignCountingFromItsArrival) {
    home->show_online_home(json(R"({"king":{"nickname":"K","reignDurationSeconds":59}})"));
    // Thirty seconds in microseconds: 59 + 30 = 89 seconds, or "00:01:29". A language change that
    // restarted the count would fall back to "00:00:59".
    clock.advance_us(30'000'000);
    frame();
    texts->set_language("ko");
    // Read before the next frame, so the language change itself must write the reign and not leave
    // it to the per-second update.
    EXPECT_EQ(home->king_reign_label()->text(), t("REIGN", {std::string("00:01:29")}));
    frame();
    EXPECT_EQ(home->king_reign_label()->text(), t("REIGN", {std::string("00:01:29")}));
}

TEST_F(EventHomeScreenTest, ThePlayerPanelShowsIdentityAndRanks) {
    // The lower-case country code is shown in capitals, and a null rank is given the unranked
    // text, not a number.
    home->show_online_home(json(R"({"profile":{"countryCode":"kr","nickname":"Joon",
        "accountRole":"OFFICIAL"},"ranks":{"worldRank":12345,"countryRank":null}})"));
    // Too long for the name button with the country's name: its code stands for it.
    EXPECT_EQ(home->player_name_button()->text(),
              "KR \u00b7 Joon  \u2022  " + t("OFFICIAL_ACCOUNT_SHORT"));
    EXPECT_TRUE(home->player_flag()->is_visible());
    EXPECT_EQ(home->world_rank_label()->text(), t("HOME_WORLD_RANK", {std::string("12,345")}));
    EXPECT_EQ(home->country_rank_label()->text(), t("HOME_COUNTRY_RANK_UNRANKED"));
    EXPECT_FALSE(home->status_label()->is_visible());

    // A three-letter code has no flag but is still shown in the name. The country rank line takes
    // its code from ranks, so it reads KR although the profile says KOR.
    home->show_online_home(json(R"({"profile":{"countryCode":"KOR","nickname":"Joon"},
        "ranks":{"countryCode":"KR","worldRank":null,"countryRank":7},"coinBalance":{"balance":12500}})"));
    EXPECT_FALSE(home->player_flag()->is_visible());
    EXPECT_EQ(home->player_name_button()->text(), "KOR \u00b7 Joon");
    EXPECT_EQ(home->world_rank_label()->text(), t("HOME_WORLD_RANK_UNRANKED"));
    EXPECT_EQ(home->country_rank_label()->text(),
              t("HOME_COUNTRY_RANK", {std::string("KR"), std::string("7")}));
    EXPECT_EQ(home->coin_label()->text(), t("COIN_AMOUNT", {std::string("12,500")}));

    // The balance is read from an object; a bare number in its place shows as 0, not as 12.
    home->show_online_home(json(R"({"coinBalance":12})"));
    EXPECT_EQ(home->coin_label()->text(), t("COIN_AMOUNT", {std::string("0")}));
}

TEST_F(EventHomeScreenTest, TheOfficialRunButtonReadsTheRankedOffer) {
    // The rows follow the choice of text: an incomplete profile asks for setup, then come free
    // runs, then a verified ad session, and last the ad or coin offer. A missing coinCost reads as
    // 300. Maintenance, a required update or switched-off official runs replace the offer with the
    // plain name and disable the button.
    const struct {
        const char* state;
        std::string text;
        bool disabled;
    } cases[] = {
        {"{}", t("SET_RANKED_PROFILE"), false},
        {COMPLETE_PROFILE, t("RANKED_FREE_RUNS", {int64_t{5}, int64_t{5}}), false},
        {R"({"profile":{"rankedProfileComplete":true},
            "rankedAccess":{"freeRemaining":0,"verifiedAdSessionId":"ad1"}})",
         t("START_VERIFIED_RANKED_RUN"), false},
        {R"({"profile":{"rankedProfileComplete":true},"rankedAccess":{"freeRemaining":0}})",
         t("RANKED_AD_OR_COIN", {std::string("300")}), false},
        {R"({"profile":{"rankedProfileComplete":true},
            "rankedAccess":{"freeRemaining":0,"coinCost":1200}})",
         t("RANKED_AD_OR_COIN", {std::string("1,200")}), false},
        {R"({"profile":{"rankedProfileComplete":true},"operations":{"maintenanceMode":true}})",
         t("OFFICIAL_RUN"), true},
        {R"({"profile":{"rankedProfileComplete":true},"operations":{"updateRequired":true,
            "maintenanceMode":true}})",
         t("OFFICIAL_RUN"), true},
        {R"({"profile":{"rankedProfileComplete":true},"operations":{"officialRunsEnabled":false}})",
         t("OFFICIAL_RUN"), true},
    };
    for (const auto& c : cases) {
        // The same home takes all rows in turn, so a button disabled by one state must be enabled
        // again by a later state that allows it.
        home->show_online_home(json(c.state));
        EXPECT_EQ(home->climb_button()->text(), c.text) << c.state;
        EXPECT_EQ(home->climb_button()->is_disabled(), c.disabled) << c.state;
    }
    // The last row switched official runs off, and its reason must still stand in the status line.
    // Keep that row last.
    EXPECT_TRUE(home->status_label()->is_visible());
    EXPECT_EQ(home->status_label()->text(), texts->error_text("official_runs_paused"));
}

TEST_F(EventHomeScreenTest, SwitchedOffOfficialRunsKeepTheirButtonThroughAStartPending) {
    home->show_online_home(json(R"({"profile":{"rankedProfileComplete":true},
        "operations":{"maintenanceMode":true}})"));
    EXPECT_EQ(home->status_label()->text(), texts->error_text("maintenance_mode"));
    // Ending a pending start normally enables the button again. Here it must respect the
    // operations state, or a run could be started during maintenance.
    home->set_start_pending(false);
    EXPECT_TRUE(home->climb_button()->is_disabled());
    EXPECT_EQ(home->climb_button()->text(), t("OFFICIAL_RUN"));
    // Showing the home with a new best refreshes the button too, and must not lose the maintenance
    // state that came with the last online one.
    home->show_home(100);
    EXPECT_TRUE(home->climb_button()->is_disabled());
    EXPECT_EQ(home->climb_button()->text(), t("OFFICIAL_RUN"));
}

TEST_F(EventHomeScreenTest, AStartPendingDisablesBothRunButtons) {
    home->show_online_home(json(COMPLETE_PROFILE));
    // Practice is locked as well, so no second run can be started while the official one is being
    // fetched.
    home->set_start_pending(true);
    EXPECT_TRUE(home->climb_button()->is_disabled());
    EXPECT_TRUE(home->practice_button()->is_disabled());
    EXPECT_EQ(home->climb_button()->text(), t("GETTING_OFFICIAL_RUN"));
    home->set_start_pending(false);
    EXPECT_FALSE(home->climb_button()->is_disabled());
    EXPECT_FALSE(home->practice_button()->is_disabled());
    // The offer's text has to come back too; enabling the button alone would leave it reading as
    // if the start were still going on.
    EXPECT_EQ(home->climb_button()->text(), t("RANKED_FREE_RUNS", {int64_t{5}, int64_t{5}}));
}

TEST_F(EventHomeScreenTest, OfflineAndStartErrors) {
    // Nothing but SetUp has run, so this is the home as it waits for its first online state.
    EXPECT_EQ(home->status_label()->text(), t("CONNECTING"));
    EXPECT_EQ(home->climb_button()->text(), t("SET_RANKED_PROFILE"));
    // Being offline is told apart from having no ranked profile: the button no longer asks for
    // setup and carries the plain run name.
    home->show_online_unavailable();
    EXPECT_EQ(home->status_label()->text(), t("OFFLINE_PRACTICE"));
    EXPECT_EQ(home->climb_button()->text(), t("OFFICIAL_RUN"));

    // The HUD is put up first so that the error has something to undo: it must hide the HUD and
    // bring the home back by itself.
    hud_screen()->show_playing(0, 0, true);
    home->show_official_start_error("official_run_interrupted");
    EXPECT_TRUE(ui->is_screen_visible(ScreenId::Home));
    EXPECT_FALSE(ui->is_screen_visible(ScreenId::Hud));
    EXPECT_EQ(home->status_label()->text(),
              t("OFFICIAL_START_FAILED", {texts->error_text("official_run_interrupted")}));
    // Without an online state there is no offer to name, so the button invites a retry. Once a
    // complete profile is known, as below, the offer keeps its place.
    EXPECT_EQ(home->climb_button()->text(), t("RETRY_OFFICIAL"));

    home->show_online_home(json(COMPLETE_PROFILE));
    // An unknown code falls back to the generic text, still wrapped in the start-failed sentence.
    home->show_official_start_error("no_such_code");
    EXPECT_EQ(home->status_label()->text(), t("OFFICIAL_START_FAILED", {t("ERROR_GENERIC")}));
    EXPECT_EQ(home->climb_button()->text(), t("RANKED_FREE_RUNS", {int64_t{5}, int64_t{5}}));
}

TEST_F(EventHomeScreenTest, ALongStatusLineGrowsTheCompetitorPanel) {
    texts->set_language("ja");
    home->show_online_home(json(R"({"profile":{"countryCode":"JP","nickname":"Kenji"},
        "ranks":{"worldRank":1234,"countryRank":56}})"));
    home->show_official_start_error("official_run_interrupted");
    // The rectangles read below are current only after this pass, since the error text has just
    // changed the height the panel needs.
    ui->update_layout();
    const engine::Rect2 panel = home->player_panel()->global_rect();
    const engine::Rect2 status = home->status_label()->global_rect();
    EXPECT_TRUE(home->status_label()->is_visible_in_tree());
    // The line has the height its wrapped text needs, inside the panel.
    EXPECT_GE(status.size.y,
              home->status_label()->combined_minimum_height_for_width(status.size.x) - 0.5);
    // The panel must have grown with the line; a fixed height would let the wrapped text run out
    // at the bottom.
    EXPECT_LE(status.end().y, panel.end().y);
    // The info box keeps to the left half, the portrait to the right one.
    EXPECT_LE(status.end().x, panel.get_center().x + 1.0);
    // One unit of tolerance on either side of the centre absorbs rounding in the layout.
    EXPECT_GE(home->player_portrait()->global_rect().position.x, panel.get_center().x - 1.0);
}

TEST_F(EventHomeScreenTest, ThePlayersNicknameStaysWholeInEveryLanguage) {
    engine::Button* button = home->player_name_button();
    for (const auto& language : LocalizationService::languages()) {
        SCOPED_TRACE(language.code);
        // The language is set before the state is presented, so the name is composed with that
        // language's country name and shortened by its length.
        texts->set_language(language.code);
        home->show_online_home(
            json(R"({"profile":{"countryCode":"KR","nickname":"Climber-913CAF"}})"));
        ui->update_layout();
        // The width is measured with the button's own text style against the content area of its
        // current face, which is what remains inside the face's margins.
        const engine::TextStyle style = button->text_style();
        const double room =
            button->current_face()->content_rect({{0.0, 0.0}, button->size()}).size.x;
        // Two checks are needed: this one shows that the nickname was not cut out of the text, the
        // next that the text fits, so drawing need not shorten it either.
        EXPECT_NE(button->text().find("Climber-913CAF"), std::string::npos) << button->text();
        EXPECT_LE(text_server->line_width(button->text(), style.size, style.bold), room)
            << button->text();
    }
}

TEST_F(EventHomeScreenTest, TheOfficialRunButtonNeverWidensTheScreen) {
    // Every offer fits the button in full in every language, with a four-digit price.
    const char* const offers[] = {
        R"({"profile":{"rankedProfileComplete":true},
            "rankedAccess":{"freeRemaining":0,"coinCost":1000}})",
        R"({"profile":{"rankedProfileComplete":true},
            "rankedAccess":{"freeRemaining":0,"verifiedAdSessionId":"ad"}})",
        R"({"profile":{"rankedProfileComplete":true}})", "{}"};
    engine::Button* button = home->climb_button();
    // Lays out first, because the room depends on the button's size after the latest text. The
    // language goes into the failure message, as the loop sets no trace.
    const auto expect_text_fits = [&](const std::string& language) {
        ui->update_layout();
        const engine::TextStyle style = button->text_style();
        const double room =
            button->current_face()->content_rect({{0.0, 0.0}, button->size()}).size.x;
        EXPECT_LE(text_server->line_width(button->text(), style.size, style.bold), room)
            << language << ": " << button->text();
    };
    for (const auto& language : LocalizationService::languages()) {
        texts->set_language(language.code);
        for (const char* offer : offers) {
            home->show_online_home(json(offer));
            expect_text_fits(language.code);
        }
        // The pending text takes the offer's place on the same button, so it has to fit as well.
        // The pending state is cleared before the next language's offers are measured.
        home->set_start_pending(true);
        expect_text_fits(language.code);
        home->set_start_pending(false);
    }
    // A price beyond any offer's length ends in an ellipsis rather than widening the home.
    texts->set_language("pt_BR");
    // A cost of a trillion cannot fit, so the width of the screen is checked here and not the
    // text: the rankings button must still end inside the home.
    home->show_online_home(json(R"({"profile":{"rankedProfileComplete":true},
        "rankedAccess":{"freeRemaining":0,"coinCost":1000000000000}})"));
    ui->update_layout();
    EXPECT_LE(home->rankings_button()->global_rect().end().x, home->global_rect().end().x);
}

TEST_F(EventHomeScreenTest, ShowHomeShowsTheBestInTheActiveEventsUnit) {
    // The event is chosen before the home is shown, because it decides how the best is read. In
    // DODGE 61250 is a time in milliseconds: 61.25 seconds, or "01:01.250".
    ui->set_active_mode("DODGE");
    home->show_home(61250);
    EXPECT_EQ(home->best_label()->text(), "01:01.250");
    EXPECT_EQ(home->description_label()->text(), t("DODGE_RECORD_DESCRIPTION"));
    EXPECT_EQ(home->control_hint()->text(), t("DODGE_CONTROL_HINT"));
    EXPECT_TRUE(ui->is_screen_visible(ScreenId::Home));
    EXPECT_FALSE(ui->is_screen_visible(ScreenId::WorldHub));
}

TEST_F(EventHomeScreenTest, TheHomeStateAlsoFillsItsHubCard) {
    ui->set_active_mode("ARCHERY");
    // A state without modeCode goes to the active event's card, here ARCHERY.
    home->show_online_home(json(R"({"ranks":{"worldRank":3}})"));
    // A state that names its event goes to that card even though ARCHERY is still active. Both
    // cards are read afterwards, so this state must not overwrite the first.
    home->show_online_home(json(R"({"modeCode":"DODGE","ranks":{"worldRank":9}})"));
    const std::string sep = "  \u2022  ";
    EXPECT_EQ(hub_screen()->card_content("ARCHERY").best_caption,
              t("HUB_MY_BEST") + sep + "WORLD #3");
    EXPECT_EQ(hub_screen()->card_content("DODGE").best_caption,
              t("HUB_MY_BEST") + sep + "WORLD #9");
}

TEST_F(EventHomeScreenTest, ALanguageChangePresentsTheLastHomeStateAgain) {
    home->show_online_home(json(R"({"king":{"countryCode":"KR","nickname":"Mina","profileId":"p",
        "heightM":5,"isOfficial":true},"profile":{"rankedProfileComplete":true},
        "coinBalance":{"balance":1500}})"));
    // No state is sent again after this line, so the texts below can only come from the one the
    // home kept. The expected texts are looked up in Korean too.
    texts->set_language("ko");
    EXPECT_EQ(home->king_name_button()->text(), "KR \u00b7 " + t("COUNTRY_NAME_KR") +
                                                    " \u00b7 Mina  \u2022  " +
                                                    t("OFFICIAL_ACCOUNT_SHORT"));
    EXPECT_EQ(home->climb_button()->text(), t("RANKED_FREE_RUNS", {int64_t{5}, int64_t{5}}));
    EXPECT_EQ(home->coin_label()->text(), t("COIN_AMOUNT", {std::string("1,500")}));
    // The guide has not been opened in this test, yet its button must already follow the language.
    EXPECT_EQ(home->practice_guide_dialog()->ok_button()->text(), t("START_PRACTICE"));
}

TEST_F(EventHomeScreenTest, ButtonsReportTheirIntents) {
    home->show_online_home(json(COMPLETE_PROFILE));
    // One list for all signals checks their order as well, and reveals a button that reports a
    // neighbour's intent or reports twice.
    std::vector<std::string> log;
    ui->world_hub_pressed.connect([&] { log.push_back("hub"); });
    ui->climb_pressed.connect([&] { log.push_back("climb"); });
    ui->rankings_pressed.connect([&] { log.push_back("rankings"); });
    ui->shop_pressed.connect([&] { log.push_back("shop"); });
    ui->customize_pressed.connect([&] { log.push_back("customize"); });
    ui->settings_pressed.connect([&] { log.push_back("settings"); });
    ui->ranked_profile_edit_pressed.connect([&] { log.push_back("ranked_profile"); });
    // The order of this list must match the expected log below.
    for (engine::Button* button :
         {home->world_hub_button(), home->climb_button(), home->rankings_button(),
          home->shop_button(), home->customize_button(), home->settings_button(),
          home->profile_button()}) {
        // Scrolling relies on current positions, so the layout is brought up to date before each
        // button is moved into view.
        ui->update_layout();
        home->scroll()->ensure_control_visible(button);
        tap(button);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"hub", "climb", "rankings", "shop", "customize",
                                             "settings", "ranked_profile"}));
}

TEST_F(EventHomeScreenTest, ThePracticeGuideShowsUntilConfirmedOncePerEvent) {
    int practices = 0;
    ui->practice_pressed.connect([&] { ++practices; });
    ui->update_layout();
    home->scroll()->ensure_control_visible(home->practice_button());
    engine::ConfirmationDialog* guide = home->practice_guide_dialog();

    tap(home->practice_button());
    ASSERT_TRUE(guide->is_open());
    // The first tap only opens the guide; practice must not be reported until it is confirmed.
    EXPECT_EQ(practices, 0);
    EXPECT_EQ(guide->title(), t("PRACTICE_GUIDE_TITLE", {std::string("UP")}));
    EXPECT_EQ(guide->text(), t("PRACTICE_GUIDE_UP"));
    EXPECT_EQ(guide->cancel_button()->text(), t("NOT_NOW"));
    tap(guide->cancel_button());
    EXPECT_FALSE(guide->is_open());
    // Declining leaves the guide unseen, which is why the next tap opens it again.
    EXPECT_FALSE(ui->preferences().practice_guide_seen("UP"));

    tap(home->practice_button());
    ASSERT_TRUE(guide->is_open());
    EXPECT_EQ(guide->ok_button()->text(), t("START_PRACTICE"));
    // Confirming does two things: it reports the practice and records the guide as seen for this
    // event.
    tap(guide->ok_button());
    EXPECT_EQ(practices, 1);
    EXPECT_TRUE(ui->preferences().practice_guide_seen("UP"));

    // Now that UP is recorded as seen, the tap goes straight to practice and the count rises from
    // 1 to 2.
    tap(home->practice_button());
    EXPECT_FALSE(guide->is_open());
    EXPECT_EQ(practices, 2);

    // The record is kept per event, so a new event opens its own guide. The title shows the code
    // SKI_JUMP as "SKI JUMP".
    ui->set_active_mode("SKI_JUMP");
    tap(home->practice_button());
    EXPECT_TRUE(guide->is_open());
    EXPECT_EQ(guide->title(), t("PRACTICE_GUIDE_TITLE", {std::string("SKI JUMP")}));
}

}  // namespace
}  // namespace zenvar::test
