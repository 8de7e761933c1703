/*
 * Changes which account the device acts as, and keeps the active identity, the stored slots and
 * the Google flags in step with the server's answers. Operations that change local state after a
 * request note identity_generation_ before waiting and act only if is_current_identity still
 * accepts it, so a late reply cannot overwrite a newer account change. A switch puts the target in
 * place first and rolls back on failure, while a claim takes over the new account only once the
 * reply is good. Deletion leaves an emptied identity behind, which
 * prepare_new_account_after_deletion later replaces with the stored personal account or a blank
 * one.
 */
#include <utility>

#include "engine/core/crypto.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "src/services/online_service.h"

// Account operations of the online service: switching between the player's own account and an
// official one, claiming an official account, the Google link's effect on the identity, and
// deleting the account.

namespace zenvar {

using engine::HttpMethod;
using engine::Json;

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

}  // namespace

// The availability flags only say that a slot holds a device secret. switch_identity also wants an
// installation id and a matching server address, so it can still refuse a role reported as
// available here.
Json OnlineService::get_account_switch_state() const {
    const IdentitySnapshot& active = identity_.active();
    return Json{
        {"activeRole", active.account_role},
        {"isOfficial", active.is_official()},
        {"personalAvailable", identity_.slot_holds_device_secret(DeviceIdentity::PERSONAL_SECTION)},
        {"officialAvailable", identity_.slot_holds_device_secret(DeviceIdentity::OFFICIAL_SECTION)},
        {"nickname", active.nickname},
        {"officialBadgeCode", active.official_badge_code},
        {"googleLinked", google_account_linked_},
        {"googleAvailable", google_account_available_},
    };
}

// Works optimistically: the target identity becomes active, the server is asked to refresh it, and
// the previous identity is put back if that fails.
engine::Task<Response> OnlineService::switch_identity(std::string target_role) {
    const std::string role = engine::to_upper_ascii(target_role);
    if (role != IdentitySnapshot::ROLE_PLAYER && role != IdentitySnapshot::ROLE_OFFICIAL) {
        co_return Response::refusal(400, "account_switch_invalid");
    }
    // The requested role is already active, so the state is answered without a request and without
    // a new generation.
    if (role == account_role()) {
        co_return Response::success(get_account_switch_state());
    }
    const std::string target_section = DeviceIdentity::slot_section_for_role(role);
    const std::optional<IdentitySnapshot> target = identity_.read_slot(target_section);
    // A slot needs both values to be usable. Refusing here, before anything is saved or applied,
    // leaves the active identity untouched.
    if (!target || target->installation_id.empty() || target->device_secret.empty()) {
        co_return Response::refusal(404, "account_switch_unavailable");
    }
    // apply_snapshot below is given the current server address, so without this check credentials
    // stored for one server would be used with another.
    if (target->server_base_url != server_base_url()) {
        co_return Response::refusal(409, "account_switch_server_mismatch");
    }
    // This copy serves twice: it is filed into its own slot before the target replaces it, and it
    // is what a failed refresh returns to.
    const IdentitySnapshot previous = identity_snapshot();
    identity_.save_slot(DeviceIdentity::slot_section_for_role(previous.account_role), previous);
    identity_.apply_snapshot(*target, server_base_url());
    identity_.active().access_token.clear();
    bump_identity_generation();
    // Read after the bump, so the number belongs to the switched identity. Read before it, this
    // switch itself would look like a foreign change once the refresh returns.
    const uint64_t generation = identity_generation_;
    Response refreshed = co_await refresh_identity();
    if (!is_current_identity(generation)) {
        // Another account change came while the refresh was out; the identity is now its own.
        co_return refreshed;
    }
    if (refreshed.ok) {
        forget_account_caches();
        // The refresh data is replaced by the switch state, so callers get the same shape as when
        // the role was already active.
        refreshed.data = get_account_switch_state();
    } else {
        // Only a 401 for the official account empties its slot, because the server has rejected
        // those credentials. Other failures, such as a 503, keep the slot for a later attempt.
        if (role == IdentitySnapshot::ROLE_OFFICIAL && refreshed.status == 401) {
            identity_.clear_slot(DeviceIdentity::OFFICIAL_SECTION);
        }
        identity_.apply_snapshot(previous, server_base_url());
        // The rollback is an identity change too: work begun during the refresh noted the target's
        // generation and must not be applied to the restored account.
        bump_identity_generation();
        save_identity();
    }
    co_return refreshed;
}

