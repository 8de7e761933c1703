#pragma once

#include <string_view>

#include "engine/records/json.h"
#include "src/ui/ui_screen.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace zenvar {

// The overlay before every official climb: start the climb below the official best as a
// premium supporter, for coins or for a rewarded ad, or from the ground. Reports the choice as
// `quick_start_selected` ("PREMIUM_SUPPORTER", "COIN", "REWARDED_AD", "NONE") and the way back
// as `quick_start_cancel_pressed`. The ad choice shows only while rewarded ads are offered.
class QuickStartScreen : public UiScreen {
  public:
    static constexpr ScreenId ID = ScreenId::QuickStart;

    explicit QuickStartScreen(GameUI& ui);

    // Shows the overlay for a quick-start offer (the `quickStart` block of ranked access).
    void show_quick_start(const engine::Json& offer);
    void show_quick_start_pending();
    void show_quick_start_error(std::string_view error_code);
    // Whether the rewarded-ad choice may show (a rewarded-ad road with ads available).
    void set_rewarded_ads_offered(bool offered);

    engine::Label* height_label() const { return height_label_; }
    engine::Label* rule_label() const { return rule_label_; }
    engine::Label* status_label() const { return status_label_; }
    engine::Button* supporter_button() const { return supporter_button_; }
    engine::Button* coin_button() const { return coin_button_; }
    engine::Button* ad_button() const { return ad_button_; }
    engine::Button* zero_button() const { return zero_button_; }
    engine::Button* back_button() const { return back_button_; }

  private:
    void build();
    void set_choices_disabled(bool disabled);

    bool coin_affordable_ = false;
    // The last offer's paid options are open to a player who is no supporter.
    bool paid_options_shown_ = false;
    bool rewarded_ads_offered_ = false;
    engine::Label* height_label_ = nullptr;
    engine::Label* rule_label_ = nullptr;
    engine::Label* status_label_ = nullptr;
    engine::Button* supporter_button_ = nullptr;
    engine::Button* coin_button_ = nullptr;
    engine::Button* ad_button_ = nullptr;
    engine::Button* zero_button_ = nullptr;
    engine::Button* back_button_ = nullptr;
};

}  // namespace zenvar
