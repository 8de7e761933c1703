#pragma once

#include "src/ui/portrait/portrait_look.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

// The climb robot, the climb's figure on a character portrait.
void draw_mascot(const PortraitPass& pass, const PortraitLook& look);

}  // namespace zenvar
