// Whole official-run roads through OnlineService against the local game server, which remembers
// accounts, tokens, issued runs and their verification between requests.

#include <gtest/gtest.h>

#include <string>

#include "server/local_game_server.h"
#include "src/services/online_service.h"
#include "tests/services/online_test_harness.h"

namespace zenvar {
namespace {

using engine::Json;
using test::LocalGameServer;

constexpr const char* LINK_CODE = "ABCDE-FGHIJ-KLMNO-PQ";

// The submission a run manager builds from a grant: a climb to 321 m.
Json submission_for(const Json& grant) {
    const Json checkpoints =
        Json::array({Json{{"tMs", 0}, {"heightM", 0}}, Json{{"tMs", 20000}, {"heightM", 150}},
                     Json{{"tMs", 45000}, {"heightM", 321}}});
    return Json{{"runId", grant["runId"]},
                {"modeCode", grant["modeCode"]},
                {"courseId", grant["courseId"]},
                {"seed", grant["seed"]},
                {"heightM", 321},
                {"durationMs", 45000},
                {"clientBuild", "0.2.0"},
                {"physicsProfile", "balance-v2"},
                {"telemetry", {{"version", 3}, {"checkpoints", checkpoints}}}};
}

std::string verdict_status(const Response& reply) {
    return engine::get_string(reply.data, "status");
}

class OnlineRunFlowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game_.set_official_link_code(LINK_CODE);
        online_ = &h_.start();
    }
    OnlineService& online() { return *online_; }
    // The grant of a new run; empty when none came.
    Json grant() {
        const Response reply = h_.run(online().runs().request_official_run());
        EXPECT_TRUE(reply.ok) << reply.error;
        return reply.ok && reply.data.contains("runId") ? reply.data : Json::object();
    }

    test::OnlineHarness h_;
    LocalGameServer game_{h_.server};
    OnlineService* online_ = nullptr;
};

TEST_F(OnlineRunFlowsTest, AnIssuedRunIsSubmittedThenVerifiedByPolling) {
    game_.set_polls_until_verified(2);
    const Json run = grant();
    ASSERT_FALSE(run.empty());
    const std::string run_id = run["runId"];
    EXPECT_EQ(game_.run_owner(run_id), online().user_id());
    EXPECT_EQ(game_.ranked_attempts_left(online().user_id()), 2);
    // The ghost race takes the snapshot only for the course and seed of the run it plays.
    const Response snapshot = h_.run(online().runs().fetch_run_competition(run_id));
    ASSERT_TRUE(snapshot.ok) << snapshot.error;
    EXPECT_EQ(snapshot.data["courseId"], run["courseId"]);
    EXPECT_EQ(snapshot.data["seed"], run["seed"]);

    const Response submitted = h_.run(online().runs().submit_official_run(submission_for(run)));
    ASSERT_TRUE(submitted.ok) << submitted.error;
    EXPECT_EQ(verdict_status(submitted), "VERIFYING");
    Json delivered = submission_for(run);
    delivered.erase("runId");
    EXPECT_EQ(game_.submitted_body(run_id), delivered);

    // As the result card does: keep the verification and poll until the run is decided.
    online().queue_official_verification(run_id, "UP");
    EXPECT_EQ(verdict_status(h_.run(online().runs().fetch_official_run_status(run_id))),
              "VERIFYING");
    const Response decided = h_.run(online().runs().fetch_official_run_status(run_id));
    EXPECT_EQ(verdict_status(decided), "VERIFIED");
    EXPECT_TRUE(engine::get_bool(decided.data, "verified"));
    online().clear_pending_official_verification(run_id);
    EXPECT_EQ(online().get_pending_verification_count(), 0u);

    // The server took the run once; sending it again is refused.
    EXPECT_EQ(h_.run(online().runs().submit_official_run(submission_for(run))).error,
              "run_already_submitted");
}

