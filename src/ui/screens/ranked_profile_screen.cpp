#include "src/ui/screens/ranked_profile_screen.h"

#include <string>

#include "engine/core/strings.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "src/services/localization_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/keyed_text.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_options.h"
#include "src/ui/ui_toolkit.h"
#include "src/ui/widgets/country_flag.h"

namespace zenvar {

using engine::Color;
using engine::Json;

namespace {

constexpr Color SHADE_COLOR = rgb_hex(0x040512, 0.82f);
constexpr Color STATUS_COLOR = rgb_hex(0xffb9c7);
constexpr Color SAVE_COLOR = rgb_hex(0x67e8ff);
constexpr Color CANCEL_COLOR = rgb_hex(0x7380ad);
constexpr double PANEL_MIN_WIDTH_PX = 600.0;
constexpr std::string_view DEFAULT_COUNTRY_CODE = "KR";
constexpr size_t DATE_LENGTH = 10;

std::string format_utc_date(const std::string& timestamp) {
    return timestamp.size() < DATE_LENGTH ? std::string("--") : timestamp.substr(0, DATE_LENGTH);
}

}  // namespace

RankedProfileScreen::RankedProfileScreen(GameUI& ui) : UiScreen(ui, ID) {
    build();
}

void RankedProfileScreen::build() {
    add_overlay_shade(*this, SHADE_COLOR);
    auto* column = add_centred_panel(*this, "RankedProfilePanel", make_panel_style(),
                                     {PANEL_MIN_WIDTH_PX, 0.0}, 12)
                       .column;

    column->add_child(make_keyed_label(ui(), "JOIN_WORLD_RANKING", 34, Color::WHITE));
    auto* explanation =
        column->add_child(make_keyed_label(ui(), "RANKED_PROFILE_EXPLANATION", 18, MUTED_COLOR));
    explanation->set_autowrap(true);
    column->add_child(make_keyed_label(ui(), "NICKNAME", 18, MUTED_COLOR));
    nickname_field_ = column->make_child<engine::LineEdit>("NicknameField");
    nickname_field_->set_max_length(NICKNAME_MAX_LENGTH);
    nickname_field_->set_placeholder(ui().t("NICKNAME_HINT"));
    column->add_child(make_keyed_label(ui(), "REPRESENTATIVE_COUNTRY", 18, MUTED_COLOR));
    auto* country_row = column->make_child<engine::HBoxContainer>("CountryRow");
    country_row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
    country_flag_ = country_row->make_child<CountryFlag>("CountryFlag");
    country_choice_ = country_row->make_child<engine::OptionButton>("CountryChoice");
    country_choice_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    status_label_ = column->add_child(make_label("", 17, STATUS_COLOR));
    status_label_->set_name("Status");
    status_label_->set_autowrap(true);
    auto* actions = column->make_child<engine::HBoxContainer>("Actions");
    actions->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
    save_button_ = actions->add_child(make_keyed_button(ui(), "SAVE_PROFILE", SAVE_COLOR, true));
    save_button_->set_name("SaveButton");
    save_button_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    cancel_button_ = actions->add_child(make_keyed_button(ui(), "CANCEL", CANCEL_COLOR, false));
    cancel_button_->set_name("CancelButton");
    cancel_button_->set_h_size_flags(engine::SIZE_EXPAND_FILL);

    fill_countries(DEFAULT_COUNTRY_CODE);
    save_button_->pressed.connect(save_button_, [this] { on_save_pressed(); });
    connect_intent(cancel_button_, ui().ranked_profile_cancel_pressed);
    country_choice_->item_selected.connect(country_choice_,
                                           [this](int index) { on_country_selected(index); });
}

void RankedProfileScreen::fill_countries(std::string_view selected_code) {
    const std::string code = engine::to_upper_ascii(selected_code);
    if (const LocalizationService* texts = ui().localization()) {
        fill_choice(country_choice_, zenvar::country_choice(*texts, code));
    } else {
        ChoiceList codes;
        for (const CountryOption& option : COUNTRY_OPTIONS) {
            codes.entries.push_back({std::string(option.name), std::string(option.code)});
        }
        fill_choice(country_choice_, codes);
    }
    country_flag_->set_country_code(country_choice_->selected_metadata());
}

void RankedProfileScreen::show_ranked_profile_setup(const Json& profile, bool mandatory,
                                                    std::string_view status_key) {
    ui().hide_hub_and_primary_screens();
    show();
    profile_mandatory_ = mandatory;
    nickname_field_->set_text(engine::get_string(profile, "nickname"));
    fill_countries(engine::get_string(profile, "countryCode", std::string(DEFAULT_COUNTRY_CODE)));
    const bool complete = engine::get_bool(profile, "rankedProfileComplete");
    const bool allowed = engine::get_bool(profile, "countryChangeAllowed", !complete);
    const bool locked = complete && !allowed;
    country_choice_->set_disabled(locked);
    cancel_button_->show();
    std::string status = status_key.empty() ? std::string() : ui().t(status_key);
    if (locked) {
        status = ui().t("COUNTRY_CHANGE_LOCKED",
                        {format_utc_date(engine::get_string(profile, "countryChangeAvailableAt"))});
    }
    set_plain_text(status_label_, std::move(status));
    set_keyed_text(save_button_, ui(), "SAVE_PROFILE");
    nickname_field_->grab_focus();
}

void RankedProfileScreen::on_save_pressed() {
    if (country_choice_->selected() < 0) {
        set_keyed_text(status_label_, ui(), "COUNTRY_REQUIRED");
        return;
    }
    const std::string nickname = engine::strip_edges(nickname_field_->text());
    if (engine::utf8_length(nickname) < NICKNAME_MIN_LENGTH) {
        set_keyed_text(status_label_, ui(), "NICKNAME_REQUIRED");
        return;
    }
    ui().ranked_profile_submit_pressed.emit(nickname, country_choice_->selected_metadata());
}

void RankedProfileScreen::on_country_selected(int index) {
    country_flag_->set_country_code(country_choice_->item_metadata(static_cast<size_t>(index)));
}

void RankedProfileScreen::set_ranked_profile_pending(bool pending) {
    save_button_->set_disabled(pending);
    cancel_button_->set_disabled(pending);
    set_keyed_text(save_button_, ui(), pending ? "SAVING" : "SAVE_PROFILE");
}

void RankedProfileScreen::show_ranked_profile_error(std::string_view error_code) {
    set_plain_text(status_label_, ui().error_text(error_code));
    save_button_->set_disabled(false);
}

void RankedProfileScreen::refresh_after_locale_change() {
    const int selected = country_choice_->selected();
    fill_countries(selected < 0 ? std::string(DEFAULT_COUNTRY_CODE)
                                : country_choice_->selected_metadata());
    nickname_field_->set_placeholder(ui().t("NICKNAME_HINT"));
}

}  // namespace zenvar
