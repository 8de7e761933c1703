#pragma once

#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "src/ui/ui_screen.h"

namespace engine {
class Button;
class Label;
class LineEdit;
class OptionButton;
}  // namespace engine

namespace zenvar {

class CountryFlag;

// The form on which the player chooses the nickname and country under which official results
// are ranked. It checks the input locally (a country chosen, a trimmed nickname of at least two
// characters) and reports a save through `ranked_profile_submit_pressed` and a cancel through
// `ranked_profile_cancel_pressed`; the saving and error states are set by whoever saves.
class RankedProfileScreen : public UiScreen {
  public:
    static constexpr ScreenId ID = ScreenId::RankedProfile;
    static constexpr size_t NICKNAME_MAX_LENGTH = 24;
    static constexpr size_t NICKNAME_MIN_LENGTH = 2;

    explicit RankedProfileScreen(GameUI& ui);

    void show_ranked_profile_setup(const engine::Json& profile, bool mandatory = true,
                                   std::string_view status_key = "");
    void show_ranked_profile_error(std::string_view error_code);
    void set_ranked_profile_pending(bool pending);
    void refresh_after_locale_change() override;

    bool is_profile_mandatory() const { return profile_mandatory_; }
    engine::LineEdit* nickname_field() const { return nickname_field_; }
    engine::OptionButton* country_choice() const { return country_choice_; }
    CountryFlag* country_flag() const { return country_flag_; }
    engine::Label* status_label() const { return status_label_; }
    engine::Button* save_button() const { return save_button_; }
    engine::Button* cancel_button() const { return cancel_button_; }

  private:
    void build();
    void fill_countries(std::string_view selected_code);
    void on_save_pressed();
    void on_country_selected(int index);

    bool profile_mandatory_ = false;
    engine::LineEdit* nickname_field_ = nullptr;
    engine::OptionButton* country_choice_ = nullptr;
    CountryFlag* country_flag_ = nullptr;
    engine::Label* status_label_ = nullptr;
    engine::Button* save_button_ = nullptr;
    engine::Button* cancel_button_ = nullptr;
};

}  // namespace zenvar
