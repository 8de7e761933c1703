#pragma once

namespace engine {

// The mouse cursor shown over a control (a desktop has one; a touch screen ignores it).
enum class CursorShape { Arrow, PointingHand };

}  // namespace engine
