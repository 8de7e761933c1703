/*
 * Builds the settings panel once in code, then keeps its widgets in step with an account state
 * handed in as JSON. The constructor makes the scrolling column first and the dialogs second, and
 * the button handlers look the dialogs up when pressed. show_settings is the central refresh: it
 * stores the state, derives from it which account buttons are visible, enabled and worded how, and
 * leaves behind the switch target and the Google direction that the press handlers read later.
 * Presses go out as signals on GameUI, some after a confirmation dialog. The pending, result and
 * error methods then lock or release the matching button and write the shared status line.
 */
#include "src/ui/screens/settings_screen.h"

#include <string>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/option_button.h"
#include "engine/ui/panel_container.h"
#include "src/services/localization_service.h"
#include "src/ui/dialogs/app_exit_dialog.h"
#include "src/ui/dialogs/official_link_dialog.h"
#include "src/ui/dialogs/support_report_dialog.h"
#include "src/ui/game_ui.h"
#include "src/ui/keyed_text.h"
#include "src/ui/screens/live_ops_screen.h"
#include "src/ui/ui_options.h"
#include "src/ui/ui_toolkit.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"
#include "src/ui/widgets/preference_toggles.h"

namespace zenvar {

using engine::Color;
using engine::Json;

namespace {

constexpr Color SHADE_COLOR = rgb_hex(0x040512, 0.84f);
constexpr Color STATUS_COLOR = rgb_hex(0xffd9a0);
constexpr Color WARNING_COLOR = rgb_hex(0xffb9c7);
constexpr Color ACCOUNT_COLOR = rgb_hex(0x8fd0ff);
constexpr Color NEWS_COLOR = rgb_hex(0x6ddbc4);
constexpr Color LEGAL_COLOR = rgb_hex(0x7380ad);
constexpr Color DELETE_COLOR = rgb_hex(0xff718f);
constexpr Color BACK_COLOR = rgb_hex(0x67e8ff);
constexpr double PANEL_MARGIN_PX = 22.0;
constexpr double DRAG_SPEED_MULTIPLIER = 0.75;
constexpr double DIALOG_WIDTH_PX = 600.0;
constexpr int HEADING_FONT_SIZE = 22;
// Smaller and larger body texts are derived from this size: the account line uses 18 + 2 = 20, the
// support description and the deletion acknowledgement 18 - 1 = 17.
constexpr int BODY_FONT_SIZE = 18;
// Paired by index with POLICY_LINK_CODES in the header, so both arrays must keep the same order
// and length. Index 2, for example, puts the ACCOUNT_DELETION_INFO caption on the button that
// sends "deletion_info".
constexpr std::array<std::string_view, 4> POLICY_LINK_KEYS = {
    "PRIVACY_POLICY", "TERMS_OF_SERVICE", "ACCOUNT_DELETION_INFO", "CUSTOMER_SUPPORT"};

engine::Label* add_heading(const GameUI& ui, engine::Control* column, std::string_view key) {
    return column->add_child(make_keyed_label(ui, key, HEADING_FONT_SIZE, TITLE_COLOR));
}

engine::Button* add_button(const GameUI& ui, engine::Control* parent, std::string_view key,
                           const Color& color, const char* name) {
    engine::Button* button = parent->add_child(make_keyed_button(ui, key, color, false));
    button->set_name(name);
    // Buttons placed in the same row share its width because they all expand.
    button->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    return button;
}

// The buttons of the screen's dialogs, sized like the app exit dialog's.
void style_dialog_button(engine::Button* button, const Color& color, bool prominent) {
    apply_button_palette(button, color, prominent);
    button->set_custom_minimum_size(AppExitDialog::BUTTON_MIN_SIZE_PX);
    button->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE,
                                         AppExitDialog::BUTTON_FONT_SIZE);
}

// A two-button question built the way every dialog of the interface is.
engine::ConfirmationDialog* make_question(GameUI& ui, const char* name, const Color& confirm) {
    // Title, message and button captions are not set here. They stay unset until
    // refresh_dialog_texts runs at the end of build_dialogs.
    auto dialog = std::make_unique<engine::ConfirmationDialog>(name);
    dialog->add_theme_stylebox_override(engine::ThemeStyle::PANEL, make_panel_style());
    dialog->set_custom_minimum_size({DIALOG_WIDTH_PX, 0.0});
    dialog->title_label()->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, 24);
    dialog->title_label()->add_theme_color_override(engine::ThemeColor::FONT_COLOR, TITLE_COLOR);
    dialog->message_label()->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, 19);
    style_dialog_button(dialog->ok_button(), confirm, true);
    style_dialog_button(dialog->cancel_button(), PRIMARY_COLOR, false);
    dialog->hide();
    // Ownership moves to the interface and the screen keeps a plain pointer. The downcast is valid
    // because the object was created as this type a few lines above; a null result stays null,
    // which is why callers test it before connecting anything.
    return static_cast<engine::ConfirmationDialog*>(ui.add_dialog(std::move(dialog)));
}

}  // namespace

