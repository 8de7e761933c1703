// Whole player flows through OnlineService against the local game server, which remembers the
// player's coins, cosmetics, mails and attendance between requests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "src/services/online_service.h"
#include "server/local_game_server.h"
#include "tests/services/online_test_harness.h"

namespace zenvar {
namespace {

using engine::Json;
using test::LocalGameServer;

// Walks the catalog array and returns a copy of the first entry with this id. An absent id gives
// null, so it shows up in the caller's comparison and not here.
Json find_item(const Json& storefront, std::string_view id) {
    for (const Json& item : storefront["catalog"]) {
        if (item["id"] == id) {
            return item;
        }
    }
    return nullptr;
}

// The service with the packaged catalog, signed in, UP active, facing a server whose UP shop
// offers two coin skins and a premium one next to the owned and equipped starter skin, and
// whose DODGE shop offers one coin skin next to its starter.
class OnlineFlowsTest : public ::testing::Test {
  protected:
    // Each starter gets an offer, a grant and an equipped entry, one call for each kind of server
    // state, all before start(). A failed ASSERT in SetUp makes GoogleTest skip the test body, so
    // no test runs on an unregistered service.
    void SetUp() override {
        h_.paths = engine::Paths(h_.dir.path(), ZENVAR_SOURCE_DIR);
        game_.offer("UP", {"skin_default", "skin", 0, "FREE"});
        game_.offer("UP", {"skin_sunset", "skin", 120, "COIN"});
        game_.offer("UP", {"skin_void", "skin", 220, "COIN"});
        game_.offer("UP", {"skin_premium_aurora", "skin", 0, "PREMIUM"});
        game_.offer("DODGE", {"dodge_skin_standard", "skin", 0, "FREE"});
        game_.offer("DODGE", {"dodge_skin_stealth", "skin", 140, "COIN"});
        game_.grant("skin_default");
        game_.grant("dodge_skin_standard");
        game_.set_equipped("UP", "skin", "skin_default");
        game_.set_equipped("DODGE", "skin", "dodge_skin_standard");
        online_ = &h_.start();
        ASSERT_TRUE(h_.run(online_->ensure_identity()).ok);
    }
    OnlineService& online() { return *online_; }
    // Asks the server, not the cache. The check is an EXPECT because GoogleTest's ASSERT macros do
    // not compile in a function that returns a value.
    Json storefront() {
        const Response reply = h_.run(online().shop().fetch_storefront());
        EXPECT_TRUE(reply.ok) << reply.error;
        return reply.data;
    }
    // Reads the balance through the home state instead of the shop, so a test can check that both
    // report the same wallet.
    int64_t home_coins() {
        const Response reply = h_.run(online().live_ops().fetch_home_state());
        EXPECT_TRUE(reply.ok) << reply.error;
        return reply.data["coinBalance"]["balance"].get<int64_t>();
    }

