#include "engine/core/timer.h"

namespace engine {

namespace {
constexpr double TIME_EPSILON_S = 1e-9;
}  // namespace

Timer::Timer(std::string name) : Node(std::move(name)) {}

void Timer::start(double seconds) {
    if (seconds > 0.0) {
        wait_time_ = seconds;
    }
    time_left_ = wait_time_;
    running_ = true;
}

void Timer::stop() {
    running_ = false;
    time_left_ = 0.0;
}

void Timer::ready() {
    if (autostart_) {
        start();
    }
}

void Timer::process(double delta) {
    if (!running_) {
        return;
    }
    time_left_ -= delta;
    if (time_left_ > TIME_EPSILON_S) {
        return;
    }
    if (one_shot_ || wait_time_ <= 0.0) {
        running_ = false;
        time_left_ = 0.0;
    } else {
        // Keep the overshoot so a repeating timer does not drift; at most one timeout a frame.
        time_left_ += wait_time_;
        if (time_left_ <= TIME_EPSILON_S) {
            time_left_ = wait_time_;
        }
    }
    timeout.emit();
}

}  // namespace engine
