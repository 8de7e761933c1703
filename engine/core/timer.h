#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/core/scene_tree_timer.h"
#include "engine/core/signal.h"

namespace engine {

// A countdown node. It counts in its process hook, so it follows the node's pause mode.
class Timer : public Node {
  public:
    explicit Timer(std::string name = "Timer");

    double wait_time() const { return wait_time_; }
    void set_wait_time(double seconds) { wait_time_ = seconds > 0.0 ? seconds : 0.0; }
    bool one_shot() const { return one_shot_; }
    void set_one_shot(bool one_shot) { one_shot_ = one_shot; }
    bool autostart() const { return autostart_; }
    void set_autostart(bool autostart) { autostart_ = autostart; }

    // Starts (or restarts) the countdown; a positive `seconds` replaces wait_time first.
    void start(double seconds = -1.0);
    void stop();
    bool is_stopped() const { return !running_; }
    double time_left() const { return running_ ? time_left_ : 0.0; }

    Signal<> timeout;

    void ready() override;
    void process(double delta) override;

  private:
    double wait_time_ = 1.0;
    double time_left_ = 0.0;
    bool one_shot_ = false;
    bool autostart_ = false;
    bool running_ = false;
};

}  // namespace engine