    // Declared before game_, whose initializer takes h_.server: members are built in declaration
    // order and destroyed in reverse.
    test::OnlineHarness h_;
    LocalGameServer game_{h_.server};
    // Borrowed from the harness. A test that restarts the service has to point it at the new one
    // before it uses online() or the helpers again.
    OnlineService* online_ = nullptr;
};

TEST_F(OnlineFlowsTest, ABoughtSkinIsOwnedPaidForAndOnceEquippedShownInTheNextStorefront) {
    game_.set_coins(300);
    EXPECT_EQ(find_item(storefront(), "skin_sunset")["owned"], false);

    const Response bought = h_.run(online().shop().purchase_cosmetic("skin_sunset"));
    ASSERT_TRUE(bought.ok) << bought.error;
    // 300 coins less the price of 120 leave 180. The purchase reply is a storefront of its own,
    // with wallet and catalog, and buying does not equip.
    EXPECT_EQ(bought.data["wallet"]["balance"], 180);
    EXPECT_EQ(find_item(bought.data, "skin_sunset")["owned"], true);
    EXPECT_EQ(find_item(bought.data, "skin_sunset")["equipped"], false);
    EXPECT_EQ(game_.coins(), 180);

    const Response worn = h_.run(online().shop().equip_cosmetic("skin_sunset"));
    ASSERT_TRUE(worn.ok) << worn.error;
    EXPECT_EQ(game_.equipped("UP", "skin"), "skin_sunset");

    const Json next = storefront();
    EXPECT_EQ(next["wallet"]["balance"], 180);
    EXPECT_EQ(next["equipped"]["skin"], "skin_sunset");
    EXPECT_EQ(find_item(next, "skin_sunset")["equipped"], true);
    EXPECT_EQ(find_item(next, "skin_default")["equipped"], false);

    // The shop's instant view and the home state tell the same, also after a restart.
    const Json cached = h_.restart().shop().get_cached_storefront();
    // The restarted service has not been asked to fetch a storefront yet, so these values come
    // from what was kept before the restart.
    EXPECT_EQ(cached["wallet"]["balance"], 180);
    EXPECT_EQ(find_item(cached, "skin_sunset")["owned"], true);
    EXPECT_EQ(find_item(cached, "skin_sunset")["equipped"], true);
    EXPECT_EQ(find_item(cached, "skin_default")["equipped"], false);
    // restart() replaced the service, and home_coins() goes through online_, so the pointer is
    // renewed first. That fetch also fills last_home_state(), which the check after it reads.
    online_ = h_.online;
    EXPECT_EQ(home_coins(), 180);
    EXPECT_EQ(online().last_home_state()["profile"]["cosmetics"]["skin"], "skin_sunset");
}

TEST_F(OnlineFlowsTest, RefusedPurchasesAndEquipsChangeNeitherWalletNorLoadout) {
    struct Case {
        const char* name;
        // True sends the id to purchase_cosmetic(), false to equip_cosmetic().
        bool purchase;
        const char* cosmetic_id;
        int status;
        const char* error;
    };
    // UP is the active event in each case. skin_void costs 220 against 100 coins, and since that
    // purchase fails it is still unowned when the third case tries to wear it. dodge_skin_standard
    // is owned and yet not found, because it belongs to the DODGE shop.
    const Case cases[] = {
        {"too few coins", true, "skin_void", 409, "insufficient_coins"},
        {"an item not for sale", true, "skin_premium_aurora", 400, "cosmetic_not_purchasable"},
        {"an unowned item", false, "skin_void", 403, "cosmetic_not_owned"},
        {"another event's item", false, "dodge_skin_standard", 404, "cosmetic_not_found"},
    };
    game_.set_coins(100);
    // Both views are captured whole, so a change in any field is noticed after the refusals, not
    // just one in the balance or the skin.
    const Json before = storefront();
    const Json cached_before = online().shop().get_cached_storefront();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Response reply = h_.run(c.purchase ? online().shop().purchase_cosmetic(c.cosmetic_id)
                                                 : online().shop().equip_cosmetic(c.cosmetic_id));
        EXPECT_FALSE(reply.ok);
        EXPECT_TRUE(reply.is_refusal());
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.error, c.error);
    }
    EXPECT_EQ(game_.coins(), 100);
    EXPECT_FALSE(game_.owns("skin_void"));
    EXPECT_EQ(storefront(), before);
    EXPECT_EQ(online().shop().get_cached_storefront(), cached_before);
}

TEST_F(OnlineFlowsTest, EachEventKeepsItsOwnLoadoutWhileTheWalletIsShared) {
    game_.set_coins(300);
    // The shop calls below name no event; the active mode decides whose catalog and loadout they
    // work on.
    online().set_active_mode("DODGE");
    ASSERT_TRUE(h_.run(online().shop().purchase_cosmetic("dodge_skin_stealth")).ok);
    ASSERT_TRUE(h_.run(online().shop().equip_cosmetic("dodge_skin_stealth")).ok);
    EXPECT_EQ(online().shop().get_cached_storefront()["equipped"]["skin"], "dodge_skin_stealth");

    online().set_active_mode("UP");
    const Json up = storefront();
    EXPECT_EQ(up["equipped"]["skin"], "skin_default");
    EXPECT_EQ(up["wallet"]["balance"], 160);
    // The cached view follows the active mode. Back in DODGE no fetch is made, and its view still
    // shows the stealth skin, so fetching UP did not overwrite it. Both events report 160 coins,
    // which is 300 less 140.
    EXPECT_EQ(online().shop().get_cached_storefront()["equipped"]["skin"], "skin_default");
    online().set_active_mode("DODGE");
    EXPECT_EQ(online().shop().get_cached_storefront()["equipped"]["skin"], "dodge_skin_stealth");
    EXPECT_EQ(online().shop().get_cached_storefront()["wallet"]["balance"], 160);
}

