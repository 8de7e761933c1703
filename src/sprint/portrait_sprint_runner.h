#pragma once

#include "src/ui/portrait/portrait_look.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

// The sprint runner in mid-stride, flat shapes without outline.
void draw_sprint_runner(const PortraitPass& pass, const PortraitLook& look);

}  // namespace zenvar
