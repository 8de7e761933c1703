#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "src/ui/hub/mode_hub_card.h"
#include "src/ui/mode_definitions.h"
#include "src/ui/ui_screen.h"

namespace engine {
class Button;
class Control;
class Label;
class VBoxContainer;
}  // namespace engine

namespace zenvar {

class MobileDragScrollContainer;

// The nine texts an event card shows, in the order the card takes them.
struct HubCardContent {
    std::string title;
    std::string metric;
    std::string description;
    std::string best_caption;
    std::string best_value;
    std::string king_caption;
    std::string king_value;
    std::string badge;
    std::string enter_label;
};

// The first screen: the events as cards, live ones with the player's best, world rank and
// the event's world king, coming ones below; buttons to news and rewards and to settings.
// It has no background: the hub backdrop shows through it.
class WorldHubScreen : public UiScreen {
  public:
    static constexpr ScreenId ID = ScreenId::WorldHub;
    static constexpr std::string_view LOGO_PATH = "assets/ui/zenvar_logo.png";
    static constexpr double LOGO_HEIGHT_PX = 116.0;

    explicit WorldHubScreen(GameUI& ui);

    // Opens the hub (keeping its scroll position), fills the cards and puts away the heads-up
    // display's toasts.
    void show_world_hub();
    // The local personal bests by event code, each in its event's ranking unit; an event left
    // out and a negative value count as 0, a code without an event is ignored.
    void set_mode_hub_local_bests(const std::map<std::string, int64_t, std::less<>>& bests);
    // The latest home state of one event for its card; a code without an event is ignored.
    void set_mode_hub_summary(std::string_view mode_code, const engine::Json& home_state);
    // Fills every card from the stored home states and local bests.
    void refresh_cards();
    // What the card of `code` shows; empty for a code without a card.
    HubCardContent card_content(std::string_view code) const;
    // The card of `code`; null for a code without a card.
    ModeHubCard* card(std::string_view code) const;

    engine::Label* subtitle() const { return subtitle_; }
    engine::Button* live_ops_button() const { return live_ops_button_; }
    engine::Label* live_ops_badge() const { return live_ops_badge_; }
    engine::Button* settings_button() const { return settings_button_; }
    MobileDragScrollContainer* scroll() const { return scroll_; }

    void apply_active_mode(const ModeDefinition& mode) override;
    void refresh_after_locale_change() override;

  private:
    struct CardSlot {
        std::string code;
        ModeHubCard* control = nullptr;
        HubCardContent content;
    };

    void build();
    void build_cards(engine::VBoxContainer* live, engine::VBoxContainer* coming);
    HubCardContent content_for(const ModeDefinition& mode) const;
    int64_t local_best(std::string_view code) const;
    void on_card_pressed(const std::string& code);

    MobileDragScrollContainer* scroll_ = nullptr;
    engine::Label* subtitle_ = nullptr;
    engine::Button* live_ops_button_ = nullptr;
    engine::Label* live_ops_badge_ = nullptr;
    engine::Button* settings_button_ = nullptr;
    std::array<CardSlot, MODE_DISPLAY_ORDER.size()> cards_{};
    std::map<std::string, engine::Json, std::less<>> card_states_;
    std::map<std::string, int64_t, std::less<>> local_bests_;
};

}  // namespace zenvar
