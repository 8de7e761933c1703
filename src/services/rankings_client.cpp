/*
 * Builds one authorized request on the shared session for each ranking, showcase or profile call
 * and hands back its Response. Paths grow from a fixed prefix by segments and query values, and
 * where a call depends on the event, the session's active mode is read while the path is built.
 * Link replies pass through checked_link_data, and three of the writes pass through
 * Response::documented, so a successful status alone does not make those calls succeed. Only
 * update_ranked_profile changes session state: it copies the reply into the active identity and
 * saves it.
 */
#include "src/services/rankings_client.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/core/strings.h"
#include "engine/net/https_link.h"
#include "engine/net/url_path.h"
#include "src/services/online_service.h"

namespace zenvar {

using engine::HttpMethod;
using engine::Json;
using engine::UrlPath;

namespace {

// What each write's documented reply holds at least one of.
constexpr std::array<std::string_view, 3> RANKED_PROFILE_REPLY_KEYS = {"nickname", "countryCode",
                                                                       "rankedProfileComplete"};
constexpr std::array<std::string_view, 2> PUBLIC_PROFILE_REPLY_KEYS = {"profileId", "nickname"};
constexpr std::array<std::string_view, 1> REACTION_REPLY_KEYS = {"profile"};

// The mode becomes the first query value, so callers append their own limit, offset or country
// after it.
UrlPath with_mode(std::string prefix, std::string_view mode_code) {
    UrlPath path(std::move(prefix));
    path.query("mode", mode_code);
    return path;
}

std::string decimal(int64_t value) {
    return std::to_string(value);
}

// Builds a body of one field, as the report and reaction calls send: key "reason" and value "spam"
// give {"reason": "spam"}.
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
    if (!reply.ok) {
        return reply;
    }
    const engine::HttpsLink link =
        engine::parse_https_link(engine::get_string(reply.data, "externalUrl"));
    // The comparison below is exact, so the server's name is lowered first: "Example.COM" is
    // compared as "example.com".
    const std::string hostname = engine::to_lower_ascii(engine::get_string(reply.data, "hostname"));
    // A failed parse is refused before the hosts are compared, so two empty hosts could not pass
    // as a match.
    if (!link.ok || link.host != hostname) {
        // The refusal is a fresh Response with status 0 and carries nothing of the reply, so the
        // caller gets no address to open.
        return Response::refusal(0, std::string(unavailable_code));
    }
    // Both fields are replaced from the same parse, so the address that opens and the host shown
    // beside it cannot drift apart.
    reply.data["externalUrl"] = link.url;
    reply.data["hostname"] = link.host;
    return reply;
}

}  // namespace

engine::Task<Response> RankingsClient::fetch_ranked_profile() {
    co_return co_await session_->authorized_request(HttpMethod::Get, UrlPath("/v1/profile"));
}

// The strings are taken by value because a coroutine keeps its parameters in its own frame; a
// reference could dangle while the request is awaited.
engine::Task<Response> RankingsClient::update_ranked_profile(std::string next_nickname,
                                                             std::string next_country_code) {
    Json body = Json::object();
    body["nickname"] = engine::strip_edges(next_nickname);
    // The country code is sent in capitals, so "kr" goes out as "KR".
    body["countryCode"] = engine::to_upper_ascii(next_country_code);
    // Taken before the wait. If the player's identity changes while the request is under way, the
    // check after it fails and the new identity is not overwritten with the old one's profile.
    const uint64_t generation = session_->identity_generation();
    // Only the reply the save documents finishes the profile: a body without any of its keys
    // (not JSON, a proxy's page) must not unlock an official run.
    Response reply = Response::documented(
        co_await session_->authorized_request(HttpMethod::Put, UrlPath("/v1/profile/ranked"), body),
        RANKED_PROFILE_REPLY_KEYS);
    // When the identity has moved on, the reply is still returned to the caller; just the local
    // copy is left alone.
    if (reply.ok && session_->is_current_identity(generation)) {
        const Json data = reply.data_or_empty();
        IdentitySnapshot& identity = session_->identity().active();
        // The current value is the fallback, so a reply without this key keeps the nickname; the
        // country code below works the same way.
        identity.nickname = engine::get_string(data, "nickname", identity.nickname);
        identity.country_code = engine::get_string(data, "countryCode", identity.country_code);
        // A documented reply that leaves the flag out counts as complete: one holding just
        // "nickname" sets it to true, while an explicit false keeps the profile incomplete.
        identity.ranked_profile_complete = engine::get_bool(data, "rankedProfileComplete", true);
        // Saved once, after all three fields are set, so no half-updated identity is written.
        session_->save_identity();
    }
    co_return reply;
}

engine::Task<Response> RankingsClient::fetch_ranked_access() {
    co_return co_await session_->authorized_request(
        HttpMethod::Get, with_mode("/v1/ranked-access", session_->active_mode_code()));
}

engine::Task<Response> RankingsClient::fetch_world_ranking(int64_t limit, int64_t offset) {
    UrlPath path = with_mode("/v1/rankings/world", session_->active_mode_code());
    // Out-of-range paging is corrected rather than refused: limit 500 is sent as 100, limit 0 as 1
    // and offset -5 as 0.
    path.query("limit", decimal(std::clamp<int64_t>(limit, 1, RANKING_LIMIT_MAX)))
        .query("offset", decimal(std::max<int64_t>(offset, 0)));
    co_return co_await session_->authorized_request(HttpMethod::Get, path);
}

