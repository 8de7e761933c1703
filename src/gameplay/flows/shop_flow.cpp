/*
 * Opening the shop, acting on an item and refreshing after a reward all stop early while a request
 * is in flight or the screen or service is missing. Otherwise each spawns a coroutine that begins
 * a request, awaits the server and draws the reply only if that request is still current. A
 * successful purchase or equip also goes out through profile_changed, whatever is on screen.
 * active_view_ is set on opening and read again whenever a later reply redraws the storefront.
 */
#include "src/gameplay/flows/shop_flow.h"

#include <utility>

#include "engine/core/scene_tree.h"
#include "src/services/online_service.h"
#include "src/services/response.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/shop_screen.h"

namespace zenvar {

ShopFlow::ShopFlow() : OnlineFlow(std::string(NODE_NAME)) {}

void ShopFlow::connect_intents(GameUI& ui) {
    ui.shop_pressed.connect(this, [this] { open_cosmetics(ShopScreen::SHOP_VIEW); });
    ui.customize_pressed.connect(this, [this] { open_cosmetics(ShopScreen::CUSTOMIZE_VIEW); });
    ui.shop_item_action.connect(
        this, [this](const std::string& id, ShopItemAction action) { item_action(id, action); });
    ui.shop_back_pressed.connect(this, [this] {
        close();
        return_wanted.emit();
    });
}

void ShopFlow::open_cosmetics(std::string_view view_mode) {
    if (is_in_flight() || shop() == nullptr || online() == nullptr) {
        return;
    }
    active_view_ = std::string(view_mode == ShopScreen::CUSTOMIZE_VIEW ? ShopScreen::CUSTOMIZE_VIEW
                                                                       : ShopScreen::SHOP_VIEW);
    // The screen goes up before the request is spawned, because the request expects the shop
    // screen to be showing; the cached storefront fills the wait.
    shop()->show_shop_loading(active_view_, online()->shop().get_cached_storefront());
    tree()->spawn(open(active_view_), this);
}

void ShopFlow::item_action(std::string cosmetic_id, ShopItemAction action) {
    if (is_in_flight() || cosmetic_id.empty() || shop() == nullptr || online() == nullptr) {
        return;
    }
    tree()->spawn(act(std::move(cosmetic_id), action), this);
}

void ShopFlow::refresh_after_rewarded_cosmetic() {
    if (is_in_flight() || shop() == nullptr || online() == nullptr) {
        return;
    }
    tree()->spawn(refresh(), this);
}

// A purchase that succeeds after this still emits profile_changed, since act() does so without
// asking whether its request is current.
void ShopFlow::close() {
    drop_replies();
}

engine::Task<void> ShopFlow::open(std::string view) {
    Request request = begin_request(shop_still_shown());
    if (!request.started()) {
        co_return;
    }
    const Response reply = co_await online()->shop().fetch_storefront();
    if (!request.is_current()) {
        co_return;
    }
    if (reply.ok) {
        shop()->show_shop(reply.data_or_empty(), view);
    } else {
        shop()->show_shop_unavailable(reply.error.empty() ? NETWORK_UNAVAILABLE : reply.error);
    }
}

engine::Task<void> ShopFlow::act(std::string cosmetic_id, ShopItemAction action) {
    Request request = begin_request(shop_still_shown());
    if (!request.started()) {
        co_return;
    }
    shop()->set_shop_pending(true);
    Response reply;
    if (action == ShopItemAction::Purchase) {
        reply = co_await online()->shop().purchase_cosmetic(cosmetic_id);
    } else {
        reply = co_await online()->shop().equip_cosmetic(cosmetic_id);
    }
    // Read once after the wait, so the success and failure branches below judge the screen by the
    // same answer.
    const bool current = request.is_current();
    if (reply.ok) {
        // The server changed the loadout whatever the player looks at now, so the figures
        // wear it; only the screen is left alone when the player moved on.
        const engine::Json storefront = reply.data_or_empty();
        if (current) {
            shop()->set_shop_pending(false);
            shop()->show_shop(storefront, active_view_);
        }
        profile_changed.emit(engine::get_object(storefront, "equipped"),
                             engine::get_object(storefront, "rewards"));
        co_return;
    }
    if (current) {
        shop()->set_shop_pending(false);
        show_failure(reply);
    }
}

engine::Task<void> ShopFlow::refresh() {
    Request request = begin_request(shop_still_shown());
    if (!request.started()) {
        co_return;
    }
    const Response reply = co_await online()->shop().fetch_storefront();
    // A failed refresh is silent: the storefront already on screen stays as it is.
    if (request.is_current() && reply.ok) {
        shop()->show_shop(reply.data_or_empty(), active_view_);
    }
}

// A temporary failure shows the shop as unavailable, while any other shows an error; an empty
// error text falls back to the matching constant.
void ShopFlow::show_failure(const Response& reply) {
    if (reply.is_temporary_failure()) {
        shop()->show_shop_unavailable(reply.error.empty() ? NETWORK_UNAVAILABLE : reply.error);
    } else {
        shop()->show_shop_error(reply.error.empty() ? SHOP_REQUEST_FAILED : reply.error);
    }
}

StaleReplyGuard::Expectation ShopFlow::shop_still_shown() const {
    GameUI* ui = stage().game_ui;
    if (ui == nullptr) {
        // The guard treats an empty expectation as always holding, so a missing interface needs
        // one that is always false.
        return [] { return false; };
    }
    // The mode is copied when the request is made: a storefront asked for in one event is dropped
    // if another is active when it arrives, even with the shop open.
    return [ui, shown = screen_shown(ScreenId::Shop), mode = ui->active_mode_code()] {
        return shown() && ui->active_mode_code() == mode;
    };
}

OnlineService* ShopFlow::online() const {
    return service<OnlineService>();
}

ShopScreen* ShopFlow::shop() const {
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<ShopScreen>() : nullptr;
}

}  // namespace zenvar
