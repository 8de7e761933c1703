/*
 * Checks that the shipped cosmetic catalog loads without a rejected row and that its items carry
 * the expected counts, codes, bonuses and looks. A fixture loads the file anew for each of its
 * tests and finds items by event and id. Other tests add a bad row or remove a block from the
 * parsed document, or load unusable files, to show what is dropped and what survives. The last
 * tests need no file: they call the static rules that build an item, derive its type and bonus,
 * and decide which events offer it.
 */
#include "src/services/cosmetic_catalog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/io/json_file.h"
#include "tests/engine/io/temp_dir.h"

namespace zenvar {
namespace {

using engine::Json;

// Points into the source tree through a build-time macro, so the tests read the shipped file
// itself and not a copy made for them.
const std::string CATALOG_FILE =
    std::string(ZENVAR_SOURCE_DIR) + "/" + std::string(CosmeticCatalog::CATALOG_PATH);

// Gives the parsed JSON before any catalog rule has touched it. The result is a separate value, so
// a caller can alter it without affecting another test. The check is an EXPECT because gtest's
// ASSERT macros cannot be used in a function that returns a value.
Json shipped_document() {
    const engine::JsonReadResult read = engine::read_json_file(CATALOG_FILE);
    EXPECT_TRUE(read.ok) << read.error;
    return read.value;
}

class ShippedCatalogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const CosmeticCatalogLoad load = catalog_.load_file(CATALOG_FILE);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // catalog that did not load.
        ASSERT_TRUE(load.ok) << load.error;
        // The load can succeed while leaving out single rows, so the rejected list has to be
        // looked at separately. One failure is added per row, which shows all bad rows in a single
        // run.
        for (const std::string& rejected : load.rejected) {
            ADD_FAILURE() << rejected;
        }
    }
    // Searches the full catalog of one event, not just its launch items, so it also works for
    // SPRINT. A missing id fails the test and yields an empty object, which lets the function
    // return normally.
    Json item(std::string_view mode, std::string_view id) const {
        for (const Json& entry : catalog_.event_catalog(mode)) {
            if (entry["id"] == id) {
                return entry;
            }
        }
        ADD_FAILURE() << "no " << id << " in " << mode;
        return Json::object();
    }
    CosmeticCatalog catalog_;
};

TEST_F(ShippedCatalogTest, EveryReleasedEventOffersFortyFiveItemsOfItsOwn) {
    // The same totals are demanded of each launch event. The two tables below both add up to the
    // 45 items: 11 + 10 + 10 + 10 + 4 by category and 4 + 12 + 16 + 7 + 6 by type.
    for (std::string_view mode : CosmeticCatalog::LAUNCH_MODE_CODES) {
        SCOPED_TRACE(mode);
        const Json items = catalog_.launch_cosmetic_catalog(mode);
        ASSERT_EQ(items.size(), 45u);
        std::map<std::string, int> by_category;
        std::map<std::string, int> by_type;
        std::set<std::string> ids;
        for (const Json& entry : items) {
            EXPECT_TRUE(CosmeticCatalog::catalog_supports_mode(entry, mode)) << entry["id"];
            // The insert reports false for an id already in the set, which is how a duplicate
            // within one event is caught.
            EXPECT_TRUE(ids.insert(entry["id"].get<std::string>()).second) << entry["id"];
            const std::string category = entry["category"];
            // Four categories are shared by the events and keep their names. Whatever is special
            // to an event, such as accessory, bow or skis, is counted as "style", so one expected
            // table fits all launch events.
            by_category[category == "skin" || category == "trail" || category == "frame" ||
                                category == "crown"
                            ? category
                            : "style"]++;
            by_type[entry["acquisitionType"]]++;
            // Both sides are booleans: a launch item can be bought exactly when its type is COIN.
            // The item rule itself does not force this, since an explicit type may override the
            // purchasable flag.
            EXPECT_EQ(entry["purchasable"], entry["acquisitionType"] == "COIN") << entry["id"];
        }
        EXPECT_EQ(by_category,
                  (std::map<std::string, int>{
                      {"skin", 11}, {"style", 10}, {"trail", 10}, {"frame", 10}, {"crown", 4}}));
        EXPECT_EQ(by_type,
                  (std::map<std::string, int>{
                      {"FREE", 4}, {"COIN", 12}, {"RECORD", 16}, {"PREMIUM", 7}, {"RANKING", 6}}));
    }
    // SPRINT has a catalog but is not a launch event, and MOON is no event at all. Both give an
    // empty launch list instead of an error.
    EXPECT_TRUE(catalog_.launch_cosmetic_catalog("SPRINT").empty());
    EXPECT_TRUE(catalog_.launch_cosmetic_catalog("MOON").empty());
}

