#pragma once

#include <cstdint>
#include <functional>

#include "engine/records/json.h"

namespace zenvar {

// The telemetry checkpoints of one run. A sample is taken on the first offer at least one
// interval after the previous sample (so samples are not aligned to multiples of the
// interval); the final sample is forced, unless the previous sample already has its time.
class CheckpointSampler {
  public:
    static constexpr int64_t DEFAULT_INTERVAL_MS = 500;

    explicit CheckpointSampler(int64_t interval_ms = DEFAULT_INTERVAL_MS);

    // Forgets every sample; the next offer samples at once.
    void reset();

    bool is_due(int64_t t_ms) const { return t_ms - last_sample_ms_ >= interval_ms_; }
    // Appends build() when due, or when forced and the last sample is not at t_ms. build is
    // only called when the sample is taken. Returns whether it was taken.
    bool offer(int64_t t_ms, bool forced, const std::function<engine::Json()>& build);

    int64_t interval_ms() const { return interval_ms_; }
    int64_t last_sample_ms() const { return last_sample_ms_; }
    // A JSON array, oldest first.
    const engine::Json& samples() const { return samples_; }
    size_t size() const { return samples_.size(); }

  private:
    int64_t interval_ms_;
    int64_t last_sample_ms_;
    engine::Json samples_ = engine::Json::array();
};

}  // namespace zenvar
