#pragma once

#include <cstdint>

namespace engine {
class Clock;
}

namespace zenvar {

// The clock of one run: monotonic milliseconds since the start tick. A pause is taken out by
// moving the start tick forward by its length, never by stopping anything, so the run clock,
// an official cap and the sample spacing all ignore it.
class RunClock {
  public:
    RunClock() = default;
    explicit RunClock(const engine::Clock* clock) : clock_(clock) {}

    void set_clock(const engine::Clock* clock) { clock_ = clock; }
    const engine::Clock* clock() const { return clock_; }

    // The start tick becomes now.
    void start();
    // now - start tick; may be negative only if the start tick was moved past now. 0 without
    // a clock.
    int64_t elapsed_ms() const;
    // Moves the start tick forward by a positive duration; others are ignored.
    void compensate_pause(int64_t duration_ms);

    int64_t now_ms() const;
    int64_t start_tick_ms() const { return started_at_ticks_ms_; }

  private:
    const engine::Clock* clock_ = nullptr;
    int64_t started_at_ticks_ms_ = 0;
};

}  // namespace zenvar
