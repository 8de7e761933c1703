#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/ui/accept_dialog.h"

namespace engine {
class Button;
class Label;
class OptionButton;
class TextEdit;
}  // namespace engine

namespace zenvar {

class GameUI;

// The support report form: a category, a message of up to 1000 characters with its counter,
// and SEND_REPORT, which is enabled while the trimmed message has at least 10 characters and
// reports `support_report_submitted` with the category code and the trimmed message. The
// dialog's own confirm button is hidden; send and close sit in its content above the message.
class SupportReportDialog : public engine::AcceptDialog {
  public:
    static constexpr size_t MESSAGE_MAX_CHARS = 1000;
    static constexpr size_t MESSAGE_MIN_CHARS = 10;
    static constexpr std::string_view DEFAULT_CATEGORY = "BUG";
    static constexpr std::array<std::string_view, 5> CATEGORIES = {"BUG", "PURCHASE", "RANKING",
                                                                   "ACCOUNT", "OTHER"};

    explicit SupportReportDialog(GameUI& ui);

    // Empty message, "0 / 1000", send disabled, opened centred; the category stays.
    void open();
    // Title, placeholder and the category names in the active language, the choice kept.
    void refresh_texts();
    // The selected category's code, "BUG" when none is selected.
    std::string selected_category() const;

    engine::OptionButton* category_choice() const { return category_choice_; }
    engine::TextEdit* message_field() const { return message_field_; }
    engine::Label* counter_label() const { return counter_label_; }
    engine::Button* send_button() const { return send_button_; }
    engine::Button* close_button() const { return close_button_; }

  private:
    void fill_categories(std::string_view selected_code);
    void on_text_changed();
    void on_send_pressed();

    GameUI& ui_;
    engine::OptionButton* category_choice_ = nullptr;
    engine::TextEdit* message_field_ = nullptr;
    engine::Label* counter_label_ = nullptr;
    engine::Button* send_button_ = nullptr;
    engine::Button* close_button_ = nullptr;
};

}  // namespace zenvar
