// The rankings screen, its showcase, link and report dialogs and the public profile screen:
// what a page of entries becomes, the top-3 details, the places around the player, the search,
// the dialogs' rules, the profile's states, and a drag over the lists.
#include "src/ui/screens/rankings_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "src/ui/dialogs/external_link_dialog.h"
#include "src/ui/dialogs/report_dialog.h"
#include "src/ui/dialogs/showcase_editor_dialog.h"
#include "src/ui/screens/public_profile_screen.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"
#include "src/ui/widgets/ranking_row.h"
#include "tests/ui/screen_test_support.h"

namespace zenvar::test {
namespace {

using engine::Color;
using engine::Json;
using List = RankingsScreen::List;

// The id and the height follow from the rank: rank 6 gives "p6" and 994 m. Tests rely on the id to
// tell which row was opened.
Json entry(int64_t rank, std::string nickname, std::string country = "KR") {
    return Json{{"profileId", "p" + std::to_string(rank)},
                {"nickname", std::move(nickname)},
                {"countryCode", std::move(country)},
                {"rank", rank},
                {"heightM", 1000 - rank}};
}

// Builds entries ranked from 1 to count, or an empty list for 0. The first three carry a showcase
// in three different shapes: the first has a message, a link and a host name, the second has a
// link but neither message nor host name, and the third has no link at all.
Json page(int64_t count) {
    Json entries = Json::array();
    for (int64_t i = 1; i <= count; ++i) {
        Json e = entry(i, "Player" + std::to_string(i));
        if (i <= 3) {
            e["showcase"] = {{"id", "s" + std::to_string(i)},
                             {"message", i == 1 ? "Top of the world" : ""},
                             {"hasLink", i != 3},
                             {"linkHostname", i == 1 ? "one.example" : ""}};
        }
        entries.push_back(e);
    }
    return Json{{"entries", entries}};
}

// The signed-in player's own state. Ranks left out stay null, which stands for an unranked player.
Json home_state(Json world_rank = nullptr, Json country_rank = nullptr) {
    return Json{
        {"profile", {{"countryCode", "KR"}, {"nickname", "Mina"}, {"publicProfileId", "me"}}},
        {"ranks", {{"worldRank", world_rank}, {"countryRank", country_rank}}}};
}

// Starts the screens and collects the id of every profile the UI asks for, so that tests can check
// which rows open a profile and that a drag opens none.
class RankingsScreenTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        start_screens();
        ui->public_profile_requested.connect(
            [this](const std::string& id) { requested.push_back(id); });
    }
    RankingsScreen& rankings() const { return *ui->screen_as<RankingsScreen>(); }
    PublicProfileScreen& profile() const { return *ui->screen_as<PublicProfileScreen>(); }
    // Returns the text of a list that should hold a single message line instead of rows. The count
    // is checked with EXPECT because a fatal assertion cannot be used in a function that returns a
    // value; a child that is not a label gives an empty string, which then fails the caller's
    // comparison.
    std::string only_line(List list) const {
        engine::VBoxContainer* box = rankings().list_box(list);
        EXPECT_EQ(box->child_count(), 1u);
        auto* label = dynamic_cast<engine::Label*>(box->child(0));
        return label != nullptr ? label->text() : "";
    }

    std::vector<std::string> requested;
};

TEST_F(RankingsScreenTest, APageBecomesAtMostTwentyRowsWithDetailsOnTheFirstThree) {
    // 25 entries go in and 20 rows come out, while the empty country page turns into a single
    // message line.
    rankings().show_rankings(home_state(), page(25), page(0));
    const auto& rows = rankings().rows(List::WorldTop);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(only_line(List::CountryTop), t("RANKING_EMPTY"));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->has_details(), i < 3) << i;
        // Rows with details reserve more height than plain ones. These are lower bounds, so longer
        // texts may make a row taller.
        EXPECT_GE(rows[i]->custom_minimum_size().y,
                  i < 3 ? RankingRow::DETAILED_MIN_HEIGHT_PX : RankingRow::PLAIN_MIN_HEIGHT_PX);
    }
    EXPECT_EQ(rows[0]->message_label()->text(), t("TOP3_MESSAGE", {"Top of the world"}));
    // The second entry has an empty message, so the row shows the placeholder text. Its link has
    // no host name either, and the button falls back to a generic word for a website.
    EXPECT_EQ(rows[1]->message_label()->text(), t("TOP3_MESSAGE", {t("TOP3_MESSAGE_EMPTY")}));
    EXPECT_EQ(rows[0]->link_button()->text(), t("VISIT_WEBSITE", {"one.example"}));
    EXPECT_EQ(rows[1]->link_button()->text(), t("VISIT_WEBSITE", {t("WEBSITE")}));
    // Without a link the button does not exist at all, and a label takes its place. Code that
    // works with a row has to check for null, as with message_label() on plain rows.
    EXPECT_EQ(rows[2]->link_button(), nullptr);
    EXPECT_EQ(rows[2]->link_empty_label()->text(), t("TOP3_LINK_EMPTY"));
    EXPECT_NE(rows[0]->report_button(), nullptr);
    EXPECT_EQ(rows[3]->message_label(), nullptr);

    // Collapsing shows the first three plain, expanding brings the details back without a
    // new page.
    rankings().toggle_world_top3();
    EXPECT_FALSE(rankings().rows(List::WorldTop)[0]->has_details());
    EXPECT_EQ(rankings().world_toggle()->text(), t("TOP3_EXPAND"));
    // The two lists collapse independently, so the country toggle still offers to collapse.
    EXPECT_EQ(rankings().country_toggle()->text(), t("TOP3_COLLAPSE"));
    rankings().toggle_world_top3();
    EXPECT_TRUE(rankings().rows(List::WorldTop)[0]->has_details());
}

