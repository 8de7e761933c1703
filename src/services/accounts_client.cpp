/*
 * Runs the account operations as coroutines over one session: local checks come first, then a
 * server exchange, then a change of the active identity or of the Google state. Operations that
 * change such state note the session's identity generation before they wait and compare it
 * afterwards, because another operation may have replaced the account meanwhile. A stale reply
 * still goes back to the caller, but it is not applied. Switching and claiming also hold a
 * snapshot of the earlier account, to put back when the exchange fails. Refusals found locally use
 * the same Response shape as server replies.
 */
#include "src/services/accounts_client.h"

#include <utility>

#include "engine/core/crypto.h"
#include "engine/core/log.h"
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

constexpr std::string_view OFFICIAL_INSTALLATION_PREFIX = "official_";

// Bodies are built outside the coroutines: GCC cannot keep string literals of a braced JSON
// initializer in a coroutine frame.
Json confirmation_body(std::string_view confirmation) {
    return Json{{"confirmation", std::string(confirmation)}};
}

Json claim_body(const std::string& installation_id, const std::string& code) {
    return Json{{"installationId", installation_id}, {"code", code}};
}

Json google_link_body(std::string id_token, std::string nonce) {
    return Json{{"idToken", std::move(id_token)}, {"nonce", std::move(nonce)}};
}