TEST_F(ShippedCatalogTest, RankItemsFollowEachEventsPrefixAndPresentation) {
    // The top crown of UP has no event prefix in its id, while the second crown of UP and the rank
    // items of the other events do. Code that builds these ids must keep that exception.
    const Json up_king = item("UP", "crown_world_king");
    EXPECT_EQ(up_king["displayName"], "WORLD KING Crown");
    EXPECT_EQ(up_king["acquisitionType"], "RANKING");
    EXPECT_EQ(up_king["coinBonusBps"], 600);
    EXPECT_EQ(up_king["rewardCode"], "WORLD_KING_CROWN");
    EXPECT_EQ(up_king["visualConfig"]["rankPresentation"], "crown");
    EXPECT_EQ(up_king["visualConfig"]["modeCodes"], Json::array({"UP"}));
    EXPECT_EQ(item("UP", "up_crown_world_silver")["displayName"], "WORLD #2 Crown");
    // The display name joins the rank title with the event's own word for the item: Crown, Beacon,
    // Goggles or Headwear.
    EXPECT_EQ(item("DODGE", "dodge_crown_world_king")["displayName"], "WORLD KING Beacon");
    EXPECT_EQ(item("SKI_JUMP", "ski_jump_goggles_country_champion")["displayName"],
              "Country Champion Goggles");
    const Json archery = item("ARCHERY", "archery_headwear_world_bronze");
    EXPECT_EQ(archery["displayName"], "WORLD #3 Headwear");
    EXPECT_EQ(archery["visualConfig"]["rankPresentation"], "headwear");
    // The reward code follows the rank and not the look, so third place keeps a FRAME code
    // although archery shows it as headwear.
    EXPECT_EQ(archery["rewardCode"], "WORLD_RANK_3_FRAME");
    for (std::string_view mode : CosmeticCatalog::LAUNCH_MODE_CODES) {
        int world_first = 0;
        for (const Json& entry : catalog_.launch_cosmetic_catalog(mode)) {
            // The category stays "crown" whatever the event presents, so the top item can be found
            // the same way in all launch events. Comparing the end of the id accepts both the bare
            // UP id and the prefixed ones.
            if (entry["category"] == "crown" && entry["rewardCode"] == "WORLD_KING_CROWN") {
                EXPECT_TRUE(entry["id"].get<std::string>().ends_with("world_king"));
                ++world_first;
            }
        }
        EXPECT_EQ(world_first, 1) << mode;
    }
}

TEST_F(ShippedCatalogTest, RecordFramesKeepTheirOwnEventsCodesInEveryCatalog) {
    // Maps an item id to its reward code and the requirement derived from it. Three requirements
    // equal the number in the code. The archery one is multiplied: 4750 * 399000 = 1895250000.
    const std::map<std::string, std::pair<std::string, int64_t>> frames = {
        {"frame_first_step", {"HEIGHT_4000", 4000}},
        {"frame_dodge_survivor", {"DODGE_SURVIVE_210000", 210000}},
        {"frame_ski_jump_150m", {"SKI_DISTANCE_14500", 14500}},
        {"frame_archery_master", {"ARCHERY_SCORE_4750", 4750 * 399000LL}},
    };
    for (std::string_view mode : CosmeticCatalog::LAUNCH_MODE_CODES) {
        for (const auto& [id, code] : frames) {
            const Json frame = item(mode, id);
            EXPECT_EQ(frame["rewardCode"], code.first) << mode << " " << id;
            EXPECT_EQ(frame["heightRequirementM"], code.second) << mode << " " << id;
            EXPECT_EQ(frame["acquisitionType"], "RECORD");
            EXPECT_EQ(frame["coinBonusBps"], 400);
            // These frames are offered in all launch events, so they must not carry a list that
            // would tie them to one.
            EXPECT_FALSE(frame["visualConfig"].contains("modeCodes"));
        }
    }
}