engine::Task<Response> RankingsClient::fetch_country_ranking(int64_t limit, int64_t offset) {
    UrlPath path = with_mode("/v1/rankings/country", session_->active_mode_code());
    // The country comes from the session, not from the caller, so a change of the identity's
    // country shows in the next request.
    path.query("country", session_->country_code())
        .query("limit", decimal(std::clamp<int64_t>(limit, 1, RANKING_LIMIT_MAX)))
        .query("offset", decimal(std::max<int64_t>(offset, 0)));
    co_return co_await session_->authorized_request(HttpMethod::Get, path);
}

engine::Task<Response> RankingsClient::fetch_my_rank_showcases() {
    co_return co_await session_->authorized_request(
        HttpMethod::Get, with_mode("/v1/rank-showcases/me", session_->active_mode_code()));
}

// An absent optional and an empty string differ here: the first leaves its key out of the body,
// the second sends the key with "".
engine::Task<Response> RankingsClient::update_rank_showcase(
    std::string role, std::optional<std::string> message, std::optional<std::string> external_url) {
    UrlPath path("/v1/rank-showcases");
    path.segment(role).query("mode", session_->active_mode_code());
    Json body = Json::object();
    if (message) {
        body["message"] = *message;
    }
    if (external_url) {
        body["externalUrl"] = *external_url;
    }
    co_return co_await session_->authorized_request(HttpMethod::Put, path, body);
}

// The address is fetched on demand and passes checked_link_data before the caller sees it; a
// refusal carries this call's own code, so it can be told apart from a profile link's.
engine::Task<Response> RankingsClient::resolve_rank_showcase_link(std::string showcase_id) {
    UrlPath path("/v1/rank-showcases");
    path.segment(showcase_id).segment("link");
    co_return checked_link_data(co_await session_->authorized_request(HttpMethod::Get, path),
                                "showcase_link_unavailable");
}

engine::Task<Response> RankingsClient::report_rank_showcase(std::string showcase_id,
                                                            std::string reason) {
    UrlPath path("/v1/rank-showcases");
    path.segment(showcase_id).segment("reports");
    co_return co_await session_->authorized_request(HttpMethod::Post, path,
                                                    single("reason", reason));
}

engine::Task<Response> RankingsClient::fetch_public_profile(std::string profile_id) {
    // An empty id would leave an empty path segment, so the player's own profile is asked for by a
    // separate route.
    if (profile_id.empty()) {
        co_return co_await session_->authorized_request(
            HttpMethod::Get, with_mode("/v1/social/profile/me", session_->active_mode_code()));
    }
    UrlPath path("/v1/social/profiles");
    path.segment(profile_id).query("mode", session_->active_mode_code());
    co_return co_await session_->authorized_request(HttpMethod::Get, path);
}

engine::Task<Response> RankingsClient::search_public_profiles(std::string query, int64_t limit) {
    UrlPath path("/v1/social/profiles/search");
    // A query of nothing but spaces is trimmed to an empty "q" and is still sent; callers that
    // want no request must check beforehand.
    path.query("q", engine::strip_edges(query))
        .query("mode", session_->active_mode_code())
        .query("limit", decimal(std::clamp<int64_t>(limit, 1, SEARCH_LIMIT_MAX)));
    co_return co_await session_->authorized_request(HttpMethod::Get, path);
}

engine::Task<Response> RankingsClient::fetch_supporters_hall(int64_t limit, int64_t offset) {
    UrlPath path = with_mode("/v1/supporters", session_->active_mode_code());
    // The cap here is SUPPORTERS_LIMIT_MAX, not the rankings' one: limit 80 is sent as 50.
    path.query("limit", decimal(std::clamp<int64_t>(limit, 1, SUPPORTERS_LIMIT_MAX)))
        .query("offset", decimal(std::max<int64_t>(offset, 0)));
    co_return co_await session_->authorized_request(HttpMethod::Get, path);
}

// Both fields are sent on each call, unlike in update_rank_showcase, so a caller changing one must
// pass the other's present value too. A successful reply with neither "profileId" nor "nickname"
// is turned into a refusal.
engine::Task<Response> RankingsClient::update_public_profile(std::string message,
                                                             std::string external_url) {
    Json body = Json::object();
    body["message"] = std::move(message);
    body["externalUrl"] = std::move(external_url);
    co_return Response::documented(
        co_await session_->authorized_request(
            HttpMethod::Put, with_mode("/v1/social/profile", session_->active_mode_code()), body),
        PUBLIC_PROFILE_REPLY_KEYS);
}

engine::Task<Response> RankingsClient::resolve_public_profile_link(std::string profile_id) {
    UrlPath path("/v1/social/profiles");
    path.segment(profile_id).segment("link");
    co_return checked_link_data(co_await session_->authorized_request(HttpMethod::Get, path),
                                "profile_link_unavailable");
}

engine::Task<Response> RankingsClient::report_public_profile(std::string profile_id,
                                                             std::string reason) {
    UrlPath path("/v1/social/profiles");
    path.segment(profile_id).segment("reports");
    co_return co_await session_->authorized_request(HttpMethod::Post, path,
                                                    single("reason", reason));
}

engine::Task<Response> RankingsClient::send_profile_reaction(std::string profile_id,
                                                             std::string reaction) {
    UrlPath path("/v1/social/profiles");
    path.segment(profile_id).segment("reactions");
    // The reaction counts as sent only when the successful reply holds "profile"; otherwise the
    // caller gets a refusal with status 0.
    co_return Response::documented(
        co_await session_->authorized_request(HttpMethod::Post, path, single("reaction", reaction)),
        REACTION_REPLY_KEYS);
}

}  // namespace zenvar
