/*
 * Computes short gameplay sounds from a table and plays them on request. The constructor makes one
 * player per table row, enter_tree fills each with its samples and volume, and exit_tree takes the
 * samples away again. The play methods set a pitch where a quality or score is given, then restart
 * the cue's player. They need the node to have entered the tree, because before that the players
 * have no stream.
 */
#include "src/audio/gameplay_feedback_audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/rng.h"

namespace zenvar {

namespace {

using Cue = GameplayFeedbackAudio::Cue;

constexpr double ATTACK_RATE = 28.0;
constexpr double DECAY_EXPONENT = 2.1;
// Values of -1 and 1 become -32767 and 32767, which both fit 16 bits.
constexpr double FULL_SCALE = 32767.0;

constexpr double LOCK_PITCH_BASE = 0.9;
constexpr double LOCK_PITCH_SPAN = 0.2;
constexpr double LANDING_PITCH_BASE = 0.92;
constexpr double LANDING_PITCH_SPAN = 0.16;
constexpr double HIT_PITCH_BASE = 0.82;
constexpr double HIT_PITCH_SPAN = 0.34;
constexpr double HIT_FULL_SCORE_HUNDREDTHS = 1000.0;

// Rows must stand in the order of the Cue enum, because shape_of uses the cue's number as the
// index; swapped rows would hand one cue the other's shape. A new cue needs an enum entry, a row
// here and a higher CUE_COUNT.
constexpr std::array<GameplayFeedbackAudio::CueShape, GameplayFeedbackAudio::CUE_COUNT> CUES = {{
    {Cue::ClimbBounce, "ClimbBounce", 430, 720, 0.085, 0.31, 0.02, -18},
    {Cue::ClimbFall, "ClimbFall", 210, 72, 0.24, 0.34, 0.13, -14},
    {Cue::SkiLock, "SkiLock", 580, 860, 0.095, 0.28, 0.01, -16},
    {Cue::SkiTakeoff, "SkiTakeoff", 260, 940, 0.2, 0.3, 0.035, -14},
    {Cue::SkiLanding, "SkiLanding", 520, 280, 0.16, 0.3, 0.06, -14},
    {Cue::ArcheryDraw, "ArcheryDraw", 170, 285, 0.13, 0.2, 0.02, -20},
    {Cue::ArcheryRelease, "ArcheryRelease", 920, 390, 0.085, 0.27, 0.05, -15},
    {Cue::ArcheryHit, "ArcheryHit", 610, 980, 0.12, 0.3, 0.025, -14},
}};

size_t index_of(Cue cue) {
    return static_cast<size_t>(cue);
}

}  // namespace

const std::array<GameplayFeedbackAudio::CueShape, GameplayFeedbackAudio::CUE_COUNT>&
GameplayFeedbackAudio::cue_shapes() {
    return CUES;
}

const GameplayFeedbackAudio::CueShape& GameplayFeedbackAudio::shape_of(Cue cue) {
    return CUES[index_of(cue)];
}

int GameplayFeedbackAudio::sample_count(double duration_s) {
    // A cue of 0.085 s gives 1874.25, so 1874 samples. The minimum of 1 keeps a zero duration from
    // making an empty buffer.
    return std::max(1, static_cast<int>(std::floor(duration_s * SAMPLE_RATE_HZ)));
}

int64_t GameplayFeedbackAudio::noise_seed(double start_hz, double end_hz) {
    // For 430 Hz to 720 Hz this is 43430 + 12240 = 55670. The seed depends on the frequencies
    // alone, so a cue gets the same noise each time it is made.
    return static_cast<int64_t>(std::floor(start_hz * 101.0 + end_hz * 17.0));
}

std::vector<int16_t> GameplayFeedbackAudio::synthesize(const CueShape& shape) {
    const int n = sample_count(shape.duration_s);
    engine::Rng noise(noise_seed(shape.start_hz, shape.end_hz));
    std::vector<int16_t> samples(static_cast<size_t>(n));
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        // Runs from 0 at the first sample to 1 at the last; the max avoids a division by zero when
        // there is only one.
        const double p = static_cast<double>(i) / std::max(n - 1, 1);
        const double frequency = shape.start_hz + (shape.end_hz - shape.start_hz) * p;
        // The phase is summed step by step because the frequency changes: multiplying the current
        // frequency by the elapsed time would sweep further than the table says.
        phase += 2.0 * std::numbers::pi * frequency / SAMPLE_RATE_HZ;
        const double attack = std::min(ATTACK_RATE * p, 1.0);
        // Zero at both ends, through the attack at p = 0 and the decay at p = 1, so a cue starts
        // and stops without a click. Halfway through, the level is about 0.23.
        const double envelope = attack * std::pow(1.0 - p, DECAY_EXPONENT);
        const double grain = noise.randf_range(-1.0, 1.0) * shape.noise_amount;
        // Tone and noise share one unit: a noise amount of 0.13 leaves 0.87 for the sine, so the
        // mix stays within -1 to 1 before the envelope.
        const double value =
            (std::sin(phase) * (1.0 - shape.noise_amount) + grain) * envelope * shape.amplitude;
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::clamp(value, -1.0, 1.0) * FULL_SCALE);
    }
    return samples;
}

