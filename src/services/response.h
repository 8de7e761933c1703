#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/net/http_types.h"
#include "engine/records/json.h"

namespace zenvar {

// What every game-server operation answers, also when it refuses a call without any exchange.
// `data` is the reply body when a reply arrived (an object, empty when the body was not one);
// refusals, transport failures and requests that never started carry no data (null here), and
// readers take that as an empty object.
struct Response {
    static constexpr std::string_view TRANSPORT_ERROR_PREFIX = "transport_";
    // A success whose body is not the reply the operation documents.
    static constexpr std::string_view MALFORMED_SERVER_RESULT = "malformed_server_result";

    bool ok = false;
    int status = 0;
    engine::Json data;
    std::string error;

    bool has_data() const { return data.is_object(); }
    // The data, or an empty object when there is none.
    engine::Json data_or_empty() const;

    // No status, or 500 and above: the server was out of reach or had trouble, so the call is
    // worth trying again later. A transport failure counts so whatever status had arrived (a
    // reply cut off in its body), since the server's answer never came whole. Every other
    // failure is a refusal shown by its code.
    bool is_temporary_failure() const {
        return !ok && (status == 0 || status >= 500 || error.rfind(TRANSPORT_ERROR_PREFIX, 0) == 0);
    }
    bool is_refusal() const { return !ok && !is_temporary_failure(); }

    // ok, status, error, and data when there is some.
    engine::Json to_json() const;

    static Response success(engine::Json data = engine::Json::object());
    // A failure decided on the device, without data.
    static Response refusal(int status, std::string error);
    // The record of one HTTP outcome: a request that never started, a transport failure, or a
    // completed exchange of any status.
    static Response from_http(const engine::HttpResponse& reply);
    // The reply of a write whose success the device acts on: a success whose data holds none of
    // the documented `keys` (a body that is not JSON, an empty object, a proxy's page) did not
    // come from the operation and is answered as a temporary failure, MALFORMED_SERVER_RESULT.
    // Any other reply is answered as it came.
    static Response documented(Response reply, std::span<const std::string_view> keys);
};

}  // namespace zenvar
