#include "src/ui/screens/ranked_access_screen.h"

#include <string>
#include <utility>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "src/services/reply_numbers.h"
#include "src/ui/game_ui.h"
#include "src/ui/keyed_text.h"
#include "src/ui/screens/quick_start_screen.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"

namespace zenvar {

using engine::Color;
using engine::Json;

namespace {

constexpr Color SHADE_COLOR = rgb_hex(0x040512, 0.74f);
constexpr Color ACCENT_COLOR = rgb_hex(0x67e8ff);
constexpr Color AD_COLOR = rgb_hex(0x6ddbc4);
constexpr Color COIN_COLOR = rgb_hex(0xffe286);
constexpr Color BACK_COLOR = rgb_hex(0x7380ad);
constexpr double PANEL_MIN_WIDTH_PX = 600.0;

}  // namespace

RankedAccessScreen::RankedAccessScreen(GameUI& ui) : UiScreen(ui, ID) {
    build();
}

void RankedAccessScreen::build() {
    add_overlay_shade(*this, SHADE_COLOR);
    auto* column =
        add_centred_panel(*this, "RankedAccessPanel", make_feature_panel_style(ACCENT_COLOR),
                          {PANEL_MIN_WIDTH_PX, 0.0}, 12)
            .column;

    column->add_child(make_keyed_label(ui(), "RANKED_ACCESS_TITLE", 34, Color::WHITE));
    rule_label_ = column->add_child(make_keyed_label(ui(), "RANKED_ACCESS_RULE", 18, MUTED_COLOR));
    rule_label_->set_autowrap(true);
    ad_button_ = column->add_child(make_keyed_button(ui(), "RANKED_RUN_AD", AD_COLOR, true));
    ad_button_->set_name("AdButton");
    ad_button_->hide();
    coin_button_ = column->add_child(make_button("", COIN_COLOR, true));
    coin_button_->set_name("CoinButton");
    status_label_ = column->add_child(make_label("", 17, MUTED_COLOR));
    status_label_->set_name("Status");
    status_label_->set_autowrap(true);
    back_button_ = column->add_child(make_keyed_button(ui(), "BACK", BACK_COLOR, false));
    back_button_->set_name("BackButton");

    connect_intent(ad_button_, ui().ranked_access_selected, "REWARDED_AD");
    connect_intent(coin_button_, ui().ranked_access_selected, "COIN");
    connect_intent(back_button_, ui().ranked_access_cancel_pressed);
}

void RankedAccessScreen::show_ranked_access_choice(const Json& access) {
    ui().hide_hub_and_primary_screens();
    if (auto* quick = ui().screen_as<QuickStartScreen>()) {
        quick->hide();
    }
    show();
    const int64_t cost = read_amount(access, "coinCost").value_or(DEFAULT_COIN_COST);
    const int64_t balance = read_amount(access, "coinBalance").value_or(0);
    coin_affordable_ = engine::get_bool(access, "coinAffordable", balance >= cost);
    set_plain_text(coin_button_, ui().t("RANKED_RUN_COIN", {format_number(cost)}));
    coin_button_->set_disabled(!coin_affordable_);
    ad_button_->set_disabled(false);
    set_plain_text(status_label_,
                   ui().t("RANKED_COIN_BALANCE", {format_number(balance), format_number(cost)}));
}

void RankedAccessScreen::show_ranked_access_pending() {
    coin_button_->set_disabled(true);
    ad_button_->set_disabled(true);
    set_plain_text(status_label_, ui().t("RANKED_ACCESS_VERIFYING"));
}

void RankedAccessScreen::show_ranked_access_error(std::string_view error_code) {
    coin_button_->set_disabled(!coin_affordable_);
    ad_button_->set_disabled(false);
    set_plain_text(status_label_, ui().error_text(error_code));
}

// The rule names what pays for another attempt.
void RankedAccessScreen::set_rewarded_ads_offered(bool offered) {
    ad_button_->set_visible(offered);
    set_keyed_text(rule_label_, ui(), offered ? "RANKED_ACCESS_RULE_AD" : "RANKED_ACCESS_RULE");
}

}  // namespace zenvar
