#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/strings.h"
#include "engine/ui/ui_root.h"
#include "src/ui/interface_preferences.h"
#include "src/ui/screens/studio_splash.h"
#include "src/ui/ui_screen.h"

namespace engine {
class AudioMixer;
class Control;
class Paths;
class ProjectSettings;
class Window;
}  // namespace engine

namespace zenvar {

// What a shop card asks for its cosmetic.
enum class ShopItemAction { Purchase, Equip };

class AppExitDialog;
class LocalizationService;
class RecordService;
class SafeAreaContainer;

// What the shell needs of the heads-up display: its end-run button and the action behind
// it. The heads-up display screen implements it.
class EndRunControl {
  public:
    virtual ~EndRunControl() = default;
    // Null while there is none.
    virtual engine::Control* end_run_button() const = 0;
    // The end-run dialog is open or its pause is still running.
    virtual bool is_end_run_active() const = 0;
    // What the end-run button does: pause the game and open the end-run dialog.
    virtual void open_end_run() = 0;
};

// The whole interface of the game, in a drawing layer of its own above the game world. When
// it enters the scene it builds every screen, overlay and dialog in code; afterwards it
// reports each intent of the player to the main controller through its signals. It is the
// shell: the screen stack, the back request, the language, the splash and the intents. What
// a screen shows and keeps is the screen's own; the main controller reaches a screen's
// presentation operations by its type (screen_as). It makes no server calls; it reads
// RecordService and LocalizationService, both global services, directly. It keeps running
// while the game is paused, so dialogs, toasts, the screens' per-frame duties and the splash
// go on during a pause.
class GameUI : public engine::UiRoot {
  public:
    static constexpr std::string_view NODE_NAME = "GameUI";
    // Vertical drag, in pixels, before a drag-scrolling area starts to scroll.
    static constexpr double MOBILE_SCROLL_DEADZONE_PX = 3.0;
    // The hidden official link reveal on the settings screen.
    static constexpr int OFFICIAL_LINK_UNLOCK_TAPS = 15;
    static constexpr int64_t OFFICIAL_LINK_UNLOCK_WINDOW_MS = 10000;
    static constexpr std::string_view START_MODE_CODE = "UP";

    struct Config {
        // Full path of the interface preferences file.
        std::string preferences_file;
        // Muted while sound is off; null: no audio output.
        engine::AudioMixer* mixer = nullptr;
        // Receives the haptics choice; null: none.
        engine::ProjectSettings* settings = nullptr;
        // False when the game runs without a display: no studio splash then.
        bool has_display = true;
        // False: the screen stack starts empty, for tests that install screens of their own.
        bool build_screens = true;
    };
    // The preferences file in the user data folder of `paths`.
    static Config default_config(const engine::Paths& paths, engine::AudioMixer* mixer,
                                 engine::ProjectSettings* settings, bool has_display);

    explicit GameUI(Config config);
    ~GameUI() override;

    // --- Intents: the main controller connects each to its handler. ---
    engine::Signal<> climb_pressed;
    engine::Signal<> practice_pressed;
    engine::Signal<std::string> mode_selected;  // mode_code
    engine::Signal<> world_hub_pressed;
    engine::Signal<> retry_pressed;
    engine::Signal<> home_pressed;
    engine::Signal<> run_exit_pressed;
    engine::Signal<int64_t> run_exit_cancelled;  // pause_duration_ms
    engine::Signal<> shop_pressed;
    engine::Signal<> customize_pressed;
    engine::Signal<> shop_back_pressed;
    engine::Signal<std::string, ShopItemAction> shop_item_action;  // cosmetic_id, action
    engine::Signal<> settings_pressed;
    engine::Signal<> settings_back_pressed;
    engine::Signal<> live_ops_pressed;
    engine::Signal<> live_ops_back_pressed;
    engine::Signal<> attendance_claim_pressed;
    engine::Signal<std::string> coupon_redeem_pressed;                  // code
    engine::Signal<std::string> mail_claim_pressed;                     // mail_id
    engine::Signal<std::string> announcement_seen;                      // announcement_id
    engine::Signal<std::string> language_selected;                      // locale_code
    engine::Signal<std::string, std::string> support_report_submitted;  // category, message
    engine::Signal<std::string> policy_link_pressed;                    // link_code
    engine::Signal<> account_delete_confirmed;
    engine::Signal<std::string> official_account_link_submitted;  // code
    engine::Signal<std::string> account_switch_requested;         // target_role
    engine::Signal<bool> google_account_action_requested;         // disconnect
    engine::Signal<std::string> rewarded_coin_pressed;            // run_id
    engine::Signal<std::string> rewarded_cosmetic_pressed;        // cosmetic_id
    engine::Signal<> rankings_pressed;
    engine::Signal<> rankings_back_pressed;
    engine::Signal<std::string, std::string>
        ranked_profile_submit_pressed;  // nickname, country_code
    engine::Signal<> ranked_profile_cancel_pressed;
    engine::Signal<> ranked_profile_edit_pressed;
    // role, message, external_url; a field the role may not change is nothing.
    engine::Signal<std::string, std::optional<std::string>, std::optional<std::string>>
        rank_showcase_save_pressed;
    engine::Signal<std::string> rank_showcase_link_pressed;                  // showcase_id
    engine::Signal<std::string, std::string> rank_showcase_report_pressed;   // showcase_id, reason
    engine::Signal<std::string> public_profile_requested;                    // profile_id
    engine::Signal<std::string> public_profile_search_requested;             // query
    engine::Signal<std::string, std::string> public_profile_save_pressed;    // message, url
    engine::Signal<std::string> public_profile_link_pressed;                 // profile_id
    engine::Signal<std::string, std::string> public_profile_report_pressed;  // profile_id, reason
    engine::Signal<std::string, std::string> public_profile_reaction_pressed;  // id, reaction
    engine::Signal<std::string> quick_start_selected;                          // method
    engine::Signal<> quick_start_cancel_pressed;
    engine::Signal<std::string> ranked_access_selected;  // method
    engine::Signal<> ranked_access_cancel_pressed;
    engine::Signal<> supporters_hall_requested;
    // The share buttons of the verified result card and of a public profile's record card.
    engine::Signal<> verified_result_share_pressed;
    engine::Signal<> public_profile_share_pressed;

