#pragma once

#include <cstdint>

namespace engine {

// Seeded pseudo-random numbers that repeat exactly on every machine: PCG32
// (XSH-RR output, 64-bit state, 64-bit stream selector). Courses, waves and
// the server's replay of a run all draw from this generator, so its outputs
// for a given seed are part of the game's contract (docs/determinism.md).
//
// Copying an Rng copies its position in the sequence.
class Rng {
  public:
    // The stream used when only a seed is given.
    static constexpr uint64_t DEFAULT_STREAM = 0xda3e39cb94b95bdbULL;

    explicit Rng(int64_t seed = 0) { this->seed(seed); }
    Rng(uint64_t init_state, uint64_t init_sequence) { seed(init_state, init_sequence); }

    // Restarts the sequence; the seed is taken as its 64-bit two's-complement
    // value, on the default stream.
    void seed(int64_t seed);
    // Restarts the sequence at an explicit initial state and stream.
    void seed(uint64_t init_state, uint64_t init_sequence);

    // The next 32 bits of the sequence.
    uint32_t randi();

    // A uniform integer in [a, b] inclusive (a > b is swapped), with no
    // modulo bias: draws below (2^32 - bound) % bound are rejected and the
    // result is a + draw % bound. A range of exactly 2^32 values returns
    // a + the raw draw. Ranges wider than 32 bits use 64-bit draws (high
    // word first) with the same rejection rule. Every call consumes at least
    // one draw, even when a == b.
    int64_t randi_range(int64_t a, int64_t b);

    // A uniform real in [0, 1): the next 32 bits divided by 2^32.
    double randf();

    // a + (b - a) * randf().
    double randf_range(double a, double b);

    // The raw generator state, for diagnostics and replay checks.
    uint64_t state() const { return state_; }
    uint64_t increment() const { return inc_; }

  private:
    uint64_t next64();

    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

}  // namespace engine
