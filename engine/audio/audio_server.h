#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_buffer.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/node.h"

namespace engine {

// Owns the mixer and its output, and is what players find in the tree (a service under the
// root named SERVICE_NAME). With a device, SDL's callback thread pulls the mixer. With the
// null output (headless runs, tests, no sound card, SDL's dummy driver) nothing is heard,
// but process() pulls exactly as many frames as game time passed, so sounds start, play
// and end with the same timing; a test may also pull mixer().mix() by hand.
class AudioServer : public Node {
  public:
    static constexpr std::string_view SERVICE_NAME = "AudioServer";
    enum class Output { Null, Device };
    // How many recent starts play_history() keeps.
    static constexpr size_t HISTORY_LIMIT = 256;

    struct PlayRecord {
        const AudioBuffer* buffer = nullptr;
        double volume_db = 0.0;
        double pitch_scale = 1.0;
        uint64_t frame = 0;  // the tree's frame count when it started (0 outside a tree)
    };

    // Output::Device tries the default device and falls back to the null output.
    explicit AudioServer(Output wanted = Output::Null);
    ~AudioServer() override;

    bool has_device() const { return device_ != 0; }
    AudioMixer& mixer() { return mixer_; }

    void set_master_muted(bool muted) { mixer_.set_master_muted(muted); }
    bool is_master_muted() const { return mixer_.is_master_muted(); }
    void set_master_volume_db(double db) { mixer_.set_master_volume_db(db); }
    double master_volume_db() const { return mixer_.master_volume_db(); }

    // Starts a voice and notes it in the history; players call this.
    AudioMixer::VoiceId play(std::shared_ptr<const AudioBuffer> buffer, double volume_db,
                             double pitch_scale, double from_s = 0.0);
    const std::vector<PlayRecord>& play_history() const { return history_; }
    void clear_play_history() { history_.clear(); }

    // Null output only: pulls delta seconds of audio and throws it away.
    void process(double delta) override;

  private:
    static void SDLCALL audio_callback(void* userdata, Uint8* stream, int len);
    struct DeviceOpening {
        bool ok = false;
        std::string error;
    };
    DeviceOpening open_device();

    AudioMixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool owns_audio_subsystem_ = false;
    double elapsed_s_ = 0.0;
    uint64_t frames_pulled_ = 0;
    std::vector<int16_t> discard_;
    std::vector<PlayRecord> history_;
};

}  // namespace engine
