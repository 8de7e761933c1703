/*
 * Checks the shop's catalog comparator and quality tiers on plain JSON items, then drives the shop
 * screen through its public calls and simulated taps. The screen tests build a small storefront
 * document, pass it to show_shop() and read back card texts, button states, list order and the
 * preview. They share a fixture that starts the screens and fetches the shop from ui, so its
 * SetUp() has to finish before a test body touches either. A parameterized suite at the end
 * renders storefronts built from the catalog file and saves screenshots in each language.
 */
#include "src/ui/screens/shop_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/cosmetics/cosmetic_loadout.h"
#include "src/services/cosmetic_catalog.h"
#include "src/services/offline_storefront.h"
#include "src/ui/cosmetic_shop_rules.h"
#include "src/ui/portrait/character_portrait.h"
#include "src/ui/thumbnails/cosmetic_thumbnail.h"
#include "src/ui/widgets/cosmetic_item_card.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"
#include "tests/ui/screen_test_support.h"

namespace zenvar::test {
namespace {

using engine::Json;

// Dereferences the parse result without looking at it, so the text must be valid JSON. Use it for
// literals written in the tests, not for input that may fail to parse.
Json json(const char* text) {
    return *engine::parse_json(text);
}

// The catalog order and each item's quality tier in one table: the rows are in the order the
// shop lists them.
TEST(CosmeticCatalogOrder, SortsByGroupAcquisitionRankEquippedAndIdWithTheirTiers) {
    // One catalog item as JSON text with the tier cosmetic_fx_tier() must give it. The item's
    // place in the table is itself an expectation, so a new row has to go exactly where the
    // comparator would put it.
    struct Row {
        const char* item;
        int fx_tier;
    };
    // Neighbouring rows isolate one sort key each. skin_zz precedes skin_a because equipped
    // outranks id, and skin_z_king precedes skin_a_second because reward rank outranks id. Tiers
    // follow either acquisition or bonus: 299 gives 0, 450 gives 2 and 500 gives 3 when no
    // acquisition type is set, while RECORD with a bonus of 0 still gives 2. An unknown ranking
    // reward stays at 0 even with a bonus of 100.
    const Row rows[] = {
        {R"({"id":"skin_zz","category":"skin","acquisitionType":"FREE","equipped":true})", 0},
        {R"({"id":"skin_a","category":"skin","acquisitionType":"FREE"})", 0},
        {R"({"id":"skin_b","category":"skin","acquisitionType":"FREE"})", 0},
        {R"({"id":"skin_coin","category":"skin","acquisitionType":"COIN","coinBonusBps":300})", 1},
        {R"({"id":"skin_record","category":"skin","acquisitionType":"RECORD","coinBonusBps":0})",
         2},
        {R"({"id":"skin_ad","category":"skin","acquisitionType":"AD","coinBonusBps":0})", 0},
        {R"({"id":"skin_premium","category":"skin","acquisitionType":"PREMIUM","coinBonusBps":0})",
         3},
        {R"({"id":"skin_z_king","category":"skin","acquisitionType":"RANKING",
             "rewardCode":"WORLD_KING_CROWN","coinBonusBps":600})",
         3},
        {R"({"id":"skin_a_second","category":"skin","acquisitionType":"RANKING",
             "rewardCode":"WORLD_RANK_2_FRAME","coinBonusBps":600})",
         3},
        {R"({"id":"skin_a_unknown","category":"skin","acquisitionType":"RANKING",
             "rewardCode":"MYSTERY","coinBonusBps":100})",
         0},
        {R"({"id":"skin_bonus_299","category":"skin","coinBonusBps":299})", 0},
        {R"({"id":"skin_bonus_450","category":"skin","coinBonusBps":450})", 2},
        // The gear of one group is mixed by acquisition and id across categories.
        {R"({"id":"b_accessory","category":"accessory","acquisitionType":"COIN"})", 1},
        {R"({"id":"c_module","category":"module","acquisitionType":"COIN"})", 1},
        {R"({"id":"d_bow","category":"bow","acquisitionType":"COIN"})", 1},
        {R"({"id":"a_skis","category":"skis","acquisitionType":"RECORD"})", 2},
        {R"({"id":"trail_x","category":"trail","acquisitionType":"PREMIUM"})", 3},
        {R"({"id":"hit_y","category":"hit_effect","coinBonusBps":500})", 3},
        // Crowns and frames have no quality finish whatever they are.
        {R"({"id":"frame_p","category":"frame","acquisitionType":"PREMIUM"})", 0},
        {R"({"id":"frame_country","category":"frame","acquisitionType":"RANKING",
             "rewardCode":"COUNTRY_CHAMPION_FRAME","coinBonusBps":600})",
         0},
        {R"({"id":"frame_bronze","category":"frame","acquisitionType":"RANKING",
             "rewardCode":"COUNTRY_RANK_3_FRAME","coinBonusBps":600})",
         0},
        {R"({"id":"crown_king","category":"crown","acquisitionType":"RANKING",
             "rewardCode":"WORLD_KING_CROWN","coinBonusBps":600})",
         0},
        {R"({"id":"a_sticker","category":"sticker","acquisitionType":"FREE"})", 0},
        {R"({"id":"b_nothing"})", 0},
    };
    std::vector<Json> expected;
    for (const Row& row : rows) {
        expected.push_back(json(row.item));
        EXPECT_EQ(cosmetic_fx_tier(expected.back()), row.fx_tier) << row.item;
    }
    // The starting order is fixed, so a failure repeats exactly. With the 24 rows above, the
    // reversal and the rotation by 7 put trail_x first and hit_y last. The rotation needs at least
    // 7 rows to stay inside the vector.
    std::vector<Json> shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
    // A stable sort leaves ties in their starting order. Adjacent rows other than trail_x and
    // hit_y start out reversed, so a comparator that treats such a pair as equal leaves them
    // swapped and the position check fails.
    std::stable_sort(shuffled.begin(), shuffled.end(), cosmetic_card_less);
    // Comparing ids is enough to identify a row because no id occurs twice in the table.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(engine::get_string(shuffled[i], "id"), engine::get_string(expected[i], "id"))
            << "position " << i;
    }
}

