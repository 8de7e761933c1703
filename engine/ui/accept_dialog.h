#pragma once

#include <string>

#include "engine/ui/window.h"

namespace engine {

class BoxContainer;
class Button;
class HBoxContainer;
class Label;
class LineEdit;
class VBoxContainer;

// A modal dialog: a title, a message (wrapped, centred), a content column for anything else,
// and a row with the confirm button. Confirming emits `confirmed` and only then hides the
// dialog, so a listener of `window_hidden` or `visibility_changed` can tell a confirmation
// (already reported) from any other way of closing. The title and message hide while empty.
// With only the confirm button it serves as a one-button notice.
class AcceptDialog : public Window {
  public:
    explicit AcceptDialog(std::string name = "");

    void set_title(std::string title);
    const std::string& title() const;
    void set_text(std::string text);
    const std::string& text() const;
    void set_ok_button_text(std::string text);
    // Keep the dialog open after confirming (the handler closes it itself).
    void set_hide_on_ok(bool hide) { hide_on_ok_ = hide; }

    Label* title_label() const { return title_; }
    Label* message_label() const { return message_; }
    // Custom content goes here, between the message and the buttons.
    VBoxContainer* content_column() const { return content_; }
    HBoxContainer* button_row() const { return buttons_; }
    Button* ok_button() const { return ok_; }

    // Enter in this field confirms the dialog.
    void register_text_enter(LineEdit* field);

    // Confirms as the confirm button does.
    void confirm();
    void request_close() override;

    Signal<> confirmed;
    Signal<> canceled;

  protected:
    VBoxContainer* column_ = nullptr;

  private:
    Label* title_ = nullptr;
    Label* message_ = nullptr;
    VBoxContainer* content_ = nullptr;
    HBoxContainer* buttons_ = nullptr;
    Button* ok_ = nullptr;
    bool hide_on_ok_ = true;
};

}  // namespace engine
