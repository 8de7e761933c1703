#pragma once

namespace zenvar {

// The states every event's run manager goes through: no run, a run in progress, and the last
// run finished with its result standing.
enum class RunState { READY, PLAYING, GAME_OVER };

}  // namespace zenvar
