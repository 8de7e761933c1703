/*
 * Drives the online service against a local fixture server to check how accounts are claimed,
 * switched, restored and deleted. The active identity lives under online_identity, while
 * personal_identity and official_identity are slots that keep each account for a later switch.
 * Plain values go to the identity file and secrets to the secure store, so tests look at both. A
 * switch exchanges the slot's device secret for a new access token, and a changed account makes
 * the service signal that its cached data must go. Tests set up server routes before the call that
 * uses them, then judge the result by the reply, the stored state and the requests the server saw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <string>

#include "engine/io/config_file.h"
#include "src/services/device_identity.h"
#include "src/services/online_service.h"
#include "tests/services/online_test_harness.h"

namespace zenvar {
namespace {

using engine::HttpMethod;
using engine::Json;
using test::GameServerFixture;
using test::OnlineHarness;

constexpr const char* LINK_CODE = "ABCDE-FGHIJ-KLMNO-PQ";  // 20 characters

// Builds the reply body of a successful identity exchange. Tests change its profile where they
// need another role, but the user id stays "official-user".
Json official_identity(const std::string& token, const std::string& secret) {
    return Json{{"userId", "official-user"},
                {"accessToken", token},
                {"deviceSecret", secret},
                {"profile",
                 {{"nickname", "Zenvar Staff"},
                  {"accountRole", "OFFICIAL"},
                  {"officialBadgeCode", "STAFF"}}}};
}

// Starts each test with a signed-in player account, user-1, that has no official slot yet.
class OnlineAccountsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.route_identity("player-token", "player-secret", "player-token-2");
        h.server.route("GET", "/v1/thing", GameServerFixture::ok_json());
        h.server.route("POST", "/v1/auth/official/claim",
                       GameServerFixture::json_value(
                           200, official_identity("official-token", "official-secret")));
        online = &h.start();
        // Connected before the first identity is made, and the tests still expect exactly 1 after
        // one claim. Creating the first identity therefore must not count as an account change.
        online->account_caches_forgotten.connect([this] { ++caches_forgotten; });
        ASSERT_TRUE(h.run(online->ensure_identity()).ok);
    }
    // Reads the file from disk on every call, so it shows what has been saved and not what the
    // service holds in memory. The load check is non-fatal because a fatal assertion needs a
    // function that returns void.
    engine::ConfigFile identity_file() const {
        engine::ConfigFile file;
        EXPECT_TRUE(file.load(h.user_file(DeviceIdentity::FILE_NAME)).ok);
        return file;
    }
    void claim() { ASSERT_TRUE(h.run(online->accounts().claim_official_account(LINK_CODE)).ok); }

    OnlineHarness h;
    OnlineService* online = nullptr;
    int caches_forgotten = 0;
};

// Three switches that are settled on the device. "player" names the account already active, in any
// letter case, and succeeds at once. "admin" is no known role and gives 400. "OFFICIAL" is a valid
// role without a saved slot and gives 404.
TEST_F(OnlineAccountsTest, SwitchRefusalsNeedNoExchange) {
    const size_t before = h.server.request_count();
    struct Case {
        const char* role;
        int status;
        const char* error;
    };
    const Case cases[] = {{"player", 200, ""},
                          {"admin", 400, "account_switch_invalid"},
                          {"OFFICIAL", 404, "account_switch_unavailable"}};
    for (const Case& c : cases) {
        const Response r = h.run(online->accounts().switch_identity(c.role));
        // An empty error in the table stands for success.
        EXPECT_EQ(r.ok, std::string(c.error).empty()) << c.role;
        EXPECT_EQ(r.status, c.status) << c.role;
        EXPECT_EQ(r.error, c.error) << c.role;
    }
    EXPECT_EQ(h.server.request_count(), before);
}

TEST_F(OnlineAccountsTest, ALinkCodeNeedsTwentyCharactersAfterTrimming) {
    // 19 characters each, counted as characters: the last one of the second is two bytes.
    for (const char* short_code_text : {"  ABCDE-FGHIJ-KLMNO-P  ", "ABCDE-FGHIJ-KLMNO-\u00e9"}) {
        const Response short_code =
            h.run(online->accounts().claim_official_account(short_code_text));
        EXPECT_EQ(short_code.status, 400) << short_code_text;
        EXPECT_EQ(short_code.error, "official_link_code_invalid") << short_code_text;
    }
    // Codes that are too short are refused before anything is sent.
    EXPECT_TRUE(h.requests_to("POST", "/v1/auth/official/claim").empty());

    ASSERT_TRUE(
        h.run(online->accounts().claim_official_account(std::string(" ") + LINK_CODE + "\n")).ok);
    const auto sent = h.requests_to("POST", "/v1/auth/official/claim");
    ASSERT_EQ(sent.size(), 1u);
    // The claim must not carry the player's token, since it asks for a different account. It
    // identifies itself by the code and by an installation id made for the official slot.
    EXPECT_FALSE(sent[0].header("Authorization").has_value());
    const Json body = sent[0].body_json();
    EXPECT_EQ(body["code"], LINK_CODE);
    EXPECT_TRUE(std::regex_match(body["installationId"].get<std::string>(),
                                 std::regex("official_[0-9a-f]{48}")));
}

TEST_F(OnlineAccountsTest, AClaimMakesTheOfficialAccountActiveAndKeepsThePersonalSlot) {
    // Taken before the claim, because afterwards installation_id() returns the id of the official
    // account.
    const std::string player_installation = online->installation_id();
    claim();
    EXPECT_EQ(online->account_role(), "OFFICIAL");
    EXPECT_EQ(online->official_badge_code(), "STAFF");
    EXPECT_EQ(online->user_id(), "official-user");
    EXPECT_EQ(caches_forgotten, 1);
    const engine::ConfigFile file = identity_file();
    // The claim saves both sides: the player's identity moves into its slot, and the new account
    // is written to the official slot as well as becoming active.
    EXPECT_EQ(file.get_string("personal_identity", "installation_id"), player_installation);
    EXPECT_EQ(file.get_string("official_identity", "installation_id"), online->installation_id());
    EXPECT_EQ(h.secure_store.get("personal_identity", "device_secret"), "player-secret");
    EXPECT_EQ(h.secure_store.get("official_identity", "device_secret"), "official-secret");

    const Json state = online->accounts().get_account_switch_state();
    EXPECT_EQ(state, (Json{{"activeRole", "OFFICIAL"},
                           {"isOfficial", true},
                           {"personalAvailable", true},
                           {"officialAvailable", true},
                           {"nickname", "Zenvar Staff"},
                           {"officialBadgeCode", "STAFF"},
                           {"googleLinked", false},
                           {"googleAvailable", false}}));
}

// Uses plain tests with a new harness per role, since each claim has to start from an unclaimed
// player account.
TEST(OnlineAccounts, AClaimIsOfficialWhateverRoleItsReplyNames) {
    for (const char* role : {"", "PLAYER", "player"}) {
        OnlineHarness fresh;
        fresh.route_identity("player-token", "player-secret");
        Json reply = official_identity("official-token", "official-secret");
        // An empty role in the loop means that the key is absent from the reply, not that it is an
        // empty string.
        reply["profile"].erase("accountRole");
        if (*role != '\0') {
            reply["profile"]["accountRole"] = role;
        }
        fresh.server.route("POST", "/v1/auth/official/claim",
                           GameServerFixture::json_value(200, reply));
        OnlineService& service = fresh.start();
        ASSERT_TRUE(fresh.run(service.ensure_identity()).ok);
        ASSERT_TRUE(fresh.run(service.accounts().claim_official_account(LINK_CODE)).ok);
        EXPECT_EQ(service.account_role(), "OFFICIAL") << role;
        // If the reply's role were believed, the official account would be filed as personal and
        // would overwrite the player's device secret, the key to getting that account back.
        EXPECT_EQ(fresh.secure_store.get("personal_identity", "device_secret"), "player-secret")
            << role;
        EXPECT_EQ(fresh.secure_store.get("official_identity", "device_secret"), "official-secret")
            << role;
    }
}

// The role decides which slot an identity is saved to. Here user-1 is active and the server calls
// it OFFICIAL, so a plain save would put user-1 over official-user. The active role may change,
// but a slot that holds a different user must be left alone.
TEST_F(OnlineAccountsTest, ARoleChangeReportedByTheServerNeverOverwritesTheOtherAccount) {
    claim();
    ASSERT_TRUE(h.run(online->accounts().switch_identity("PLAYER")).ok);
    // The server now reports the player's own account as official.
    h.server.route("GET", "/v1/home",
                   GameServerFixture::json_value(
                       200, {{"modeCode", "UP"}, {"profile", {{"accountRole", "OFFICIAL"}}}}));
    ASSERT_TRUE(h.run(online->live_ops().fetch_home_state()).ok);
    EXPECT_EQ(online->account_role(), "OFFICIAL");
    EXPECT_EQ(h.secure_store.get("official_identity", "device_secret"), "official-secret");
    EXPECT_EQ(identity_file().get_string("official_identity", "user_id"), "official-user");
    // The skipped save is logged, which shows that the slot survived by decision and not because
    // no save was tried.
    EXPECT_TRUE(h.logged("kept the other account in slot official_identity"));

    // Nor does a restart, or the slot save before a switch.
    OnlineService& again = h.restart();
    EXPECT_EQ(again.account_role(), "OFFICIAL");
    // Switching first saves the active identity to the slot of its role, which is still OFFICIAL
    // here. That save has to respect the other account too, and the personal slot must still hold
    // the secret to switch to.
    ASSERT_TRUE(h.run(again.accounts().switch_identity("PLAYER")).ok);
    EXPECT_EQ(h.secure_store.get("official_identity", "device_secret"), "official-secret");
    EXPECT_EQ(h.secure_store.get("personal_identity", "device_secret"), "player-secret");
    EXPECT_EQ(engine::get_bool(again.accounts().get_account_switch_state(), "officialAvailable"),
              true);
}

// The identity as a late reply could spoil it.
struct IdentityState {
    // The whole identity file is kept as text, so any write that changes it is noticed, even in a
    // key that has no field of its own here.
    std::string role, user_id, nickname, country, secret, token, file;
    bool deleted = false;
    size_t pending_submissions = 0;
    Json home, storefront_cache;
    // Compares every field, so a field added later is covered without further work.
    bool operator==(const IdentityState&) const = default;
};

// Takes a snapshot of the active identity from the service, the secure store and the disk. The
// values must follow the order of the struct's fields. A missing secret becomes an empty string
// and a cache that does not parse becomes a null value, so absence can be compared as well.
IdentityState identity_state(OnlineHarness& h, const OnlineService& online) {
    return {online.account_role(),
            online.user_id(),
            online.nickname(),
            online.country_code(),
            h.secure_store.get("online_identity", "device_secret").value_or(""),
            h.secure_store.get("online_identity", "access_token").value_or(""),
            h.read_text(DeviceIdentity::FILE_NAME),
            online.has_locally_deleted_account(),
            online.get_pending_submission_count(),
            online.last_home_state(),
            engine::parse_json(h.read_text(ShopClient::STOREFRONT_CACHE_FILE)).value_or(Json())};
}

// A request started under one account may be answered after the player has moved to another. The
// caller still gets the reply, but its side effects belong to the old account and must be dropped.
// Each kind of reply is tried with both ways of changing the account, which gives 5 x 2 = 10 runs.
TEST(OnlineAccounts, AReplyThatComesBackAfterAnAccountChangeReachesItsCallerButNotTheIdentity) {
    using Send = std::function<engine::Task<Response>(OnlineService&)>;
    struct Late {
        const char* name;
        const char* method;
        const char* path;
        GameServerFixture::Reply reply;
        Send send;
    };
    // Each reply would normally touch the identity: two change the profile, one starts a token
    // refresh, one wipes the account and one writes the storefront cache.
    const Late lates[] = {
        {"home state profile", "GET", "/v1/home",
         GameServerFixture::json_value(
             200,
             {{"modeCode", "UP"}, {"profile", {{"nickname", "Late"}, {"accountRole", "PLAYER"}}}}),
         [](OnlineService& o) { return o.live_ops().fetch_home_state(); }},
        {"ranked profile", "PUT", "/v1/profile/ranked",
         GameServerFixture::json_value(200, {{"nickname", "Late"}, {"countryCode", "US"}}),
         [](OnlineService& o) { return o.rankings().update_ranked_profile("Late", "US"); }},
        {"expired token", "GET", "/v1/thing", GameServerFixture::error(401, "token_expired"),
         [](OnlineService& o) { return o.authorized_request(HttpMethod::Get, "/v1/thing"); }},
        {"deleted account", "GET", "/v1/thing", GameServerFixture::error(410, "account_deleted"),
         [](OnlineService& o) { return o.authorized_request(HttpMethod::Get, "/v1/thing"); }},
        {"storefront", "GET", "/v1/shop",
         GameServerFixture::json_value(200, {{"modeCode", "UP"}, {"catalog", Json::array()}}),
         [](OnlineService& o) { return o.shop().fetch_storefront(); }},
    };
    // The account change made while the reply is out: a claim from the player's account, or a
    // switch back to it from the official one.
    for (const bool by_switch : {false, true}) {
        for (const Late& late : lates) {
            SCOPED_TRACE(std::string(late.name) + (by_switch ? " / switch" : " / claim"));
            OnlineHarness h;
            h.route_identity("player-token", "player-secret", "player-token-2");
            h.server.route("POST", "/v1/auth/official/claim",
                           GameServerFixture::json_value(
                               200, official_identity("official-token", "official-secret")));
            OnlineService& online = h.start();
            ASSERT_TRUE(h.run(online.ensure_identity()).ok);
            // A switch back needs an official account to leave, so this case claims first. The
            // claim case starts from the player's account.
            if (by_switch) {
                ASSERT_TRUE(h.run(online.accounts().claim_official_account(LINK_CODE)).ok);
            }
            // Gives the snapshot a pending run, so that a wipe by the late "account_deleted" reply
            // would show in the count.
            online.queue_official_submission({{"runId", "r-1"}});
            // The held route is set only now, after the sign-in. The server takes the request but
            // keeps its reply until release_held().
            h.server.route(late.method, late.path, GameServerFixture::hold(late.reply));

            std::optional<Response> reply;
            // Spawned instead of run to completion, because the reply cannot arrive until the
            // account change below is done. The empty optional shows that the caller is still
            // waiting.
            h.tree->spawn(engine::task_from(
                [&]() -> engine::Task<void> { reply = co_await late.send(online); }));
            // Waits until the server has the request. Without this the account could change before
            // the request leaves, and it would then go out under the new account and prove
            // nothing.
            ASSERT_TRUE(test::pump_until(
                [&] { h.frame(); },
                [&] { return h.requests_to(late.method, late.path).size() == 1; }));
            const Response changed =
                by_switch ? h.run(online.accounts().switch_identity("PLAYER"))
                          : h.run(online.accounts().claim_official_account(LINK_CODE));
            ASSERT_TRUE(changed.ok);
            // The snapshot and the refresh count are taken after the change, because the change
            // itself alters the identity and a switch makes a refresh of its own.
            const IdentityState after_change = identity_state(h, online);
            const size_t refreshes = h.requests_to("POST", "/v1/auth/refresh").size();

            h.server.release_held();
            ASSERT_TRUE(test::pump_until([&] { h.frame(); }, [&] { return reply.has_value(); }));
            // The caller sees the original status, including 401 and 410.
            EXPECT_EQ(reply->status, late.reply.status);
            EXPECT_TRUE(identity_state(h, online) == after_change);
            EXPECT_EQ(online.nickname(), after_change.nickname);
            EXPECT_FALSE(online.has_locally_deleted_account());
            // For the expired token this means neither a refresh nor a second try: the 401 speaks
            // of the old account's token, not of the current one.
            EXPECT_EQ(h.requests_to("POST", "/v1/auth/refresh").size(), refreshes);
            EXPECT_EQ(h.requests_to(late.method, late.path).size(), 1u);
        }
    }
}

// A refused claim must leave no trace: the player is still signed in with a usable token, and no
// cache is dropped because the account never changed.
TEST_F(OnlineAccountsTest, AFailedClaimRestoresThePreviousIdentity) {
    h.server.route("POST", "/v1/auth/official/claim",
                   GameServerFixture::error(404, "official_link_code_invalid"));
    const Response r = h.run(online->accounts().claim_official_account(LINK_CODE));
    EXPECT_EQ(r.error, "official_link_code_invalid");
    EXPECT_EQ(online->account_role(), "PLAYER");
    EXPECT_EQ(online->user_id(), "user-1");
    EXPECT_TRUE(online->holds_access_token());
    EXPECT_EQ(caches_forgotten, 0);
    EXPECT_EQ(h.secure_store.get("online_identity", "device_secret"), "player-secret");
}

TEST_F(OnlineAccountsTest, SwitchesBetweenTheSlotsWithARefreshEachTime) {
    claim();
    const std::string official_installation = online->installation_id();
    // Answers by the secret it receives, so the token in later requests proves which account was
    // refreshed.
    h.server.route("POST", "/v1/auth/refresh", [](const GameServerFixture::Request& request) {
        const bool official = request.body_json()["deviceSecret"] == "official-secret";
        return GameServerFixture::json_value(
            200, {{"accessToken", official ? "official-token-2" : "player-token-2"}});
    });
    const Response to_player = h.run(online->accounts().switch_identity("player"));
    ASSERT_TRUE(to_player.ok);
    EXPECT_EQ(online->account_role(), "PLAYER");
    EXPECT_EQ(online->user_id(), "user-1");
    EXPECT_EQ(engine::get_string(to_player.data, "activeRole"), "PLAYER");
    EXPECT_TRUE(engine::get_bool(to_player.data, "officialAvailable"));
    EXPECT_EQ(h.requests_to("POST", "/v1/auth/refresh").back().body_json()["deviceSecret"],
              "player-secret");

    // The next request must use the token from the switch and not the one the player held before
    // the claim.
    h.run(online->authorized_request(HttpMethod::Get, "/v1/thing"));
    EXPECT_EQ(h.requests_to("GET", "/v1/thing").back().header("Authorization"),
              "Bearer player-token-2");

    ASSERT_TRUE(h.run(online->accounts().switch_identity("OFFICIAL")).ok);
    // The official installation id comes back from its slot; a switch does not make a new one.
    EXPECT_EQ(online->installation_id(), official_installation);
    EXPECT_EQ(online->official_badge_code(), "STAFF");
    EXPECT_EQ(caches_forgotten, 3);  // claim and two switches
}

// A 401 on the refresh means that the server no longer accepts the saved secret. The slot is then
// removed from both the file and the secure store, so the account is no longer offered, and the
// player's account stays active.
TEST_F(OnlineAccountsTest, ARefusedOfficialRefreshRemovesTheOfficialSlot) {
    claim();
    ASSERT_TRUE(h.run(online->accounts().switch_identity("PLAYER")).ok);
    h.server.route("POST", "/v1/auth/refresh", GameServerFixture::error(401, "revoked"));
    const Response r = h.run(online->accounts().switch_identity("OFFICIAL"));
    EXPECT_EQ(r.status, 401);
    EXPECT_EQ(online->account_role(), "PLAYER");
    EXPECT_EQ(online->user_id(), "user-1");
    EXPECT_FALSE(identity_file().has_section("official_identity"));
    EXPECT_FALSE(h.secure_store.get("official_identity", "device_secret").has_value());
    EXPECT_FALSE(
        engine::get_bool(online->accounts().get_account_switch_state(), "officialAvailable"));
}

// The second claim is made from the player's account, so the id has to come from the official slot
// and not from the active identity.
TEST_F(OnlineAccountsTest, ASecondClaimReusesTheOfficialInstallationId) {
    claim();
    const std::string official_installation = online->installation_id();
    ASSERT_TRUE(h.run(online->accounts().switch_identity("PLAYER")).ok);
    claim();
    const auto claims = h.requests_to("POST", "/v1/auth/official/claim");
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[1].body_json()["installationId"], official_installation);
}

TEST_F(OnlineAccountsTest, ASlotSavedForAnotherServerCannotBeSwitchedTo) {
    claim();
    ASSERT_TRUE(h.run(online->accounts().switch_identity("PLAYER")).ok);
    // The port is the same, but the base URL no longer matches the one saved with the slot. That
    // is enough for a 409, so a secret is not offered to a server it was not saved for. The
    // restart makes the service read the new setting.
    h.settings.set("online/server_base_url", "http://localhost:" + std::to_string(h.server.port()));
    OnlineService& moved = h.restart();
    const Response r = h.run(moved.accounts().switch_identity("OFFICIAL"));
    EXPECT_EQ(r.status, 409);
    EXPECT_EQ(r.error, "account_switch_server_mismatch");
}

// The file section alone does not make a slot usable, because a switch needs the device secret for
// its refresh. The section is still there when the slot is reported as unavailable, and the same
// rule holds for the personal slot.
TEST_F(OnlineAccountsTest, ASlotWithoutDeviceSecretIsUnavailable) {
    claim();
    h.secure_store.erase("official_identity", "device_secret");
    ASSERT_TRUE(identity_file().has_section("official_identity"));
    EXPECT_FALSE(
        engine::get_bool(online->accounts().get_account_switch_state(), "officialAvailable"));
    h.secure_store.erase("personal_identity", "device_secret");
    EXPECT_EQ(h.run(online->accounts().switch_identity("PLAYER")).status, 404);
}

TEST_F(OnlineAccountsTest, DeletingWipesTheAccountUntilANewOneIsPrepared) {
    // Leaves something in every place that the deletion has to clear: both pending queues, the
    // storefront cache and the last home state.
    online->queue_official_submission({{"runId", "r-1"}});
    online->queue_official_verification("r-2", "UP");
    h.write_text(ShopClient::STOREFRONT_CACHE_FILE, "{}");
    online->set_last_home_state({{"modeCode", "UP"}});
    h.server.route("DELETE", "/v1/account", GameServerFixture::ok_json(R"({"deleted":true})"));
    const std::string old_installation = online->installation_id();
    const std::string old_nickname = online->nickname();

    ASSERT_TRUE(h.run(online->accounts().delete_account()).ok);
    const auto deletions = h.requests_to("DELETE", "/v1/account");
    ASSERT_EQ(deletions.size(), 1u);
    // The body is compared as exact text, so the spelling of the confirmation word is part of the
    // check.
    EXPECT_EQ(deletions[0].body, R"({"confirmation":"DELETE_ACCOUNT"})");
    EXPECT_TRUE(online->has_locally_deleted_account());
    EXPECT_EQ(h.read_text(OnlineService::PENDING_OFFICIAL_RUNS_FILE), "[]");
    EXPECT_EQ(h.read_text(OnlineService::PENDING_VERIFICATIONS_FILE), "[]");
    EXPECT_FALSE(engine::file_exists(h.user_file(ShopClient::STOREFRONT_CACHE_FILE)));
    EXPECT_TRUE(online->last_home_state().empty());
    // The old installation id stays until a new account is prepared; the nickname and the secrets
    // go at once.
    EXPECT_EQ(online->installation_id(), old_installation);
    EXPECT_TRUE(online->nickname().empty());
    EXPECT_FALSE(h.secure_store.get("personal_identity", "device_secret").has_value());

    OnlineService& again = h.restart();
    // The deleted mark must survive a restart. Requests are then refused on the device with 410
    // and the server's count does not move, so no new account appears without the player asking
    // for one.
    const size_t sent = h.server.request_count();
    const Response refused = h.run(again.authorized_request(HttpMethod::Get, "/v1/thing"));
    EXPECT_EQ(refused.status, 410);
    EXPECT_EQ(refused.error, "account_deleted");
    EXPECT_EQ(h.server.request_count(), sent);

    again.prepare_new_account_after_deletion();
    EXPECT_FALSE(again.has_locally_deleted_account());
    EXPECT_NE(again.installation_id(), old_installation);
    EXPECT_NE(again.nickname(), old_nickname);
    // A result of 0 means that the new nickname starts with this prefix.
    EXPECT_EQ(again.nickname().rfind("Climber-", 0), 0u);
    ASSERT_TRUE(h.run(again.authorized_request(HttpMethod::Get, "/v1/thing")).ok);
    // One sign-up comes from SetUp. The second is made by the first request after the new account
    // was prepared, since preparing it only sets up local data.
    EXPECT_EQ(h.requests_to("POST", "/v1/auth/anonymous").size(), 2u);
}

// The error name decides, not the status. A 401 would otherwise lead to a token refresh, which is
// pointless for an account that is gone, so none may be sent.
TEST_F(OnlineAccountsTest, AServerAccountDeletedReplyWipesTheAccountWhateverItsStatus) {
    online->queue_official_submission({{"runId", "r-1"}});
    h.server.route("GET", "/v1/gone", GameServerFixture::error(401, "account_deleted"));
    const Response r = h.run(online->authorized_request(HttpMethod::Get, "/v1/gone"));
    EXPECT_EQ(r.error, "account_deleted");
    EXPECT_TRUE(online->has_locally_deleted_account());
    EXPECT_EQ(online->get_pending_submission_count(), 0u);
    EXPECT_TRUE(h.requests_to("POST", "/v1/auth/refresh").empty());
    EXPECT_EQ(h.run(online->runs().fetch_official_run_status("r-1")).status, 410);
}

// Only the active account is wiped. The slot of the other account keeps its secret, so preparing a
// new account returns to user-1 instead of signing up again.
TEST_F(OnlineAccountsTest, DeletingTheOfficialAccountKeepsThePlayersOwnAccount) {
    claim();
    h.server.route("GET", "/v1/gone", GameServerFixture::error(403, "account_deleted"));
    h.run(online->authorized_request(HttpMethod::Get, "/v1/gone"));
    EXPECT_TRUE(online->has_locally_deleted_account());
    EXPECT_FALSE(identity_file().has_section("official_identity"));
    EXPECT_EQ(h.secure_store.get("personal_identity", "device_secret"), "player-secret");

    online->prepare_new_account_after_deletion();
    EXPECT_EQ(online->account_role(), "PLAYER");
    EXPECT_EQ(online->user_id(), "user-1");
    ASSERT_TRUE(h.run(online->authorized_request(HttpMethod::Get, "/v1/thing")).ok);
    // Still the one sign-up from SetUp: the player's account is resumed by a refresh with its
    // saved secret.
    EXPECT_EQ(h.requests_to("POST", "/v1/auth/anonymous").size(), 1u);
    EXPECT_EQ(h.requests_to("POST", "/v1/auth/refresh").back().body_json()["deviceSecret"],
              "player-secret");
}

TEST_F(OnlineAccountsTest, GoogleExchangesSetTheFlagsOnlyOnSuccess) {
    h.server.route("GET", "/v1/account/connections",
                   GameServerFixture::ok_json(R"({"google":true,"googleAvailable":true})"));
    ASSERT_TRUE(h.run(online->accounts().fetch_account_connections()).ok);
    EXPECT_TRUE(online->google_account_linked());
    h.server.route("DELETE", "/v1/account/google", GameServerFixture::error(500, "oops"));
    h.run(online->accounts().disconnect_google_identity());
    // The server failed to disconnect, so the account is still linked there and the flag has to
    // stay set.
    EXPECT_TRUE(online->google_account_linked());
    h.server.route("DELETE", "/v1/account/google", GameServerFixture::ok_json());
    h.run(online->accounts().disconnect_google_identity());
    EXPECT_FALSE(online->google_account_linked());
    EXPECT_EQ(h.requests_to("DELETE", "/v1/account/google").back().body,
              R"({"confirmation":"DISCONNECT_GOOGLE"})");

    // Linking can answer with an existing account instead of connecting the current one. This
    // reply carries a full identity with the PLAYER role, so it replaces the active identity and
    // lands in the personal slot, despite the helper's "official-user" id.
    Json restored = official_identity("restored-token", "restored-secret");
    restored["profile"]["accountRole"] = "PLAYER";
    restored["action"] = "RESTORED";
    h.server.route("POST", "/v1/account/google/link", GameServerFixture::json_value(200, restored));
    const Response link =
        h.run(online->accounts().complete_google_identity_link("id-token", "nonce-1"));
    EXPECT_EQ(engine::get_string(link.data, "action"), "RESTORED");
    const auto links = h.requests_to("POST", "/v1/account/google/link");
    ASSERT_FALSE(links.empty());
    EXPECT_EQ(links[0].body, R"({"idToken":"id-token","nonce":"nonce-1"})");
    EXPECT_EQ(online->user_id(), "official-user");
    EXPECT_TRUE(online->google_account_linked());
    EXPECT_EQ(h.secure_store.get("personal_identity", "device_secret"), "restored-secret");
    // Only the restored account counts as a change; fetching the connections and disconnecting
    // leave the caches alone.
    EXPECT_EQ(caches_forgotten, 1);
}

}  // namespace
}  // namespace zenvar
