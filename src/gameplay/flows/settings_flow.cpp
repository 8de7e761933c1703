/*
 * Turns the settings screen's intents into account, language and policy link actions. Opening
 * settings and the account actions run as coroutines, and their entry points turn a press away
 * while a request is in flight. Linking, switching and the Google actions share one shape: ask the
 * server, announce a change, check that settings are still shown, then refresh the home state and
 * the connections. The language choice and policy links take effect at once, without a request.
 */
#include "src/gameplay/flows/settings_flow.h"

#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/platform/platform_services.h"
#include "src/gameplay/main.h"
#include "src/services/google_identity_service.h"
#include "src/services/localization_service.h"
#include "src/services/online_service.h"
#include "src/services/response.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/settings_screen.h"

namespace zenvar {

namespace {

constexpr std::string_view LINK_CODE_INVALID = "official_link_code_invalid";
constexpr std::string_view SWITCH_UNAVAILABLE = "account_switch_unavailable";
constexpr std::string_view GOOGLE_FAILED = "google_sign_in_failed";
constexpr std::string_view GOOGLE_UNAVAILABLE = "google_sign_in_unavailable";
constexpr std::string_view POLICY_LINK_INVALID = "policy_link_invalid";
constexpr std::string_view POLICY_LINK_FAILED = "policy_link_failed";

}  // namespace

SettingsFlow::SettingsFlow(std::string policy_host)
    : OnlineFlow(std::string(NODE_NAME)), policy_host_(std::move(policy_host)) {}

void SettingsFlow::connect_intents(GameUI& ui) {
    ui.settings_pressed.connect(this, [this] { open_settings(); });
    ui.settings_back_pressed.connect(this, [this] { close_settings(); });
    ui.official_account_link_submitted.connect(
        this, [this](const std::string& code) { submit_official_link(code); });
    ui.account_switch_requested.connect(this,
                                        [this](const std::string& role) { switch_account(role); });
    ui.google_account_action_requested.connect(
        this, [this](bool disconnect) { google_account_action(disconnect); });
    ui.language_selected.connect(this, [this](const std::string& code) { select_language(code); });
    ui.policy_link_pressed.connect(this,
                                   [this](const std::string& code) { open_policy_link(code); });
}

void SettingsFlow::open_settings() {
    if (is_in_flight() || screen() == nullptr || online() == nullptr) {
        return;
    }
    // Remembered now, because close_settings() needs to know where to return to after the screen
    // has changed.
    opened_from_hub_ = stage().main != nullptr && stage().main->in_world_hub();
    tree()->spawn(open(), this);
}

void SettingsFlow::close_settings() {
    // Pending replies are dropped before the way back is announced, so an answer to an earlier
    // press does not act on settings the player has left.
    drop_replies();
    return_wanted.emit(opened_from_hub_);
}

void SettingsFlow::submit_official_link(std::string code) {
    // The same guard as for opening: one request at a time, and both the screen and the online
    // service must exist, as the coroutine uses them unchecked.
    if (is_in_flight() || screen() == nullptr || online() == nullptr) {
        return;
    }
    tree()->spawn(link_official(std::move(code)), this);
}

void SettingsFlow::switch_account(std::string target_role) {
    if (is_in_flight() || screen() == nullptr || online() == nullptr) {
        return;
    }
    tree()->spawn(switch_to(std::move(target_role)), this);
}

void SettingsFlow::google_account_action(bool disconnect) {
    if (is_in_flight() || screen() == nullptr || online() == nullptr) {
        return;
    }
    tree()->spawn(google_action(disconnect), this);
}

// Settings open from the screen in front of the player; the answer is dropped when that
// screen went away meanwhile.
engine::Task<void> SettingsFlow::open() {
    const Main* main = stage().main;
    const std::optional<ScreenId> origin =
        main != nullptr ? main->top_screen() : std::optional<ScreenId>();
    // With no top screen known, an empty expectation is passed, so no particular screen is
    // required.
    Request request =
        begin_request(origin ? screen_shown(*origin) : StaleReplyGuard::Expectation{});
    if (!request.started()) {
        co_return;
    }
    // The reply itself is not examined. The screen is filled from the switch state that the
    // account service holds afterwards, so settings open even if the fetch failed.
    co_await online()->accounts().fetch_account_connections();
    if (!request.is_current()) {
        co_return;
    }
    screen()->show_settings("", online()->accounts().get_account_switch_state());
}

engine::Task<void> SettingsFlow::link_official(std::string code) {
    Request request = begin_request(settings_shown());
    if (!request.started()) {
        co_return;
    }
    const Response reply = co_await online()->accounts().claim_official_account(std::move(code));
    // Announced before the staleness check: the account has changed on the server even if the
    // player has already left settings, and listeners must learn of it.
    if (reply.ok) {
        account_changed.emit();
    }
    if (!request.is_current()) {
        co_return;
    }
    if (!reply.ok) {
        // Shows the server's error code, or the invalid code message if the reply names none.
        show_access_error(reply, LINK_CODE_INVALID);
        co_return;
    }
    std::string status = "OFFICIAL_ACCOUNT_LINKED";
    co_await refresh_after_change(request, std::move(status));
}

engine::Task<void> SettingsFlow::switch_to(std::string target_role) {
    Request request = begin_request(settings_shown());
    if (!request.started()) {
        co_return;
    }
    const Response reply = co_await online()->accounts().switch_identity(std::move(target_role));
    // As with linking, the change is announced whether or not settings are still on screen.
    if (reply.ok) {
        account_changed.emit();
    }
    if (!request.is_current()) {
        co_return;
    }
    if (!reply.ok) {
        show_access_error(reply, SWITCH_UNAVAILABLE);
        co_return;
    }
    std::string status = "ACCOUNT_SWITCHED";
    co_await refresh_after_change(request, std::move(status));
}

engine::Task<void> SettingsFlow::google_action(bool disconnect) {
    Request request = begin_request(settings_shown());
    if (!request.started()) {
        co_return;
    }
    // Shown before the service is looked up, so either the error or the refreshed settings will
    // replace it.
    screen()->show_account_access_pending(disconnect ? "GOOGLE_ACCOUNT_DISCONNECTING"
                                                     : "GOOGLE_ACCOUNT_CONNECTING");
    GoogleIdentityService* identity = google();
    if (identity == nullptr) {
        // A missing service is turned into a refused reply so that it takes the usual error path.
        // Its own error text is not empty, so GOOGLE_UNAVAILABLE is shown and the fallback is not.
        const Response unavailable = Response::refusal(0, std::string(GOOGLE_UNAVAILABLE));
        show_access_error(unavailable, GOOGLE_FAILED);
        co_return;
    }
    Response reply;
    if (disconnect) {
        reply = co_await identity->disconnect_current_account();
    } else {
        reply = co_await identity->connect_current_account();
    }
    // Connecting and disconnecting both count as an account change.
    if (reply.ok) {
        account_changed.emit();
    }
    if (!request.is_current()) {
        co_return;
    }
    if (!reply.ok) {
        show_access_error(reply, GOOGLE_FAILED);
        co_return;
    }
    // The status is worked out from this reply before the refresh makes further requests.
    std::string status(google_status_key(disconnect, reply.data_or_empty()));
    co_await refresh_after_change(request, std::move(status));
}

// The request is taken by reference. That holds because the callers await this coroutine, which
// keeps their frames, and the request in them, alive until it ends.
engine::Task<void> SettingsFlow::refresh_after_change(const Request& request,
                                                      std::string status_key) {
    // The home refresh is optional. When set, it runs first, and staleness is checked after it
    // because it is a wait of its own.
    if (home_refresh_) {
        co_await home_refresh_();
        if (!request.is_current()) {
            co_return;
        }
    }
    co_await online()->accounts().fetch_account_connections();
    // Each wait needs its own check: the player can close settings during this second request too.
    if (!request.is_current()) {
        co_return;
    }
    screen()->show_settings(status_key, online()->accounts().get_account_switch_state());
}

// The returned views point at string literals, so they stay valid after reply_data is gone.
std::string_view SettingsFlow::google_status_key(bool disconnect, const engine::Json& reply_data) {
    if (disconnect) {
        return "GOOGLE_ACCOUNT_DISCONNECTED";
    }
    // A reply without an action counts as LINKED and so reads as connected; only RESTORED gives
    // the restored message.
    return engine::get_string(reply_data, "action", "LINKED") == "RESTORED"
               ? "GOOGLE_ACCOUNT_RESTORED"
               : "GOOGLE_ACCOUNT_CONNECTED";
}

// The server's code is preferred over the fallback, which covers replies that failed without
// naming a reason.
void SettingsFlow::show_access_error(const Response& reply, std::string_view fallback) {
    screen()->show_account_access_error(reply.error.empty() ? fallback
                                                            : std::string_view(reply.error));
}

void SettingsFlow::select_language(const std::string& locale_code) {
    if (auto* texts = service<LocalizationService>()) {
        texts->set_language(locale_code);
    }
}

bool SettingsFlow::is_plain_host(std::string_view host) {
    if (host.empty() || host.front() == '.' || host.front() == '-') {
        return false;
    }
    for (const char c : host) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// Builds an address only for a plain host and a link code listed in POLICY_PAGES. Either failing
// gives an empty string, which the caller treats as an invalid link. The path comes from the table
// and never from the link code itself.
std::string SettingsFlow::policy_address(std::string_view host, std::string_view link_code) {
    if (!is_plain_host(host)) {
        return "";
    }
    for (const PolicyPage& page : POLICY_PAGES) {
        if (page.link_code == link_code) {
            return "https://" + std::string(host) + "/" + std::string(page.path);
        }
    }
    return "";
}

void SettingsFlow::open_policy_link(const std::string& link_code) {
    SettingsScreen* settings = screen();
    const std::string address = policy_address(policy_host_, link_code);
    const std::string prefix = "https://" + policy_host_ + "/";
    // rfind with position 0 tests only the start of the string, so this asks whether the address
    // begins with the configured https host and its slash. The slash matters: without it, host a.b
    // would also match a.bc.
    if (address.empty() || address.rfind(prefix, 0) != 0) {
        if (settings != nullptr) {
            settings->show_policy_link_error(POLICY_LINK_INVALID);
        }
        return;
    }
    auto* platform = service<engine::PlatformServices>();
    // A missing platform service counts as a failure to open, the same as the device refusing the
    // address.
    const bool opened = platform != nullptr && platform->device().open_url(address).ok;
    // Only the message depends on the screen; the link is opened even without one.
    if (!opened && settings != nullptr) {
        settings->show_policy_link_error(POLICY_LINK_FAILED);
    }
}

// The expectation shared by the account actions: their answers matter only while settings are the
// screen shown.
StaleReplyGuard::Expectation SettingsFlow::settings_shown() const {
    return screen_shown(ScreenId::Settings);
}

OnlineService* SettingsFlow::online() const {
    return service<OnlineService>();
}

GoogleIdentityService* SettingsFlow::google() const {
    return service<GoogleIdentityService>();
}

SettingsScreen* SettingsFlow::screen() const {
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<SettingsScreen>() : nullptr;
}

}  // namespace zenvar
