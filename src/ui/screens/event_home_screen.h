#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/json.h"
#include "src/ui/ui_screen.h"

namespace engine {
class Button;
class ConfirmationDialog;
class Control;
class Label;
class PanelContainer;
class TextureRect;
}  // namespace engine

namespace zenvar {

class CharacterPortrait;
class CountryFlag;
class MobileDragScrollContainer;

// The screen of one event: its description and art, the world king with record, reign,
// showcase message and link, the player's competitor panel with ranks and a status line,
// the local best and coins, and the actions (official run, practice, rankings, shop,
// customize, profile, settings, back to the hub). The first practice press of each event
// opens the practice guide.
class EventHomeScreen : public UiScreen {
  public:
    static constexpr ScreenId ID = ScreenId::Home;
    static constexpr double PLAYER_PANEL_MIN_HEIGHT_PX = 286.0;
    static constexpr engine::Vector2 PRACTICE_GUIDE_MIN_SIZE_PX{590.0, 390.0};

    explicit EventHomeScreen(GameUI& ui);

    // Opens the home with the active event's local best in its ranking unit and puts away the
    // heads-up display's toasts.
    void show_home(int64_t personal_best);
    // Presents a newly arrived home state and keeps it: the result card takes the player's
    // own profile link from it, and the hub card of the event it names (else of the active
    // event) its summary.
    void show_online_home(const engine::Json& home_state);
    // The last home state handed to show_online_home (an empty record before the first).
    const engine::Json& last_home_state() const { return last_home_state_; }
    void set_last_home_state(engine::Json home_state);
    void show_online_unavailable();
    // The account was deleted on this device: nothing of it stays on the home, and the status
    // line says that practice goes on and the next official run makes a new account.
    void show_account_deleted();
    void set_start_pending(bool pending);
    void show_official_start_error(std::string_view error_code);
    // A ranked attempt's rewarded ad is being set up or verified: the status line and the
    // official-run button say so.
    void show_ranked_ad_pending();
    // Writes the status line and shows it (the official queue messages, rank action errors).
    void show_status(std::string text);

    // Why an operation is switched off by the server's runtime switches ("official_runs"
    // also looks at the official-runs switch); empty while it is allowed.
    std::string runtime_operation_error(std::string_view operation) const;
    // What the official-run button reads while official runs are allowed.
    std::string ranked_button_text() const;
    void refresh_ranked_button();

    engine::Button* world_hub_button() const { return world_hub_button_; }
    engine::Label* description_label() const { return description_label_; }
    engine::Button* king_name_button() const { return king_name_button_; }
    engine::Label* king_record_label() const { return king_record_label_; }
    engine::Label* king_reign_label() const { return king_reign_label_; }
    engine::Label* king_message_label() const { return king_message_label_; }
    engine::Button* king_link_button() const { return king_link_button_; }
    engine::Button* king_profile_button() const { return king_profile_button_; }
    engine::Button* player_name_button() const { return player_name_button_; }
    engine::Label* world_rank_label() const { return world_rank_label_; }
    engine::Label* country_rank_label() const { return country_rank_label_; }
    engine::Label* status_label() const { return status_label_; }
    engine::PanelContainer* player_panel() const { return player_panel_; }
    engine::Label* best_label() const { return best_label_; }
    engine::Label* coin_label() const { return coin_label_; }
    engine::Button* climb_button() const { return climb_button_; }
    engine::Button* practice_button() const { return practice_button_; }
    engine::Button* rankings_button() const { return rankings_button_; }
    engine::Button* shop_button() const { return shop_button_; }
    engine::Button* customize_button() const { return customize_button_; }
    engine::Button* profile_button() const { return profile_button_; }
    engine::Button* settings_button() const { return settings_button_; }
    engine::Label* control_hint() const { return control_hint_; }
    engine::ConfirmationDialog* practice_guide_dialog() const { return practice_guide_; }
    MobileDragScrollContainer* scroll() const { return scroll_; }
    CountryFlag* king_flag() const { return king_flag_; }
    CountryFlag* player_flag() const { return player_flag_; }
    CharacterPortrait* king_portrait() const { return king_portrait_; }
    CharacterPortrait* player_portrait() const { return player_portrait_; }
    // The profile the king's buttons open; the showcase the link button reports.
    const std::string& king_profile_id() const { return king_profile_id_; }
    const std::string& king_showcase_id() const { return king_showcase_id_; }

