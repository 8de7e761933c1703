// The online home refresh of the whole game against the local game server: the event home and
// the hub cards filled from the server, the offline state without one, answers for an event the
// player left dropped, and the waiting queues sent again and reported.

#include "src/gameplay/flows/home_refresh_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "src/ui/game_ui.h"
#include "src/ui/ui_format.h"
#include "tests/gameplay/online_flow_support.h"

namespace zenvar {
namespace {

using engine::Json;

class HomeRefreshFlowTest : public test::OnlineFlowTest {
  protected:
    // The home state the interface was last given.
    Json shown() const { return home_screen().last_home_state(); }
    std::string king_name() const { return home_screen().king_name_button()->text(); }
    bool shows_up_king() const { return king_name().find("Skylark") != std::string::npos; }
    // Starts the game and waits until the climb's home shows its king.
    void start_at_up_home() {
        // All four start-up requests are waited for along with the king, so that requests made
        // later in a test cannot be mixed up with those of start-up.
        start_game();
        ASSERT_TRUE(run_until([&] { return home_requests().size() == 4 && shows_up_king(); }));
    }
};

TEST_F(HomeRefreshFlowTest, StartUpFillsTheEventHomeAndEveryHubCardFromTheServer) {
    start_game();
    const std::vector<std::string> expected = {"UP", "DODGE", "SKI_JUMP", "ARCHERY"};
    ASSERT_TRUE(run_until([&] { return home_requests().size() == expected.size(); }));
    // The wait above ends at the fourth request; a few more frames let an unwanted fifth show
    // itself before the lists are compared.
    frames(5);
    // The active event first, then the other released events in hub order; never the sprint.
    EXPECT_EQ(home_requests(), expected);
    EXPECT_EQ(shown()["modeCode"], "UP");
    EXPECT_EQ(shown()["king"]["nickname"], "Skylark");
    EXPECT_NE(home_screen().king_name_button()->text().find("Skylark"), std::string::npos);
    EXPECT_NE(status_text(), text("OFFLINE_PRACTICE"));
    EXPECT_NE(home_screen().climb_button()->text(), text("CONNECTING"));
    // One anonymous sign-in serves all four home requests.
    EXPECT_EQ(server.requests_to("POST", "/v1/auth/anonymous").size(), 1u);
}

TEST_F(HomeRefreshFlowTest, WithoutAServerTheEventHomeReachesOfflinePractice) {
    int closed_port = 0;
    {
        // The server is started only to learn a port number. Leaving the block destroys it, so a
        // connection to that port finds nobody listening.
        test::LoopbackHttpServer gone({});
        closed_port = gone.port();
    }
    settings.set("online/server_base_url", "http://127.0.0.1:" + std::to_string(closed_port));
    start_game();
    ASSERT_TRUE(run_until([&] { return status_text() == text("OFFLINE_PRACTICE"); }));
    EXPECT_EQ(home_screen().climb_button()->text(), text("OFFICIAL_RUN"));
    // The king panel shows its empty state rather than waiting for ever.
    EXPECT_EQ(king_name(), text("THRONE_UNCLAIMED"));
    // An official start says that the server cannot be reached.
    main->game_ui()->climb_pressed.emit();
    // Built from the game's own texts, with the error's text placed inside the start message, so
    // the check does not depend on the wording or the language.
    const std::string unreachable = main->game_ui()->t(
        "OFFICIAL_START_FAILED", {main->game_ui()->error_text("network_unavailable")});
    ASSERT_TRUE(run_until([&] { return status_text() == unreachable; }));
    // Going to the event home again tries again, and ends offline again.
    home_screen().status_label()->set_text("");
    // With the label emptied first, the wait below can be met only by a text written after this
    // new attempt.
    main->game_ui()->mode_selected.emit("UP");
    ASSERT_TRUE(run_until([&] { return status_text() == text("OFFLINE_PRACTICE"); }));
}

TEST_F(HomeRefreshFlowTest, TheAnswerForAnEventThePlayerLeftIsNotShown) {
    // The reply for UP is held back before start-up, so the player can leave for DODGE while the
    // first request is still open.
    game.hold_home_replies("UP");
    start_game();
    ASSERT_TRUE(run_until([&] { return home_requests().size() == 1; }));
    main->game_ui()->mode_selected.emit("DODGE");
    ASSERT_TRUE(run_until([&] { return engine::get_string(shown(), "modeCode") == "DODGE"; }));
    const Json dodge_home = shown();
    // Only now can the UP answer arrive, with DODGE's state already on the screen. Waiting for a
    // fifth request and then 30 frames gives the late answer time to be handled; checks made
    // straight after the release would prove little.
    server.release_held();
    ASSERT_TRUE(run_until([&] { return home_requests().size() >= 5; }));
    frames(30);
    EXPECT_EQ(shown()["modeCode"], "DODGE");
    EXPECT_EQ(shown()["king"], dodge_home["king"]);
    EXPECT_FALSE(shows_up_king());
    // Dropping the late answer must not count as a failed refresh either.
    EXPECT_NE(status_text(), text("OFFLINE_PRACTICE"));
}

TEST_F(HomeRefreshFlowTest, ANewEventsHomeWaitsForItsOwnStateInsteadOfShowingTheLastKing) {
    start_at_up_home();
    // Holding DODGE's reply after UP's king is on the screen keeps the waiting state open long
    // enough to read: the king's name has to give way to the connecting text instead of staying at
    // Skylark.
    game.hold_home_replies("DODGE");
    main->game_ui()->mode_selected.emit("DODGE");
    frames(10);
    EXPECT_EQ(king_name(), text("CONNECTING"));
    EXPECT_EQ(home_screen().world_rank_label()->text(), text("HOME_WORLD_RANK_UNRANKED"));
    EXPECT_EQ(status_text(), text("CONNECTING"));
    server.release_held();
    ASSERT_TRUE(run_until([&] { return engine::get_string(shown(), "modeCode") == "DODGE"; }));
    const std::string dodge_king = shown()["king"]["nickname"];
    EXPECT_NE(king_name().find(dodge_king), std::string::npos);
    EXPECT_FALSE(home_screen().status_label()->is_visible());
}

TEST_F(HomeRefreshFlowTest, ANewEventWhoseRefreshFailsShowsItsOwnOfflineState) {
    start_at_up_home();
    // The route is replaced after UP has loaded, so the refresh that fails is the one for DODGE.
    // King, record and rank then show empty values, with nothing left of UP's state.
    server.route("GET", "/v1/home", test::LoopbackHttpServer::close_without_reply());
    main->game_ui()->mode_selected.emit("DODGE");
    ASSERT_TRUE(run_until([&] { return status_text() == text("OFFLINE_PRACTICE"); }));
    EXPECT_EQ(king_name(), text("THRONE_UNCLAIMED"));
    EXPECT_EQ(home_screen().king_record_label()->text(), "\u2014");
    EXPECT_EQ(home_screen().world_rank_label()->text(), text("HOME_WORLD_RANK_UNRANKED"));
}

TEST_F(HomeRefreshFlowTest, AnotherEventsStateHandedToTheHomeFillsOnlyItsHubCard) {
    start_at_up_home();
    main->game_ui()->mode_selected.emit("DODGE");
    ASSERT_TRUE(run_until([&] { return engine::get_string(shown(), "modeCode") == "DODGE"; }));
    const Json dodge_home = shown();
    // Handed to the screen directly, past the refresh flow, so the screen itself has to tell that
    // the state belongs to another event. The whole shown state must stay DODGE's, not just its
    // king.
    home_screen().show_online_home(
        Json{{"modeCode", "UP"}, {"king", {{"nickname", "Skylark"}, {"profileId", "p-1"}}}});
    EXPECT_FALSE(shows_up_king());
    EXPECT_EQ(shown(), dodge_home);
}

TEST_F(HomeRefreshFlowTest, ARunWaitingOnThisDeviceIsSentAtTheNextRefreshAndReported) {
    game.set_polls_until_verified(0);
    start_game();
    ASSERT_TRUE(run_until([&] { return home_requests().size() == 4; }));
    // A run issued and finished while the server could not be reached, left in the queue.
    std::optional<Response> grant;
    tree.spawn(engine::task_from(
        [&]() -> engine::Task<void> { grant = co_await online()->runs().request_official_run(); }));
    // The wait ends when the reply is there, whether it succeeded or not, so its ok flag is
    // checked separately.
    ASSERT_TRUE(run_until([&] { return grant.has_value(); }));
    ASSERT_TRUE(grant->ok) << grant->error;
    // The last checkpoint, 260 m at 9000 ms, agrees with the height and duration claimed in the
    // submission below.
    const Json checkpoints =
        Json::array({Json{{"tMs", 0}, {"heightM", 0}}, Json{{"tMs", 9000}, {"heightM", 260}}});
    // Run id, course and seed are copied from the grant, so the queued submission matches a run
    // the server issued.
    online()->queue_official_submission(
        Json{{"runId", grant->data["runId"]},
             {"modeCode", "UP"},
             {"courseId", grant->data["courseId"]},
             {"seed", grant->data["seed"]},
             {"heightM", 260},
             {"durationMs", 9000},
             {"clientBuild", "0.2.0"},
             {"physicsProfile", "balance-v2"},
             {"telemetry", {{"version", 3}, {"checkpoints", checkpoints}}}});

    main->game_ui()->home_pressed.emit();
    ASSERT_TRUE(run_until([&] { return online()->get_pending_submission_count() == 0; }));
    // An empty queue alone does not tell how the run ended; the status text with a count of one
    // shows that it was reported to the player as sent.
    const std::string sent = main->game_ui()->t("OFFICIAL_SUBMISSIONS_SENT", {format_number(1)});
    ASSERT_TRUE(run_until([&] { return status_text() == sent; }));
    EXPECT_FALSE(game.submitted_body(grant->data["runId"]).is_null());
    // The accepted run was followed by a refresh that shows its rank.
    EXPECT_EQ(shown()["ranks"]["worldRank"], 9);
}

TEST(HomeRefreshTally, EachSettledRunIsJudgedByItsStatusFirst) {
    struct Case {
        const char* name;
        Json data;
        bool ok;
        bool still_pending;
        int64_t accepted;
        int64_t rejected;
        const char* reason;
    };
    // The status outranks the verified flag: VERIFYING with a false flag counts as accepted, while
    // VERIFIED with a false flag is a rejection with the reason validation_failed. A lower-case
    // "verified" counts like the upper-case one. A run still queued or a failed reply adds to
    // neither count, even when its status is REJECTED.
    const Case cases[] = {
        {"still being verified, not yet verified",
         {{"status", "VERIFYING"}, {"verified", false}},
         true,
         false,
         1,
         0,
         ""},
        {"verified", {{"status", "verified"}, {"verified", true}}, true, false, 1, 0, ""},
        {"verified without the flag", {{"status", "VERIFIED"}}, true, false, 1, 0, ""},
        {"verified but refused",
         {{"status", "VERIFIED"}, {"verified", false}},
         true,
         false,
         0,
         1,
         "validation_failed"},
        {"rejected with a reason",
         {{"status", "REJECTED"}, {"rejectionReason", "claim_mismatch"}},
         true,
         false,
         0,
         1,
         "claim_mismatch"},
        {"another state", {{"status", "ISSUED"}, {"verified", false}}, true, false, 0, 0, ""},
        {"still queued", {{"status", "REJECTED"}}, true, true, 0, 0, ""},
        {"a failed reply", {{"status", "REJECTED"}}, false, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SubmissionRetryResult result;
        result.run_id = "run-1";
        result.response.ok = c.ok;
        result.response.data = c.data;
        result.still_pending = c.still_pending;
        const HomeRefreshFlow::SubmissionTally counted = HomeRefreshFlow::tally({result});
        EXPECT_EQ(counted.accepted, c.accepted);
        EXPECT_EQ(counted.rejected, c.rejected);
        EXPECT_EQ(counted.rejection_reason, c.reason);
    }
    // The first rejection's reason is the one told.
    SubmissionRetryResult first;
    first.response.ok = true;
    first.response.data = {{"status", "REJECTED"}, {"rejectionReason", "seed_mismatch"}};
    // The copy keeps the ok flag and the status, so both runs are rejections and differ in the
    // reason only: the count is 2 and the reason stays seed_mismatch.
    SubmissionRetryResult second = first;
    second.response.data["rejectionReason"] = "claim_mismatch";
    const HomeRefreshFlow::SubmissionTally both = HomeRefreshFlow::tally({first, second});
    EXPECT_EQ(both.rejected, 2);
    EXPECT_EQ(both.rejection_reason, "seed_mismatch");
}

}  // namespace
}  // namespace zenvar
