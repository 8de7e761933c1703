/*
 * Holds one checked web address while the player decides whether to leave the game for it. Showing
 * a link parses it, stores the address and its host, writes the warning and opens the dialog;
 * confirming hands the address to the device, and cancelling drops it. Address and host are set
 * and cleared together, so the warning and the destination belong to the same link.
 */
#include "src/ui/dialogs/external_link_dialog.h"

#include "engine/core/scene_tree.h"
#include "engine/net/https_link.h"
#include "engine/platform/device.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/ui/game_ui.h"
#include "src/ui/ui_toolkit.h"

namespace zenvar {

namespace {

constexpr engine::Color OPEN_COLOR = rgb_hex(0x6ddbc4);
constexpr engine::Color CANCEL_COLOR = rgb_hex(0x7380ad);
constexpr engine::Vector2 BUTTON_MIN_SIZE_PX{220.0, 64.0};

void key_button(engine::Button* button, const GameUI& ui, std::string_view key,
                const engine::Color& color, bool prominent) {
    button->set_text(ui.t(key));
    // The text is already translated, and the key is kept beside it so that a language change can
    // translate it anew.
    button->set_meta(std::string(I18N_KEY_META), std::string(key));
    apply_button_palette(button, color, prominent);
    button->set_custom_minimum_size(BUTTON_MIN_SIZE_PX);
}

}  // namespace

ExternalLinkDialog::ExternalLinkDialog(GameUI& ui)
    : engine::ConfirmationDialog("ExternalLinkDialog"), ui_(ui) {
    add_theme_stylebox_override(engine::ThemeStyle::PANEL, make_panel_style());
    set_custom_minimum_size(SIZE_PX);
    set_title(ui.t("EXTERNAL_SITE"));
    title_label()->set_meta(std::string(I18N_KEY_META), std::string("EXTERNAL_SITE"));
    title_label()->add_theme_color_override(engine::ThemeColor::FONT_COLOR, TITLE_COLOR);
    message_label()->add_theme_color_override(engine::ThemeColor::FONT_COLOR, engine::Color::WHITE);
    key_button(ok_button(), ui, "OPEN_WEBSITE", OPEN_COLOR, true);
    key_button(cancel_button(), ui, "CANCEL", CANCEL_COLOR, false);
    confirmed.connect(this, [this] { open_pending(); });
    canceled.connect(this, [this] {
        pending_url_.clear();
        shown_host_.clear();
    });
}

bool ExternalLinkDialog::show_link(const engine::Json& link_data) {
    const engine::HttpsLink link =
        engine::parse_https_link(engine::get_string(link_data, "externalUrl"));
    // Returning before any member is touched means a refused link leaves an earlier pending one as
    // it was.
    if (!link.ok) {
        return false;
    }
    pending_url_ = link.url;
    shown_host_ = link.host;
    // Has to follow the host assignment, because the message is built from shown_host_.
    refresh_localization();
    popup_centered(SIZE_PX);
    return true;
}

void ExternalLinkDialog::refresh_localization() {
    // The message depends on an argument and has no key stored on its label, so a language change
    // must call this to renew it.
    set_text(ui_.t("EXTERNAL_SITE_WARNING", {shown_host_}));
}

void ExternalLinkDialog::open_pending() {
    const std::string url = std::move(pending_url_);
    // A moved-from string has unspecified contents, hence the explicit clear. Emptying both
    // members before opening also means a repeated confirmation finds no address and opens
    // nothing.
    pending_url_.clear();
    shown_host_.clear();
    // The link check again: only a plain https address ever reaches the device.
    auto* platform = ui_.service<engine::PlatformServices>();
    // Without platform services the confirmation opens nothing, and the address is already gone,
    // so the link has to be shown again.
    if (platform != nullptr && engine::parse_https_link(url).ok) {
        platform->device().open_url(url);
    }
}

}  // namespace zenvar