// The order works because handlers connected in build() capture the screen and read the dialog
// pointers at press time, not while connecting. A handler that ran during build() would still find
// those pointers null.
SettingsScreen::SettingsScreen(GameUI& ui) : UiScreen(ui, ID) {
    build();
    build_dialogs();
}

void SettingsScreen::build() {
    add_overlay_shade(*this, SHADE_COLOR);
    auto* panel = make_child<engine::PanelContainer>("SettingsPanel");
    panel->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect, PANEL_MARGIN_PX);
    panel->add_theme_stylebox_override(engine::ThemeStyle::PANEL, make_panel_style());
    auto* outer = panel->make_child<engine::VBoxContainer>("Outer");
    outer->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);

    // The title reads as a plain heading; its taps feed the hidden official link reveal.
    title_button_ = outer->add_child(make_keyed_button(ui(), "SETTINGS", TITLE_COLOR, false));
    title_button_->set_name("SettingsTitle");
    title_button_->set_flat(true);
    // All five states get the same colour, so hovering, pressing or focusing the title does not
    // give away that it is a button.
    for (const engine::ThemeColor state :
         {engine::ThemeColor::FONT_COLOR, engine::ThemeColor::FONT_HOVER_COLOR,
          engine::ThemeColor::FONT_PRESSED_COLOR, engine::ThemeColor::FONT_FOCUS_COLOR,
          engine::ThemeColor::FONT_DISABLED_COLOR}) {
        title_button_->add_theme_color_override(state, Color::WHITE);
    }
    title_button_->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, 34);
    title_button_->set_focus_mode(FocusMode::None);
    title_button_->pressed.connect(title_button_, [this] { on_title_pressed(); });

    scroll_ = outer->make_child<MobileDragScrollContainer>("SettingsScroll");
    // The scroll area takes the height left over in the outer column, so the title stays in place
    // above it while the settings move.
    scroll_->set_v_size_flags(engine::SIZE_EXPAND_FILL);
    scroll_->set_scroll_deadzone(GameUI::MOBILE_SCROLL_DEADZONE_PX);
    scroll_->set_drag_speed_multiplier(DRAG_SPEED_MULTIPLIER);
    auto* column = scroll_->make_child<engine::VBoxContainer>("SettingsColumn");
    column->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    column->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);

    add_heading(ui(), column, "LANGUAGE");
    language_choice_ = column->make_child<engine::OptionButton>("LanguageChoice");
    language_choice_->add_theme_stylebox_override(engine::ThemeStyle::NORMAL,
                                                  make_item_card_style(PRIMARY_COLOR, false));
    // The signal carries the chosen item's metadata, not its index. The texts are not changed
    // here; refresh_after_locale_change does that when it is called.
    language_choice_->item_selected.connect(language_choice_, [this](int index) {
        ui().language_selected.emit(language_choice_->item_metadata(static_cast<size_t>(index)));
    });
    refresh_language_choice();

    add_heading(ui(), column, "AUDIO_AND_HAPTICS");
    auto* toggles_row = column->make_child<engine::HBoxContainer>("TogglesRow");
    toggles_row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
    sound_button_ = add_button(ui(), toggles_row, "SOUND_ON", PRIMARY_COLOR, "SoundButton");
    haptics_button_ = add_button(ui(), toggles_row, "HAPTICS_ON", PRIMARY_COLOR, "HapticsButton");
    // Both buttons must exist by now because the toggles object receives their pointers.
    // show_settings later calls its refresh() each time the screen is shown.
    toggles_ = make_child<PreferenceToggles>(ui(), sound_button_, haptics_button_);

    status_label_ = column->add_child(make_label("", BODY_FONT_SIZE, STATUS_COLOR));
    status_label_->set_name("SettingsStatus");
    status_label_->set_autowrap(true);
    // Starts hidden, like any empty status; set_status and set_status_key decide the visibility
    // from then on.
    status_label_->hide();

    build_account_panel(column);

    news_button_ = add_button(ui(), column, "NEWS_AND_REWARDS", NEWS_COLOR, "SettingsNewsButton");
    news_badge_ = attach_notification_badge(news_button_);
    connect_intent(news_button_, ui().live_ops_pressed);

    build_legal_and_support(column);

    auto* last_row = column->make_child<engine::HBoxContainer>("LastRow");
    last_row->set_alignment(engine::BoxAlignment::Center);
    last_row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 14);
    delete_button_ = add_button(ui(), last_row, "DELETE_ACCOUNT", DELETE_COLOR, "DeleteButton");
    delete_button_->pressed.connect(delete_button_, [this] { on_delete_pressed(); });
    back_button_ = add_button(ui(), last_row, "BACK", BACK_COLOR, "SettingsBackButton");
    connect_intent(back_button_, ui().settings_back_pressed);
}

