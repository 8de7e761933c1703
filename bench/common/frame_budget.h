#pragma once

// Runs the registered benchmarks and reports each as a share of one frame at 60 Hz: every
// repetition gets a frame_budget_ratio counter, and a closing line per benchmark gives the
// fastest repetition's ratio, since other load on the machine only ever adds time.
//
// Every program also times BM_BlendedScreenCopy, SDL's blended copy of a translucent
// 720 x 1280 image onto a software surface of that size, and then the unit (one blended
// full-screen copy by the game's fastest path, see screen_copy_unit.h); the closing lines give
// each benchmark's fastest repetition as a multiple of the unit: a figure that carries from
// one machine to another, as the frame budget does not.

namespace bench {

constexpr double FRAME_BUDGET_MS = 16.7;
constexpr int SCREEN_WIDTH_PX = 720;
constexpr int SCREEN_HEIGHT_PX = 1280;

// The benchmark program's whole main: answers its exit code.
int run_against_frame_budget(int argc, char** argv);

}  // namespace bench
