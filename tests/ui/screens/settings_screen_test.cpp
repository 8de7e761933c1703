// The settings screen, its dialogs and the news and rewards screen as the player sees them:
// what each account state offers, the hidden official link, the link code and report forms,
// the deletion dialog, the news record's sections and the claim badges, and screenshots of
// every state in Korean and Spanish.

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/check_box.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "engine/ui/text_edit.h"
#include "src/ui/dialogs/official_link_dialog.h"
#include "src/ui/dialogs/support_report_dialog.h"
#include "src/ui/screens/live_ops_screen.h"
#include "src/ui/screens/settings_screen.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"
#include "tests/ui/screen_test_support.h"

namespace zenvar::test {
namespace {

using engine::Json;

// The personal account is active and an official one is stored beside it. This offers the switch
// button and keeps the hidden link from being revealed.
const Json PLAYER_WITH_OFFICIAL = {{"isOfficial", false},       {"personalAvailable", true},
                                   {"officialAvailable", true}, {"nickname", "Mina"},
                                   {"googleLinked", false},     {"googleAvailable", true}};
// No official slot and no googleLinked key: a missing key has to read as false. The tests of the
// hidden link start from this state, since a stored official slot blocks the reveal.
const Json PLAYER_ALONE = {{"isOfficial", false},
                           {"personalAvailable", true},
                           {"nickname", "Mina"},
                           {"googleAvailable", true}};

// A live-operations record as the game server sends it.
Json live_operations() {
    // The record mixes complete entries with awkward ones: a date that cannot be parsed, a mail
    // without an id, a day without a claimed flag and one with an extra decoration. The tests
    // count on its totals: two announcements, three mails of which two are given as unclaimed, and
    // four days.
    return Json::parse(R"({
      "announcements": [
        {"id": "season", "title": "Season one is open", "body": "Official runs count now.",
         "priority": "URGENT", "popupRequired": true},
        {"id": "shop", "title": "New looks", "body": "Frames and trails.", "priority": "NORMAL"}
      ],
      "mailbox": {"unclaimedCount": 2, "items": [
        {"id": "welcome", "title": "Welcome", "body": "Coins for your first climb.",
         "reward": {"kind": "COIN", "coin": 200}, "expiresAt": "2099-01-01T00:00:00Z"},
        {"id": "trail", "title": "A trail", "body": "For the founders.",
         "reward": {"kind": "COSMETIC", "cosmeticId": "trail_comet", "displayName": "Comet"},
         "expiresAt": "bad"},
        {"title": "No id", "reward": {"kind": "COIN", "coin": 5}}
      ]},
      "attendance": {"days": [
        {"day": 1, "coin": 50, "claimed": true}, {"day": 2, "coin": 60, "claimed": false},
        {"day": 3, "coin": 70}, {"day": 4, "coin": 80, "profileDecoration": "frame_gold"}],
        "claimable": true, "claimedToday": false, "serverDate": "2027-01-04"}
    })");
}

class SettingsScreenTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        start_screens();
    }
    // The screens exist only after start_screens, so this and news() may be called only once SetUp
    // has run.
    SettingsScreen& settings() const { return *ui->screen_as<SettingsScreen>(); }
    LiveOpsScreen& news() const { return *ui->screen_as<LiveOpsScreen>(); }
    // The clock moves between taps but not before the first or after the last, so n taps span n -
    // 1 gaps: 15 taps at 10 ms take 140 ms. A second call therefore puts its first tap at the same
    // moment as the last tap of the call before.
    void tap_title(int times, int64_t gap_ms) {
        for (int i = 0; i < times; ++i) {
            if (i > 0) {
                clock.advance_ms(gap_ms);
            }
            settings().title_button()->pressed.emit();
        }
    }
};

