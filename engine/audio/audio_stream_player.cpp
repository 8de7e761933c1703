/*
 * Turns playback requests into calls on the mixer of the tree's AudioServer, keeping a voice id
 * for the sound in flight. The server is looked up anew on each use, so without one the volume and
 * pitch are still stored and apply at the next play(). process() polls the mixer and emits
 * finished once the awaited voice has stopped playing.
 */
#include "engine/audio/audio_stream_player.h"

#include <utility>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace engine {

AudioStreamPlayer::AudioStreamPlayer(std::string name) : Node(std::move(name)) {}

AudioServer* AudioStreamPlayer::server() const {
    return service<AudioServer>();
}

void AudioStreamPlayer::set_stream(std::shared_ptr<const AudioBuffer> stream) {
    stop();
    stream_ = std::move(stream);
}

void AudioStreamPlayer::play(double from_s) {
    // Stopping first clears awaiting_finish_, so a restart never emits finished for the sound it
    // cuts off.
    stop();
    AudioServer* audio = server();
    if (audio == nullptr) {
        warn_once("audio_no_server", "audio: a player played outside a tree with an AudioServer");
        return;
    }
    voice_ = audio->play(stream_, volume_db_, pitch_scale_, from_s);
    // An invalid id means there is no sound to wait for, so finished stays silent.
    awaiting_finish_ = voice_.valid();
}

void AudioStreamPlayer::stop() {
    awaiting_finish_ = false;
    if (!voice_.valid()) {
        return;
    }
    if (AudioServer* audio = server()) {
        audio->mixer().stop(voice_);
    }
    voice_ = {};
}

bool AudioStreamPlayer::is_playing() const {
    AudioServer* audio = server();
    return audio != nullptr && voice_.valid() && audio->mixer().is_playing(voice_);
}

double AudioStreamPlayer::get_playback_position() const {
    AudioServer* audio = server();
    return audio != nullptr && voice_.valid() ? audio->mixer().position_s(voice_) : 0.0;
}

void AudioStreamPlayer::set_volume_db(double volume_db) {
    volume_db_ = volume_db;
    if (AudioServer* audio = server(); audio != nullptr && voice_.valid()) {
        audio->mixer().set_volume_db(voice_, volume_db);
    }
}

void AudioStreamPlayer::set_pitch_scale(double pitch_scale) {
    pitch_scale_ = pitch_scale;
    if (AudioServer* audio = server(); audio != nullptr && voice_.valid()) {
        audio->mixer().set_pitch_scale(voice_, pitch_scale);
    }
}

void AudioStreamPlayer::process(double) {
    if (awaiting_finish_ && !is_playing()) {
        // Both fields are reset before the emit, so a slot that calls play() keeps its new voice
        // and pending finish.
        awaiting_finish_ = false;
        voice_ = {};
        finished.emit();
    }
}

void AudioStreamPlayer::exit_tree() {
    stop();
}

}  // namespace engine
