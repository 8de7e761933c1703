// The local game server that the flows and tools/play run against: how it judges official runs,
// what it charges for them, the lived-in world it starts with, and its state across a restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/io/file_io.h"
#include "server/local_game_server.h"
#include "server/run_verifier.h"
#include "src/services/online_service.h"
#include "tests/services/online_test_harness.h"

namespace zenvar {
namespace {

using engine::Json;
using server::RunVerifier;
using test::LocalGameServer;

// A climb to `to_m` at a pace the climber's bounces allow (25 m/s), sampled three times.
int64_t climb_duration_ms(int64_t to_m) {
    // At 25 m/s one metre takes 40 ms, so 3000 m gives 120000 ms. Below 450 m the floor applies:
    // 400 m would take 16000 ms and gets 18000.
    return std::max<int64_t>(18000, to_m * 40);
}

Json climb_checkpoints(int64_t to_m) {
    const int64_t end_ms = climb_duration_ms(to_m);
    // Half the height is reached at half the time, so the pace is even. For 700 m the samples are
    // 0 m at 0 ms, 350 m at 14000 ms and 700 m at 28000 ms.
    return Json::array({Json{{"tMs", 0}, {"heightM", 0}},
                        Json{{"tMs", end_ms / 2}, {"heightM", to_m / 2}},
                        Json{{"tMs", end_ms}, {"heightM", to_m}}});
}

// The claimed height is separate from the checkpoints so that a test can claim more than its
// telemetry shows. The duration is read from the last checkpoint, so the list must not be empty.
// The run's id, event, course and seed are repeated from the grant.
Json climb_submission(const Json& grant, int64_t claimed_m, Json checkpoints) {
    return Json{
        {"runId", grant["runId"]},
        {"modeCode", grant["modeCode"]},
        {"courseId", grant["courseId"]},
        {"seed", grant["seed"]},
        {"heightM", claimed_m},
        {"durationMs", checkpoints.back()["tMs"]},
        {"clientBuild", "0.2.0"},
        {"physicsProfile", "balance-v2"},
        {"telemetry", {{"version", 3}, {"sampleIntervalMs", 500}, {"checkpoints", checkpoints}}}};
}

// The service signed in against a server with its world seeded.
class LocalGameServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the start, so that the services run with the test's own directory for data
        // and the source tree for shipped files.
        h_.paths = engine::Paths(h_.dir.path(), ZENVAR_SOURCE_DIR);
        // The world is in place before the player's first request, so the ranks seen in the tests
        // include the seeded players.
        ASSERT_TRUE(
            game_->seed_world(std::string(ZENVAR_SOURCE_DIR) + "/data/cosmetic_catalog.json").ok);
        online_ = &h_.start();
    }
    OnlineService& online() { return *online_; }
    // Asks for an official run in the active event. By default it takes a free attempt and no
    // quick start; "COIN" as the method pays for the attempt, and as the quick value it buys a
    // higher start.
    Json grant(std::string method = "AUTO", std::string quick = "NONE") {
        const Response reply = h_.run(online().runs().request_official_run("", quick, "", method));
        EXPECT_TRUE(reply.ok) << reply.error;
        return reply.data;
    }
    Json home(const std::string& mode = "UP") {
        // The active event stays set after the call, so a grant() that follows is for the same
        // event.
        online().set_active_mode(mode);
        const Response reply = h_.run(online().live_ops().fetch_home_state());
        EXPECT_TRUE(reply.ok) << reply.error;
        return reply.data;
    }

    test::OnlineHarness h_;
    // Held by pointer so that a test can put a new game server on the same HTTP server, as a
    // restart would. Declared after the harness because it is built on the harness's server.
    std::unique_ptr<LocalGameServer> game_ = std::make_unique<LocalGameServer>(h_.server);
    OnlineService* online_ = nullptr;
};