TEST_F(RankingsScreenTest, RowsFollowTheirEntryWithDefaultsForMissingKeys) {
    // Five items give four rows: the string is dropped but still uses up the third position. The
    // next entry has no rank and is therefore numbered from its place in the array, 4, although it
    // becomes the third row.
    Json entries = Json::array({entry(1, "Own"), entry(2, "Second"), Json("not a record"),
                                Json{{"nickname", "NoRank"}, {"countryCode", "JP"}},
                                Json{{"rank", 5}, {"isOfficial", true}, {"nickname", "Staff"}}});
    entries[0]["isSelf"] = true;
    // The own entry gets a showcase so that the row has details; the missing report button below
    // is then due to the row being the player's own.
    entries[0]["showcase"] = {{"id", "mine"}, {"message", "mine"}};
    rankings().show_rankings(home_state(), page(0), Json{{"entries", entries}});
    const auto& rows = rankings().rows(List::CountryTop);
    ASSERT_EQ(rows.size(), 4u);
    // The player's own first place: its own colour, the badge, a 2 px border, no report.
    EXPECT_EQ(rows[0]->look().accent, rgb_hex(0xfff09a));
    EXPECT_EQ(rows[0]->look().border_width_px, 2.0);
    EXPECT_NE(rows[0]->me_badge(), nullptr);
    EXPECT_EQ(rows[0]->report_button(), nullptr);
    EXPECT_EQ(rows[1]->look().accent, rgb_hex(0xd7e7ff));
    // The fourth position holds no rank: "#4" from its place, no profile to open.
    EXPECT_EQ(rows[2]->rank_label()->text(), "#4");
    EXPECT_TRUE(rows[2]->identity_button()->is_disabled());
    EXPECT_EQ(rows[2]->identity_button()->text(), "JP \u00b7 NoRank");
    // An entry without a country shows "--" in its place, and an official account gets a short
    // mark after the name.
    EXPECT_EQ(rows[3]->identity_button()->text(),
              "-- \u00b7 Staff  \u2022  " + t("OFFICIAL_ACCOUNT_SHORT"));
    // The looks can be asked for without building a row. A first place takes a different accent
    // with the last flag set, and neither of these two is the accent of the player's own first
    // place above.
    EXPECT_EQ(RankingRow::look_for(1, false, true).accent, rgb_hex(0x65f0c2));
    EXPECT_EQ(RankingRow::look_for(1, false, false).accent, rgb_hex(0xffe286));
}

TEST_F(RankingsScreenTest, LoadingAndFailedStatesKeepTheirLineThroughTheToggles) {
    rankings().show_rankings_loading(home_state());
    EXPECT_TRUE(ui->is_screen_visible(ScreenId::Rankings));
    // A toggle redraws its list, and with nothing loaded yet that must bring back the loading line
    // and not an empty ranking.
    rankings().toggle_world_top3();
    EXPECT_EQ(only_line(List::WorldTop), t("RANKING_LOADING"));
    // Both pages hold entries here, but the error code takes precedence: each list shows the error
    // text in place of its rows, also after a toggle.
    rankings().show_rankings(home_state(), page(3), page(3), "network_unavailable");
    rankings().toggle_country_top3();
    EXPECT_EQ(only_line(List::CountryTop), ui->error_text("network_unavailable"));
    EXPECT_EQ(only_line(List::WorldTop), ui->error_text("network_unavailable"));
    // No own profile data was passed with this call, so the career line says there is none and the
    // benefits button stays hidden.
    EXPECT_EQ(rankings().career_line()->text(), t("CAREER_NONE"));
    EXPECT_FALSE(rankings().benefits_button()->is_visible());
}