TEST_F(ShippedCatalogTest, LooksCarryTheirSlotsAndColours) {
    // A "none" trail is still a complete item with colours, a slot and a kind. Its width of 0 is
    // what sets it apart, while the end colour keeps an alpha of FF.
    for (auto [mode, id] :
         {std::pair{"DODGE", "dodge_trail_none"}, std::pair{"ARCHERY", "archery_trail_none"}}) {
        const Json look = item(mode, id)["visualConfig"];
        EXPECT_EQ(look["width"], 0);
        EXPECT_EQ(look["startColor"], "#00000000");
        EXPECT_EQ(look["endColor"], "#000000FF");
        EXPECT_EQ(look["equipSlot"], "styleB");
        EXPECT_EQ(look["visualKind"], "effect");
    }
    const Json winglets = item("UP", "up_accessory_winglets");
    EXPECT_EQ(winglets["category"], "accessory");
    EXPECT_EQ(winglets["priceCoin"], 150);
    EXPECT_EQ(winglets["coinBonusBps"], 300);
    // An item without a reward has the key with a null value; the key is not left out.
    EXPECT_EQ(winglets["rewardCode"], nullptr);
    // The whole object is compared, so an added key fails here just as a missing one does.
    EXPECT_EQ(winglets["visualConfig"], (Json{{"color", "#67E8FF"},
                                              {"modeCodes", {"UP"}},
                                              {"equipSlot", "styleA"},
                                              {"visualKind", "appearance"}}));
    const Json aurora = item("SKI_JUMP", "skin_premium_aurora");
    // A premium skin shared between events has its two colours and nothing else: no mode list, no
    // slot and no kind.
    EXPECT_EQ(aurora["visualConfig"], (Json{{"bodyColor", "#6D53E4"}, {"accentColor", "#74F4FF"}}));
    EXPECT_EQ(aurora["coinBonusBps"], 500);
    EXPECT_EQ(item("ARCHERY", "archery_bow_ice")["category"], "bow");
    EXPECT_EQ(item("SKI_JUMP", "ski_jump_skis_k152")["category"], "skis");
}

TEST_F(ShippedCatalogTest, ArcheryRequirementsAreRankValuesOfTheirScores) {
    // An archery requirement is the score times 399000, so these three stand for scores of 4980,
    // 4650 and 4400. The UP value below stays a plain 10000.
    EXPECT_EQ(item("ARCHERY", "archery_trail_perfect")["heightRequirementM"], 1987020000);
    EXPECT_EQ(item("ARCHERY", "archery_trail_bullseye")["heightRequirementM"], 1855350000);
    EXPECT_EQ(item("ARCHERY", "archery_skin_bullseye")["heightRequirementM"], 1755600000);
    EXPECT_EQ(item("UP", "skin_up_apex")["heightRequirementM"], 10000);
}

TEST_F(ShippedCatalogTest, SprintCatalogHoldsItsOwnThirtyEightItems) {
    const Json items = catalog_.event_catalog("SPRINT");
    ASSERT_EQ(items.size(), 38u);
    for (const Json& entry : items) {
        const std::string id = entry["id"];
        EXPECT_TRUE(CosmeticCatalog::catalog_supports_mode(entry, "SPRINT")) << id;
        // Slots belong to the launch events' looks, so a SPRINT entry must not have one, not even
        // for an item that the launch events also offer.
        EXPECT_FALSE(entry["visualConfig"].contains("equipSlot")) << id;
        // Shared items sit in this list too, so the mode list is demanded just of ids with one of
        // the two SPRINT prefixes.
        if (id.starts_with("sprint_") || id.starts_with("frame_sprint_")) {
            EXPECT_EQ(entry["visualConfig"]["modeCodes"], Json::array({"SPRINT"})) << id;
        }
    }
    const Json relay = item("SPRINT", "sprint_skin_relay");
    EXPECT_EQ(relay["acquisitionType"], "AD");
    // An item earned by an ad gives no coin bonus.
    EXPECT_EQ(relay["coinBonusBps"], 0);
    // The SPRINT catalog has its own version of this frame. It asks for a score of 4930 (4930 *
    // 399000 = 1967070000), where the launch events ask for 4750. It is offered here although its
    // mode list names ARCHERY, because membership of such a frame does not come from that list.
    const Json master = item("SPRINT", "frame_archery_master");
    EXPECT_EQ(master["heightRequirementM"], 1967070000);
    EXPECT_EQ(master["visualConfig"]["modeCodes"], Json::array({"ARCHERY"}));
    const Json nova = item("SPRINT", "trail_premium_nova");
    EXPECT_EQ(nova["visualConfig"],
              (Json{{"startColor", "#A34BFF00"}, {"endColor", "#FFDF73FF"}, {"width", 18}}));
    EXPECT_EQ(item("SPRINT", "frame_cloud")["priceCoin"], 50);
    EXPECT_EQ(item("SPRINT", "sprint_skin_blaze")["heightRequirementM"], 34000);
}

