// The cosmetics shop's road through the online service against the local game server: opening
// with the last known storefront and then the fresh one, buying and equipping, refusals, the
// cached and the offline storefront when the server is out of reach, and replies that come
// back after the player has left the shop.
#include "src/gameplay/flows/shop_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "server/local_game_server.h"
#include "src/player/player_controller.h"
#include "src/services/offline_storefront.h"
#include "src/services/online_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/shop_screen.h"
#include "src/ui/widgets/cosmetic_item_card.h"
#include "tests/gameplay/main_test_support.h"
#include "tests/services/online_test_harness.h"

namespace zenvar::test {
namespace {

using engine::Json;

// Each test starts the online service, the interface and the shop's flow without the rest of the
// game, then calls the flow as the screen would and runs frames until its request has ended.
// Outcomes are compared between the storefront the screen holds, the wallet and loadout on the
// local server, and the loadouts the flow announced through profile_changed. The last test uses
// the whole game, to show that the home's buttons and the climber are connected to the flow.
constexpr const char* UNREACHABLE_SERVER = "http://127.0.0.1:9";

class ShopFlowTest : public ::testing::Test {
  protected:
    // The prices are chosen around the wallet of 150: skin_sunset at 120 can be bought and leaves
    // 30, while skin_void at 220 cannot. The default skin is owned and worn, so a loadout exists
    // before the first purchase.
    void SetUp() override {
        h_.paths = engine::Paths(h_.dir.path(), ZENVAR_SOURCE_DIR);
        game_.offer("UP", {"skin_default", "skin", 0, "FREE"});
        game_.offer("UP", {"skin_sunset", "skin", 120, "COIN"});
        game_.offer("UP", {"skin_void", "skin", 220, "COIN"});
        game_.grant("skin_default");
        game_.set_equipped("UP", "skin", "skin_default");
        game_.set_coins(150);
    }

    // The game's services, the interface and the shop's flow; signed in unless the server is
    // out of reach.
    void start(bool reachable = true) {
        if (!reachable) {
            // Has to be set before the service starts below; there is no sign-in on this road, as
            // it could not succeed.
            h_.settings.set("online/server_base_url", UNREACHABLE_SERVER);
        }
        // A test may call start() again after h_.stop(). The pointers then refer to the new
        // service, interface and flow, while the files in h_.dir and the server's state carry
        // over.
        online_ = &h_.start();
        if (reachable) {
            ASSERT_TRUE(h_.run(online_->ensure_identity()).ok);
        }
        GameUI::Config config;
        config.preferences_file = h_.dir.file("zenvar_preferences.cfg");
        config.has_display = false;
        ui_ = h_.tree->root()->make_child<GameUI>(config);
        ui_->set_viewport_size({720, 1280});
        flow_ = h_.tree->root()->make_child<ShopFlow>();
        flow_->connect({ui_, nullptr});
        // Each announced loadout is kept in order, so tests can check both what was announced and
        // how often.
        flow_->profile_changed.connect(
            [this](const Json& equipped, const Json&) { applied_.push_back(equipped); });
        h_.frame();
        ui_->screen_as<EventHomeScreen>()->show_home(0);
    }

