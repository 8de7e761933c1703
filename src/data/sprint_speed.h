#pragma once

namespace zenvar {

// The sprint's base running speed: the runner's speed before boosts and after a stumble, and
// the pace by which a ghost's live gap in centimetres becomes a gap in time.
inline constexpr double SPRINT_BASE_SPEED_MPS = 10.2;

}  // namespace zenvar
