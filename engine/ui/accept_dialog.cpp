/*
 * Builds a dialog from nested box containers and reports how it was closed. The confirm button and
 * any registered text field both end in confirm(), while request_close() reports a cancellation.
 * Both ignore calls on a hidden dialog, and both emit their signals before hiding it.
 */
#include "engine/ui/accept_dialog.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"

namespace engine {

AcceptDialog::AcceptDialog(std::string name) : Window(std::move(name)) {
    column_ = make_child<VBoxContainer>("Column");
    column_->add_theme_constant_override(ThemeConstant::SEPARATION, 14);
    title_ = column_->make_child<Label>("", "Title");
    title_->set_horizontal_alignment(HAlign::Center);
    title_->add_theme_font_size_override(ThemeFontSize::FONT_SIZE, 23);
    // Layout skips hidden children, so an empty title takes neither height nor separation.
    title_->hide();
    message_ = column_->make_child<Label>("", "Message");
    message_->set_autowrap(true);
    message_->set_horizontal_alignment(HAlign::Center);
    message_->set_vertical_alignment(VAlign::Center);
    message_->set_v_size_flags(SIZE_EXPAND_FILL);
    message_->hide();
    content_ = column_->make_child<VBoxContainer>("Content");
    content_->set_v_size_flags(SIZE_EXPAND_FILL);
    buttons_ = column_->make_child<HBoxContainer>("Buttons");
    buttons_->set_alignment(BoxAlignment::Center);
    buttons_->add_theme_constant_override(ThemeConstant::SEPARATION, 18);
    ok_ = buttons_->make_child<Button>("OK", "Ok");
    ok_->pressed.connect([this] { confirm(); });
}

void AcceptDialog::set_title(std::string title) {
    // Emptiness is tested before the move, because a moved-from string has no guaranteed content.
    title_->set_visible(!title.empty());
    title_->set_text(std::move(title));
}

const std::string& AcceptDialog::title() const {
    return title_->text();
}

void AcceptDialog::set_text(std::string text) {
    message_->set_visible(!text.empty());
    message_->set_text(std::move(text));
}

const std::string& AcceptDialog::text() const {
    return message_->text();
}

void AcceptDialog::set_ok_button_text(std::string text) {
    ok_->set_text(std::move(text));
}

void AcceptDialog::register_text_enter(LineEdit* field) {
    if (field != nullptr) {
        field->text_submitted.connect(this, [this](const std::string&) { confirm(); });
    }
}

void AcceptDialog::confirm() {
    if (!is_visible()) {
        return;
    }
    confirmed.emit();
    // Read after the signal, so a listener of `confirmed` can still change it through
    // set_hide_on_ok() for this very confirmation.
    if (hide_on_ok_) {
        hide();
    }
}

// Unlike confirm(), this hides the dialog whatever hide_on_ok_ says, and listeners hear
// `close_requested` before `canceled`.
void AcceptDialog::request_close() {
    if (!is_visible()) {
        return;
    }
    close_requested.emit();
    canceled.emit();
    hide();
}

}  // namespace engine
