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
#include "engine/records/json.h"
#include "engine/ui/ui_root.h"
#include "src/ui/interface_preferences.h"
#include "src/ui/studio_splash.h"
#include "src/ui/ui_screen.h"

namespace engine {
class AudioMixer;
class Button;
class CanvasItem;
class Control;
class Label;
class Paths;
class ProjectSettings;
class Window;
}  // namespace engine

namespace zenvar {

class AppExitDialog;
class EventHomeScreen;
class HudScreen;
class LocalizationService;
class RecordService;
class ResultCardScreen;
class SafeAreaContainer;
class ShopScreen;
class WorldHubScreen;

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
// reports each intent of the player to the main controller through its signals and presents
// what the main controller hands it. It makes no server calls; it reads RecordService and
// LocalizationService, both global services, directly. It keeps running while the game is
// paused, so dialogs, toasts, the per-frame duties and the splash go on during a pause.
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
    engine::Signal<std::string, bool> shop_item_action;  // cosmetic_id, purchase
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

    // --- The active event. ---
    // Makes an available event the active one and lets every screen take its texts, art
    // and colours; a code without a definition or of an event not released is ignored.
    void set_active_mode(std::string_view mode_code);
    const std::string& active_mode_code() const { return active_mode_code_; }
    // A ranking value of the active event as text, in that event's unit.
    std::string format_record(int64_t value) const;

    // --- World hub. ---
    void show_world_hub();
    // The local personal bests in each event's ranking unit; a negative value counts as 0.
    void set_mode_hub_local_bests(int64_t up_best_m, int64_t dodge_best_ms,
                                  int64_t sprint_best_ms = 0, int64_t ski_jump_best_cm = 0,
                                  int64_t archery_best_rank = 0);
    // The latest home state of one event for its hub card; a code without an event is
    // ignored.
    void set_mode_hub_summary(std::string_view mode_code, const engine::Json& home_state);

    // --- Event home. ---
    // `personal_best_m`: the active event's local best in its ranking unit.
    void show_home(int64_t personal_best_m);
    void show_online_home(const engine::Json& home_state);
    void show_online_unavailable();
    void set_start_pending(bool pending);
    void show_official_start_error(std::string_view error_code);
    // The last home state handed to show_online_home (an empty record before the first).
    const engine::Json& last_home_state() const { return last_home_state_; }
    void set_last_home_state(engine::Json home_state);

    // --- Heads-up display. The names are the climb's; the values are the active event's. ---
    void show_playing(int64_t current_height_m, int64_t personal_best_m, bool official = false);
    void update_height(int64_t current_height_m, int64_t personal_best_m);
    void update_dodge_status(int64_t current_ms, int64_t personal_best_ms, int64_t near_misses,
                             int64_t combo);
    void show_near_miss(int64_t total, int64_t combo);
    void show_sprint_hit(int64_t total);
    void show_sprint_perfect_boost(int64_t total);
    void update_competition(const engine::Json& summary);
    void show_overtake(const engine::Json& target);
    void show_altitude_region(std::string_view region_name);
    void show_dodge_zone(std::string_view zone_name);
    void show_sprint_zone(std::string_view zone_name);

    // --- Result card and verification. ---
    void show_game_over(const engine::Json& result);
    void show_practice_result();
    void show_verification_pending();
    void show_verification_deferred();
    void show_submission_error(std::string_view error_code, bool saved_for_retry = false);
    void apply_verified_result(const engine::Json& server_result);
    void show_reward_pending();
    void show_reward_result(bool success, std::string_view error_code = "");
    // The official queue messages go to the event home's status line.
    void show_official_queue_status(int64_t submission_count, int64_t verification_count);
    void show_official_submission_retry_result(int64_t accepted_count, int64_t rejected_count,
                                               int64_t remaining_count,
                                               std::string_view rejection_reason = "");
    void show_official_verification_updated();

    // The screens built at start-up; null when the stack started empty.
    WorldHubScreen* world_hub_screen() const { return world_hub_screen_; }
    EventHomeScreen* event_home_screen() const { return event_home_screen_; }
    HudScreen* hud_screen() const { return hud_screen_; }
    ResultCardScreen* result_card_screen() const { return result_card_screen_; }
    ShopScreen* shop_screen() const { return shop_screen_; }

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
    // Installed and showing.
    bool is_screen_visible(ScreenId id) const;
    // Hides every screen but `id` and shows that one.
    void show_only_screen(ScreenId id);
    // Hides the event home, the heads-up display, the result card, the shop, settings,
    // rankings, the ranked profile form, the public profile, the ranked access overlay and
    // news and rewards; the world hub and the quick start overlay stay as they are.
    void hide_all_primary_screens();
    // Attaches a dialog to the root panel outside the safe area, below the app exit dialog.
    engine::Window* add_dialog(std::unique_ptr<engine::Window> dialog);

