/*
 * Synthesizes four short sound cues from a table of tones and plays them through one player per
 * cue. The constructor creates the players, enter_tree fills them with samples, and exit_tree
 * stops and empties them, so entering the scene again builds the sounds anew. The play methods go
 * through restart, which picks a pitch and starts the cue from its beginning.
 */
#include "src/dodge/dodge_feedback_audio.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/audio/audio_buffer.h"
#include "engine/core/rng.h"

namespace zenvar {

namespace {

using Cue = DodgeFeedbackAudio::Cue;

// The attack reaches full level at p = 0.05, which is 14 ms into the 0.28 s hit.
constexpr double ATTACK_RATE = 20.0;
constexpr double DECAY_EXPONENT = 2.2;
constexpr double FULL_SCALE = 32767.0;

// Rows must stay in the order of the Cue enum, because tone_of uses the cue's value as the index.
constexpr std::array<DodgeFeedbackAudio::Tone, DodgeFeedbackAudio::CUE_COUNT> TONES = {{
    {Cue::NearMiss, "NearMiss", 780, 0.11, 0.28, 0.08, -13, 0.96, 1.08},
    {Cue::Collision, "Collision", 150, 0.16, 0.38, 0.36, -11, 0.9, 1.06},
    {Cue::Hit, "Hit", 82, 0.28, 0.48, 0.52, -8, 1.0, 1.0},
    {Cue::Launch, "Launch", 520, 0.07, 0.16, 0.16, -22, 0.92, 1.06},
}};

size_t index_of(Cue cue) {
    return static_cast<size_t>(cue);
}

}  // namespace

const std::array<DodgeFeedbackAudio::Tone, DodgeFeedbackAudio::CUE_COUNT>&
DodgeFeedbackAudio::tones() {
    return TONES;
}

const DodgeFeedbackAudio::Tone& DodgeFeedbackAudio::tone_of(Cue cue) {
    return TONES[index_of(cue)];
}

int DodgeFeedbackAudio::sample_count(double duration_s) {
    // A near miss of 0.11 s gives 2425.5, so 2425 samples. A negative duration gives none.
    return std::max(0, static_cast<int>(std::floor(duration_s * SAMPLE_RATE_HZ)));
}

int64_t DodgeFeedbackAudio::noise_seed(double frequency_hz) {
    return static_cast<int64_t>(std::floor(frequency_hz * 997.0));
}

std::vector<int16_t> DodgeFeedbackAudio::synthesize(const Tone& tone) {
    const int n = sample_count(tone.duration_s);
    // Seeding from the frequency makes the noise repeatable: the same tone yields the same samples
    // on every entry.
    engine::Rng noise(noise_seed(tone.frequency_hz));
    std::vector<int16_t> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // p runs from 0 to 1 inclusive, so the envelope is zero at both ends and the sound starts
        // and stops without a click. The lower bound of 1 avoids dividing by zero for a single
        // sample.
        const double p = static_cast<double>(i) / std::max(n - 1, 1);
        const double envelope = std::pow(1.0 - p, DECAY_EXPONENT) * std::min(ATTACK_RATE * p, 1.0);
        const double r = noise.randf_range(-1.0, 1.0);
        // The two weights add up to 1, so the mix stays within -1 and 1 before the envelope and
        // amplitude scale it.
        const double value =
            std::sin(2.0 * std::numbers::pi * tone.frequency_hz * i / SAMPLE_RATE_HZ) *
                (1.0 - tone.noise_share) +
            r * tone.noise_share;
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(
            std::trunc(std::clamp(value * envelope * tone.amplitude, -1.0, 1.0) * FULL_SCALE));
    }
    return samples;
}

DodgeFeedbackAudio::DodgeFeedbackAudio(std::string name)
    : Node(std::move(name)), pitch_source_(std::random_device{}()) {
    for (const Tone& tone : TONES) {
        players_[index_of(tone.cue)] =
            make_child<engine::AudioStreamPlayer>(std::string(tone.player_name));
    }
}

engine::AudioStreamPlayer* DodgeFeedbackAudio::player(Cue cue) const {
    return players_[index_of(cue)];
}

void DodgeFeedbackAudio::enter_tree() {
    for (const Tone& tone : TONES) {
        engine::AudioStreamPlayer* p = player(tone.cue);
        p->set_stream(std::make_shared<engine::AudioBuffer>(synthesize(tone), SAMPLE_RATE_HZ));
        p->set_volume_db(tone.volume_db);
    }
}

void DodgeFeedbackAudio::exit_tree() {
    for (engine::AudioStreamPlayer* p : players_) {
        // Playback stops before the stream is taken away.
        p->stop();
        p->set_stream(nullptr);
    }
}

void DodgeFeedbackAudio::restart(Cue cue) {
    const Tone& tone = tone_of(cue);
    std::uniform_real_distribution<double> pitch(tone.min_pitch, tone.max_pitch);
    engine::AudioStreamPlayer* p = player(cue);
    // A tone with equal bounds, such as the hit, uses that pitch directly and draws no random
    // number.
    p->set_pitch_scale(tone.min_pitch < tone.max_pitch ? pitch(pitch_source_) : tone.min_pitch);
    // With one player per cue, a repeated cue cuts off its own earlier sound, while different cues
    // can overlap.
    p->stop();
    p->play();
}

void DodgeFeedbackAudio::play_near_miss() {
    restart(Cue::NearMiss);
}

void DodgeFeedbackAudio::play_collision() {
    restart(Cue::Collision);
}

void DodgeFeedbackAudio::play_hit() {
    restart(Cue::Hit);
}

void DodgeFeedbackAudio::play_launch() {
    if (!player(Cue::Launch)->is_playing()) {
        restart(Cue::Launch);
    }
}

void DodgeFeedbackAudio::stop_all() {
    for (engine::AudioStreamPlayer* p : players_) {
        p->stop();
    }
}

}  // namespace zenvar
