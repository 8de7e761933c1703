/*
 * Plays small hand-made buffers through an AudioMixer and compares the exact samples that mix
 * returns. play claims a voice and returns an id, each mix call advances the voices by the frames
 * asked for, and a voice that runs out of samples becomes silent and frees itself. Volume, pitch,
 * mute and stop act between mix calls, so the order of calls in a test decides which sample comes
 * next. The last test covers the conversion of floating-point samples into an AudioBuffer.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Builds a buffer of equal samples at the default rate, where pitch 1 consumes one sample per
// mixed frame. Zero frames gives an empty buffer, which play refuses.
std::shared_ptr<const AudioBuffer> constant(int16_t value, size_t frames) {
    return std::make_shared<AudioBuffer>(std::vector<int16_t>(frames, value));
}

TEST(AudioMixer, SumsVoicesAndGoesSilentWhenTheyEnd) {
    AudioMixer mixer;
    const auto a = mixer.play(constant(1000, 4), 0.0, 1.0);
    const auto b = mixer.play(constant(-300, 2), 0.0, 1.0);
    EXPECT_EQ(mixer.active_voice_count(), 2);
    // Both voices give 1000 - 300 = 700 for two frames, then the longer one plays alone for two,
    // then nothing is left.
    EXPECT_EQ(mixer.mix(6), (std::vector<int16_t>{700, 700, 1000, 1000, 0, 0}));
    EXPECT_FALSE(mixer.is_playing(a));
    EXPECT_FALSE(mixer.is_playing(b));
    EXPECT_EQ(mixer.frames_mixed(), 6u);
}

TEST(AudioMixer, VolumeInDecibelsAndClipping) {
    AudioMixer mixer;
    mixer.play(constant(10000, 1), -6.0206, 1.0);  // half amplitude
    EXPECT_EQ(mixer.mix(1)[0], 5000);
    mixer.play(constant(30000, 1), 0.0, 1.0);
    mixer.play(constant(30000, 1), 0.0, 1.0);
    // The sum of 60000 does not fit in 16 bits and must saturate at 32767; wrapping would turn it
    // negative.
    EXPECT_EQ(mixer.mix(1)[0], 32767);
    mixer.play(constant(1000, 1), AudioMixer::SILENT_DB, 1.0);
    EXPECT_EQ(mixer.mix(1)[0], 0);
}

TEST(AudioMixer, MuteSilencesTheMasterButVoicesKeepTime) {
    AudioMixer mixer;
    const auto id = mixer.play(constant(1200, 4), 0.0, 1.0);
    mixer.set_master_muted(true);
    EXPECT_EQ(mixer.mix(3), (std::vector<int16_t>{0, 0, 0}));
    EXPECT_TRUE(mixer.is_playing(id));
    mixer.set_master_muted(false);
    // Three of the four samples passed while muted, so one is left to hear before silence.
    EXPECT_EQ(mixer.mix(2), (std::vector<int16_t>{1200, 0}));
    EXPECT_FALSE(mixer.is_playing(id));
}

TEST(AudioMixer, PitchScaleStepsThroughTheBufferWithInterpolation) {
    AudioMixer mixer;
    auto ramp = std::make_shared<AudioBuffer>(std::vector<int16_t>{0, 100, 200, 300});
    mixer.play(ramp, 0.0, 2.0);
    // At scale 2 the read positions are 0, 2 and 4, and 4 is past the end. At scale 0.5 they are
    // 0, 0.5, 1 and 1.5, with the values in between interpolated.
    EXPECT_EQ(mixer.mix(3), (std::vector<int16_t>{0, 200, 0}));
    mixer.play(ramp, 0.0, 0.5);
    EXPECT_EQ(mixer.mix(4), (std::vector<int16_t>{0, 50, 100, 150}));
}

TEST(AudioMixer, BufferAtAnotherRateIsResampled) {
    AudioMixer mixer;
    auto fast = std::make_shared<AudioBuffer>(std::vector<int16_t>{10, 20, 30, 40}, 44100);
    mixer.play(fast, 0.0, 1.0);
    // A buffer at twice the mixer's rate advances two samples per frame: 10, 30, then the end.
    EXPECT_EQ(mixer.mix(3), (std::vector<int16_t>{10, 30, 0}));
}

TEST(AudioMixer, StopAndStaleIdsDoNotTouchLaterPlaybacks) {
    AudioMixer mixer;
    const auto first = mixer.play(constant(5, 10), 0.0, 1.0);
    mixer.stop(first);
    EXPECT_FALSE(mixer.is_playing(first));
    const auto second = mixer.play(constant(7, 10), 0.0, 1.0);
    EXPECT_EQ(second.index, first.index);  // the voice is reused
    // Both ids carry the same index, so the index alone cannot identify a playback. Calls through
    // the outdated id must leave the new sound at its full value of 7.
    mixer.stop(first);
    mixer.set_volume_db(first, AudioMixer::SILENT_DB);
    EXPECT_TRUE(mixer.is_playing(second));
    EXPECT_EQ(mixer.mix(1)[0], 7);
}

TEST(AudioMixer, AllVoicesBusyCutsTheOldest) {
    AudioMixer mixer;
    std::vector<AudioMixer::VoiceId> ids;
    for (int i = 0; i < AudioMixer::VOICE_COUNT; ++i) {
        ids.push_back(mixer.play(constant(1, 100), 0.0, 1.0));
    }
    ASSERT_GE(AudioMixer::VOICE_COUNT, 16);
    const auto extra = mixer.play(constant(1, 100), 0.0, 1.0);
    EXPECT_TRUE(mixer.is_playing(extra));
    // With every voice taken, the one started first gives way and the number of active voices
    // stays at the limit.
    EXPECT_FALSE(mixer.is_playing(ids.front()));
    EXPECT_TRUE(mixer.is_playing(ids.back()));
    EXPECT_EQ(mixer.active_voice_count(), AudioMixer::VOICE_COUNT);
}

TEST(AudioMixer, BadInputPlaysNothingOrIsSanitised) {
    AudioMixer mixer;
    EXPECT_FALSE(mixer.play(nullptr, 0.0, 1.0).valid());
    EXPECT_FALSE(mixer.play(constant(1, 0), 0.0, 1.0).valid());
    EXPECT_FALSE(mixer.play(constant(1, 10), 0.0, 1.0, 5.0).valid());  // past the end
    // A pitch that is not a number falls back to 1, so the four samples play out one per frame.
    const auto id = mixer.play(constant(100, 4), 0.0, std::nan(""));
    EXPECT_EQ(mixer.mix(4), (std::vector<int16_t>{100, 100, 100, 100}));
    EXPECT_FALSE(mixer.is_playing(id));
}

TEST(AudioMixer, StartsFromAPosition) {
    AudioMixer mixer;
    auto ramp = std::make_shared<AudioBuffer>(std::vector<int16_t>{0, 1, 2, 3, 4, 5}, 2);
    const auto id = mixer.play(ramp, 0.0, 1.0, 2.0);  // 2 s at 2 Hz: sample 4
    EXPECT_DOUBLE_EQ(mixer.position_s(id), 2.0);
    EXPECT_EQ(mixer.mix(1)[0], 4);
}

TEST(AudioBuffer, FromFloatClampsAndRounds) {
    const std::vector<double> in{0.0, 0.5, 1.0, -1.0, 2.0, -3.0, std::nan("")};
    const AudioBuffer b = AudioBuffer::from_float(in);
    // 0.5 * 32767 = 16383.5 rounds to 16384. Values beyond 1 are clamped first, which makes the
    // negative limit -32767, and NaN becomes 0.
    EXPECT_EQ(b.samples(), (std::vector<int16_t>{0, 16384, 32767, -32767, 32767, -32767, 0}));
    EXPECT_EQ(b.mix_rate_hz(), 22050);
    EXPECT_DOUBLE_EQ(AudioBuffer(std::vector<int16_t>(22050), 22050).duration_s(), 1.0);
}

}  // namespace
}  // namespace engine
