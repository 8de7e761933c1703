#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "src/ui/ui_screen.h"

namespace engine {
class Button;
class CheckBox;
class ConfirmationDialog;
class AcceptDialog;
class Label;
class OptionButton;
}  // namespace engine

namespace zenvar {

class MobileDragScrollContainer;
class OfficialLinkDialog;
class PreferenceToggles;
class SupportReportDialog;

// The settings panel: language, sound and haptics, a status line, account access (the active
// identity, switching between the personal and the official one, Google connect and
// disconnect, and the hidden official link), the way to news and rewards with its badge, the
// legal pages, the support report and account deletion. It performs nothing itself: every
// action leaves as an intent of the interface, and the outcome comes back through the
// operations below.
class SettingsScreen : public UiScreen {
  public:
    static constexpr ScreenId ID = ScreenId::Settings;
    // The legal buttons' link codes, in grid order.
    static constexpr std::array<std::string_view, 4> POLICY_LINK_CODES = {
        "privacy", "terms", "deletion_info", "support"};

    explicit SettingsScreen(GameUI& ui);

    // Shows settings for the account state with the status key's text (empty: empty line).
    void show_settings(std::string_view status_key = "",
                       const engine::Json& account_state = engine::Json::object());
    void show_account_access_pending(std::string_view status_key);
    void show_account_access_error(std::string_view error_code);
    void show_policy_link_error(std::string_view error_code);
    void show_support_report_pending();
    void show_support_report_result(bool success, std::string_view error_code = "",
                                    bool duplicate = false);
    // A report whose answer came after the player left: the button is usable again.
    void end_support_report_pending();
    void set_account_delete_pending(bool pending);
    void show_account_delete_error(std::string_view error_code);
    // A failed deletion answered after the player left: the button is usable again.
    void end_account_delete_pending();
    void show_account_deleted_complete();
    bool is_settings_visible() const { return is_visible_in_tree(); }

    void refresh_after_locale_change() override;

    // --- For the news screen's badges and for tests. ---
    engine::Button* title_button() const { return title_button_; }
    engine::OptionButton* language_choice() const { return language_choice_; }
    engine::Button* sound_button() const { return sound_button_; }
    engine::Button* haptics_button() const { return haptics_button_; }
    engine::Label* status_label() const { return status_label_; }
    engine::Label* account_label() const { return account_label_; }
    engine::Button* link_button() const { return link_button_; }
    engine::Button* switch_button() const { return switch_button_; }
    engine::Button* google_button() const { return google_button_; }
    engine::Button* news_button() const { return news_button_; }
    engine::Label* news_badge() const { return news_badge_; }
    engine::Button* policy_button(size_t index) const { return policy_buttons_.at(index); }
    engine::Button* report_button() const { return report_button_; }
    engine::Button* delete_button() const { return delete_button_; }
    engine::Button* back_button() const { return back_button_; }
    MobileDragScrollContainer* scroll() const { return scroll_; }
    engine::ConfirmationDialog* google_connect_dialog() const { return google_connect_dialog_; }
    engine::ConfirmationDialog* google_disconnect_dialog() const {
        return google_disconnect_dialog_;
    }
    engine::ConfirmationDialog* delete_dialog() const { return delete_dialog_; }
    engine::CheckBox* delete_acknowledge() const { return delete_acknowledge_; }
    engine::AcceptDialog* deleted_notice() const { return deleted_notice_; }
    OfficialLinkDialog* official_link_dialog() const { return official_link_dialog_; }
    SupportReportDialog* support_dialog() const { return support_dialog_; }
    const std::string& switch_target_role() const { return switch_target_role_; }
    bool google_disconnects() const { return google_disconnects_; }
    bool official_link_revealed() const { return official_link_revealed_; }
    int official_link_tap_count() const { return official_link_tap_count_; }

  private:
    void build();
    void build_account_panel(engine::Control* column);
    void build_legal_and_support(engine::Control* column);
    void build_dialogs();
    void refresh_language_choice();
    void refresh_dialog_texts();
    void reset_official_link_unlock();
    void on_title_pressed();
    void on_switch_pressed();
    void on_google_pressed();
    void on_delete_pressed();
    void on_delete_confirmed();
    void set_status(std::string text);
    void set_status_key(std::string_view key);
    int64_t now_ms() const;

    engine::Button* title_button_ = nullptr;
    MobileDragScrollContainer* scroll_ = nullptr;
    engine::OptionButton* language_choice_ = nullptr;
    engine::Button* sound_button_ = nullptr;
    engine::Button* haptics_button_ = nullptr;
    PreferenceToggles* toggles_ = nullptr;
    engine::Label* status_label_ = nullptr;
    engine::Label* account_label_ = nullptr;
    engine::Button* link_button_ = nullptr;
    engine::Button* switch_button_ = nullptr;
    engine::Button* google_button_ = nullptr;
    engine::Button* news_button_ = nullptr;
    engine::Label* news_badge_ = nullptr;
    std::array<engine::Button*, 4> policy_buttons_{};
    engine::Button* report_button_ = nullptr;
    engine::Button* delete_button_ = nullptr;
    engine::Button* back_button_ = nullptr;
    engine::ConfirmationDialog* google_connect_dialog_ = nullptr;
    engine::ConfirmationDialog* google_disconnect_dialog_ = nullptr;
    engine::ConfirmationDialog* delete_dialog_ = nullptr;
    engine::CheckBox* delete_acknowledge_ = nullptr;
    engine::Label* delete_warning_ = nullptr;
    engine::AcceptDialog* deleted_notice_ = nullptr;
    OfficialLinkDialog* official_link_dialog_ = nullptr;
    SupportReportDialog* support_dialog_ = nullptr;

    engine::Json last_account_state_ = engine::Json::object();
    std::string switch_target_role_;
    bool google_disconnects_ = false;
    int official_link_tap_count_ = 0;
    int64_t official_link_started_ms_ = 0;
    bool official_link_revealed_ = false;
};

}  // namespace zenvar