TEST_F(RankingsScreenTest, TheOwnPanelShowsRanksCareerAndTheRightButtons) {
    struct Case {
        const char* name;
        Json world;
        Json country;
        const char* role;
        std::string rank_line;
        bool my_world_enabled;
        bool edit_visible;
    };
    // A missing world rank with no country rank gives the unranked text, whereas a missing country
    // rank alone becomes "-" inside the normal line. The jump to the own world row depends on the
    // world rank, and the edit button disappears for an official account.
    const std::vector<Case> cases = {
        {"unranked", nullptr, nullptr, "PLAYER", t("PROFILE_RANKS_UNRANKED"), false, true},
        {"ranked", 1234, 56, "PLAYER", t("PROFILE_RANKS", {"1,234", "KR", "56"}), true, true},
        {"world only", 77, nullptr, "OFFICIAL", t("PROFILE_RANKS", {"77", "KR", "-"}), true, false},
    };
    for (const Case& c : cases) {
        Json home = home_state(c.world, c.country);
        home["profile"]["accountRole"] = c.role;
        // The career list holds one record and the number 5, which is skipped. The code
        // "UP_TOP_100" is split at its underscores into "UP #TOP #100", followed by the count.
        rankings().show_rankings(
            home, page(1), page(1), "",
            Json{{"roles", Json::array({Json{{"role", "WORLD_KING"}}})},
                 {"career",
                  {{"entries", Json::array({Json{{"code", "UP_TOP_100"}, {"count", 2}}, 5})}}}});
        EXPECT_EQ(rankings().rank_line()->text(), c.rank_line) << c.name;
        EXPECT_EQ(rankings().my_world_rank_button()->is_disabled(), !c.my_world_enabled) << c.name;
        EXPECT_EQ(rankings().edit_button()->is_visible(), c.edit_visible) << c.name;
        EXPECT_TRUE(rankings().benefits_button()->is_visible()) << c.name;
        EXPECT_EQ(rankings().career_line()->text(), "UP #TOP #100 \u00d72") << c.name;
        EXPECT_EQ(rankings().country_title()->text(), t("COUNTRY_RANKING", {"KR"})) << c.name;
    }
}

TEST_F(RankingsScreenTest, AroundMeListsShowOnlyWithEntriesAndNeverDetails) {
    rankings().show_rankings(home_state(57, 8), page(20), page(20));
    // The world list gets three entries and the country list an object without any, so only the
    // world header becomes visible. around_header() takes false for world and true for country.
    rankings().show_rank_neighborhoods(page(3), Json::object());
    EXPECT_TRUE(rankings().around_header(false)->is_visible());
    EXPECT_FALSE(rankings().around_header(true)->is_visible());
    ASSERT_EQ(rankings().rows(List::WorldAround).size(), 3u);
    // These entries are ranked 1 to 3 and carry showcases, so in the top list they would have
    // details.
    EXPECT_FALSE(rankings().rows(List::WorldAround)[0]->has_details());
    // A new load starts without them.
    rankings().show_rankings(home_state(57, 8), page(20), page(20));
    EXPECT_FALSE(rankings().list_box(List::WorldAround)->is_visible());
}

TEST_F(RankingsScreenTest, FocusMyRankCentresTheOwnRowAndClampsAtTheEnds) {
    Json world = page(20);
    // Index 12 is the 13th row, far enough from both ends for it to be centred. The own country
    // row is put last in the list around the player, because the top 20 does not contain rank 25.
    world["entries"][12]["isSelf"] = true;
    Json around = page(5);
    around["entries"][4]["isSelf"] = true;
    rankings().show_rankings(home_state(13, 25), world, page(20));
    rankings().show_rank_neighborhoods(Json::object(), around);
    // Centring works from row positions, so the lists need a layout pass before the focus call,
    // and another after it before the new positions are read.
    ui->update_layout();
    MobileDragScrollContainer* scroll = rankings().scroll();
    ASSERT_TRUE(rankings().focus_my_world_rank());
    ui->update_layout();
    const RankingRow* own = rankings().rows(List::WorldTop)[12];
    const double middle = scroll->global_position().y + scroll->size().y / 2.0;
    // One pixel of tolerance leaves room for rounding of the scroll position.
    EXPECT_NEAR(own->global_rect().get_center().y, middle, 1.0);
    // The last row of the content clamps at the largest scroll.
    ASSERT_TRUE(rankings().focus_my_country_rank());
    ui->update_layout();
    EXPECT_DOUBLE_EQ(scroll->v_scroll(), std::round(scroll->v_scroll_max()));
    // An own first place clamps at the top.
    world["entries"][12]["isSelf"] = false;
    world["entries"][0]["isSelf"] = true;
    rankings().show_rankings(home_state(1, 25), world, page(20));
    // Starts away from the top, so that ending at 0 shows the call really scrolled.
    scroll->set_v_scroll(200.0);
    ASSERT_TRUE(rankings().focus_my_world_rank());
    EXPECT_DOUBLE_EQ(scroll->v_scroll(), 0.0);
    // Without an own row nothing moves.
    scroll->set_v_scroll(200.0);
    // The new show_rankings() removed the list around the player, and with it the only own country
    // row. The call must report this with false and leave the scroll position alone.
    EXPECT_FALSE(rankings().focus_my_country_rank());
    EXPECT_DOUBLE_EQ(scroll->v_scroll(), 200.0);
}

