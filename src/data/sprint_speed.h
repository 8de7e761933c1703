#pragma once

namespace zenvar {

// The sprint runner's running speed without a boost or a hit. The ghosts of the time-record
// event turn a live gap in centimetres into pace by it.
inline constexpr double SPRINT_BASE_SPEED_MPS = 10.2;

}  // namespace zenvar
