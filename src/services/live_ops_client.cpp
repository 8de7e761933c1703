/*
 * Builds the "/v1" requests for the home state, live operations and rewards, and sends them
 * through the session's authorized_request. Only fetch_home_state writes reply data into the
 * session: the runtime switches, the last home state and the active identity. The session can
 * change while that request is under way, so the method notes the event mode and identity
 * generation before sending and compares them afterwards. The other methods hand the reply back as
 * it came, and some refuse unusable input before anything is sent.
 */
#include "src/services/live_ops_client.h"

#include <string>
#include <utility>

#include "engine/core/strings.h"
#include "engine/net/url_path.h"
#include "engine/platform/platform_services.h"
#include "src/data/event_table.h"
#include "src/services/online_service.h"

namespace zenvar {

using engine::HttpMethod;
using engine::Json;
using engine::UrlPath;

namespace {

UrlPath with_mode(std::string prefix, std::string_view mode_code) {
    UrlPath path(std::move(prefix));
    path.query("mode", mode_code);
    return path;
}

Json single(std::string_view key, Json value) {
    Json body = Json::object();
    body[std::string(key)] = std::move(value);
    return body;
}

}  // namespace

engine::Task<Response> LiveOpsClient::fetch_home_state() {
    // Mode and generation are taken before the request suspends this coroutine. Read after it,
    // they would describe the session as it is then, and the checks below could not notice a
    // change.
    const std::string mode = session_->active_mode_code();
    const uint64_t generation = session_->identity_generation();
    Response reply =
        co_await session_->authorized_request(HttpMethod::Get, with_mode("/v1/home", mode));
    // A reply for an event left behind is dropped whether it succeeded or failed, so the new
    // event's home never shows the offline state because of the old event's request.
    if (session_->active_mode_code() != mode) {
        co_return Response::refusal(0, "stale_mode_response");
    }
    if (!reply.ok) {
        co_return reply;
    }
    const Json data = reply.data_or_empty();
    // A reply without "operations" leaves the current switches as they are.
    if (const Json* operations = engine::find_value(data, "operations"); operations != nullptr) {
        session_->runtime_controls().apply(*operations);
    }
    // The switches hold for every account; the home state and the profile only for the one
    // the request was sent for.
    if (!session_->is_current_identity(generation)) {
        // The caller still gets the successful reply, but neither the home state nor the profile
        // of the earlier account reaches the current one.
        co_return reply;
    }
    session_->set_last_home_state(data);
    const Json profile = engine::get_object(data, "profile");
    IdentitySnapshot& identity = session_->identity().active();
    // The present id is the default, so a profile without "publicProfileId" does not blank it. It
    // is set here because apply_profile does not list this field among those it copies.
    identity.public_profile_id =
        engine::get_string(profile, "publicProfileId", identity.public_profile_id);
    session_->identity().apply_profile(profile);
    // Saved last, so that the id and the profile fields are written together.
    session_->save_identity();
    co_return reply;
}

engine::Task<Response> LiveOpsClient::fetch_home_state_for_mode(std::string mode_code) {
    // Checked here because the mode comes from the caller and not from the session; an unknown one
    // is answered with 400 and no request.
    if (!OnlineService::is_event_mode(mode_code)) {
        co_return Response::refusal(400, "unsupported_mode");
    }
    co_return co_await session_->authorized_request(HttpMethod::Get,
                                                    with_mode("/v1/home", mode_code));
}

engine::Task<Response> LiveOpsClient::fetch_live_operations() {
    UrlPath path("/v1/live-ops");
    path.query("platform", session_->platform().os().os_name_lower())
        .query("clientBuild", CLIENT_BUILD)
        .query("locale", session_->platform().os().locale);
    co_return co_await session_->authorized_request(HttpMethod::Get, path);
}

engine::Task<Response> LiveOpsClient::mark_announcement_seen(std::string announcement_id) {
    // The id is a part of the path: "a1" gives "/v1/announcements/a1/seen". An empty one would
    // name no announcement, so it is refused here.
    if (announcement_id.empty()) {
        co_return Response::refusal(400, "announcement_not_found");
    }
    UrlPath path("/v1/announcements");
    path.segment(announcement_id).segment("seen");
    co_return co_await session_->authorized_request(HttpMethod::Post, path);
}

engine::Task<Response> LiveOpsClient::claim_attendance() {
    co_return co_await session_->authorized_request(HttpMethod::Post,
                                                    UrlPath("/v1/attendance/claim"));
}

engine::Task<Response> LiveOpsClient::redeem_coupon(std::string code) {
    co_return co_await session_->authorized_request(HttpMethod::Post, UrlPath("/v1/coupons/redeem"),
                                                    single("code", engine::strip_edges(code)));
}

engine::Task<Response> LiveOpsClient::claim_reward_mail(std::string mail_id) {
    if (mail_id.empty()) {
        co_return Response::refusal(400, "mail_not_found");
    }
    UrlPath path("/v1/reward-mails");
    path.segment(mail_id).segment("claim");
    co_return co_await session_->authorized_request(HttpMethod::Post, path);
}

engine::Task<Response> LiveOpsClient::create_ad_reward_session(std::string reward_kind,
                                                               std::string reference_key) {
    const std::string closed =
        session_->get_runtime_operation_error(RuntimeControls::OPERATION_ADS);
    // An empty text means that ads are open; otherwise the text is itself the error code of the
    // refusal.
    if (!closed.empty()) {
        co_return Response::refusal(503, closed);
    }
    Json body = Json::object();
    body["rewardKind"] = std::move(reward_kind);
    body["referenceKey"] = std::move(reference_key);
    co_return co_await session_->authorized_request(HttpMethod::Post,
                                                    UrlPath("/v1/ads/reward-sessions"), body);
}

engine::Task<Response> LiveOpsClient::fetch_ad_reward_session(std::string session_id) {
    // There is no ads check here, so a session created before ads were closed can still be looked
    // up. The refusal has status 0, not the 400 used for the other empty ids.
    if (session_id.empty()) {
        co_return Response::refusal(0, "ad_reward_session_not_found");
    }
    UrlPath path("/v1/ads/reward-sessions");
    path.segment(session_id);
    co_return co_await session_->authorized_request(HttpMethod::Get, path);
}

}  // namespace zenvar
