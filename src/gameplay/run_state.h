#pragma once

namespace zenvar {

// The life of a run as every event's run manager tells it.
enum class RunState { READY, PLAYING, GAME_OVER };

}  // namespace zenvar