void SettingsScreen::build_account_panel(engine::Control* column) {
    add_heading(ui(), column, "ACCOUNT_ACCESS");
    auto* panel = column->make_child<engine::PanelContainer>("AccountPanel");
    panel->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                       make_stat_panel_style(ACCOUNT_COLOR));
    auto* rows = panel->make_child<engine::VBoxContainer>("AccountRows");
    rows->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    account_label_ = rows->add_child(make_label("", BODY_FONT_SIZE + 2, Color::WHITE));
    account_label_->set_name("AccountLine");
    account_label_->set_autowrap(true);
    // Placeholder until the first show_settings, which falls back to the same "--" when the state
    // has no nickname.
    set_plain_text(account_label_, ui().t("PLAYER_ACCOUNT_ACTIVE", {std::string("--")}));
    auto* row = rows->make_child<engine::HBoxContainer>("AccountButtons");
    row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
    link_button_ =
        add_button(ui(), row, "LINK_OFFICIAL_ACCOUNT", TITLE_COLOR, "OfficialLinkButton");
    // Hidden until the title taps reveal it; see on_title_pressed and the visibility rule in
    // show_settings.
    link_button_->hide();
    link_button_->pressed.connect(link_button_, [this] { official_link_dialog_->open(); });
    switch_button_ = add_button(ui(), row, "SWITCH_TO_OFFICIAL", ACCOUNT_COLOR, "SwitchButton");
    switch_button_->hide();
    switch_button_->pressed.connect(switch_button_, [this] { on_switch_pressed(); });
    google_button_ =
        add_button(ui(), rows, "GOOGLE_ACCOUNT_SETUP_REQUIRED", ACCOUNT_COLOR, "GoogleButton");
    // Stays disabled until show_settings is given a state in which Google is linked or available,
    // which matches the setup-required caption it starts with.
    google_button_->set_disabled(true);
    google_button_->pressed.connect(google_button_, [this] { on_google_pressed(); });
}

void SettingsScreen::build_legal_and_support(engine::Control* column) {
    add_heading(ui(), column, "LEGAL_AND_SUPPORT");
    auto* grid = column->make_child<engine::GridContainer>("LegalGrid");
    grid->set_columns(2);
    grid->add_theme_constant_override(engine::ThemeConstant::H_SEPARATION, 12);
    grid->add_theme_constant_override(engine::ThemeConstant::V_SEPARATION, 10);
    // One index drives the codes, the captions and the stored buttons, all of length 4. With two
    // columns that makes two rows: indices 0 and 1 above, 2 and 3 below.
    for (size_t i = 0; i < POLICY_LINK_CODES.size(); ++i) {
        policy_buttons_[i] =
            add_button(ui(), grid, POLICY_LINK_KEYS[i], LEGAL_COLOR, "PolicyButton");
        // Replaces the shared name given by add_button with a distinct one, such as
        // "PolicyButton_privacy" for index 0.
        policy_buttons_[i]->set_name("PolicyButton_" + std::string(POLICY_LINK_CODES[i]));
        connect_intent(policy_buttons_[i], ui().policy_link_pressed,
                       std::string(POLICY_LINK_CODES[i]));
    }
    auto* description = column->add_child(
        make_keyed_label(ui(), "SUPPORT_REPORT_DESCRIPTION", BODY_FONT_SIZE - 1, MUTED_COLOR));
    description->set_autowrap(true);
    report_button_ = add_button(ui(), column, "REPORT_A_PROBLEM", SECONDARY_COLOR, "ReportButton");
    report_button_->pressed.connect(report_button_, [this] { support_dialog_->open(); });
}

