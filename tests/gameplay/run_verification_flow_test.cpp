// Submission and verification of official runs in the whole game against the local game server:
// the verdict on the result card after polling on the driven clock, a run saved when the server
// cannot be reached and sent at the next home refresh, a run that still arrives when the player
// leaves its card, and a run the server rejects.

#include "src/gameplay/flows/run_verification_flow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/label.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/result_card_screen.h"
#include "tests/gameplay/online_flow_support.h"

namespace zenvar {
namespace {

using engine::Json;

class RunVerificationFlowTest : public test::OnlineFlowTest {
  protected:
    void SetUp() override {
        OnlineFlowTest::SetUp();
        start_game();
        ASSERT_TRUE(run_until([&] { return home_requests().size() == 4; }));
    }
    // A run the server issues, as the official start receives it.
    Json grant() {
        std::optional<Response> reply;
        tree.spawn(engine::task_from([&]() -> engine::Task<void> {
            reply = co_await online()->runs().request_official_run();
        }));
        EXPECT_TRUE(run_until([&] { return reply.has_value(); }));
        EXPECT_TRUE(reply && reply->ok) << (reply ? reply->error : "no reply");
        return reply ? reply->data : Json::object();
    }
    // Plays the granted climb for a moment and falls: the result card shows it.
    std::string play_and_finish(Json context) {
        main->start_run(engine::get_int(context, "seed", -1), engine::get_string(context, "runId"),
                        context);
        frames(20);
        main->finish_run();
        return engine::get_string(context, "runId");
    }
    ResultCardScreen& card() const { return *main->game_ui()->screen_as<ResultCardScreen>(); }
    std::string verification_text() const { return card().verification_label()->text(); }
};

TEST_F(RunVerificationFlowTest, AFreeAttemptIsVerifiedOnTheCardAfterPolling) {
    game.set_polls_until_verified(3);
    const std::string run_id = play_and_finish(grant());
    ASSERT_TRUE(run_until([&] { return !game.submitted_body(run_id).is_null(); }));
    ASSERT_TRUE(run_until([&] { return online()->get_pending_verification_count() == 1; }));
    EXPECT_EQ(verification_text(), text("SERVER_CHECK_PROGRESS"));
    EXPECT_EQ(online()->get_pending_submission_count(), 0u);

    // Three polls, three seconds apart on the game's clock.
    ASSERT_TRUE(run_until([&] { return verification_text() == text("SERVER_VERIFIED"); }));
    EXPECT_EQ(online()->get_pending_verification_count(), 0u);
    EXPECT_EQ(server.requests_to("GET", "/v1/runs/" + run_id + "/status").size(), 3u);
    EXPECT_NE(card().rank_label()->text().find("9"), std::string::npos);
    // The verdict is followed by a home refresh that knows the new rank.
    ASSERT_TRUE(run_until(
        [&] { return !home_screen().last_home_state()["ranks"]["worldRank"].is_null(); }));
}

TEST_F(RunVerificationFlowTest, ARunTheServerCannotTakeIsSavedAndSentAtTheNextHomeRefresh) {
    game.set_polls_until_verified(0);
    const Json run = grant();
    game.set_submissions_unreachable(true);
    const std::string run_id = play_and_finish(run);
    ASSERT_TRUE(run_until(
        [&] { return card().state_label()->text() == text("OFFICIAL_SUBMISSION_SAVED"); }));
    EXPECT_EQ(online()->get_pending_submission_count(), 1u);
    EXPECT_TRUE(game.submitted_body(run_id).is_null());

    game.set_submissions_unreachable(false);
    main->game_ui()->home_pressed.emit();
    ASSERT_TRUE(run_until([&] { return online()->get_pending_submission_count() == 0; }));
    EXPECT_FALSE(game.submitted_body(run_id).is_null());
    ASSERT_TRUE(
        run_until([&] { return home_screen().last_home_state()["ranks"]["worldRank"] == 9; }));
}

TEST_F(RunVerificationFlowTest, ARunStillArrivesWhenThePlayerLeavesItsCardDuringTheSubmission) {
    game.set_polls_until_verified(1);
    game.hold_submission_replies(true);
    const std::string run_id = play_and_finish(grant());
    ASSERT_TRUE(run_until([&] { return !game.submitted_body(run_id).is_null(); }));
    // While the reply is out the run waits in the queue on this device.
    EXPECT_EQ(online()->get_pending_submission_count(), 1u);
    // The card goes (the refresh the home button also starts is left out: its retry would
    // settle the run by itself).
    main->show_home();
    frames(2);
    game.hold_submission_replies(false);
    server.release_held();
    // The late "VERIFYING" still leaves the run to be verified; nothing is shown on a card.
    ASSERT_TRUE(run_until([&] { return online()->get_pending_submission_count() == 0; }));
    EXPECT_EQ(online()->get_pending_verification_count(), 1u);
    EXPECT_NE(verification_text(), text("SERVER_VERIFIED"));
    // The next home refresh settles it.
    main->game_ui()->home_pressed.emit();
    ASSERT_TRUE(run_until([&] { return online()->get_pending_verification_count() == 0; }));
    ASSERT_TRUE(run_until([&] { return status_text() == text("OFFICIAL_VERIFICATIONS_UPDATED"); }));
}

TEST_F(RunVerificationFlowTest, ARunThatIsNotTheOneIssuedIsShownAsRejected) {
    game.set_polls_until_verified(1);
    Json run = grant();
    // The climb played on another seed than the server issued.
    run["seed"] = engine::get_int(run, "seed") + 1;
    const std::string run_id = play_and_finish(run);
    ASSERT_TRUE(run_until([&] { return card().state_label()->text() == text("RECORD_REJECTED"); }));
    EXPECT_EQ(verification_text(), main->game_ui()->error_text("seed_mismatch"));
    EXPECT_EQ(online()->get_pending_verification_count(), 0u);
    EXPECT_EQ(online()->get_pending_submission_count(), 0u);
}

}  // namespace
}  // namespace zenvar
