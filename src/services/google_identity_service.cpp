/*
 * Runs a Google sign-in as one coroutine that waits on the game server for some steps and on
 * plugin signals for another. The two sides meet in results_, keyed by a random request id:
 * connect_current_account adds an empty entry and calls the plugin, a signal handler fills the
 * entry, and wait_for_answer looks at it frame by frame. The entry is erased once the wait ends,
 * so an answer that comes later finds nothing to fill. The nonce given to the plugin goes back to
 * the server with the ID token.
 */
#include "src/services/google_identity_service.h"

#include <utility>

#include "engine/core/clock.h"
#include "engine/core/crypto.h"
#include "engine/core/scene_tree.h"
#include "engine/core/strings.h"
#include "engine/platform/google_sign_in_plugin.h"
#include "engine/platform/platform_services.h"
#include "src/services/online_service.h"

namespace zenvar {

namespace {

constexpr std::string_view ANDROID_ONLY = "google_sign_in_android_only";
constexpr std::string_view PLUGIN_UNAVAILABLE = "google_sign_in_plugin_unavailable";
constexpr std::string_view NOT_CONFIGURED = "google_sign_in_not_configured";
constexpr std::string_view TIMED_OUT = "google_sign_in_timeout";
constexpr std::string_view FAILED = "google_sign_in_failed";

}  // namespace

GoogleIdentityService::GoogleIdentityService(engine::PlatformServices& platform,
                                             OnlineService& online)
    : engine::Node(std::string(SERVICE_NAME)), platform_(&platform), online_(&online) {}

GoogleIdentityService::~GoogleIdentityService() = default;

void GoogleIdentityService::enter_tree() {
    attach_plugin();
}

// Only an Android build offers the plugin; anywhere else the service answers without it.
void GoogleIdentityService::attach_plugin() {
    if (attached_) {
        return;
    }
    // Set before the lookups, so there is one attempt whatever it finds: later calls neither
    // search again nor connect the signals a second time.
    attached_ = true;
    if (!platform_->os().is_android()) {
        return;
    }
    plugin_ = platform_->plugins().find_as<engine::GoogleSignInPlugin>(PLUGIN_NAME);
    if (plugin_ == nullptr) {
        return;
    }
    plugin_->sign_in_succeeded.connect(
        this, [this](const std::string& request_id, const std::string& id_token) {
            record_success(request_id, id_token);
        });
    plugin_->sign_in_failed.connect(
        this, [this](const std::string& request_id, const std::string& code,
                     const std::string& message) { record_failure(request_id, code, message); });
}

bool GoogleIdentityService::is_native_available() const {
    // The order matters: plugin_ stays null off Android or when no plugin was found, so it is
    // tested before isAvailable() is called on it.
    return platform_->os().is_android() && plugin_ != nullptr && plugin_->isAvailable();
}

engine::Task<Response> GoogleIdentityService::connect_current_account() {
    // Does nothing when enter_tree has already attached the plugin; otherwise the availability
    // check below would see a null plugin_.
    attach_plugin();
    if (!platform_->os().is_android()) {
        co_return Response::refusal(0, std::string(ANDROID_ONLY));
    }
    if (!is_native_available()) {
        co_return Response::refusal(0, std::string(PLUGIN_UNAVAILABLE));
    }
    const Response identity = co_await online_->ensure_identity();
    if (!identity.ok) {
        co_return identity;
    }
    const Response nonce_reply = co_await online_->accounts().request_google_identity_nonce();
    if (!nonce_reply.ok) {
        co_return nonce_reply;
    }
    const std::string nonce = engine::get_string(nonce_reply.data, "nonce");
    const std::string client_id = engine::get_string(nonce_reply.data, "clientId");
    // Both values are needed for the sign-in. The length is counted in characters, so a nonce of
    // 31 is refused and one of 32 passes.
    if (engine::utf8_length(nonce) < NONCE_MIN_CHARS || client_id.empty()) {
        co_return Response::refusal(0, std::string(NOT_CONFIGURED));
    }
    const std::string request_id = engine::random_hex(REQUEST_ID_BYTES);
    if (request_id.empty() || plugin_ == nullptr) {
        co_return Response::refusal(0, std::string(FAILED));
    }
    // The entry has to exist before signIn is called: the handlers drop answers for unknown ids,
    // so an answer given during the call itself would be lost.
    results_[request_id] = std::nullopt;
    plugin_->signIn(client_id, nonce, request_id);
    std::optional<Response> answer = co_await wait_for_answer(request_id);
    // Erased on success, failure and timeout alike, so pending_sign_ins() counts this request no
    // longer. The answer was copied out before.
    results_.erase(request_id);
    if (!answer) {
        co_return Response::refusal(0, std::string(TIMED_OUT));
    }
    if (!answer->ok) {
        co_return *answer;
    }
    const std::string id_token = engine::get_string(answer->data, "idToken");
    co_return co_await online_->accounts().complete_google_identity_link(id_token, nonce);
}

// Checks once a frame until the plugin answered this request or the time is up.
engine::Task<std::optional<Response>> GoogleIdentityService::wait_for_answer(
    std::string request_id) {
    // With a clock reading of 5000 the deadline is 95000. The answer is looked at before the
    // deadline, so one that is there when the time runs out still counts.
    const int64_t deadline_ms = now_ms() + SIGN_IN_TIMEOUT_MS;
    while (true) {
        const auto found = results_.find(request_id);
        if (found != results_.end() && found->second.has_value()) {
            co_return found->second;
        }
        // Outside the tree there is no next frame to wait for, so the wait ends at once and the
        // caller reports it as a timeout.
        if (now_ms() >= deadline_ms || tree() == nullptr) {
            co_return std::nullopt;
        }
        co_await tree()->next_frame();
    }
}

engine::Task<Response> GoogleIdentityService::disconnect_current_account() {
    attach_plugin();
    Response reply = co_await online_->accounts().disconnect_google_identity();
    // The local credential is cleared only after the server confirmed the disconnect, and only
    // when the plugin offers that call. The server's reply is returned either way.
    if (reply.ok && is_native_available() && plugin_->has_clear_credential_state()) {
        plugin_->clearCredentialState();
    }
    co_return reply;
}

// An answer for a request that is not waiting (never made, or timed out) is dropped.
void GoogleIdentityService::record_success(const std::string& request_id,
                                           const std::string& id_token) {
    const auto found = results_.find(request_id);
    // The first answer for a request stands; a second one for the same id changes nothing.
    if (found == results_.end() || found->second.has_value()) {
        return;
    }
    found->second = Response::success(engine::Json{{"idToken", id_token}});
}

void GoogleIdentityService::record_failure(const std::string& request_id, const std::string& code,
                                           const std::string& message) {
    const auto found = results_.find(request_id);
    if (found == results_.end() || found->second.has_value()) {
        return;
    }
    // Only the cancel code reaches the caller as the error itself. Any other plugin code becomes
    // FAILED, with the plugin's own code and message kept in the data.
    const bool cancelled = code == engine::GoogleSignInPlugin::CANCELLED_CODE;
    Response failure =
        Response::refusal(0, cancelled ? std::string(engine::GoogleSignInPlugin::CANCELLED_CODE)
                                       : std::string(FAILED));
    failure.data = engine::Json{{"nativeCode", code}, {"nativeMessage", message}};
    found->second = std::move(failure);
}

int64_t GoogleIdentityService::now_ms() const {
    return tree() != nullptr ? tree()->clock().monotonic_ms() : 0;
}

}  // namespace zenvar