void SettingsScreen::build_dialogs() {
    google_connect_dialog_ = make_question(ui(), "GoogleConnectDialog", PRIMARY_COLOR);
    google_disconnect_dialog_ = make_question(ui(), "GoogleDisconnectDialog", DELETE_COLOR);
    if (google_connect_dialog_ != nullptr) {
        // The emitted flag means disconnect: false asks to connect, and the other dialog sends
        // true. Both questions share one signal, so swapping the values would reverse the request.
        google_connect_dialog_->confirmed.connect(
            google_connect_dialog_, [this] { ui().google_account_action_requested.emit(false); });
    }
    if (google_disconnect_dialog_ != nullptr) {
        google_disconnect_dialog_->confirmed.connect(
            google_disconnect_dialog_, [this] { ui().google_account_action_requested.emit(true); });
    }

    delete_dialog_ = make_question(ui(), "AccountDeleteDialog", DELETE_COLOR);
    if (delete_dialog_ != nullptr) {
        // Pressing OK must not close this dialog by itself. on_delete_confirmed checks the
        // acknowledgement first and hides the dialog only when it passes.
        delete_dialog_->set_hide_on_ok(false);
        engine::VBoxContainer* content = delete_dialog_->content_column();
        content->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
        delete_warning_ = content->add_child(
            make_keyed_label(ui(), "DELETE_ACCOUNT_WARNING", BODY_FONT_SIZE, WARNING_COLOR));
        delete_warning_->set_autowrap(true);
        auto* row = content->make_child<engine::HBoxContainer>("AcknowledgeRow");
        delete_acknowledge_ = row->make_child<engine::CheckBox>("", "Acknowledge");
        auto* label = row->add_child(
            make_keyed_label(ui(), "DELETE_ACCOUNT_ACKNOWLEDGE", BODY_FONT_SIZE - 1, Color::WHITE));
        label->set_autowrap(true);
        label->set_h_size_flags(engine::SIZE_EXPAND_FILL);
        label->set_horizontal_alignment(engine::HAlign::Left);
        // The OK button follows the check box: ticking enables it, clearing the tick disables it
        // again.
        delete_acknowledge_->toggled.connect(delete_acknowledge_, [this](bool ticked) {
            delete_dialog_->ok_button()->set_disabled(!ticked);
        });
        delete_dialog_->confirmed.connect(delete_dialog_, [this] { on_delete_confirmed(); });
    }

    // Built by hand because make_question produces a two-button dialog and this notice has just
    // one button to acknowledge.
    auto notice = std::make_unique<engine::AcceptDialog>("AccountDeletedNotice");
    notice->add_theme_stylebox_override(engine::ThemeStyle::PANEL, make_panel_style());
    notice->set_custom_minimum_size({DIALOG_WIDTH_PX, 0.0});
    notice->title_label()->add_theme_color_override(engine::ThemeColor::FONT_COLOR, TITLE_COLOR);
    style_dialog_button(notice->ok_button(), PRIMARY_COLOR, true);
    notice->hide();
    deleted_notice_ = static_cast<engine::AcceptDialog*>(ui().add_dialog(std::move(notice)));

    auto link = std::make_unique<OfficialLinkDialog>(ui());
    link->hide();
    official_link_dialog_ = static_cast<OfficialLinkDialog*>(ui().add_dialog(std::move(link)));
    if (official_link_dialog_ != nullptr) {
        // Linking progress is reported as a text key and appears on this screen's status line,
        // like the account switch.
        official_link_dialog_->linking_started.connect(
            this, [this](const std::string& key) { set_status_key(key); });
    }
    auto support = std::make_unique<SupportReportDialog>(ui());
    support->hide();
    support_dialog_ = static_cast<SupportReportDialog*>(ui().add_dialog(std::move(support)));
    // Must stay last: refresh_dialog_texts skips dialogs whose pointer is null, so an earlier call
    // would leave the later ones without captions.
    refresh_dialog_texts();
}

