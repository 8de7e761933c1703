/*
 * Mixes a fixed pool of voices into 16-bit mono output. Starting a sound claims a voice and stamps
 * it with a fresh serial; later calls reach it only while index and serial both match, so an old
 * id does nothing. Mixing works in chunks: active voices add into a float scratch buffer, then the
 * master gain and clamp produce the output. Methods ending in _locked expect the caller to hold
 * the mutex, which is not recursive, so they must not call the public locking methods.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// The lower bound keeps the step above zero, so a voice over a non-empty buffer keeps moving
// towards its end.
double sanitize_pitch(double pitch_scale) {
    if (!std::isfinite(pitch_scale)) {
        return 1.0;
    }
    return std::clamp(pitch_scale, AudioMixer::MIN_PITCH_SCALE, AudioMixer::MAX_PITCH_SCALE);
}

}  // namespace

double AudioMixer::db_to_linear(double db) {
    // NaN is tested by name because it would fail the comparison. Otherwise 0 dB gives 1.0 and -20
    // dB gives 0.1.
    if (std::isnan(db) || db <= SILENT_DB) {
        return 0.0;
    }
    // A gain above +24 dB only ever clips; cap it so a typo cannot blow the speaker.
    return std::pow(10.0, std::min(db, 24.0) / 20.0);
}

AudioMixer::VoiceId AudioMixer::play(std::shared_ptr<const AudioBuffer> buffer, double volume_db,
                                     double pitch_scale, double from_s) {
    if (!buffer || buffer->frame_count() == 0) {
        return {};
    }
    // Seconds become buffer frames: 1.5 s at 22050 Hz starts at frame 33075. Negative or
    // non-finite offsets start at the beginning.
    const double start = std::isfinite(from_s) && from_s > 0.0
                             ? from_s * static_cast<double>(buffer->mix_rate_hz())
                             : 0.0;
    // Checked before a voice is picked, so a start past the end never cuts off another sound.
    if (start >= static_cast<double>(buffer->frame_count())) {
        return {};
    }
    std::lock_guard lock(mutex_);
    const int index = pick_voice_locked();
    Voice& voice = voices_[static_cast<size_t>(index)];
    voice.buffer = std::move(buffer);
    voice.active = true;
    voice.serial = next_serial_++;
    voice.position = start;
    voice.gain = db_to_linear(volume_db);
    voice.pitch_scale = sanitize_pitch(pitch_scale);
    return {index, voice.serial};
}

int AudioMixer::pick_voice_locked() const {
    int oldest = 0;
    for (int i = 0; i < VOICE_COUNT; ++i) {
        const Voice& v = voices_[static_cast<size_t>(i)];
        if (!v.active) {
            return i;
        }
        // Serials grow with each start, so the smallest belongs to the oldest playback. This
        // result is used only if the loop found no free voice.
        if (v.serial < voices_[static_cast<size_t>(oldest)].serial) {
            oldest = i;
        }
    }
    return oldest;
}

AudioMixer::Voice* AudioMixer::find_locked(VoiceId id) {
    if (id.index < 0 || id.index >= VOICE_COUNT) {
        return nullptr;
    }
    Voice& v = voices_[static_cast<size_t>(id.index)];
    return v.active && v.serial == id.serial ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::find_locked(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->find_locked(id);
}

void AudioMixer::stop(VoiceId id) {
    // Declared outside the locked block so that, if this was the last reference, the samples are
    // freed after the mutex is released and the audio callback isn't kept waiting.
    std::shared_ptr<const AudioBuffer> released;
    {
        std::lock_guard lock(mutex_);
        if (Voice* v = find_locked(id)) {
            v->active = false;
            released = std::move(v->buffer);
        }
    }
}

void AudioMixer::stop_all() {
    // Must stay above the lock: locals are destroyed in reverse order, so the buffers are let go
    // after unlocking.
    std::array<std::shared_ptr<const AudioBuffer>, VOICE_COUNT> released;
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < voices_.size(); ++i) {
        voices_[i].active = false;
        released[i] = std::move(voices_[i].buffer);
    }
}

bool AudioMixer::is_playing(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return find_locked(id) != nullptr;
}

double AudioMixer::position_s(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find_locked(id);
    return v ? v->position / static_cast<double>(v->buffer->mix_rate_hz()) : 0.0;
}

void AudioMixer::set_volume_db(VoiceId id, double volume_db) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find_locked(id)) {
        v->gain = db_to_linear(volume_db);
    }
}

void AudioMixer::set_pitch_scale(VoiceId id, double pitch_scale) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find_locked(id)) {
        v->pitch_scale = sanitize_pitch(pitch_scale);
    }
}

void AudioMixer::set_master_muted(bool muted) {
    std::lock_guard lock(mutex_);
    master_muted_ = muted;
}

bool AudioMixer::is_master_muted() const {
    std::lock_guard lock(mutex_);
    return master_muted_;
}

void AudioMixer::set_master_volume_db(double volume_db) {
    std::lock_guard lock(mutex_);
    // NaN falls back to full volume here, whereas for a single voice it means silence.
    master_volume_db_ = std::isnan(volume_db) ? 0.0 : volume_db;
}

double AudioMixer::master_volume_db() const {
    std::lock_guard lock(mutex_);
    return master_volume_db_;
}

int AudioMixer::active_voice_count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

uint64_t AudioMixer::frames_mixed() const {
    std::lock_guard lock(mutex_);
    return frames_mixed_;
}

std::vector<int16_t> AudioMixer::mix(size_t frames) {
    std::vector<int16_t> out(frames);
    mix(out.data(), frames);
    return out;
}

void AudioMixer::mix(int16_t* out, size_t frames) {
    std::lock_guard lock(mutex_);
    // Read once per call, so a mute or volume change takes effect from the next call.
    const double master_gain = master_muted_ ? 0.0 : db_to_linear(master_volume_db_);
    size_t done = 0;
    while (done < frames) {
        // The scratch buffer holds 512 frames, so a request for 1200 runs as 512, 512 and 176.
        const size_t n = std::min(CHUNK_FRAMES, frames - done);
        std::fill_n(scratch_.begin(), n, 0.0f);
        for (Voice& voice : voices_) {
            if (voice.active) {
                mix_voice_locked(voice, scratch_.data(), n);
            }
        }
        for (size_t i = 0; i < n; ++i) {
            // Voices are summed unclamped, so two at full scale can reach 65534; limiting must
            // come before the narrowing cast.
            const double s =
                std::clamp(static_cast<double>(scratch_[i]) * master_gain, -32768.0, 32767.0);
            out[done + i] = static_cast<int16_t>(std::lround(s));
        }
        done += n;
    }
    frames_mixed_ += frames;
}

// Linear interpolation between neighbouring samples; the step covers both the pitch and
// a buffer recorded at another rate than the output.
void AudioMixer::mix_voice_locked(Voice& voice, float* acc, size_t frames) {
    const std::vector<int16_t>& samples = voice.buffer->samples();
    const double count = static_cast<double>(samples.size());
    // A 44100 Hz buffer at pitch 1 advances 2 samples per output frame, an 11025 Hz one half a
    // sample.
    const double step = voice.pitch_scale * static_cast<double>(voice.buffer->mix_rate_hz()) /
                        static_cast<double>(MIX_RATE_HZ);
    const float gain = static_cast<float>(voice.gain);
    for (size_t i = 0; i < frames; ++i) {
        // Tested before each read because the position can pass the end partway through a chunk.
        if (voice.position >= count) {
            voice.active = false;
            return;
        }
        const size_t at = static_cast<size_t>(voice.position);
        const double frac = voice.position - static_cast<double>(at);
        const double a = samples[at];
        // The last sample has no right neighbour and is held. Elsewhere, a fraction of 0.25
        // between 100 and 200 gives 125.
        const double b = at + 1 < samples.size() ? samples[at + 1] : a;
        acc[i] += static_cast<float>(a + (b - a) * frac) * gain;
        voice.position += step;
    }
    // Catches a voice that ends exactly with the chunk, so it stops counting as playing now rather
    // than at the next mix.
    if (voice.position >= count) {
        voice.active = false;
    }
}

}  // namespace engine