TEST_F(OnlineFlowsTest, AMailClaimedTwiceGrantsItsRewardOnce) {
    game_.add_mail("mail-coins", 50);
    game_.add_mail("mail-skin", 0, "skin_void");

    const Response first = h_.run(online().live_ops().claim_reward_mail("mail-coins"));
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.data["reward"]["kind"], "COIN");
    EXPECT_EQ(first.data["reward"]["coin"], 50);
    // The same id once more: the mail now counts as not found, and the balance stays at 50 instead
    // of reaching 100.
    const Response second = h_.run(online().live_ops().claim_reward_mail("mail-coins"));
    EXPECT_FALSE(second.ok);
    EXPECT_TRUE(second.is_refusal());
    EXPECT_EQ(second.error, "mail_not_found");
    EXPECT_EQ(game_.coins(), 50);
    EXPECT_EQ(home_coins(), 50);

    // A cosmetic mail makes the item the player's own, once: it can be worn, not bought.
    ASSERT_TRUE(h_.run(online().live_ops().claim_reward_mail("mail-skin")).ok);
    EXPECT_EQ(h_.run(online().live_ops().claim_reward_mail("mail-skin")).error, "mail_not_found");
    EXPECT_TRUE(h_.run(online().shop().equip_cosmetic("skin_void")).ok);
    // The player has 50 coins and the skin costs 220, so this error also shows that ownership is
    // judged before the balance.
    EXPECT_EQ(h_.run(online().shop().purchase_cosmetic("skin_void")).error,
              "cosmetic_already_owned");

    const Response news = h_.run(online().live_ops().fetch_live_operations());
    ASSERT_TRUE(news.ok) << news.error;
    EXPECT_EQ(news.data["mailbox"]["unclaimedCount"], 0);
    for (const Json& mail : news.data["mailbox"]["items"]) {
        EXPECT_EQ(mail["claimed"], true) << mail["id"];
    }
}

TEST_F(OnlineFlowsTest, AttendanceIsClaimedOncePerServerDay) {
    // One amount per attendance day: the first claim pays 10, the second 20, and the third would
    // pay 30.
    game_.set_attendance_coins({10, 20, 30});
    game_.set_server_date("2027-01-04");

    const Response first = h_.run(online().live_ops().claim_attendance());
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.data["reward"]["coin"], 10);
    EXPECT_EQ(first.data["attendance"]["claimedToday"], true);
    EXPECT_EQ(first.data["attendance"]["days"][0]["claimed"], true);

    const Response again = h_.run(online().live_ops().claim_attendance());
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.error, "attendance_already_claimed");
    EXPECT_EQ(game_.coins(), 10);

    // Moving the server's date is enough to open the next day. The claim pays for days[1], the
    // wallet grows from 10 to 30, and days[2] stays open.
    game_.set_server_date("2027-01-05");
    const Response next_day = h_.run(online().live_ops().claim_attendance());
    ASSERT_TRUE(next_day.ok) << next_day.error;
    EXPECT_EQ(next_day.data["reward"]["coin"], 20);
    EXPECT_EQ(next_day.data["attendance"]["days"][1]["claimed"], true);
    EXPECT_EQ(next_day.data["attendance"]["days"][2]["claimed"], false);
    EXPECT_EQ(home_coins(), 30);

    const Response news = h_.run(online().live_ops().fetch_live_operations());
    ASSERT_TRUE(news.ok) << news.error;
    EXPECT_EQ(news.data["attendance"]["serverDate"], "2027-01-05");
    EXPECT_EQ(news.data["attendance"]["claimable"], false);
}

}  // namespace
}  // namespace zenvar
