#pragma once

#include "src/ui/portrait/portrait_look.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

// The style item over the figure: the climb's accessory or the dodge craft's module.
void draw_style_appearance(const PortraitPass& pass, const PortraitLook& look);

}  // namespace zenvar
