/*
 * Ties two buttons to the sound and haptics choices. A press flips the stored choice first and
 * then calls refresh, which reads the state back from the preferences, so the node holds no copy
 * of it that could go stale.
 */
#include "src/ui/widgets/preference_toggles.h"

#include <string>

#include "engine/ui/button.h"
#include "src/services/localization_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/keyed_text.h"

namespace zenvar {

PreferenceToggles::PreferenceToggles(GameUI& ui, engine::Button* sound, engine::Button* haptics)
    : engine::Node("PreferenceToggles"), ui_(ui), sound_(sound), haptics_(haptics) {
    if (sound != nullptr) {
        sound->pressed.connect(this, [this] {
            ui_.preferences().toggle_sound();
            refresh();
        });
    }
    if (haptics != nullptr) {
        haptics->pressed.connect(this, [this] {
            ui_.preferences().toggle_haptics();
            refresh();
        });
    }
}

void PreferenceToggles::ready() {
    engine::Node::ready();
    if (LocalizationService* texts = ui_.localization()) {
        // The locale passed by the signal is ignored: refresh looks both texts up again through
        // the interface.
        texts->locale_changed.connect(this, [this](const std::string&) { refresh(); });
    }
    refresh();
}

void PreferenceToggles::refresh() {
    const InterfacePreferences& choices = ui_.preferences();
    if (engine::Button* sound = sound_.get()) {
        set_plain_text(sound, ui_.t(choices.sound_button_key()));
    }
    if (engine::Button* haptics = haptics_.get()) {
        set_plain_text(haptics, ui_.t(choices.haptics_button_key()));
    }
}

}  // namespace zenvar
