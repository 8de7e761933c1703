#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// A generated sound: mono signed 16-bit samples at a sample rate (22,050 Hz unless the
// generator says otherwise). Players share buffers read-only, so one buffer may play on
// several voices at once.
class AudioBuffer {
  public:
    static constexpr int DEFAULT_MIX_RATE_HZ = 22050;

    AudioBuffer() = default;
    explicit AudioBuffer(std::vector<int16_t> samples, int mix_rate_hz = DEFAULT_MIX_RATE_HZ);

    // Converts samples in -1..1 (clamped, rounded to nearest) to 16-bit.
    static AudioBuffer from_float(std::span<const double> samples,
                                  int mix_rate_hz = DEFAULT_MIX_RATE_HZ);

    const std::vector<int16_t>& samples() const { return samples_; }
    int mix_rate_hz() const { return mix_rate_hz_; }
    size_t frame_count() const { return samples_.size(); }
    double duration_s() const;

  private:
    std::vector<int16_t> samples_;
    int mix_rate_hz_ = DEFAULT_MIX_RATE_HZ;
};

}  // namespace engine
