/*
 * Checks the storefront that is built on the device from the bundled cosmetic catalog, with no
 * server involved. The fixture loads the real catalog file once per test, and the tests compare
 * the built records with fixed ids, counts and loadouts. Three views of the same data have to
 * agree: the owned and equipped flags on catalog items, the inventory list, and the equipped
 * loadout. They may differ only where a starter id has no item in the catalog shown for its event.
 * A change to the catalog file can therefore fail these tests without any code change.
 */
#include "src/services/offline_storefront.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "src/services/cosmetic_catalog.h"

namespace zenvar {
namespace {

using engine::Json;

// GoogleTest builds a new fixture object for each test, so no test sees a catalog or storefront
// left behind by another.
class OfflineStorefrontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The path starts at the source directory, so the test does not depend on the working
        // directory. A failed load is fatal here and the test body is then skipped.
        ASSERT_TRUE(catalog_
                        .load_file(std::string(ZENVAR_SOURCE_DIR) + "/" +
                                   std::string(CosmeticCatalog::CATALOG_PATH))
                        .ok);
    }
    // Collects the ids of catalog items whose flag equals the given boolean. The flag is compared
    // as JSON, so a value of another type matches neither true nor false. The set drops order and
    // duplicates, which is why tests also check sizes or the inventory.
    static std::set<std::string> ids_where(const Json& storefront, const char* flag, bool value) {
        std::set<std::string> ids;
        for (const Json& item : storefront["catalog"]) {
            if (item[flag] == value) {
                ids.insert(item["id"].get<std::string>());
            }
        }
        return ids;
    }
    // Must stay declared before offline_, which is constructed from it. The catalog is still empty
    // at that point and is filled later in SetUp, so the storefront has to see the loaded data
    // when build runs.
    CosmeticCatalog catalog_;
    OfflineStorefront offline_{catalog_};
};

TEST_F(OfflineStorefrontTest, DodgeOwnsItsStartersAndPremiumLooks) {
    const Json storefront = offline_.build("DODGE");
    ASSERT_EQ(storefront["catalog"].size(), 45u);
    const std::set<std::string> starters = {"dodge_skin_standard", "dodge_module_none",
                                            "dodge_trail_none", "frame_default"};
    // A vector rather than a set, because the inventory check below depends on this order.
    const std::vector<std::string> premium = {
        "skin_premium_aurora",           "skin_premium_eclipse",           "skin_premium_celestial",
        "dodge_module_premium_hologram", "dodge_module_premium_celestial", "trail_premium_eclipse",
        "trail_premium_celestial"};
    EXPECT_EQ(ids_where(storefront, "equipped", true), starters);
    // Owned is starters plus premium looks: 4 + 7 = 11 of the 45 items. Only the 4 starters are
    // equipped.
    std::set<std::string> owned = starters;
    owned.insert(premium.begin(), premium.end());
    EXPECT_EQ(ids_where(storefront, "owned", true), owned);

    // JSON arrays compare element by element, so this fixes the order too: the starters first,
    // then the premium looks in the order listed above.
    Json inventory = {"dodge_skin_standard", "dodge_module_none", "dodge_trail_none",
                      "frame_default"};
    for (const std::string& id : premium) {
        inventory.push_back(id);
    }
    EXPECT_EQ(storefront["inventory"], inventory);
    EXPECT_EQ(storefront["modeCode"], "DODGE");
    EXPECT_EQ(storefront["wallet"], (Json{{"balance", 0}, {"lifetimeEarned", 0}}));
    EXPECT_EQ(storefront["rewards"], (Json{{"worldKingActive", false}, {"formerZenvar", false}}));
}

TEST_F(OfflineStorefrontTest, EveryEventEquipsExactlyTheStartersItsCatalogHolds) {
    for (std::string_view mode : CosmeticCatalog::EVENT_MODE_CODES) {
        SCOPED_TRACE(mode);
        const Json storefront = offline_.build(mode);
        std::set<std::string> in_catalog;
        for (const Json& item : storefront["catalog"]) {
            in_catalog.insert(item["id"].get<std::string>());
            const bool premium = item["acquisitionType"] == "PREMIUM";
            // Premium looks are owned from the start but must not be worn until the player picks
            // them.
            EXPECT_FALSE(premium && item["equipped"] == true) << item["id"];
        }
        // A starter can be missing from the catalog of its event, as crown_none is in SPRINT. Such
        // an id cannot carry an equipped flag, so the expectation keeps just the starters that the
        // catalog holds.
        std::set<std::string> expected;
        for (std::string_view id : OfflineStorefront::starter_ids(mode)) {
            if (in_catalog.count(std::string(id))) {
                expected.insert(std::string(id));
            }
        }
        EXPECT_EQ(ids_where(storefront, "equipped", true), expected);
        // The loadout is not narrowed in that way: it equals the full default even when one of its
        // ids has no catalog item.
        EXPECT_EQ(storefront["equipped"], OfflineStorefront::default_loadout(mode));
    }
}

