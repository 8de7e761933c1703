/*
 * Works out each reading from the monotonic clock and one stored start tick, so reading changes
 * nothing.
 */
#include "src/gameplay/run_clock.h"

#include <algorithm>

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

int64_t RunClock::elapsed_ms_capped(int64_t cap_ms) const {
    // A negative cap becomes 0 first, since std::clamp needs an upper bound no lower than its
    // lower one.
    return std::clamp<int64_t>(elapsed_ms(), 0, std::max<int64_t>(cap_ms, 0));
}

int64_t RunClock::finish_duration_ms(int64_t cap_ms) const {
    // Even a cap of 0 yields 1.
    return std::min(std::max<int64_t>(elapsed_ms(), 1), std::max<int64_t>(cap_ms, 1));
}

void RunClock::compensate_pause(int64_t duration_ms) {
    if (duration_ms > 0) {
        started_at_ticks_ms_ += duration_ms;
    }
}

}  // namespace zenvar
