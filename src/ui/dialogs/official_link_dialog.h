#pragma once

#include <string>
#include <string_view>

#include "engine/ui/accept_dialog.h"

namespace engine {
class Button;
class Label;
class LineEdit;
}  // namespace engine

namespace zenvar {

class GameUI;

// The hidden dialog in which the player types the code that links an official account. The
// code is a credential: it is checked here (trimmed, at least 20 characters), handed once to
// `official_account_link_submitted` and then wiped from the field; it is never shown again,
// never logged and never kept. The dialog's own confirm button is hidden; its link and close
// buttons sit in its content.
class OfficialLinkDialog : public engine::AcceptDialog {
  public:
    static constexpr size_t CODE_MIN_CHARS = 20;
    static constexpr size_t CODE_MAX_CHARS = 48;

    explicit OfficialLinkDialog(GameUI& ui);

    // Empty field and status line, link button enabled, opened centred; the field is not
    // focused.
    void open();
    // Title and placeholder in the active language.
    void refresh_texts();

    engine::LineEdit* code_field() const { return code_field_; }
    engine::Label* status_label() const { return status_label_; }
    engine::Button* link_button() const { return link_button_; }
    engine::Button* close_button() const { return close_button_; }

    // The code was sent: the settings status line shows the linking text.
    engine::Signal<std::string> linking_started;  // status key

  private:
    void on_link_confirmed();

    GameUI& ui_;
    engine::LineEdit* code_field_ = nullptr;
    engine::Label* status_label_ = nullptr;
    engine::Button* link_button_ = nullptr;
    engine::Button* close_button_ = nullptr;
};

}  // namespace zenvar
