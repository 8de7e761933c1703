#pragma once

#include "engine/core/node.h"

namespace engine {
class Button;
}  // namespace engine

namespace zenvar {

class GameUI;

// The settings screen's sound and haptics toggles. Each button shows the current state of its
// choice ("SOUND_ON" or "SOUND_OFF", "HAPTICS_ON" or "HAPTICS_OFF"), not the action, and a
// press flips the choice, which the interface preferences apply and save. The settings screen
// makes the two buttons and one of these beside them. The texts are set again on entering the
// scene and after every language change; they are plain texts, so the re-texting of labelled
// controls never puts a button back to a state it is not in.
class PreferenceToggles : public engine::Node {
  public:
    PreferenceToggles(GameUI& ui, engine::Button* sound, engine::Button* haptics);

    // Sets both texts from the current state; a button that is gone is skipped.
    void refresh();

    void ready() override;

  private:
    GameUI& ui_;
    engine::NodeRef<engine::Button> sound_;
    engine::NodeRef<engine::Button> haptics_;
};

}  // namespace zenvar
