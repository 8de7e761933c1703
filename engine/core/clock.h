#pragma once

#include <cstdint>

namespace engine {

// Every reading of time in the engine and the game goes through a Clock, so tests and the
// headless runner can drive time exactly. SystemClock is the only place the OS clock is read.
class Clock {
  public:
    virtual ~Clock() = default;
    // Monotonic time since the clock started.
    virtual int64_t monotonic_ms() const = 0;
    virtual int64_t monotonic_us() const = 0;
    // Wall-clock time since 1970-01-01 UTC.
    virtual double unix_seconds() const = 0;
    virtual int64_t unix_ms() const = 0;
};

// A clock that only moves when told to. The wall clock moves together with the monotonic one
// unless set explicitly.
class ManualClock : public Clock {
  public:
    explicit ManualClock(int64_t start_unix_ms = 0);

    int64_t monotonic_ms() const override;
    int64_t monotonic_us() const override;
    double unix_seconds() const override;
    int64_t unix_ms() const override;

    // Negative amounts are ignored: monotonic time never goes back.
    void advance_us(int64_t us);
    void advance_ms(int64_t ms);
    void advance_seconds(double s);
    // Moves only the wall clock (the device clock being changed); may go backwards.
    void set_unix_ms(int64_t ms);

  private:
    int64_t monotonic_us_ = 0;
    int64_t unix_us_ = 0;
};

class SystemClock : public Clock {
  public:
    SystemClock();

    int64_t monotonic_ms() const override;
    int64_t monotonic_us() const override;
    double unix_seconds() const override;
    int64_t unix_ms() const override;

  private:
    int64_t start_ns_ = 0;
};

}  // namespace engine
