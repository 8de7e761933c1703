#pragma once

#include "src/ui/event_looks.h"

namespace zenvar {

// How the dodge looks on the interface's portraits, hub card, heads-up display and result card.
extern const EventLooks DODGE_LOOKS;

}  // namespace zenvar
