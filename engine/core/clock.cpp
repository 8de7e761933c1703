/*
 * Counts time in integers and divides down to coarser units, for a hand-driven clock and one that
 * reads the OS. ManualClock sends each advance through advance_us(), which moves both counters
 * together, while set_unix_ms() changes the wall counter alone. SystemClock measures monotonic
 * time from its construction, so changes to the system time don't disturb it.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <cmath>

namespace engine {

ManualClock::ManualClock(int64_t start_unix_ms) : unix_us_(start_unix_ms * 1000) {}

int64_t ManualClock::monotonic_ms() const {
    return monotonic_us_ / 1000;
}
int64_t ManualClock::monotonic_us() const {
    return monotonic_us_;
}
double ManualClock::unix_seconds() const {
    return static_cast<double>(unix_us_) / 1e6;
}
int64_t ManualClock::unix_ms() const {
    return unix_us_ / 1000;
}

void ManualClock::advance_us(int64_t us) {
    if (us <= 0) {
        return;
    }
    monotonic_us_ += us;
    unix_us_ += us;
}

void ManualClock::advance_ms(int64_t ms) {
    advance_us(ms * 1000);
}

void ManualClock::advance_seconds(double s) {
    // The negated test also turns away NaN, which s <= 0.0 would let through to llround().
    if (!(s > 0.0)) {
        return;
    }
    // Rounds to the nearest microsecond: 1/60 s advances by 16667 us.
    advance_us(static_cast<int64_t>(std::llround(s * 1e6)));
}

void ManualClock::set_unix_ms(int64_t ms) {
    unix_us_ = ms * 1000;
}

namespace {

int64_t steady_now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t system_now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SystemClock::SystemClock() : start_ns_(steady_now_ns()) {}

int64_t SystemClock::monotonic_ms() const {
    return (steady_now_ns() - start_ns_) / 1000000;
}
int64_t SystemClock::monotonic_us() const {
    return (steady_now_ns() - start_ns_) / 1000;
}
double SystemClock::unix_seconds() const {
    return static_cast<double>(system_now_us()) / 1e6;
}
int64_t SystemClock::unix_ms() const {
    return system_now_us() / 1000;
}

}  // namespace engine