    // The world king's reign: its length in seconds as it arrived now (-1: no king). The
    // reign label counts it on once a second, as "REIGN" with the duration.
    void set_king_reign(int64_t base_seconds);
    // The reign in whole seconds as it stands now; -1 while no king is known.
    int64_t king_reign_seconds() const;

    void apply_active_mode(const ModeDefinition& mode) override;
    void refresh_after_locale_change() override;
    void process(double delta) override;

  private:
    void build();
    void build_king_panel(engine::Control* column);
    void build_player_panel(engine::Control* column);
    void build_best_row(engine::Control* column);
    void build_action_rows(engine::Control* column);
    void build_practice_guide();

    // `arrived_now`: a newly received home state, not the last one presented again.
    void present_home_state(const engine::Json& home_state, bool arrived_now);
    void present_king(const engine::Json& king, bool arrived_now);
    void present_no_king();
    // The king panel without a king: its name button reads `name_key`, the rest is empty.
    void clear_king(std::string_view name_key);
    void clear_event_state();
    void present_player(const engine::Json& state);
    void present_player_look(const engine::Json& state);
    // The longest of the name's forms that fits the name button.
    void fit_player_name();
    void present_ranks(const engine::Json& ranks);
    void present_coins(const engine::Json& state);
    void present_official_switch();

    void on_practice_pressed();
    void on_practice_guide_confirmed();
    void refresh_practice_guide();
    void open_king_profile();
    void open_own_profile();
    int64_t now_ms() const;
    int64_t king_reign_seconds_at(int64_t now) const;
    void update_reign_clock(int64_t now);

    engine::Button* add_button(engine::Control* parent, std::string_view key,
                               const engine::Color& color, bool prominent, double height);

    bool home_state_received_ = false;
    // A failed start's message stays on the status line until the player presses something
    // here or comes back to the home, whatever home state or offline state comes meanwhile.
    bool status_held_ = false;
    // The player's name from its longest form to its shortest.
    std::vector<std::string> player_name_choices_;
    // The event whose panels are on screen.
    std::string shown_mode_code_;
    engine::Json last_home_state_ = engine::Json::object();
    int64_t king_reign_base_seconds_ = -1;
    int64_t king_reign_received_ticks_ = 0;
    int64_t last_reign_display_second_ = -1;
    engine::Json runtime_operations_ = engine::Json::object();
    std::string king_profile_id_;
    std::string king_showcase_id_;

    MobileDragScrollContainer* scroll_ = nullptr;
    engine::Button* world_hub_button_ = nullptr;
    engine::PanelContainer* description_panel_ = nullptr;
    engine::Label* description_label_ = nullptr;
    CharacterPortrait* king_portrait_ = nullptr;
    CountryFlag* king_flag_ = nullptr;
    engine::Button* king_name_button_ = nullptr;
    engine::Label* king_record_label_ = nullptr;
    engine::Label* king_reign_label_ = nullptr;
    engine::Label* king_message_label_ = nullptr;
    engine::Button* king_link_button_ = nullptr;
    engine::Button* king_profile_button_ = nullptr;
    engine::PanelContainer* player_panel_ = nullptr;
    engine::PanelContainer* info_box_ = nullptr;
    engine::TextureRect* mode_art_ = nullptr;
    CharacterPortrait* player_portrait_ = nullptr;
    CountryFlag* player_flag_ = nullptr;
    engine::Button* player_name_button_ = nullptr;
    engine::Label* world_rank_label_ = nullptr;
    engine::Label* country_rank_label_ = nullptr;
    engine::Label* status_label_ = nullptr;
    engine::PanelContainer* best_panel_ = nullptr;
    engine::Label* best_label_ = nullptr;
    engine::Label* coin_label_ = nullptr;
    engine::Button* climb_button_ = nullptr;
    engine::Button* practice_button_ = nullptr;
    engine::Button* rankings_button_ = nullptr;
    engine::Button* shop_button_ = nullptr;
    engine::Button* customize_button_ = nullptr;
    engine::Button* profile_button_ = nullptr;
    engine::Button* settings_button_ = nullptr;
    engine::Label* control_hint_ = nullptr;
    engine::ConfirmationDialog* practice_guide_ = nullptr;
};

}  // namespace zenvar
