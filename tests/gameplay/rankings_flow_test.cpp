// The rankings and public profile roads of the whole game against the local game server: the
// top lists, the places around a player below the top twenty, showcases with their links and
// reports, public profiles with reactions, links and reports, the search, the own ranked
// profile's editing, the test preview, and replies that come back after the player moved on.

#include "src/gameplay/flows/rankings_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "src/gameplay/flows/public_profile_flow.h"
#include "src/ui/dialogs/external_link_dialog.h"
#include "src/ui/dialogs/report_dialog.h"
#include "src/ui/dialogs/showcase_editor_dialog.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/screens/public_profile_screen.h"
#include "src/ui/screens/ranked_profile_screen.h"
#include "src/ui/screens/rankings_screen.h"
#include "src/ui/widgets/ranking_row.h"
#include "tests/gameplay/online_flow_support.h"

namespace zenvar {
namespace {

using engine::Json;
using List = RankingsScreen::List;

// Must leave at least 57 other players with a climb best, because value_for_rank(57) reads the
// entries at indexes 55 and 56.
constexpr int64_t CROWD = 60;

class RankingsFlowTest : public test::OnlineFlowTest {
  protected:
    // The base class seeds the world first; the finished ranked profile and the crowd are then
    // added on top of it.
    void SetUp() override {
        OnlineFlowTest::SetUp();
        game.set_ranked_profile_complete(true);
        game.add_crowd(CROWD);
    }
    // Seeing the four home requests on the server does not mean that their replies have been taken
    // in, so a second wait looks for a state on the home screen itself.
    void start_at_home() {
        start_game();
        ASSERT_TRUE(run_until([&] { return home_requests().size() == 4; }));
        ASSERT_TRUE(run_until([&] { return !home_screen().last_home_state().empty(); }));
    }
    GameUI& ui() const { return *main->game_ui(); }
    RankingsScreen& rankings() const { return *ui().screen_as<RankingsScreen>(); }
    PublicProfileScreen& profile() const { return *ui().screen_as<PublicProfileScreen>(); }
    RankingsFlow& flow() const { return *main->flow<RankingsFlow>(); }
    PublicProfileFlow& profile_flow() const { return *main->flow<PublicProfileFlow>(); }
    bool showing(ScreenId id) const { return ui().is_screen_visible(id); }

