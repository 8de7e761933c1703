#include "engine/audio/audio_server.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

#if defined(__linux__) && !defined(__ANDROID__)
// The sound library's own complaints about a machine without a sound card (several lines
// per driver tried) go to the null device; the audio server says it once in its own words.
class QuietStandardError {
  public:
    QuietStandardError() : saved_(dup(STDERR_FILENO)) {
        const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null_fd >= 0) {
            std::fflush(stderr);
            dup2(null_fd, STDERR_FILENO);
        }
        if (null_fd >= 0) {
            close(null_fd);
        }
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_;
};
#else
struct QuietStandardError {};
#endif

}  // namespace

AudioServer::AudioServer(Output wanted) : Node(std::string(SERVICE_NAME)) {
    // Sounds keep playing out while the game is paused.
    set_pause_mode(PauseMode::Always);
    if (wanted != Output::Device) {
        return;
    }
    const DeviceOpening opened = open_device();
    if (!opened.ok) {
        log_info("audio: no audio device (" + opened.error + "), sound is off");
    }
}

AudioServer::~AudioServer() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    if (owns_audio_subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

AudioServer::DeviceOpening AudioServer::open_device() {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return {false, SDL_GetError()};
    }
    owns_audio_subsystem_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy driver would pull the mixer on its own wall-clock thread: keep the
    // deterministic null output instead.
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
        std::strcmp(driver, "disk") == 0) {
        return {false, "no audio driver"};
    }
    SDL_AudioSpec want{};
    want.freq = AudioMixer::MIX_RATE_HZ;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &AudioServer::audio_callback;
    want.userdata = &mixer_;
    // No allowed changes: SDL converts our mono 22,050 Hz stream to whatever the device wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        return {false, SDL_GetError()};
    }
    SDL_PauseAudioDevice(device_, 0);
    return {true, ""};
}

void SDLCALL AudioServer::audio_callback(void* userdata, Uint8* stream, int len) {
    auto* mixer = static_cast<AudioMixer*>(userdata);
    mixer->mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / sizeof(int16_t));
}

AudioMixer::VoiceId AudioServer::play(std::shared_ptr<const AudioBuffer> buffer, double volume_db,
                                      double pitch_scale, double from_s) {
    PlayRecord record{buffer.get(), volume_db, pitch_scale,
                      is_inside_tree() ? tree()->frame_count() : 0};
    const AudioMixer::VoiceId id = mixer_.play(std::move(buffer), volume_db, pitch_scale, from_s);
    if (id.valid()) {
        if (history_.size() >= HISTORY_LIMIT) {
            history_.erase(history_.begin());
        }
        history_.push_back(record);
    }
    return id;
}

void AudioServer::process(double delta) {
    if (device_ != 0 || !(delta > 0.0)) {
        return;
    }
    // Counted from the total time so rounding never drifts: 60 frames of 1/60 s pull
    // exactly one second.
    elapsed_s_ += delta;
    const auto target = static_cast<uint64_t>(std::llround(elapsed_s_ * AudioMixer::MIX_RATE_HZ));
    if (target <= frames_pulled_) {
        return;
    }
    const size_t frames = static_cast<size_t>(target - frames_pulled_);
    frames_pulled_ = target;
    discard_.resize(frames);
    mixer_.mix(discard_.data(), frames);
}

}  // namespace engine
