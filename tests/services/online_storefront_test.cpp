/*
 * Checks which shop the player sees, and what is left on disk, after fetches, purchases, equips
 * and changes of account. The view is built from the packaged catalog and the last storefront
 * reply for the active event, and those replies are also kept in a cache file that a restart reads
 * back. Replies are filed per event and belong to one account, so several tests hold a reply back
 * while the event or the account changes. A balance of 0 in these tests means the offline
 * storefront, since each scripted storefront has another amount.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/file_io.h"
#include "engine/io/json_file.h"
#include "src/services/online_service.h"
#include "src/services/storefront_service.h"
#include "tests/services/online_test_harness.h"

namespace zenvar {
namespace {

using engine::Json;
using test::GameServerFixture;

// The catalog entry is thin on purpose, without price or other details, so a price seen in the
// view must come from the packaged catalog. sunset_owned sets the equipped skin and both flags of
// the entry together.
Json storefront_reply(const char* mode, int64_t balance, bool sunset_owned) {
    return Json{{"modeCode", mode},
                {"wallet", {{"balance", balance}, {"lifetimeEarned", 900}}},
                {"equipped", {{"skin", sunset_owned ? "skin_sunset" : "skin_default"}}},
                {"inventory", {"skin_default"}},
                {"rewards", {{"worldKingActive", false}}},
                {"catalog",
                 {{{"id", "skin_sunset"}, {"owned", sunset_owned}, {"equipped", sunset_owned}}}}};
}

// The storefront must have a catalog list. The first match is returned as a copy, and an id that
// is not listed gives JSON null.
Json find_item(const Json& storefront, std::string_view id) {
    for (const Json& item : storefront["catalog"]) {
        if (item["id"] == id) {
            return item;
        }
    }
    return nullptr;
}

// The service with the packaged catalog, signed in, UP active.
class OnlineStorefrontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the service starts, so that it finds the packaged catalog in the source tree
        // while its user files stay in the temporary folder.
        h_.paths = engine::Paths(h_.dir.path(), ZENVAR_SOURCE_DIR);
        h_.route_identity();
    }
    // Registers first and then forgets that request, so a test counts from zero: waiting for a
    // request count of 1 means the test's own call has arrived. EXPECT is used because the ASSERT
    // macros need a function that returns void.
    OnlineService& start() {
        OnlineService& online = h_.start();
        EXPECT_TRUE(h_.run(online.ensure_identity()).ok);
        h_.server.clear_requests();
        return online;
    }
    // Read from disk on each call, so two calls can be compared as before and after.
    Json cache_file() const {
        return engine::read_json_file(h_.user_file(StorefrontService::CACHE_FILE)).value;
    }

    test::OnlineHarness h_;
};

TEST_F(OnlineStorefrontTest, BeforeAnyReplyTheShopShowsTheOfflineStorefront) {
    OnlineService& online = start();
    const Json view = online.shop().get_cached_storefront();
    EXPECT_EQ(view["modeCode"], "UP");
    // The number of items depends on the active event: 45 for UP and 38 for SPRINT, without any
    // request to the shop.
    EXPECT_EQ(view["catalog"].size(), 45u);
    EXPECT_EQ(find_item(view, "skin_default")["equipped"], true);
    online.set_active_mode("SPRINT");
    EXPECT_EQ(online.shop().get_cached_storefront()["catalog"].size(), 38u);
}

TEST_F(OnlineStorefrontTest, APurchaseIsShownCachedAndKeptAcrossARestart) {
    OnlineService& online = start();
    h_.server.route("POST", "/v1/shop/purchase",
                    GameServerFixture::json_value(200, storefront_reply("UP", 80, true)));
    const Response bought = h_.run(online.shop().purchase_cosmetic("skin_sunset"));
    ASSERT_TRUE(bought.ok);
    EXPECT_EQ(bought.data["wallet"]["balance"], 80);

    const Json view = online.shop().get_cached_storefront();
    EXPECT_EQ(view["wallet"]["balance"], 80);
    EXPECT_EQ(find_item(view, "skin_sunset")["owned"], true);
    // The reply had no price. 120 is filled in from the packaged catalog, while balance and
    // ownership follow the reply.
    EXPECT_EQ(find_item(view, "skin_sunset")["priceCoin"], 120);
    // The cache keeps the reply exactly as received. The merged view is not what gets stored.
    EXPECT_EQ(cache_file()["storefrontsByMode"]["UP"], storefront_reply("UP", 80, true));

    OnlineService& restarted = h_.restart();
    EXPECT_EQ(restarted.shop().get_cached_storefront()["wallet"]["balance"], 80);
}

TEST_F(OnlineStorefrontTest, RefusedAndFailedPurchasesChangeNothing) {
    OnlineService& online = start();
    h_.server.route("GET", "/v1/shop",
                    GameServerFixture::json_value(200, storefront_reply("UP", 300, false)));
    ASSERT_TRUE(h_.run(online.shop().fetch_storefront()).ok);
    // The successful fetch gives the cache a known content with balance 300, so an unwanted write
    // by one of the calls below would show.
    const Json before = cache_file();

    h_.server.route("POST", "/v1/shop/purchase",
                    GameServerFixture::error(409, "insufficient_coins"));
    const Response refused = h_.run(online.shop().purchase_cosmetic("skin_void"));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.error, "insufficient_coins");
    EXPECT_TRUE(refused.is_refusal());

    h_.server.route("POST", "/v1/shop/purchase", GameServerFixture::close_without_reply());
    const Response unreachable = h_.run(online.shop().purchase_cosmetic("skin_void"));
    EXPECT_TRUE(unreachable.is_temporary_failure());
    // Searching backwards from position 0 can match at the start alone, so this tests for the
    // prefix "transport_".
    EXPECT_EQ(unreachable.error.rfind("transport_", 0), 0u) << unreachable.error;

    h_.server.route("POST", "/v1/cosmetics/equip", GameServerFixture::error(503, "busy"));
    EXPECT_TRUE(h_.run(online.shop().equip_cosmetic("skin_void")).is_temporary_failure());

    // An accepted reply without a catalog is not a storefront.
    h_.server.route("POST", "/v1/cosmetics/equip",
                    GameServerFixture::json_value(200, Json{{"wallet", {{"balance", 1}}}}));
    // The call itself counts as successful, but the reply must not replace the storefront;
    // otherwise the balance below would be 1 and not 300.
    EXPECT_TRUE(h_.run(online.shop().equip_cosmetic("skin_void")).ok);

    EXPECT_EQ(cache_file(), before);
    EXPECT_EQ(online.shop().get_cached_storefront()["wallet"]["balance"], 300);
}

TEST_F(OnlineStorefrontTest, AReplyIsFiledUnderTheEventItWasAskedFor) {
    OnlineService& online = start();
    online.set_active_mode("DODGE");
    // The reply names no event, so it can be filed by nothing but the event of the request. An
    // empty catalog list is still a storefront, in contrast to a reply with no catalog at all.
    h_.server.route("GET", "/v1/shop",
                    GameServerFixture::hold(GameServerFixture::json_value(
                        200, Json{{"wallet", {{"balance", 55}}}, {"catalog", Json::array()}})));
    std::optional<Response> out;
    h_.tree->spawn(engine::task_from(
        [&]() -> engine::Task<void> { out = co_await online.shop().fetch_storefront(); }));
    ASSERT_TRUE(
        test::pump_until([&] { h_.frame(); }, [&] { return h_.server.request_count() == 1; }));
    // The switch happens while the reply is held. Filing it under the event active on arrival
    // would give UP the balance 55.
    online.set_active_mode("UP");
    h_.server.release_held();
    ASSERT_TRUE(test::pump_until([&] { h_.frame(); }, [&] { return out.has_value(); }));
    ASSERT_TRUE(out->ok);
    EXPECT_EQ(h_.server.requests().front().target, "/v1/shop?mode=DODGE");
    EXPECT_EQ(online.shop().get_cached_storefront()["wallet"]["balance"], 0);
    online.set_active_mode("DODGE");
    EXPECT_EQ(online.shop().get_cached_storefront()["wallet"]["balance"], 55);

    // An equip reply names its own event.
    online.set_active_mode("UP");
    h_.server.route("POST", "/v1/cosmetics/equip",
                    GameServerFixture::json_value(200, storefront_reply("SKI_JUMP", 7, false)));
    ASSERT_TRUE(h_.run(online.shop().equip_cosmetic("ski_jump_skis_carbon")).ok);
    // UP is active, yet the reply names SKI_JUMP and is filed there, so the view of UP stays at 0.
    EXPECT_TRUE(cache_file()["storefrontsByMode"].contains("SKI_JUMP"));
    EXPECT_EQ(online.shop().get_cached_storefront()["wallet"]["balance"], 0);
}

TEST_F(OnlineStorefrontTest, AnotherAccountShowsTheOfflineStorefrontUntilItsFirstFetch) {
    OnlineService& online = start();
    h_.server.route("GET", "/v1/shop",
                    GameServerFixture::json_value(200, storefront_reply("UP", 300, true)));
    ASSERT_TRUE(h_.run(online.shop().fetch_storefront()).ok);
    // Must clear the copy in memory as well as the file: the view falls back to 0 at once, without
    // a restart.
    online.forget_account_caches();
    EXPECT_EQ(online.shop().get_cached_storefront()["wallet"]["balance"], 0);
    EXPECT_EQ(find_item(online.shop().get_cached_storefront(), "skin_sunset")["owned"], false);
    EXPECT_FALSE(engine::file_exists(h_.user_file(StorefrontService::CACHE_FILE)));
}

// Token and secret are derived from the user id, so two accounts never share credentials in a
// test.
Json identity_reply(const char* user_id, const char* role) {
    return Json{{"userId", user_id},
                {"accessToken", std::string(user_id) + "-token"},
                {"deviceSecret", std::string(user_id) + "-secret"},
                {"profile", {{"nickname", user_id}, {"accountRole", role}}}};
}

// The rows run in order and build on each other. The claim adds the official account, the next two
// rows switch away from it and back, and the link brings in a third. Each row restarts the service
// at its end, so the switches also rely on identities that were stored.
TEST_F(OnlineStorefrontTest, EveryChangeOfAccountDeletesTheCachedStorefrontsAlsoAcrossARestart) {
    start();
    h_.server.route("GET", "/v1/shop",
                    GameServerFixture::json_value(200, storefront_reply("UP", 300, true)));
    h_.server.route(
        "POST", "/v1/auth/official/claim",
        GameServerFixture::json_value(200, identity_reply("official-user", "OFFICIAL")));
    h_.server.route("POST", "/v1/account/google/link",
                    GameServerFixture::json_value(200, identity_reply("google-user", "PLAYER")));
    struct Change {
        const char* name;
        // Takes the service as an argument because the table is built once, while each row works
        // on the service left by the restart before it.
        std::function<engine::Task<Response>(OnlineService&)> call;
        const char* user_id;
    };
    const std::vector<Change> table = {
        {"official claim",
         [](OnlineService& o) {
             return o.accounts().claim_official_account("ABCDE-FGHIJ-KLMNO-PQ");
         },
         "official-user"},
        {"switch to the own account",
         [](OnlineService& o) { return o.accounts().switch_identity("PLAYER"); }, "user-1"},
        {"switch to the official account",
         [](OnlineService& o) { return o.accounts().switch_identity("OFFICIAL"); },
         "official-user"},
        {"google link",
         [](OnlineService& o) {
             return o.accounts().complete_google_identity_link("id-token", "nonce-1");
         },
         "google-user"},
    };
    for (const Change& row : table) {
        SCOPED_TRACE(row.name);
        // Fetched anew for each row, since the previous row ended with a restart.
        OnlineService& online = *h_.online;
        // The shop answers 300 for whichever account asks, so a balance of 0 after the change can
        // come from the deleted cache alone.
        ASSERT_TRUE(h_.run(online.shop().fetch_storefront()).ok);
        ASSERT_EQ(online.shop().get_cached_storefront()["wallet"]["balance"], 300);
        ASSERT_TRUE(h_.run(row.call(online)).ok);
        EXPECT_EQ(online.user_id(), row.user_id);
        EXPECT_FALSE(engine::file_exists(h_.user_file(StorefrontService::CACHE_FILE)));
        EXPECT_EQ(online.shop().get_cached_storefront()["wallet"]["balance"], 0);
        // A check after a restart finds storefronts that were dropped from memory but left on
        // disk.
        EXPECT_EQ(h_.restart().shop().get_cached_storefront()["wallet"]["balance"], 0);
    }
}

// The fetch starts under the first account and its reply arrives after the claim. Keeping it would
// show the new account a balance of 300 that is not its own.
TEST_F(OnlineStorefrontTest, AStorefrontReplyForTheAccountLeftBehindIsNotKept) {
    OnlineService& online = start();
    h_.server.route("GET", "/v1/shop",
                    GameServerFixture::hold(
                        GameServerFixture::json_value(200, storefront_reply("UP", 300, true))));
    h_.server.route(
        "POST", "/v1/auth/official/claim",
        GameServerFixture::json_value(200, identity_reply("official-user", "OFFICIAL")));
    std::optional<Response> out;
    h_.tree->spawn(engine::task_from(
        [&]() -> engine::Task<void> { out = co_await online.shop().fetch_storefront(); }));
    ASSERT_TRUE(
        test::pump_until([&] { h_.frame(); }, [&] { return h_.server.request_count() == 1; }));
    // The claim has to finish before the held reply is released, or the reply would still belong
    // to the current account.
    ASSERT_TRUE(h_.run(online.accounts().claim_official_account("ABCDE-FGHIJ-KLMNO-PQ")).ok);
    h_.server.release_held();
    ASSERT_TRUE(test::pump_until([&] { h_.frame(); }, [&] { return out.has_value(); }));
    // The caller still gets its successful response; what is left out is the filing of it, in
    // memory and on disk.
    ASSERT_TRUE(out->ok);

    EXPECT_EQ(online.shop().get_cached_storefront()["wallet"]["balance"], 0);
    EXPECT_FALSE(engine::file_exists(h_.user_file(StorefrontService::CACHE_FILE)));
    EXPECT_EQ(h_.restart().shop().get_cached_storefront()["wallet"]["balance"], 0);
}

}  // namespace
}  // namespace zenvar