    // The climb value that puts the player at `rank` among the others of the world.
    int64_t value_for_rank(int64_t rank) const {
        // Sorted from best to worst, the others leave rank r between indexes r-2 and r-1. For rank
        // 21 the value is the midpoint of others[19] and others[20], which leaves twenty players
        // ahead. The rank may not exceed the number of others, and the two neighbours must lie at
        // least 2 apart, or the integer division gives the lower one's own value and a tie.
        std::vector<int64_t> others;
        const Json state = game.state();
        for (const auto& [id, account] : state["accounts"].items()) {
            // The player's own best is left out because rank_player runs several times in one
            // test, and a value from an earlier call would shift every place below it. The
            // contains checks come first because a const lookup of an absent key is not allowed.
            if (id != online()->user_id() && account.contains("bests") &&
                account["bests"].contains("UP")) {
                others.push_back(account["bests"]["UP"]["value"].get<int64_t>());
            }
        }
        std::sort(others.rbegin(), others.rend());
        if (rank == 1) {
            // There is nobody above to take a midpoint with, so first place goes clearly over the
            // present leader.
            return others[0] + 100;
        }
        return (others[static_cast<size_t>(rank - 2)] + others[static_cast<size_t>(rank - 1)]) / 2;
    }
    // A verified best, and a home state that knows the ranks it brings.
    void rank_player(int64_t world_rank) {
        game.set_best("UP", value_for_rank(world_rank));
        // Setting the best changes only the server. Going back to the event home makes the game
        // ask for its state again, and the wait ends when the reply carries the expected rank.
        // Tests call this before opening the rankings, so that the rank is already known to the
        // client by then.
        ui().rankings_back_pressed.emit();
        ASSERT_TRUE(run_until([&] {
            const Json ranks = engine::get_object(online()->last_home_state(), "ranks");
            return engine::get_int(ranks, "worldRank") == world_rank;
        }));
    }
    // Opens the rankings and waits until the top lists show.
    void open_rankings() {
        // Forgetting earlier requests lets the tests count the queries of this opening alone.
        server.clear_requests();
        ui().rankings_pressed.emit();
        // An idle flow alone would not show that the lists were filled, and filled lists alone
        // would not show that the neighbourhood requests after them were done, so both must hold.
        ASSERT_TRUE(run_until(
            [&] { return !flow().is_in_flight() && !rankings().rows(List::WorldTop).empty(); }));
    }
    // Gives each query as limit@offset in the order of arrival: "5@18" asks for five places after
    // skipping eighteen, that is places 19 to 23.
    std::vector<std::string> ranking_queries(const char* path) const {
        std::vector<std::string> queries;
        for (const auto& request : server.requests_to("GET", path)) {
            queries.push_back(request.query_value("limit") + "@" + request.query_value("offset"));
        }
        return queries;
    }
    void settle() {
        ASSERT_TRUE(
            run_until([&] { return !flow().is_in_flight() && !profile_flow().is_in_flight(); }));
        // Room for replies still on their way, which must not change anything.
        test::pump_until([this] { frame(); }, [] { return false; }, std::chrono::milliseconds(250));
    }
    // Indexes count from zero, so world_row(4) is fifth place; at() throws when the list is
    // shorter.
    RankingRow* world_row(size_t index) const { return rankings().rows(List::WorldTop).at(index); }
};

TEST_F(RankingsFlowTest, TopListsShowTwentyPlacesAndTheOwnCountry) {
    start_at_home();
    open_rankings();
    EXPECT_EQ(rankings().rows(List::WorldTop).size(), 20u);
    EXPECT_EQ(ranking_queries("/v1/rankings/world"), std::vector<std::string>{"20@0"});
    ASSERT_EQ(server.requests_to("GET", "/v1/rankings/country").size(), 1u);
    // The country comes from the development country code that the base SetUp puts in the
    // settings.
    EXPECT_EQ(server.requests_to("GET", "/v1/rankings/country")[0].query_value("country"), "KR");
    EXPECT_EQ(world_row(0)->identity_button()->text(), "KR \u00b7 Skylark");
    for (const RankingRow* row : rankings().rows(List::CountryTop)) {
        EXPECT_TRUE(row->identity_button()->text().starts_with("KR"))
            << row->identity_button()->text();
    }
    // The player has no verified best in this test, so there is no rank to show and no
    // neighbourhood to head.
    EXPECT_EQ(rankings().rank_line()->text(), text("PROFILE_RANKS_UNRANKED"));
    EXPECT_FALSE(rankings().around_header(false)->is_visible());
}

TEST_F(RankingsFlowTest, OnlyAPlayerBelowTheTopTwentyGetsThePlacesAround) {
    struct Case {
        int64_t world_rank;
        std::vector<std::string> world_requests;
    };
    // The neighbourhood is five places with the player in the middle, so its offset is the rank
    // minus 3: 21 gives 18 and 57 gives 54. Rank 20 is the last one already inside the top list
    // and asks for nothing more.
    const std::vector<Case> cases = {
        {20, {"20@0"}},
        {21, {"20@0", "5@18"}},
        {57, {"20@0", "5@54"}},
    };
    start_at_home();
    for (const Case& c : cases) {
        // Each round goes back to the event home in here before it opens the rankings again, so
        // one running game serves all three ranks.
        rank_player(c.world_rank);
        open_rankings();
        settle();
        EXPECT_EQ(ranking_queries("/v1/rankings/world"), c.world_requests) << c.world_rank;
        // The player's country rank stays within its top twenty: no country neighbourhood.
        EXPECT_EQ(ranking_queries("/v1/rankings/country"), std::vector<std::string>{"20@0"})
            << c.world_rank;
        // A second world query in the table stands for the neighbourhood, so the header and the
        // five rows are expected in just those cases.
        const bool around = c.world_requests.size() == 2;
        EXPECT_EQ(rankings().around_header(false)->is_visible(), around) << c.world_rank;
        if (around) {
            const auto& rows = rankings().rows(List::WorldAround);
            ASSERT_EQ(rows.size(), 5u);
            // Two places lie before the player's own, which puts it at index 2.
            EXPECT_TRUE(rows[2]->is_self());
            EXPECT_EQ(rows[2]->rank(), c.world_rank);
            EXPECT_FALSE(rows[0]->has_details());
        }
    }
}

TEST_F(RankingsFlowTest, LeavingWhileTheNeighbourhoodLoadsAsksNothingMoreAndShowsNothing) {
    start_at_home();
    rank_player(57);
    // Held back only now, because rank_player and the start need their replies to arrive.
    game.hold_social_replies(true);
    server.clear_requests();
    ui().rankings_pressed.emit();
    // The top lists and showcases come one by one; the world neighbourhood is asked for and
    // its reply held while the player leaves.
    for (const char* path :
         {"/v1/rankings/world", "/v1/rankings/country", "/v1/rank-showcases/me"}) {
        ASSERT_TRUE(run_until([&] { return server.requests_to("GET", path).size() == 1; })) << path;
        server.release_held_so_far();
    }
    // The second world query is the neighbourhood. Leaving at this point puts the player's exit
    // between that request and its reply.
    ASSERT_TRUE(run_until([&] { return ranking_queries("/v1/rankings/world").size() == 2; }));
    ui().rankings_back_pressed.emit();
    server.release_held();
    settle();
    // Still two: the late reply neither asks for the world list again nor goes on to another
    // neighbourhood.
    EXPECT_EQ(ranking_queries("/v1/rankings/world").size(), 2u);
    EXPECT_TRUE(showing(ScreenId::Home));
    EXPECT_FALSE(showing(ScreenId::Rankings));
    EXPECT_FALSE(rankings().around_header(false)->is_visible());
}

TEST_F(RankingsFlowTest, ARankingsReplyAfterBackAndAPracticeStartLeavesTheRunAlone) {
    start_at_home();
    game.hold_social_replies(true);
    ui().rankings_pressed.emit();
    // The rankings screen opens before any list has come, so the player can leave it while the
    // first reply is still held.
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::Rankings); }));
    ui().rankings_back_pressed.emit();
    frames(2);
    start_practice();
    ASSERT_TRUE(main->active_session()->is_playing());
    // Let go only once the run is playing, so the reply meets a game that has moved two steps on:
    // back to the home, then into practice.
    server.release_held();
    settle();
    EXPECT_TRUE(main->active_session()->is_playing());
    EXPECT_TRUE(showing(ScreenId::Hud));
    EXPECT_FALSE(showing(ScreenId::Rankings));
    // Empty lists show that the reply was dropped as a whole, not merely kept from opening its
    // screen.
    EXPECT_TRUE(rankings().rows(List::WorldTop).empty());
}