// Adds the shop pointer, a storefront builder and a flat reading of the list to the general screen
// fixture. The shop is reached through ui, so tests can change the active mode or listen to
// signals on the same object that serves the screen.
class ShopScreenTest : public ScreenTest {
  protected:
    // The base setup comes first, then start_screens(), and only then is ui asked for the shop.
    // The fatal assertion makes GoogleTest skip the test body when the lookup yields null, so
    // bodies can use shop without checking it.
    void SetUp() override {
        ScreenTest::SetUp();
        start_screens();
        shop = ui->screen_as<ShopScreen>();
        ASSERT_NE(shop, nullptr);
    }

    // Builds the document show_shop() takes, with a wallet of 1250 coins. By default nothing is
    // equipped and the world king reward is inactive. Both text arguments must be valid JSON, the
    // catalog an array and equipped an object.
    static Json storefront(const char* catalog, const char* equipped = "{}",
                           bool world_king = false) {
        Json s = json(R"({"wallet":{"balance":1250},"rewards":{}})");
        s["catalog"] = json(catalog);
        s["equipped"] = json(equipped);
        s["rewards"]["worldKingActive"] = world_king;
        return s;
    }

    // Flattens the list into strings in child order, so that one vector comparison covers both
    // content and order. A plain label gives its text, a category heading its text after "# ", and
    // a card its item id. Children of other kinds are left out and so cannot make a comparison
    // fail.
    std::vector<std::string> list_texts() const {
        std::vector<std::string> texts_seen;
        for (const auto& child : shop->list()->children()) {
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) {
                texts_seen.push_back(label->text());
            } else if (child->name() == "CategoryHeading") {
                // The heading node is a container, and its text sits in a descendant named
                // "Heading". The cast and the call are unchecked, so that descendant must exist
                // and be a Label.
                texts_seen.push_back(
                    "# " + static_cast<engine::Label*>(child->find_child("Heading"))->text());
            } else if (auto* card = dynamic_cast<CosmeticItemCard*>(child.get())) {
                texts_seen.push_back(engine::get_string(card->item(), "id"));
            }
        }
        return texts_seen;
    }

    // Borrowed from ui in SetUp(); the fixture never deletes it.
    ShopScreen* shop = nullptr;
};

