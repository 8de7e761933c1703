#pragma once

#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/platform/plugin.h"

namespace engine {

// The Android sign-in plugin that turns a nonce into a Google ID token. Its method names are
// the plugin's own. Every signIn() is answered later, on the main thread, by exactly one of the
// two signals carrying the same request id.
class GoogleSignInPlugin : public Plugin {
  public:
    // The plugin's error code when the player cancelled.
    static constexpr std::string_view CANCELLED_CODE = "google_sign_in_cancelled";

    // Whether a sign-in can be offered now.
    virtual bool isAvailable() const = 0;
    virtual void signIn(const std::string& client_id, const std::string& nonce,
                        const std::string& request_id) = 0;
    // clearCredentialState is optional: call it only when the plugin has it.
    virtual bool has_clear_credential_state() const = 0;
    virtual void clearCredentialState() = 0;

    Signal<std::string, std::string> sign_in_succeeded;            // request id, ID token
    Signal<std::string, std::string, std::string> sign_in_failed;  // request id, code, message
};

}  // namespace engine
