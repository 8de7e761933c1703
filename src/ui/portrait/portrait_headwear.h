#pragma once

#include "src/ui/portrait/portrait_look.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

// The crown over the figure's head, gold under the king look; the crown of every event whose
// headwear is no look of its own.
void draw_portrait_crown(const PortraitPass& pass, const PortraitLook& look);

}  // namespace zenvar
