#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_buffer.h"

namespace engine {

// Our own software mixer: a fixed set of voices summed into mono 16-bit output at
// MIX_RATE_HZ, then through a master bus with a volume and a mute switch.
// The audio device pulls mix() from its callback thread while the game's main thread
// starts and stops voices, so every public call takes one mutex; nothing else is shared.
// Without a device the game (or a test) pulls mix() by hand and sees the same state.
class AudioMixer {
  public:
    static constexpr int MIX_RATE_HZ = 22050;
    static constexpr int VOICE_COUNT = 32;
    // Volumes at or below this are silent.
    static constexpr double SILENT_DB = -80.0;
    static constexpr double MIN_PITCH_SCALE = 0.01;
    static constexpr double MAX_PITCH_SCALE = 16.0;

    // Names one playback on one voice; stale once that playback ends or the voice is
    // reused, so a player never stops someone else's sound.
    struct VoiceId {
        int index = -1;
        uint64_t serial = 0;
        bool valid() const { return index >= 0; }
    };

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Starts buffer on a free voice (the oldest playback is cut when all are busy).
    // An empty or missing buffer plays nothing and returns an invalid id.
    VoiceId play(std::shared_ptr<const AudioBuffer> buffer, double volume_db, double pitch_scale,
                 double from_s = 0.0);
    void stop(VoiceId id);
    void stop_all();
    bool is_playing(VoiceId id) const;
    // Playback position in seconds of the buffer; 0 when the id is stale.
    double position_s(VoiceId id) const;
    void set_volume_db(VoiceId id, double volume_db);
    void set_pitch_scale(VoiceId id, double pitch_scale);

    void set_master_muted(bool muted);
    bool is_master_muted() const;
    void set_master_volume_db(double volume_db);
    double master_volume_db() const;

    // Writes frames mono samples. Voices advance even while the master is muted, so a
    // muted game keeps the same timing.
    void mix(int16_t* out, size_t frames);
    std::vector<int16_t> mix(size_t frames);

    int active_voice_count() const;
    uint64_t frames_mixed() const;

    static double db_to_linear(double db);

  private:
    struct Voice {
        std::shared_ptr<const AudioBuffer> buffer;
        bool active = false;
        uint64_t serial = 0;
        double position = 0.0;  // in frames of the buffer
        double gain = 1.0;
        double pitch_scale = 1.0;
    };
    static constexpr size_t CHUNK_FRAMES = 512;

    Voice* find_locked(VoiceId id);
    const Voice* find_locked(VoiceId id) const;
    int pick_voice_locked() const;
    void mix_voice_locked(Voice& voice, float* acc, size_t frames);

    mutable std::mutex mutex_;
    std::array<Voice, VOICE_COUNT> voices_{};
    std::array<float, CHUNK_FRAMES> scratch_{};
    uint64_t next_serial_ = 1;
    uint64_t frames_mixed_ = 0;
    bool master_muted_ = false;
    double master_volume_db_ = 0.0;
};

}  // namespace engine
