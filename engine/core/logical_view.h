#pragma once

namespace engine {

// Every device shows a view LOGICAL_WIDTH_PX logical pixels wide; its height follows the
// window's aspect, DEFAULT_LOGICAL_HEIGHT_PX at 9:16. The seeded course depends on the width,
// so every player and every ghost sees the same tower.
inline constexpr double LOGICAL_WIDTH_PX = 720.0;
inline constexpr double DEFAULT_LOGICAL_HEIGHT_PX = 1280.0;

}  // namespace engine