// The dialogs are handed finished translations rather than keys, so this has to run again after a
// language change. It is also the first place their captions are set.
void SettingsScreen::refresh_dialog_texts() {
    if (google_connect_dialog_ != nullptr) {
        google_connect_dialog_->set_title(ui().t("CONNECT_GOOGLE_TITLE"));
        google_connect_dialog_->set_text(ui().t("CONNECT_GOOGLE_CONFIRM"));
        google_connect_dialog_->set_ok_button_text(ui().t("CONTINUE"));
        google_connect_dialog_->set_cancel_button_text(ui().t("CANCEL"));
    }
    if (google_disconnect_dialog_ != nullptr) {
        google_disconnect_dialog_->set_title(ui().t("DISCONNECT_GOOGLE_TITLE"));
        google_disconnect_dialog_->set_text(ui().t("DISCONNECT_GOOGLE_CONFIRM"));
        google_disconnect_dialog_->set_ok_button_text(ui().t("DISCONNECT"));
        google_disconnect_dialog_->set_cancel_button_text(ui().t("CANCEL"));
    }
    if (delete_dialog_ != nullptr) {
        delete_dialog_->set_title(ui().t("DELETE_ACCOUNT_TITLE"));
        delete_dialog_->set_ok_button_text(ui().t("DELETE_ACCOUNT_CONFIRM"));
        delete_dialog_->set_cancel_button_text(ui().t("CANCEL"));
    }
    if (deleted_notice_ != nullptr) {
        deleted_notice_->set_title(ui().t("ACCOUNT_DELETED_TITLE"));
        deleted_notice_->set_text(ui().t("ACCOUNT_DELETED_MESSAGE"));
        deleted_notice_->set_ok_button_text(ui().t("OK"));
    }
    if (official_link_dialog_ != nullptr) {
        official_link_dialog_->refresh_texts();
    }
    if (support_dialog_ != nullptr) {
        support_dialog_->refresh_texts();
    }
}

void SettingsScreen::refresh_language_choice() {
    // Without a localization service the list is left as it is.
    if (const LocalizationService* texts = ui().localization()) {
        fill_choice(language_choice_, zenvar::language_choice(*texts));
    }
}