// A new player lands in the country of its system's locale, whatever the interface language;
// a locale that names no region gives the documented default.
TEST(LocalGameServerCountry, ANewPlayerIsRegisteredInTheRegionOfItsSystemLocale) {
    // The region is the last part of the name before any encoding: "pt_BR.UTF-8" gives BR, and
    // "zh-Hant-TW" gives TW with its script part passed over. "C" has no region and gets KR.
    const std::pair<const char*, const char*> cases[] = {
        {"pt_BR.UTF-8", "BR"}, {"fr-CA", "CA"}, {"zh-Hant-TW", "TW"}, {"C", "KR"}};
    for (const auto& [locale, country] : cases) {
        SCOPED_TRACE(locale);
        // The country is given when a player registers, so each locale needs its own server and
        // its own new player.
        test::OnlineHarness h;
        h.paths = engine::Paths(h.dir.path(), ZENVAR_SOURCE_DIR);
        LocalGameServer game(h.server);
        engine::OsInfo os = test::OnlineHarness::default_os();
        os.system_locale = locale;
        // The interface language is Japanese in all cases and JP is not among the expected
        // countries, so a mix-up of the two settings would show.
        os.locale = "ja";
        OnlineService& online = h.start(os);
        const Response home = h.run(online.live_ops().fetch_home_state());
        ASSERT_TRUE(home.ok) << home.error;
        EXPECT_EQ(home.data["profile"]["countryCode"], country);
        // The client's own copy must agree with what the server stored.
        EXPECT_EQ(online.country_code(), country);
    }
}

TEST_F(LocalGameServerTest, ARunTheTelemetryDoesNotSupportIsRejectedAfterItsVerification) {
    // With one poll required, the submission is answered with VERIFYING and the first status
    // request brings the verdict.
    game_->set_polls_until_verified(1);
    const Json run = grant();
    // Claims 900 m while the checkpoints end at 400 m. The submission itself is accepted; the
    // mismatch comes out when the run is judged.
    const Response taken = h_.run(
        online().runs().submit_official_run(climb_submission(run, 900, climb_checkpoints(400))));
    ASSERT_TRUE(taken.ok) << taken.error;
    EXPECT_EQ(taken.data["status"], "VERIFYING");
    const Response decided = h_.run(online().runs().fetch_official_run_status(run["runId"]));
    EXPECT_EQ(decided.data["status"], "REJECTED");
    EXPECT_EQ(decided.data["verified"], false);
    EXPECT_EQ(decided.data["rejectionReason"], "claim_mismatch");
    // A rejected run ranks nobody.
    EXPECT_TRUE(home()["ranks"]["worldRank"].is_null());
}

TEST_F(LocalGameServerTest, AVerifiedRunRanksThePlayerAndPaysCoins) {
    // With no polls required, the verdict is already in the answer to the submission.
    game_->set_polls_until_verified(0);
    // Read before the run so that the payment can be checked as a difference.
    const int64_t coins_before = home()["coinBalance"]["balance"];
    const Json run = grant();
    // Between the 3rd (3560 m) and the 4th (2910 m) of the world.
    const Response verdict = h_.run(
        online().runs().submit_official_run(climb_submission(run, 3000, climb_checkpoints(3000))));
    ASSERT_TRUE(verdict.ok) << verdict.error;
    EXPECT_EQ(verdict.data["status"], "VERIFIED");
    EXPECT_EQ(verdict.data["verified"], true);
    EXPECT_EQ(verdict.data["worldRank"], 4);
    // The player had no rank before this run, which is reported as null and not as a number.
    EXPECT_TRUE(verdict.data["previousWorldRank"].is_null());
    EXPECT_EQ(verdict.data["newPersonalRecord"], true);
    EXPECT_EQ(verdict.data["nextGoal"]["rank"], 3);
    // Third place is at 3560 m, so 3560 - 3000 = 560 m are missing.
    EXPECT_EQ(verdict.data["nextGoal"]["remainingM"], 560);
    const int64_t earned = verdict.data["coinEarned"];
    // The amount is left open here; what matters is that the balance below grows by exactly what
    // the verdict announced.
    EXPECT_GT(earned, 0);
    const Json after = home();
    EXPECT_EQ(after["ranks"]["worldRank"], 4);
    EXPECT_EQ(after["coinBalance"]["balance"], coins_before + earned);
    EXPECT_EQ(after["profile"]["personalBestM"], 3000);
}

