/*
 * Drives HttpClient over real loopback sockets against GameServerFixture, which answers by route
 * and records each request it sees. Requests go out through send with a callback or through an
 * awaited task in a SceneTree, and nothing is delivered until the client is polled, directly or by
 * a frame. A response separates three outcomes: refused before starting (start_error), failed on
 * the way (transport_result), and completed with a status of whatever kind. Many checks look at
 * both ends, since the count and contents of the recorded requests show what the reply alone
 * cannot, such as a request sent twice.
 */
#include "engine/net/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "engine/net/url_path.h"
#include "tests/fixtures/game_server_fixture.h"

namespace engine {
namespace {

using zenvar::test::GameServerFixture;
using zenvar::test::pump_until;

// libcurl's result codes, which transport_result carries unchanged. They are spelled out because
// no curl header is included here.
constexpr int CURL_OK = 0;
constexpr int CURL_PARTIAL_FILE = 18;
constexpr int CURL_WRITE_ERROR = 23;
constexpr int CURL_OPERATION_TIMEDOUT = 28;
constexpr int CURL_GOT_NOTHING = 52;

// The client accepts https alone by default, so without this flag send would refuse the plain http
// addresses used here with url_scheme_not_allowed.
HttpClientOptions loopback_options() {
    HttpClientOptions options;
    options.allow_plain_http_to_loopback = true;
    return options;
}

// Sends one request and pumps the client until its reply arrives (at most 5 s of wall time).
HttpResponse exchange(HttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> reply;
    const auto started = client.send(std::move(request),
                                     [&](HttpResponse response) { reply = std::move(response); });
    // A refused send never runs its callback, so waiting would only run into the time limit. The
    // error is put into a response, which lets a caller check started() or completed() in one
    // place.
    if (!started.ok()) {
        HttpResponse failed;
        failed.start_error = started.error;
        return failed;
    }
    EXPECT_TRUE(pump_until([&] { client.poll(10); }, [&] { return reply.has_value(); }));
    // EXPECT does not stop the function. If no reply came in time, the caller gets a default
    // response and its own checks go on from there.
    return reply.value_or(HttpResponse{});
}

HttpRequest make_request(HttpMethod method, std::string url, std::string body = "") {
    HttpRequest request;
    request.method = method;
    request.url = std::move(url);
    request.body = std::move(body);
    return request;
}

TEST(HttpClient, SendsEachMethodWithItsHeadersAndBody) {
    GameServerFixture server;
    HttpClient client(loopback_options());
    // One path with a different answer for each method, so the reply body already tells which
    // method arrived.
    server.route("GET", "/v1/item", GameServerFixture::ok_json(R"({"m":"get"})"));
    server.route("POST", "/v1/item",
                 GameServerFixture::json_value(201, engine::Json{{"m", "post"}}));
    server.route("PUT", "/v1/item", GameServerFixture::ok_json(R"({"m":"put"})"));
    server.route("DELETE", "/v1/item", GameServerFixture::ok_json(R"({"m":"delete"})"));

    struct Case {
        HttpMethod method;
        const char* name;
        const char* body;
        int status;
        const char* reply;
    };
    const Case cases[] = {
        {HttpMethod::Get, "GET", "", 200, R"({"m":"get"})"},
        {HttpMethod::Post, "POST", R"({"a":1})", 201, R"({"m":"post"})"},
        {HttpMethod::Put, "PUT", R"({"b":"two"})", 200, R"({"m":"put"})"},
        {HttpMethod::Delete, "DELETE", R"({"confirm":"DELETE"})", 200, R"({"m":"delete"})"},
    };
    for (const auto& c : cases) {
        // Drops the requests of the previous round, so that seen[0] below belongs to this case.
        server.clear_requests();
        HttpRequest request = make_request(c.method, server.base_url() + "/v1/item", c.body);
        request.headers = {{"Accept", "application/json"}, {"X-Zenvar-Platform", "linux"}};
        if (c.method != HttpMethod::Get) {
            request.headers.emplace_back("Content-Type", "application/json");
        }
        const HttpResponse reply = exchange(client, request);

        ASSERT_TRUE(reply.completed()) << c.name << " transport " << reply.transport_result;
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(reply.body, c.reply) << c.name;
        EXPECT_EQ(reply.header("content-type"), "application/json") << c.name;

        const auto seen = server.requests();
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_EQ(seen[0].method, c.name);
        EXPECT_EQ(seen[0].body, c.body) << c.name;
        if (c.method != HttpMethod::Get) {
            // The body has to arrive as intact JSON; a DELETE carries one too.
            EXPECT_TRUE(seen[0].body_json().is_object()) << c.name;
        }
        EXPECT_EQ(seen[0].header("Accept"), "application/json") << c.name;
        EXPECT_EQ(seen[0].header("X-Zenvar-Platform"), "linux") << c.name;
        // The client adds no headers of its own here. An Expect header would ask the server for a
        // go-ahead before the body is sent.
        EXPECT_FALSE(seen[0].header("Expect").has_value()) << c.name;
        EXPECT_FALSE(seen[0].header("User-Agent").has_value()) << c.name;
        if (c.method == HttpMethod::Get) {
            EXPECT_FALSE(seen[0].header("Content-Type").has_value());
        } else {
            EXPECT_EQ(seen[0].header("Content-Type"), "application/json") << c.name;
        }
    }
}

TEST(HttpClient, BodyWithoutContentTypeGetsNoFormContentType) {
    GameServerFixture server;
    HttpClient client(loopback_options());
    // libcurl labels a POST body as a web form unless told otherwise, and "x=1" even looks like
    // one. The server must see no Content-Type, because the caller gave none.
    server.route("POST", "/raw", GameServerFixture::empty(204));
    const HttpResponse reply =
        exchange(client, make_request(HttpMethod::Post, server.base_url() + "/raw", "x=1"));
    ASSERT_TRUE(reply.completed());
    EXPECT_EQ(reply.status, 204);
    ASSERT_EQ(server.request_count(), 1u);
    EXPECT_FALSE(server.requests()[0].header("Content-Type").has_value());
}

TEST(HttpClient, ReportsServerRepliesOfEveryKindAsCompletedExchanges) {
    GameServerFixture server;
    HttpClient client(loopback_options());
    server.route("GET", "/html", GameServerFixture::not_json(200));
    server.route("GET", "/broken", GameServerFixture::error(503, "maintenance"));
    server.route("GET", "/bare", GameServerFixture::empty(500));
    // The answers are handed out in order, one per request. If the client retried a 401 by itself,
    // the first exchange below would already show the 200.
    server.route_sequence("GET", "/auth",
                          {GameServerFixture::error(401, "token_expired"),
                           GameServerFixture::ok_json(R"({"ok":true})")});

    const auto html = exchange(client, make_request(HttpMethod::Get, server.base_url() + "/html"));
    // completed() speaks of the transport alone. A 200 with HTML, a 503 and an empty 500 are all
    // completed, and judging status and body is left to the caller.
    EXPECT_TRUE(html.completed());
    EXPECT_EQ(html.status, 200);
    EXPECT_EQ(html.body, "<html>Bad Gateway</html>");

    const auto broken =
        exchange(client, make_request(HttpMethod::Get, server.base_url() + "/broken"));
    EXPECT_TRUE(broken.completed());
    EXPECT_EQ(broken.status, 503);
    EXPECT_EQ(broken.body, R"({"error":{"code":"maintenance"}})");

    const auto bare = exchange(client, make_request(HttpMethod::Get, server.base_url() + "/bare"));
    EXPECT_TRUE(bare.completed());
    EXPECT_EQ(bare.status, 500);
    EXPECT_EQ(bare.body, "");

    const auto first = exchange(client, make_request(HttpMethod::Get, server.base_url() + "/auth"));
    const auto second =
        exchange(client, make_request(HttpMethod::Get, server.base_url() + "/auth"));
    EXPECT_EQ(first.status, 401);
    EXPECT_EQ(second.status, 200);

    const auto missing =
        exchange(client, make_request(HttpMethod::Get, server.base_url() + "/nowhere"));
    // A path without a route gets the fixture's 404, which is a completed reply like the others.
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, R"({"error":{"code":"not_found"}})");
}

TEST(HttpClient, TimesOutAReplyThatTakesTooLong) {
    GameServerFixture server;
    HttpClient client(loopback_options());
    server.route("GET", "/slow", GameServerFixture::hold());
    HttpRequest request = make_request(HttpMethod::Get, server.base_url() + "/slow");
    // Far below the 5 s that exchange waits, so the client's own timeout ends the request and not
    // the pump.
    request.timeout_s = 0.2;

    const HttpResponse reply = exchange(client, request);
    // The request did start, so start_error is not involved. No status line ever came, which
    // leaves status at 0.
    EXPECT_TRUE(reply.started());
    EXPECT_EQ(reply.transport_result, CURL_OPERATION_TIMEDOUT);
    EXPECT_EQ(reply.status, 0);
    EXPECT_FALSE(reply.completed());
    // The request had reached the server, so the time ran out waiting for the reply and not while
    // connecting.
    EXPECT_EQ(server.request_count(), 1u);
    server.release_held();
}

TEST(HttpClient, ReportsAConnectionDroppedMidReplyAsATransportFailure) {
    GameServerFixture server;
    HttpClient client(loopback_options());
    server.route("GET", "/drop", GameServerFixture::drop());
    const HttpResponse reply =
        exchange(client, make_request(HttpMethod::Get, server.base_url() + "/drop"));
    EXPECT_TRUE(reply.started());
    // The connection ended before the whole announced body had arrived.
    EXPECT_EQ(reply.transport_result, CURL_PARTIAL_FILE);
    EXPECT_EQ(reply.status, 200);  // the status line had arrived
    // A status of 200 with completed() false is possible, so callers have to check completed()
    // before they trust the status.
    EXPECT_FALSE(reply.completed());
}

TEST(HttpClient, ReportsAConnectionClosedBeforeAnyReplyWithoutAStatus) {
    GameServerFixture server;
    HttpClient client(loopback_options());
    server.route("POST", "/close", GameServerFixture::close_without_reply());
    const HttpResponse reply =
        exchange(client, make_request(HttpMethod::Post, server.base_url() + "/close", "{}"));
    EXPECT_TRUE(reply.started());
    // Here the connection closed without a single byte of reply, unlike the drop above, and so
    // there is no status either.
    EXPECT_EQ(reply.transport_result, CURL_GOT_NOTHING);
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(server.request_count(), 1u);
}

TEST(HttpClient, OnlyReadsGoOutOnAConnectionKeptFromAnEarlierRequest) {
    GameServerFixture server;
    HttpClient client(loopback_options());
    server.route("GET", "/read", GameServerFixture::ok_json());
    server.route("POST", "/write", GameServerFixture::ok_json());
    const std::string base = server.base_url();
    // The order matters: the first GET opens a connection, the second can reuse it, and the POST
    // then comes while an idle one is available.
    for (const HttpMethod method : {HttpMethod::Get, HttpMethod::Get, HttpMethod::Post}) {
        const bool read = method == HttpMethod::Get;
        ASSERT_TRUE(exchange(client, make_request(method, base + (read ? "/read" : "/write"),
                                                  read ? "" : "{}"))
                        .completed());
    }
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    // remote_port is the client's end as the server sees it, so equal ports mean the same
    // connection.
    EXPECT_EQ(seen[1].remote_port, seen[0].remote_port) << "the second read reuses the first's";
    EXPECT_NE(seen[2].remote_port, seen[1].remote_port) << "a write opens its own connection";
}

TEST(HttpClient, AWriteWhoseConnectionDiesIsAnsweredOnceAndNeverSentAgain) {
    struct Case {
        HttpMethod method;
        const char* name;
    };
    const Case cases[] = {
        {HttpMethod::Post, "POST"}, {HttpMethod::Put, "PUT"}, {HttpMethod::Delete, "DELETE"}};
    // libcurl may resend a request by itself when a reused connection turns out to be dead before
    // any reply. For a purchase that could mean buying twice, so a write has to go out on a fresh
    // connection, where a failure is reported and not retried.
    for (const Case& c : cases) {
        // A new server and client for each method, so that the answer sequence and the connection
        // pool start afresh.
        GameServerFixture server;
        HttpClient client(loopback_options());
        server.route("GET", "/warm", GameServerFixture::ok_json());
        // The first arrival loses its connection; a resend would be answered 200.
        server.route_sequence(c.name, "/v1/purchase",
                              {GameServerFixture::close_without_reply(),
                               GameServerFixture::ok_json(R"({"bought":true})")});
        // Leaves a kept-alive connection in the client's pool.
        ASSERT_TRUE(exchange(client, make_request(HttpMethod::Get, server.base_url() + "/warm"))
                        .completed());

        const HttpResponse reply = exchange(
            client, make_request(c.method, server.base_url() + "/v1/purchase", R"({"sku":"a"})"));
        // A resend would have taken the second answer in the sequence and shown up here as a
        // completed 200.
        EXPECT_FALSE(reply.completed()) << c.name;
        EXPECT_EQ(reply.status, 0) << c.name;
        EXPECT_EQ(reply.transport_result, CURL_GOT_NOTHING) << c.name;
        // Counts this route alone, so the GET to /warm does not disturb the number.
        EXPECT_EQ(server.requests_to(c.name, "/v1/purchase").size(), 1u) << c.name;
    }
}

TEST(HttpClient, ReportsARefusedConnectionAsATransportFailure) {
    // A socket bound but not listening: connections to its port are refused, and no other test
    // can take the port while it is held.
    const int holder = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(holder, 0);
    // The braces zero the structure, and a port of 0 asks the system to pick a free one.
    // getsockname then reads back which port it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    socklen_t length = sizeof(address);
    ASSERT_EQ(getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);

    HttpClient client(loopback_options());
    const HttpResponse reply = exchange(
        client, make_request(HttpMethod::Get, "http://127.0.0.1:" + std::to_string(port) + "/x"));
    // Closed only after the exchange, since the port has to stay reserved while the client tries
    // it.
    close(holder);
    EXPECT_TRUE(reply.started());
    // The test asks for some transport failure and does not pin the exact code.
    EXPECT_NE(reply.transport_result, CURL_OK);
    EXPECT_EQ(reply.status, 0);
}

TEST(HttpClient, EndsAReplyLargerThanTheLimit) {
    GameServerFixture server;
    HttpClientOptions options = loopback_options();
    options.max_response_bytes = 1024;
    HttpClient client(options);
    // 4096 spaces and "{}" make a body of 4098 bytes, about four times the limit.
    server.route("GET", "/big", GameServerFixture::ok_json(std::string(4096, ' ') + "{}"));
    const HttpResponse reply =
        exchange(client, make_request(HttpMethod::Get, server.base_url() + "/big"));
    // libcurl reports a write error when the receiver of the data turns bytes down, which is how
    // the client ends the transfer.
    EXPECT_EQ(reply.transport_result, CURL_WRITE_ERROR);
    // Whatever is kept of the body stays within the limit.
    EXPECT_LE(reply.body.size(), 1024u);
}

TEST(HttpClient, RefusesRequestsThatCannotStart) {
    HttpClient strict;  // https only
    HttpClient loopback(loopback_options());
    struct Case {
        HttpClient* client;
        HttpRequest request;
        const char* error;
    };
    // Nothing needs to listen on this port, because each case is refused before a connection is
    // tried.
    HttpRequest injected = make_request(HttpMethod::Get, "http://127.0.0.1:1/x");
    // The line break would end this header and begin a second one, here a Host line.
    injected.headers = {{"X-Evil", "a\r\nHost: elsewhere"}};
    HttpRequest bad_name = make_request(HttpMethod::Get, "http://127.0.0.1:1/x");
    // A header name may not contain a space.
    bad_name.headers = {{"Bad Name", "v"}};
    HttpRequest no_time = make_request(HttpMethod::Get, "http://127.0.0.1:1/x");
    // libcurl takes a timeout of zero as no limit at all, so the client has to refuse it and not
    // pass it on.
    no_time.timeout_s = 0.0;
    const std::vector<Case> cases = {
        {&strict, make_request(HttpMethod::Get, "http://127.0.0.1:1/x"), "url_scheme_not_allowed"},
        {&loopback, make_request(HttpMethod::Get, "ftp://127.0.0.1/x"), "url_scheme_not_allowed"},
        // Plain http goes to this machine only, whatever the address seems to say.
        {&loopback, make_request(HttpMethod::Get, "http://example.invalid/x"),
         "url_scheme_not_allowed"},
        {&loopback, make_request(HttpMethod::Get, "http://127.0.0.1@example.invalid/x"),
         "url_scheme_not_allowed"},
        {&loopback, make_request(HttpMethod::Get, "http://127.0.0.1.example.invalid/x"),
         "url_scheme_not_allowed"},
        {&loopback, make_request(HttpMethod::Get, "file:///etc/passwd"), "url_scheme_not_allowed"},
        {&loopback, make_request(HttpMethod::Get, "not a url"), "url_invalid"},
        {&loopback, make_request(HttpMethod::Get, ""), "url_invalid"},
        {&loopback, make_request(HttpMethod::Get, std::string("http://127.0.0.1:1/a\0/b", 23)),
         "url_invalid"},
        {&loopback, make_request(HttpMethod::Get, "http://127.0.0.1:1/x", "{}"),
         "body_not_allowed_for_get"},
        {&loopback, injected, "header_invalid"},
        {&loopback, bad_name, "header_invalid"},
        {&loopback, no_time, "timeout_invalid"},
    };
    for (const auto& c : cases) {
        bool called = false;
        const auto started = c.client->send(c.request, [&](HttpResponse) { called = true; });
        EXPECT_FALSE(started.ok()) << c.request.url;
        EXPECT_EQ(started.error, c.error) << c.request.url;
        // A poll after the refusal shows that the callback is not merely postponed.
        c.client->poll();
        EXPECT_FALSE(called);
        EXPECT_EQ(c.client->in_flight(), 0u);
    }
}

TEST(HttpClient, HostileIdsNeverReachAnotherEndpoint) {
    GameServerFixture server;
    HttpClient client(loopback_options());
    server.route("GET", "/v1/profiles/{id}", GameServerFixture::ok_json("profile"));
    // These routes stand where a folded path would end up: "../x" below /v1/profiles leads to
    // /v1/x, ".." to /v1 and "." to /v1/profiles. Landing on one gives a 500.
    server.route("GET", "/v1/x", GameServerFixture::error(500, "wrong_endpoint"));
    server.route("GET", "/v1", GameServerFixture::error(500, "wrong_endpoint"));
    server.route("GET", "/v1/profiles", GameServerFixture::error(500, "wrong_endpoint"));

    const std::vector<std::string> ids = {"../x", "a/b",      "?#%", "..",
                                          ".",    "../../v1", "%2F", "x y"};
    for (const auto& id : ids) {
        server.clear_requests();
        // The same id is used as a path segment and as a query value, since the two places have
        // different special characters.
        const UrlPath path = UrlPath("/v1/profiles").segment(id).query("q", id);
        const HttpResponse reply =
            exchange(client, make_request(HttpMethod::Get, server.base_url() + path.str()));
        EXPECT_EQ(reply.status, 200) << id << " -> " << reply.body;
        const auto seen = server.requests();
        ASSERT_EQ(seen.size(), 1u) << id;
        EXPECT_EQ(seen[0].target, path.str()) << id;  // sent exactly as built, no folding
        // The decoded id must equal the original, so it was encoded exactly once. "%2F" has to
        // come back as those three characters and not as a slash.
        EXPECT_EQ(seen[0].params.at("id"), id);
        // Asserted before find is dereferenced below. One entry also means that the "?" and "#" in
        // an id did not break up the query.
        ASSERT_EQ(seen[0].query.count("q"), 1u) << id;
        EXPECT_EQ(seen[0].query.find("q")->second, id);
    }
}

// The url is taken by value, so the task keeps its own copy while suspended. client and out are
// references and must outlive the task. out stays empty until the reply arrives, and for good if
// the task is cancelled while waiting.
Task<void> fetch_into(HttpClient& client, std::string url, std::optional<HttpResponse>& out) {
    HttpRequest request;
    request.url = std::move(url);
    out = co_await client.request(std::move(request));
}

TEST(HttpClient, SeveralAwaitedRequestsInFlightWhileFramesGoOn) {
    GameServerFixture server;
    ManualClock clock;
    SceneTree tree(clock);
    HttpClient client(loopback_options());
    // Once attached, the client is polled by the tree's frames, which is what resumes the waiting
    // tasks.
    client.attach(tree);
    server.route("GET", "/echo/{word}", [](const GameServerFixture::Request& request) {
        return GameServerFixture::ok_json(request.params.at("word"));
    });
    server.route("GET", "/held", GameServerFixture::hold(GameServerFixture::ok_json("late")));

    std::optional<HttpResponse> a, b, held;
    tree.spawn(fetch_into(client, server.base_url() + "/echo/alpha", a));
    tree.spawn(fetch_into(client, server.base_url() + "/held", held));
    tree.spawn(fetch_into(client, server.base_url() + "/echo/beta", b));
    // spawn runs a task up to its first wait, so all three requests are under way before any frame
    // has run.
    EXPECT_EQ(client.in_flight(), 3u);

    auto frame = [&] {
        client.poll(1);  // waits for network activity instead of spinning; the frame polls too
        clock.advance_seconds(SceneTree::PHYSICS_STEP_S);
        tree.step(SceneTree::PHYSICS_STEP_S);
    };
    // The two echoes finish while the held request, sent between them, is still open; one slow
    // reply does not block the others.
    ASSERT_TRUE(pump_until(frame, [&] { return a && b; }));
    EXPECT_FALSE(held.has_value());
    EXPECT_EQ(client.in_flight(), 1u);
    EXPECT_EQ(a->body, "alpha");
    EXPECT_EQ(b->body, "beta");
    // Taken before the release, so it counts just the frames that ran while a request was still
    // waiting.
    const uint64_t frames_before_release = tree.frame_count();
    EXPECT_GT(frames_before_release, 0u);

    server.release_held();
    ASSERT_TRUE(pump_until(frame, [&] { return held.has_value(); }));
    EXPECT_EQ(held->status, 200);
    EXPECT_EQ(held->body, "late");
    // Tasks that ran to their end are no longer counted by the tree.
    EXPECT_EQ(tree.running_task_count(), 0u);
}

TEST(HttpClient, AwaitedRequestThatCannotStartAnswersAtOnce) {
    ManualClock clock;
    SceneTree tree(clock);
    HttpClient client;  // https only
    client.attach(tree);
    std::optional<HttpResponse> reply;
    tree.spawn(fetch_into(client, "http://127.0.0.1:1/x", reply));
    // No poll and no step has happened: a refused request lets the task run to its end within
    // spawn. A caller can therefore have its answer before spawn returns.
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->start_error, "url_scheme_not_allowed");
    EXPECT_FALSE(reply->started());
    EXPECT_EQ(client.in_flight(), 0u);
}