// Brings the screen to the front and rebuilds everything that depends on the account.
// refresh_after_locale_change also calls it, passing last_account_state_ itself as the argument.
void SettingsScreen::show_settings(std::string_view status_key, const Json& account_state) {
    ui().show_only_screen(ID);
    // Anything that is not a JSON object is replaced by an empty one, so the lookups below fall
    // back to their defaults: not official, nothing available, nothing linked, nickname "--".
    last_account_state_ = account_state.is_object() ? account_state : Json::object();
    set_status(status_key.empty() ? std::string() : ui().t(status_key));

    const bool official = engine::get_bool(last_account_state_, "isOfficial", false);
    const bool personal_available =
        engine::get_bool(last_account_state_, "personalAvailable", false);
    const bool official_available =
        engine::get_bool(last_account_state_, "officialAvailable", false);
    // Once an official account is active or available, the hidden link has no use. Forgetting the
    // reveal means a later state without one needs the full series of taps again.
    if (official || official_available) {
        reset_official_link_unlock();
    }
    set_plain_text(account_label_,
                   ui().t(official ? "OFFICIAL_ACCOUNT_ACTIVE" : "PLAYER_ACCOUNT_ACTIVE",
                          {engine::get_string(last_account_state_, "nickname", "--")}));
    link_button_->set_visible(official_link_revealed_ && !official && !official_available);

    // Switching needs the other identity to exist. Official with personalAvailable gives the
    // target "PLAYER"; not official with officialAvailable gives "OFFICIAL"; in any other case the
    // target is empty, the button is hidden and on_switch_pressed does nothing.
    const bool can_switch = (official && personal_available) || (!official && official_available);
    switch_button_->set_visible(can_switch);
    switch_target_role_ = can_switch ? (official ? "PLAYER" : "OFFICIAL") : "";
    if (can_switch) {
        set_keyed_text(switch_button_, ui(),
                       official ? "SWITCH_TO_PERSONAL" : "SWITCH_TO_OFFICIAL");
    }
    // Ends the lock set by on_switch_pressed, so a finished switch is completed simply by showing
    // the settings with the new state.
    switch_button_->set_disabled(false);

    const bool linked = engine::get_bool(last_account_state_, "googleLinked", false);
    const bool available = engine::get_bool(last_account_state_, "googleAvailable", false);
    google_button_->set_visible(!official);
    // Remembered for on_google_pressed, which picks the disconnect or the connect question from
    // it. It must agree with the caption chosen just below.
    google_disconnects_ = linked;
    // Linked takes precedence over available. Linked but not available still offers disconnecting
    // and stays enabled; available alone offers connecting; neither shows the setup-required
    // caption on a disabled button.
    set_keyed_text(google_button_, ui(),
                   linked      ? "DISCONNECT_GOOGLE_ACCOUNT"
                   : available ? "CONNECT_GOOGLE_ACCOUNT"
                               : "GOOGLE_ACCOUNT_SETUP_REQUIRED");
    google_button_->set_disabled(!linked && !available);
    delete_button_->set_visible(!official);

    refresh_language_choice();
    toggles_->refresh();
    // The badge on the news button belongs to this screen, but the news screen is the one asked to
    // update it. The step is skipped if that screen is not found.
    if (auto* news = ui().screen_as<LiveOpsScreen>()) {
        news->refresh_live_ops_badges();
    }
}

void SettingsScreen::reset_official_link_unlock() {
    official_link_tap_count_ = 0;
    official_link_started_ms_ = 0;
    official_link_revealed_ = false;
}

// Fifteen taps, the last no more than 10 s after the first of the series, reveal the link.
void SettingsScreen::on_title_pressed() {
    // Taps are ignored once the link is revealed, or while the last shown state has an official
    // account active or available.
    if (engine::get_bool(last_account_state_, "isOfficial", false) ||
        engine::get_bool(last_account_state_, "officialAvailable", false) ||
        official_link_revealed_) {
        return;
    }
    const int64_t now = now_ms();
    // The window is fixed from the first tap and does not slide. With the 10 s above and a first
    // tap at 1000 ms, a tap at 11000 ms still counts, while one at 11001 ms starts a new series
    // and becomes its first tap.
    if (official_link_tap_count_ == 0 ||
        now - official_link_started_ms_ > GameUI::OFFICIAL_LINK_UNLOCK_WINDOW_MS) {
        official_link_tap_count_ = 0;
        official_link_started_ms_ = now;
    }
    ++official_link_tap_count_;
    if (official_link_tap_count_ < GameUI::OFFICIAL_LINK_UNLOCK_TAPS) {
        return;
    }
    // The flag keeps the link visible through later show_settings calls until
    // reset_official_link_unlock clears it. The button is shown directly below, so no refresh is
    // needed for it to appear.
    official_link_revealed_ = true;
    official_link_tap_count_ = 0;
    official_link_started_ms_ = 0;
    link_button_->show();
}

void SettingsScreen::on_switch_pressed() {
    if (switch_target_role_.empty()) {
        return;
    }
    set_status_key("ACCOUNT_SWITCHING");
    // Locked before the signal goes out, so a second press cannot repeat the request. If a handler
    // answers during the emit, its unlocking through show_settings or show_account_access_error is
    // not overwritten.
    switch_button_->set_disabled(true);
    ui().account_switch_requested.emit(switch_target_role_);
}

// Nothing is requested yet; the signal is sent when the chosen question is confirmed.
void SettingsScreen::on_google_pressed() {
    engine::ConfirmationDialog* dialog =
        google_disconnects_ ? google_disconnect_dialog_ : google_connect_dialog_;
    if (dialog != nullptr) {
        dialog->popup_centered();
    }
}

