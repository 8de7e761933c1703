#include "engine/core/scene_tree_timer.h"

namespace engine {

namespace {
// Counting down 1/60 s steps leaves rounding residue; a timer this close to zero has run out.
constexpr double TIME_EPSILON_S = 1e-9;
}  // namespace

SceneTreeTimer::SceneTreeTimer(double seconds, TimerMode mode)
    : time_left_(seconds > 0.0 ? seconds : 0.0), mode_(mode) {}

bool SceneTreeTimer::advance(double delta, bool tree_paused) {
    if (finished_) {
        return false;
    }
    if (tree_paused && mode_ == TimerMode::Game) {
        return true;
    }
    time_left_ -= delta;
    if (time_left_ > TIME_EPSILON_S) {
        return true;
    }
    time_left_ = 0.0;
    finished_ = true;
    timeout.emit();
    return false;
}

}  // namespace engine
