#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"

namespace zenvar {

class GameUI;
struct ModeDefinition;

// The twelve screens of the interface, in stacking order: a later screen lies above an
// earlier one.
enum class ScreenId : size_t {
    WorldHub,
    Home,
    Hud,
    GameOver,
    Shop,
    Settings,
    LiveOps,
    Rankings,
    RankedProfile,
    PublicProfile,
    RankedAccess,
    QuickStart,
};
inline constexpr size_t SCREEN_COUNT = 12;

// Node names of the screens, by ScreenId.
inline constexpr std::array<std::string_view, SCREEN_COUNT> SCREEN_NAMES = {
    "WorldHubScreen",      "HomeScreen",         "Hud",
    "GameOverScreen",      "ShopScreen",         "SettingsScreen",
    "LiveOpsScreen",       "RankingsScreen",     "RankedProfileScreen",
    "PublicProfileScreen", "RankedAccessScreen", "QuickStartScreen"};

// One screen of the interface: an area-filling panel in the screen stack, built once at
// start-up and afterwards only shown, hidden and refilled. A screen reports intents through
// the signals of its GameUI and reads texts through it; it starts hidden. A screen class
// names its place in the stack as `static constexpr ScreenId ID`, by which GameUI's
// screen_as<T>() finds it; what it shows and keeps (and any per-frame duty, in its process,
// which goes on while the game is paused) is its own.
class UiScreen : public engine::Panel {
  public:
    UiScreen(GameUI& ui, ScreenId id);

    ScreenId screen_id() const { return id_; }

    // The active event changed, or the language did: take the event's texts, art and
    // colours. Called for every screen, shown or hidden.
    virtual void apply_active_mode(const ModeDefinition& mode) { (void)mode; }
    // After a language change, once every remembered text key was set again: set the texts
    // that carry values, and present the screen again from its last data if it shows.
    // Called for every screen, shown or hidden.
    virtual void refresh_after_locale_change() {}

  protected:
    GameUI& ui() const { return ui_; }

  private:
    GameUI& ui_;
    ScreenId id_;
};

// Reports `intent` with these arguments each time the button is pressed, and does nothing
// else; the connection lives as long as the button. Nothing happens for a null button.
template <class... Args, class... Values>
requires(sizeof...(Args) == sizeof...(Values)) void connect_intent(engine::Button* button,
                                                                   engine::Signal<Args...>& intent,
                                                                   Values... values) {
    if (button == nullptr) {
        return;
    }
    button->pressed.connect(
        button, [&intent, ... bound = Args(std::move(values))] { intent.emit(bound...); });
}

}  // namespace zenvar
