// The player-facing calls of OnlineService: home state, live operations and rewards, ranked
// profile and access, rankings and showcases, public profiles, support and rewarded-ad sessions.

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/strings.h"
#include "engine/net/https_link.h"
#include "engine/net/url_path.h"
#include "engine/platform/platform_services.h"
#include "src/data/event_table.h"
#include "src/services/online_service.h"

namespace zenvar {

using engine::HttpMethod;
using engine::Json;
using engine::UrlPath;

namespace {

// Returns the path still open for more query values, which the ranking calls append after the
// mode.
UrlPath with_mode(std::string prefix, std::string_view mode_code) {
    UrlPath path(std::move(prefix));
    path.query("mode", mode_code);
    return path;
}

std::string decimal(int64_t value) {
    return std::to_string(value);
}

// The body starts as an explicit object and the member is assigned, so the result is an object
// with exactly one key whatever kind of value is passed.
Json single(std::string_view key, Json value) {
    Json body = Json::object();
    body[std::string(key)] = std::move(value);
    return body;
}

// Link data points at another player's address. Only an https address whose own host is the
// host the server names for the confirmation is handed on, with that host as the address names
// it, so the confirmation always names the host that will open; anything else is refused with
// `unavailable_code`. A failed reply is answered as it came.
Response checked_link_data(Response reply, std::string_view unavailable_code) {
    // Failed replies pass through first, so the caller sees the server's own error and not the
    // link refusal code.
    if (!reply.ok) {
        return reply;
    }
    const engine::HttpsLink link =
        engine::parse_https_link(engine::get_string(reply.data, "externalUrl"));
    const std::string hostname = engine::to_lower_ascii(engine::get_string(reply.data, "hostname"));
    // The whole host strings must be equal. A declared host in capitals still matches a lower-case
    // link host, but one with an extra leading label does not, even under the same domain.
    if (!link.ok || link.host != hostname) {
        return Response::refusal(0, std::string(unavailable_code));
    }
    // The reply is rewritten with the parsed values, so what the caller shows and opens is what
    // was compared here, not the raw text from the server.
    reply.data["externalUrl"] = link.url;
    reply.data["hostname"] = link.host;
    return reply;
}

// Only the listed diagnostics leave the device, each of its own type: the screen size and
// the renderer's name. Whatever else a caller put in (a token, a path) stays behind.
Json support_diagnostics(const Json& given) {
    Json kept = Json::object();
    for (const char* key : {"screenWidth", "screenHeight"}) {
        // Diagnostics that are not a JSON object are never searched, and the result is then an
        // empty object.
        const Json* value = given.is_object() ? engine::find_value(given, key) : nullptr;
        // Whole numbers only: 1080 is kept, while 1080.5 and the text "1080" are left out without
        // an error.
        if (value != nullptr && value->is_number_integer()) {
            kept[key] = *value;
        }
    }
    const Json* renderer = given.is_object() ? engine::find_value(given, "renderer") : nullptr;
    if (renderer != nullptr && renderer->is_string()) {
        kept["renderer"] = *renderer;
    }
    return kept;
}

}  // namespace

// Fetches the active event's home and spreads the reply over the runtime controls, the stored home
// state and the identity. The order of the checks decides how much of a reply is used: none after
// an event change, only the controls after an account change.
engine::Task<Response> OnlineService::fetch_home_state() {
    // A copy, because active_mode_code_ may change while the request is out and is compared with
    // this value afterwards.
    const std::string mode = active_mode_code_;
    const uint64_t generation = identity_generation_;
    Response reply = co_await authorized_request(HttpMethod::Get, with_mode("/v1/home", mode));
    // A reply for an event left behind is dropped whether it succeeded or failed, so the new
    // event's home never shows the offline state because of the old event's request.
    if (active_mode_code_ != mode) {
        co_return Response::refusal(0, "stale_mode_response");
    }
    if (!reply.ok) {
        co_return reply;
    }
    const Json data = reply.data_or_empty();
    // A reply without "operations" leaves the current controls as they are.
    if (const Json* operations = engine::find_value(data, "operations"); operations != nullptr) {
        runtime_controls_.apply(*operations);
    }
    // The switches hold for every account; the home state and the profile only for the one
    // the request was sent for.
    if (!is_current_identity(generation)) {
        // The caller still receives the reply, but nothing more of it is stored.
        co_return reply;
    }
    set_last_home_state(data);
    const Json profile = engine::get_object(data, "profile");
    IdentitySnapshot& identity = identity_.active();
    // The present id is the fallback, so a profile without "publicProfileId" does not erase it.
    identity.public_profile_id =
        engine::get_string(profile, "publicProfileId", identity.public_profile_id);
    identity_.apply_profile(profile);
    save_identity();
    co_return reply;
}

// Reads the home of an event that need not be the active one. The reply is only handed back: the
// runtime controls, the stored home state and the identity are left alone, unlike in
// fetch_home_state.
engine::Task<Response> OnlineService::fetch_home_state_for_mode(std::string mode_code) {
    if (!is_event_mode(mode_code)) {
        co_return Response::refusal(400, "unsupported_mode");
    }
    co_return co_await authorized_request(HttpMethod::Get, with_mode("/v1/home", mode_code));
}

engine::Task<Response> OnlineService::fetch_live_operations() {
    UrlPath path("/v1/live-ops");
    // The platform goes out in lower case here, while submit_support_report sends the name as the
    // system gives it.
    path.query("platform", platform_->os().os_name_lower())
        .query("clientBuild", CLIENT_BUILD)
        .query("locale", platform_->os().locale);
    co_return co_await authorized_request(HttpMethod::Get, path);
}

engine::Task<Response> OnlineService::mark_announcement_seen(std::string announcement_id) {
    // The id becomes a path segment, so an empty one could not name an announcement and is refused
    // without a request. For an id of 7 the path is /v1/announcements/7/seen.
    if (announcement_id.empty()) {
        co_return Response::refusal(400, "announcement_not_found");
    }
    UrlPath path("/v1/announcements");
    path.segment(announcement_id).segment("seen");
    co_return co_await authorized_request(HttpMethod::Post, path);
}

engine::Task<Response> OnlineService::claim_attendance() {
    co_return co_await authorized_request(HttpMethod::Post, UrlPath("/v1/attendance/claim"));
}

engine::Task<Response> OnlineService::redeem_coupon(std::string code) {
    // Only the spaces around the code are removed. Its letter case is sent as typed, and judging
    // the code is left to the server.
    co_return co_await authorized_request(HttpMethod::Post, UrlPath("/v1/coupons/redeem"),
                                          single("code", engine::strip_edges(code)));
}

engine::Task<Response> OnlineService::claim_reward_mail(std::string mail_id) {
    // Refused before a path is built, for the same reason as an empty announcement id.
    if (mail_id.empty()) {
        co_return Response::refusal(400, "mail_not_found");
    }
    UrlPath path("/v1/reward-mails");
    path.segment(mail_id).segment("claim");
    co_return co_await authorized_request(HttpMethod::Post, path);
}

engine::Task<Response> OnlineService::fetch_ranked_profile() {
    // The reply is passed on without touching the active identity. The stored profile fields are
    // updated by fetch_home_state and update_ranked_profile.
    co_return co_await authorized_request(HttpMethod::Get, UrlPath("/v1/profile"));
}

// Sends the nickname and country, then copies the server's version of them into the active
// identity. A failed reply, or one that arrives after an account change, alters nothing locally.
engine::Task<Response> OnlineService::update_ranked_profile(std::string next_nickname,
                                                            std::string next_country_code) {
    Json body = Json::object();
    body["nickname"] = engine::strip_edges(next_nickname);
    // Country codes go out in capitals, so "kr" is sent as "KR".
    body["countryCode"] = engine::to_upper_ascii(next_country_code);
    const uint64_t generation = identity_generation_;
    Response reply =
        co_await authorized_request(HttpMethod::Put, UrlPath("/v1/profile/ranked"), body);
    if (reply.ok && is_current_identity(generation)) {
        const Json data = reply.data_or_empty();
        IdentitySnapshot& identity = identity_.active();
        // The server's nickname wins over the typed one. If the reply leaves it out, the stored
        // nickname stays, not the one just sent.
        identity.nickname = engine::get_string(data, "nickname", identity.nickname);
        identity.country_code = engine::get_string(data, "countryCode", identity.country_code);
        // A good reply that does not mention the flag counts as a completed profile, since the
        // server accepted the update.
        identity.ranked_profile_complete = engine::get_bool(data, "rankedProfileComplete", true);
        save_identity();
    }
    co_return reply;
}

engine::Task<Response> OnlineService::fetch_ranked_access() {
    co_return co_await authorized_request(HttpMethod::Get,
                                          with_mode("/v1/ranked-access", active_mode_code_));
}

engine::Task<Response> OnlineService::fetch_world_ranking(int64_t limit, int64_t offset) {
    UrlPath path = with_mode("/v1/rankings/world", active_mode_code_);
    // Out-of-range paging is corrected, not refused: a limit of 0 becomes 1, one above
    // RANKING_LIMIT_MAX becomes that maximum, and an offset of -3 becomes 0.
    path.query("limit", decimal(std::clamp<int64_t>(limit, 1, RANKING_LIMIT_MAX)))
        .query("offset", decimal(std::max<int64_t>(offset, 0)));
    co_return co_await authorized_request(HttpMethod::Get, path);
}

engine::Task<Response> OnlineService::fetch_country_ranking(int64_t limit, int64_t offset) {
    UrlPath path = with_mode("/v1/rankings/country", active_mode_code_);
    // The country comes from country_code(), not from the caller, so this call cannot ask for a
    // freely chosen country.
    path.query("country", country_code())
        .query("limit", decimal(std::clamp<int64_t>(limit, 1, RANKING_LIMIT_MAX)))
        .query("offset", decimal(std::max<int64_t>(offset, 0)));
    co_return co_await authorized_request(HttpMethod::Get, path);
}

engine::Task<Response> OnlineService::fetch_my_rank_showcases() {
    co_return co_await authorized_request(HttpMethod::Get,
                                          with_mode("/v1/rank-showcases/me", active_mode_code_));
}

// The optionals separate "not given" from "empty": an absent value is left out of the body, while
// an empty string is sent as "". With neither given, the body is an empty object.
engine::Task<Response> OnlineService::update_rank_showcase(
    std::string role, std::optional<std::string> message, std::optional<std::string> external_url) {
    UrlPath path("/v1/rank-showcases");
    path.segment(role).query("mode", active_mode_code_);
    Json body = Json::object();
    if (message) {
        body["message"] = *message;
    }
    if (external_url) {
        body["externalUrl"] = *external_url;
    }
    co_return co_await authorized_request(HttpMethod::Put, path, body);
}

engine::Task<Response> OnlineService::resolve_rank_showcase_link(std::string showcase_id) {
    UrlPath path("/v1/rank-showcases");
    path.segment(showcase_id).segment("link");
    // The reply goes through checked_link_data before the caller sees it, so a successful answer
    // carries a link whose host matched the declared one. The code passed here marks a refused
    // showcase link.
    co_return checked_link_data(co_await authorized_request(HttpMethod::Get, path),
                                "showcase_link_unavailable");
}

engine::Task<Response> OnlineService::report_rank_showcase(std::string showcase_id,
                                                           std::string reason) {
    UrlPath path("/v1/rank-showcases");
    path.segment(showcase_id).segment("reports");
    co_return co_await authorized_request(HttpMethod::Post, path, single("reason", reason));
}

engine::Task<Response> OnlineService::fetch_public_profile(std::string profile_id) {
    // An empty id means the player's own profile, which has a separate path, so here it is a valid
    // input and not an error as in claim_reward_mail.
    if (profile_id.empty()) {
        co_return co_await authorized_request(
            HttpMethod::Get, with_mode("/v1/social/profile/me", active_mode_code_));
    }
    UrlPath path("/v1/social/profiles");
    path.segment(profile_id).query("mode", active_mode_code_);
    co_return co_await authorized_request(HttpMethod::Get, path);
}

engine::Task<Response> OnlineService::search_public_profiles(std::string query, int64_t limit) {
    UrlPath path("/v1/social/profiles/search");
    // The search text is trimmed, and the limit is held between 1 and SEARCH_LIMIT_MAX. There is
    // no offset, so a caller cannot page past the first results.
    path.query("q", engine::strip_edges(query))
        .query("mode", active_mode_code_)
        .query("limit", decimal(std::clamp<int64_t>(limit, 1, SEARCH_LIMIT_MAX)));
    co_return co_await authorized_request(HttpMethod::Get, path);
}

engine::Task<Response> OnlineService::fetch_supporters_hall(int64_t limit, int64_t offset) {
    UrlPath path = with_mode("/v1/supporters", active_mode_code_);
    // Paging follows the rule of the rankings, but with a maximum of its own.
    path.query("limit", decimal(std::clamp<int64_t>(limit, 1, SUPPORTERS_LIMIT_MAX)))
        .query("offset", decimal(std::max<int64_t>(offset, 0)));
    co_return co_await authorized_request(HttpMethod::Get, path);
}

engine::Task<Response> OnlineService::update_public_profile(std::string message,
                                                            std::string external_url) {
    // Both fields are always in the body, unlike in update_rank_showcase. A caller who wants to
    // change only one has to pass the other as well, since an omitted value cannot be expressed
    // here.
    Json body = Json::object();
    body["message"] = std::move(message);
    body["externalUrl"] = std::move(external_url);
    co_return co_await authorized_request(HttpMethod::Put,
                                          with_mode("/v1/social/profile", active_mode_code_), body);
}

engine::Task<Response> OnlineService::resolve_public_profile_link(std::string profile_id) {
    UrlPath path("/v1/social/profiles");
    path.segment(profile_id).segment("link");
    // Uses the same host check as the showcase link, with its own refusal code so the caller can
    // tell the two apart.
    co_return checked_link_data(co_await authorized_request(HttpMethod::Get, path),
                                "profile_link_unavailable");
}

engine::Task<Response> OnlineService::report_public_profile(std::string profile_id,
                                                            std::string reason) {
    UrlPath path("/v1/social/profiles");
    path.segment(profile_id).segment("reports");
    co_return co_await authorized_request(HttpMethod::Post, path, single("reason", reason));
}

engine::Task<Response> OnlineService::send_profile_reaction(std::string profile_id,
                                                            std::string reaction) {
    UrlPath path("/v1/social/profiles");
    path.segment(profile_id).segment("reactions");
    co_return co_await authorized_request(HttpMethod::Post, path, single("reaction", reaction));
}

// The caller supplies only the category, the message and the diagnostics. The mode, build,
// platform and locale are filled in here, so they describe the running client and not what a
// caller claims.
engine::Task<Response> OnlineService::submit_support_report(std::string category,
                                                            std::string message, Json diagnostics) {
    Json body = Json::object();
    body["category"] = std::move(category);
    body["message"] = engine::strip_edges(message);
    body["modeCode"] = active_mode_code_;
    body["clientBuild"] = CLIENT_BUILD;
    body["platform"] = platform_->os().os_name;
    body["locale"] = platform_->os().locale;
    // The filter must stay between the caller's diagnostics and the body; passing them on directly
    // would send whatever keys they contain.
    body["diagnostics"] = support_diagnostics(diagnostics);
    co_return co_await authorized_request(HttpMethod::Post, UrlPath("/v1/support/reports"), body);
}

engine::Task<Response> OnlineService::create_ad_reward_session(std::string reward_kind,
                                                               std::string reference_key) {
    // A non-empty result is the reason why ads are closed. It becomes the code of a 503 refusal,
    // and no session is requested.
    const std::string closed = get_runtime_operation_error(RuntimeControls::OPERATION_ADS);
    if (!closed.empty()) {
        co_return Response::refusal(503, closed);
    }
    Json body = Json::object();
    body["rewardKind"] = std::move(reward_kind);
    body["referenceKey"] = std::move(reference_key);
    co_return co_await authorized_request(HttpMethod::Post, UrlPath("/v1/ads/reward-sessions"),
                                          body);
}

// Does not ask whether ads are closed, so a session opened earlier can still be looked up after
// new ones are being refused.
engine::Task<Response> OnlineService::fetch_ad_reward_session(std::string session_id) {
    if (session_id.empty()) {
        // Status 0 is used for this local refusal, where the empty-id checks for announcements and
        // mails answer 400.
        co_return Response::refusal(0, "ad_reward_session_not_found");
    }
    UrlPath path("/v1/ads/reward-sessions");
    path.segment(session_id);
    co_return co_await authorized_request(HttpMethod::Get, path);
}

}  // namespace zenvar
