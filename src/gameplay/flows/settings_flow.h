#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/records/json.h"
#include "src/gameplay/flows/online_flow.h"

namespace zenvar {

class GameUI;
class GoogleIdentityService;
class OnlineService;
class SettingsScreen;
struct Response;

// The settings road: opening settings with the fresh account state and leaving it, and the
// account operations — linking the official account by its code, switching between the
// personal and the official identity, connecting and disconnecting Google — each ending on
// settings with the new account state. One of these is out at a time. Also the language and
// the policy pages, which need no server. A reply shows only while settings (or the screen it
// was opened from) is still in front of the player; the link code is handed on once and
// never kept or logged.
class SettingsFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "SettingsFlow";
    // The project setting naming the host of the policy pages.
    static constexpr std::string_view POLICY_HOST_SETTING = "zenvar/policy_host";

    struct PolicyPage {
        std::string_view link_code;
        std::string_view path;
    };
    static constexpr std::array<PolicyPage, 4> POLICY_PAGES = {{
        {"privacy", "privacy.html"},
        {"terms", "terms.html"},
        {"deletion_info", "account-deletion.html"},
        {"support", "support.html"},
    }};

    explicit SettingsFlow(std::string policy_host);

    // Ignored while an account operation (or the opening) is out.
    void open_settings();
    // Back to where settings were opened from (Main shows it and refreshes the home).
    void close_settings();
    void submit_official_link(std::string code);
    void switch_account(std::string target_role);
    void google_account_action(bool disconnect);
    void select_language(const std::string& locale_code);
    void open_policy_link(const std::string& link_code);

    // The page's https address, or empty for a code outside the table or a host that is not
    // a plain host name (letters, digits, dots and hyphens).
    static std::string policy_address(std::string_view host, std::string_view link_code);
    static bool is_plain_host(std::string_view host);
    // The status shown after a successful Google action: disconnected, or restored when the
    // link reply's `action` says "RESTORED", else connected.
    static std::string_view google_status_key(bool disconnect, const engine::Json& reply_data);

    // The home refresh the account changes wait for; Main hands it over at start-up.
    void set_home_refresh(std::function<engine::Task<void>()> refresh) {
        home_refresh_ = std::move(refresh);
    }
    bool opened_from_hub() const { return opened_from_hub_; }

    // Leaving settings: true for the world hub, false for the event home.
    engine::Signal<bool> return_wanted;
    // An account operation succeeded (also when its answer came after the player left): the
    // active account or its links changed.
    engine::Signal<> account_changed;

  protected:
    void connect_intents(GameUI& ui) override;

  private:
    engine::Task<void> open();
    engine::Task<void> link_official(std::string code);
    engine::Task<void> switch_to(std::string target_role);
    engine::Task<void> google_action(bool disconnect);
    // After a successful change: the home refresh, the account connections, then settings
    // with the status key. False when the player moved on meanwhile.
    engine::Task<void> refresh_after_change(const Request& request, std::string status_key);
    void show_access_error(const Response& reply, std::string_view fallback);
    StaleReplyGuard::Expectation settings_shown() const;
    OnlineService* online() const;
    GoogleIdentityService* google() const;
    SettingsScreen* screen() const;

    std::string policy_host_;
    bool opened_from_hub_ = false;
    std::function<engine::Task<void>()> home_refresh_;
};

}  // namespace zenvar