TEST_F(RankingsScreenTest, ADragOverTheListScrollsWithoutOpeningTheRowItStartedOn) {
    rankings().show_rankings(home_state(), page(20), page(20));
    // Collapses the first three rows, so the row the drag starts on is a plain one.
    rankings().toggle_world_top3();
    ui->update_layout();
    const RankingRow* row = rankings().rows(List::WorldTop)[2];
    const engine::Vector2 start = row->identity_button()->global_rect().get_center();
    touch_down(start);
    for (int i = 1; i <= 10; ++i) {
        // Ten steps of 12 px move the finger up by 120 px in total. Every event carries both the
        // new position and the change since the last one.
        send(engine::InputEvent::drag(0, start - engine::Vector2{0.0, 12.0 * i}, {0.0, -12.0}));
    }
    touch_up(start - engine::Vector2{0.0, 120.0});
    // The bound is below the full 120 px, so the list does not have to follow the finger over the
    // whole distance. The release ends on the list, yet it must not count as a press of the row.
    EXPECT_GT(rankings().scroll()->v_scroll(), 100.0);
    EXPECT_TRUE(requested.empty());
    // A plain tap opens that row's profile.
    tap(rankings().rows(List::WorldTop)[5]->identity_button());
    EXPECT_EQ(requested, std::vector<std::string>{"p6"});
    EXPECT_TRUE(ui->is_screen_visible(ScreenId::PublicProfile));
    EXPECT_EQ(profile().return_screen(), PublicProfileScreen::ReturnScreen::Rankings);
}

TEST_F(RankingsScreenTest, SearchSendsOnlyATrimmedQueryOfTwoCharacters) {
    std::vector<std::string> queries;
    ui->public_profile_search_requested.connect(
        [&](const std::string& q) { queries.push_back(q); });
    rankings().show_rankings(home_state(), page(1), page(1));
    // Trimmed to "K", this is one character and too short, so no request goes out and the reason
    // takes the place of the results.
    rankings().search_field()->set_text("  K ");
    rankings().submit_search();
    EXPECT_TRUE(queries.empty());
    ASSERT_EQ(rankings().search_results()->child_count(), 1u);
    EXPECT_EQ(dynamic_cast<engine::Label*>(rankings().search_results()->child(0))->text(),
              ui->error_text("profile_search_too_short"));
    // Two characters that take six bytes in UTF-8, so the length has to be counted in characters.
    // The query is sent without the spaces around it.
    rankings().search_field()->set_text(" \u30df\u30ca ");
    rankings().submit_search();
    EXPECT_EQ(queries, std::vector<std::string>{"\u30df\u30ca"});
    // The button stays locked and shows the search text until results arrive, which prevents a
    // second request in between.
    EXPECT_TRUE(rankings().search_button()->is_disabled());
    EXPECT_EQ(rankings().search_button()->text(), t("SEARCHING"));
    rankings().show_profile_search_results(Json::array({entry(1, "Mina"), 3}));
    EXPECT_FALSE(rankings().search_button()->is_disabled());
    EXPECT_EQ(rankings().search_results()->child_count(), 2u);
    // An empty supporters hall is not left blank: the third line in the results area says that it
    // is empty.
    rankings().show_supporters_hall(Json::array());
    ASSERT_EQ(rankings().search_results()->child_count(), 3u);
    EXPECT_EQ(dynamic_cast<engine::Label*>(rankings().search_results()->child(2))->text(),
              t("SUPPORTERS_HALL_EMPTY"));
}

TEST_F(RankingsScreenTest, TheShowcaseEditorSendsOnlyWhatTheRoleAllows) {
    using Sent = std::tuple<std::string, std::optional<std::string>, std::optional<std::string>>;
    std::vector<Sent> sent;
    ui->rank_showcase_save_pressed.connect(
        [&](const std::string& r, const std::optional<std::string>& m,
            const std::optional<std::string>& l) { sent.emplace_back(r, m, l); });
    ShowcaseEditorDialog& editor = *rankings().showcase_editor();
    // With no roles there is nothing to edit, so open() returns false and the dialog stays closed.
    EXPECT_FALSE(editor.open(Json::array()));
    EXPECT_FALSE(editor.is_open());
    // The first role has no permissions and the second may set a link but not a message. Their
    // moderation states differ too: one is pending and the other is visible, written with a
    // capital.
    const Json roles = Json::array(
        {Json{{"role", "WORLD_TOP_100"}, {"message", "old"}, {"moderationStatus", "PENDING"}},
         Json{{"role", "COUNTRY_KING"},
              {"message", "hello"},
              {"externalUrl", "https://me.example"},
              {"permissions", {{"link", true}}},
              {"moderationStatus", "Visible"}}});
    ASSERT_TRUE(editor.open(roles));
    EXPECT_FALSE(editor.message_field()->is_editable());
    EXPECT_EQ(editor.message_field()->placeholder(), t("MESSAGE_NOT_AVAILABLE"));
    EXPECT_EQ(editor.status_label()->text(), t("SHOWCASE_MODERATION_PENDING"));
    // Saving closes the dialog, so it is opened again for the second role.
    editor.save();
    editor.open(roles);
    editor.role_choice()->select(1);
    // Fills the fields from the second role's record. The status line is empty again because a
    // visible showcase needs no notice, in whatever letter case the state is written.
    editor.select_role(1);
    EXPECT_EQ(editor.link_field()->text(), "https://me.example");
    EXPECT_EQ(editor.status_label()->text(), "");
    // Clearing a field the role may use is a real change. It is sent as an empty string, while a
    // field the role may not use is sent as nullopt, as the two expected tuples show.
    editor.link_field()->set_text("");
    editor.save();
    EXPECT_FALSE(editor.is_open());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Sent("WORLD_TOP_100", std::nullopt, std::nullopt));
    EXPECT_EQ(sent[1], Sent("COUNTRY_KING", std::nullopt, std::string()));
}