GameplayFeedbackAudio::GameplayFeedbackAudio(std::string name) : Node(std::move(name)) {
    for (const CueShape& shape : CUES) {
        players_[index_of(shape.cue)] =
            make_child<engine::AudioStreamPlayer>(std::string(shape.player_name));
    }
}

engine::AudioStreamPlayer* GameplayFeedbackAudio::player(Cue cue) const {
    return players_[index_of(cue)];
}

void GameplayFeedbackAudio::enter_tree() {
    for (const CueShape& shape : CUES) {
        engine::AudioStreamPlayer* p = player(shape.cue);
        // Made again on each entry, since exit_tree drops the streams.
        p->set_stream(std::make_shared<engine::AudioBuffer>(synthesize(shape), SAMPLE_RATE_HZ));
        p->set_volume_db(shape.volume_db);
    }
}

void GameplayFeedbackAudio::exit_tree() {
    for (engine::AudioStreamPlayer* p : players_) {
        // Stopped before its stream goes, so no player is left running without one.
        p->stop();
        p->set_stream(nullptr);
    }
}

void GameplayFeedbackAudio::restart(Cue cue) {
    engine::AudioStreamPlayer* p = player(cue);
    p->stop();
    p->play();
}

void GameplayFeedbackAudio::play_up_bounce() {
    restart(Cue::ClimbBounce);
}

void GameplayFeedbackAudio::play_up_fail() {
    restart(Cue::ClimbFall);
}

void GameplayFeedbackAudio::play_ski_lock(std::string_view stage, double quality) {
    // std::clamp lets NaN through, so finiteness is tested first. Infinity therefore counts as 0,
    // not as 1.
    const double q = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 0.0;
    if (stage == LANDING_STAGE) {
        // The pitch is set before the restart so that the cue begins with it; a quality of 0.5
        // gives 1.0.
        player(Cue::SkiLanding)->set_pitch_scale(LANDING_PITCH_BASE + LANDING_PITCH_SPAN * q);
        restart(Cue::SkiLanding);
    } else {
        player(Cue::SkiLock)->set_pitch_scale(LOCK_PITCH_BASE + LOCK_PITCH_SPAN * q);
        restart(Cue::SkiLock);
    }
}

void GameplayFeedbackAudio::play_ski_takeoff() {
    restart(Cue::SkiTakeoff);
}

void GameplayFeedbackAudio::play_archery_draw() {
    restart(Cue::ArcheryDraw);
}

void GameplayFeedbackAudio::play_archery_release() {
    restart(Cue::ArcheryRelease);
}

void GameplayFeedbackAudio::play_archery_hit(int64_t score_hundredths) {
    // A score of 500 gives a share of 0.5 and a pitch of 0.99; scores below 0 stay at 0.82 and
    // those above 1000 at 1.16.
    const double share =
        std::clamp(static_cast<double>(score_hundredths) / HIT_FULL_SCORE_HUNDREDTHS, 0.0, 1.0);
    player(Cue::ArcheryHit)->set_pitch_scale(HIT_PITCH_BASE + HIT_PITCH_SPAN * share);
    restart(Cue::ArcheryHit);
}

}  // namespace zenvar
