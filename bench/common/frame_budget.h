#pragma once

// Runs the registered benchmarks and reports each as a share of one frame at 60 Hz: every
// repetition gets a frame_budget_ratio counter, and a closing line per benchmark gives the
// fastest repetition's ratio, since other load on the machine only ever adds time.

namespace bench {

constexpr double FRAME_BUDGET_MS = 16.7;

// The benchmark program's whole main: answers its exit code.
int run_against_frame_budget(int argc, char** argv);

}  // namespace bench