TEST_F(RankingsScreenTest, TheReportDialogReportsWhatItWasLastOpenedFor) {
    std::vector<std::string> reports;
    ui->rank_showcase_report_pressed.connect([&](const std::string& id, const std::string& r) {
        reports.push_back("s:" + id + ":" + r);
    });
    ui->public_profile_report_pressed.connect([&](const std::string& id, const std::string& r) {
        reports.push_back("p:" + id + ":" + r);
    });
    ReportDialog& dialog = *rankings().report_dialog();
    dialog.open_for_showcase("s1");
    // A reason chosen for the showcase must not carry over: opening the dialog for the profile
    // sets the choice back to "phishing".
    dialog.reason_choice()->select(6);
    dialog.open_for_profile("p9");
    EXPECT_EQ(dialog.selected_reason(), "phishing");
    dialog.reason_choice()->select(2);
    // The language change rewrites the items of the list but has to keep the chosen one. The
    // reason itself is a fixed code, so it stays "gambling" while its label is translated.
    texts->set_language("ja");
    EXPECT_EQ(dialog.selected_reason(), "gambling");
    EXPECT_EQ(dialog.reason_choice()->item_text(2), t("REPORT_GAMBLING"));
    dialog.confirm();
    // The second confirm has nothing left to report, so a single entry is expected, and it names
    // the profile that was opened last and not the showcase.
    dialog.confirm();
    EXPECT_EQ(reports, std::vector<std::string>{"p:p9:gambling"});
}

TEST_F(RankingsScreenTest, TheLinkQuestionNamesTheAddressOwnHostAndOpensOnlyASafeLink) {
    struct Case {
        const char* name;
        const char* url;
        const char* hostname;
        const char* shown_host;  // null: no question opens
    };
    // The host in the question comes from the URL in lower case and not from the record's hostname
    // field, so the player reads where the link really leads. A URL with user-info, without https,
    // with letters outside ASCII in the host or with no text opens no question. A host already
    // written in punycode is accepted as it stands.
    const std::vector<Case> cases = {
        {"plain", "https://Mina.example/page?x=1", "mina.example", "mina.example"},
        {"another host named apart", "https://evil.example/", "mina.example", "evil.example"},
        {"user-info", "https://mina.example@evil.example/", "mina.example", nullptr},
        {"http", "http://mina.example/", "mina.example", nullptr},
        {"idn", "https://m\u00efna.example/", "xn--mna-nla.example", nullptr},
        {"punycode is a plain name", "https://xn--mna-nla.example/", "", "xn--mna-nla.example"},
        {"javascript", "javascript:alert(1)", "", nullptr},
        {"empty", "", "", nullptr},
    };
    ExternalLinkDialog& dialog = *rankings().link_dialog();
    for (const Case& c : cases) {
        const bool opened = rankings().show_external_link_confirmation(
            {{"externalUrl", c.url}, {"hostname", c.hostname}});
        EXPECT_EQ(opened, c.shown_host != nullptr) << c.name;
        EXPECT_EQ(dialog.is_open(), c.shown_host != nullptr) << c.name;
        if (c.shown_host != nullptr) {
            EXPECT_EQ(dialog.shown_host(), c.shown_host) << c.name;
            EXPECT_EQ(dialog.text(), t("EXTERNAL_SITE_WARNING", {c.shown_host})) << c.name;
            // Confirming opens the address and closes the dialog, so the next case starts with it
            // closed. Otherwise a refused URL would find the dialog of the previous one still
            // open.
            dialog.confirm();
        }
    }
    // Three of the eight cases reach the device, and the addresses are passed on unchanged: the
    // capital in "Mina" is lowered only in the question.
    EXPECT_EQ(device->opened_urls,
              (std::vector<std::string>{"https://Mina.example/page?x=1", "https://evil.example/",
                                        "https://xn--mna-nla.example/"}));
    rankings().show_external_link_confirmation({{"externalUrl", "https://a.example/"}});
    // Cancelling must open nothing, which leaves the count at three, and must also drop the
    // waiting address so that a later confirm cannot use it.
    dialog.cancel();
    EXPECT_EQ(device->opened_urls.size(), 3u);
    EXPECT_TRUE(dialog.pending_url().empty());
}