TEST_F(LocalGameServerTest, EveryReleasedEventStartsWithAKingWhoseGhostRacesTheFirstRun) {
    for (const char* mode : {"UP", "DODGE", "SKI_JUMP", "ARCHERY"}) {
        SCOPED_TRACE(mode);
        // Also makes this the active event, so the run granted below belongs to it.
        const Json state = home(mode);
        ASSERT_TRUE(state["king"].is_object());
        EXPECT_FALSE(engine::get_string(state["king"], "nickname").empty());
        EXPECT_GT(engine::get_int(state["king"], "heightM"), 0);
        EXPECT_TRUE(state["king"]["character"].contains("skin"));

        const Json run = grant();
        const Response snapshot = h_.run(online().runs().fetch_run_competition(run["runId"]));
        ASSERT_TRUE(snapshot.ok) << snapshot.error;
        // The ghosts race on the course of the granted run, so the seeds must agree.
        EXPECT_EQ(snapshot.data["seed"], run["seed"]);
        ASSERT_GE(snapshot.data["ghosts"].size(), 1u);
        // The top player's ghost comes first in the list, even for a player who has no rank yet.
        const Json& king = snapshot.data["ghosts"][0];
        EXPECT_EQ(king["role"], "ZENVAR");
        EXPECT_EQ(king["heightM"], state["king"]["heightM"]);
        // The recorded run holds up to the server's own judgement.
        EXPECT_EQ(RunVerifier::telemetry_value(mode, king["telemetry"]["checkpoints"]),
                  king["heightM"]);
        const int64_t version = king["telemetry"]["version"];
        // The range of telemetry versions a seeded ghost may have.
        EXPECT_TRUE(version >= 2 && version <= 8);
    }
}

TEST_F(LocalGameServerTest, ARankedPlayerRacesTheNumberOneTheirOwnBestAndTheRivalAbove) {
    game_->set_polls_until_verified(0);
    const Json first = grant();
    // Kept so that the ghost's checkpoints can be compared with exactly what was submitted.
    const Json recorded = climb_checkpoints(3000);
    ASSERT_TRUE(
        h_.run(online().runs().submit_official_run(climb_submission(first, 3000, recorded))).ok);
    // Needed below because the player's own ghost also has the role RIVAL and can be told apart by
    // its profile id alone.
    const std::string own_profile = home()["profile"]["publicProfileId"];

    // A second run: by now the first one has given the player rank 4, which the snapshot starts
    // from.
    const Json run = grant();
    const Json snapshot = h_.run(online().runs().fetch_run_competition(run["runId"])).data;
    EXPECT_EQ(snapshot["baseline"]["liveStartRank"], 4);
    EXPECT_EQ(snapshot["nextImportantRank"], 3);
    // Only the places above the player are worth passing.
    ASSERT_EQ(snapshot["rankMarkers"].size(), 3u);
    for (const Json& marker : snapshot["rankMarkers"]) {
        EXPECT_LT(marker["rank"].get<int64_t>(), 4);
        EXPECT_NE(marker["profileId"], own_profile);
    }
    const Json& ghosts = snapshot["ghosts"];
    // The order is fixed: the top player, the player's own best run, then the player one place
    // above.
    ASSERT_EQ(ghosts.size(), 3u);
    EXPECT_EQ(ghosts[0]["role"], "ZENVAR");
    EXPECT_EQ(ghosts[0]["rank"], 1);
    EXPECT_EQ(ghosts[1]["profileId"], own_profile);
    EXPECT_EQ(ghosts[1]["role"], "RIVAL");
    EXPECT_EQ(ghosts[1]["rank"], 4);
    EXPECT_EQ(ghosts[1]["heightM"], 3000);
    EXPECT_EQ(ghosts[1]["telemetry"]["checkpoints"], recorded) << "the player's own recorded run";
    EXPECT_EQ(ghosts[2]["rank"], 3);
    // The world's recorded climbs carry what a replay needs: the height scale and, per
    // checkpoint, the height above its segment's bottom in pixels.
    const Json& king = ghosts[0]["telemetry"];
    EXPECT_EQ(king["extensions"]["metersPerPixel"], 0.12);
    const Json& late = king["checkpoints"].back();
    // A segment's bottom is subtracted because the pixel value starts again there.
    const double above_segment = late["heightM"].get<double>() - late["segmentM"].get<double>();
    // Upward is negative, so 12 m above the segment's bottom would be -100 pixels at 0.12 m each.
    // The tolerance of 41 pixels is a little under 5 m.
    EXPECT_NEAR(late["yQ"].get<double>(), -above_segment / 0.12, 41.0);
}

