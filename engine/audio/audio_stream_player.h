#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_buffer.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace engine {

class AudioServer;

// Plays one buffer on the tree's AudioServer. play() restarts from the beginning (or from
// a position), stop() cuts it; volume and pitch changes apply to the sound already playing.
// Leaving the tree stops the sound. `finished` fires when the sound ran to its end (not
// when it was stopped or restarted).
class AudioStreamPlayer : public Node {
  public:
    explicit AudioStreamPlayer(std::string name = "AudioStreamPlayer");

    void set_stream(std::shared_ptr<const AudioBuffer> stream);
    const std::shared_ptr<const AudioBuffer>& stream() const { return stream_; }

    void play(double from_s = 0.0);
    void stop();
    bool is_playing() const;
    double get_playback_position() const;

    void set_volume_db(double volume_db);
    double volume_db() const { return volume_db_; }
    void set_pitch_scale(double pitch_scale);
    double pitch_scale() const { return pitch_scale_; }

    Signal<> finished;

    void process(double delta) override;
    void exit_tree() override;

  private:
    AudioServer* server() const;

    std::shared_ptr<const AudioBuffer> stream_;
    double volume_db_ = 0.0;
    double pitch_scale_ = 1.0;
    AudioMixer::VoiceId voice_;
    bool awaiting_finish_ = false;
};

}  // namespace engine