// One malformed row after good ones: it is left out and named, the rest stays.
struct MalformedRow {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores, as gtest requires.
    const char* name;
    const char* block;  // "sprint", or "UP trails" for the climb's trail block
    // Any JSON value is allowed, since one case passes an array where an object belongs.
    Json row;
};

class MalformedRowTest : public ::testing::TestWithParam<MalformedRow> {};

TEST_P(MalformedRowTest, IsRejectedAndNamedWhileTheRestLoads) {
    const MalformedRow& c = GetParam();
    Json document = shipped_document();
    // Converted to a string so that the text is compared and not the two pointers.
    const bool sprint = std::string(c.block) == "sprint";
    // A reference into the document: the row pushed next must end up in what is loaded below.
    Json& rows = sprint ? document["sprint"] : document["launch"]["events"]["UP"]["trails"];
    rows.push_back(c.row);
    // Rows are counted from zero and the size is read after the push, so a row added to five
    // others is named row 5.
    const std::string row_name = std::string(c.block) + " row " + std::to_string(rows.size() - 1);

    CosmeticCatalog catalog;
    const CosmeticCatalogLoad load = catalog.load(document);
    // A bad row does not fail the load; it is reported through the rejected list alone.
    ASSERT_TRUE(load.ok);
    ASSERT_EQ(load.rejected.size(), 1u);
    EXPECT_NE(load.rejected[0].find(row_name), std::string::npos) << load.rejected[0];
    // Both counts are checked whichever block received the row, which shows that neither the block
    // itself nor the other one lost an item.
    EXPECT_EQ(catalog.event_catalog("SPRINT").size(), 38u);
    EXPECT_EQ(catalog.launch_cosmetic_catalog("UP").size(), 45u);
}

// Starts from a valid row and replaces or adds the given keys, so a rejection can be traced to the
// one thing a case changes. Source rows say "acquisition", while loaded items say
// "acquisitionType".
Json sprint_skin(Json overrides) {
    Json row = {{"id", "sprint_skin_test"}, {"category", "skin"},     {"displayName", "Test"},
                {"acquisition", "FREE"},    {"bodyColor", "#112233"}, {"accentColor", "#445566"}};
    row.update(overrides);
    return row;
}