TEST_F(LocalGameServerTest, RankedAttemptsAreFreeThenPaidWithCoinsOrAVerifiedAdSession) {
    // Leaves a single free attempt, so the second request already runs out.
    game_->set_ranked_attempts(1);
    const Json access = h_.run(online().rankings().fetch_ranked_access()).data;
    EXPECT_EQ(access["freeRemaining"], 1);
    EXPECT_EQ(access["quickStart"]["available"], false);
    grant();
    const Response none_left = h_.run(online().runs().request_official_run());
    // Running out is a conflict, status 409, with a code that the client can tell from other
    // refusals.
    EXPECT_EQ(none_left.status, 409);
    EXPECT_EQ(none_left.error, "ranked_attempts_exhausted");

    // Coins pay: the newcomer's 500 less 300.
    grant("COIN");
    EXPECT_EQ(game_->coins(), 200);
    // The 200 coins left do not cover another 300. The refusal must not take them either, as the
    // balance check after it shows.
    EXPECT_EQ(h_.run(online().runs().request_official_run("", "NONE", "", "COIN")).error,
              "insufficient_coins");
    EXPECT_EQ(game_->coins(), 200);

    // A session the ad network verified pays exactly one attempt, even when asked for later.
    const Response session =
        h_.run(online().live_ops().create_ad_reward_session("RANKED_RUN", "UP"));
    ASSERT_TRUE(session.ok) << session.error;
    const std::string id = session.data["sessionId"];
    // Creating a session pays for nothing. Until the network confirms it, the request is refused
    // as if no session had been named.
    EXPECT_EQ(h_.run(online().runs().request_official_run(id)).error, "ranked_attempts_exhausted");
    game_->verify_ad_session(id);
    // A confirmed session that is not yet spent is reported by the server, so the client can still
    // use it after losing track of the id.
    EXPECT_EQ(h_.run(online().rankings().fetch_ranked_access()).data["verifiedAdSessionId"], id);
    EXPECT_TRUE(h_.run(online().runs().request_official_run(id)).ok);
    EXPECT_EQ(h_.run(online().rankings().fetch_ranked_access()).data["verifiedAdSessionId"], "");
    // The same session again is refused, because the grant above has used it up.
    EXPECT_EQ(h_.run(online().runs().request_official_run(id)).error, "ranked_attempts_exhausted");
}

TEST_F(LocalGameServerTest, AQuickStartOpensBelowTheOfficialBestAndCostsCoins) {
    game_->set_polls_until_verified(0);
    // Without an official best there is no height to start below, so the offer does not exist yet.
    EXPECT_EQ(h_.run(online().runs().request_official_run("", "COIN")).error,
              "quick_start_unavailable");
    const Json first = grant();
    ASSERT_TRUE(h_.run(online().runs().submit_official_run(
                           climb_submission(first, 2500, climb_checkpoints(2500))))
                    .ok);
    const Json offer = h_.run(online().rankings().fetch_ranked_access()).data["quickStart"];
    EXPECT_EQ(offer["available"], true);
    // The start lies 1000 m below the best of 2500 m.
    EXPECT_EQ(offer["eligibleStartHeightM"], 1500);
    // Read after the first run was paid out, so that the difference below is the price of the
    // quick start alone.
    const int64_t coins = game_->coins();
    const Json high = grant("AUTO", "COIN");
    EXPECT_EQ(high["startHeightM"], 1500);
    // The price is compared with the one offered, and nothing more is charged, so the attempt
    // itself did not cost coins.
    EXPECT_EQ(game_->coins(), coins - offer["coinCost"].get<int64_t>());
    const Response snapshot = h_.run(online().runs().fetch_run_competition(high["runId"]));
    EXPECT_EQ(snapshot.data["runStartHeightM"], 1500);
}

