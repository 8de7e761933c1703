#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "src/data/event_table.h"
#include "src/services/preference_files.h"

namespace engine {
class AudioMixer;
class ProjectSettings;
}  // namespace engine

namespace zenvar {

// The interface's per-device choices that never go to the game server:
// whether the game makes sound, whether the device may vibrate, and which
// events' practice guides the player has already seen. Kept in the
// "accessibility" section of USER_PREFERENCES_PATH and written whole after
// every change; a failed write is logged and the choice stays in force.
class InterfacePreferences {
  public:
    static constexpr std::string_view USER_PREFERENCES_SECTION = "accessibility";
    static constexpr std::string_view SOUND_KEY = "sound_enabled";
    static constexpr std::string_view HAPTICS_KEY = "haptics_enabled";
    static constexpr std::string_view GUIDE_KEY_PREFIX = "practice_guide_seen_";
    // The run-time project setting that the event code reads before each
    // vibration (a missing setting counts as true).
    static constexpr std::string_view HAPTICS_SETTING = "zenvar/user_haptics_enabled";
    // The events whose guide flags are stored, in file order: the released
    // ones; others (the sprint) are remembered only until the app closes.
    static constexpr auto STORED_GUIDE_MODES = RELEASED_EVENT_CODES;

    // file: full path of the preferences file. The mixer's master bus is
    // muted while sound is off (null: no audio output, the choice is still
    // kept); settings receives the haptics choice (null: none to set).
    InterfacePreferences(std::string file, engine::AudioMixer* mixer,
                         engine::ProjectSettings* settings);

    // Reads the file into the choices (an unreadable or missing file keeps
    // the defaults: sound on, haptics on, no guide seen), then applies them.
    void load();
    // Writes the choices, keeping any other section or key of the file.
    void save() const;
    // Mutes or unmutes the master bus and sets the haptics setting.
    void apply() const;

    // Invert the choice, apply, save.
    void toggle_sound();
    void toggle_haptics();

    // Marks the event's guide seen and saves.
    void mark_practice_guide_seen(std::string_view mode_code);
    bool practice_guide_seen(std::string_view mode_code) const;

    bool sound_enabled() const { return sound_enabled_; }
    bool haptics_enabled() const { return haptics_enabled_; }

    // The toggle buttons show the current state.
    std::string_view sound_button_key() const { return sound_enabled_ ? "SOUND_ON" : "SOUND_OFF"; }
    std::string_view haptics_button_key() const {
        return haptics_enabled_ ? "HAPTICS_ON" : "HAPTICS_OFF";
    }

    // "practice_guide_seen_" + the mode code in lower case.
    static std::string guide_key(std::string_view mode_code);

  private:
    std::string file_;
    engine::AudioMixer* mixer_;
    engine::ProjectSettings* settings_;
    bool sound_enabled_ = true;
    bool haptics_enabled_ = true;
    std::map<std::string, bool, std::less<>> practice_guides_seen_;
};

}  // namespace zenvar