// The overflow case has a score that fits in 64 bits by itself; multiplied by 399000 it comes to
// about 4 * 10^20, beyond the limit of about 9.2 * 10^18. A price given as text is refused, not
// converted. The duplicate case reuses a shipped id, and the unchanged count of 38 shows the
// earlier row is kept. Trail rows take a colour of six digits, so one with alpha is refused.
INSTANTIATE_TEST_SUITE_P(
    Rows, MalformedRowTest,
    ::testing::Values(
        MalformedRow{"NotAnObject", "sprint", Json::array({1, 2})},
        MalformedRow{"IdWithSlash", "sprint", sprint_skin({{"id", "../skin"}})},
        MalformedRow{"MissingName", "sprint", sprint_skin({{"displayName", ""}})},
        MalformedRow{"UnknownAcquisition", "sprint", sprint_skin({{"acquisition", "GIFT"}})},
        MalformedRow{"CoinWithoutPrice", "sprint", sprint_skin({{"acquisition", "COIN"}})},
        MalformedRow{"CoinWithTextPrice", "sprint",
                     sprint_skin({{"acquisition", "COIN"}, {"priceCoin", "120"}})},
        MalformedRow{"RecordWithoutNumber", "sprint",
                     sprint_skin({{"acquisition", "RECORD"}, {"rewardCode", "SPRINT_TIME_"}})},
        MalformedRow{"RecordOverflowing", "sprint",
                     sprint_skin({{"acquisition", "RECORD"},
                                  {"rewardCode", "ARCHERY_SCORE_999999999999999"}})},
        MalformedRow{"RankingUnknownCode", "sprint",
                     sprint_skin({{"acquisition", "RANKING"}, {"rewardCode", "WORLD_RANK_9"}})},
        MalformedRow{"ShortColour", "sprint", sprint_skin({{"bodyColor", "#12345"}})},
        MalformedRow{"NamedColour", "sprint", sprint_skin({{"accentColor", "red"}})},
        MalformedRow{"UnknownCategory", "sprint", sprint_skin({{"category", "hat"}})},
        MalformedRow{"UnknownModeCode", "sprint", sprint_skin({{"modeCodes", {"MOON"}}})},
        MalformedRow{"DuplicateId", "sprint", sprint_skin({{"id", "sprint_skin_standard"}})},
        MalformedRow{"TrailNegativeWidth", "UP trails",
                     Json{{"id", "trail_test"},
                          {"displayName", "Test"},
                          {"acquisition", "FREE"},
                          {"color", "#112233"},
                          {"width", -3}}},
        MalformedRow{"TrailWithAlphaColour", "UP trails",
                     Json{{"id", "trail_test"},
                          {"displayName", "Test"},
                          {"acquisition", "FREE"},
                          {"color", "#112233FF"},
                          {"width", 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CosmeticCatalogFileTest, UnusableFilesLeaveEveryCatalogEmpty) {
    engine::test::TempDir dir;
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // it is loaded. This file breaks off in mid-object; the next is valid JSON with the wrong top
    // level.
    std::ofstream(dir.file("not_json.json")) << "{\"launch\": ";
    std::ofstream(dir.file("array.json")) << "[]";
    for (const std::string name : {"missing.json", "not_json.json", "array.json"}) {
        CosmeticCatalog catalog;
        // A good load comes first. Otherwise the empty catalogs below would prove nothing, as a
        // fresh object has no items either.
        ASSERT_TRUE(catalog.load_file(CATALOG_FILE).ok);
        const CosmeticCatalogLoad load = catalog.load_file(dir.file(name));
        EXPECT_FALSE(load.ok) << name;
        EXPECT_FALSE(load.error.empty()) << name;
        // A failed load also discards what the earlier one brought in, so old items cannot be
        // mistaken for the content of the new file.
        EXPECT_TRUE(catalog.launch_cosmetic_catalog("UP").empty()) << name;
        EXPECT_TRUE(catalog.event_catalog("SPRINT").empty()) << name;
    }
}

TEST(CosmeticCatalogFileTest, AMissingEventBlockRejectsThatEventOnly) {
    Json document = shipped_document();
    document["launch"]["events"].erase("DODGE");
    CosmeticCatalog catalog;
    const CosmeticCatalogLoad load = catalog.load(document);
    EXPECT_TRUE(load.ok);
    ASSERT_EQ(load.rejected.size(), 1u);
    // The message opens with the event's code, since there is no row to name when the whole block
    // is gone.
    EXPECT_TRUE(load.rejected[0].starts_with("DODGE")) << load.rejected[0];
    EXPECT_TRUE(catalog.launch_cosmetic_catalog("DODGE").empty());
    EXPECT_EQ(catalog.launch_cosmetic_catalog("ARCHERY").size(), 45u);
}

struct ItemRuleCase {
    const char* name;
    bool purchasable;
    // Fields laid over the basic item. The type and the bonus are derived from them and from the
    // purchasable flag.
    Json extra;
    const char* type;
    int64_t bonus;
};

TEST(CatalogItemRuleTest, TypeAndBonusFollowTheExtraFields) {
    // An explicit type wins over both the flag and a reward code, and the bonus then follows the
    // type: the AD case ignores its own 999 and gets 0. Without an explicit type, a reward code, a
    // requirement above zero or the flag decides. A requirement of 0 counts as none.
    const ItemRuleCase cases[] = {
        {"plain", false, Json::object(), "FREE", 0},
        {"purchasable", true, Json::object(), "COIN", 300},
        {"requirement", false, {{"heightRequirementM", 800}}, "RECORD", 400},
        {"zero requirement", false, {{"heightRequirementM", 0}}, "FREE", 0},
        {"reward code", false, {{"rewardCode", "WORLD_KING_CROWN"}}, "RANKING", 600},
        {"premium", false, {{"acquisitionType", "PREMIUM"}}, "PREMIUM", 500},
        {"explicit ad beats bonus",
         false,
         {{"acquisitionType", "AD"}, {"coinBonusBps", 999}},
         "AD",
         0},
        {"explicit type beats code",
         true,
         {{"acquisitionType", "FREE"}, {"rewardCode", "WORLD_KING_CROWN"}},
         "FREE",
         0},
    };
    for (const ItemRuleCase& c : cases) {
        const Json made = CosmeticCatalog::catalog_item("skin_x", "skin", "X", 0, c.purchasable,
                                                        c.extra, Json{{"color", "#FFFFFF"}});
        EXPECT_EQ(made["acquisitionType"], c.type) << c.name;
        EXPECT_EQ(made["coinBonusBps"], c.bonus) << c.name;
    }
    const Json plain =
        CosmeticCatalog::catalog_item("skin_x", "skin", "X", 5, false, Json::object(), {});
    EXPECT_EQ(plain["rewardCode"], nullptr);
    // The price is kept as given even when the item cannot be bought.
    EXPECT_EQ(plain["priceCoin"], 5);
}

TEST(CatalogMembershipTest, EventsOfferTheItemsTheRulesGiveThem) {
    // Membership is judged here from the id, the category and the look's mode list, so the other
    // item fields are left out.
    auto item = [](const char* id, const char* category, Json look = Json::object()) {
        return Json{{"id", id}, {"category", category}, {"visualConfig", look}};
    };
    struct Case {
        Json item;
        std::set<std::string> modes;
    };
    const std::set<std::string> all = {"UP", "DODGE", "SPRINT", "SKI_JUMP", "ARCHERY"};
    // For some ids the id outranks the mode list: crown_world_king stays in UP although its list
    // says DODGE. For trail_comet the list decides, and without one it falls to UP. An event
    // prefix ties an item to that event, except for shared record frames such as
    // frame_dodge_survivor. The bare frame_world_silver belongs nowhere.
    const Case cases[] = {
        {item("frame_dodge_survivor", "frame"), all},
        {item("frame_world_silver", "frame"), {}},
        {item("crown_world_king", "crown", {{"modeCodes", {"DODGE"}}}), {"UP"}},
        {item("skin_premium_aurora", "skin"), all},
        {item("dodge_skin_neon", "skin"), {"DODGE"}},
        {item("trail_comet", "trail"), {"UP"}},
        {item("trail_comet", "trail", {{"modeCodes", {"SKI_JUMP", "ARCHERY"}}}),
         {"SKI_JUMP", "ARCHERY"}},
        {item("frame_cloud", "frame"), all},
        {item("frame_sprint_pace", "frame"), {"SPRINT"}},
        {item("frame_ski_jump_k120", "frame"), {"SKI_JUMP"}},
        {item("sprint_skin_neon", "skin"), {"SPRINT"}},
        {item("archery_bow_x", "bow"), {"ARCHERY"}},
    };
    for (const Case& c : cases) {
        // Collecting the accepted events and comparing sets catches an event too many as well as
        // one missing.
        std::set<std::string> got;
        for (const std::string& mode : all) {
            if (CosmeticCatalog::catalog_supports_mode(c.item, mode)) {
                got.insert(mode);
            }
        }
        EXPECT_EQ(got, c.modes) << c.item.dump();
        // A code that is no event is refused, even by items that all five events offer.
        EXPECT_FALSE(CosmeticCatalog::catalog_supports_mode(c.item, "LAUNCH"));
    }
}

}  // namespace
}  // namespace zenvar
