#pragma once

#include "src/ui/portrait/portrait_look.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

// The climb robot, the figure of the climb and of any event without a figure of its own.
void draw_mascot(const PortraitPass& pass, const PortraitLook& look);

}  // namespace zenvar
