#pragma once

#include "src/ui/event_looks.h"

namespace zenvar {

// How the climb looks on the interface's portraits, hub card and heads-up display.
extern const EventLooks CLIMB_LOOKS;

}  // namespace zenvar