TEST_F(RankingsFlowTest, AHomeStateThatArrivesDuringAPracticeRunOpensNothing) {
    start_at_home();
    // Nothing known yet, and the server slow: the rankings wait for a home state.
    online()->set_last_home_state(Json::object());
    game.hold_home_replies("UP");
    ui().rankings_pressed.emit();
    frames(2);
    start_practice();
    // The home state that the rankings press was waiting for arrives now, in the middle of the
    // run. Neither the rankings nor the event home may come up over the HUD because of it.
    server.release_held();
    settle();
    EXPECT_TRUE(main->active_session()->is_playing());
    EXPECT_TRUE(showing(ScreenId::Hud));
    EXPECT_FALSE(showing(ScreenId::Rankings));
    EXPECT_FALSE(showing(ScreenId::Home));
}

TEST_F(RankingsFlowTest, AShowcaseSaveSendsOnlyTheFieldsTheRoleAllowsAndReloads) {
    start_at_home();
    rank_player(5);
    open_rankings();
    ASSERT_TRUE(rankings().benefits_button()->is_visible());
    rankings().benefits_button()->pressed.emit();
    ShowcaseEditorDialog& editor = *rankings().showcase_editor();
    ASSERT_TRUE(editor.is_open());
    // Fifth place brings a single role here, WORLD_TOP_100, and that role has a message but no
    // link, hence the locked link field.
    ASSERT_EQ(editor.role_choice()->item_count(), 1u);
    EXPECT_FALSE(editor.link_field()->is_editable());
    editor.message_field()->set_text("Fifth and climbing");
    editor.save_button()->pressed.emit();
    // Opening the rankings made the first world query; the second is the reload after the save, so
    // waiting for it also waits for the save to have been answered.
    ASSERT_TRUE(run_until([&] { return ranking_queries("/v1/rankings/world").size() >= 2; }));
    settle();
    const auto saves = server.requests_to("PUT", "/v1/rank-showcases/WORLD_TOP_100");
    ASSERT_EQ(saves.size(), 1u);
    const Json body = saves[0].body_json();
    // Compares the whole body, so a link sent along for a role without one would fail here even if
    // the message were right.
    EXPECT_EQ(body, (Json{{"message", "Fifth and climbing"}}));
    // Index 4 is fifth place, the rank given to the player above.
    const RankingRow* own = world_row(4);
    ASSERT_TRUE(own->is_self());
    EXPECT_FALSE(own->has_details());
    EXPECT_EQ(engine::get_string(rankings().showcase_roles()[0], "message"), "Fifth and climbing");
}

