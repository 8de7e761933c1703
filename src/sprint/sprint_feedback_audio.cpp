/*
 * Builds three short tones in memory and plays each through its own child player. The constructor
 * makes the players, enter_tree synthesizes and attaches the samples, and exit_tree stops the
 * players and detaches the samples, so a tone can only sound while the node is in the tree. The
 * play methods all go through restart, and a Cue's numeric value is the index into both the tone
 * table and the player array.
 */
#include "src/sprint/sprint_feedback_audio.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/audio/audio_buffer.h"

namespace zenvar {

namespace {

using Cue = SprintFeedbackAudio::Cue;

constexpr double FULL_SCALE = 32767.0;

// Rows must stay in Cue order, because tone_of indexes by the enum value and does not search the
// cue field.
constexpr std::array<SprintFeedbackAudio::Tone, SprintFeedbackAudio::CUE_COUNT> TONES = {{
    {Cue::Stumble, "Stumble", 118.0, 0.12, -13.0},
    {Cue::Jump, "Jump", 420.0, 0.08, -17.0},
    {Cue::Finish, "Finish", 760.0, 0.22, -12.0},
}};

size_t index_of(Cue cue) {
    return static_cast<size_t>(cue);
}

}  // namespace

const std::array<SprintFeedbackAudio::Tone, SprintFeedbackAudio::CUE_COUNT>&
SprintFeedbackAudio::tones() {
    return TONES;
}

const SprintFeedbackAudio::Tone& SprintFeedbackAudio::tone_of(Cue cue) {
    return TONES[index_of(cue)];
}

int SprintFeedbackAudio::sample_count(double duration_s) {
    // For example, 0.12 s at 22050 Hz gives 2646 samples; a negative duration gives 0.
    return std::max(0, static_cast<int>(std::lround(duration_s * SAMPLE_RATE_HZ)));
}

std::vector<int16_t> SprintFeedbackAudio::synthesize(const Tone& tone) {
    const int n = sample_count(tone.duration_s);
    std::vector<int16_t> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The fade factor starts at 1 and ends at 1 / n. With n = 0 the loop is skipped, so
        // nothing divides by zero. The peak cannot pass 0.45 x 32767, about 14745, which fits
        // int16_t.
        const double value =
            std::sin(2.0 * std::numbers::pi * tone.frequency_hz * i / SAMPLE_RATE_HZ) *
            (1.0 - static_cast<double>(i) / n) * AMPLITUDE;
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::trunc(value * FULL_SCALE));
    }
    return samples;
}

SprintFeedbackAudio::SprintFeedbackAudio(std::string name) : Node(std::move(name)) {
    for (const Tone& tone : TONES) {
        players_[index_of(tone.cue)] =
            make_child<engine::AudioStreamPlayer>(std::string(tone.player_name));
    }
}

engine::AudioStreamPlayer* SprintFeedbackAudio::player(Cue cue) const {
    return players_[index_of(cue)];
}

void SprintFeedbackAudio::enter_tree() {
    for (const Tone& tone : TONES) {
        engine::AudioStreamPlayer* p = player(tone.cue);
        p->set_stream(std::make_shared<engine::AudioBuffer>(synthesize(tone), SAMPLE_RATE_HZ));
        p->set_volume_db(tone.volume_db);
    }
}

void SprintFeedbackAudio::exit_tree() {
    for (engine::AudioStreamPlayer* p : players_) {
        p->stop();
        p->set_stream(nullptr);
    }
}

void SprintFeedbackAudio::restart(Cue cue) {
    engine::AudioStreamPlayer* p = player(cue);
    p->stop();
    p->play();
}

void SprintFeedbackAudio::play_stumble() {
    restart(Cue::Stumble);
}

void SprintFeedbackAudio::play_jump() {
    restart(Cue::Jump);
}

void SprintFeedbackAudio::play_finish() {
    restart(Cue::Finish);
}

void SprintFeedbackAudio::stop_all() {
    for (engine::AudioStreamPlayer* p : players_) {
        p->stop();
    }
}

}  // namespace zenvar
