/*
 * Checks the synthesized cue sounds sample by sample against an independent calculation, then the
 * rules for playing them. The first test needs no scene, since tone_of, noise_seed and synthesize
 * are static. The second builds a scene tree with a null audio output and watches the players'
 * pitch and playing state.
 */
#include "src/dodge/dodge_feedback_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/clock.h"
#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"

namespace zenvar {
namespace {

using Cue = DodgeFeedbackAudio::Cue;

TEST(DodgeFeedbackAudio, EveryToneHasItsSampleCountAndFollowsTheRecipe) {
    struct Case {
        Cue cue;
        int samples;
        int64_t seed;
    };
    // At 22050 samples per second these counts last about 0.11, 0.16, 0.28 and 0.07 s.
    const Case cases[] = {{Cue::NearMiss, 2425, 777660},
                          {Cue::Collision, 3528, 149550},
                          {Cue::Hit, 6174, 81754},
                          {Cue::Launch, 1543, 518440}};
    int total = 0;
    for (const Case& c : cases) {
        const DodgeFeedbackAudio::Tone& tone = DodgeFeedbackAudio::tone_of(c.cue);
        SCOPED_TRACE(tone.player_name);
        EXPECT_EQ(DodgeFeedbackAudio::noise_seed(tone.frequency_hz), c.seed);
        const std::vector<int16_t> samples = DodgeFeedbackAudio::synthesize(tone);
        // Stops here on a wrong length, before samples[100] is read.
        ASSERT_EQ(static_cast<int>(samples.size()), c.samples);
        total += c.samples;
        // Sample 100 straight from the recipe: the 101st noise draw, the envelope, truncation.
        engine::Rng noise(c.seed);
        double r = 0.0;
        for (int k = 0; k <= 100; ++k) {
            r = noise.randf_range(-1.0, 1.0);
        }
        // Progress from 0 at the first sample to 1 at the last, hence the division by count - 1.
        // The attack reaches full level at p = 0.05: sample 100 of the near miss has p = 0.041 and
        // is still rising at 0.83, while that of the launch has p = 0.065 and is past it.
        const double p = 100.0 / (c.samples - 1);
        const double value = (std::sin(2.0 * std::numbers::pi * tone.frequency_hz * 100 / 22050.0) *
                                  (1.0 - tone.noise_share) +
                              r * tone.noise_share) *
                             std::pow(1.0 - p, 2.2) * std::min(20.0 * p, 1.0) * tone.amplitude;
        // The conversion cuts toward zero; rounding would differ by one on many samples.
        EXPECT_EQ(samples[100], static_cast<int16_t>(std::trunc(value * 32767.0)));
        EXPECT_EQ(samples.front(), 0) << "the attack starts from silence";
        EXPECT_EQ(samples.back(), 0) << "the decay ends in silence";
    }
    EXPECT_EQ(total, 13670);
}

class DodgeCuesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The service is added before the node that plays through it is created.
        tree.add_service(std::make_unique<engine::AudioServer>(engine::AudioServer::Output::Null));
        audio = tree.root()->make_child<DodgeFeedbackAudio>();
    }
    // Declared before the tree, which takes the clock in its initializer; members are built in
    // declaration order.
    engine::ManualClock clock;
    engine::SceneTree tree{clock};
    DodgeFeedbackAudio* audio = nullptr;
};

TEST_F(DodgeCuesTest, TheLaunchCueIsNotRestartedWhileItSoundsAndTheHitKeepsItsPitch) {
    audio->play_launch();
    // The launch pitch varies within this range, so an unchanged value over twenty more calls
    // shows that no new playback began.
    const double pitch = audio->player(Cue::Launch)->pitch_scale();
    EXPECT_GE(pitch, 0.92);
    EXPECT_LE(pitch, 1.06);
    for (int i = 0; i < 20; ++i) {
        audio->play_launch();
        EXPECT_EQ(audio->player(Cue::Launch)->pitch_scale(), pitch) << "not played again";
    }
    for (int i = 0; i < 5; ++i) {
        audio->play_hit();
        EXPECT_EQ(audio->player(Cue::Hit)->pitch_scale(), 1.0);
    }
    audio->stop_all();
    // Includes the two cues that were never played, so stopping an idle player is covered too.
    for (Cue cue : {Cue::NearMiss, Cue::Collision, Cue::Hit, Cue::Launch}) {
        EXPECT_FALSE(audio->player(cue)->is_playing());
    }
}

}  // namespace
}  // namespace zenvar