TEST_F(RankingsFlowTest, AShowcaseLinkOpensAfterTheQuestionAndAReportIsReceived) {
    start_at_home();
    open_rankings();
    // The row is used again after the link question for its report button, so nothing between the
    // two steps may rebuild the lists.
    RankingRow* second = world_row(1);
    ASSERT_NE(second->link_button(), nullptr);
    second->link_button()->pressed.emit();
    ExternalLinkDialog& dialog = *rankings().link_dialog();
    // The question does not open on the press itself: the link is looked up first, so frames have
    // to run.
    ASSERT_TRUE(run_until([&] { return dialog.is_open(); }));
    EXPECT_EQ(dialog.shown_host(), "hoshi.example");
    dialog.confirm();
    // The dialog names only the host, while the device is handed the full address, and only after
    // the confirmation.
    EXPECT_EQ(device->opened_urls, std::vector<std::string>{"https://hoshi.example/climb"});

    second->report_button()->pressed.emit();
    ReportDialog& report = *rankings().report_dialog();
    ASSERT_TRUE(report.is_open());
    // Entry 6 of the reasons is the one the server stores as "harassment"; changing the order of
    // the choices changes this index.
    report.reason_choice()->select(6);
    report.confirm();
    ASSERT_TRUE(
        run_until([&] { return rankings().rank_line()->text() == text("REPORT_RECEIVED"); }));
    const Json reports = game.reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["reason"], "harassment");
    EXPECT_NE(engine::get_string(reports[0], "target").find("rank-showcases"), std::string::npos);
}

TEST_F(RankingsFlowTest, TheKingPanelsLinkAsksOnTheEventHomeAndItsFailureShowsThere) {
    start_at_home();
    // Only the first place holds the WORLD_KING showcase, so the player must lead before the
    // showcase is planted.
    rank_player(1);
    game.set_showcase("UP", "WORLD_KING", "Mine now", "https://mine.example/climb");
    // The home on screen was loaded before the showcase existed; going back fetches a state with
    // the link, and that enables the button.
    ui().rankings_back_pressed.emit();
    ASSERT_TRUE(run_until([&] { return !home_screen().king_link_button()->is_disabled(); }));
    home_screen().king_link_button()->pressed.emit();
    // The event home has no link dialog of its own here: the question is the rankings screen's
    // dialog, opened while the home stays in front.
    ExternalLinkDialog& dialog = *rankings().link_dialog();
    ASSERT_TRUE(run_until([&] { return dialog.is_open(); }));
    EXPECT_EQ(dialog.shown_host(), "mine.example");
    dialog.cancel();
    EXPECT_TRUE(device->opened_urls.empty());

    // The server no longer has the link: the event home says so.
    game.set_showcase("UP", "WORLD_KING", "Mine now", "");
    // No new home state was fetched, so the button still stands enabled from the old one. The
    // press has to ask the server, and the refusal shows on the home's status line.
    home_screen().king_link_button()->pressed.emit();
    ASSERT_TRUE(run_until([&] {
        return home_screen().status_label()->text() == ui().error_text("showcase_link_unavailable");
    }));
    EXPECT_TRUE(home_screen().status_label()->is_visible());
    EXPECT_TRUE(showing(ScreenId::Home));
}

