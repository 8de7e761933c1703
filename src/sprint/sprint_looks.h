#pragma once

#include "src/ui/event_looks.h"

namespace zenvar {

// How the sprint looks on the interface's portraits, hub card, heads-up display and result card.
extern const EventLooks SPRINT_LOOKS;

}  // namespace zenvar