// What each card says and offers, in the shop and in the customize view.
TEST_F(ShopScreenTest, CardsShowStateAndOfferTheirAction) {
    // One item shown alone: mode is the active event, view is the second argument of show_shop(),
    // and the last four fields are what the card must display and allow. The name appears only in
    // failure messages.
    struct Case {
        const char* name;
        const char* mode;
        const char* view;
        const char* item;
        std::string status;
        std::string action;
        CosmeticCardAction kind;
        bool enabled;
    };
    // Requirements are formatted by record event: 75000 in dodge is 75 seconds and reads
    // 01:15.000, 12000 in ski jump reads 120.00 m, and 800 in the climb stays 800. The archery row
    // reads 45.00, so its large heightRequirementM is not printed as it stands. Premium looks
    // count as owned without an owned flag, and trail_gold stays buyable at 12,000 against a
    // wallet of 1250.
    const Case cases[] = {
        {"worn item", "UP", "shop",
         R"({"id":"skin_a","category":"skin","owned":true,"equipped":true,"acquisitionType":"FREE"})",
         t("EQUIPPED"), "\u2713", CosmeticCardAction::None, false},
        {"owned record item to equip", "UP", "customize",
         R"({"id":"skin_r","category":"skin","owned":true,"acquisitionType":"RECORD",
             "heightRequirementM":800})",
         t("OWNED"), t("EQUIP"), CosmeticCardAction::Equip, true},
        {"owned record item in the shop", "UP", "shop",
         R"({"id":"skin_r","category":"skin","owned":true,"acquisitionType":"RECORD",
             "heightRequirementM":800})",
         t("OWNED"), t("OWNED"), CosmeticCardAction::None, false},
        {"premium look to equip", "UP", "customize",
         R"({"id":"skin_premium_solar","category":"skin","acquisitionType":"PREMIUM"})", t("OWNED"),
         t("EQUIP"), CosmeticCardAction::Equip, true},
        {"premium look in the shop", "UP", "shop",
         R"({"id":"skin_premium_solar","category":"skin","acquisitionType":"PREMIUM"})", t("OWNED"),
         t("OWNED"), CosmeticCardAction::None, false},
        {"climb height", "UP", "shop",
         R"({"id":"skin_sky","category":"skin","acquisitionType":"RECORD","heightRequirementM":800,
             "rewardCode":"HEIGHT_800"})",
         t("HEIGHT_UNLOCK", {"800"}), "800 m", CosmeticCardAction::None, false},
        {"archery score", "ARCHERY", "shop",
         R"({"id":"archery_skin_x","category":"skin","acquisitionType":"RECORD",
             "heightRequirementM":1795500000,"rewardCode":"ARCHERY_SCORE_4500"})",
         t("ARCHERY_SCORE_UNLOCK", {"45.00"}), "45.00", CosmeticCardAction::None, false},
        {"dodge time", "DODGE", "shop",
         R"({"id":"dodge_skin_x","category":"skin","acquisitionType":"RECORD",
             "heightRequirementM":75000,"rewardCode":"DODGE_SURVIVE_75000"})",
         t("DODGE_TIME_UNLOCK", {"01:15.000"}), "01:15.000", CosmeticCardAction::None, false},
        // The unit is the item's own record event, never the event the shop shows.
        {"dodge frame in the climb's shop", "UP", "shop",
         R"({"id":"frame_dodge_survivor","category":"frame","acquisitionType":"RECORD",
             "heightRequirementM":75000,"rewardCode":"DODGE_SURVIVE_75000"})",
         t("DODGE_TIME_UNLOCK", {"01:15.000"}), "01:15.000", CosmeticCardAction::None, false},
        {"climb frame in the dodge shop", "DODGE", "shop",
         R"({"id":"frame_first_step","category":"frame","acquisitionType":"RECORD",
             "heightRequirementM":800,"rewardCode":"HEIGHT_800"})",
         t("HEIGHT_UNLOCK", {"800"}), "800 m", CosmeticCardAction::None, false},
        {"server item naming its record event", "UP", "shop",
         R"({"id":"frame_x","category":"frame","acquisitionType":"RECORD",
             "heightRequirementM":12000,"visualConfig":{"recordModeCode":"SKI_JUMP"}})",
         t("SKI_JUMP_DISTANCE_UNLOCK", {"120.00 m"}), "120.00 m", CosmeticCardAction::None, false},
        {"item of one event by its mode list", "UP", "shop",
         R"({"id":"frame_y","category":"frame","acquisitionType":"RECORD",
             "heightRequirementM":90000,"visualConfig":{"modeCodes":["SPRINT"]}})",
         t("SPRINT_TIME_UNLOCK", {"01:30.000"}), "01:30.000", CosmeticCardAction::None, false},
        {"null requirement", "UP", "shop",
         R"({"id":"frame_n","category":"frame","acquisitionType":"RANKING","heightRequirementM":null,
             "rewardCode":"WORLD_RANK_2_FRAME"})",
         t("WORLD_REWARD"), "\u265b", CosmeticCardAction::None, false},
        {"coin item whatever the balance", "UP", "shop",
         R"({"id":"trail_gold","category":"trail","purchasable":true,"priceCoin":12000})",
         t("COIN_PRICE", {"12,000"}), t("BUY"), CosmeticCardAction::Buy, true},
        {"rewarded item without an advertisement flow", "UP", "shop",
         R"({"id":"skin_rewarded","category":"skin","acquisitionType":"AD"})",
         t("REWARD_FREE_COSMETIC"), t("WATCH"), CosmeticCardAction::Watch, false},
    };
    for (const Case& c : cases) {
        // One screen serves all the cases in turn, so each must set its own mode before showing
        // its storefront; otherwise the mode of the preceding case would still be active.
        ui->set_active_mode(c.mode);
        shop->show_shop(storefront(("[" + std::string(c.item) + "]").c_str()), c.view);
        // Guards the index on the next line. Being fatal, it ends the whole loop at the first case
        // with a wrong card count, whereas the checks below let the remaining cases run.
        ASSERT_EQ(shop->cards().size(), 1u) << c.name;
        const CosmeticItemCard* card = shop->cards()[0];
        EXPECT_EQ(card->status_label()->text(), c.status) << c.name;
        EXPECT_EQ(card->action_button()->text(), c.action) << c.name;
        EXPECT_EQ(card->action(), c.kind) << c.name;
        EXPECT_EQ(!card->action_button()->is_disabled(), c.enabled) << c.name;
    }
}

