#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/json.h"
#include "src/ui/ui_screen.h"
#include "src/ui/widgets/shop_preview.h"

namespace engine {
class Button;
class Control;
class Label;
class VBoxContainer;
}  // namespace engine

namespace zenvar {

class CharacterPortrait;
class CosmeticItemCard;
class MobileDragScrollContainer;

// The cosmetics screen of the active event, in two views over one storefront: the shop lists
// the whole catalog to buy, the customize view the player's own items to equip. A header with
// the back button, the title and the coin pill; a preview portrait that tries on any tapped
// thumbnail; a status line; and the list of category headings and item cards in catalog
// order. It makes no server call and never changes the loadout: every change arrives as a new
// storefront, and its intents go out through the interface's signals.
class ShopScreen : public UiScreen {
  public:
    static constexpr ScreenId ID = ScreenId::Shop;
    static constexpr std::string_view SHOP_VIEW = "shop";
    static constexpr std::string_view CUSTOMIZE_VIEW = "customize";
    static constexpr std::string_view DEFAULT_ERROR = "network_unavailable";

    explicit ShopScreen(GameUI& ui);
    ~ShopScreen() override;

    // Shows the screen for a storefront; any view but "customize" is the shop view.
    void show_shop(const engine::Json& storefront, std::string_view view_mode = SHOP_VIEW,
                   bool actions_enabled = true, std::string_view error_code = "");
    // The cached storefront with its actions disabled while the fresh one is fetched.
    void show_shop_loading(std::string_view view_mode,
                           const engine::Json& cached_storefront = engine::Json::object());
    // The last storefront again with its actions disabled and the view's online-required text.
    void show_shop_unavailable(std::string_view error_code = DEFAULT_ERROR);
    // While a buy or equip is in flight: a notice, and every live action button disabled.
    void set_shop_pending(bool pending);
    // A refused action: its error text on the status line; the list stays usable.
    void show_shop_error(std::string_view error_code);
    // A line of the rewarded-item flow on the status line.
    void show_status(std::string text);
    // Tries a catalog item on the preview; nothing is equipped or sent.
    void preview_item(const engine::Json& item);
    // Whether WATCH on rewarded items can be pressed (a rewarded-advertisement flow is there).
    void set_rewarded_items_enabled(bool enabled) { rewarded_items_enabled_ = enabled; }

    const std::string& cosmetics_view() const { return view_; }
    bool is_customize_view() const { return view_ == CUSTOMIZE_VIEW; }
    bool actions_enabled() const { return actions_enabled_; }
    const std::string& error_code() const { return error_code_; }
    const engine::Json& last_storefront() const { return last_storefront_; }
    const ShopPreview& preview() const { return preview_; }

    engine::Button* back_button() const { return back_button_; }
    engine::Label* title_label() const { return title_label_; }
    engine::Label* coin_label() const { return coin_label_; }
    CharacterPortrait* preview_portrait() const { return portrait_; }
    engine::Label* preview_name_label() const { return preview_name_label_; }
    engine::Label* status_label() const { return status_label_; }
    MobileDragScrollContainer* scroll() const { return scroll_; }
    engine::VBoxContainer* list() const { return list_; }
    // The cards of the list, top to bottom.
    const std::vector<CosmeticItemCard*>& cards() const { return cards_; }
    // The card of an item id; null when the list has none.
    CosmeticItemCard* find_card(std::string_view cosmetic_id) const;

    void apply_active_mode(const ModeDefinition& mode) override;
    void refresh_after_locale_change() override;
    void process(double delta) override;

  private:
    void build();
    void build_header(engine::Control* column);
    void build_preview(engine::Control* column);
    void present_preview(const engine::Json& storefront);
    void refresh_preview_portrait();
    void clear_list();
    void fill_list(const engine::Json& storefront);
    void add_heading(const std::string& category);
    void add_empty_line();

    engine::Json last_storefront_ = engine::Json::object();
    std::string view_ = std::string(SHOP_VIEW);
    bool actions_enabled_ = true;
    std::string error_code_;
    bool rewarded_items_enabled_ = false;
    ShopPreview preview_;

    engine::Button* back_button_ = nullptr;
    engine::Label* title_label_ = nullptr;
    engine::Label* coin_label_ = nullptr;
    CharacterPortrait* portrait_ = nullptr;
    engine::Label* preview_name_label_ = nullptr;
    engine::Label* status_label_ = nullptr;
    MobileDragScrollContainer* scroll_ = nullptr;
    engine::VBoxContainer* list_ = nullptr;
    std::vector<CosmeticItemCard*> cards_;
    // Rows taken off the list, freed on the next frame: a row's own button may be the one
    // whose press led to the list being refilled.
    std::vector<std::unique_ptr<engine::Node>> retired_rows_;
};

}  // namespace zenvar
