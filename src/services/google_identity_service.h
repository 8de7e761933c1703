#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "src/services/response.h"

namespace engine {
class GoogleSignInPlugin;
class PlatformServices;
}  // namespace engine

namespace zenvar {

class OnlineService;

// Links the player's own account to a Google account, and unlinks it. The sign-in itself is
// the platform's sign-in plugin (Android only): this service asks the game server for a nonce,
// hands it to the plugin, waits for the plugin's ID token and gives the token to the server to
// link. A global service; a caller that does not find it treats every Google action as
// "google_sign_in_unavailable". Tokens and nonces are never logged.
class GoogleIdentityService : public engine::Node {
  public:
    static constexpr std::string_view SERVICE_NAME = "GoogleIdentityService";
    // The name the Android build registers its sign-in plugin under.
    static constexpr std::string_view PLUGIN_NAME = "ZenvarGoogleIdentity";
    // The longest wait for the plugin's answer, on the monotonic clock.
    static constexpr int64_t SIGN_IN_TIMEOUT_MS = 90000;
    static constexpr size_t NONCE_MIN_CHARS = 32;
    static constexpr size_t REQUEST_ID_BYTES = 12;

    GoogleIdentityService(engine::PlatformServices& platform, OnlineService& online);
    ~GoogleIdentityService() override;

    // On Android, with the plugin loaded and answering that a sign-in can be offered now.
    bool is_native_available() const;
    // ok with the link exchange's record (its data holds the identity and `action`), or the
    // failure: "google_sign_in_android_only", "google_sign_in_plugin_unavailable", the
    // identity's or the nonce request's failure unchanged, "google_sign_in_not_configured",
    // "google_sign_in_timeout", "google_sign_in_cancelled", "google_sign_in_failed".
    engine::Task<Response> connect_current_account();
    // The server's disconnect record; on success the plugin forgets its credential.
    engine::Task<Response> disconnect_current_account();

    // Sign-ins waiting for the plugin's answer.
    size_t pending_sign_ins() const { return results_.size(); }

    void enter_tree() override;

  private:
    void attach_plugin();
    void record_success(const std::string& request_id, const std::string& id_token);
    void record_failure(const std::string& request_id, const std::string& code,
                        const std::string& message);
    engine::Task<std::optional<Response>> wait_for_answer(std::string request_id);
    int64_t now_ms() const;

    engine::PlatformServices* platform_;
    OnlineService* online_;
    engine::GoogleSignInPlugin* plugin_ = nullptr;
    bool attached_ = false;
    // Request id -> the plugin's answer, empty while waiting.
    std::map<std::string, std::optional<Response>> results_;
};

}  // namespace zenvar
