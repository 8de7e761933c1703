#pragma once

#include <string_view>

#include "engine/records/json.h"
#include "src/ui/ui_screen.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace zenvar {

// The overlay shown when no free official attempt is left for the day and no verified ad
// session waits: one official attempt for a rewarded ad or for coins, with the price and the
// balance, and a way back. Reports `ranked_access_selected` ("REWARDED_AD", "COIN") and
// `ranked_access_cancel_pressed`. The ad choice shows only while rewarded ads are offered.
class RankedAccessScreen : public UiScreen {
  public:
    static constexpr ScreenId ID = ScreenId::RankedAccess;
    static constexpr int64_t DEFAULT_COIN_COST = 300;

    explicit RankedAccessScreen(GameUI& ui);

    void show_ranked_access_choice(const engine::Json& access);
    void show_ranked_access_pending();
    void show_ranked_access_error(std::string_view error_code);
    // Whether the rewarded-ad choice shows (a rewarded-ad road with ads available).
    void set_rewarded_ads_offered(bool offered);

    engine::Label* status_label() const { return status_label_; }
    engine::Button* coin_button() const { return coin_button_; }
    engine::Button* ad_button() const { return ad_button_; }
    engine::Button* back_button() const { return back_button_; }

  private:
    void build();

    bool coin_affordable_ = false;
    engine::Label* rule_label_ = nullptr;
    engine::Label* status_label_ = nullptr;
    engine::Button* ad_button_ = nullptr;
    engine::Button* coin_button_ = nullptr;
    engine::Button* back_button_ = nullptr;
};

}  // namespace zenvar
