/*
 * Sets up a themed confirmation dialog once, in its constructor, and afterwards only opens or
 * closes it. Each text is set to its raw key and the same key is stored as metadata on the
 * control, which lets later re-texting find and replace it. What confirming does is left to
 * whoever listens to the inherited signal.
 */
#include "src/ui/dialogs/app_exit_dialog.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/ui/ui_toolkit.h"

namespace zenvar {

namespace {

constexpr engine::Color MESSAGE_COLOR = rgb_hex(0xf4f7ff);
constexpr engine::Color CONFIRM_COLOR = rgb_hex(0xff718f);

void remember_key(engine::Control* control, std::string_view key) {
    control->set_meta(std::string(I18N_KEY_META), std::string(key));
}

void style_button(engine::Button* button, std::string_view key, const engine::Color& color,
                  bool prominent) {
    // No translator is passed in here, so the key itself is the text until the interface re-texts
    // the button.
    button->set_text(std::string(key));
    remember_key(button, key);
    apply_button_palette(button, color, prominent);
    button->set_custom_minimum_size(AppExitDialog::BUTTON_MIN_SIZE_PX);
    button->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE,
                                         AppExitDialog::BUTTON_FONT_SIZE);
}

}  // namespace

AppExitDialog::AppExitDialog() : engine::ConfirmationDialog("AppExitDialog") {
    add_theme_stylebox_override(engine::ThemeStyle::PANEL, make_panel_style());
    set_custom_minimum_size(SIZE_PX);
    // Keeps the question above dialogs that are already open when the back request arrives.
    set_always_on_top(true);

    set_title(std::string(TITLE_KEY));
    remember_key(title_label(), TITLE_KEY);
    title_label()->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, TITLE_FONT_SIZE);
    title_label()->add_theme_color_override(engine::ThemeColor::FONT_COLOR, TITLE_COLOR);

    set_text(std::string(MESSAGE_KEY));
    remember_key(message_label(), MESSAGE_KEY);
    message_label()->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE,
                                                  MESSAGE_FONT_SIZE);
    message_label()->add_theme_color_override(engine::ThemeColor::FONT_COLOR, MESSAGE_COLOR);

    style_button(ok_button(), CONFIRM_KEY, CONFIRM_COLOR, true);
    style_button(cancel_button(), CANCEL_KEY, PRIMARY_COLOR, false);
}

// The state is read from the dialog itself, so a toggle after a button has closed it opens it
// again.
void AppExitDialog::toggle() {
    if (is_open()) {
        hide();
    } else {
        popup_centered(SIZE_PX);
    }
}

}  // namespace zenvar
