/*
 * Collects JSON checkpoints by time, measuring each offer against the time of the last sample
 * taken.
 */
#include "src/gameplay/checkpoint_sampler.h"

namespace zenvar {

// Starting one interval before zero makes an offer at time 0 due: with 500, 0 - (-500) = 500.
CheckpointSampler::CheckpointSampler(int64_t interval_ms)
    : interval_ms_(interval_ms), last_sample_ms_(-interval_ms) {}

void CheckpointSampler::reset() {
    last_sample_ms_ = -interval_ms_;
    samples_ = engine::Json::array();
}

bool CheckpointSampler::offer(int64_t t_ms, bool forced,
                              const std::function<engine::Json()>& build) {
    if (!forced && !is_due(t_ms)) {
        return false;
    }
    if (forced && !samples_.empty() && last_sample_ms_ == t_ms) {
        return false;
    }
    last_sample_ms_ = t_ms;
    samples_.push_back(build());
    return true;
}

}  // namespace zenvar