TEST_F(RankingsFlowTest, AProfileLinkThatFailsTheCheckOpensNoQuestion) {
    struct Case {
        const char* name;
        const char* url;
        const char* hostname;
        bool asks;
    };
    // A link may be asked about only if it is https and its real host equals the stored host name.
    // In the first case the text before the @ is user info, so the host is evil.example despite
    // how the address begins. In the IDN case the host is written with a raw non-ASCII letter and
    // is refused although the stored name is in its xn-- form.
    const std::vector<Case> cases = {
        {"user-info", "https://hoshi.example@evil.example/", "hoshi.example", false},
        {"another host", "https://evil.example/", "hoshi.example", false},
        {"http", "http://hoshi.example/", "hoshi.example", false},
        {"idn", "https://h\u00f6shi.example/", "xn--hshi-moa.example", false},
        {"its own host", "https://hoshi.example/page", "hoshi.example", true},
    };
    start_at_home();
    for (const Case& c : cases) {
        // Planted before the profile is opened, because the screen works from what that opening
        // fetches.
        game.plant_profile_link("profile-ranked-2", c.url, c.hostname);
        open_public_profile(ui(), "profile-ranked-2");
        ASSERT_TRUE(run_until([&] {
            return !profile_flow().is_in_flight() && !profile().is_loading();
        })) << c.name;
        // The button shows in the refused cases too, so the check is made on the press and the
        // player gets a message for it.
        ASSERT_TRUE(profile().website_button()->is_visible()) << c.name;
        profile().website_button()->pressed.emit();
        settle();
        ExternalLinkDialog& dialog = *rankings().link_dialog();
        EXPECT_EQ(dialog.is_open(), c.asks) << c.name;
        if (c.asks) {
            EXPECT_EQ(dialog.shown_host(), "hoshi.example");
            // Cancelling leaves the dialog closed for the next case and keeps the list of opened
            // addresses empty for the last check.
            dialog.cancel();
        } else {
            EXPECT_EQ(profile().reactions_line()->text(),
                      ui().error_text("profile_link_unavailable"))
                << c.name;
        }
    }
    EXPECT_TRUE(device->opened_urls.empty());
}

TEST_F(RankingsFlowTest, ReactionsAndReportsOnAnotherPlayersProfile) {
    start_at_home();
    open_rankings();
    world_row(1)->identity_button()->pressed.emit();
    ASSERT_TRUE(run_until([&] { return !profile().is_loading(); }));
    EXPECT_EQ(profile().name_label()->text(), "JP \u00b7 Hoshi");
    EXPECT_EQ(profile().message_label()->text(), "Climbing since the first season.");
    engine::Button* nice = profile().reaction_button("NICE");
    nice->pressed.emit();
    // Disabled at the press, before any reply, so a second press cannot send the same reaction
    // again.
    EXPECT_TRUE(nice->is_disabled());
    // The tick is put in front of the text once the server has counted the reaction, so it marks
    // the reply's arrival.
    ASSERT_TRUE(run_until([&] { return nice->text().starts_with("\u2713"); }));
    EXPECT_EQ(nice->text(), "\u2713 " + text("NICE") + "  1");
    EXPECT_TRUE(nice->is_disabled());
    // A reaction given blocks only its own kind.
    EXPECT_FALSE(profile().reaction_button("RESPECT")->is_disabled());

    profile().report_button()->pressed.emit();
    // No reason is chosen, so the dialog sends the one it starts with, stored as "phishing".
    rankings().report_dialog()->confirm();
    ASSERT_TRUE(
        run_until([&] { return profile().reactions_line()->text() == text("REPORT_RECEIVED"); }));
    EXPECT_EQ(game.reports()[0]["reason"], "phishing");
    profile().close_public_profile();
    // Closing leads back to the screen the profile was opened from: the rankings here, the event
    // home in the own-profile test.
    EXPECT_TRUE(showing(ScreenId::Rankings));
}

