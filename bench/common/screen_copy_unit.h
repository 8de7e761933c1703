#pragma once

// The unit the frame figures are given in: the machine's own limit for putting a translucent
// 720 x 1280 picture on the screen, one blended full-screen copy by the game's fastest path
// (the kept pictures' compose, many bytes at a time and with AVX2 where the processor has it).
// SDL's blended copy of the same picture is timed beside it for reference.

namespace bench {

struct ScreenCopyUnit {
    double compose_ms = 0.0;  // the unit
    double sdl_copy_ms = 0.0;
    bool ok = false;
};

// The fastest of several timed copies of each kind, so other load on the machine only ever
// makes the unit larger.
ScreenCopyUnit time_screen_copy_unit();

}  // namespace bench
