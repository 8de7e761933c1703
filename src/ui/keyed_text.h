#pragma once

#include <memory>
#include <string_view>

#include "engine/render/color.h"

namespace engine {
class Button;
class Control;
class Label;
}  // namespace engine

namespace zenvar {

class GameUI;

// Controls of the screens that show the text of a text key and remember the key, so the
// interface's re-texting after a language change reaches them. They read texts through the
// interface, so they also work where no LocalizationService is present (the key shows).
std::unique_ptr<engine::Label> make_keyed_label(const GameUI& ui, std::string_view key,
                                                int font_size, const engine::Color& color);
std::unique_ptr<engine::Button> make_keyed_button(const GameUI& ui, std::string_view key,
                                                  const engine::Color& color, bool prominent);

// Shows the text of `key` and remembers the key.
void set_keyed_text(engine::Label* label, const GameUI& ui, std::string_view key);
void set_keyed_text(engine::Button* button, const GameUI& ui, std::string_view key);
// Shows a text that carries values: the control forgets any remembered key, so a language
// change leaves it to its screen.
void set_plain_text(engine::Label* label, std::string text);
void set_plain_text(engine::Button* button, std::string text);

}  // namespace zenvar
