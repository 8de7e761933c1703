#pragma once

#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/records/json.h"
#include "src/gameplay/flows/online_flow.h"

namespace zenvar {

class GameUI;
class OnlineService;
class ShopScreen;
enum class ShopItemAction;
struct Response;

// The cosmetics shop's road: opens the active event's shop or customize view at once with the
// last known storefront and then the fresh one, buys and equips items, and hands the equipped
// loadout of every successful action on to the figures. One request at a time; a reply shows
// only while the cosmetics screen of the same event is still in front of the player.
class ShopFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "ShopFlow";
    static constexpr std::string_view NETWORK_UNAVAILABLE = "network_unavailable";
    static constexpr std::string_view SHOP_REQUEST_FAILED = "shop_request_failed";

    ShopFlow();

    // Opens the cosmetics screen: "customize" the customize view, anything else the shop.
    // Nothing happens while a shop request is in flight.
    void open_cosmetics(std::string_view view_mode);
    // Buys (purchase) or equips an item. Ignored while a request is in flight or for no id.
    void item_action(std::string cosmetic_id, ShopItemAction action);
    // After a rewarded cosmetic was granted: the fresh storefront, shown only if the player
    // is still on the cosmetics screen.
    void refresh_after_rewarded_cosmetic();
    // The player left the cosmetics screen: replies on their way are not shown.
    void close();

    // The view the screen shows, and the one a rewarded refresh uses.
    const std::string& active_view() const { return active_view_; }

    // A successful action's loadout and reward flags, for the climber and every arena.
    engine::Signal<engine::Json, engine::Json> profile_changed;
    // The player left the cosmetics screen for the event home.
    engine::Signal<> return_wanted;

  protected:
    void connect_intents(GameUI& ui) override;

  private:
    engine::Task<void> open(std::string view);
    engine::Task<void> act(std::string cosmetic_id, ShopItemAction action);
    engine::Task<void> refresh();
    // The expectation of a request made now: the cosmetics screen of the active event shows.
    StaleReplyGuard::Expectation shop_still_shown() const;
    void show_failure(const Response& reply);
    OnlineService* online() const;
    ShopScreen* shop() const;

    std::string active_view_ = "shop";
};

}  // namespace zenvar