// Reuses the id in the official slot if there is one, so a repeated claim goes out under the same
// installation. Otherwise it makes a new one, or returns an empty string when no random text could
// be made.
std::string OnlineService::official_installation_id() const {
    const std::optional<IdentitySnapshot> slot =
        identity_.read_slot(DeviceIdentity::OFFICIAL_SECTION);
    if (slot && !slot->installation_id.empty()) {
        return slot->installation_id;
    }
    const std::string random = engine::random_hex(DeviceIdentity::OFFICIAL_INSTALLATION_ID_BYTES);
    // The prefix is not put before an empty random part, since "official_" alone would pass the
    // caller's check for an empty id.
    return random.empty() ? "" : std::string(OFFICIAL_INSTALLATION_PREFIX) + random;
}

engine::Task<Response> OnlineService::claim_official_account(std::string code) {
    const std::string trimmed = engine::strip_edges(code);
    // The length is taken after trimming, so surrounding spaces do not count: two letters between
    // spaces measure 2.
    if (engine::utf8_length(trimmed) < OFFICIAL_LINK_CODE_MIN_CHARS) {
        co_return Response::refusal(400, "official_link_code_invalid");
    }
    const IdentitySnapshot previous = identity_snapshot();
    // Keeps the player's account reachable after the claim. An identity without a secret is not
    // filed, so it cannot replace a usable personal slot.
    if (!previous.is_official() && !previous.device_secret.empty()) {
        identity_.save_slot(DeviceIdentity::PERSONAL_SECTION, previous);
    }
    const std::string installation_id = official_installation_id();
    if (installation_id.empty()) {
        co_return Response::refusal(0, "installation_id_unavailable");
    }
    const uint64_t generation = identity_generation_;
    Response reply = co_await http_request(HttpMethod::Post, "/v1/auth/official/claim",
                                           claim_body(installation_id, trimmed), false);
    // The check runs before reply.ok is read, so its result decides between taking the account
    // over and restoring the previous one.
    reply = DeviceIdentity::checked_identity_reply(std::move(reply), true);
    if (!is_current_identity(generation)) {
        // The active account changed while the claim was out (a deletion or a switch): neither
        // taking the claimed account nor restoring the earlier one may overwrite that change.
        co_return reply;
    }
    if (reply.ok) {
        IdentitySnapshot& active = identity_.active();
        active.installation_id = installation_id;
        // The old credentials go before the reply is applied, so they cannot remain paired with
        // the claimed installation id.
        active.device_secret.clear();
        active.access_token.clear();
        identity_.apply_identity_response(reply.data, true);
        // The claimed account is official whatever the reply's profile says; a role taken from
        // the reply alone could file it into the player's own slot.
        active.account_role = std::string(IdentitySnapshot::ROLE_OFFICIAL);
        identity_.save(server_base_url(), DeviceIdentity::SlotWrite::REPLACE);
        bump_identity_generation();
        forget_account_caches();
    } else {
        identity_.apply_snapshot(previous, server_base_url());
        save_identity();
    }
    co_return reply;
}

engine::Task<Response> OnlineService::fetch_account_connections() {
    const uint64_t generation = identity_generation_;
    Response reply = co_await authorized_request(HttpMethod::Get, "/v1/account/connections");
    if (reply.ok && is_current_identity(generation)) {
        // A flag absent from a good reply counts as false, while a failed reply leaves the last
        // known values standing.
        google_account_linked_ = engine::get_bool(reply.data, "google", false);
        google_account_available_ = engine::get_bool(reply.data, "googleAvailable", false);
    }
    co_return reply;
}

engine::Task<Response> OnlineService::request_google_identity_nonce() {
    co_return co_await authorized_request(HttpMethod::Post, "/v1/account/google/nonce");
}