    // An action only starts a request, so a test calls this before it reads the outcome. Checks
    // made before it see the shop still waiting.
    void settle() {
        EXPECT_TRUE(pump_until([this] { h_.frame(); }, [this] { return !flow_->is_in_flight(); }))
            << "the shop's request did not finish";
    }
    ShopScreen* shop() const { return ui_->screen_as<ShopScreen>(); }
    const CosmeticItemCard* card(const char* id) const {
        // A missing card is recorded as a failure but the null is still returned, so where the
        // card itself is in question a test asserts find_card first.
        const CosmeticItemCard* found = shop()->find_card(id);
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    // This is the balance the player sees, read from the screen's storefront. game_.coins() is the
    // server's side, and the two are compared separately.
    int64_t shown_balance() const {
        return engine::get_int(engine::get_object(shop()->last_storefront(), "wallet"), "balance");
    }

    OnlineHarness h_;
    // Built on h_.server, so it must stay declared after h_: members are initialised in the order
    // of their declaration and destroyed in reverse.
    LocalGameServer game_{h_.server};
    OnlineService* online_ = nullptr;
    GameUI* ui_ = nullptr;
    ShopFlow* flow_ = nullptr;
    std::vector<Json> applied_;
};

TEST_F(ShopFlowTest, BuyingThenEquippingShowsEachNewStorefrontAndDressesTheFigures) {
    start();
    flow_->open_cosmetics("shop");
    EXPECT_TRUE(ui_->is_screen_visible(ScreenId::Shop));
    // No frame has run yet: the screen opens at once with its actions off, and they come on with
    // the answer.
    EXPECT_EQ(shop()->status_label()->text(), ui_->t("SHOP_LOADING"));
    EXPECT_FALSE(shop()->actions_enabled());
    settle();
    EXPECT_TRUE(shop()->actions_enabled());
    EXPECT_EQ(shown_balance(), 150);
    EXPECT_EQ(card("skin_sunset")->action(), CosmeticCardAction::Buy);

    flow_->item_action("skin_sunset", ShopItemAction::Purchase);
    EXPECT_EQ(shop()->status_label()->text(), ui_->t("SERVER_TRANSACTION"));
    EXPECT_TRUE(card("skin_sunset")->action_button()->is_disabled());
    // A second tap while the purchase is on its way does nothing.
    flow_->item_action("skin_void", ShopItemAction::Purchase);
    settle();
    // One request for two taps. Had the second one gone out as well, skin_void would have been
    // asked for with only 30 coins left.
    EXPECT_EQ(h_.requests_to("POST", "/v1/shop/purchase").size(), 1u);
    EXPECT_EQ(game_.coins(), 30);
    EXPECT_EQ(shown_balance(), 30);
    EXPECT_EQ(card("skin_sunset")->status_label()->text(), ui_->t("OWNED"));
    // Opening the shop announced nothing, while the purchase did, although it only adds to what is
    // owned: the worn skin is still the default.
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_EQ(applied_.back()["skin"], "skin_default");

    flow_->open_cosmetics("customize");
    settle();
    EXPECT_TRUE(shop()->is_customize_view());
    ASSERT_EQ(card("skin_sunset")->action(), CosmeticCardAction::Equip);
    flow_->item_action("skin_sunset", ShopItemAction::Equip);
    settle();
    EXPECT_EQ(game_.equipped("UP", "skin"), "skin_sunset");
    EXPECT_EQ(card("skin_sunset")->status_label()->text(), ui_->t("EQUIPPED"));
    EXPECT_TRUE(shop()->is_customize_view()) << "the view stays the one opened";
    // Opening the customize view added no entry, so the second one comes from equipping.
    ASSERT_EQ(applied_.size(), 2u);
    EXPECT_EQ(applied_.back()["skin"], "skin_sunset");
}

TEST_F(ShopFlowTest, ARefusedPurchaseLeavesWalletLoadoutAndShopAsTheyWere) {
    // Lowered before start(), so that the first storefront already shows 100 coins against a price
    // of 220.
    game_.set_coins(100);
    start();
    flow_->open_cosmetics("shop");
    settle();
    const Json before = shop()->last_storefront();

    flow_->item_action("skin_void", ShopItemAction::Purchase);
    settle();
    EXPECT_EQ(shop()->status_label()->text(), ui_->error_text("insufficient_coins"));
    EXPECT_EQ(game_.coins(), 100);
    EXPECT_FALSE(game_.owns("skin_void"));
    EXPECT_EQ(game_.equipped("UP", "skin"), "skin_default");
    // The whole storefront is compared, so a refusal that changed a price, an owned mark or the
    // wallet on screen would be noticed.
    EXPECT_EQ(shop()->last_storefront(), before);
    EXPECT_FALSE(card("skin_void")->action_button()->is_disabled()) << "the shop stays usable";
    EXPECT_TRUE(applied_.empty());
}

TEST_F(ShopFlowTest, OutOfReachTheOfflineStorefrontShowsWithItsDefaultLoadout) {
    start(false);
    flow_->open_cosmetics("shop");
    // Checked before settle(): the offline storefront is on screen at once and does not wait for
    // the request to fail. The same check after settle() shows that the failure leaves it there.
    const Json offline = OfflineStorefront::default_loadout("UP");
    EXPECT_EQ(engine::get_object(shop()->last_storefront(), "equipped"), offline);
    EXPECT_EQ(shown_balance(), 0);
    settle();
    EXPECT_TRUE(ui_->is_screen_visible(ScreenId::Shop));
    EXPECT_FALSE(shop()->actions_enabled());
    EXPECT_FALSE(shop()->error_code().empty());
    EXPECT_EQ(shop()->status_label()->text(), ui_->t("SHOP_ONLINE_REQUIRED"));
    EXPECT_EQ(engine::get_object(shop()->last_storefront(), "equipped"), offline);
    // SetUp offers only three items on the server, so more than ten cards must come from the
    // offline catalog.
    EXPECT_GT(shop()->cards().size(), 10u);
    for (const CosmeticItemCard* c : shop()->cards()) {
        EXPECT_FALSE(c->is_actionable()) << engine::get_string(c->item(), "id");
    }
}

TEST_F(ShopFlowTest, OutOfReachTheLastStorefrontReceivedIsShownOverTheOfflineOne) {
    start();
    flow_->open_cosmetics("shop");
    settle();
    flow_->item_action("skin_sunset", ShopItemAction::Purchase);
    settle();
    ASSERT_EQ(shown_balance(), 30);

    // The next start finds the server up but its shop out of reach.
    LoopbackHttpServer::Reply closed;
    // Only the storefront's route is changed, so the sign-in that start() asserts still succeeds
    // on the second start.
    closed.kind = LoopbackHttpServer::Reply::Kind::Close;
    h_.server.route("GET", "/v1/shop", closed);
    h_.stop();
    start();
    flow_->open_cosmetics("customize");
    settle();
    // The offline storefront would show 0, so 30 can only be the balance saved by the first start.
    EXPECT_EQ(shown_balance(), 30);
    EXPECT_EQ(shop()->status_label()->text(), ui_->t("CUSTOMIZE_ONLINE_REQUIRED"));
    ASSERT_NE(shop()->find_card("skin_sunset"), nullptr) << "owned in the cached storefront";
    EXPECT_EQ(card("skin_sunset")->status_label()->text(), ui_->t("OWNED"));
}

// A reply that arrives after the player left the shop never brings the shop back; the loadout
// the server changed still reaches the figures.
TEST_F(ShopFlowTest, LateRepliesNeverReopenTheShop) {
    start();
    flow_->open_cosmetics("shop");
    // The player leaves while the storefront is still being fetched; the answer then comes in with
    // the home on screen.
    ui_->screen_as<EventHomeScreen>()->show_home(0);
    settle();
    EXPECT_FALSE(ui_->is_screen_visible(ScreenId::Shop));
    EXPECT_TRUE(ui_->is_screen_visible(ScreenId::Home));

    flow_->open_cosmetics("shop");
    settle();
    flow_->item_action("skin_sunset", ShopItemAction::Purchase);
    // Closed with no frame since the purchase was sent. Leaving does not cancel it: the server
    // still takes 120 of the 150 coins.
    flow_->close();
    ui_->screen_as<EventHomeScreen>()->show_home(0);
    settle();
    EXPECT_FALSE(ui_->is_screen_visible(ScreenId::Shop));
    EXPECT_EQ(game_.coins(), 30);
    ASSERT_EQ(applied_.size(), 1u) << "the purchase still dresses the figures";

    // With the shop closed the refresh must not open it; further down the same call with the shop
    // open must not close it.
    flow_->refresh_after_rewarded_cosmetic();
    settle();
    EXPECT_FALSE(ui_->is_screen_visible(ScreenId::Shop));

    flow_->open_cosmetics("shop");
    settle();
    flow_->refresh_after_rewarded_cosmetic();
    settle();
    EXPECT_TRUE(ui_->is_screen_visible(ScreenId::Shop));
    EXPECT_EQ(shown_balance(), 30);
}

// The event home's SHOP and CUSTOMIZE buttons open the cosmetics screen in their view, its back
// button returns to the event home, and a changed loadout dresses the climber for its next run.
class ShopWiringTest : public MainTest {};

TEST_F(ShopWiringTest, HomeButtonsOpenTheShopAndItsLoadoutDressesTheClimber) {
    start_game();
    ShopFlow* flow = main->flow<ShopFlow>();
    ASSERT_NE(flow, nullptr);
    main->show_home();
    GameUI* ui = main->game_ui();
    ui->screen_as<EventHomeScreen>()->customize_button()->pressed.emit();
    EXPECT_TRUE(ui->is_screen_visible(ScreenId::Shop));
    EXPECT_TRUE(ui->screen_as<ShopScreen>()->is_customize_view());
    ui->screen_as<ShopScreen>()->back_button()->pressed.emit();
    EXPECT_TRUE(ui->is_screen_visible(ScreenId::Home));
    EXPECT_FALSE(ui->is_screen_visible(ScreenId::Shop));

    frames(600);
    ui->screen_as<EventHomeScreen>()->shop_button()->pressed.emit();
    EXPECT_TRUE(ui->is_screen_visible(ScreenId::Shop));
    EXPECT_FALSE(ui->screen_as<ShopScreen>()->is_customize_view());

    // The loadout is announced by hand, without a purchase or the server, so this part tests only
    // the path from the flow's signal to the climber.
    const Json loadout = {{"skin", "skin_sunset"}, {"bodyColor", "#FF7A59"}};
    flow->profile_changed.emit(loadout, Json::object());
    EXPECT_EQ(climb()->player()->equipped_cosmetics()["skin"], "skin_sunset");
}

}  // namespace
}  // namespace zenvar::test