TEST_F(RankingsScreenTest, ActionOutcomesShowInTheRankLineOrOnTheEventHome) {
    rankings().show_rankings(home_state(), page(1), page(1));
    rankings().show_rank_action_message("REPORT_RECEIVED");
    EXPECT_EQ(rankings().rank_line()->text(), t("REPORT_RECEIVED"));
    // With the home screen showing, the rank line is out of sight, so the outcome goes to the
    // status line there. This call takes an error code and the one above a text key, which is why
    // the expected texts are looked up differently.
    home_screen()->show_home(0);
    rankings().show_rank_action_error("showcase_link_unavailable");
    EXPECT_EQ(home_screen()->status_label()->text(), ui->error_text("showcase_link_unavailable"));
    EXPECT_TRUE(home_screen()->status_label()->is_visible());
}

// --- Public profiles ---

Json other_profile() {
    // A profile with gaps on purpose: the country rank and the share card's world rank are null,
    // and the message is marked hidden. The viewer has already sent NICE but not AMAZING, which
    // has no count at all. The total of 4 is the sum of the two counts.
    return Json{
        {"profileId", "p2"},
        {"countryCode", "JP"},
        {"nickname", "Hoshi"},
        {"worldRank", 2},
        {"countryRank", nullptr},
        {"personalBestM", 4310},
        {"message", "Hello"},
        {"moderationStatus", "hidden"},
        {"hasLink", true},
        {"linkHostname", "hoshi.example"},
        {"shareCard", {{"nickname", "Hoshi"}, {"personalBestM", 4310}, {"worldRank", nullptr}}},
        {"career", {{"entries", Json::array({Json{{"code", "UP_RANKED"}, {"count", 1}}})}}},
        {"profileDecorations", {{"attendance7Day", true}}},
        {"reactions",
         {{"counts", {{"NICE", 3}, {"RESPECT", 1}}},
          {"viewerSent", Json::array({"NICE"})},
          {"total", 4}}}};
}

TEST_F(RankingsScreenTest, TheReactionsLineCountsInTheLanguagesSingularAndPlural) {
    const struct {
        const char* language;
        int64_t total;
        const char* line;
    } cases[] = {
        {"en", 1, "1 reaction received"},  {"en", 4, "4 reactions received"},
        {"es", 1, "1 reacción recibida"},  {"es", 0, "0 reacciones recibidas"},
        {"pt_BR", 1, "1 reação recebida"}, {"pt_BR", 2, "2 reações recebidas"},
    };
    home_screen()->show_home(0);
    open_public_profile(*ui, "p2");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.total));
        texts->set_language(c.language);
        Json shown = other_profile();
        // Changes the total and leaves the counts per reaction as they are, since the line is
        // built from the total alone.
        shown["reactions"]["total"] = c.total;
        profile().show_public_profile(shown);
        EXPECT_EQ(profile().reactions_line()->text(), c.line);
    }
}

// A hostile reply's numbers show as no rank and as nothing counted, never as a made-up figure.
TEST_F(RankingsScreenTest, NumbersOutOfRangeOrOfAnotherTypeShowAsMissing) {
    // A double far beyond any integer, a negative number, one more than the largest int64_t, a
    // fraction, a number written as a string, and the smallest int64_t.
    const std::vector<std::string> hostile = {"1e308", "-1", "9223372036854775808", "0.5",
                                              "\"12\"", "-9223372036854775808"};
    home_screen()->show_home(0);
    open_public_profile(*ui, "p2");
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text);
        // Parsing the text keeps the type it would have in a real reply, so the quoted 12 arrives
        // as a string and 0.5 as a fraction.
        const Json value = *engine::parse_json(text);
        rankings().show_rankings(home_state(value, value), page(0), page(0));
        EXPECT_EQ(rankings().rank_line()->text(), t("PROFILE_RANKS_UNRANKED"));

        Json shown = other_profile();
        shown["worldRank"] = value;
        shown["countryRank"] = value;
        shown["personalBestM"] = value;
        shown["shareCard"]["worldRank"] = value;
        shown["reactions"]["total"] = value;
        shown["reactions"]["counts"]["NICE"] = value;
        profile().show_public_profile(shown);
        EXPECT_EQ(profile().stats_line()->text(),
                  t("PUBLIC_PROFILE_STATS", {"\u2014", "JP", "\u2014", ui->format_record(0)}));
        EXPECT_EQ(profile().reactions_line()->text(), t("REACTIONS_RECEIVED", {"0"}));
        // The check mark stays because it comes from viewerSent, which is unchanged; only the
        // count falls back to 0.
        EXPECT_EQ(profile().reaction_button("NICE")->text(), "\u2713 " + t("NICE") + "  0");
    }
}

