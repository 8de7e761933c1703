#pragma once

#include "src/ui/portrait/portrait_look.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

// The dodge craft seen from above, nose up, with the finish of its skin.
void draw_dodge_craft(const PortraitPass& pass, const PortraitLook& look);

}  // namespace zenvar