// What a text says with its short words (articles) and blanks left out, in lower case:
// "Borrar la cuenta" and "Borrar cuenta" say the same.
std::string gist(const std::string& text) {
    std::string kept;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // The size is in bytes, not letters. "la" has two and is dropped, while a single Korean
        // syllable takes three in UTF-8 and is kept, so short Korean words still count.
        if (word.size() > 2) {
            for (char c : word) {
                // The cast to unsigned char is needed because std::tolower is undefined for
                // negative values, which the bytes of accented or Korean letters would be where
                // char is signed.
                kept += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
    }
    return kept;
}

TEST_F(SettingsScreenTest, TheDeletionPageLinkAndTheDeleteButtonReadApartInEveryLanguage) {
    settings().show_settings("", PLAYER_ALONE);
    for (const LocalizationService::LanguageOption& language : LocalizationService::languages()) {
        SCOPED_TRACE(language.code);
        // The settings were shown once, before the loop. Changing the language has to renew the
        // texts of the open screen, or each round would compare the same two labels again.
        texts->set_language(language.code);
        EXPECT_NE(gist(settings().policy_button(2)->text()),
                  gist(settings().delete_button()->text()));
    }
}

TEST_F(SettingsScreenTest, EachAccountStateOffersItsOwnButtons) {
    // A key is compared only when its button is expected to show, so hidden buttons carry an empty
    // string as a filler.
    struct Case {
        const char* name;
        Json state;
        bool switch_shown;
        const char* switch_key;
        bool google_shown;
        const char* google_key;
        bool google_enabled;
        bool delete_shown;
    };
    // The switch appears only when the other account's slot is there: the official account with
    // only officialAvailable gets none. Google and deletion belong to the personal account. A
    // linked Google account can be disconnected even when googleAvailable is missing, whereas the
    // empty state shows the Google button but disabled.
    const std::vector<Case> cases = {
        {"empty state", Json::object(), false, "", true, "GOOGLE_ACCOUNT_SETUP_REQUIRED", false,
         true},
        {"player with an official slot", PLAYER_WITH_OFFICIAL, true, "SWITCH_TO_OFFICIAL", true,
         "CONNECT_GOOGLE_ACCOUNT", true, true},
        {"official alone", Json{{"isOfficial", true}, {"officialAvailable", true}}, false, "",
         false, "", false, false},
        {"official with the personal slot",
         Json{{"isOfficial", true}, {"personalAvailable", true}, {"officialAvailable", true}}, true,
         "SWITCH_TO_PERSONAL", false, "", false, false},
        {"google linked though not offered", Json{{"googleLinked", true}}, false, "", true,
         "DISCONNECT_GOOGLE_ACCOUNT", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run on the same screen without a reset, so each call must replace everything
        // the state before it left, including visibility and the disabled flag.
        settings().show_settings("", c.state);
        EXPECT_TRUE(settings().is_settings_visible());
        EXPECT_EQ(settings().switch_button()->is_visible(), c.switch_shown);
        if (c.switch_shown) {
            EXPECT_EQ(settings().switch_button()->text(), t(c.switch_key));
        }
        EXPECT_EQ(settings().google_button()->is_visible(), c.google_shown);
        if (c.google_shown) {
            EXPECT_EQ(settings().google_button()->text(), t(c.google_key));
            EXPECT_EQ(!settings().google_button()->is_disabled(), c.google_enabled);
        }
        EXPECT_EQ(settings().delete_button()->is_visible(), c.delete_shown);
        // No title tap happens in this test, so the link button has to stay hidden in every state.
        EXPECT_FALSE(settings().link_button()->is_visible());
    }
    // Without a nickname the account line falls back to "--" as the name.
    settings().show_settings("", Json::object());
    EXPECT_EQ(settings().account_label()->text(), t("PLAYER_ACCOUNT_ACTIVE", {std::string("--")}));
}

TEST_F(SettingsScreenTest, TheSwitchAndGoogleButtonsReportOnlyThroughTheirDialogs) {
    std::vector<std::string> roles;
    std::vector<bool> google;
    ui->account_switch_requested.connect([&](const std::string& r) { roles.push_back(r); });
    // The flag tells the direction: false asks to connect the Google account, true to disconnect
    // it.
    ui->google_account_action_requested.connect([&](bool d) { google.push_back(d); });
    settings().show_settings("", PLAYER_WITH_OFFICIAL);
    // The press names the account to change to, not the active one. The button is then disabled
    // and the status line reports the switch, so a second press cannot follow while the first is
    // under way.
    settings().switch_button()->pressed.emit();
    EXPECT_EQ(roles, std::vector<std::string>{"OFFICIAL"});
    EXPECT_TRUE(settings().switch_button()->is_disabled());
    EXPECT_EQ(settings().status_label()->text(), t("ACCOUNT_SWITCHING"));

    settings().google_button()->pressed.emit();
    EXPECT_TRUE(settings().google_connect_dialog()->is_open());
    EXPECT_TRUE(google.empty());
    // Opening the dialog and cancelling it must both leave the list empty; only the confirmation
    // further down adds an entry.
    settings().google_connect_dialog()->cancel();
    EXPECT_TRUE(google.empty());
    settings().google_button()->pressed.emit();
    settings().google_connect_dialog()->confirm();
    EXPECT_EQ(google, std::vector<bool>{false});

    settings().show_settings("", Json{{"googleLinked", true}});
    settings().google_button()->pressed.emit();
    EXPECT_TRUE(settings().google_disconnect_dialog()->is_open());
    settings().google_disconnect_dialog()->confirm();
    EXPECT_EQ(google, (std::vector<bool>{false, true}));

    // An access error makes both buttons usable again, also a Google button that was off.
    settings().show_settings("", Json::object());
    settings().show_account_access_error("google_sign_in_timeout");
    EXPECT_FALSE(settings().google_button()->is_disabled());
    EXPECT_EQ(settings().status_label()->text(), ui->error_text("google_sign_in_timeout"));
}

TEST_F(SettingsScreenTest, FifteenTitleTapsWithinTenSecondsOfTheFirstRevealTheOfficialLink) {
    struct Case {
        const char* name;
        Json state;
        int taps;
        int64_t gap_ms;
        bool revealed;
    };
    // 14 gaps of 714 ms make 9,996 ms; of 715 ms 10,010 ms, so the 15th starts a new series.
    const std::vector<Case> cases = {
        {"fifteen quick taps", PLAYER_ALONE, 15, 100, true},
        {"the fifteenth within the window", PLAYER_ALONE, 15, 714, true},
        {"the fifteenth past the window", PLAYER_ALONE, 15, 715, false},
        {"fourteen taps", PLAYER_ALONE, 14, 100, false},
        {"an official slot is stored", PLAYER_WITH_OFFICIAL, 15, 100, false},
        {"the official account is active", Json{{"isOfficial", true}}, 15, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset must clear the tap series as well as the reveal. The 715 ms case ends with a
        // new series of one tap, and the fourteen taps of the next case would otherwise bring it
        // to fifteen and reveal the link.
        settings().show_settings("", Json{{"isOfficial", true}});  // resets the reveal
        settings().show_settings("", c.state);
        tap_title(c.taps, c.gap_ms);
        EXPECT_EQ(settings().official_link_revealed(), c.revealed);
        EXPECT_EQ(settings().link_button()->is_visible(), c.revealed);
    }
    // A gap of exactly 10,000 ms from the first tap still counts.
    settings().show_settings("", Json{{"isOfficial", true}});
    settings().show_settings("", PLAYER_ALONE);
    tap_title(14, 1);
    // The fourteen taps took 13 ms, so another 9,987 ms puts the fifteenth exactly 10,000 ms after
    // the first. This fixes the edge of the window as inclusive.
    clock.advance_ms(10000 - 13);
    settings().title_button()->pressed.emit();
    EXPECT_TRUE(settings().official_link_revealed());

    // 14 taps, then one after the window: a new series of one tap.
    settings().show_settings("", Json{{"isOfficial", true}});
    settings().show_settings("", PLAYER_ALONE);
    tap_title(14, 10);
    clock.advance_ms(10001);
    settings().title_button()->pressed.emit();
    // The late tap counts as the first of the new series instead of being dropped. The next step
    // builds on this: fourteen more taps make fifteen and reveal the link.
    EXPECT_EQ(settings().official_link_tap_count(), 1);
    EXPECT_FALSE(settings().link_button()->is_visible());

    // Revealed stays revealed across closing and reopening, until an official state shows.
    tap_title(14, 10);
    // Showing the hub closes the settings. Opening them again with a state that has no official
    // account must not hide the button a second time.
    ui->show_only_screen(ScreenId::WorldHub);
    settings().show_settings("", PLAYER_ALONE);
    EXPECT_TRUE(settings().link_button()->is_visible());
}

TEST_F(SettingsScreenTest, TheLinkCodeIsCheckedSentOnceAndNeverShownAgain) {
    std::vector<std::string> codes;
    ui->official_account_link_submitted.connect([&](const std::string& c) { codes.push_back(c); });
    settings().show_settings("", PLAYER_ALONE);
    tap_title(15, 10);
    // One dialog object serves every opening, so the reference stays good to the end of the test,
    // and anything typed earlier would still be there if the dialog did not clear it.
    OfficialLinkDialog& dialog = *settings().official_link_dialog();
    settings().link_button()->pressed.emit();
    ASSERT_TRUE(dialog.is_open());
    EXPECT_FALSE(dialog.code_field()->has_focus());
    EXPECT_EQ(dialog.code_field()->max_length(), 48u);

    // The length is checked after trimming: the blanks bring the text to 23 characters, but only
    // 19 count. A refused code sends nothing and leaves the dialog open with the error in it.
    dialog.code_field()->set_text("  ABCDEFGHIJKLMNOPQRS  ");  // 19 after trimming
    dialog.link_button()->pressed.emit();
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(dialog.is_open());
    EXPECT_EQ(dialog.status_label()->text(), ui->error_text("official_link_code_invalid"));

    // A to T are 20 letters, the shortest length shown to pass, and the line break is trimmed like
    // the blanks. This time the code goes in through the field's own submit signal, which must
    // take the same path as the button.
    dialog.code_field()->set_text("  ABCDEFGHIJKLMNOPQRST\n");
    dialog.code_field()->text_submitted.emit(dialog.code_field()->text());
    EXPECT_EQ(codes, std::vector<std::string>{"ABCDEFGHIJKLMNOPQRST"});
    EXPECT_FALSE(dialog.is_open());
    EXPECT_TRUE(dialog.code_field()->text().empty());
    EXPECT_EQ(settings().status_label()->text(), t("OFFICIAL_ACCOUNT_LINKING"));

    // After a code was sent, the reopened dialog must have an empty field and a usable button, so
    // that another code can be tried.
    settings().link_button()->pressed.emit();
    EXPECT_TRUE(dialog.code_field()->text().empty());
    EXPECT_FALSE(dialog.link_button()->is_disabled());
}

TEST_F(SettingsScreenTest, TheReportFormKeepsItsLimitsAndItsCategory) {
    std::vector<std::pair<std::string, std::string>> sent;
    ui->support_report_submitted.connect(
        [&](const std::string& c, const std::string& m) { sent.emplace_back(c, m); });
    SupportReportDialog& form = *settings().support_dialog();
    settings().report_button()->pressed.emit();
    ASSERT_TRUE(form.is_open());
    EXPECT_EQ(form.counter_label()->text(), "0 / 1000");
    EXPECT_TRUE(form.send_button()->is_disabled());

    // The insertion is cut at the limit rather than refused: 1,000 of the 1,200 letters stay and
    // the counter shows the full form.
    form.message_field()->insert_text_at_caret(std::string(1200, 'a'));
    EXPECT_EQ(form.message_field()->text().size(), 1000u);
    EXPECT_EQ(form.counter_label()->text(), "1000 / 1000");

    form.message_field()->set_text("");
    // Without the blanks and line breaks at its ends this is "nine lett", nine characters with the
    // space between the words. That is too short, although the raw text is longer, so the button
    // judges the trimmed message.
    form.message_field()->insert_text_at_caret("  \n nine lett \n ");
    EXPECT_TRUE(form.send_button()->is_disabled());

    // Entries are chosen by position, counted from zero. The report carries the fixed code
    // RANKING, not the translated label, so what is sent does not depend on the language.
    form.category_choice()->select(2);
    form.message_field()->insert_text_at_caret("ers and more");
    EXPECT_FALSE(form.send_button()->is_disabled());
    form.send_button()->pressed.emit();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "RANKING");
    // Only the ends are trimmed. The blanks and the line break that came before the second
    // insertion are now inside the message and are sent as typed.
    EXPECT_EQ(sent[0].second, "nine lett \n ers and more");
    EXPECT_FALSE(form.is_open());

    // Reopened: an empty field, the category chosen before, also after a language change.
    texts->set_language("es");
    settings().report_button()->pressed.emit();
    EXPECT_TRUE(form.message_field()->text().empty());
    EXPECT_EQ(form.selected_category(), "RANKING");
    EXPECT_EQ(form.category_choice()->text(), t("SUPPORT_CATEGORY_RANKING"));
}

TEST_F(SettingsScreenTest, DeletionNeedsTheTickAndStaysOffAfterItsPendingState) {
    int confirmed = 0;
    ui->account_delete_confirmed.connect([&] { ++confirmed; });
    settings().show_settings("", PLAYER_ALONE);
    engine::ConfirmationDialog& dialog = *settings().delete_dialog();
    settings().delete_button()->pressed.emit();
    ASSERT_TRUE(dialog.is_open());
    EXPECT_TRUE(dialog.ok_button()->is_disabled());
    // This calls confirm directly while the OK button is disabled. Nothing may be reported, so the
    // dialog itself has to respect the disabled button and not rely on it being impossible to
    // press.
    dialog.confirm();
    EXPECT_EQ(confirmed, 0);
    settings().delete_acknowledge()->set_pressed(true);
    EXPECT_FALSE(dialog.ok_button()->is_disabled());
    // Taking the tick away must lock the button again; the state follows the box both ways.
    settings().delete_acknowledge()->set_pressed(false);
    EXPECT_TRUE(dialog.ok_button()->is_disabled());
    settings().delete_acknowledge()->set_pressed(true);
    dialog.confirm();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(dialog.is_open());

    // Each opening starts without the tick. Otherwise the consent given for one deletion would
    // carry over to the next time the dialog opens.
    settings().delete_button()->pressed.emit();
    EXPECT_FALSE(settings().delete_acknowledge()->is_pressed());
    dialog.cancel();

    settings().set_account_delete_pending(true);
    EXPECT_TRUE(settings().delete_button()->is_disabled());
    // Showing the settings again refreshes the other buttons but must not end the pending state,
    // or a second deletion could be asked for while the first is still running.
    settings().show_settings("", PLAYER_ALONE);
    EXPECT_TRUE(settings().delete_button()->is_disabled());
    settings().show_account_deleted_complete();
    EXPECT_TRUE(settings().deleted_notice()->is_open());
}

TEST_F(SettingsScreenTest, BadgesCountMailAndTodaysAttendance) {
    struct Case {
        Json record;
        bool shown;
        const char* text;
    };
    // The badge adds the unclaimed mails and one for an attendance reward that can be claimed: 98
    // + 1 shows "99", while 99 + 1 is 100 and shows "99+". A claimedToday flag outweighs
    // claimable, a negative count adds nothing, and a record that is not an object hides the
    // badge.
    const std::vector<Case> cases = {
        {Json{{"mailbox", {{"unclaimedCount", 150}}}}, true, "99+"},
        {Json{{"mailbox", {{"unclaimedCount", 99}}}, {"attendance", {{"claimable", true}}}}, true,
         "99+"},
        {Json{{"mailbox", {{"unclaimedCount", 98}}}, {"attendance", {{"claimable", true}}}}, true,
         "99"},
        {Json{{"attendance", {{"claimable", true}}}}, true, "1"},
        {Json{{"attendance", {{"claimable", true}, {"claimedToday", true}}}}, false, ""},
        {Json{{"mailbox", {{"unclaimedCount", -4}}}}, false, ""},
        {Json::array(), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.dump());
        news().update_live_operations_summary(c.record);
        // One call on the news screen has to update both badges, the one in the hub and the one in
        // the settings, so that they cannot show different numbers.
        for (engine::Label* badge : {hub_screen()->live_ops_badge(), settings().news_badge()}) {
            EXPECT_EQ(badge->is_visible(), c.shown);
            if (c.shown) {
                EXPECT_EQ(badge->text(), c.text);
            }
        }
    }
}

TEST_F(SettingsScreenTest, TheNewsRecordFillsEverySection) {
    std::vector<std::string> claimed;
    std::vector<std::string> seen;
    std::vector<std::string> coupons;
    ui->mail_claim_pressed.connect([&](const std::string& id) { claimed.push_back(id); });
    ui->announcement_seen.connect([&](const std::string& id) { seen.push_back(id); });
    ui->coupon_redeem_pressed.connect([&](const std::string& c) { coupons.push_back(c); });

    // This one call fills the lists, updates the badges, hides the hub and opens the urgent
    // notice. The checks that follow all read its result.
    news().show_live_operations(live_operations());
    EXPECT_TRUE(news().is_live_ops_visible());
    EXPECT_FALSE(hub_screen()->is_visible());
    EXPECT_EQ(news().announcement_list()->child_count(), 2u);
    // The mail without an id still gets its row, which makes three, while the status line takes
    // its number from unclaimedCount and says two.
    EXPECT_EQ(news().mailbox_list()->child_count(), 3u);
    EXPECT_EQ(news().mail_status()->text(), t("MAIL_UNCLAIMED_COUNT", {int64_t{2}}));
    EXPECT_EQ(news().day_grid()->child_count(), 4u);
    EXPECT_FALSE(news().attendance_button()->is_disabled());
    // Two unclaimed mails and today's attendance reward make three.
    EXPECT_EQ(hub_screen()->live_ops_badge()->text(), "3");

    // The urgent notice came up with the screen; OK reports it once.
    ASSERT_TRUE(news().urgent_notice()->is_open());
    EXPECT_EQ(news().urgent_notice()->title(), "Season one is open");
    news().urgent_notice()->confirm();
    EXPECT_EQ(seen, std::vector<std::string>{"season"});
    // The screen keeps no memory of notices already confirmed: the same record opens the notice
    // again and a second "season" is reported. Keeping seen notices away is left to whoever
    // listens to the signal and passes the record in.
    news().show_urgent_announcement_if_needed(live_operations());
    news().urgent_notice()->confirm();
    EXPECT_EQ(seen, (std::vector<std::string>{"season", "season"}));

    ASSERT_NE(news().mail_button("welcome"), nullptr);
    // The press only reports the mail's id. The row changes through the two calls that follow: the
    // pending one disables the button, and the result marks the mail as claimed and lowers the
    // unclaimed count from 2 to 1.
    news().mail_button("welcome")->pressed.emit();
    EXPECT_EQ(claimed, std::vector<std::string>{"welcome"});
    news().show_mail_pending("welcome");
    EXPECT_TRUE(news().mail_button("welcome")->is_disabled());
    news().show_mail_result("welcome", true, Json{{"reward", {{"kind", "COIN"}, {"coin", 200}}}});
    EXPECT_EQ(news().mail_button("welcome")->text(), t("MAIL_CLAIMED"));
    EXPECT_EQ(news().mail_unclaimed_count(), 1);
    // A cosmetic the player already has still counts as a successful claim, but the status line
    // says so instead of announcing a new reward.
    news().show_mail_result("trail", true,
                            Json{{"reward", {{"kind", "COSMETIC"}, {"alreadyOwned", true}}}});
    EXPECT_EQ(news().mail_status()->text(), t("MAIL_ALREADY_OWNED"));

    // Trimmed, this code has five characters and is refused with a hint; the six of "ABCDEF"
    // further down pass and are sent without the blanks.
    news().coupon_field()->set_text("  ABCDE ");
    news().redeem_button()->pressed.emit();
    EXPECT_TRUE(coupons.empty());
    EXPECT_EQ(news().coupon_status()->text(), t("COUPON_ENTER_CODE"));
    news().coupon_field()->set_text("  ABCDEF ");
    news().redeem_button()->pressed.emit();
    EXPECT_EQ(coupons, std::vector<std::string>{"ABCDEF"});

    // The error decides whether a retry makes sense. A reward already claimed keeps the button
    // off, while a network error turns it on again.
    news().show_attendance_result(false, Json::object(), "attendance_already_claimed");
    EXPECT_TRUE(news().attendance_button()->is_disabled());
    news().show_attendance_result(false, Json::object(), "network_error");
    EXPECT_FALSE(news().attendance_button()->is_disabled());

    // A failed load keeps the day tiles, asks for a connection and leaves the coupon usable.
    news().show_live_operations(Json::object(), "network_error");
    // The empty record holds no days, so these four tiles can only be the ones from the record
    // shown earlier.
    EXPECT_EQ(news().day_grid()->child_count(), 4u);
    EXPECT_EQ(news().mail_status()->text(), t("ONLINE_REQUIRED"));
    EXPECT_TRUE(news().attendance_button()->is_disabled());
    EXPECT_FALSE(news().redeem_button()->is_disabled());
}

// Starts the screens with the studio splash in front, which the test below needs because it checks
// what happens to a notice while the splash is still there.
class SplashFirstTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        start_screens(true);
    }
};

