#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/records/json.h"
#include "engine/ui/panel_container.h"

namespace engine {
class Button;
class Control;
class Label;
}  // namespace engine

namespace zenvar {

class CosmeticThumbnail;
class GameUI;

// How a card of the cosmetics screen is built.
struct CosmeticCardContext {
    // The customize view lists owned items to equip; the shop view every item.
    bool customize_view = false;
    // Built with actions disabled, EQUIP, BUY and WATCH stay disabled and inert.
    bool actions_enabled = true;
    // Whether a rewarded advertisement can be watched for an item; WATCH is disabled otherwise.
    bool rewarded_items_enabled = false;
    std::string active_mode_code = "UP";
};

// What a card's action button does.
enum class CosmeticCardAction { None, Equip, Buy, Watch };

// One catalog item on the cosmetics screen: its thumbnail (a button that tries the item on),
// its name, how it is obtained, its state, and one action button. The panel is drawn in the
// category's colour, with a stronger border when the item is worn.
class CosmeticItemCard : public engine::PanelContainer {
  public:
    static constexpr double THUMBNAIL_SIZE_PX = 108.0;

    CosmeticItemCard(GameUI& ui, engine::Json item, const CosmeticCardContext& context);

    // The thumbnail was pressed; carries a copy of the item.
    engine::Signal<engine::Json> preview_pressed;

    const engine::Json& item() const { return item_; }
    engine::Button* thumbnail_button() const { return thumbnail_button_; }
    CosmeticThumbnail* thumbnail() const { return thumbnail_; }
    engine::Label* name_label() const { return name_label_; }
    engine::Label* acquisition_label() const { return acquisition_label_; }
    engine::Label* status_label() const { return status_label_; }
    engine::Button* action_button() const { return action_button_; }
    CosmeticCardAction action() const { return action_; }
    // The action button is live: it reports its intent and a transaction holds it.
    bool is_actionable() const { return actionable_; }
    // While a transaction runs a live action button is disabled; others stay as they are.
    void set_pending(bool pending);

  private:
    void build(GameUI& ui, const CosmeticCardContext& context);
    void build_thumbnail(GameUI& ui, engine::Control* row, const CosmeticCardContext& context);
    void build_action(GameUI& ui, engine::Control* row, const CosmeticCardContext& context);
    std::string status_text(GameUI& ui, const CosmeticCardContext& context) const;

    engine::Json item_;
    std::string category_;
    bool equipped_ = false;
    bool owned_ = false;
    engine::Button* thumbnail_button_ = nullptr;
    CosmeticThumbnail* thumbnail_ = nullptr;
    engine::Label* name_label_ = nullptr;
    engine::Label* acquisition_label_ = nullptr;
    engine::Label* status_label_ = nullptr;
    engine::Button* action_button_ = nullptr;
    CosmeticCardAction action_ = CosmeticCardAction::None;
    bool actionable_ = false;
};

}  // namespace zenvar
