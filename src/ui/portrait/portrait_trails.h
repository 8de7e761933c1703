#pragma once

#include "src/ui/portrait/portrait_look.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

// The trail preview of the event, behind the figure.
void draw_trail(const PortraitPass& pass, const PortraitLook& look);

}  // namespace zenvar
