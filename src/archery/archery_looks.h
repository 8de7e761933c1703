#pragma once

#include "src/ui/event_looks.h"

namespace zenvar {

// How archery looks on the interface's portraits, hub card and result card.
extern const EventLooks ARCHERY_LOOKS;

}  // namespace zenvar
