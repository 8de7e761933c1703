#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_stream_player.h"
#include "engine/core/node.h"

namespace zenvar {

// The sprint's three sounds: pure sines fading linearly to silence, made once when the node
// enters the scene, one player each. Each play restarts its tone.
class SprintFeedbackAudio : public engine::Node {
  public:
    static constexpr std::string_view NODE_NAME = "FeedbackAudio";
    static constexpr int SAMPLE_RATE_HZ = 22050;
    static constexpr double AMPLITUDE = 0.45;

    enum class Cue { Stumble, Jump, Finish };
    static constexpr int CUE_COUNT = 3;

    struct Tone {
        Cue cue;
        const char* player_name;
        double frequency_hz;
        double duration_s;
        double volume_db;
    };

    static const std::array<Tone, CUE_COUNT>& tones();
    static const Tone& tone_of(Cue cue);
    // Duration x sample rate, to the nearest sample.
    static int sample_count(double duration_s);
    // Mono signed 16-bit samples: sin(2 pi f i / rate) x (1 - i / n) x 0.45 at full scale,
    // truncated toward zero.
    static std::vector<int16_t> synthesize(const Tone& tone);

    explicit SprintFeedbackAudio(std::string name = std::string(NODE_NAME));

    void play_stumble();
    void play_jump();
    void play_finish();
    void stop_all();

    engine::AudioStreamPlayer* player(Cue cue) const;

    void enter_tree() override;
    void exit_tree() override;

  private:
    void restart(Cue cue);

    std::array<engine::AudioStreamPlayer*, CUE_COUNT> players_{};
};

}  // namespace zenvar