// Only the listed diagnostics leave the device, each of its own type: the screen size and
// the renderer's name. Whatever else a caller put in (a token, a path) stays behind.
Json support_diagnostics(const Json& given) {
    // Starting from an empty object means an unknown key cannot slip through. A screenWidth of
    // 1080 is kept, while 1080.5 or the string "1080" is dropped without an error, and input that
    // is not an object gives an empty record.
    Json kept = Json::object();
    for (const char* key : {"screenWidth", "screenHeight"}) {
        const Json* value = given.is_object() ? engine::find_value(given, key) : nullptr;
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

// Reads the identity as it stands at the call, so switch_identity asks for it after the refresh to
// report the new account. The two availability flags look only at the slot's device secret; a
// switch also needs an installation id and a matching server, so it can be refused although the
// flag is true.
Json AccountsClient::get_account_switch_state() const {
    const IdentitySnapshot& active = session_->identity().active();
    return Json{
        {"activeRole", active.account_role},
        {"isOfficial", active.is_official()},
        {"personalAvailable",
         session_->identity().slot_holds_device_secret(DeviceIdentity::PERSONAL_SECTION)},
        {"officialAvailable",
         session_->identity().slot_holds_device_secret(DeviceIdentity::OFFICIAL_SECTION)},
        {"nickname", active.nickname},
        {"officialBadgeCode", active.official_badge_code},
        {"googleLinked", session_->google_account_linked()},
        {"googleAvailable", session_->google_account_available()},
    };
}

engine::Task<Response> AccountsClient::switch_identity(std::string target_role) {
    const std::string role = engine::to_upper_ascii(target_role);
    if (role != IdentitySnapshot::ROLE_PLAYER && role != IdentitySnapshot::ROLE_OFFICIAL) {
        co_return Response::refusal(400, "account_switch_invalid");
    }
    // Asking for the role already active succeeds at once, with no exchange, no slot written and
    // the generation unchanged.
    if (role == session_->account_role()) {
        co_return Response::success(get_account_switch_state());
    }
    const std::string target_section = DeviceIdentity::slot_section_for_role(role);
    const std::optional<IdentitySnapshot> target = session_->identity().read_slot(target_section);
    // The refresh works from the slot's own credentials, so a slot lacking either of them is
    // treated like one that does not exist.
    if (!target || target->installation_id.empty() || target->device_secret.empty()) {
        co_return Response::refusal(404, "account_switch_unavailable");
    }
    // A slot belongs to the server it was saved against. This is the last refusal before anything
    // is changed, so every refusal above leaves the session as it was.
    if (target->server_base_url != session_->server_base_url()) {
        co_return Response::refusal(409, "account_switch_server_mismatch");
    }
    // The outgoing account is filed under its own role before the active identity is overwritten;
    // a later switch back reads that slot. The local copy serves the rollback below.
    const IdentitySnapshot previous = session_->identity_snapshot();
    session_->identity().save_slot(DeviceIdentity::slot_section_for_role(previous.account_role),
                                   previous);
    session_->identity().apply_snapshot(*target, session_->server_base_url());
    session_->identity().active().access_token.clear();
    // The bump makes replies still under way for the earlier account fail their generation check.
    // The number must be read after it: read before, this switch would mistake its own bump for
    // somebody else's change.
    session_->bump_identity_generation();
    const uint64_t generation = session_->identity_generation();
    Response refreshed = co_await session_->refresh_identity();
    if (!session_->is_current_identity(generation)) {
        // Another account change came while the refresh was out; the identity is now its own.
        co_return refreshed;
    }
    if (refreshed.ok) {
        session_->forget_account_caches();
        // The caller gets the same state record as from the early return for an unchanged role,
        // not the refresh's own data.
        refreshed.data = get_account_switch_state();
    } else {
        // A 401 for the official account means its stored credentials are no longer accepted, so
        // the slot is emptied and the next attempt ends at the 404 above. Other failures keep the
        // slot for another try, and the personal slot is not cleared here at all.
        if (role == IdentitySnapshot::ROLE_OFFICIAL && refreshed.status == 401) {
            session_->identity().clear_slot(DeviceIdentity::OFFICIAL_SECTION);
        }
        // Undoes the switch. The second bump is needed because requests begun while the target was
        // active hold its generation and must not be applied to the restored account.
        session_->identity().apply_snapshot(previous, session_->server_base_url());
        session_->bump_identity_generation();
        session_->save_identity();
    }
    co_return refreshed;
}

std::string AccountsClient::official_installation_id() const {
    const std::optional<IdentitySnapshot> slot =
        session_->identity().read_slot(DeviceIdentity::OFFICIAL_SECTION);
    // Reusing the slot's id keeps a repeated claim on the same installation. A newly made id is
    // not stored here, so until a claim succeeds each call may return a different one.
    if (slot && !slot->installation_id.empty()) {
        return slot->installation_id;
    }
    const std::string random = engine::random_hex(DeviceIdentity::OFFICIAL_INSTALLATION_ID_BYTES);
    return random.empty() ? "" : std::string(OFFICIAL_INSTALLATION_PREFIX) + random;
}

engine::Task<Response> AccountsClient::claim_official_account(std::string code) {
    const std::string trimmed = engine::strip_edges(code);
    // The length is counted in characters after trimming, so blanks around a pasted code do not
    // help it reach the minimum.
    if (engine::utf8_length(trimmed) < OFFICIAL_LINK_CODE_MIN_CHARS) {
        co_return Response::refusal(400, "official_link_code_invalid");
    }
    const IdentitySnapshot previous = session_->identity_snapshot();
    // The personal account is put in its slot before the claim can replace it. An identity without
    // a device secret is not saved, since it would overwrite the slot with one that cannot be
    // switched to.
    if (!previous.is_official() && !previous.device_secret.empty()) {
        session_->identity().save_slot(DeviceIdentity::PERSONAL_SECTION, previous);
    }
    const std::string installation_id = official_installation_id();
    if (installation_id.empty()) {
        co_return Response::refusal(0, "installation_id_unavailable");
    }
    // There is no wait between taking the snapshot and reading this number, so both describe the
    // same account.
    const uint64_t generation = session_->identity_generation();
    Response reply = co_await session_->http_request(HttpMethod::Post, "/v1/auth/official/claim",
                                                     claim_body(installation_id, trimmed), false);
    reply = DeviceIdentity::checked_identity_reply(std::move(reply), true);
    if (!session_->is_current_identity(generation)) {
        // The active account changed while the claim was out (a deletion or a switch): neither
        // taking the claimed account nor restoring the earlier one may overwrite that change.
        co_return reply;
    }
    if (reply.ok) {
        IdentitySnapshot& active = session_->identity().active();
        // The old secret and token are cleared before the reply is applied, so that nothing of the
        // previous account can remain beside the new installation id.
        active.installation_id = installation_id;
        active.device_secret.clear();
        active.access_token.clear();
        session_->identity().apply_identity_response(reply.data, true);
        // The claimed account is official whatever the reply's profile says; a role taken from
        // the reply alone could file it into the player's own slot.
        active.account_role = std::string(IdentitySnapshot::ROLE_OFFICIAL);
        session_->identity().save(session_->server_base_url(), DeviceIdentity::SlotWrite::REPLACE);
        session_->bump_identity_generation();
        session_->forget_account_caches();
    } else {
        // The account is the one that was active before the claim, so the generation stays and its
        // other pending replies remain valid.
        session_->identity().apply_snapshot(previous, session_->server_base_url());
        session_->save_identity();
    }
    co_return reply;
}

engine::Task<Response> AccountsClient::fetch_account_connections() {
    const uint64_t generation = session_->identity_generation();
    Response reply =
        co_await session_->authorized_request(HttpMethod::Get, "/v1/account/connections");
    // Without the generation check, a late reply could show one account's Google link on another.
    // A flag absent from the reply counts as false.
    if (reply.ok && session_->is_current_identity(generation)) {
        session_->set_google_account(engine::get_bool(reply.data, "google", false),
                                     engine::get_bool(reply.data, "googleAvailable", false));
    }
    co_return reply;
}

engine::Task<Response> AccountsClient::request_google_identity_nonce() {
    co_return co_await session_->authorized_request(HttpMethod::Post, "/v1/account/google/nonce");
}

engine::Task<Response> AccountsClient::complete_google_identity_link(std::string id_token,
                                                                     std::string nonce) {
    const uint64_t generation = session_->identity_generation();
    Response reply = co_await session_->authorized_request(
        HttpMethod::Post, "/v1/account/google/link",
        google_link_body(std::move(id_token), std::move(nonce)));
    reply = DeviceIdentity::checked_identity_reply(std::move(reply), true);
    // Nothing local is touched before the reply, so a failed link needs no rollback. On success
    // the reply may carry a changed identity, hence the save and the bump that follow.
    if (reply.ok && session_->is_current_identity(generation)) {
        session_->identity().apply_identity_response(reply.data, true);
        session_->identity().save(session_->server_base_url(), DeviceIdentity::SlotWrite::REPLACE);
        session_->bump_identity_generation();
        session_->set_google_account(true, true);
        session_->forget_account_caches();
    }
    co_return reply;
}

engine::Task<Response> AccountsClient::disconnect_google_identity() {
    const uint64_t generation = session_->identity_generation();
    Response reply = co_await session_->authorized_request(HttpMethod::Delete, "/v1/account/google",
                                                           confirmation_body("DISCONNECT_GOOGLE"));
    if (reply.ok && session_->is_current_identity(generation)) {
        // Only the link is withdrawn; whether Google is available keeps its last known value.
        session_->set_google_account(false, session_->google_account_available());
    }
    co_return reply;
}

engine::Task<Response> AccountsClient::delete_account() {
    const uint64_t generation = session_->identity_generation();
    Response reply = co_await session_->authorized_request(HttpMethod::Delete, "/v1/account",
                                                           confirmation_body("DELETE_ACCOUNT"));
    // Local data goes only after the server has confirmed the deletion; a failed request leaves
    // the account usable on this device. The generation check keeps a late confirmation from
    // wiping an account that became active meanwhile.
    if (reply.ok && session_->is_current_identity(generation)) {
        session_->complete_local_account_deletion();
    }
    co_return reply;
}

engine::Task<Response> AccountsClient::submit_support_report(std::string category,
                                                             std::string message,
                                                             Json diagnostics) {
    // The text arguments are taken by value, so they live in the coroutine's own frame. Category
    // is passed on as given and the message is only trimmed; neither is checked here for being
    // empty.
    Json body = Json::object();
    body["category"] = std::move(category);
    body["message"] = engine::strip_edges(message);
    body["modeCode"] = session_->active_mode_code();
    body["clientBuild"] = CLIENT_BUILD;
    body["platform"] = session_->platform().os().os_name;
    body["locale"] = session_->platform().os().locale;
    body["diagnostics"] = support_diagnostics(diagnostics);
    co_return co_await session_->authorized_request(HttpMethod::Post,
                                                    UrlPath("/v1/support/reports"), body);
}

}  // namespace zenvar
