#pragma once

#include "engine/core/signal.h"

namespace engine {

enum class TimerMode {
    Game,    // counts only while the tree is not paused
    Always,  // keeps counting while the tree is paused
};

// A one-shot countdown owned by the SceneTree (SceneTree::create_timer). It emits `timeout`
// once, in the timers phase of the frame in which its time runs out.
class SceneTreeTimer {
  public:
    SceneTreeTimer(double seconds, TimerMode mode);

    double time_left() const { return time_left_; }
    void set_time_left(double seconds) { time_left_ = seconds; }
    TimerMode mode() const { return mode_; }
    bool is_finished() const { return finished_; }
    // Stops the countdown without emitting `timeout`.
    void cancel() { finished_ = true; }

    Signal<> timeout;

    // Called by the tree once per frame; returns true while the timer is still pending.
    bool advance(double delta, bool tree_paused);

  private:
    double time_left_;
    TimerMode mode_;
    bool finished_ = false;
};

}  // namespace engine