TEST_F(OfflineStorefrontTest, SprintShowsItsOwnCatalogWithTheOnlyAdItem) {
    const Json storefront = offline_.build("SPRINT");
    ASSERT_EQ(storefront["catalog"].size(), 38u);
    EXPECT_EQ(
        ids_where(storefront, "equipped", true),
        (std::set<std::string>{"sprint_skin_standard", "sprint_trail_standard", "frame_default"}));
    // The two counts differ by one because crown_none is in the inventory but has no catalog item
    // to carry the owned flag: 13 flagged items + 1 = 14 entries.
    EXPECT_EQ(ids_where(storefront, "owned", true).size(), 13u);
    EXPECT_EQ(storefront["inventory"].size(), 14u);  // four starters, crown_none among them
    for (const Json& item : storefront["catalog"]) {
        EXPECT_NE(item["category"], "crown");
    }
    // A vector keeps repeats, so the check at the end fails if a second event offers the same ad
    // item as well as when a different one appears.
    std::vector<std::string> ad_items;
    for (std::string_view mode : CosmeticCatalog::EVENT_MODE_CODES) {
        // The named copy keeps the JSON alive during the loop. Looping directly over a member of
        // the temporary that build returns could leave the loop with a dangling reference.
        const Json storefront_of_mode = offline_.build(mode);
        for (const Json& item : storefront_of_mode["catalog"]) {
            if (item["acquisitionType"] == "AD") {
                ad_items.push_back(item["id"]);
            }
        }
    }
    EXPECT_EQ(ad_items, std::vector<std::string>{"sprint_skin_relay"});
}

// The loadout still needs an arrow and a hit effect for the event to be drawn from, even though
// the catalog has no items in those categories.
TEST_F(OfflineStorefrontTest, ArcheryLoadoutNamesArrowAndHitEffectTheShopDoesNotOffer) {
    const Json storefront = offline_.build("ARCHERY");
    for (const Json& item : storefront["catalog"]) {
        EXPECT_NE(item["category"], "arrow");
        EXPECT_NE(item["category"], "hit_effect");
    }
    const Json& loadout = storefront["equipped"];
    EXPECT_EQ(loadout["arrow"], "archery_arrow_classic");
    EXPECT_EQ(loadout["hit_effect"], "archery_hit_clean");
    EXPECT_EQ(loadout["trail"], "archery_trail_none");
    // styleB repeats the trail id, here and in the table of the next test.
    EXPECT_EQ(loadout["styleB"], "archery_trail_none");
    EXPECT_EQ(loadout["trailWidth"], 0);
}

TEST_F(OfflineStorefrontTest, DefaultLoadoutsDifferOnlyInTheEventKeys) {
    struct Row {
        const char* mode;
        const char* skin;
        const char* style_a;
        const char* trail;
        const char* trail_end;
        int width;
    };
    // Each row holds just the values that vary by event. SPRINT keeps the UP accessory in styleA,
    // and the two events without a trail pair a fully zero colour with width 0.
    const Row rows[] = {
        {"UP", "skin_default", "up_accessory_none", "trail_basic", "#7DE8FFB8", 12},
        {"DODGE", "dodge_skin_standard", "dodge_module_none", "dodge_trail_none", "#00000000", 0},
        {"SPRINT", "sprint_skin_standard", "up_accessory_none", "sprint_trail_standard",
         "#8CFFD0FF", 10},
        {"SKI_JUMP", "ski_jump_skin_standard", "ski_jump_skis_nordic", "ski_jump_trail_snow",
         "#D7F7FFFF", 11},
        {"ARCHERY", "archery_skin_standard", "archery_bow_recurve", "archery_trail_none",
         "#00000000", 0},
    };
    for (const Row& row : rows) {
        const Json loadout = OfflineStorefront::default_loadout(row.mode);
        EXPECT_EQ(loadout["skin"], row.skin) << row.mode;
        EXPECT_EQ(loadout["styleA"], row.style_a) << row.mode;
        EXPECT_EQ(loadout["styleB"], row.trail) << row.mode;
        EXPECT_EQ(loadout["trail"], row.trail) << row.mode;
        EXPECT_EQ(loadout["trailEndColor"], row.trail_end) << row.mode;
        EXPECT_EQ(loadout["trailWidth"], row.width) << row.mode;
        EXPECT_EQ(loadout["frame"], "frame_default");
        EXPECT_EQ(loadout["crownColor"], "#DCEBFF");
        EXPECT_EQ(loadout["goggles"], "ski_jump_goggles_clear");
        // The fixed key count catches a key that is added to or dropped from one event alone.
        EXPECT_EQ(loadout.size(), 27u);
    }
}

TEST_F(OfflineStorefrontTest, EveryCallBuildsAnIndependentRecord) {
    Json first = offline_.build("UP");
    // Writes into nested values of the first record. If the two records shared their data, the
    // second would show "changed" and 999 instead of true and 0.
    first["catalog"][0]["owned"] = "changed";
    first["wallet"]["balance"] = 999;
    const Json second = offline_.build("UP");
    EXPECT_EQ(second["catalog"][0]["owned"], true);
    EXPECT_EQ(second["wallet"]["balance"], 0);
    EXPECT_EQ(offline_.build("SKI_JUMP")["modeCode"], "SKI_JUMP");
    // The owned flag belongs to the built storefront. It must not be written back into the catalog
    // entries it was built from.
    EXPECT_EQ(catalog_.launch_cosmetic_catalog("UP")[0].count("owned"), 0u);
}

}  // namespace
}  // namespace zenvar