TEST_F(OnlineRunFlowsTest, AGrantLostOnTheWayIsAnsweredAgainWithoutChargingTwice) {
    game_.set_ranked_attempts(1);
    game_.lose_next_run_replies(1);
    const Json run = grant();
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(h_.requests_to("POST", "/v1/runs").size(), 2u);
    EXPECT_EQ(game_.runs_issued(), 1);
    EXPECT_EQ(game_.ranked_attempts_left(online().user_id()), 0);
    EXPECT_EQ(game_.run_owner(run["runId"]), online().user_id());

    // A new request is a new attempt: none is left, and a refusal is not sent again.
    const Response refused = h_.run(online().runs().request_official_run());
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.error, "ranked_attempts_exhausted");
    EXPECT_EQ(h_.requests_to("POST", "/v1/runs").size(), 3u);
}

TEST_F(OnlineRunFlowsTest, AnUndeliveredRunWaitsInTheQueueAcrossARestartUntilItIsVerified) {
    const Json run = grant();
    ASSERT_FALSE(run.empty());
    const std::string run_id = run["runId"];
    game_.set_submissions_unreachable(true);
    const Response lost = h_.run(online().runs().submit_official_run(submission_for(run)));
    ASSERT_EQ(lost.status, 0);
    online().queue_official_submission(submission_for(run));

    // A pass while the server is still out of reach keeps the run.
    const auto unreachable = h_.run(online().runs().retry_pending_official_submissions());
    ASSERT_EQ(unreachable.size(), 1u);
    EXPECT_TRUE(unreachable[0].still_pending);
    // A run not submitted yet has no verdict: its status is refused, and the client keeps it
    // queued.
    EXPECT_EQ(h_.run(online().runs().fetch_official_run_status(run_id)).error, "run_not_submitted");

    // The next start finds the run queued; the server has meanwhile forgotten the token.
    game_.set_submissions_unreachable(false);
    game_.expire_tokens();
    OnlineService& again = h_.restart();
    online_ = &again;
    ASSERT_EQ(again.get_pending_submission_count(), 1u);
    const auto delivered = h_.run(again.runs().retry_pending_official_submissions());
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_FALSE(delivered[0].still_pending);
    EXPECT_EQ(verdict_status(delivered[0].response), "VERIFYING");
    EXPECT_EQ(h_.requests_to("POST", "/v1/auth/refresh").size(), 1u);
    EXPECT_EQ(again.get_pending_submission_count(), 0u);
    EXPECT_EQ(again.get_pending_verification_count(), 1u);
    EXPECT_FALSE(game_.submitted_body(run_id).is_null());

    const auto verified = h_.run(again.runs().retry_pending_official_verifications());
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_EQ(verified[0].run_id, run_id);
    EXPECT_EQ(verdict_status(verified[0].response), "VERIFIED");
    EXPECT_EQ(again.get_pending_verification_count(), 0u);
}

TEST_F(OnlineRunFlowsTest, EachAccountPlaysItsOwnRunsAcrossAClaimAndASwitch) {
    const Json player_run = grant();
    ASSERT_FALSE(player_run.empty());
    const std::string player = online().user_id();
    ASSERT_TRUE(h_.run(online().accounts().claim_official_account(LINK_CODE)).ok);
    EXPECT_EQ(online().account_role(), "OFFICIAL");
    const std::string official = online().user_id();
    EXPECT_NE(official, player);

    // The official account's token does not reach the player's run.
    EXPECT_EQ(h_.run(online().runs().submit_official_run(submission_for(player_run))).error,
              "run_not_found");
    const Json official_run = grant();
    ASSERT_FALSE(official_run.empty());
    EXPECT_EQ(game_.run_owner(official_run["runId"]), official);

    // Back to the player's own account: its device secret refreshes its token.
    ASSERT_TRUE(h_.run(online().accounts().switch_identity("PLAYER")).ok);
    EXPECT_EQ(online().user_id(), player);
    const Response submitted =
        h_.run(online().runs().submit_official_run(submission_for(player_run)));
    ASSERT_TRUE(submitted.ok) << submitted.error;
    EXPECT_EQ(verdict_status(submitted), "VERIFYING");
    EXPECT_EQ(h_.requests_to("POST", "/v1/auth/anonymous").size(), 1u);
}

}  // namespace
}  // namespace zenvar
