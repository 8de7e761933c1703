#pragma once

namespace zenvar::draw_depth {

// The depths a node draws at, relative to its parent's: depths add up from parent to child,
// and nodes at one depth draw in tree order, each after its parent.

// A still picture beneath its parent's own (animated) drawing.
inline constexpr int BENEATH_PARENT = -1;
// A mark above its parent's text and above the neighbours it overlaps.
inline constexpr int ABOVE_NEIGHBOURS = 1;
// A ghost runner: in front of every figure at the default depth.
inline constexpr int GHOST_RUNNER = 3;

}  // namespace zenvar::draw_depth
