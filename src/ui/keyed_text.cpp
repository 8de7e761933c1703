/*
 * Puts the text of a key, or a finished text, on a label or button and keeps the control's
 * metadata in step. The make functions build a new control; the set functions change an existing
 * one. Keyed calls store the key under I18N_KEY_META and plain calls remove it, so text and
 * metadata have to change together.
 */
#include "src/ui/keyed_text.h"

#include <string>
#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/ui/game_ui.h"
#include "src/ui/ui_toolkit.h"

namespace zenvar {

namespace {

// The view is turned into an owned string, so the metadata does not depend on the caller's buffer.
void remember_key(engine::Control& control, std::string_view key) {
    control.set_meta(std::string(I18N_KEY_META), std::string(key));
}

void forget_key(engine::Control& control) {
    control.remove_meta(std::string(I18N_KEY_META));
}

}  // namespace

std::unique_ptr<engine::Label> make_keyed_label(const GameUI& ui, std::string_view key,
                                                int font_size, const engine::Color& color) {
    auto label = make_label(ui.t(key), font_size, color);
    remember_key(*label, key);
    return label;
}

std::unique_ptr<engine::Button> make_keyed_button(const GameUI& ui, std::string_view key,
                                                  const engine::Color& color, bool prominent) {
    auto button = make_button(ui.t(key), color, prominent);
    remember_key(*button, key);
    return button;
}

void set_keyed_text(engine::Label* label, const GameUI& ui, std::string_view key) {
    label->set_text(ui.t(key));
    remember_key(*label, key);
}

void set_keyed_text(engine::Button* button, const GameUI& ui, std::string_view key) {
    button->set_text(ui.t(key));
    remember_key(*button, key);
}

void set_plain_text(engine::Label* label, std::string text) {
    label->set_text(std::move(text));
    // A key left here would let the next re-texting replace the values with the old key's text.
    forget_key(*label);
}

void set_plain_text(engine::Button* button, std::string text) {
    button->set_text(std::move(text));
    forget_key(*button);
}

}  // namespace zenvar
