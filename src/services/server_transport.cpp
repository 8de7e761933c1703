/*
 * Chooses the server address for the build and sends single HTTP requests to it. A rejected
 * address is kept together with an error code, and that code switches requests off: request() then
 * answers it without touching the network. Otherwise request() joins address and path, adds the
 * headers and the JSON body, and turns whatever the HTTP client reports into a Response. Nothing
 * is retried here; that is left to the callers.
 */
#include "src/services/server_transport.h"

#include <utility>

#include "engine/core/strings.h"
#include "engine/io/project_settings.h"
#include "engine/net/http_client.h"
#include "engine/platform/os_info.h"
#include "src/data/event_table.h"

namespace zenvar {

using engine::HttpMethod;
using engine::Json;

namespace {

constexpr std::string_view HTTPS = "https://";
constexpr std::string_view HTTP = "http://";
constexpr std::string_view DEFAULT_DEVELOPMENT_URL = "http://127.0.0.1:8787";

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool is_https_address(std::string_view url) {
    return starts_with(url, HTTPS) && url.size() > HTTPS.size();
}

// Request paths start with "/", so a slash left on the address would produce "//v1/runs".
std::string without_trailing_slashes(std::string url) {
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

ServerAddress misconfigured(std::string url, std::string code, std::string_view advice) {
    ServerAddress address;
    address.base_url = without_trailing_slashes(std::move(url));
    // The warning is built before `code` is moved into the address below; in the other order it
    // would show an empty code.
    address.warning = "OnlineService [" + code + "]: " + std::string(advice);
    address.configuration_error_code = std::move(code);
    return address;
}

}  // namespace

ServerAddress ServerAddress::choose(const engine::ProjectSettings& settings,
                                    const engine::OsInfo& os) {
    // The release check comes before the platform check, so a production release on Android uses
    // the production address and not the test one.
    if (settings.is_production_release()) {
        std::string url =
            engine::strip_edges(settings.get_string("online/production_server_base_url"));
        if (!is_https_address(url)) {
            return misconfigured(std::move(url), "production_server_not_configured",
                                 "set an HTTPS online/production_server_base_url before release.");
        }
        return {without_trailing_slashes(std::move(url)), "", ""};
    }
    if (os.is_android()) {
        std::string url =
            engine::strip_edges(settings.get_string("online/android_test_server_base_url"));
        if (!is_https_address(url)) {
            return misconfigured(std::move(url), "android_test_server_not_configured",
                                 "set an HTTPS online/android_test_server_base_url for test APKs.");
        }
        return {without_trailing_slashes(std::move(url)), "", ""};
    }
    std::string url = engine::strip_edges(
        settings.get_string("online/server_base_url", std::string(DEFAULT_DEVELOPMENT_URL)));
    // A setting that is blank after trimming matches neither scheme and ends here too.
    if (!starts_with(url, HTTP) && !starts_with(url, HTTPS)) {
        return misconfigured(std::move(url), "development_server_not_configured",
                             "server URL must use http:// or https://.");
    }
    // Plain http would carry the device secret and the token in clear: only to this machine.
    if (starts_with(url, HTTP) && !engine::is_loopback_http_url(url)) {
        return misconfigured(std::move(url), "development_server_not_configured",
                             "plain http:// is only for a server on this machine (127.0.0.1, "
                             "::1, localhost); use https://.");
    }
    return {without_trailing_slashes(std::move(url)), "", ""};
}

bool ServerAddress::uses_plain_http() const {
    // A rejected address keeps its text in base_url, so the scheme alone is not enough: a plain
    // http address refused for a production release must answer false.
    return requests_enabled() && starts_with(base_url, HTTP);
}

ServerTransport::ServerTransport(engine::HttpClient& http, const engine::OsInfo& os,
                                 ServerAddress address)
    : http_(&http), os_(&os), address_(std::move(address)) {}

engine::HttpHeaders ServerTransport::headers_for(HttpMethod method,
                                                 const std::string& bearer_token) const {
    engine::HttpHeaders headers = {
        {"Accept", "application/json"},
        {"X-Zenvar-Platform", os_->os_name_lower()},
        {"X-Zenvar-Client-Build", std::string(CLIENT_BUILD)},
    };
    // Matches request(), which gives a GET no body.
    if (method != HttpMethod::Get) {
        headers.emplace_back("Content-Type", "application/json");
    }
    // An empty token leaves the header out altogether instead of sending "Bearer " with nothing
    // after it.
    if (!bearer_token.empty()) {
        headers.emplace_back("Authorization", "Bearer " + bearer_token);
    }
    return headers;
}

// The arguments are taken by value because the coroutine can outlive the caller's own strings
// while it waits for the reply.
engine::Task<Response> ServerTransport::request(HttpMethod method, std::string path, Json body,
                                                std::string bearer_token) {
    if (!requests_enabled()) {
        // Status 0 makes this count as a temporary failure; the configuration code in `error` is
        // what tells it apart from a lost connection.
        co_return Response::refusal(0, address_.configuration_error_code);
    }
    engine::HttpRequest request;
    request.method = method;
    request.url = address_.base_url + path;
    request.headers = headers_for(method, bearer_token);
    if (method != HttpMethod::Get) {
        // A null body is sent as {}, so every method but GET carries a JSON value.
        request.body = engine::dump_json(body.is_null() ? Json::object() : body);
    }
    request.timeout_s = REQUEST_TIMEOUT_S;
    const engine::HttpResponse reply = co_await http_->request(std::move(request));
    co_return Response::from_http(reply);
}

}  // namespace zenvar
