#pragma once

#include "src/ui/portrait/portrait_look.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

// The archer, drawing the bow to the right; its look follows the loadout's colours only.
void draw_archer(const PortraitPass& pass, const PortraitLook& look);

}  // namespace zenvar
