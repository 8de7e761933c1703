#pragma once

#include <cmath>

#include "src/sprint/sprint_arena.h"
#include "src/sprint/sprint_obstacle.h"
#include "src/sprint/sprint_player.h"

namespace zenvar::test {

// A scripted runner: before each tick it looks at the nearest obstacle not yet judged, takes
// a lane that passes it (the open lane of a gate, a lane beside a block) and jumps hurdles so
// that the jump is in its perfect window when the hurdle is judged.
inline void run_the_course(SprintArena& arena) {
    SprintPlayer& runner = *arena.player();
    const SprintObstacle* next = nullptr;
    for (const SprintObstacle* o : arena.obstacles()) {
        if (!o->resolved() && o->course_distance_m() >= arena.progress_m()) {
            next = o;
            break;
        }
    }
    if (next == nullptr) {
        return;
    }
    const double ahead = next->course_distance_m() - arena.progress_m();
    const int lane = arena.nearest_lane(runner.target_x());
    if (next->obstacle_type() == SprintObstacle::GATE) {
        runner.set_target_x(arena.lane_centre_x(next->safe_lane()));
    } else if (next->obstacle_type() == SprintObstacle::BLOCK && lane == next->lane()) {
        runner.set_target_x(arena.lane_centre_x(next->lane() == 1 ? 0 : 1));
    } else if (next->is_hurdle_kind() && ahead <= 2.3) {
        runner.request_jump();
    }
}

}  // namespace zenvar::test