TEST_F(LocalGameServerTest, TheUrgentAnnouncementPopsUntilSeenAndACouponPaysOnce) {
    // Fetches the news again at each call and returns the id of the first entry that wants a
    // popup, or an empty string when there is none.
    const auto urgent = [&] {
        const Json news = h_.run(online().live_ops().fetch_live_operations()).data;
        for (const Json& a : news["announcements"]) {
            if (a["popupRequired"] == true) {
                return a["id"].get<std::string>();
            }
        }
        return std::string();
    };
    const std::string id = urgent();
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(h_.run(online().live_ops().mark_announcement_seen(id)).ok);
    // An empty result means that no other entry asks for a popup once this one has been marked.
    EXPECT_EQ(urgent(), "");

    const int64_t coins = game_->coins();
    // Spaces around the code are ignored, and the trimmed code then counts as the same coupon.
    EXPECT_TRUE(h_.run(online().live_ops().redeem_coupon(" ZENVAR2027 ")).ok);
    EXPECT_EQ(h_.run(online().live_ops().redeem_coupon("ZENVAR2027")).error,
              "coupon_already_redeemed");
    EXPECT_EQ(h_.run(online().live_ops().redeem_coupon("NOPE")).error, "coupon_not_found");
    // Compared after the refused attempts as well, so the one accepted coupon must have left a
    // gain.
    EXPECT_GT(game_->coins(), coins);
}

TEST_F(LocalGameServerTest, ARestartOverTheSameDatabaseKeepsPlayersRunsAndVerdicts) {
    const std::string file = h_.dir.path() + "/server_state.db";
    // Replaces the server from SetUp, which had no database behind it.
    game_ = std::make_unique<LocalGameServer>(h_.server);
    // The database is attached before the world is seeded and the player signs in, so that both
    // are stored in the file.
    ASSERT_TRUE(game_->use_database(file).ok);
    ASSERT_TRUE(
        game_->seed_world(std::string(ZENVAR_SOURCE_DIR) + "/data/cosmetic_catalog.json").ok);
    // Keeps the verdict open after the submission, which gives the restart something unfinished to
    // carry over.
    game_->set_polls_until_verified(1);
    const Json run = grant();
    ASSERT_TRUE(h_.run(online().runs().submit_official_run(
                           climb_submission(run, 700, climb_checkpoints(700))))
                    .ok);
    // The run is not judged yet, so this balance does not include its reward.
    const int64_t coins = game_->coins();

    // A new server over the file: the player's token, coins and pending verdict are still there.
    game_ = std::make_unique<LocalGameServer>(h_.server);
    ASSERT_TRUE(game_->use_database(file).ok);
    ASSERT_TRUE(
        game_->seed_world(std::string(ZENVAR_SOURCE_DIR) + "/data/cosmetic_catalog.json").ok);
    const Response verdict = h_.run(online().runs().fetch_official_run_status(run["runId"]));
    ASSERT_TRUE(verdict.ok) << verdict.error;
    EXPECT_EQ(verdict.data["status"], "VERIFIED");
    // The reward is paid by the new server on top of the balance taken over from the old one.
    EXPECT_EQ(game_->coins(), coins + verdict.data["coinEarned"].get<int64_t>());
    // One sign-up in total shows that the token issued before the restart is still accepted.
    EXPECT_EQ(h_.requests_to("POST", "/v1/auth/anonymous").size(), 1u);
    // The new server also remembers that the run was submitted, so it cannot be handed in twice.
    EXPECT_EQ(h_.run(online().runs().submit_official_run(
                         climb_submission(run, 700, climb_checkpoints(700))))
                  .error,
              "run_already_submitted");
    // The world was seeded once: still eight ranked players and the newcomer.
    EXPECT_EQ(home()["ranks"]["worldRank"], 8);
}

TEST(LocalGameServerState, AFileThatIsNotAStateIsRefusedAndLeftAlone) {
    engine::test::TempDir dir;
    test::GameServerFixture http;
    // Four ways to be unusable: no JSON, the wrong top level, an unknown version, and a known
    // version with unusable content.
    for (const char* text :
         {"not json", "[1,2]", "{\"version\":99}", "{\"version\":1,\"accounts\":[]}"}) {
        SCOPED_TRACE(text);
        const std::string file = dir.file("state.json");
        ASSERT_TRUE(engine::atomic_write(file, text).ok);
        LocalGameServer server(http);
        // The server has a database of its own, so the file under test is something it imports
        // from and does not save to.
        ASSERT_TRUE(server.use_database(dir.file("state.db")).ok);
        EXPECT_FALSE(server.import_state_file(file).ok);
        // Changes the state after the refused import. If that were written to the imported file,
        // the byte comparison below would fail.
        server.set_coins(5);
        EXPECT_EQ(engine::read_file(file).bytes, text);
    }
}

}  // namespace
}  // namespace zenvar