TEST_F(RankingsFlowTest, TheRecordCardOfAProfileIsSharedWithItsLinkUnlessTheProfileChanged) {
    start_at_home();
    open_public_profile(ui(), "profile-ranked-2");
    ASSERT_TRUE(run_until([&] { return !profile().is_loading(); }));
    ASSERT_TRUE(profile().share_button()->is_visible());
    // Taken before the share so that the clipboard can be compared with what the screen offered at
    // the time of the press.
    const std::string caption = profile().share_caption();
    EXPECT_EQ(caption, profile().share_text_label()->text() + "\nhttps://hoshi.example/");
    profile().share_button()->pressed.emit();
    ASSERT_TRUE(run_until(
        [&] { return profile().reactions_line()->text() == text("RECORD_CARD_COPIED"); }));
    EXPECT_EQ(device->clipboard_text(), caption);

    // A share whose image comes after the player opened another profile is dropped.
    profile().share_button()->pressed.emit();
    // No frame runs between the press and this call, so the share is still waiting for its image
    // when the profile changes.
    open_public_profile(ui(), "profile-ranked-3");
    ASSERT_TRUE(run_until([&] { return !profile().is_loading(); }));
    frames(5);
    // The line held exactly this text after the first share, so opening the other profile must
    // also have replaced it.
    EXPECT_NE(profile().reactions_line()->text(), text("RECORD_CARD_COPIED"));
    EXPECT_EQ(device->clipboard_text(), caption);
}

TEST_F(RankingsFlowTest, AProfileReplyForAProfileNoLongerShownIsDropped) {
    start_at_home();
    open_rankings();
    game.hold_social_replies(true);
    world_row(1)->identity_button()->pressed.emit();
    frames(2);
    profile().close_public_profile();
    // The first profile's request is still held, so this one cannot be sent yet and has to wait
    // until the flow is free.
    world_row(2)->identity_button()->pressed.emit();
    server.release_held();
    settle();
    // The first answer is for a profile that no longer shows; the second profile, opened while
    // the first was out, is fetched after it.
    EXPECT_EQ(profile().name_label()->text(), "DE \u00b7 Valkyr");
    EXPECT_EQ(server.requests_to("GET", "/v1/social/profiles/profile-ranked-3").size(), 1u);
}

TEST_F(RankingsFlowTest, TheSearchSendsATrimmedQueryOfTwoOrMoreCharacters) {
    start_at_home();
    open_rankings();
    // Trimmed, this is one character, too short to search. Counting it with its spaces would give
    // three and send a request.
    rankings().search_field()->set_text(" s ");
    rankings().search_button()->pressed.emit();
    settle();
    EXPECT_TRUE(server.requests_to("GET", "/v1/social/profiles/search").empty());
    rankings().search_field()->set_text(" sky ");
    rankings().search_button()->pressed.emit();
    // The button is disabled while a search runs, so its return marks the end of the request.
    ASSERT_TRUE(run_until([&] { return !rankings().search_button()->is_disabled(); }));
    ASSERT_EQ(server.requests_to("GET", "/v1/social/profiles/search").size(), 1u);
    const auto request = server.requests_to("GET", "/v1/social/profiles/search")[0];
    EXPECT_EQ(request.query_value("q"), "sky");
    EXPECT_EQ(request.query_value("limit"), "10");
    // One heading label and one match; on a mismatch the heading's text tells what the search
    // said.
    ASSERT_EQ(rankings().search_results()->child_count(), 2u)
        << dynamic_cast<engine::Label*>(rankings().search_results()->child(0))->text();
    auto* result = dynamic_cast<engine::Button*>(rankings().search_results()->child(1));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->text().starts_with("KR \u00b7 Skylark")) << result->text();

    // The supporters hall fills the same box with the premium supporters.
    ui().supporters_hall_requested.emit();
    EXPECT_TRUE(rankings().search_button()->is_disabled());
    ASSERT_TRUE(run_until([&] { return !rankings().search_button()->is_disabled(); }));
    EXPECT_EQ(server.requests_to("GET", "/v1/supporters")[0].query_value("limit"), "25");
    // The heading and at least two supporters.
    ASSERT_GE(rankings().search_results()->child_count(), 3u);
    EXPECT_EQ(dynamic_cast<engine::Label*>(rankings().search_results()->child(0))->text(),
              text("SUPPORTERS_HALL"));
}

