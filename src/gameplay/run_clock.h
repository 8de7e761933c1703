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
    static constexpr int64_t NO_CAP = INT64_MAX;

    RunClock() = default;
    explicit RunClock(const engine::Clock* clock) : clock_(clock) {}

    // A clock chosen for the run (tests pass a manual one); null goes back to the default.
    void set_clock(const engine::Clock* clock) {
        chosen_ = clock != nullptr;
        clock_ = clock;
    }
    // The clock to use when none was chosen: the tree's, once the run manager is in one.
    void set_default_clock(const engine::Clock* clock) {
        if (!chosen_) {
            clock_ = clock;
        }
    }
    const engine::Clock* clock() const { return clock_; }

    // The start tick becomes now.
    void start();
    // now - start tick; may be negative only if the start tick was moved past now. 0 without
    // a clock.
    int64_t elapsed_ms() const;
    // The run clock as a run manager reports it while playing: never below 0 and never above
    // cap_ms (NO_CAP for an uncapped run).
    int64_t elapsed_ms_capped(int64_t cap_ms = NO_CAP) const;
    // The final duration of a run that ends now: at least 1 ms, at most cap_ms.
    int64_t finish_duration_ms(int64_t cap_ms = NO_CAP) const;
    // Moves the start tick forward by a positive duration; others are ignored.
    void compensate_pause(int64_t duration_ms);

    int64_t now_ms() const;
    int64_t start_tick_ms() const { return started_at_ticks_ms_; }

  private:
    const engine::Clock* clock_ = nullptr;
    bool chosen_ = false;
    int64_t started_at_ticks_ms_ = 0;
};

}  // namespace zenvar
