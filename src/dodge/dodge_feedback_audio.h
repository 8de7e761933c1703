#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_stream_player.h"
#include "engine/core/node.h"

namespace zenvar {

// The dodge arena's four sound cues: plain tones with a share of noise under a short attack
// and a long decay, made once when the node enters the scene, one player each. Every play
// but the hit's comes at a slightly random pitch from the program's general random source
// (never the field's seeded generator); the launch cue is not restarted while it sounds.
class DodgeFeedbackAudio : public engine::Node {
  public:
    static constexpr std::string_view NODE_NAME = "feedback_audio";
    static constexpr int SAMPLE_RATE_HZ = 22050;

    enum class Cue { NearMiss, Collision, Hit, Launch };
    static constexpr int CUE_COUNT = 4;

    struct Tone {
        Cue cue;
        const char* player_name;
        double frequency_hz;
        double duration_s;
        double amplitude;
        double noise_share;
        double volume_db;
        double min_pitch;
        double max_pitch;
    };

    static const std::array<Tone, CUE_COUNT>& tones();
    static const Tone& tone_of(Cue cue);
    // Whole part of duration x sample rate.
    static int sample_count(double duration_s);
    // The noise generator's seed of a tone: whole part of frequency x 997.
    static int64_t noise_seed(double frequency_hz);
    // Mono signed 16-bit samples: sine and noise under (1 - p)^2.2 x min(20 p, 1).
    static std::vector<int16_t> synthesize(const Tone& tone);

    explicit DodgeFeedbackAudio(std::string name = std::string(NODE_NAME));

    void play_near_miss();
    void play_collision();
    void play_hit();
    // Nothing while the launch tone still sounds.
    void play_launch();
    void stop_all();

    engine::AudioStreamPlayer* player(Cue cue) const;

    void enter_tree() override;
    void exit_tree() override;

  private:
    void restart(Cue cue);

    std::array<engine::AudioStreamPlayer*, CUE_COUNT> players_{};
    std::mt19937 pitch_source_;
};

}  // namespace zenvar