TEST_F(ShopScreenTest, AcquisitionLineAddsTheCoinBonusInWholePercent) {
    // 350 basis points are 3.5 percent and must appear as 3, so the fraction is dropped rather
    // than rounded up. A bonus of 0 adds neither the bullet nor the bonus text.
    shop->show_shop(storefront(R"([
        {"id":"skin_a","category":"skin","acquisitionType":"COIN","coinBonusBps":350},
        {"id":"skin_b","category":"skin","acquisitionType":"FREE","coinBonusBps":0}])"));
    EXPECT_EQ(shop->find_card("skin_a")->acquisition_label()->text(),
              t("ACQUIRE_COIN") + "  \u2022  " + t("COIN_BONUS", {int64_t{3}}));
    EXPECT_EQ(shop->find_card("skin_b")->acquisition_label()->text(), t("ACQUIRE_FREE"));
}

TEST_F(ShopScreenTest, ListsHeadingsInCatalogOrderAndTheCustomizeViewOnlyOwnedItems) {
    // The items are out of catalog order on purpose, and the bare string among them must be
    // skipped without disturbing its neighbours. Two of the four real items are owned, which is
    // what separates the two views below.
    const Json front = storefront(R"([
        {"id":"module_b","category":"module","acquisitionType":"COIN"},
        {"id":"accessory_a","category":"accessory","acquisitionType":"COIN","owned":true},
        "not an item",
        {"id":"skin_a","category":"skin","acquisitionType":"FREE","owned":true},
        {"id":"module_c","category":"module","acquisitionType":"COIN"}])");
    // An unrecognised view name falls back to the shop view.
    shop->show_shop(front, "anything else");
    EXPECT_FALSE(shop->is_customize_view());
    // Accessories and modules sort as one group. With equal acquisition the ids decide, so
    // accessory_a comes before module_b and module_c, and the two modules share a single heading.
    const std::vector<std::string> shop_view = {"# " + t("CATEGORY_SKIN"),
                                                "skin_a",
                                                "# " + t("CATEGORY_ACCESSORY"),
                                                "accessory_a",
                                                "# " + t("CATEGORY_MODULE"),
                                                "module_b",
                                                "module_c"};
    EXPECT_EQ(list_texts(), shop_view);
    // No mode is set in this test, so the title also shows that UP is active once the screens have
    // started.
    EXPECT_EQ(shop->title_label()->text(), "UP \u2022 " + t("SHOP"));
    EXPECT_EQ(shop->coin_label()->text(), t("COIN_AMOUNT", {"1,250"}));

    // The same document is shown again in the other view. The module heading must go along with
    // its cards, since neither module is owned.
    shop->show_shop(front, "customize");
    const std::vector<std::string> customize_view = {"# " + t("CATEGORY_SKIN"), "skin_a",
                                                     "# " + t("CATEGORY_ACCESSORY"), "accessory_a"};
    EXPECT_EQ(list_texts(), customize_view);
    EXPECT_EQ(shop->title_label()->text(), "UP \u2022 " + t("CUSTOMIZE"));
}