TEST_F(RankingsScreenTest, AnotherPlayersProfileShowsTheirDataWithReactionsAndReport) {
    home_screen()->show_home(0);
    open_public_profile(*ui, "p2");
    EXPECT_EQ(profile().return_screen(), PublicProfileScreen::ReturnScreen::Home);
    // Until the reply is handed over with show_public_profile(), the name line says that the
    // profile is loading.
    EXPECT_EQ(profile().name_label()->text(), t("PROFILE_LOADING"));
    profile().show_public_profile(other_profile());
    EXPECT_EQ(profile().name_label()->text(), "JP \u00b7 Hoshi");
    EXPECT_EQ(profile().stats_line()->text(),
              t("PUBLIC_PROFILE_STATS", {"2", "JP", "\u2014", ui->format_record(4310)}));
    EXPECT_EQ(profile().career_line()->text(),
              "UP #RANKED \u00d71  \u2022  " + t("ATTENDANCE_PROFILE_BADGE"));
    // Another player's message shows whatever its moderation state.
    EXPECT_EQ(profile().message_label()->text(), "Hello");
    EXPECT_EQ(profile().website_button()->text(), t("VISIT_WEBSITE", {"hoshi.example"}));
    EXPECT_TRUE(profile().share_panel()->is_visible());
    // The card uses its own fields first: its world rank is null and shows as a dash although the
    // profile itself has rank 2. It has no country, so JP comes from the profile around it.
    EXPECT_EQ(
        profile().share_text_label()->text(),
        t("STANDARD_RECORD_SHARE_CARD", {"UP", "Hoshi", "JP", ui->format_record(4310), "\u2014"}));
    // The card of another player can be seen but not shared from here.
    EXPECT_FALSE(profile().share_button()->is_visible());
    engine::Button* nice = profile().reaction_button("NICE");
    engine::Button* amazing = profile().reaction_button("AMAZING");
    EXPECT_EQ(nice->text(), "\u2713 " + t("NICE") + "  3");
    // A reaction the viewer has already sent cannot be sent again, so its button is disabled from
    // the start.
    EXPECT_TRUE(nice->is_disabled());
    EXPECT_FALSE(amazing->is_disabled());
    EXPECT_TRUE(profile().report_button()->is_visible());
    EXPECT_FALSE(profile().editor()->is_visible());

    std::vector<std::string> reactions;
    ui->public_profile_reaction_pressed.connect(
        [&](const std::string& id, const std::string& r) { reactions.push_back(id + ":" + r); });
    tap(amazing);
    EXPECT_EQ(reactions, std::vector<std::string>{"p2:AMAZING"});
    // The button is locked as soon as it is tapped, before any answer arrives, so a second tap
    // cannot send the reaction twice.
    EXPECT_TRUE(amazing->is_disabled());
    // After a failure AMAZING can be tried again, but NICE stays locked because it was sent
    // earlier. Unlocking every button here would lose that difference.
    profile().show_public_profile_action_error("profile_reaction_failed");
    EXPECT_FALSE(amazing->is_disabled());
    EXPECT_TRUE(nice->is_disabled());
    EXPECT_EQ(profile().reactions_line()->text(), ui->error_text("profile_reaction_failed"));

    tap(profile().report_button());
    // The report dialog belongs to the rankings screen and is shared with the profile, which hands
    // over its id.
    EXPECT_TRUE(rankings().report_dialog()->is_open());
    EXPECT_EQ(rankings().report_dialog()->pending_profile_id(), "p2");
    rankings().report_dialog()->cancel();
    profile().close_public_profile();
    EXPECT_TRUE(ui->is_screen_visible(ScreenId::Home));
}

