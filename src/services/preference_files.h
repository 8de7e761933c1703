#pragma once

#include <string_view>

namespace zenvar {

// The two small preference files in the user data folder. They have separate
// owners and never share a writer, so their names differ by design:
// the language choice, written by LocalizationService ...
inline constexpr std::string_view LANGUAGE_PREFERENCES_FILE = "zenvarup_preferences.cfg";
// ... and the interface's own choices (sound, haptics, practice guides seen),
// written by InterfacePreferences.
inline constexpr std::string_view USER_PREFERENCES_PATH = "zenvar_preferences.cfg";

}  // namespace zenvar