TEST_F(SplashFirstTest, AnUrgentNoticeThatComesDuringTheSplashOpensOnceItIsGone) {
    LiveOpsScreen& news = *ui->screen_as<LiveOpsScreen>();
    ASSERT_NE(ui->studio_splash(), nullptr);
    // A few frames pass first, so the notice arrives while the splash is already running and not
    // at its very start.
    frames(8);
    news.show_urgent_announcement_if_needed(live_operations());
    frames(10);
    EXPECT_FALSE(news.urgent_notice()->is_open());
    // The loop waits for the splash to go instead of counting frames, so a change in its length
    // does not break the test. It ends only if the splash removes itself.
    while (ui->studio_splash() != nullptr) {
        frame();
    }
    // One more frame is needed, because the notice that was held back opens on a frame after the
    // splash has gone and not necessarily on the one that removes it.
    frame();
    EXPECT_TRUE(news.urgent_notice()->is_open());
    EXPECT_FALSE(news.pending_urgent_announcement_id().empty());
}

TEST_F(SettingsScreenTest, TheStartUpCheckOpensNoNoticeForAnUrgentEntryWithoutId) {
    Json record = live_operations();
    // The entry stays urgent and still asks for a popup; only the id is gone. Confirming a notice
    // reports its id, so without one there would be nothing to mark as seen.
    record["announcements"][0].erase("id");
    news().show_urgent_announcement_if_needed(record);
    EXPECT_FALSE(news().urgent_notice()->is_open());
    Json two = Json{{"announcements",
                     Json::array({Json{{"popupRequired", true}, {"title", "A"}},
                                  Json{{"id", "b"}, {"popupRequired", true}, {"title", "B"}}})}};
    // The search must go on past the entry without an id and find the second one. Neither entry
    // has a priority, so popupRequired alone is enough to open the notice.
    news().show_live_operations(two);
    ASSERT_TRUE(news().urgent_notice()->is_open());
    EXPECT_EQ(news().urgent_notice()->title(), "B");
    EXPECT_EQ(news().pending_urgent_announcement_id(), "b");
}

