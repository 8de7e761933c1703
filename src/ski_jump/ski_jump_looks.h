#pragma once

#include "src/ui/event_looks.h"

namespace zenvar {

// How the ski jump looks on the interface's portraits, hub card and result card.
extern const EventLooks SKI_JUMP_LOOKS;

}  // namespace zenvar
