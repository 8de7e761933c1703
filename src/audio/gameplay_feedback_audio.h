#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_buffer.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/node.h"

namespace zenvar {

// The short synthesised cues of the climb, the ski jump and archery: each a frequency
// sweep with a little noise under a quick attack and a long decay, made once when the node
// enters the scene, one player per cue. Restarting a cue cuts it first, so a cue never
// overlaps itself while different cues overlap freely.
class GameplayFeedbackAudio : public engine::Node {
  public:
    static constexpr int SAMPLE_RATE_HZ = 22050;
    static constexpr std::string_view LANDING_STAGE = "LANDING";

    enum class Cue {
        ClimbBounce,
        ClimbFall,
        SkiLock,
        SkiTakeoff,
        SkiLanding,
        ArcheryDraw,
        ArcheryRelease,
        ArcheryHit,
    };
    static constexpr int CUE_COUNT = 8;

    struct CueShape {
        Cue cue;
        const char* player_name;
        double start_hz;
        double end_hz;
        double duration_s;
        double amplitude;
        double noise_amount;
        double volume_db;
    };

    static const std::array<CueShape, CUE_COUNT>& cue_shapes();
    static const CueShape& shape_of(Cue cue);

    // Samples of one cue: a linear sweep from start to end, phase advanced before each sine,
    // attack over the first 1/28, decay (1 - p)^2.1, uniform noise seeded from the two
    // frequencies, clamped and truncated to 16 bits.
    static std::vector<int16_t> synthesize(const CueShape& shape);
    // Whole part of duration x sample rate, at least 1.
    static int sample_count(double duration_s);
    // The noise generator's seed of a cue: whole part of start x 101 + end x 17.
    static int64_t noise_seed(double start_hz, double end_hz);

    explicit GameplayFeedbackAudio(std::string name = "GameplayFeedbackAudio");

    void play_up_bounce();
    void play_up_fail();
    // "LANDING" plays the landing cue at 0.92 + 0.16 q, any other stage the lock cue at
    // 0.9 + 0.2 q, with q the quality clamped to 0..1.
    void play_ski_lock(std::string_view stage, double quality);
    void play_ski_takeoff();
    void play_archery_draw();
    void play_archery_release();
    // The hit cue at 0.82 + 0.34 x clamp(score / 1000, 0, 1).
    void play_archery_hit(int64_t score_hundredths);

    engine::AudioStreamPlayer* player(Cue cue) const;

    void enter_tree() override;
    void exit_tree() override;

  private:
    void restart(Cue cue);

    std::array<engine::AudioStreamPlayer*, CUE_COUNT> players_{};
};

}  // namespace zenvar