TEST(HttpClient, CancellingTheWaitingTaskCancelsItsRequest) {
    GameServerFixture server;
    ManualClock clock;
    SceneTree tree(clock);
    HttpClient client(loopback_options());
    client.attach(tree);
    server.route("GET", "/held", GameServerFixture::hold());

    std::optional<HttpResponse> reply;
    const auto id = tree.spawn(fetch_into(client, server.base_url() + "/held", reply));
    EXPECT_EQ(client.in_flight(), 1u);
    EXPECT_TRUE(tree.cancel_task(id));
    // The request is gone after one step, although the server is still holding its reply.
    tree.step(SceneTree::PHYSICS_STEP_S);
    EXPECT_EQ(client.in_flight(), 0u);
    server.release_held();
    // The server's answer is released late on purpose. With the task cancelled there must be
    // nothing left that could write it to reply.
    tree.step(SceneTree::PHYSICS_STEP_S);
    EXPECT_FALSE(reply.has_value());
}

TEST(HttpClient, ACallbackCancellingAnotherRequestThatFinishedInTheSamePollStopsIt) {
    GameServerFixture server;
    HttpClient client(loopback_options());
    server.route("GET", "/held", GameServerFixture::hold(GameServerFixture::ok_json()));
    std::vector<HttpClient::RequestId> ids;
    int calls = 0;
    for (int i = 0; i < 2; ++i) {
        const auto started = client.send(make_request(HttpMethod::Get, server.base_url() + "/held"),
                                         [&](HttpResponse) {
                                             // The callback runs inside poll, after both sends, so
                                             // ids holds both entries by then. One of them is the
                                             // request being answered, and cancelling that one
                                             // must do no harm.
                                             ++calls;
                                             // Whichever answers first cancels the other.
                                             for (const auto id : ids) {
                                                 client.cancel(id);
                                             }
                                         });
        ASSERT_TRUE(started.ok());
        ids.push_back(started.id);
    }
    // Waits until the server holds both requests; otherwise the release could let one reply go
    // well before the other.
    ASSERT_TRUE(pump_until([&] { client.poll(10); }, [&] { return server.request_count() == 2; }));
    // Both replies are waiting on their sockets before the next poll reads them.
    server.release_held();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // A single poll finds both transfers finished. The second result may already be collected when
    // the first callback cancels it, and it must still not be delivered.
    client.poll();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(client.in_flight(), 0u);
    // The condition is never true, so this pumps for the full 200 ms and would catch a second call
    // that comes late. Its result is of no interest.
    pump_until([&] { client.poll(10); }, [] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(calls, 1);
}

TEST(HttpClient, DestroyingTheClientInsideACallbackStopsDelivery) {
    GameServerFixture server;
    auto client = std::make_unique<HttpClient>(loopback_options());
    server.route("GET", "/a", GameServerFixture::ok_json());
    int calls = 0;
    for (int i = 0; i < 2; ++i) {
        // Two requests, so that a second reply could still be delivered after the first callback
        // has destroyed the client.
        client->send(make_request(HttpMethod::Get, server.base_url() + "/a"), [&](HttpResponse) {
            ++calls;
            // The client's own poll is still on the stack at this point. Once the callback
            // returns, poll must not touch any member of the destroyed client.
            client.reset();
        });
    }
    // The pump ends when the callback has emptied the pointer, which both lambdas see by
    // reference.
    ASSERT_TRUE(pump_until([&] { client->poll(10); }, [&] { return client == nullptr; }));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