engine::Task<Response> OnlineService::complete_google_identity_link(std::string id_token,
                                                                    std::string nonce) {
    const uint64_t generation = identity_generation_;
    Response reply =
        co_await authorized_request(HttpMethod::Post, "/v1/account/google/link",
                                    google_link_body(std::move(id_token), std::move(nonce)));
    reply = DeviceIdentity::checked_identity_reply(std::move(reply), true);
    if (reply.ok && is_current_identity(generation)) {
        // The link reply carries identity data, so it is handled like an account change: applied,
        // saved, given a new generation, and followed by dropping the caches.
        identity_.apply_identity_response(reply.data, true);
        identity_.save(server_base_url(), DeviceIdentity::SlotWrite::REPLACE);
        bump_identity_generation();
        google_account_linked_ = true;
        google_account_available_ = true;
        forget_account_caches();
    }
    co_return reply;
}

engine::Task<Response> OnlineService::disconnect_google_identity() {
    const uint64_t generation = identity_generation_;
    Response reply = co_await authorized_request(HttpMethod::Delete, "/v1/account/google",
                                                 confirmation_body("DISCONNECT_GOOGLE"));
    if (reply.ok && is_current_identity(generation)) {
        // Only the link is cleared. The availability flag and the generation stay, as the active
        // account is still the same one.
        google_account_linked_ = false;
    }
    co_return reply;
}

engine::Task<Response> OnlineService::delete_account() {
    const uint64_t generation = identity_generation_;
    Response reply = co_await authorized_request(HttpMethod::Delete, "/v1/account",
                                                 confirmation_body("DELETE_ACCOUNT"));
    // Local data is wiped only after the server has confirmed the deletion, so a failed request
    // leaves the account usable.
    if (reply.ok && is_current_identity(generation)) {
        complete_local_account_deletion();
    }
    co_return reply;
}

void OnlineService::complete_local_account_deletion() {
    bump_identity_generation();
    IdentitySnapshot& active = identity_.active();
    // Must be read before account_role is reset to the player role below, or an official deletion
    // would be treated as a personal one.
    const bool official_deleted = active.is_official();
    active.account_deleted_locally = true;
    active.device_secret.clear();
    active.access_token.clear();
    active.user_id.clear();
    active.public_profile_id.clear();
    active.nickname.clear();
    active.country_code.clear();
    active.ranked_profile_complete = false;
    active.account_role = std::string(IdentitySnapshot::ROLE_PLAYER);
    active.official_badge_code.clear();
    google_account_linked_ = false;
    google_account_available_ = false;
    forget_account_caches();
    pending_submissions_.clear();
    pending_verifications_.clear();
    if (official_deleted) {
        // The player's own slot keeps its account; only the deleted official one goes.
        identity_.clear_slot(DeviceIdentity::OFFICIAL_SECTION);
        // The role is already the player's here, so a save that writes a slot could put the
        // emptied identity over the personal account.
        identity_.save(server_base_url(), DeviceIdentity::SlotWrite::NONE);
    } else {
        // The personal account itself was deleted, so its slot is overwritten too and does not
        // keep the old secret.
        identity_.save(server_base_url(), DeviceIdentity::SlotWrite::REPLACE);
    }
}

void OnlineService::prepare_new_account_after_deletion() {
    if (!has_locally_deleted_account()) {
        return;
    }
    bump_identity_generation();
    google_account_linked_ = false;
    google_account_available_ = false;
    // After the official account was deleted the player's own account is still in its slot;
    // the device goes back to it (its next request refreshes the token) instead of dropping it.
    const std::optional<IdentitySnapshot> personal =
        identity_.read_slot(DeviceIdentity::PERSONAL_SECTION);
    // The slot is taken only if it is complete, belongs to the current server and was not itself
    // deleted. After a personal deletion the emptied slot fails this test and a blank identity
    // follows.
    if (personal && !personal->device_secret.empty() && !personal->installation_id.empty() &&
        personal->server_base_url == server_base_url() && !personal->account_deleted_locally) {
        identity_.apply_snapshot(*personal, server_base_url());
        identity_.active().access_token.clear();
        save_identity();
        return;
    }
    // The defaults come second because applying the blank snapshot would overwrite them.
    identity_.apply_snapshot(IdentitySnapshot{}, server_base_url());
    initialize_installation_defaults();
}

}  // namespace zenvar
