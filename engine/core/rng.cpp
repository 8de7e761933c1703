/*
 * Generates a PCG32 sequence and derives wider integers, ranges and reals from it. Each of them
 * draws through randi, so changing how many draws a method makes, or their order, shifts all later
 * results.
 */
#include "engine/core/rng.h"

namespace engine {

namespace {

constexpr uint64_t PCG_MULTIPLIER = 6364136223846793005ULL;
constexpr uint64_t RANGE_32_BITS = uint64_t{1} << 32;

}  // namespace

void Rng::seed(int64_t seed) {
    this->seed(static_cast<uint64_t>(seed), DEFAULT_STREAM);
}

void Rng::seed(uint64_t init_state, uint64_t init_sequence) {
    state_ = 0;
    // The increment must be odd for the state to run through its full period. The shift drops the
    // selector's top bit.
    inc_ = (init_sequence << 1u) | 1u;
    randi();
    state_ += init_state;
    randi();
}

uint32_t Rng::randi() {
    const uint64_t old = state_;
    state_ = old * PCG_MULTIPLIER + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift within 0 to 31; with rot 0 an unmasked shift by 32 would be
    // undefined.
    return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
}

uint64_t Rng::next64() {
    // A separate statement, because the operands of | have no fixed evaluation order.
    const uint64_t high = randi();
    return (high << 32u) | randi();
}

int64_t Rng::randi_range(int64_t a, int64_t b) {
    if (a > b) {
        const int64_t t = a;
        a = b;
        b = t;
    }
    // Unsigned arithmetic: b - a + 1 cannot overflow into undefined behaviour
    // and a + offset wraps to the right signed value.
    const uint64_t bound = static_cast<uint64_t>(b) - static_cast<uint64_t>(a) + 1u;
    const auto base = static_cast<uint64_t>(a);
    if (bound == 0) {  // the whole 64-bit range
        return static_cast<int64_t>(base + next64());
    }
    if (bound == RANGE_32_BITS) {
        return static_cast<int64_t>(base + randi());
    }
    if (bound < RANGE_32_BITS) {
        const auto bound32 = static_cast<uint32_t>(bound);
        // Unsigned wrap-around gives 2^32 mod bound. For bound 6 that is 4, so draws 0 to 3 are
        // rejected and the remaining 4294967292 split evenly by six.
        const uint32_t threshold = (0u - bound32) % bound32;
        for (;;) {
            const uint32_t r = randi();
            if (r >= threshold) {
                return static_cast<int64_t>(base + r % bound32);
            }
        }
    }
    const uint64_t threshold = (0u - bound) % bound;
    for (;;) {
        const uint64_t r = next64();
        if (r >= threshold) {
            return static_cast<int64_t>(base + r % bound);
        }
    }
}

double Rng::randf() {
    return static_cast<double>(randi()) / 4294967296.0;
}

double Rng::randf_range(double a, double b) {
    return a + (b - a) * randf();
}

}  // namespace engine
