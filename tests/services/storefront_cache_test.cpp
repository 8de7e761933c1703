/*
 * Checks how storefronts received from the server are kept per account and event, written to a
 * cache file and merged with the offline storefront when shown. The remember calls fill memory and
 * save the file, a load fills memory from the file, and get_cached_storefront builds the view from
 * memory. What the cache cannot supply, or holds for another account, falls back to the offline
 * storefront built from the catalog. Each test has its own temporary folder and collects log
 * messages, so file content and warnings can be checked together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file_io.h"
#include "engine/io/json_file.h"
#include "src/services/cosmetic_catalog.h"
#include "src/services/storefront_service.h"
#include "tests/engine/io/temp_dir.h"

namespace zenvar {
namespace {

using engine::Json;

constexpr std::string_view ACCOUNT = "user-1";

// Loads the real catalog from the source tree, so the item counts and prices expected in the tests
// follow that file and change with it.
class StorefrontCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(catalog_
                        .load_file(std::string(ZENVAR_SOURCE_DIR) + "/" +
                                   std::string(CosmeticCatalog::CATALOG_PATH))
                        .ok);
        // The sink captures this fixture, while the logger is a shared instance that outlives it.
        // TearDown must therefore remove the sink, or a later message would be written into a
        // destroyed vector.
        engine::Logger::instance().set_sink(
            [this](engine::LogLevel, std::string_view m) { logs_.emplace_back(m); });
    }
    void TearDown() override { engine::Logger::instance().set_sink({}); }

    std::string cache_path() const { return dir_.file(std::string(StorefrontService::CACHE_FILE)); }
    // Each call gives a service with the same file but its own memory, which is how the tests
    // imitate a restart.
    StorefrontService make() const { return StorefrontService(cache_path(), catalog_); }
    void write_cache(const std::string& text) const {
        // Binary mode keeps the bytes as given, so a test can later compare the file with this
        // text. The temporary stream closes at the end of the statement, before any service reads
        // the file.
        std::ofstream(cache_path(), std::ios::binary) << text;
    }
    static Json find_item(const Json& storefront, std::string_view id) {
        for (const Json& item : storefront["catalog"]) {
            if (item["id"] == id) {
                return item;
            }
        }
        // Becomes a JSON null, so a test can compare the result with nullptr to show that the item
        // is absent.
        return nullptr;
    }
    // A server storefront of UP: sunset owned and equipped at another price, no void, one item
    // the client does not know.
    static Json server_storefront(const char* mode) {
        // The last catalog entry is a plain string on purpose: merging has to skip entries that
        // are not objects.
        return Json{
            {"modeCode", mode},
            {"wallet", {{"balance", 740}, {"lifetimeEarned", 900}}},
            {"equipped", {{"skin", "skin_sunset"}}},
            {"inventory", {"skin_default", "skin_sunset"}},
            {"rewards", {{"worldKingActive", true}}},
            {"catalog",
             {{{"id", "skin_sunset"}, {"owned", true}, {"equipped", true}, {"priceCoin", 5}},
              {{"id", "skin_default"}, {"equipped", false}},
              {{"id", "skin_server_only"}, {"owned", true}, {"category", "skin"}},
              "not an item"}}};
    }

    engine::test::TempDir dir_;
    CosmeticCatalog catalog_;
    std::vector<std::string> logs_;
};

// For UP the offline catalog decides which items exist and what they cost; the cache contributes
// only their owned and equipped flags, along with wallet, equipped, inventory and rewards.
TEST_F(StorefrontCacheTest, CachedViewOfAReleasedEventKeepsOfflineItemsWithCachedFlags) {
    StorefrontService store = make();
    store.remember_fetched_storefront(ACCOUNT, "UP", server_storefront("UP"));
    const Json view = store.get_cached_storefront(ACCOUNT, "UP");

    const Json sunset = find_item(view, "skin_sunset");
    EXPECT_EQ(sunset["owned"], true);
    EXPECT_EQ(sunset["equipped"], true);
    // The server's price of 5 is ignored in favour of the offline 120.
    EXPECT_EQ(sunset["priceCoin"], 120);
    const Json standard = find_item(view, "skin_default");
    EXPECT_EQ(standard["owned"], true);  // the cached item carries no owned flag
    EXPECT_EQ(standard["equipped"], false);
    const Json void_skin = find_item(view, "skin_void");
    // The cached catalog does not list this item, so it is shown as neither owned nor equipped.
    EXPECT_EQ(void_skin["owned"], false);
    EXPECT_EQ(void_skin["equipped"], false);
    EXPECT_EQ(find_item(view, "skin_server_only"), nullptr);
    // The count is that of the offline list; the item known only to the server adds nothing.
    EXPECT_EQ(view["catalog"].size(), 45u);
    EXPECT_EQ(view["wallet"]["balance"], 740);
    EXPECT_EQ(view["equipped"], (Json{{"skin", "skin_sunset"}}));
    EXPECT_EQ(view["inventory"], Json::array({"skin_default", "skin_sunset"}));
    EXPECT_EQ(view["rewards"]["worldKingActive"], true);
}

// Unlike UP, SPRINT takes over cached items that its offline list lacks. The 38 offline items keep
// indexes 0 to 37 and three server items follow in their order, making 41; the string entry is
// dropped.
TEST_F(StorefrontCacheTest, SprintAppendsTheItemsOnlyTheServerHad) {
    StorefrontService store = make();
    store.remember_fetched_storefront(ACCOUNT, "SPRINT", server_storefront("SPRINT"));
    const Json view = store.get_cached_storefront(ACCOUNT, "SPRINT");
    ASSERT_EQ(view["catalog"].size(), 41u);
    EXPECT_EQ(view["catalog"][38]["id"], "skin_sunset");
    // An appended item has no offline counterpart, so it keeps the server's price.
    EXPECT_EQ(view["catalog"][38]["priceCoin"], 5);
    EXPECT_EQ(view["catalog"][39]["id"], "skin_default");
    EXPECT_EQ(view["catalog"][40]["id"], "skin_server_only");
    EXPECT_EQ(find_item(view, "sprint_skin_standard")["owned"], true);
}

// A catalog of the wrong type is treated like an absent one, and keys the reply never had, such as
// wallet, keep their offline value.
TEST_F(StorefrontCacheTest, MissingCachedKeysKeepTheOfflineValues) {
    StorefrontService store = make();
    store.remember_fetched_storefront(ACCOUNT, "UP",
                                      Json{{"modeCode", "UP"}, {"catalog", "broken"}});
    const Json view = store.get_cached_storefront(ACCOUNT, "UP");
    EXPECT_EQ(view["wallet"]["balance"], 0);
    EXPECT_EQ(view["equipped"]["skin"], "skin_default");
    EXPECT_EQ(view["catalog"].size(), 45u);
}

TEST_F(StorefrontCacheTest, PurchaseAndEquipRepliesAreKeptOnlyWithACatalog) {
    StorefrontService store = make();
    // Each of the two calls fails one condition: this reply has no catalog, the next has one but
    // comes with false. Neither may reach memory or create the file.
    store.remember_storefront_response(ACCOUNT, "UP", true, Json{{"wallet", {{"balance", 5}}}});
    store.remember_storefront_response(ACCOUNT, "UP", false, server_storefront("UP"));
    EXPECT_TRUE(store.storefronts_by_mode().empty());
    EXPECT_FALSE(engine::file_exists(cache_path()));

    // The reply's own event wins over the request's.
    store.remember_storefront_response(ACCOUNT, "UP", true, server_storefront("SKI_JUMP"));
    EXPECT_TRUE(store.storefronts_by_mode().contains("SKI_JUMP"));
    EXPECT_FALSE(store.storefronts_by_mode().contains("UP"));
    // Without a modeCode in the reply, the event of the request is the key it is stored under.
    Json unnamed = server_storefront("UP");
    unnamed.erase("modeCode");
    store.remember_storefront_response(ACCOUNT, "DODGE", true, unnamed);
    EXPECT_TRUE(store.storefronts_by_mode().contains("DODGE"));
    // The last storefront is the reply as received, without the offline merge and without an event
    // name filled in.
    EXPECT_EQ(store.last_storefront(), unnamed);

    // A fetch is kept whatever it holds; a non-object body counts as no cache.
    store.remember_fetched_storefront(ACCOUNT, "SKI_JUMP", Json{{"modeCode", "SKI_JUMP"}});
    EXPECT_EQ(store.storefronts_by_mode()["SKI_JUMP"], (Json{{"modeCode", "SKI_JUMP"}}));
    store.remember_fetched_storefront(ACCOUNT, "DODGE", Json::array());
    EXPECT_EQ(store.get_cached_storefront(ACCOUNT, "DODGE"),
              OfflineStorefront(catalog_).build("DODGE"));
}

TEST_F(StorefrontCacheTest, TheCacheFileSurvivesARestart) {
    {
        StorefrontService store = make();
        store.remember_fetched_storefront(ACCOUNT, "DODGE", server_storefront("DODGE"));
        store.remember_fetched_storefront(ACCOUNT, "UP", server_storefront("UP"));
    }
    const engine::JsonReadResult file = engine::read_json_file(cache_path());
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.value["version"], 2);
    EXPECT_EQ(file.value["userId"], "user-1");
    // The file holds the server's reply unchanged, unknown items and odd entries included. Merging
    // happens on reading, so a later catalog can still apply to an old cache.
    EXPECT_EQ(file.value["storefrontsByMode"]["DODGE"], server_storefront("DODGE"));

    StorefrontService restarted = make();
    restarted.load_storefront_cache(ACCOUNT);
    // After a load the last storefront is the UP entry of the file.
    EXPECT_EQ(restarted.last_storefront(), server_storefront("UP"));
    EXPECT_EQ(restarted.get_cached_storefront(ACCOUNT, "DODGE")["wallet"]["balance"], 740);
}

TEST_F(StorefrontCacheTest, AFileWithOnlyADodgeEntryLeavesTheLastStorefrontEmpty) {
    // The UP entry is not an object and is dropped alone; the valid DODGE entry beside it still
    // loads.
    write_cache(R"({"version":2,"userId":"user-1","storefrontsByMode":{"DODGE":{"modeCode":"DODGE",
        "wallet":{"balance":12}},"UP":"not an object"}})");
    StorefrontService store = make();
    store.load_storefront_cache(ACCOUNT);
    // A load does not fall back to DODGE for the last storefront, although remembering a DODGE
    // reply does set it.
    EXPECT_TRUE(store.last_storefront().empty());
    EXPECT_FALSE(store.storefronts_by_mode().contains("UP"));
    EXPECT_EQ(store.get_cached_storefront(ACCOUNT, "DODGE")["wallet"]["balance"], 12);
    EXPECT_EQ(store.get_cached_storefront(ACCOUNT, "UP")["wallet"]["balance"], 0);
}

// The storefront text is valid in the rows that use it, so only the account decides there. A file
// counts only if its userId is text, not empty, and equal to the account asked for.
TEST_F(StorefrontCacheTest, AFileOfAnotherAccountOrOfNoneLoadsNothing) {
    struct File {
        const char* name;
        std::string text;
        std::string_view account;
    };
    const std::string storefronts = R"("storefrontsByMode":{"UP":{"wallet":{"balance":33}}})";
    const std::vector<File> table = {
        {"another account", R"({"version":2,"userId":"user-2",)" + storefronts + "}", ACCOUNT},
        {"no account", R"({"version":2,)" + storefronts + "}", ACCOUNT},
        {"an account that is not text", R"({"version":2,"userId":1,)" + storefronts + "}", ACCOUNT},
        {"the older single-storefront form", R"({"modeCode":"UP","wallet":{"balance":33}})",
         ACCOUNT},
        {"an empty account on both sides", R"({"version":2,"userId":"",)" + storefronts + "}", ""},
    };
    for (const File& row : table) {
        SCOPED_TRACE(row.name);
        write_cache(row.text);
        StorefrontService store = make();
        store.load_storefront_cache(row.account);
        EXPECT_TRUE(store.storefronts_by_mode().empty());
        EXPECT_TRUE(store.last_storefront().empty());
        // Comparing with the whole offline build, not just the balance, shows that nothing at all
        // was taken from the file.
        EXPECT_EQ(store.get_cached_storefront(row.account, "UP"),
                  OfflineStorefront(catalog_).build("UP"));
    }
}

// One service holds storefronts of one account at a time. Asking for another account, or for none,
// gives the offline view.
TEST_F(StorefrontCacheTest, StorefrontsOfAnotherAccountAreNeverShownOrCarriedOver) {
    StorefrontService store = make();
    store.remember_fetched_storefront(ACCOUNT, "UP", server_storefront("UP"));
    store.remember_fetched_storefront(ACCOUNT, "DODGE", server_storefront("DODGE"));
    EXPECT_EQ(store.get_cached_storefront("user-2", "UP"), OfflineStorefront(catalog_).build("UP"));
    EXPECT_EQ(store.get_cached_storefront("", "UP"), OfflineStorefront(catalog_).build("UP"));

    // The next account's first storefront replaces all of the previous account's.
    store.remember_fetched_storefront("user-2", "UP", Json{{"wallet", {{"balance", 3}}}});
    EXPECT_EQ(store.get_cached_storefront("user-2", "UP")["wallet"]["balance"], 3);
    // DODGE was cached for the first account only. Had the change of account replaced just the UP
    // entry, this would show that account's wallet.
    EXPECT_EQ(store.get_cached_storefront("user-2", "DODGE"),
              OfflineStorefront(catalog_).build("DODGE"));
    EXPECT_EQ(store.get_cached_storefront(ACCOUNT, "UP"), OfflineStorefront(catalog_).build("UP"));
    const Json file = engine::read_json_file(cache_path()).value;
    EXPECT_EQ(file["userId"], "user-2");
    // The file must have changed owner together with its content: exactly one event, with none of
    // the previous entries left under the new userId.
    EXPECT_EQ(file["storefrontsByMode"], (Json{{"UP", {{"wallet", {{"balance", 3}}}}}}));

    // A reply that belongs to no account is not kept.
    store.remember_fetched_storefront("", "SKI_JUMP", server_storefront("SKI_JUMP"));
    store.remember_storefront_response("", "SKI_JUMP", true, server_storefront("SKI_JUMP"));
    EXPECT_FALSE(store.storefronts_by_mode().contains("SKI_JUMP"));
    // A reply without an account must not change the current owner either.
    EXPECT_EQ(store.account_id(), "user-2");
}

// The texts are cut-off JSON, an array, a string, an empty file, and an object whose
// storefrontsByMode is an array. Each must load as no cache, without the file being overwritten.
TEST_F(StorefrontCacheTest, UnusableFilesLoadNothingAndStayUntilTheNextSave) {
    for (const std::string text : {"{\"version\":2,", "[1,2]", "\"text\"", "",
                                   "{\"userId\":\"a\",\"storefrontsByMode\":[]}"}) {
        // Messages of the previous text would otherwise count towards the single warning expected
        // below.
        logs_.clear();
        write_cache(text);
        StorefrontService store = make();
        store.load_storefront_cache(ACCOUNT);
        EXPECT_TRUE(store.storefronts_by_mode().empty()) << text;
        EXPECT_EQ(store.get_cached_storefront(ACCOUNT, "UP"),
                  OfflineStorefront(catalog_).build("UP"));
        store.save_storefront_cache();  // nothing in memory: nothing written
        // Saving with empty memory must not replace the unreadable file with an empty cache; its
        // bytes stay as they were.
        EXPECT_EQ(engine::read_file(cache_path()).bytes, text);
        // One warning comes from the load; building the view and the skipped save add none.
        ASSERT_EQ(logs_.size(), 1u) << text;
        EXPECT_TRUE(
            logs_[0].starts_with("OnlineService cannot read the storefront cache " + cache_path()))
            << logs_[0];
    }
}

TEST_F(StorefrontCacheTest, DeletingRemovesMemoryAndFile) {
    StorefrontService store = make();
    store.remember_fetched_storefront(ACCOUNT, "UP", server_storefront("UP"));
    store.delete_storefront_cache();
    EXPECT_FALSE(engine::file_exists(cache_path()));
    EXPECT_TRUE(store.storefronts_by_mode().empty());
    // The owner is forgotten with the entries, so no account is left attached to an empty cache.
    EXPECT_TRUE(store.account_id().empty());
    EXPECT_EQ(store.get_cached_storefront(ACCOUNT, "UP"), OfflineStorefront(catalog_).build("UP"));

    // A new service has no memory to hide behind, so this shows that nothing comes back from disk.
    StorefrontService restarted = make();
    restarted.load_storefront_cache(ACCOUNT);
    EXPECT_TRUE(restarted.storefronts_by_mode().empty());
}

TEST_F(StorefrontCacheTest, AFailedWriteWarnsAndKeepsMemory) {
    // The folder does not exist, so every save fails.
    StorefrontService store(dir_.file("missing_folder/cache.json"), catalog_);
    store.remember_fetched_storefront(ACCOUNT, "UP", server_storefront("UP"));
    store.remember_fetched_storefront(ACCOUNT, "DODGE", server_storefront("DODGE"));
    // Two remembered storefronts mean two failed writes and two warnings: the message is not held
    // back after the first time.
    EXPECT_EQ(std::count(logs_.begin(), logs_.end(), StorefrontService::CACHE_WARNING), 2);
    // Memory is filled regardless of the failed save, so the storefront stays usable until the
    // service ends.
    EXPECT_EQ(store.get_cached_storefront(ACCOUNT, "DODGE")["wallet"]["balance"], 740);
}

TEST_F(StorefrontCacheTest, HandedOutRecordsAreCopies) {
    StorefrontService store = make();
    store.remember_fetched_storefront(ACCOUNT, "UP", server_storefront("UP"));
    Json view = store.get_cached_storefront(ACCOUNT, "UP");
    // The changes go to the returned objects only. If either shared its data with the service, the
    // reads below would see a balance of 1 or 2, or an empty catalog.
    view["catalog"].clear();
    view["wallet"]["balance"] = 1;
    Json last = store.last_storefront();
    last["wallet"]["balance"] = 2;
    EXPECT_EQ(store.get_cached_storefront(ACCOUNT, "UP")["wallet"]["balance"], 740);
    EXPECT_EQ(store.get_cached_storefront(ACCOUNT, "UP")["catalog"].size(), 45u);
}

}  // namespace
}  // namespace zenvar
