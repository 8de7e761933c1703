#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post, Put, Delete };

// "GET", "POST", "PUT" or "DELETE".
std::string_view http_method_name(HttpMethod method);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The value of the first header with this name, compared without regard to case.
std::optional<std::string> find_header(const HttpHeaders& headers, std::string_view name);

// Requests time out after this long unless they ask for another limit.
inline constexpr double DEFAULT_HTTP_TIMEOUT_S = 12.0;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    // Sent as given for POST, PUT and DELETE; a GET must leave it empty.
    std::string body;
    // Limit of the whole exchange: connecting, sending and receiving.
    double timeout_s = DEFAULT_HTTP_TIMEOUT_S;
};

// What one request answered. Exactly one of three shapes:
// - the request never started: `start_error` names why (the client's own error name), the rest is
//   empty;
// - the transport failed (no connection, TLS refused, time-out, connection dropped): a non-zero
//   `transport_result` (libcurl's result number) and whatever status had arrived, usually 0;
// - an exchange took place: `transport_result` 0, the HTTP status, headers and body.
struct HttpResponse {
    std::string start_error;
    int transport_result = 0;
    int status = 0;
    HttpHeaders headers;
    std::string body;

    bool started() const { return start_error.empty(); }
    // True when a complete reply came, whatever its status.
    bool completed() const { return started() && transport_result == 0; }
    std::optional<std::string> header(std::string_view name) const {
        return find_header(headers, name);
    }
};

}  // namespace engine