TEST_F(RankingsFlowTest, EditingTheOwnRankedProfileFromTheRankingsOpensThemAgainRenamed) {
    start_at_home();
    open_rankings();
    rankings().edit_button()->pressed.emit();
    RankedProfileScreen& form = *ui().screen_as<RankedProfileScreen>();
    ASSERT_TRUE(showing(ScreenId::RankedProfile));
    EXPECT_FALSE(form.is_profile_mandatory());
    ASSERT_TRUE(run_until([&] { return server.requests_to("GET", "/v1/profile").size() == 1; }));
    // The stored profile must be in the form before the nickname is typed, or its late reply could
    // write over the new text.
    settle();
    form.nickname_field()->set_text("  Renamed ");
    server.clear_requests();
    form.save_button()->pressed.emit();
    // Saving a form that was opened from the rankings leads back there, and the lists load again.
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::Rankings) && !flow().is_in_flight(); }));
    settle();
    ASSERT_EQ(server.requests_to("PUT", "/v1/profile/ranked").size(), 1u);
    EXPECT_EQ(server.requests_to("PUT", "/v1/profile/ranked")[0].body_json()["nickname"],
              "Renamed");
    EXPECT_EQ(rankings().identity_button()->text(), "KR \u00b7 Renamed");
    // A form opened just for editing must not go on to request an official run after the save.
    EXPECT_EQ(main->flow<OfficialStartFlow>()->is_requesting_run(), false);
    // The event home, whose profile the next result card names its player by, has it too.
    EXPECT_EQ(ui().screen_as<EventHomeScreen>()->last_home_state()["profile"]["nickname"],
              "Renamed");
}

TEST_F(RankingsFlowTest, TheEventHomeProfileButtonOpensTheOwnEditableProfile) {
    start_at_home();
    // The player's own public id must already be in the home state, since the profile button has
    // nothing else to open it by.
    const std::string own = engine::get_string(
        engine::get_object(home_screen().last_home_state(), "profile"), "publicProfileId");
    ASSERT_FALSE(own.empty());
    home_screen().profile_button()->pressed.emit();
    ASSERT_TRUE(
        run_until([&] { return !profile().is_loading() && showing(ScreenId::PublicProfile); }));
    EXPECT_TRUE(profile().is_own_profile());
    EXPECT_TRUE(profile().editor()->is_visible());
    profile().message_field()->set_text("Hello from the tests");
    profile().save_button()->pressed.emit();
    ASSERT_TRUE(
        run_until([&] { return profile().message_label()->text() == "Hello from the tests"; }));
    profile().close_public_profile();
    EXPECT_TRUE(showing(ScreenId::Home));
}

TEST_F(RankingsFlowTest, TheTestPreviewShowsFixedListsWithoutAskingTheServer) {
    settings.set(std::string(RankingsFlow::PREVIEW_SETTING), true);
    start_at_home();
    ui().mode_selected.emit("DODGE");
    // Choosing a mode may send requests of its own; they get two frames and are then forgotten, so
    // that the checks below see only what the preview asks.
    frames(2);
    server.clear_requests();
    ui().rankings_pressed.emit();
    // Fixed lists need no reply, so counted frames are enough where the other tests wait for the
    // server.
    frames(2);
    EXPECT_TRUE(rankings().preview_label()->is_visible());
    const auto& world = rankings().rows(List::WorldTop);
    const auto& country = rankings().rows(List::CountryTop);
    ASSERT_EQ(world.size(), 5u);
    ASSERT_EQ(country.size(), 3u);
    EXPECT_EQ(world[0]->value_label()->text(), ui().format_record(92310));
    EXPECT_EQ(world[4]->value_label()->text(), ui().format_record(68190));
    EXPECT_EQ(country[2]->value_label()->text(), ui().format_record(81260 - 34));
    EXPECT_EQ(country[0]->identity_button()->text(), "KR \u00b7 LocalTest1");
    // Preview rows stand for no real player, so they offer nothing to report.
    EXPECT_EQ(world[0]->report_button(), nullptr);
    EXPECT_TRUE(server.requests_to("GET", "/v1/rankings/world").empty());
    // The form opens from the preview's profile with the preview notice, and asks nothing.
    rankings().edit_button()->pressed.emit();
    RankedProfileScreen& form = *ui().screen_as<RankedProfileScreen>();
    EXPECT_TRUE(showing(ScreenId::RankedProfile));
    EXPECT_EQ(form.nickname_field()->text(), "TEST VIEWER");
    EXPECT_EQ(form.status_label()->text(), text("TEST_RANKING_PREVIEW"));
    // Gives a profile request the time to go out before its absence is checked.
    frames(3);
    EXPECT_TRUE(server.requests_to("GET", "/v1/profile").empty());
}

}  // namespace
}  // namespace zenvar