void SettingsScreen::on_delete_pressed() {
    if (delete_dialog_ == nullptr) {
        return;
    }
    // Each opening starts unticked. This setter does not fire toggled, so the OK button has to be
    // disabled explicitly in the next step, or it would keep its state from the previous opening.
    delete_acknowledge_->set_pressed_no_signal(false);
    delete_dialog_->ok_button()->set_disabled(true);
    delete_dialog_->popup_centered();
}

void SettingsScreen::on_delete_confirmed() {
    // Repeats the condition behind the disabled OK button, so no deletion request leaves without
    // the tick. The dialog then stays open, since it does not hide on OK.
    if (!delete_acknowledge_->is_pressed()) {
        return;
    }
    delete_dialog_->hide();
    ui().account_delete_confirmed.emit();
}

// The Google button stays locked until show_account_access_error or a new show_settings sets it
// again.
void SettingsScreen::show_account_access_pending(std::string_view status_key) {
    set_status_key(status_key);
    google_button_->set_disabled(true);
}

void SettingsScreen::show_account_access_error(std::string_view error_code) {
    set_status(ui().error_text(error_code));
    switch_button_->set_disabled(false);
    google_button_->set_disabled(false);
}

// Changes just the status line, since opening a policy link locks no button.
void SettingsScreen::show_policy_link_error(std::string_view error_code) {
    set_status(ui().error_text(error_code));
}

void SettingsScreen::show_support_report_pending() {
    // Released by show_support_report_result, or by end_support_report_pending when no message
    // should be shown.
    report_button_->set_disabled(true);
    set_status_key("SUPPORT_REPORT_SENDING");
}

// The error code is read only on failure and the duplicate flag only on success. A duplicate
// therefore counts as success with its own wording.
void SettingsScreen::show_support_report_result(bool success, std::string_view error_code,
                                                bool duplicate) {
    report_button_->set_disabled(false);
    if (success) {
        set_status_key(duplicate ? "SUPPORT_REPORT_DUPLICATE" : "SUPPORT_REPORT_RECEIVED");
    } else {
        set_status(ui().error_text(error_code));
    }
}

void SettingsScreen::end_support_report_pending() {
    report_button_->set_disabled(false);
}

// Passing false also clears the status line, unlike end_account_delete_pending, which unlocks the
// button and leaves the text alone.
void SettingsScreen::set_account_delete_pending(bool pending) {
    delete_button_->set_disabled(pending);
    if (pending) {
        set_status_key("ACCOUNT_DELETION_PENDING");
    } else {
        set_status("");
    }
}

void SettingsScreen::show_account_delete_error(std::string_view error_code) {
    delete_button_->set_disabled(false);
    set_status(ui().error_text(error_code));
}

void SettingsScreen::end_account_delete_pending() {
    delete_button_->set_disabled(false);
}

void SettingsScreen::show_account_deleted_complete() {
    if (deleted_notice_ == nullptr) {
        return;
    }
    deleted_notice_->set_text(ui().t("ACCOUNT_DELETED_MESSAGE"));
    deleted_notice_->popup_centered();
}

void SettingsScreen::refresh_after_locale_change() {
    refresh_dialog_texts();
    // While hidden, the screen must not go through show_settings, because that would bring it to
    // the front over the current one; refreshing the language list is enough, and the next
    // show_settings redoes the rest. While visible, the full refresh runs with the stored state
    // and an empty status, so a message on display is cleared.
    if (is_settings_visible()) {
        show_settings("", last_account_state_);
    } else {
        refresh_language_choice();
    }
}

// The status line takes no room while it has nothing to say.
void SettingsScreen::set_status(std::string text) {
    // The emptiness test has to come before the move below, which leaves the string in an
    // unspecified state.
    status_label_->set_visible(!text.empty());
    set_plain_text(status_label_, std::move(text));
}

void SettingsScreen::set_status_key(std::string_view key) {
    set_keyed_text(status_label_, ui(), key);
    // Visibility is judged by the text the label ends up with, not by the key, so the text must be
    // set first.
    status_label_->set_visible(!status_label_->text().empty());
}

// Uses a monotonic clock, so changing the device time does not affect the tap window. Outside a
// scene tree it returns 0, and taps made there all seem to happen at the same moment.
int64_t SettingsScreen::now_ms() const {
    return tree() != nullptr ? tree()->clock().monotonic_ms() : 0;
}

}  // namespace zenvar
