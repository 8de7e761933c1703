/*
 * Names each screen's panel from SCREEN_NAMES by its ScreenId, stretches it over its parent and
 * hides it.
 */
#include "src/ui/ui_screen.h"

#include "engine/ui/layout.h"

namespace zenvar {

UiScreen::UiScreen(GameUI& ui, ScreenId id)
    : engine::Panel(std::string(SCREEN_NAMES[static_cast<size_t>(id)])), ui_(ui), id_(id) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    hide();
}

}  // namespace zenvar