TEST_F(ShopScreenTest, EmptyListsAndTheLoadingAndUnavailableStates) {
    // Loading without a storefront leaves no cards to show, so the list holds a single message
    // while the status line reports the loading.
    shop->show_shop_loading("shop");
    EXPECT_EQ(shop->status_label()->text(), t("SHOP_LOADING"));
    EXPECT_EQ(list_texts(), std::vector<std::string>{t("SHOP_ONLINE_REQUIRED")});
    // An empty catalog that has arrived is a different state from loading: the list message
    // changes and the status line must be cleared.
    shop->show_shop(storefront("[]"), "customize");
    EXPECT_EQ(list_texts(), std::vector<std::string>{t("NO_OWNED_COSMETICS")});
    EXPECT_EQ(shop->status_label()->text(), "");

    // With a storefront passed in, the cards stay visible during loading but their buttons are
    // held disabled. The owned skin would otherwise offer to be equipped in this view.
    shop->show_shop_loading("customize",
                            storefront(R"([{"id":"skin_a","category":"skin","owned":true}])"));
    EXPECT_FALSE(shop->actions_enabled());
    EXPECT_TRUE(shop->find_card("skin_a")->action_button()->is_disabled());
    // An empty code is replaced by "network_unavailable". The call takes no view, so the customize
    // wording proves that the screen kept the view from the loading call, and the cards remain in
    // place, still disabled.
    shop->show_shop_unavailable("");
    EXPECT_EQ(shop->error_code(), "network_unavailable");
    EXPECT_EQ(shop->status_label()->text(), t("CUSTOMIZE_ONLINE_REQUIRED"));
    EXPECT_TRUE(shop->find_card("skin_a")->action_button()->is_disabled());
    EXPECT_FALSE(shop->find_card("skin_a")->is_actionable());
}

