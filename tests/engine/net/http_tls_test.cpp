/*
 * Checks that the HTTP client accepts an https server only when both its certificate and its host
 * name hold. Each test starts a local server with a self-signed certificate and sends one request
 * through get(). The refusals are checked at both ends: the client reports a transport error, and
 * the server has counted no request. The tests differ in whether the client is given the
 * certificate and in the host name it asks for.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/net/http_client.h"
#include "tests/fixtures/game_server_fixture.h"

namespace engine {
namespace {

using zenvar::test::GameServerFixture;
using zenvar::test::pump_until;

// Has the value of libcurl's CURLE_PEER_FAILED_VERIFICATION, which covers an untrusted certificate
// as well as a wrong host name.
constexpr int CURL_PEER_FAILED_VERIFICATION = 60;

// Makes the asynchronous client look synchronous: send() only starts the request, and the callback
// fills the reply while poll() is pumped. If no reply comes in time, the expectation fails and a
// default response is returned.
HttpResponse get(HttpClient& client, const std::string& url) {
    HttpRequest request;
    request.url = url;
    std::optional<HttpResponse> reply;
    const auto started = client.send(request, [&](HttpResponse response) { reply = response; });
    EXPECT_TRUE(started.ok()) << started.error;
    EXPECT_TRUE(pump_until([&] { client.poll(10); }, [&] { return reply.has_value(); }));
    return reply.value_or(HttpResponse{});
}

TEST(HttpClientTls, RefusesAServerWhoseCertificateIsNotTrusted) {
    GameServerFixture server(GameServerFixture::Transport::HttpsSelfSigned);
    server.route("GET", "/v1/ping", GameServerFixture::ok_json());
    // Allowing plain http for tests must not loosen https.
    HttpClientOptions options;
    options.allow_plain_http_to_loopback = true;
    HttpClient client(options);

    const HttpResponse reply = get(client, server.base_url() + "/v1/ping");
    EXPECT_EQ(reply.transport_result, CURL_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(server.request_count(), 0u);  // nothing was sent over the refused channel
}

TEST(HttpClientTls, TalksToTheSameServerOnceItsCertificateIsTrusted) {
    GameServerFixture server(GameServerFixture::Transport::HttpsSelfSigned);
    server.route("GET", "/v1/ping", GameServerFixture::ok_json(R"({"pong":true})"));
    HttpClientOptions options;
    // The only trust setting that differs from the refused case above.
    options.ca_file = server.certificate_path();
    HttpClient client(options);

    const HttpResponse reply = get(client, server.base_url() + "/v1/ping");
    ASSERT_TRUE(reply.completed()) << reply.transport_result;
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"pong":true})");
}

TEST(HttpClientTls, ChecksTheHostNameAgainstTheCertificate) {
    GameServerFixture server(GameServerFixture::Transport::HttpsSelfSigned);
    server.route("GET", "/v1/ping", GameServerFixture::ok_json());
    HttpClientOptions options;
    options.ca_file = server.certificate_path();
    HttpClient client(options);

    // The certificate names 127.0.0.1 only; "localhost" is the same socket under another name.
    const HttpResponse reply =
        get(client, "https://localhost:" + std::to_string(server.port()) + "/v1/ping");
    // The certificate itself is trusted here, so only the name mismatch can cause this result.
    EXPECT_EQ(reply.transport_result, CURL_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(server.request_count(), 0u);
}

}  // namespace
}  // namespace engine
