#pragma once

#include "src/ui/portrait/portrait_look.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

// The ski jumper on its skis, with goggles; some skins replace its colours.
void draw_ski_jumper(const PortraitPass& pass, const PortraitLook& look);

}  // namespace zenvar