// A transaction disables the live buttons and gives back exactly those; a refusal shows its
// error and leaves the list usable.
TEST_F(ShopScreenTest, PendingAndRefusalKeepTheButtonsThatWereLive) {
    // Records what the screen emits, in order. The handler captures this local vector by
    // reference, so the signal must not fire once the test body has returned.
    std::vector<std::pair<std::string, ShopItemAction>> actions;
    ui->shop_item_action.connect(
        [&](const std::string& id, ShopItemAction action) { actions.emplace_back(id, action); });
    // The customize view comes first and leaves out trail_c, which is not owned. Showing
    // last_storefront() as a shop then has to bring it back, so the screen must keep the full
    // document and not the filtered list.
    shop->show_shop(storefront(R"([
        {"id":"skin_a","category":"skin","owned":true,"equipped":true},
        {"id":"skin_b","category":"skin","owned":true},
        {"id":"trail_c","category":"trail","purchasable":true,"priceCoin":100}])"),
                    "customize");
    shop->show_shop(shop->last_storefront(), "shop");
    tap(shop->find_card("trail_c")->action_button());
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], std::make_pair(std::string("trail_c"), ShopItemAction::Purchase));

    // The second tap lands on a disabled button, so the count of recorded actions must stay at 1.
    // That covers the behaviour as well as the disabled flag.
    shop->set_shop_pending(true);
    EXPECT_EQ(shop->status_label()->text(), t("SERVER_TRANSACTION"));
    EXPECT_TRUE(shop->find_card("trail_c")->action_button()->is_disabled());
    tap(shop->find_card("trail_c")->action_button());
    EXPECT_EQ(actions.size(), 1u);
    // Ending the transaction must not simply enable every button. trail_c was live before and
    // comes back; skin_a is worn and skin_b is owned but shown in the shop view, so both were
    // disabled beforehand and must remain so.
    shop->set_shop_pending(false);
    shop->show_shop_error("insufficient_coins");
    EXPECT_EQ(shop->status_label()->text(), ui->error_text("insufficient_coins"));
    EXPECT_FALSE(shop->find_card("trail_c")->action_button()->is_disabled());
    EXPECT_TRUE(shop->find_card("skin_a")->action_button()->is_disabled());
    EXPECT_TRUE(shop->find_card("skin_b")->action_button()->is_disabled());
}

// Trying on changes only the preview: its loadout, name line and king look, until the next
// showing drops it.
TEST_F(ShopScreenTest, TryingOnChangesThePreviewUntilTheNextShowing) {
    // The three frames differ in their reward: the king's crown, another world reward and null.
    // Nothing here activates the world king reward, so a king look in the preview can come only
    // from trying an item on.
    const Json front = storefront(R"([
        {"id":"skin_sky","category":"skin","displayName":"Sky","acquisitionType":"COIN",
         "visualConfig":{"bodyColor":"#112233"}},
        {"id":"frame_king","category":"frame","displayName":"King frame","rewardCode":"WORLD_KING_CROWN"},
        {"id":"frame_other","category":"frame","displayName":"Other","rewardCode":"WORLD_RANK_2_FRAME"},
        {"id":"frame_plain","category":"frame","displayName":"Plain","rewardCode":null},
        {"id":"crown_gold","category":"crown","displayName":"Gold"},
        {"id":"mystery","category":"sticker","displayName":"Mystery"}])",
                                  R"({"skin":"skin_default"})");
    shop->show_shop(front);
    // Taken before the first tap, so that the final check compares with what the screen itself
    // showed for the equipped look.
    const std::string equipped_name = shop->preview_name_label()->text();

    tap(shop->find_card("skin_sky")->thumbnail_button());
    EXPECT_EQ(shop->preview_name_label()->text(), "Sky");
    // The item's visualConfig reaches the preview loadout. Its tier does too: a COIN skin without
    // a bonus is tier 1, and the portrait must carry the same number as the loadout.
    EXPECT_EQ(engine::get_string(shop->preview().loadout(), "bodyColor"), "#112233");
    EXPECT_EQ(engine::get_int(shop->preview().loadout(), "skinFxTier"), 1);
    EXPECT_EQ(shop->preview_portrait()->skin_fx_tier, 1);

    // A thumbnail to tap and the king look expected afterwards.
    struct Step {
        const char* id;
        bool king;
    };
    // The steps build on each other, so their order matters. frame_king turns the look on and
    // frame_other turns it off. After frame_king again, frame_plain has a null reward and leaves
    // the look on. crown_gold returns it to the storefront's value, false here, and the sticker
    // changes nothing.
    const Step steps[] = {{"frame_king", true},  {"frame_other", false}, {"frame_king", true},
                          {"frame_plain", true}, {"crown_gold", false},  {"mystery", false}};
    for (const Step& step : steps) {
        tap(shop->find_card(step.id)->thumbnail_button());
        EXPECT_EQ(shop->preview().king_look(), step.king) << step.id;
        EXPECT_EQ(shop->preview_portrait()->world_king_active, step.king) << step.id;
    }
    // The last tap was on the sticker, yet the name is still that of the crown before it: a
    // category the preview cannot wear leaves the name line alone.
    EXPECT_EQ(shop->preview_name_label()->text(), "Gold");

    // Showing even the same storefront again discards the trial. Comparing the whole loadout
    // proves that added keys such as bodyColor and skinFxTier are gone, not merely overwritten.
    shop->show_shop(shop->last_storefront());
    EXPECT_EQ(shop->preview_name_label()->text(), equipped_name);
    EXPECT_EQ(shop->preview().loadout(), json(R"({"skin":"skin_default"})"));
}

