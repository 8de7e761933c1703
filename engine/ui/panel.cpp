#include "engine/ui/panel.h"

namespace engine {

void Panel::draw(Canvas& canvas) {
    if (const auto style = theme_stylebox("panel")) {
        style->draw(canvas, {{0.0, 0.0}, size()});
    }
}

}  // namespace engine