TEST_F(RankingsScreenTest, OwnOfficialAndSupporterProfilesFollowTheirRules) {
    struct Case {
        const char* name;
        Json changes;
        Color hero;
        Color share;
        bool supporter_mark;
        bool report_visible;
        bool editor_visible;
    };
    const Color gold = rgb_hex(0xffe286), violet = rgb_hex(0xd987ff), teal = rgb_hex(0x6ddbc4);
    // Two supporter fields drive different parts: presentationPriority colours the hero border,
    // while active colours the share border and shows the mark. That is why the second and third
    // cases have opposite colours. Official and own profiles cannot be reported, and only the own
    // one has the editor.
    const std::vector<Case> cases = {
        {"official", {{"isOfficial", true}}, gold, teal, false, false, false},
        {"active supporter, other priority",
         {{"premiumSupporter", {{"active", true}, {"presentationPriority", "NONE"}}}},
         teal,
         violet,
         true,
         true,
         false},
        {"supporter theme, not active",
         {{"premiumSupporter", {{"active", false}, {"presentationPriority", "PREMIUM_SUPPORTER"}}}},
         violet,
         teal,
         false,
         true,
         false},
        {"own",
         {{"isSelf", true},
          {"editable", {{"message", "mine"}, {"externalUrl", "https://me.example"}}}},
         teal,
         teal,
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        Json p = other_profile();
        // Lays the changes over a new copy for each case, so nothing from an earlier case remains.
        p.update(c.changes);
        profile().show_public_profile(p);
        EXPECT_EQ(profile().hero_border(), c.hero) << c.name;
        EXPECT_EQ(profile().share_border(), c.share) << c.name;
        EXPECT_EQ(profile().supporter_mark()->is_visible(), c.supporter_mark) << c.name;
        EXPECT_EQ(profile().report_button()->is_visible(), c.report_visible) << c.name;
        EXPECT_EQ(profile().editor()->is_visible(), c.editor_visible) << c.name;
    }
    // The own profile: the moderation notice for its message, reactions off, the editor filled.
    EXPECT_EQ(profile().message_label()->text(), t("PROFILE_MODERATION_HIDDEN"));
    EXPECT_TRUE(profile().reaction_button("AMAZING")->is_disabled());
    EXPECT_EQ(profile().link_field()->text(), "https://me.example");
    std::vector<std::string> saves;
    ui->public_profile_save_pressed.connect(
        [&](const std::string& m, const std::string& l) { saves.push_back(m + "|" + l); });
    // The save sends the contents the editor was filled with, and the button is then locked until
    // the pending state is cleared.
    tap(profile().save_button());
    EXPECT_EQ(saves, std::vector<std::string>{"mine|https://me.example"});
    EXPECT_TRUE(profile().save_button()->is_disabled());
    profile().set_public_profile_pending(false);
    // Ending the pending state unlocks the form but must not unlock reactions, which the player
    // cannot give to their own profile.
    EXPECT_TRUE(profile().reaction_button("AMAZING")->is_disabled());
}

TEST_F(RankingsScreenTest, TheErrorStateOffersRetryAndBackReturnsWhereTheProfileWasOpened) {
    rankings().show_rankings(home_state(), page(3), page(3));
    open_public_profile(*ui, "p3");
    profile().show_public_profile_error("public_profile_not_found");
    EXPECT_EQ(profile().name_label()->text(), t("PLAYER_PROFILE"));
    EXPECT_EQ(profile().stats_line()->text(), ui->error_text("public_profile_not_found"));
    EXPECT_TRUE(profile().retry_button()->is_visible());
    // A retry asks for the same id again. It runs from the profile screen itself, so the
    // remembered return screen must stay as it was, or closing would no longer lead back to the
    // rankings.
    profile().retry();
    EXPECT_EQ(requested, (std::vector<std::string>{"p3", "p3"}));
    EXPECT_EQ(profile().return_screen(), PublicProfileScreen::ReturnScreen::Rankings);
    profile().close_public_profile();
    EXPECT_TRUE(ui->is_screen_visible(ScreenId::Rankings));
    // The lists are kept while the profile is open, so going back needs no new page.
    EXPECT_EQ(rankings().rows(List::WorldTop).size(), 3u);
    // An entry without an id has nothing to open, so no third request is made.
    open_public_profile(*ui, "");
    EXPECT_EQ(requested.size(), 2u);
}

TEST_F(RankingsScreenTest, ALanguageChangeRedrawsTheListsAndTheProfileFromWhatTheyKept) {
    rankings().show_rankings(home_state(1234, 56), page(3), page(0));
    // Collapses the country list first, to check that the redraw after the language change keeps
    // this choice.
    rankings().toggle_country_top3();
    texts->set_language("ja");
    // The language change brings no new data, so ranks, rows and messages have to be drawn again
    // from what the last show_rankings() left.
    EXPECT_EQ(rankings().rank_line()->text(), t("PROFILE_RANKS", {"1,234", "KR", "56"}));
    EXPECT_EQ(only_line(List::CountryTop), t("RANKING_EMPTY"));
    EXPECT_EQ(rankings().country_toggle()->text(), t("TOP3_EXPAND"));
    EXPECT_EQ(rankings().rows(List::WorldTop)[1]->message_label()->text(),
              t("TOP3_MESSAGE", {t("TOP3_MESSAGE_EMPTY")}));

    open_public_profile(*ui, "p2");
    profile().show_public_profile(other_profile());
    texts->set_language("es");
    EXPECT_EQ(profile().reactions_line()->text(), t("REACTIONS_RECEIVED", {"4"}));
    // AMAZING is missing from the counts and from viewerSent, so it shows 0 and no check mark.
    EXPECT_EQ(profile().reaction_button("AMAZING")->text(), t("AMAZING") + "  0");
}

}  // namespace
}  // namespace zenvar::test
