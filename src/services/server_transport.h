#pragma once

#include <string>
#include <string_view>

#include "engine/core/task.h"
#include "engine/net/http_types.h"
#include "engine/records/json.h"
#include "src/services/response.h"

namespace engine {
class HttpClient;
class ProjectSettings;
struct OsInfo;
}  // namespace engine

namespace zenvar {

// The server address a build uses, chosen once at start-up from the project settings, and why
// requests are off when there is no usable one.
struct ServerAddress {
    // Trimmed, without trailing "/"; paths are appended as they are.
    std::string base_url;
    // Empty, or "production_server_not_configured", "android_test_server_not_configured",
    // "development_server_not_configured".
    std::string configuration_error_code;
    // The warning to log once for the configuration error.
    std::string warning;

    bool requests_enabled() const { return configuration_error_code.empty(); }
    // Whether the chosen address speaks plain http, which only a development build may use and
    // only to this machine; the game's HTTP client allows plain http to loopback exactly then.
    bool uses_plain_http() const;

    static ServerAddress choose(const engine::ProjectSettings& settings, const engine::OsInfo& os);
};

// One HTTP exchange with the game server turned into a response record. Each call builds its own
// request; nothing is shared between calls, so any number can be in flight.
class ServerTransport {
  public:
    static constexpr double REQUEST_TIMEOUT_S = 12.0;

    // `os` is read at every request (the platform name header); both must outlive the transport.
    ServerTransport(engine::HttpClient& http, const engine::OsInfo& os, ServerAddress address);

    const ServerAddress& address() const { return address_; }
    const std::string& base_url() const { return address_.base_url; }
    bool requests_enabled() const { return address_.requests_enabled(); }

    // `path` starts with "/" and is already encoded (query included). `body` is sent as compact
    // JSON for every method but GET. A non-empty `bearer_token` is sent as the authorization.
    engine::Task<Response> request(engine::HttpMethod method, std::string path, engine::Json body,
                                   std::string bearer_token);

    // The headers of one request, in the order they are sent.
    engine::HttpHeaders headers_for(engine::HttpMethod method,
                                    const std::string& bearer_token) const;

  private:
    engine::HttpClient* http_;
    const engine::OsInfo* os_;
    ServerAddress address_;
};

}  // namespace zenvar