    // --- Duties done each frame. ---
    // The heads-up display's three timed lines: the overtake toast; the banner of the climb's
    // sky regions and of the dodge's and the sprint's zones; the toast of event moments (near
    // misses, sprint hits and perfect boosts).
    enum class TimedToast { Overtake, Banner, EventToast };
    // The toast stays visible while the monotonic clock is below `until_ms` and is hidden at
    // the first frame at or after it. The caller shows it.
    void set_toast_deadline(TimedToast which, engine::CanvasItem* toast, int64_t until_ms);
    int64_t toast_deadline_ms(TimedToast which) const;
    // The world king's reign: its length in seconds as it arrived now (-1: no king), and the
    // label that counts it on, once a second, as "REIGN" with the duration.
    void set_king_reign(int64_t base_seconds);
    // The reign in whole seconds as it stands now; -1 while no king is known.
    int64_t king_reign_seconds() const;
    void set_reign_label(engine::Label* label);
    // The public profile on show and the label of its name, which shimmers for premium
    // supporters while the public profile screen shows.
    void set_current_public_profile(engine::Json profile);
    void set_supporter_name_label(engine::Label* label);
    // A public profile whose premiumSupporter record has the PREMIUM_SUPPORTER priority.
    static bool is_premium_supporter(const engine::Json& profile);
    // The name colour at `t_ms`: gold blended toward violet by (sin(0.004 t) + 1) / 2.
    static engine::Color supporter_shimmer_color(int64_t t_ms);

    // --- Interface preferences. ---
    InterfacePreferences& preferences() { return preferences_; }
    // The settings screen's two toggles; they show the current state.
    void set_preference_buttons(engine::Button* sound, engine::Button* haptics);
    void refresh_preference_buttons();
    void on_sound_toggle_pressed();
    void on_haptics_toggle_pressed();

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
    void process(double delta) override;
    void input(engine::InputEvent& event) override;

  private:
    struct ToastSlot {
        engine::NodeRef<engine::CanvasItem> toast;
        int64_t until_ms = 0;
    };

    void build_ui();
    void build_screens();
    void hide_event_toasts();
    void show_studio_splash();
    bool install_screen_node(std::unique_ptr<UiScreen> screen);
    void on_locale_changed(const std::string& locale_code);
    void on_app_exit_confirmed();
    void act_like_end_run_button();
    EndRunControl* end_run_control() const;
    int64_t now_ms() const;

    void expire_toasts(int64_t now);
    void update_supporter_shimmer(int64_t now);
    void update_reign_clock(int64_t now);
    int64_t king_reign_seconds_at(int64_t now) const;

    Config config_;
    InterfacePreferences preferences_;
    std::string active_mode_code_ = std::string(START_MODE_CODE);

    engine::Control* root_panel_ = nullptr;
    SafeAreaContainer* safe_area_ = nullptr;
    engine::Control* screen_stack_ = nullptr;
    std::array<UiScreen*, SCREEN_COUNT> screens_{};
    AppExitDialog* app_exit_dialog_ = nullptr;
    engine::NodeRef<StudioSplash> studio_splash_;
    WorldHubScreen* world_hub_screen_ = nullptr;
    EventHomeScreen* event_home_screen_ = nullptr;
    HudScreen* hud_screen_ = nullptr;
    ResultCardScreen* result_card_screen_ = nullptr;
    ShopScreen* shop_screen_ = nullptr;
    engine::Json last_home_state_ = engine::Json::object();

    std::array<ToastSlot, 3> toasts_{};
    int64_t king_reign_base_seconds_ = -1;
    int64_t king_reign_received_ticks_ = 0;
    int64_t last_reign_display_second_ = -1;
    engine::NodeRef<engine::Label> reign_label_;
    engine::Json current_public_profile_ = engine::Json::object();
    engine::NodeRef<engine::Label> supporter_name_label_;
    engine::NodeRef<engine::Button> sound_button_;
    engine::NodeRef<engine::Button> haptics_button_;
};

}  // namespace zenvar
