/*
 * Stores 16-bit samples with a rate that is kept above zero, so the duration can divide by it.
 */
#include "engine/audio/audio_buffer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AudioBuffer::AudioBuffer(std::vector<int16_t> samples, int mix_rate_hz)
    : samples_(std::move(samples)),
      mix_rate_hz_(mix_rate_hz > 0 ? mix_rate_hz : DEFAULT_MIX_RATE_HZ) {}

AudioBuffer AudioBuffer::from_float(std::span<const double> samples, int mix_rate_hz) {
    std::vector<int16_t> out;
    out.reserve(samples.size());
    for (double s : samples) {
        // Clamping would let NaN through, so non-finite samples become silence first.
        const double clamped = std::isfinite(s) ? std::clamp(s, -1.0, 1.0) : 0.0;
        // The scale is symmetric: 1.0 gives 32767, -1.0 gives -32767.
        out.push_back(static_cast<int16_t>(std::lround(clamped * 32767.0)));
    }
    return AudioBuffer(std::move(out), mix_rate_hz);
}

double AudioBuffer::duration_s() const {
    return static_cast<double>(samples_.size()) / static_cast<double>(mix_rate_hz_);
}

}  // namespace engine
