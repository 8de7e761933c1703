/*
 * Turns an HTTP reply into a Response with a success flag, a status, a data object and an error
 * code. from_http sorts out requests that never started, broken transfers and completed replies,
 * in that order; documented can then turn a success into a refusal.
 */
#include "src/services/response.h"

#include <utility>

namespace zenvar {

using engine::Json;

namespace {

// The `code` of the body's `error` object, else "http_" and the status.
std::string completed_error_code(const Json& data, int status) {
    const Json* error = engine::find_value(data, "error");
    if (error != nullptr && error->is_object() && engine::has_key(*error, "code")) {
        const Json& code = (*error)["code"];
        if (code.is_string()) {
            return code.get<std::string>();
        }
        // A code of another type is kept as its JSON text, so 42 becomes "42"; a null one falls
        // through to the status, as in "http_404".
        if (!code.is_null()) {
            return engine::dump_json(code);
        }
    }
    return "http_" + std::to_string(status);
}

}  // namespace

Json Response::data_or_empty() const {
    return has_data() ? data : Json::object();
}

Json Response::to_json() const {
    Json out = Json::object();
    out["ok"] = ok;
    out["status"] = status;
    if (has_data()) {
        out["data"] = data;
    }
    out["error"] = error;
    return out;
}

Response Response::success(Json data) {
    Response response;
    response.ok = true;
    response.status = 200;
    response.data = data.is_object() ? std::move(data) : Json::object();
    return response;
}

Response Response::refusal(int status, std::string error) {
    Response response;
    response.status = status;
    response.error = std::move(error);
    return response;
}

Response Response::from_http(const engine::HttpResponse& reply) {
    if (!reply.started()) {
        return refusal(0, reply.start_error);
    }
    if (!reply.completed()) {
        return refusal(reply.status, std::string(TRANSPORT_ERROR_PREFIX) +
                                         std::to_string(reply.transport_result));
    }
    Response response;
    response.status = reply.status;
    std::optional<Json> parsed = engine::parse_json(reply.body);
    // A body that is not a JSON object becomes an empty one without failing the reply; the status
    // alone decides success.
    response.data = parsed && parsed->is_object() ? std::move(*parsed) : Json::object();
    response.ok = reply.status >= 200 && reply.status <= 299;
    if (!response.ok) {
        response.error = completed_error_code(response.data, reply.status);
    }
    return response;
}

// One key is enough, and its value is not examined. An empty key list would refuse every
// successful reply.
Response Response::documented(Response reply, std::span<const std::string_view> keys) {
    if (!reply.ok) {
        return reply;
    }
    for (const std::string_view key : keys) {
        if (engine::has_key(reply.data, key)) {
            return reply;
        }
    }
    return refusal(0, std::string(MALFORMED_SERVER_RESULT));
}

}  // namespace zenvar
