/*
 * Drives the online service's calls against a local test server and checks both directions: the
 * exact request that leaves and what the client keeps of the reply. A fixture signs the service in
 * and empties the server's request log. Each test then routes the replies it needs, runs a call to
 * its end and inspects the request, the Response and the service's state. The tests cover request
 * format, clamping, local refusals, replies that arrive after an event switch, malformed successes
 * and link checks. Service state lasts through a whole test, so the order of rows and steps inside
 * one matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/config_file.h"
#include "src/services/device_identity.h"
#include "src/services/online_service.h"
#include "tests/services/online_test_harness.h"

namespace zenvar {
namespace {

using engine::Json;
using test::GameServerFixture;
using Call = std::function<engine::Task<Response>(OnlineService&)>;

// The service signed in (one registration done) with DODGE as the active event and a country
// code that needs encoding.
class OnlineCallsTest : public ::testing::Test {
  protected:
    // GoogleTest skips the test body when an ASSERT in SetUp fails, so the tests can rely on a
    // finished registration. The mode and country code are set after it, straight on the active
    // identity, and the log is cleared last so that the registration request does not count in
    // only_request() or request_count().
    void SetUp() override {
        h_.route_identity();
        OnlineService& online = h_.start();
        ASSERT_TRUE(h_.run(online.ensure_identity()).ok);
        online.set_active_mode("DODGE");
        online.identity().active().country_code = "K R/";
        h_.server.clear_requests();
    }
    // The harness owns the service. h_.start() in SetUp must have run before this pointer is
    // dereferenced.
    OnlineService& online() { return *h_.online; }

    // The one request a call sent (beside identity exchanges, of which there are none here).
    GameServerFixture::Request only_request() {
        // Uses EXPECT because ASSERT needs a function returning void. The test therefore goes on
        // after a wrong count, and the empty Request returned for an empty log keeps front() from
        // being called on an empty vector; the caller's own comparisons then fail as well.
        const std::vector<GameServerFixture::Request> sent = h_.server.requests();
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? GameServerFixture::Request{} : sent.front();
    }

    // GoogleTest builds a new fixture object for each test, so routes, identity and server log
    // start afresh and nothing leaks from one test into the next.
    test::OnlineHarness h_;
};

// One row of the request table: the call to make and the request it must produce. The expected
// strings are written out in full rather than built with the client's own encoder, so an encoding
// mistake cannot cancel itself out.
struct Exchange {
    const char* name;
    Call call;
    const char* method;
    const char* target;  // path and query as sent, still encoded
    Json body;           // null: no body at all
};

TEST_F(OnlineCallsTest, EveryCallSendsItsMethodPathQueryAndBodyAndAnswersTheParsedReply) {
    // An empty object is not the same as a null body. POST and PUT calls without fields must still
    // send {}, while the rows marked nullptr must send nothing at all.
    const Json empty = Json::object();
    // Inputs are chosen so that a skipped step shows. "  SPRING 24 \n" loses its outer white space
    // but keeps the inner space, "jp" is sent as "JP", and "  kim & lee " becomes kim%20%26%20lee,
    // where a bare & would have ended the q parameter. Ids with / or ? must come out as %2F and
    // %3F, so that they stay one path segment.
    const std::vector<Exchange> table = {
        {"home", [](OnlineService& o) { return o.live_ops().fetch_home_state(); }, "GET",
         "/v1/home?mode=DODGE", nullptr},
        {"home of another event",
         [](OnlineService& o) { return o.live_ops().fetch_home_state_for_mode("SKI_JUMP"); }, "GET",
         "/v1/home?mode=SKI_JUMP", nullptr},
        {"live operations", [](OnlineService& o) { return o.live_ops().fetch_live_operations(); },
         "GET", "/v1/live-ops?platform=linux&clientBuild=0.2.0&locale=ko-KR", nullptr},
        {"announcement seen",
         [](OnlineService& o) { return o.live_ops().mark_announcement_seen("a/1"); }, "POST",
         "/v1/announcements/a%2F1/seen", empty},
        {"attendance", [](OnlineService& o) { return o.live_ops().claim_attendance(); }, "POST",
         "/v1/attendance/claim", empty},
        {"coupon", [](OnlineService& o) { return o.live_ops().redeem_coupon("  SPRING 24 \n"); },
         "POST", "/v1/coupons/redeem", Json{{"code", "SPRING 24"}}},
        {"reward mail", [](OnlineService& o) { return o.live_ops().claim_reward_mail("m?1"); },
         "POST", "/v1/reward-mails/m%3F1/claim", empty},
        {"ranked profile", [](OnlineService& o) { return o.rankings().fetch_ranked_profile(); },
         "GET", "/v1/profile", nullptr},
        {"ranked profile update",
         [](OnlineService& o) { return o.rankings().update_ranked_profile("  Ace Two ", "jp"); },
         "PUT", "/v1/profile/ranked", Json{{"nickname", "Ace Two"}, {"countryCode", "JP"}}},
        {"ranked access", [](OnlineService& o) { return o.rankings().fetch_ranked_access(); },
         "GET", "/v1/ranked-access?mode=DODGE", nullptr},
        {"world ranking", [](OnlineService& o) { return o.rankings().fetch_world_ranking(20, 40); },
         "GET", "/v1/rankings/world?mode=DODGE&limit=20&offset=40", nullptr},
        {"world ranking defaults",
         [](OnlineService& o) { return o.rankings().fetch_world_ranking(); }, "GET",
         "/v1/rankings/world?mode=DODGE&limit=50&offset=0", nullptr},
        {"country ranking",
         [](OnlineService& o) { return o.rankings().fetch_country_ranking(5, 17); }, "GET",
         "/v1/rankings/country?mode=DODGE&country=K%20R%2F&limit=5&offset=17", nullptr},
        {"own showcases", [](OnlineService& o) { return o.rankings().fetch_my_rank_showcases(); },
         "GET", "/v1/rank-showcases/me?mode=DODGE", nullptr},
        {"showcase link only",
         [](OnlineService& o) {
             // std::nullopt leaves the key out of the body, so here externalUrl is sent alone. An
             // empty string is a value and is sent as such, as the "profile edit" row shows with
             // its externalUrl of "".
             return o.rankings().update_rank_showcase("WORLD_KING", std::nullopt,
                                                      "https://a.example/?b=1");
         },
         "PUT", "/v1/rank-showcases/WORLD_KING?mode=DODGE",
         Json{{"externalUrl", "https://a.example/?b=1"}}},
        {"showcase message only",
         [](OnlineService& o) {
             return o.rankings().update_rank_showcase("top/3", "hi", std::nullopt);
         },
         "PUT", "/v1/rank-showcases/top%2F3?mode=DODGE", Json{{"message", "hi"}}},
        {"showcase nothing",
         [](OnlineService& o) {
             // With neither field given the call still goes out, as a PUT with {}; it is not
             // turned into a local refusal.
             return o.rankings().update_rank_showcase("WORLD_KING", std::nullopt, std::nullopt);
         },
         "PUT", "/v1/rank-showcases/WORLD_KING?mode=DODGE", empty},
        {"showcase link resolve",
         [](OnlineService& o) { return o.rankings().resolve_rank_showcase_link(".."); }, "GET",
         "/v1/rank-showcases/%2E%2E/link", nullptr},
        {"showcase report",
         [](OnlineService& o) { return o.rankings().report_rank_showcase("s 1", "phishing"); },
         "POST", "/v1/rank-showcases/s%201/reports", Json{{"reason", "phishing"}}},
        {"own public profile", [](OnlineService& o) { return o.rankings().fetch_public_profile(); },
         "GET", "/v1/social/profile/me?mode=DODGE", nullptr},
        {"public profile",
         [](OnlineService& o) { return o.rankings().fetch_public_profile("p#1&x=2"); }, "GET",
         "/v1/social/profiles/p%231%26x%3D2?mode=DODGE", nullptr},
        {"search",
         [](OnlineService& o) { return o.rankings().search_public_profiles("  kim & lee "); },
         "GET", "/v1/social/profiles/search?q=kim%20%26%20lee&mode=DODGE&limit=10", nullptr},
        {"supporters", [](OnlineService& o) { return o.rankings().fetch_supporters_hall(); }, "GET",
         "/v1/supporters?mode=DODGE&limit=25&offset=0", nullptr},
        {"profile edit",
         [](OnlineService& o) { return o.rankings().update_public_profile("hello", ""); }, "PUT",
         "/v1/social/profile?mode=DODGE", Json{{"message", "hello"}, {"externalUrl", ""}}},
        {"profile link",
         [](OnlineService& o) { return o.rankings().resolve_public_profile_link("p1"); }, "GET",
         "/v1/social/profiles/p1/link", nullptr},
        {"profile report",
         [](OnlineService& o) {
             // Within a longer segment it is enough to encode the slash, so "../admin" becomes
             // ..%2Fadmin and stays one id. An id that is exactly ".." is encoded whole, as %2E%2E
             // in the "showcase link resolve" row, because a plain .. segment would be resolved
             // away as a step up the path.
             return o.rankings().report_public_profile("../admin", "harassment");
         },
         "POST", "/v1/social/profiles/..%2Fadmin/reports", Json{{"reason", "harassment"}}},
        {"reaction",
         [](OnlineService& o) { return o.rankings().send_profile_reaction("p1", "NICE"); }, "POST",
         "/v1/social/profiles/p1/reactions", Json{{"reaction", "NICE"}}},
        {"support report",
         [](OnlineService& o) {
             // The caller gives category, message and diagnostics; the client trims the message
             // and adds mode, build, platform and locale itself. The platform is spelled "Linux"
             // here but "linux" in the live operations query, and both spellings are part of what
             // is checked. Without diagnostics an empty object is sent, not a missing key.
             return o.accounts().submit_support_report(
                 "BUG", "  it crashed \n", Json{{"screenWidth", 720}, {"renderer", "software"}});
         },
         "POST", "/v1/support/reports",
         Json{{"category", "BUG"},
              {"message", "it crashed"},
              {"modeCode", "DODGE"},
              {"clientBuild", "0.2.0"},
              {"platform", "Linux"},
              {"locale", "ko-KR"},
              {"diagnostics", {{"screenWidth", 720}, {"renderer", "software"}}}}},
        {"support report without diagnostics",
         [](OnlineService& o) { return o.accounts().submit_support_report("OTHER", "x"); }, "POST",
         "/v1/support/reports",
         Json{{"category", "OTHER"},
              {"message", "x"},
              {"modeCode", "DODGE"},
              {"clientBuild", "0.2.0"},
              {"platform", "Linux"},
              {"locale", "ko-KR"},
              {"diagnostics", Json::object()}}},
        {"ad session",
         [](OnlineService& o) {
             // This row reaches the server because the replies given to earlier rows carry no
             // "operations". A reply that switched ads off in the home row would make this call
             // end locally with ads_paused.
             return o.live_ops().create_ad_reward_session("RANKED_RUN", "DODGE");
         },
         "POST", "/v1/ads/reward-sessions",
         Json{{"rewardKind", "RANKED_RUN"}, {"referenceKey", "DODGE"}}},
        {"ad session poll",
         [](OnlineService& o) { return o.live_ops().fetch_ad_reward_session("s/1?"); }, "GET",
         "/v1/ads/reward-sessions/s%2F1%3F", nullptr},
        {"account connections",
         [](OnlineService& o) { return o.accounts().fetch_account_connections(); }, "GET",
         "/v1/account/connections", nullptr},
        {"storefront", [](OnlineService& o) { return o.shop().fetch_storefront(); }, "GET",
         "/v1/shop?mode=DODGE", nullptr},
        {"purchase", [](OnlineService& o) { return o.shop().purchase_cosmetic("dodge_skin_neon"); },
         "POST", "/v1/shop/purchase",
         Json{{"cosmeticId", "dodge_skin_neon"}, {"modeCode", "DODGE"}}},
        {"equip", [](OnlineService& o) { return o.shop().equip_cosmetic("skin_premium_aurora"); },
         "POST", "/v1/cosmetics/equip",
         Json{{"cosmeticId", "skin_premium_aurora"}, {"modeCode", "DODGE"}}},
    };
    // All rows share one signed-in service, so replies to earlier rows shape later ones. The
    // common answer has no countryCode, which is why "K R/" survives the home and ranked profile
    // update rows and the country ranking row can still expect K%20R%2F. Adding that key to the
    // answer would break that row.
    for (const Exchange& row : table) {
        SCOPED_TRACE(row.name);
        h_.server.clear_requests();
        // Each row's reply is its own, so a call answering another endpoint's reply, or a reply
        // it changed, shows. The link data is valid, so the link checks hand it on unchanged.
        const std::string target = row.target;
        // The nickname and profile keys are there because some write calls refuse a 200 that lacks
        // what they expect; a body such as {"status": "ok"} counts as malformed for them.
        const Json answer = Json{{"row", row.name},
                                 {"nickname", "Row"},
                                 {"profile", Json::object()},
                                 {"externalUrl", "https://reply.example/p"},
                                 {"hostname", "reply.example"},
                                 {"entries", Json::array({{{"rank", 1}}})}};
        // The route is registered for the path without its query: "/v1/home?mode=DODGE" gives
        // "/v1/home". When there is no '?', find returns npos and substr keeps the whole target.
        // An encoded question mark is no cut point, so /v1/reward-mails/m%3F1/claim is used
        // complete.
        h_.server.route(row.method, target.substr(0, target.find('?')),
                        GameServerFixture::json_value(200, answer));
        const Response reply = h_.run(row.call(online()));
        EXPECT_TRUE(reply.ok) << reply.error;
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.data, answer);
        const GameServerFixture::Request sent = only_request();
        EXPECT_EQ(sent.method, row.method);
        EXPECT_EQ(sent.target, row.target);
        // The token comes from the single registration in SetUp, so this also shows that the calls
        // reuse it. value_or turns a missing header into an ordinary mismatch instead of reading
        // an empty optional.
        EXPECT_EQ(sent.header("Authorization").value_or(""), "Bearer token-1");
        if (row.body.is_null()) {
            EXPECT_TRUE(sent.body.empty()) << sent.body;
        } else {
            // The body is compared as parsed JSON, so white space in the sent text does not
            // matter; the raw text is printed on a mismatch.
            EXPECT_EQ(sent.body_json(), row.body) << sent.body;
        }
    }
}

// Values out of range are pulled to the nearest bound, not refused. A limit has a floor of 1 and a
// ceiling that depends on the call: 100 for both rankings (500 and 101 become 100), 20 for the
// search (21 becomes 20) and 50 for supporters (51 becomes 50). Negative offsets become 0, while 7
// and 4 pass unchanged.
TEST_F(OnlineCallsTest, LimitsAndOffsetsAreClampedBeforeSending) {
    const std::vector<std::pair<Call, const char*>> table = {
        {[](OnlineService& o) { return o.rankings().fetch_world_ranking(0, -5); },
         "/v1/rankings/world?mode=DODGE&limit=1&offset=0"},
        {[](OnlineService& o) { return o.rankings().fetch_world_ranking(500, 7); },
         "/v1/rankings/world?mode=DODGE&limit=100&offset=7"},
        {[](OnlineService& o) { return o.rankings().fetch_country_ranking(-3, -1); },
         "/v1/rankings/country?mode=DODGE&country=K%20R%2F&limit=1&offset=0"},
        {[](OnlineService& o) { return o.rankings().fetch_country_ranking(101, 0); },
         "/v1/rankings/country?mode=DODGE&country=K%20R%2F&limit=100&offset=0"},
        {[](OnlineService& o) { return o.rankings().search_public_profiles("a", 0); },
         "/v1/social/profiles/search?q=a&mode=DODGE&limit=1"},
        {[](OnlineService& o) { return o.rankings().search_public_profiles("a", 21); },
         "/v1/social/profiles/search?q=a&mode=DODGE&limit=20"},
        {[](OnlineService& o) { return o.rankings().fetch_supporters_hall(0, -9); },
         "/v1/supporters?mode=DODGE&limit=1&offset=0"},
        {[](OnlineService& o) { return o.rankings().fetch_supporters_hall(51, 4); },
         "/v1/supporters?mode=DODGE&limit=50&offset=4"},
    };
    for (const auto& [call, target] : table) {
        h_.server.clear_requests();
        // The reply is ignored on purpose: this test sets no routes, and what it checks is the
        // target that reached the server.
        h_.run(call(online()));
        EXPECT_EQ(only_request().target, target);
    }
}

// These calls are answered by the client itself, and the status tells the kinds apart: 400 for an
// unusable mode or id, 503 for a call stopped by a runtime switch, and 0 for polling an ad session
// without an id. Mode codes are matched by case, so "up" is refused although "UP" is a known
// event.
TEST_F(OnlineCallsTest, LocalRefusalsSendNothing) {
    struct Refusal {
        const char* name;
        Json operations;
        Call call;
        int status;
        const char* error;
    };
    // The last three rows fix the order in which the switches are reported. With ads off and
    // maintenance on, the error is maintenance_mode; with maintenance on and an update required,
    // it is client_update_required. Changing that order in the client would show players a
    // different reason.
    const std::vector<Refusal> table = {
        {"unsupported mode", Json::object(),
         [](OnlineService& o) { return o.live_ops().fetch_home_state_for_mode("LAUNCH"); }, 400,
         "unsupported_mode"},
        {"lower-case mode", Json::object(),
         [](OnlineService& o) { return o.live_ops().fetch_home_state_for_mode("up"); }, 400,
         "unsupported_mode"},
        {"announcement", Json::object(),
         [](OnlineService& o) { return o.live_ops().mark_announcement_seen(""); }, 400,
         "announcement_not_found"},
        {"mail", Json::object(),
         [](OnlineService& o) { return o.live_ops().claim_reward_mail(""); }, 400,
         "mail_not_found"},
        {"ad session poll", Json::object(),
         [](OnlineService& o) { return o.live_ops().fetch_ad_reward_session(""); }, 0,
         "ad_reward_session_not_found"},
        {"ads paused", Json{{"adsEnabled", false}},
         [](OnlineService& o) {
             return o.live_ops().create_ad_reward_session("QUICK_START", "UP");
         },
         503, "ads_paused"},
        {"maintenance", Json{{"adsEnabled", false}, {"maintenanceMode", true}},
         [](OnlineService& o) {
             return o.live_ops().create_ad_reward_session("QUICK_START", "UP");
         },
         503, "maintenance_mode"},
        {"update required", Json{{"maintenanceMode", true}, {"updateRequired", true}},
         [](OnlineService& o) {
             return o.live_ops().create_ad_reward_session("QUICK_START", "UP");
         },
         503, "client_update_required"},
    };
    for (const Refusal& row : table) {
        SCOPED_TRACE(row.name);
        // The switches live in the shared service, so they are put back to their defaults before
        // this row's are applied. Otherwise a row could be refused because of a switch set by the
        // row before it.
        online().runtime_controls() = RuntimeControls();
        online().runtime_controls().apply(row.operations);
        const Response reply = h_.run(row.call(online()));
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.status, row.status);
        EXPECT_EQ(reply.error, row.error);
        EXPECT_FALSE(reply.has_data());
        // The log is not cleared between rows, so this counts requests since SetUp. One leaked
        // request fails its own row and the rows after it; the first failing trace names the
        // culprit.
        EXPECT_EQ(h_.server.request_count(), 0u);
    }
}

// An empty id would name the collection endpoint instead of one item, so it never leaves.
TEST_F(OnlineCallsTest, EmptyIdsAreNeverSentAsAnotherEndpoint) {
    // These calls share one general refusal, invalid_request_path, unlike the announcement and
    // mail calls, which have errors of their own for an empty id. fetch_public_profile is not
    // listed: called without an id, it asks for the player's own profile.
    const std::vector<Call> calls = {
        [](OnlineService& o) { return o.rankings().update_rank_showcase("", "hi", std::nullopt); },
        [](OnlineService& o) { return o.rankings().resolve_rank_showcase_link(""); },
        [](OnlineService& o) { return o.rankings().report_rank_showcase("", "other"); },
        [](OnlineService& o) { return o.rankings().resolve_public_profile_link(""); },
        [](OnlineService& o) { return o.rankings().report_public_profile("", "other"); },
        [](OnlineService& o) { return o.rankings().send_profile_reaction("", "NICE"); },
    };
    for (const Call& call : calls) {
        const Response reply = h_.run(call(online()));
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.error, "invalid_request_path");
    }
    EXPECT_EQ(h_.server.request_count(), 0u);
}

// A home reply for the active event is spread over several parts: the whole reply is kept,
// "operations" sets the runtime switches and "profile" updates the identity in memory and on disk.
// A fetch for a named other event hands back its reply without any of this.
TEST_F(OnlineCallsTest, HomeStateIsKeptAndFeedsSwitchesAndIdentity) {
    h_.server.route(
        "GET", "/v1/home",
        GameServerFixture::json_value(200, Json{{"modeCode", "DODGE"},
                                                {"operations", {{"officialRunsEnabled", false}}},
                                                {"profile",
                                                 {{"publicProfileId", "pub-9"},
                                                  {"nickname", "Vector"},
                                                  {"accountRole", "official"},
                                                  {"officialBadgeCode", "STAFF"}}}}));
    const Response reply = h_.run(online().live_ops().fetch_home_state());
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(online().last_home_state()["modeCode"], "DODGE");
    // No request is needed for this answer: the officialRunsEnabled switch from the reply is
    // already enough to block an official run.
    EXPECT_EQ(online().runs().can_start_official_run().error, "official_runs_paused");
    EXPECT_EQ(online().nickname(), "Vector");
    // The server sent "official" in lower case; the client stores the role in upper case, so
    // comparisons elsewhere must use that form.
    EXPECT_EQ(online().account_role(), "OFFICIAL");
    EXPECT_EQ(online().official_badge_code(), "STAFF");
    EXPECT_EQ(online().identity().active().public_profile_id, "pub-9");
    EXPECT_EQ(online().country_code(), "K R/");  // absent in the profile: kept

    engine::ConfigFile file;
    // Loading the file into a fresh ConfigFile shows that the new nickname was written to disk and
    // not just changed in memory. Both sections must carry it.
    ASSERT_TRUE(file.load(h_.user_file(DeviceIdentity::FILE_NAME)).ok);
    EXPECT_EQ(file.get_string("online_identity", "nickname"), "Vector");
    EXPECT_EQ(file.get_string("official_identity", "nickname"), "Vector");

    // Another event's home state changes nothing of the client's state.
    h_.server.route("GET", "/v1/home",
                    GameServerFixture::json_value(
                        200, Json{{"modeCode", "UP"}, {"profile", {{"nickname", "Other"}}}}));
    // The ASSERT matters: had the call been refused or failed, the unchanged state checked below
    // would prove nothing.
    ASSERT_TRUE(h_.run(online().live_ops().fetch_home_state_for_mode("UP")).ok);
    EXPECT_EQ(online().last_home_state()["modeCode"], "DODGE");
    EXPECT_EQ(online().nickname(), "Vector");
}

// The active event can change while a home request is still under way. Its reply must then be
// dropped whole: no state, switch or nickname is taken from a success, and a failure's own status
// and error are not reported either. The caller gets stale_mode_response with status 0 in all four
// rows.
TEST_F(OnlineCallsTest, AHomeReplyForAnEventLeftBehindIsDroppedWhetherItSucceededOrFailed) {
    struct LateReply {
        const char* name;
        GameServerFixture::Reply reply;
    };
    // The "ok" row carries a switch and a nickname that differ from the current ones, so applying
    // the late reply would show in the checks at the end.
    const std::vector<LateReply> table = {
        {"ok", GameServerFixture::json_value(200, Json{{"operations", {{"adsEnabled", false}}},
                                                       {"profile", {{"nickname", "Late"}}}})},
        {"server error", GameServerFixture::error(503, "maintenance")},
        {"refused", GameServerFixture::error(403, "forbidden")},
        {"unreachable", GameServerFixture::close_without_reply()},
    };
    for (const LateReply& row : table) {
        SCOPED_TRACE(row.name);
        // The row before left SKI_JUMP active, so DODGE has to be set again for the later switch
        // to be a real change.
        online().set_active_mode("DODGE");
        h_.server.clear_requests();
        // The fixture holds only the first held reply, so each row waits on its own gate.
        std::promise<void> gate;
        // The handler is a copyable callable, so it needs a shared_future; a plain future can only
        // be moved. The gate and the reply are captured by value, since the handler is kept by the
        // server.
        std::shared_future<void> opened = gate.get_future().share();
        h_.server.route("GET", "/v1/home", [opened, reply = row.reply](const auto&) {
            // The wait is bounded, so a gate that stays closed delays the reply by five seconds at
            // most instead of holding the handler for good.
            opened.wait_for(std::chrono::seconds(5));
            return reply;
        });
        std::optional<Response> out;
        // The call is spawned rather than passed to h_.run, which returns only with the finished
        // reply and would leave no moment to switch events in between. The task writes its result
        // into out, and the frames pumped below move it along.
        h_.tree->spawn(engine::task_from([&]() -> engine::Task<void> {
            out = co_await online().live_ops().fetch_home_state();
        }));
        // The switch must wait until the server has the request. Switching earlier could let the
        // call start under the new event, and then its reply would not be stale.
        ASSERT_TRUE(
            test::pump_until([&] { h_.frame(); }, [&] { return h_.server.request_count() == 1; }));
        // Switch first, then open the gate. In the other order the reply could arrive while DODGE
        // is still active and be accepted.
        online().set_active_mode("SKI_JUMP");
        gate.set_value();
        ASSERT_TRUE(test::pump_until([&] { h_.frame(); }, [&] { return out.has_value(); }));

        EXPECT_FALSE(out->ok);
        EXPECT_EQ(out->status, 0);
        EXPECT_EQ(out->error, "stale_mode_response");
        // No home reply has been accepted in this test, so the kept state must still be empty, and
        // the nickname must still be the "Ace" from registration.
        EXPECT_TRUE(online().last_home_state().empty());
        EXPECT_EQ(online().nickname(), "Ace");
        // An empty error means ads are still allowed, so neither adsEnabled=false from the "ok"
        // row nor the failed replies touched the switches.
        EXPECT_EQ(online().get_runtime_operation_error("ads"), "");
    }
}

TEST_F(OnlineCallsTest, RankedProfileUpdateTakesTheReplysValues) {
    h_.server.route("PUT", "/v1/profile/ranked",
                    GameServerFixture::json_value(200, Json{{"nickname", "Server Name"}}));
    // Cleared first because a successful reply that does not mention rankedProfileComplete is
    // taken to mean true; without this the check below could pass on an old value.
    online().identity().active().ranked_profile_complete = false;
    ASSERT_TRUE(h_.run(online().rankings().update_ranked_profile("Mine", "jp")).ok);
    EXPECT_EQ(online().nickname(), "Server Name");
    // The call itself sent "JP", yet the local code does not change: values come from the reply,
    // and a key it leaves out keeps the current one.
    EXPECT_EQ(online().country_code(), "K R/");  // the reply named none
    EXPECT_TRUE(online().identity().active().ranked_profile_complete);

    // Here the reply does name the country and gives an explicit false, which wins over the
    // default of true. It names no nickname, so "Server Name" stays, as the last check confirms.
    h_.server.route("PUT", "/v1/profile/ranked",
                    GameServerFixture::json_value(
                        200, Json{{"countryCode", "JP"}, {"rankedProfileComplete", false}}));
    ASSERT_TRUE(h_.run(online().rankings().update_ranked_profile("Mine", "jp")).ok);
    EXPECT_EQ(online().country_code(), "JP");
    EXPECT_FALSE(online().identity().active().ranked_profile_complete);

    h_.server.route("PUT", "/v1/profile/ranked", GameServerFixture::error(409, "nickname_taken"));
    const Response refused = h_.run(online().rankings().update_ranked_profile("Taken", "KR"));
    EXPECT_EQ(refused.error, "nickname_taken");
    EXPECT_EQ(online().nickname(), "Server Name");
}

// A success that is not the documented reply saves nothing and is no success: neither the
// ranked profile nor the public profile and reaction writes take it.
TEST_F(OnlineCallsTest, WritesRefuseASuccessThatIsNotTheirDocumentedReply) {
    // All of these arrive with status 200, so the status alone cannot tell them from a saved
    // profile. They range from text that is not JSON to valid JSON of the wrong shape, such as an
    // array whose element has a nickname, or an object without the expected keys.
    const std::vector<std::pair<const char*, GameServerFixture::Reply>> bodies = {
        {"html", GameServerFixture::json(200, "<html>saved</html>")},
        {"not json", GameServerFixture::not_json(200)},
        {"empty body", GameServerFixture::json(200, "")},
        {"empty object", GameServerFixture::json(200, "{}")},
        {"array", GameServerFixture::json(200, "[{\"nickname\": \"A\"}]")},
        {"other keys", GameServerFixture::json_value(200, Json{{"status", "ok"}})},
    };
    // Starting from false makes a wrongly accepted reply visible, since an accepted update without
    // the flag would set it to true.
    online().identity().active().ranked_profile_complete = false;
    for (const auto& [name, body] : bodies) {
        SCOPED_TRACE(name);
        for (const auto& [method, path] :
             {std::pair{"PUT", "/v1/profile/ranked"}, std::pair{"PUT", "/v1/social/profile"},
              std::pair{"POST", "/v1/social/profiles/p1/reactions"}}) {
            h_.server.route(method, path, body);
        }
        const Response saved = h_.run(online().rankings().update_ranked_profile("Mine", "jp"));
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.error, Response::MALFORMED_SERVER_RESULT);
        // The result counts as temporary because the client cannot tell whether the write was
        // stored; callers see a failure that may pass, not a final refusal.
        EXPECT_TRUE(saved.is_temporary_failure());
        EXPECT_FALSE(online().identity().active().ranked_profile_complete);
        EXPECT_EQ(online().nickname(), "Ace");
        EXPECT_EQ(h_.run(online().rankings().update_public_profile("hi", "")).error,
                  Response::MALFORMED_SERVER_RESULT);
        EXPECT_EQ(h_.run(online().rankings().send_profile_reaction("p1", "NICE")).error,
                  Response::MALFORMED_SERVER_RESULT);
    }
}

// A success replaces both flags, while a failure leaves them alone. The flags are first set to
// true so that the following steps can tell "kept" from "reset".
TEST_F(OnlineCallsTest, AccountConnectionsSetTheGoogleFlagsOnlyOnSuccess) {
    h_.server.route(
        "GET", "/v1/account/connections",
        GameServerFixture::json_value(200, Json{{"google", true}, {"googleAvailable", true}}));
    ASSERT_TRUE(h_.run(online().accounts().fetch_account_connections()).ok);
    EXPECT_TRUE(online().google_account_linked());
    EXPECT_TRUE(online().google_account_available());
    h_.server.route("GET", "/v1/account/connections", GameServerFixture::error(503, "busy"));
    EXPECT_FALSE(h_.run(online().accounts().fetch_account_connections()).ok);
    EXPECT_TRUE(online().google_account_linked());
    // Only a JSON true counts. The string "yes" reads as false, and the missing googleAvailable
    // also reads as false instead of keeping its earlier true.
    h_.server.route("GET", "/v1/account/connections",
                    GameServerFixture::json_value(200, Json{{"google", "yes"}}));
    ASSERT_TRUE(h_.run(online().accounts().fetch_account_connections()).ok);
    EXPECT_FALSE(online().google_account_linked());
    EXPECT_FALSE(online().google_account_available());
}

// Unlike the profile writes, the claim calls accept an empty object as success, so a claim that
// grants nothing is not reported as an error. A refusal still passes the server's error code on.
TEST_F(OnlineCallsTest, ClaimsWithoutARewardStillSucceed) {
    for (const char* path : {"/v1/attendance/claim", "/v1/coupons/redeem"}) {
        h_.server.route("POST", path, GameServerFixture::ok_json("{}"));
    }
    // {id} in a route pattern stands for one path segment, so this route answers the claim for
    // "mail-1".
    h_.server.route("POST", "/v1/reward-mails/{id}/claim", GameServerFixture::ok_json("{}"));
    EXPECT_TRUE(h_.run(online().live_ops().claim_attendance()).ok);
    EXPECT_TRUE(h_.run(online().live_ops().redeem_coupon("CODE")).ok);
    EXPECT_TRUE(h_.run(online().live_ops().claim_reward_mail("mail-1")).ok);
    h_.server.route("POST", "/v1/attendance/claim",
                    GameServerFixture::error(409, "attendance_already_claimed"));
    EXPECT_EQ(h_.run(online().live_ops().claim_attendance()).error, "attendance_already_claimed");
}

TEST_F(OnlineCallsTest, LinkDataIsHandedOnOnlyForAnHttpsAddressOfTheNamedHost) {
    struct Link {
        const char* name;
        // Json rather than a string, so that a row can send an object where an address is
        // expected.
        Json url;
        const char* hostname;
        const char* answered_host;  // null: refused
    };
    // Any user-info is refused, even before the right host, because the text ahead of @ can look
    // like a host. Non-ASCII hosts are refused even when both fields agree, and punycode is not
    // converted for the comparison. The scheme must be lower-case https. The NUL row passes its
    // length, 35 (21 bytes up to the slash, the NUL, then 13), since a plain literal would end at
    // the NUL and look like a good address.
    const std::vector<Link> table = {
        {"plain https", "https://good.example/path?q=1#top", "good.example", "good.example"},
        {"port and upper-case host", "https://Good.Example:8443/", "GOOD.example", "good.example"},
        {"punycode named as such", "https://xn--80ak6aa92e.example/", "xn--80ak6aa92e.example",
         "xn--80ak6aa92e.example"},
        {"script", "javascript:alert(1)", "good.example", nullptr},
        {"script hiding a host", "javascript://good.example/%0aalert(1)", "good.example", nullptr},
        {"plain http", "http://good.example/", "good.example", nullptr},
        {"upper-case scheme", "HTTPS://good.example/", "good.example", nullptr},
        {"user-info naming the good host", "https://good.example@evil.example/", "good.example",
         nullptr},
        {"user-info with a password", "https://good.example:pw@evil.example/", "evil.example",
         nullptr},
        {"user-info naming the real host", "https://x@good.example/", "good.example", nullptr},
        {"another host", "https://evil.example/", "good.example", nullptr},
        {"a host beneath the named one", "https://good.example.evil.example/", "good.example",
         nullptr},
        {"backslash trick", "https://evil.example\\.good.example/", "good.example", nullptr},
        {"unicode host", "https://\xd0\xb0pple.example/", "\xd0\xb0pple.example", nullptr},
        {"unicode host named as punycode", "https://\xd0\xb0pple.example/", "xn--pple-43d.example",
         nullptr},
        {"punycode named in unicode", "https://xn--pple-43d.example/", "\xd0\xb0pple.example",
         nullptr},
        {"percent-encoded host", "https://%67ood.example/", "good.example", nullptr},
        {"no host", "https:///path", "", nullptr},
        {"empty address", "", "", nullptr},
        {"empty hostname", "https://good.example/", "", nullptr},
        {"leading space", " https://good.example/", "good.example", nullptr},
        {"inner space", "https://good.example/a b", "good.example", nullptr},
        {"tab", "https://good.example/\t", "good.example", nullptr},
        {"line feed", "https://good.example/\n", "good.example", nullptr},
        {"nul byte", std::string("https://good.example/\0.evil.example", 35), "good.example",
         nullptr},
        {"trailing dot", "https://good.example./", "good.example", nullptr},
        {"not a string", Json{{"href", "https://good.example/"}}, "good.example", nullptr},
    };
    // Both link calls must keep the same rules and differ in path and error code, so the whole
    // link table is run against each of them.
    struct Resolver {
        const char* pattern;
        std::function<engine::Task<Response>(OnlineService&)> call;
        const char* unavailable;
    };
    const std::vector<Resolver> resolvers = {
        {"/v1/rank-showcases/{id}/link",
         [](OnlineService& o) { return o.rankings().resolve_rank_showcase_link("s1"); },
         "showcase_link_unavailable"},
        {"/v1/social/profiles/{id}/link",
         [](OnlineService& o) { return o.rankings().resolve_public_profile_link("p1"); },
         "profile_link_unavailable"},
    };
    for (const Resolver& resolver : resolvers) {
        for (const Link& row : table) {
            SCOPED_TRACE(std::string(resolver.pattern) + ": " + row.name);
            const Json data = Json{{"externalUrl", row.url}, {"hostname", row.hostname}};
            h_.server.route("GET", resolver.pattern, GameServerFixture::json_value(200, data));
            const Response reply = h_.run(resolver.call(online()));
            // The server answered 200, but the client refuses the data: status 0 marks a decision
            // made locally, and the reply carries no data, so a caller cannot open the address by
            // mistake.
            if (row.answered_host == nullptr) {
                EXPECT_FALSE(reply.ok);
                EXPECT_EQ(reply.status, 0);
                EXPECT_EQ(reply.error, resolver.unavailable);
                EXPECT_FALSE(reply.has_data());
            } else {
                ASSERT_TRUE(reply.ok) << reply.error;
                // The address is handed on exactly as received, while the hostname is the
                // normalised lower-case form and not the server's spelling.
                EXPECT_EQ(reply.data["externalUrl"], row.url);
                EXPECT_EQ(reply.data["hostname"], row.answered_host);
            }
        }
        // A failed reply keeps the server's own answer.
        h_.server.route("GET", resolver.pattern, GameServerFixture::error(404, "link_not_found"));
        const Response missing = h_.run(resolver.call(online()));
        // A real server failure keeps its status, here 404, so callers can tell a missing link
        // from one the client refused, which has status 0.
        EXPECT_EQ(missing.status, 404);
        EXPECT_EQ(missing.error, "link_not_found");
    }
}

}  // namespace
}  // namespace zenvar