// Counterpart of the crown step in the preceding test: the same crown_gold gives no king look
// there, but does here because worldKingActive is true. The flag decides, not the crown's id.
TEST_F(ShopScreenTest, AnyCrownKeepsTheKingLookOfTheStorefront) {
    shop->show_shop(storefront(R"([{"id":"crown_gold","category":"crown"}])", "{}", true));
    tap(shop->find_card("crown_gold")->thumbnail_button());
    EXPECT_TRUE(shop->preview().king_look());
    EXPECT_TRUE(shop->preview_portrait()->world_king_active);
}

// The shop of each released event over its offline storefront, in English and in Korean, and
// the customize view, kept as PNGs for a person to look at.
class ShopScreenshotTest : public ShopScreenTest,
                           public ::testing::WithParamInterface<const char*> {};

// Each language gives five images, one for each of the four modes and one of the customize view.
// Mode and language are part of the file names, so the runs do not overwrite one another. The only
// checks on content are that the catalog loads and that every mode has more than 10 cards.
TEST_P(ShopScreenshotTest, EveryReleasedEvent) {
    // Set before the first show_shop(), so that the cards are built with texts in the chosen
    // language.
    texts->set_language(GetParam());
    CosmeticCatalog catalog;
    ASSERT_TRUE(catalog
                    .load_file(std::string(ZENVAR_SOURCE_DIR) + "/" +
                               std::string(CosmeticCatalog::CATALOG_PATH))
                    .ok);
    const OfflineStorefront offline(catalog);
    for (const char* mode : {"UP", "DODGE", "SKI_JUMP", "ARCHERY"}) {
        ui->set_active_mode(mode);
        Json front = offline.build(mode);
        // Replaces whatever balance the offline storefront carries, so that the coin label is the
        // same in each picture.
        front["wallet"]["balance"] = 12500;
        shop->show_shop(front);
        ASSERT_GT(shop->cards().size(), 10u) << mode;
        frames(2);
        screenshot(std::string("shop_") + mode + "_" + GetParam() + ".png");
    }
    // The loop ended on ARCHERY, so the customize picture shows the owned items of that event's
    // storefront.
    shop->show_shop(shop->last_storefront(), "customize");
    // The list has just been rebuilt, so it is laid out before v_scroll_max() is read; the scroll
    // range depends on the height of the new content. One more frame then draws the scrolled
    // position.
    ui->update_layout();
    shop->scroll()->set_v_scroll(shop->scroll()->v_scroll_max());
    frames(1);
    screenshot(std::string("shop_customize_bottom_") + GetParam() + ".png");
}

// The values are used both as language codes and as file name suffixes, so a new entry must be fit
// for both.
INSTANTIATE_TEST_SUITE_P(Languages, ShopScreenshotTest, ::testing::Values("en", "ko"));

}  // namespace
}  // namespace zenvar::test