// --- Screenshots in Korean and Spanish ---

class SettingsScreenshotTest : public SettingsScreenTest,
                               public ::testing::WithParamInterface<const char*> {
  protected:
    // Calls ScreenTest::SetUp and passes over that of SettingsScreenTest, which would start the
    // screens before the language is set and then leave them to be started a second time here.
    void SetUp() override {
        ScreenTest::SetUp();
        texts->set_language(GetParam());
        start_screens();
    }
    // Two frames pass before the picture, so that a dialog opened just before is laid out and
    // drawn. With "delete" and "es" the file is "settings_delete_es.png".
    void shot(const std::string& name) {
        frames(2);
        render("settings_" + name + "_" + GetParam() + ".png");
    }
};

// One long walk over a single set of screens, so the order matters: each dialog is closed before
// the next opens, or it would cover the following picture.
TEST_P(SettingsScreenshotTest, SettingsEveryDialogAndTheNewsScreen) {
    settings().show_settings("ACCOUNT_SWITCHED", PLAYER_WITH_OFFICIAL);
    shot("screen");
    settings().google_button()->pressed.emit();
    shot("google_connect");
    settings().google_connect_dialog()->cancel();
    settings().show_settings("", Json{{"googleLinked", true}, {"nickname", "Mina"}});
    settings().google_button()->pressed.emit();
    shot("google_disconnect");
    settings().google_disconnect_dialog()->cancel();
    settings().delete_button()->pressed.emit();
    settings().delete_acknowledge()->set_pressed(true);
    shot("delete");
    settings().delete_dialog()->cancel();
    // The notice is opened directly; no deletion was confirmed, since the dialog before it was
    // cancelled.
    settings().show_account_deleted_complete();
    shot("deleted_notice");
    settings().deleted_notice()->hide();
    // The link can be revealed only without an official account, so the state is set anew before
    // the fifteen taps. At 10 ms apart they fall well inside the window.
    settings().show_settings("", PLAYER_ALONE);
    tap_title(15, 10);
    settings().link_button()->pressed.emit();
    settings().official_link_dialog()->link_button()->pressed.emit();  // empty: refused
    shot("official_link");
    settings().official_link_dialog()->hide();
    settings().report_button()->pressed.emit();
    settings().support_dialog()->message_field()->insert_text_at_caret(
        "The ranking did not update after my run.");
    shot("support_report");
    settings().support_dialog()->hide();

    news().show_live_operations(live_operations());
    ASSERT_TRUE(news().urgent_notice()->is_open());
    shot("urgent_notice");
    // The notice has to be closed first, or it would lie over the news screen in the next two
    // pictures.
    news().urgent_notice()->confirm();
    news().show_mail_result("welcome", true, Json{{"reward", {{"kind", "COIN"}, {"coin", 200}}}});
    shot("news");
    // The offset is far larger than the content should ever be, so the picture shows the end of
    // the list without the test having to know its height.
    news().scroll()->set_v_scroll(100000.0);
    shot("news_rewards");
}

// No name generator is given, so the instances end in "/0" for Korean and "/1" for Spanish. The
// file names still carry the language code, which comes from the parameter.
INSTANTIATE_TEST_SUITE_P(Languages, SettingsScreenshotTest, ::testing::Values("ko", "es"));

}  // namespace
}  // namespace zenvar::test
