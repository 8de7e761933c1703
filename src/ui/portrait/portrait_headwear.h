#pragma once

#include "src/ui/portrait/portrait_look.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

// The headwear on top of everything: crown, up-arrow, archery rank headwear or the dodge beacon.
void draw_headwear(const PortraitPass& pass, const PortraitLook& look);

}  // namespace zenvar
