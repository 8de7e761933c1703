#include "src/ui/screens/quick_start_screen.h"

#include <string>
#include <utility>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "src/services/reply_numbers.h"
#include "src/ui/game_ui.h"
#include "src/ui/keyed_text.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"

namespace zenvar {

using engine::Color;
using engine::Json;

namespace {

constexpr Color SHADE_COLOR = rgb_hex(0x040512, 0.74f);
constexpr Color ACCENT_COLOR = rgb_hex(0xd987ff);
constexpr Color COIN_COLOR = rgb_hex(0xffe286);
constexpr Color AD_COLOR = rgb_hex(0x6ddbc4);
constexpr Color ZERO_COLOR = rgb_hex(0x75b8ff);
constexpr Color BACK_COLOR = rgb_hex(0x7380ad);
constexpr double PANEL_MIN_WIDTH_PX = 600.0;
constexpr int64_t DEFAULT_RECORD_OFFSET_M = 1000;

engine::Label* add_line(engine::Control* parent, std::string name,
                        std::unique_ptr<engine::Label> label) {
    label->set_name(std::move(name));
    return parent->add_child(std::move(label));
}

engine::Button* add_choice(engine::Control* parent, std::string name,
                           std::unique_ptr<engine::Button> button) {
    button->set_name(std::move(name));
    return parent->add_child(std::move(button));
}

}  // namespace

QuickStartScreen::QuickStartScreen(GameUI& ui) : UiScreen(ui, ID) {
    build();
}

void QuickStartScreen::build() {
    add_overlay_shade(*this, SHADE_COLOR);
    auto* column =
        add_centred_panel(*this, "QuickStartPanel", make_feature_panel_style(ACCENT_COLOR),
                          {PANEL_MIN_WIDTH_PX, 0.0}, 12)
            .column;

    add_line(column, "Title", make_keyed_label(ui(), "QUICK_START", 38, Color::WHITE));
    height_label_ = add_line(column, "StartHeight", make_label("", 48, PRIMARY_COLOR));
    rule_label_ = add_line(column, "Rule", make_label("", 18, MUTED_COLOR));
    rule_label_->set_autowrap(true);
    supporter_button_ =
        add_choice(column, "SupporterButton",
                   make_keyed_button(ui(), "QUICK_START_SUPPORTER", ACCENT_COLOR, true));
    coin_button_ = add_choice(column, "CoinButton", make_button("", COIN_COLOR, true));
    ad_button_ =
        add_choice(column, "AdButton", make_keyed_button(ui(), "QUICK_START_AD", AD_COLOR, true));
    ad_button_->hide();
    zero_button_ = add_choice(column, "ZeroButton",
                              make_keyed_button(ui(), "START_FROM_ZERO", ZERO_COLOR, false));
    status_label_ = add_line(column, "Status", make_label("", 17, MUTED_COLOR));
    status_label_->set_autowrap(true);
    back_button_ =
        add_choice(column, "BackButton", make_keyed_button(ui(), "BACK", BACK_COLOR, false));

    connect_intent(supporter_button_, ui().quick_start_selected, "PREMIUM_SUPPORTER");
    connect_intent(coin_button_, ui().quick_start_selected, "COIN");
    connect_intent(ad_button_, ui().quick_start_selected, "REWARDED_AD");
    connect_intent(zero_button_, ui().quick_start_selected, "NONE");
    connect_intent(back_button_, ui().quick_start_cancel_pressed);
}

void QuickStartScreen::show_quick_start(const Json& offer) {
    ui().hide_hub_and_primary_screens();
    show();
    set_plain_text(height_label_,
                   format_meters(read_amount(offer, "eligibleStartHeightM").value_or(0)));
    // Without an official best there is nothing to start below: the line is left out.
    const int64_t official_best_m = read_amount(offer, "officialBestM").value_or(0);
    set_plain_text(
        rule_label_,
        ui().t("QUICK_START_RULE",
               {format_meters(official_best_m),
                format_meters(
                    read_amount(offer, "recordOffsetM").value_or(DEFAULT_RECORD_OFFSET_M))}));
    rule_label_->set_visible(official_best_m > 0);
    const bool available = engine::get_bool(offer, "available");
    const bool supporter = engine::get_bool(offer, "premiumSupporter");
    supporter_button_->set_visible(available && supporter);
    coin_button_->set_visible(available && !supporter);
    paid_options_shown_ = available && !supporter;
    ad_button_->set_visible(paid_options_shown_ && rewarded_ads_offered_);
    set_plain_text(
        coin_button_,
        ui().t("QUICK_START_COIN", {format_number(read_amount(offer, "coinCost").value_or(0))}) +
            "  •  " +
            ui().t("COIN_AMOUNT", {format_number(read_amount(offer, "coinBalance").value_or(0))}));
    coin_affordable_ = engine::get_bool(offer, "coinAffordable");
    set_choices_disabled(false);
    set_plain_text(status_label_,
                   ui().t(available ? "QUICK_START_REWARD_NOTICE" : "QUICK_START_UNAVAILABLE"));
}

void QuickStartScreen::set_choices_disabled(bool disabled) {
    supporter_button_->set_disabled(disabled);
    zero_button_->set_disabled(disabled);
    ad_button_->set_disabled(disabled);
    coin_button_->set_disabled(disabled || !coin_affordable_);
}

void QuickStartScreen::set_rewarded_ads_offered(bool offered) {
    rewarded_ads_offered_ = offered;
    ad_button_->set_visible(paid_options_shown_ && rewarded_ads_offered_);
}

void QuickStartScreen::show_quick_start_pending() {
    set_plain_text(status_label_, ui().t("QUICK_START_VERIFYING"));
    set_choices_disabled(true);
}

void QuickStartScreen::show_quick_start_error(std::string_view error_code) {
    set_plain_text(status_label_, ui().error_text(error_code));
    set_choices_disabled(false);
}

}  // namespace zenvar
