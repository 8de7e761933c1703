/*
 * Paints the theme's panel style over the whole control, looking it up again on every draw.
 */
#include "engine/ui/panel.h"

namespace engine {

void Panel::draw(Canvas& canvas) {
    if (const auto style = theme_stylebox(ThemeStyle::PANEL)) {
        style->draw(canvas, {{0.0, 0.0}, size()});
    }
}

ThemeKeys Panel::theme_keys() const {
    return Control::theme_keys().with(ThemeStyle::PANEL);
}

}  // namespace engine
