/*
 * Keeps the player's sound, haptics and practice guide flags in memory and mirrors them to a
 * config file. Loading reads the file and pushes the result to the mixer and project settings; a
 * toggle changes the flag, pushes it, then saves. Saving rewrites the known keys over whatever the
 * file already holds. A failed read or write is logged and does not stop the program.
 */
#include "src/ui/interface_preferences.h"

#include <utility>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/io/config_file.h"
#include "engine/io/project_settings.h"

namespace zenvar {

namespace {

// A stored value taken as a bool: booleans as they are, numbers as non-zero,
// the texts "true" and "false" in any case; anything else gives def.
bool read_flag(const engine::ConfigFile& file, std::string_view key, bool def) {
    const auto value = file.get_value(InterfacePreferences::USER_PREFERENCES_SECTION, key);
    if (!value) {
        return def;
    }
    if (const bool* b = std::get_if<bool>(&*value)) {
        return *b;
    }
    if (const int64_t* i = std::get_if<int64_t>(&*value)) {
        return *i != 0;
    }
    if (const double* d = std::get_if<double>(&*value)) {
        return *d != 0.0;
    }
    // The earlier returns leave text as the remaining kind, and std::get would throw for any
    // other. Trimming and lowering make " TRUE " count as true, while "yes" or "1" stored as text
    // gives def.
    const std::string text =
        engine::to_lower_ascii(engine::strip_edges(std::get<std::string>(*value)));
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    return def;
}

}  // namespace

// Nothing is read here, so load has to be called for stored values to take effect. Either pointer
// may be null, and apply then skips that target; a non-null one must stay valid for as long as
// apply can run.
InterfacePreferences::InterfacePreferences(std::string file, engine::AudioMixer* mixer,
                                           engine::ProjectSettings* settings)
    : file_(std::move(file)), mixer_(mixer), settings_(settings) {}

std::string InterfacePreferences::guide_key(std::string_view mode_code) {
    return std::string(GUIDE_KEY_PREFIX) + engine::to_lower_ascii(mode_code);
}

void InterfacePreferences::load() {
    engine::ConfigFile file;
    const engine::LoadResult loaded = file.load(file_);
    // A missing file is normal on a first run and stays silent; only a file that exists but cannot
    // be read is worth a warning.
    if (!loaded.ok && !loaded.missing) {
        engine::log_warn("GameUI cannot read the preferences file " + file_ + " (" + loaded.error +
                         "); sound, haptics and the practice guides start as new, and the next "
                         "change rewrites the file");
    }
    if (loaded.ok) {
        sound_enabled_ = read_flag(file, SOUND_KEY, true);
        haptics_enabled_ = read_flag(file, HAPTICS_KEY, true);
        for (const std::string_view mode : STORED_GUIDE_MODES) {
            practice_guides_seen_[std::string(mode)] = read_flag(file, guide_key(mode), false);
        }
    }
    // This runs even when nothing was loaded, so the mixer and settings match the flags held in
    // memory.
    apply();
}

void InterfacePreferences::save() const {
    engine::ConfigFile file;
    file.load(file_);  // keeps what other writers put there; a failed read starts empty
    file.set_bool(USER_PREFERENCES_SECTION, SOUND_KEY, sound_enabled_);
    file.set_bool(USER_PREFERENCES_SECTION, HAPTICS_KEY, haptics_enabled_);
    // Only the modes in STORED_GUIDE_MODES reach the file. Marking another mode as seen lasts as
    // long as this object.
    for (const std::string_view mode : STORED_GUIDE_MODES) {
        file.set_bool(USER_PREFERENCES_SECTION, guide_key(mode), practice_guide_seen(mode));
    }
    const engine::WriteResult written = file.save(file_);
    if (!written.ok) {
        engine::log_warn(engine::format_text(
            "GameUI could not persist local accessibility preferences: %s", {written.error}));
    }
}

void InterfacePreferences::apply() const {
    if (mixer_ != nullptr) {
        mixer_->set_master_muted(!sound_enabled_);
    }
    if (settings_ != nullptr) {
        settings_->set(HAPTICS_SETTING, engine::Json(haptics_enabled_));
    }
}

void InterfacePreferences::toggle_sound() {
    sound_enabled_ = !sound_enabled_;
    // Applying first lets the change take effect even if the save then fails.
    apply();
    save();
}

void InterfacePreferences::toggle_haptics() {
    haptics_enabled_ = !haptics_enabled_;
    apply();
    save();
}

void InterfacePreferences::mark_practice_guide_seen(std::string_view mode_code) {
    practice_guides_seen_[std::string(mode_code)] = true;
    save();
}

bool InterfacePreferences::practice_guide_seen(std::string_view mode_code) const {
    // The lookup uses the code exactly as given, although guide_key lowers it for the file, so
    // callers must keep to one spelling. An unknown mode counts as not seen and adds no entry.
    const auto it = practice_guides_seen_.find(mode_code);
    return it != practice_guides_seen_.end() && it->second;
}

}  // namespace zenvar