    // --- The active event. ---
    // Makes an available event the active one and lets every screen take its texts, art
    // and colours; a code without a definition or of an event not released is ignored.
    void set_active_mode(std::string_view mode_code);
    // The event of a run that starts: like set_active_mode, but an event that is built and
    // not released (which no selection can make active) is taken too, so its run shows in
    // its own terms. A code without a definition is ignored.
    void set_run_mode(std::string_view mode_code);
    const std::string& active_mode_code() const { return active_mode_code_; }
    // A ranking value of the active event as text, in that event's unit.
    std::string format_record(int64_t value) const;

    // --- Texts. ---
    // The text of `key` in the active language with the values in its placeholders; the key
    // itself when there is no LocalizationService.
    std::string t(std::string_view key, const std::vector<engine::FormatValue>& values = {}) const;
    // The text of an error code ("ERROR_" + the code in capitals, else the generic error
    // text); the code itself when there is no LocalizationService.
    std::string error_text(std::string_view error_code) const;

    // --- Screens. ---
    // Puts a screen into its place in the stack (stacking follows ScreenId whatever the
    // order of installing). Null, and the screen is dropped, when its place is taken or the
    // interface is not built yet.
    template <class T>
    requires std::derived_from<T, UiScreen> T* install_screen(std::unique_ptr<T> screen) {
        T* raw = screen.get();
        return install_screen_node(std::unique_ptr<UiScreen>(std::move(screen))) ? raw : nullptr;
    }
    // Null while the screen is not installed.
    UiScreen* screen(ScreenId id) const;
    // The screen of type T, installed in its place T::ID; null while that place is empty or
    // holds a screen of another type. The main controller and the screens reach each other's
    // presentation operations through it.
    template <class T>
    requires std::derived_from<T, UiScreen> T* screen_as() const {
        return dynamic_cast<T*>(screen(T::ID));
    }
    // Installed and showing.
    bool is_screen_visible(ScreenId id) const;
    // Hides every screen but `id` and shows that one.
    void show_only_screen(ScreenId id);
    // Hides the event home, the heads-up display, the result card, the shop, settings,
    // rankings, the ranked profile form, the public profile, the ranked access overlay and
    // news and rewards; the world hub and the quick start overlay stay as they are.
    void hide_all_primary_screens();
    // The same and the world hub too: for the overlays of the official-run road.
    void hide_hub_and_primary_screens();
    // Attaches a dialog to the root panel outside the safe area, below the app exit dialog.
    engine::Window* add_dialog(std::unique_ptr<engine::Window> dialog);

    // --- Interface preferences: sound, haptics and the practice guides seen. ---
    InterfacePreferences& preferences() { return preferences_; }

    // --- The system back request and the app exit dialog. ---
    // On the heads-up display it acts like the end-run button; anywhere else it opens the
    // app exit dialog, or closes it when open.
    void handle_back_request();
    void show_app_exit_dialog();
    AppExitDialog* app_exit_dialog() const { return app_exit_dialog_; }
    // Null once the splash is over (or when none was shown).
    StudioSplash* studio_splash() const { return studio_splash_.get(); }

    // --- Service getters (null when the service is absent). ---
    RecordService* records() const;
    LocalizationService* localization() const;

    engine::Control* root_panel() const { return root_panel_; }
    SafeAreaContainer* safe_area() const { return safe_area_; }
    engine::Control* screen_stack() const { return screen_stack_; }

    void ready() override;
    void input(engine::InputEvent& event) override;

  private:
    void build_ui();
    void build_screens();
    void show_studio_splash();
    bool install_screen_node(std::unique_ptr<UiScreen> screen);
    void on_locale_changed(const std::string& locale_code);
    void on_app_exit_confirmed();
    void act_like_end_run_button();
    EndRunControl* end_run_control() const;

    Config config_;
    InterfacePreferences preferences_;
    std::string active_mode_code_ = std::string(START_MODE_CODE);

    engine::Control* root_panel_ = nullptr;
    SafeAreaContainer* safe_area_ = nullptr;
    engine::Control* screen_stack_ = nullptr;
    std::array<UiScreen*, SCREEN_COUNT> screens_{};
    AppExitDialog* app_exit_dialog_ = nullptr;
    engine::NodeRef<StudioSplash> studio_splash_;
};

}  // namespace zenvar
