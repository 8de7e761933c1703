#include "src/gameplay/run_clock.h"

#include "engine/core/clock.h"

namespace zenvar {

int64_t RunClock::now_ms() const {
    return clock_ != nullptr ? clock_->monotonic_ms() : 0;
}

void RunClock::start() {
    started_at_ticks_ms_ = now_ms();
}

int64_t RunClock::elapsed_ms() const {
    return now_ms() - started_at_ticks_ms_;
}

void RunClock::compensate_pause(int64_t duration_ms) {
    if (duration_ms > 0) {
        started_at_ticks_ms_ += duration_ms;
    }
}

}  // namespace zenvar
