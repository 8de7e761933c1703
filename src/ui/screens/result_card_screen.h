#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "src/ui/ui_screen.h"

namespace engine {
class Button;
class ColorRect;
class Control;
class HBoxContainer;
class Label;
class PanelContainer;
}  // namespace engine

namespace zenvar {

class CountryFlag;

// The card that ends every run: the run's value and best, a new personal record, how far a
// practice run stayed below the best, the event's details and the ranked players passed;
// then, for an official run, what the server says: verification in progress or saved,
// submission saved or refused, and the verdict with rank change, next goal and coins. A
// verified result carries a share caption and the data of its record card image.
class ResultCardScreen : public UiScreen {
  public:
    static constexpr ScreenId ID = ScreenId::GameOver;
    static constexpr double PANEL_MIN_WIDTH_PX = 590.0;
    static constexpr double OFFICIAL_PANEL_MIN_HEIGHT_PX = 810.0;
    static constexpr double PRACTICE_PANEL_MIN_HEIGHT_PX = 590.0;
    static constexpr size_t MAX_PROFILE_BUTTONS = 3;

    explicit ResultCardScreen(GameUI& ui);

    void show_game_over(const engine::Json& result);
    void show_practice_result();
    void show_verification_pending();
    void show_verification_deferred();
    void show_submission_error(std::string_view error_code, bool saved_for_retry = false);
    void apply_verified_result(const engine::Json& server_result);
    // The rewarded-ad reward lines: on the card's verification line and the shop's status line.
    void show_reward_pending();
    void show_reward_result(bool success, std::string_view error_code = "");
    // Whether the double-coin button may show at all (a rewarded-ad road with ads available).
    void set_rewarded_ads_offered(bool offered);
    // The official queue messages, composed here and shown on the event home's status line.
    // The queue status is not shown while official runs are switched off (the status line
    // then tells why).
    void show_official_queue_status(int64_t submission_count, int64_t verification_count);
    void show_official_submission_retry_result(int64_t accepted_count, int64_t rejected_count,
                                               int64_t remaining_count,
                                               std::string_view rejection_reason = "");
    void show_official_verification_updated();
    // Queued runs this device can no longer send (their account's credentials are lost).
    void show_official_runs_unsendable(int64_t run_count);

    // Remembers the player's own profile link from a profile record that names one.
    void cache_owner_share_link(const engine::Json& profile);
    const std::string& own_share_external_url() const { return own_share_external_url_; }
    const std::string& own_share_link_hostname() const { return own_share_link_hostname_; }
    // The caption with the profile's link on a line of its own, when that link is https.
    static std::string append_validated_profile_link(const std::string& caption,
                                                     const engine::Json& profile);
    // The record from which the record card image is drawn, for the active event.
    engine::Json build_share_card_data(const std::string& nickname, const std::string& country,
                                       const std::string& record_text, int64_t world_rank,
                                       const std::string& state_text,
                                       const std::string& next_goal_text,
                                       const std::string& link_hostname) const;

    // The outcome of sharing the verified result, on the verification line: shared on a share
    // sheet, or copied to the clipboard, or the error text of the code.
    void show_share_result(bool share_sheet, std::string_view error_code = "");
    // Changes whenever the card starts showing another run or another verdict, so a share
    // that waited can tell whether the card still shows what it was made from.
    uint64_t result_serial() const { return result_serial_; }

    const std::string& current_run_id() const { return current_result_run_id_; }
    const std::string& share_text() const { return current_result_share_text_; }
    const engine::Json& share_data() const { return current_result_share_data_; }
    CountryFlag* flag() const { return flag_; }

    engine::PanelContainer* panel() const { return panel_; }
    engine::Label* state_label() const { return state_label_; }
    engine::Label* height_label() const { return height_label_; }
    engine::Label* best_label() const { return best_label_; }
    engine::Label* identity_label() const { return identity_label_; }
    engine::Label* verification_label() const { return verification_label_; }
    engine::Label* rank_label() const { return rank_label_; }
    engine::Label* overtake_label() const { return overtake_label_; }
    engine::HBoxContainer* profiles_box() const { return profiles_box_; }
    engine::Label* detail_label() const { return detail_label_; }
    engine::Label* next_goal_label() const { return next_goal_label_; }
    engine::Label* coin_label() const { return coin_label_; }
    engine::Button* reward_double_button() const { return reward_double_button_; }
    engine::Button* retry_button() const { return retry_button_; }
    engine::Button* share_button() const { return share_button_; }
    engine::Button* home_button() const { return home_button_; }

    void layout_children() override;

  private:
    void build();
    void fit_shade_to_view();
    void show_line(engine::Label* label, std::string text);
    void hide_line(engine::Label* label);
    void present_value(const engine::Json& result, const std::string& code);
    void present_practice_gap(const engine::Json& result, const std::string& code);
    void present_detail(const engine::Json& result, const std::string& code);
    void present_competition(const engine::Json& competition);
    void populate_profiles(const engine::Json& competition);
    void present_verdict_identity(const engine::Json& server_result);
    void present_verdict_rank(const engine::Json& server_result);
    void present_verdict_goal(const engine::Json& server_result);
    void present_verdict_coins(const engine::Json& server_result);
    void present_verdict_share(const engine::Json& server_result);
    std::string remaining_text(int64_t remaining) const;
    // Empty: no message to show.
    std::string queue_status_text(int64_t submission_count, int64_t verification_count) const;
    std::string retry_result_text(int64_t accepted_count, int64_t rejected_count,
                                  int64_t remaining_count, std::string_view rejection_reason) const;
    void show_on_home_status_line(std::string text);
    void show_reward_line(const std::string& text);
    const engine::Json& last_home_state() const;

    uint64_t result_serial_ = 0;
    std::string current_result_run_id_;
    // The verdict brought coins that an ad could double; the button shows only with ads.
    bool coin_reward_available_ = false;
    bool rewarded_ads_offered_ = false;
    std::string current_result_share_text_;
    engine::Json current_result_share_data_ = engine::Json::object();
    std::string own_share_external_url_;
    std::string own_share_link_hostname_;
    std::string verdict_country_ = "--";
    std::string verdict_nickname_ = "--";

    engine::ColorRect* shade_ = nullptr;
    engine::PanelContainer* panel_ = nullptr;
    engine::Label* state_label_ = nullptr;
    engine::Label* height_label_ = nullptr;
    engine::Label* best_label_ = nullptr;
    engine::HBoxContainer* identity_row_ = nullptr;
    CountryFlag* flag_ = nullptr;
    engine::Label* identity_label_ = nullptr;
    engine::Label* verification_label_ = nullptr;
    engine::Label* rank_label_ = nullptr;
    engine::Label* overtake_label_ = nullptr;
    engine::HBoxContainer* profiles_box_ = nullptr;
    engine::Label* detail_label_ = nullptr;
    engine::Label* next_goal_label_ = nullptr;
    engine::Label* coin_label_ = nullptr;
    engine::Button* reward_double_button_ = nullptr;
    engine::Button* retry_button_ = nullptr;
    engine::Button* share_button_ = nullptr;
    engine::Button* home_button_ = nullptr;
};

}  // namespace zenvar
