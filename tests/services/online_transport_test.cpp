/*
 * Runs the online service against a loopback game server and checks what a request turns into: the
 * response record, the headers on the wire, the chosen server address and the identity exchanges
 * behind an authorized call. Most tests script routes on the harness's server, drive one service
 * call to its end with run(), then compare the returned Response with the requests the server
 * recorded. Tests with overlapping or cancelled callers spawn tasks on the harness tree and pump
 * frames themselves, since run() waits for the single task it is given. The address and
 * header-order tests call ServerAddress and ServerTransport directly and send nothing.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/strings.h"
#include "engine/io/project_settings.h"
#include "engine/net/url_path.h"
#include "engine/platform/os_info.h"
#include "src/services/online_service.h"
#include "src/services/server_transport.h"
#include "tests/services/online_test_harness.h"

namespace zenvar {
namespace {

using engine::HttpMethod;
using engine::Json;
using test::GameServerFixture;
using test::OnlineHarness;

// Each row pairs a scripted reply with the response it must become. No identity routes are set up,
// because http_request, unlike authorized_request, goes out here without registering first.
TEST(OnlineTransport, MapsEveryOutcomeToTheResponseRecord) {
    OnlineHarness h;
    OnlineService& online = h.start();
    struct Case {
        const char* name;
        GameServerFixture::Reply reply;
        bool ok;
        // The HTTP status as it arrived, or 0 when the connection ended before one came.
        int status;
        // The server's own error.code when the body has one, otherwise "http_" plus the status, or
        // "transport_" plus libcurl's result number when the reply never came whole.
        std::string error;
        // False only for the transport failures. A complete reply whose body is empty, not JSON or
        // not an object still has data, namely an empty object, so callers can look up keys
        // without checking the body's shape.
        bool has_data;
        Json data;
        // True where repeating the request may help: the 502, the 503 and the broken connections.
        // The 404 and 409 rows are final answers.
        bool temporary;
    };
    const std::vector<Case> cases = {
        {"object",
         GameServerFixture::ok_json(R"({"a":1})"),
         true,
         200,
         "",
         true,
         {{"a", 1}},
         false},
        {"empty body", GameServerFixture::empty(200), true, 200, "", true, Json::object(), false},
        {"not json", GameServerFixture::not_json(200), true, 200, "", true, Json::object(), false},
        {"array", GameServerFixture::ok_json("[1,2]"), true, 200, "", true, Json::object(), false},
        {"coded 404",
         GameServerFixture::error(404, "mail_not_found"),
         false,
         404,
         "mail_not_found",
         true,
         {{"error", {{"code", "mail_not_found"}}}},
         false},
        {"bare 404", GameServerFixture::empty(404), false, 404, "http_404", true, Json::object(),
         false},
        {"error without code",
         GameServerFixture::ok_json(R"({"error":"nope"})"),
         true,
         200,
         "",
         true,
         {{"error", "nope"}},
         false},
        {"coded 409",
         GameServerFixture::error(409, "run_already_submitted"),
         false,
         409,
         "run_already_submitted",
         true,
         {{"error", {{"code", "run_already_submitted"}}}},
         false},
        {"html 502", GameServerFixture::not_json(502), false, 502, "http_502", true, Json::object(),
         true},
        {"coded 503",
         GameServerFixture::error(503, "maintenance_mode"),
         false,
         503,
         "maintenance_mode",
         true,
         {{"error", {{"code", "maintenance_mode"}}}},
         true},
        // libcurl: 52 is "the server sent nothing".
        {"closed", GameServerFixture::close_without_reply(), false, 0, "transport_52", false,
         nullptr, true},
        // 18: the body ended early. A status had arrived, yet the reply never came whole, so
        // it is worth trying again rather than a refusal.
        {"cut off", GameServerFixture::drop(), false, 200, "transport_18", false, nullptr, true},
    };
    for (const Case& c : cases) {
        // The route is set again for each row, so one running service meets all the replies in
        // turn.
        h.server.route("GET", "/v1/outcome", c.reply);
        const Response r = h.run(online.http_request(HttpMethod::Get, "/v1/outcome", {}, false));
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.has_data(), c.has_data) << c.name;
        if (c.has_data) {
            EXPECT_EQ(r.data, c.data) << c.name;
        }
        EXPECT_EQ(r.is_temporary_failure(), c.temporary) << c.name;
        // Refusal and temporary failure split the failures between them. The coded 404 is not ok
        // and not temporary, so it is a refusal; the html 502 is temporary, so it is not; a 200 is
        // neither.
        EXPECT_EQ(r.is_refusal(), !c.ok && !c.temporary) << c.name;
        // Without data the JSON form leaves the key out altogether instead of writing a null.
        EXPECT_EQ(r.to_json().contains("data"), c.has_data) << c.name;
    }
}

// The client is built with default options, without the loopback exception that the harness
// switches on, so the plain http address is turned down before a connection is tried. The client's
// reason must reach the caller unchanged as the error, with status 0.
TEST(OnlineTransport, ARequestThatCannotStartNamesTheClientsReason) {
    engine::HttpClient https_only;
    engine::OsInfo os;
    os.os_name = "Linux";
    ServerTransport transport(https_only, os, {"http://127.0.0.1:1", "", ""});
    engine::ManualClock clock;
    engine::SceneTree tree(clock);
    std::optional<Response> reply;
    // No frame is stepped between this spawn and the assertion below, so the refusal has to arrive
    // while spawn itself runs the task.
    tree.spawn(engine::task_from([&]() -> engine::Task<void> {
        reply = co_await transport.request(HttpMethod::Get, "/v1/x", Json::object(), "");
    }));
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(reply->ok);
    EXPECT_EQ(reply->status, 0);
    EXPECT_EQ(reply->error, "url_scheme_not_allowed");
    EXPECT_FALSE(reply->has_data());
}

TEST(OnlineTransport, SendsTheHeadersInOrderAndABodyOnlyWithoutGet) {
    OnlineHarness h;
    OnlineService& online = h.start();
    h.route_identity("tok-abc");
    h.server.route("GET", "/v1/thing", GameServerFixture::ok_json());
    h.server.route("DELETE", "/v1/thing", GameServerFixture::ok_json());

    // The first authorized call registers and so obtains tok-abc; the second reuses it. The JSON
    // given to this GET must be dropped, which the empty body and the missing Content-Type show
    // below.
    h.run(online.authorized_request(HttpMethod::Get, "/v1/thing", {{"ignored", true}}));
    h.run(online.authorized_request(HttpMethod::Delete, "/v1/thing",
                                    {{"confirmation", "DELETE_ACCOUNT"}}));
    // The fixture's server keeps headers sorted by name, so the wire shows which were sent; the
    // order is the transport's (checked below).
    const auto names = [](const GameServerFixture::Request& r, std::vector<std::string> wanted) {
        // Keeps only the wanted headers and writes them in the wanted spelling. Names are compared
        // without regard to case, and headers that the HTTP library adds by itself do not disturb
        // the exact comparison.
        std::set<std::string> found;
        for (const auto& [name, value] : r.headers) {
            for (const auto& w : wanted) {
                if (engine::to_lower_ascii(name) == engine::to_lower_ascii(w)) {
                    found.insert(w + ": " + value);
                }
            }
        }
        return found;
    };
    const std::vector<std::string> ours = {"Accept", "X-Zenvar-Platform", "X-Zenvar-Client-Build",
                                           "Content-Type", "Authorization"};
    const auto get = h.requests_to("GET", "/v1/thing");
    // The count is asserted, not just expected, because the next lines index the first element.
    ASSERT_EQ(get.size(), 1u);
    EXPECT_EQ(
        names(get[0], ours),
        (std::set<std::string>{"Accept: application/json", "X-Zenvar-Platform: linux",
                               "X-Zenvar-Client-Build: 0.2.0", "Authorization: Bearer tok-abc"}));
    EXPECT_EQ(get[0].body, "");
    const auto del = h.requests_to("DELETE", "/v1/thing");
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ(
        names(del[0], ours),
        (std::set<std::string>{"Accept: application/json", "X-Zenvar-Platform: linux",
                               "X-Zenvar-Client-Build: 0.2.0", "Content-Type: application/json",
                               "Authorization: Bearer tok-abc"}));
    EXPECT_EQ(del[0].body, R"({"confirmation":"DELETE_ACCOUNT"})");
    // The registration carries no token and sends an empty object as "{}" where needed.
    const auto registration = h.requests_to("POST", "/v1/auth/anonymous");
    ASSERT_EQ(registration.size(), 1u);
    EXPECT_FALSE(registration[0].header("Authorization").has_value());
}

// Calls headers_for directly, since the order cannot be seen in the requests the fixture records.
// The headers are compared as a sequence, so a swapped pair fails as surely as a missing one.
TEST(OnlineTransport, TheOrderOfTheServerHeadersIsFixed) {
    engine::HttpClient client;
    engine::OsInfo os;
    os.os_name = "Android";
    ServerTransport transport(client, os, {"https://game.example", "", ""});
    const engine::HttpHeaders post = {{"Accept", "application/json"},
                                      {"X-Zenvar-Platform", "android"},
                                      {"X-Zenvar-Client-Build", "0.2.0"},
                                      {"Content-Type", "application/json"},
                                      {"Authorization", "Bearer t"}};
    EXPECT_EQ(transport.headers_for(HttpMethod::Post, "t"), post);
    // The first three entries are those sent with every method. GET drops Content-Type and the
    // empty token drops Authorization, so five headers become three.
    const engine::HttpHeaders get(post.begin(), post.begin() + 3);
    EXPECT_EQ(transport.headers_for(HttpMethod::Get, ""), get);
}

// Each row writes one setting for one kind of build and states either the cleaned address or the
// error code with its warning.
TEST(OnlineTransport, ChoosesTheServerAddressOfEachKindOfBuild) {
    struct Case {
        const char* name;
        // Also decides the test feature and the debug flag, which are set to the opposite below.
        bool production;
        bool android;
        const char* key;
        const char* value;
        // Compared only in rows without an error; elsewhere the empty string is just a filler.
        const char* url;
        const char* error;
        bool plain_http = false;   // the game's HTTP client may speak plain http
        const char* warning = "";  // a second warning of the same code, by its key below
    };
    const Case cases[] = {
        {"production", true, false, "online/production_server_base_url", " https://a.example/ ",
         "https://a.example", ""},
        {"production prefix only", true, false, "online/production_server_base_url", "https://", "",
         "production_server_not_configured"},
        {"production over http", true, false, "online/production_server_base_url",
         "http://a.example", "", "production_server_not_configured"},
        {"android test", false, true, "online/android_test_server_base_url", "https://t.example",
         "https://t.example", ""},
        {"android test over http", false, true, "online/android_test_server_base_url",
         "http://t.example", "", "android_test_server_not_configured"},
        {"android test missing", false, true, "online/android_test_server_base_url", "", "",
         "android_test_server_not_configured"},
        {"development slashes", false, false, "online/server_base_url", "http://localhost:8787//",
         "http://localhost:8787", "", true},
        {"development over plain http to ::1", false, false, "online/server_base_url",
         "http://[::1]:8787", "http://[::1]:8787", "", true},
        {"development over plain http to another machine", false, false, "online/server_base_url",
         "http://dev:8787", "", "development_server_not_configured", false, "plain"},
        {"plain http whose host only looks like loopback", false, false, "online/server_base_url",
         "http://127.0.0.1@dev.example:8787", "", "development_server_not_configured", false,
         "plain"},
        {"development over https", false, false, "online/server_base_url", "https://dev",
         "https://dev", ""},
        {"development scheme", false, false, "online/server_base_url", "ftp://dev", "",
         "development_server_not_configured"},
    };
    const std::map<std::string, std::string> warnings = {
        {"production_server_not_configured",
         "OnlineService [production_server_not_configured]: set an HTTPS "
         "online/production_server_base_url before release."},
        {"android_test_server_not_configured",
         "OnlineService [android_test_server_not_configured]: set an HTTPS "
         "online/android_test_server_base_url for test APKs."},
        {"development_server_not_configured",
         "OnlineService [development_server_not_configured]: server URL must use http:// or "
         "https://."},
        {"plain",
         "OnlineService [development_server_not_configured]: plain http:// is only for a server "
         "on this machine (127.0.0.1, ::1, localhost); use https://."},
    };
    // Settings are built afresh for each row, so a value from an earlier row cannot leak into the
    // next choice.
    for (const Case& c : cases) {
        engine::ProjectSettings settings;
        settings.set_feature("production", c.production);
        settings.set_feature("test", !c.production);
        settings.set_debug_build(!c.production);
        settings.set(c.key, c.value);
        engine::OsInfo os;
        os.os_name = c.android ? "Android" : "Linux";
        const ServerAddress address = ServerAddress::choose(settings, os);
        EXPECT_EQ(address.configuration_error_code, c.error) << c.name;
        EXPECT_EQ(address.uses_plain_http(), c.plain_http) << c.name;
        if (std::string(c.error).empty()) {
            EXPECT_EQ(address.base_url, c.url) << c.name;
            EXPECT_TRUE(address.requests_enabled()) << c.name;
        } else {
            EXPECT_FALSE(address.requests_enabled()) << c.name;
            // A row's own warning key wins over its error code. Plain http to another machine
            // shares its code with the wrong-scheme row but has a different text, so it is looked
            // up under "plain".
            EXPECT_EQ(address.warning, warnings.at(*c.warning ? c.warning : c.error)) << c.name;
        }
    }
    // With no address set at all, a development build falls back to port 8787 on the loopback
    // address, over plain http.
    engine::ProjectSettings development;
    development.set_feature("production", false);
    const ServerAddress fallback = ServerAddress::choose(development, engine::OsInfo{});
    EXPECT_EQ(fallback.base_url, "http://127.0.0.1:8787");
    EXPECT_TRUE(fallback.uses_plain_http());
}

TEST(OnlineTransport, AMisconfiguredBuildWarnsOnceAndSendsNothing) {
    OnlineHarness h;
    h.settings.set("online/server_base_url", "localhost:8787");
    OnlineService& online = h.start();
    EXPECT_FALSE(online.requests_enabled());
    EXPECT_EQ(online.configuration_issues(),
              std::vector<std::string>{"development_server_not_configured"});
    EXPECT_TRUE(
        h.logged("OnlineService [development_server_not_configured]: server URL must use "
                 "http:// or https://."));
    // The call still completes, with the configuration code as its error, so callers need no
    // separate path for a misconfigured build. The count of zero below shows that not even a
    // registration was tried.
    const Response r = h.run(online.authorized_request(HttpMethod::Get, "/v1/home"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.error, "development_server_not_configured");
    EXPECT_EQ(h.server.request_count(), 0u);
    // Clearing the log leaves only the lines of the second start. The harness resets the logger's
    // warn-once memory in its constructor but not in start(), so the new service must stay silent
    // about the same problem.
    h.logs.clear();
    h.restart();
    EXPECT_FALSE(h.logged("development_server_not_configured"));
}

// The whole repair path: registration gives token-1, the first GET is answered 401, the refresh
// gives token-2, and the repeated GET succeeds. The caller sees only the final reply.
TEST(OnlineTransport, RepairsAnExpiredTokenOnceAndRepeatsOnce) {
    OnlineHarness h;
    OnlineService& online = h.start();
    h.route_identity("token-1", "secret-1", "token-2");
    h.server.route_sequence("GET", "/v1/thing",
                            {GameServerFixture::error(401, "token_expired"),
                             GameServerFixture::ok_json(R"({"done":true})")});
    const Response r = h.run(online.authorized_request(HttpMethod::Get, "/v1/thing"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.data, (Json{{"done", true}}));
    const auto things = h.requests_to("GET", "/v1/thing");
    ASSERT_EQ(things.size(), 2u);
    EXPECT_EQ(things[0].header("Authorization"), "Bearer token-1");
    EXPECT_EQ(things[1].header("Authorization"), "Bearer token-2");
    const auto refreshes = h.requests_to("POST", "/v1/auth/refresh");
    ASSERT_EQ(refreshes.size(), 1u);
    // The refresh proves who is asking with the installation id and the device secret from the
    // registration. The expired token is not sent along, as the missing Authorization header
    // shows.
    EXPECT_EQ(refreshes[0].body_json(),
              (Json{{"installationId", online.installation_id()}, {"deviceSecret", "secret-1"}}));
    EXPECT_FALSE(refreshes[0].header("Authorization").has_value());
}

TEST(OnlineTransport, ASecond401IsReturnedWithoutAnotherRefresh) {
    OnlineHarness h;
    OnlineService& online = h.start();
    h.route_identity();
    // A plain route keeps giving the same reply, so the repeat after the refresh fails too. Two
    // GETs and one refresh are the upper bound; without it a server that always answers 401 would
    // keep the client looping.
    h.server.route("GET", "/v1/thing", GameServerFixture::error(401, "token_expired"));
    const Response r = h.run(online.authorized_request(HttpMethod::Get, "/v1/thing"));
    EXPECT_EQ(r.status, 401);
    EXPECT_EQ(r.error, "token_expired");
    EXPECT_EQ(h.requests_to("GET", "/v1/thing").size(), 2u);
    EXPECT_EQ(h.requests_to("POST", "/v1/auth/refresh").size(), 1u);
}

TEST(OnlineTransport, A401WithoutDeviceSecretOrWithAFailedRefreshIsReturnedAtOnce) {
    {
        OnlineHarness h;
        OnlineService& online = h.start();
        h.route_identity("token-1", "");  // the registration gives no device secret
        h.server.route("GET", "/v1/thing", GameServerFixture::error(401, "token_expired"));
        const Response r = h.run(online.authorized_request(HttpMethod::Get, "/v1/thing"));
        EXPECT_EQ(r.status, 401);
        // Without a device secret there is nothing to refresh with, so the GET is not repeated and
        // the 401 goes straight back.
        EXPECT_EQ(h.requests_to("GET", "/v1/thing").size(), 1u);
        EXPECT_TRUE(h.requests_to("POST", "/v1/auth/refresh").empty());
    }
    {
        OnlineHarness h;
        OnlineService& online = h.start();
        h.route_identity();
        // Must follow route_identity(), which has just set a successful refresh on the same path.
        h.server.route("POST", "/v1/auth/refresh", GameServerFixture::error(401, "bad_secret"));
        h.server.route("GET", "/v1/thing", GameServerFixture::error(401, "token_expired"));
        const Response r = h.run(online.authorized_request(HttpMethod::Get, "/v1/thing"));
        // The caller gets the error of its own request, not the "bad_secret" of the refresh that
        // happened behind it.
        EXPECT_EQ(r.error, "token_expired");
        EXPECT_EQ(h.requests_to("GET", "/v1/thing").size(), 1u);
        // A failed refresh drops the access token but keeps the device secret, so a later call
        // still has what a refresh needs.
        EXPECT_FALSE(online.holds_access_token());
        EXPECT_TRUE(online.holds_device_secret());
    }
}

TEST(OnlineTransport, ConcurrentCallersShareOneRegistrationOrRefresh) {
    // Without a device secret the exchange is a registration; with one but no token (here a
    // restart that found no token in the secure store) it is a refresh.
    for (const bool refresh : {false, true}) {
        SCOPED_TRACE(refresh ? "refresh" : "registration");
        OnlineHarness h;
        // A pointer, not a reference, because the refresh case restarts the game: that destroys
        // this service, and the pointer has to be set to the new one.
        OnlineService* online = &h.start();
        h.route_identity("token-1", "secret-1", "token-2");
        if (refresh) {
            // Builds the state of secret without token: register so that both are stored, erase
            // the token from the store that outlives the restart, then start again from what is
            // left.
            ASSERT_TRUE(h.run(online->ensure_identity()).ok);
            ASSERT_TRUE(h.secure_store.erase("online_identity", "access_token").ok);
            online = &h.restart();
            ASSERT_TRUE(online->holds_device_secret());
            ASSERT_FALSE(online->holds_access_token());
        }
        h.server.route("GET", "/v1/a", GameServerFixture::ok_json());
        h.server.route("GET", "/v1/b", GameServerFixture::ok_json());
        std::optional<Response> a, b;
        // Both tasks are spawned before any frame runs, so the second asks for an identity while
        // the first one's exchange is still open. They capture locals by reference, which is sound
        // because the pump below waits until both have finished.
        h.tree->spawn(engine::task_from([&]() -> engine::Task<void> {
            a = co_await online->authorized_request(HttpMethod::Get, "/v1/a");
        }));
        h.tree->spawn(engine::task_from([&]() -> engine::Task<void> {
            b = co_await online->authorized_request(HttpMethod::Get, "/v1/b");
        }));
        ASSERT_TRUE(test::pump_until([&] { h.frame(); }, [&] { return a && b; }));
        EXPECT_TRUE(a->ok);
        EXPECT_TRUE(b->ok);
        // One registration in both cases. In the refresh case it is the one made during the setup,
        // and the two callers add none.
        EXPECT_EQ(h.requests_to("POST", "/v1/auth/anonymous").size(), 1u);
        EXPECT_EQ(h.requests_to("POST", "/v1/auth/refresh").size(), refresh ? 1u : 0u);
        // Both callers must carry the token that came out of the shared exchange: token-1 from the
        // registration or token-2 from the refresh.
        const std::string token = refresh ? "Bearer token-2" : "Bearer token-1";
        const auto sent_a = h.requests_to("GET", "/v1/a");
        const auto sent_b = h.requests_to("GET", "/v1/b");
        ASSERT_EQ(sent_a.size(), 1u);
        ASSERT_EQ(sent_b.size(), 1u);
        EXPECT_EQ(sent_a[0].header("Authorization"), token);
        EXPECT_EQ(sent_b[0].header("Authorization"), token);
    }
}

// The two callers see different answers. The first, which carries out the registration, gets the
// server's 503 and "busy"; the second only waited, so it gets a local status 0 with
// "identity_unavailable" and does not start a registration of its own.
TEST(OnlineTransport, AWaitingCallerSeesAFailedRegistrationAsIdentityUnavailable) {
    OnlineHarness h;
    OnlineService& online = h.start();
    h.server.route("POST", "/v1/auth/anonymous", GameServerFixture::error(503, "busy"));
    std::optional<Response> first, second;
    h.tree->spawn(engine::task_from(
        [&]() -> engine::Task<void> { first = co_await online.ensure_identity(); }));
    h.tree->spawn(engine::task_from(
        [&]() -> engine::Task<void> { second = co_await online.ensure_identity(); }));
    ASSERT_TRUE(test::pump_until([&] { h.frame(); }, [&] { return first && second; }));
    EXPECT_EQ(first->status, 503);
    EXPECT_EQ(first->error, "busy");
    EXPECT_EQ(second->status, 0);
    EXPECT_EQ(second->error, "identity_unavailable");
    EXPECT_EQ(h.requests_to("POST", "/v1/auth/anonymous").size(), 1u);
}

TEST(OnlineTransport, ACancelledRegistrationLeavesNoCallerWaiting) {
    OnlineHarness h;
    OnlineService& online = h.start();
    // The reply is held back so that the registration is surely still open when its task is
    // cancelled.
    h.server.route("POST", "/v1/auth/anonymous",
                   GameServerFixture::hold(GameServerFixture::error(503, "busy")));
    const engine::SceneTree::TaskId first = h.tree->spawn(
        engine::task_from([&]() -> engine::Task<void> { co_await online.ensure_identity(); }));
    // Waits until the request has reached the server; cancelling earlier would not test an
    // exchange in flight.
    ASSERT_TRUE(
        test::pump_until([&] { h.frame(); }, [&] { return h.server.request_count() == 1; }));
    ASSERT_TRUE(h.tree->cancel_task(first));
    h.frame();
    // The next registration gets a good reply, while the held one is still released with its old
    // 503.
    h.route_identity();
    h.server.release_held();
    // If the cancelled task left the exchange marked as running, this call would wait for an end
    // that never comes and run() would report that it did not finish. Two registrations below show
    // that it started its own.
    const Response later = h.run(online.ensure_identity());
    EXPECT_TRUE(later.ok);
    EXPECT_TRUE(online.holds_access_token());
    EXPECT_EQ(h.requests_to("POST", "/v1/auth/anonymous").size(), 2u);
}

TEST(OnlineTransport, EncodedPathsKeepHostileIdsInOneSegment) {
    OnlineHarness h;
    OnlineService& online = h.start();
    h.route_identity();
    h.server.route("GET", "/v1/runs/{id}/status", GameServerFixture::ok_json());
    // Holds each character that could change the route: slashes, dots, a query, a fragment and an
    // escape that is already encoded.
    const std::string hostile = "../x/y?z=1#f%2F";
    const Response r = h.run(online.runs().fetch_official_run_status(hostile));
    EXPECT_TRUE(r.ok);
    const auto seen = h.server.requests();
    ASSERT_FALSE(seen.empty());
    // The last request is used because the registration came before it. In the raw target "/"
    // becomes %2F and the ready-made "%2F" becomes %252F, so decoding once gives the id back
    // exactly, as the next check shows.
    EXPECT_EQ(seen.back().target, "/v1/runs/..%2Fx%2Fy%3Fz%3D1%23f%252F/status");
    EXPECT_EQ(seen.back().params.at("id"), hostile);

    engine::UrlPath empty_segment("/v1/social/profiles");
    // An empty id would otherwise leave a path that names a different resource, so the path counts
    // as invalid and the call answers 400.
    empty_segment.segment("");
    const Response refused = h.run(online.authorized_request(HttpMethod::Get, empty_segment));
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.error, "invalid_request_path");
}

TEST(OnlineTransport, NothingIsSentBeforeTheServiceHasStarted) {
    OnlineHarness h;
    // Started only to supply the platform services, the HTTP client and a tree that can run tasks.
    h.start();
    // Never added to the tree, so it is not started. It borrows the harness's objects and is
    // declared after the harness, so it is destroyed first.
    OnlineService unstarted(h.paths, h.settings, *h.platform, *h.http);
    const Response r = h.run(unstarted.authorized_request(HttpMethod::Get, "/v1/thing"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.error, "requests_disabled");
    EXPECT_EQ(h.server.request_count(), 0u);
}

}  // namespace
}  // namespace zenvar
