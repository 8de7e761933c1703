// The rewarded-ad choices of the ranked access and quick start overlays: shown only while ads
// are offered (and for the quick start only beside the paid options), and enabled like the
// other choices through the pending and error states.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/quick_start_screen.h"
#include "src/ui/screens/ranked_access_screen.h"
#include "src/ui/screens/ranked_profile_screen.h"
#include "tests/ui/screen_test_support.h"

namespace zenvar::test {
namespace {

using engine::Json;

// The parse result is dereferenced unchecked, so the text passed in must be well-formed JSON.
Json json(const char* text) {
    return *engine::parse_json(text);
}

// An offer that can be paid for: 900 coins held against a cost of 250. It is the one offer here
// beside which the quick start may show its ad choice.
const char* const PAID_OFFER =
    R"({"available":true,"eligibleStartHeightM":1600,"officialBestM":2600,"coinCost":250,
        "coinBalance":900,"coinAffordable":true})";

// Both accessors look the screen up through the interface and dereference the result, so they may
// be called only after SetUp has run start_screens.
class RewardedChoiceTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        start_screens();
    }
    RankedAccessScreen& ranked() const { return *ui->screen_as<RankedAccessScreen>(); }
    QuickStartScreen& quick() const { return *ui->screen_as<QuickStartScreen>(); }
};

TEST_F(RewardedChoiceTest, TheAdChoicesShowOnlyWhileAdsAreOffered) {
    struct Case {
        const char* name;
        bool offered;
        const char* offer;
        bool ranked_ad;
        bool quick_ad;
    };
    // The ranked column follows the offered flag alone, while the quick start also needs an offer
    // with paid options. A supporter's offer is available and still shows no ad choice.
    const Case cases[] = {
        {"no ads", false, PAID_OFFER, false, false},
        {"ads and a paid quick start", true, PAID_OFFER, true, true},
        {"ads, no quick start yet", true, R"({"available":false})", true, false},
        {"ads, a supporter", true, R"({"available":true,"premiumSupporter":true})", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one pair of screens, so both flags are written for each row rather than
        // inherited from the row before.
        ranked().set_rewarded_ads_offered(c.offered);
        quick().set_rewarded_ads_offered(c.offered);
        ranked().show_ranked_access_choice(json(R"({"coinBalance":100})"));
        EXPECT_EQ(ranked().ad_button()->is_visible(), c.ranked_ad);
        quick().show_quick_start(json(c.offer));
        EXPECT_EQ(quick().ad_button()->is_visible(), c.quick_ad);
    }
    // Ads that become available while the overlay is open show at once.
    quick().set_rewarded_ads_offered(false);
    // The loop ended on a supporter's offer, so the paid one is shown again, first without ads.
    // The flag alone must then reveal the button, with no second show call.
    quick().show_quick_start(json(PAID_OFFER));
    quick().set_rewarded_ads_offered(true);
    EXPECT_TRUE(quick().ad_button()->is_visible());
}

TEST_F(RewardedChoiceTest, TheOfficialRoadsOverlaysHideTheWorldHub) {
    const struct {
        const char* name;
        // Wrapping the calls lets overlays with different signatures share one loop; nothing is
        // shown until the row's turn.
        std::function<void()> show;
    } cases[] = {
        {"quick start", [&] { quick().show_quick_start(json(PAID_OFFER)); }},
        {"ranked access", [&] { ranked().show_ranked_access_choice(json("{}")); }},
        {"ranked profile form",
         [&] {
             ui->screen_as<RankedProfileScreen>()->show_ranked_profile_setup(json("{}"), true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hub is brought back for each row. Otherwise the first overlay would leave it hidden
        // and the later rows would pass without doing anything.
        ui->show_only_screen(ScreenId::WorldHub);
        c.show();
        EXPECT_FALSE(ui->is_screen_visible(ScreenId::WorldHub));
    }
}

TEST_F(RewardedChoiceTest, TheRankedAdWaitChangesTheHomesTextsOnly) {
    EventHomeScreen* home = home_screen();
    home->show_online_home(json(R"({"profile":{"rankedProfileComplete":true}})"));
    // Sets the baseline: the status line is hidden before the wait begins, so the later check
    // proves that the wait writes its text without revealing the line.
    ASSERT_FALSE(home->status_label()->is_visible());
    ranked().show_ranked_access_choice(json("{}"));
    home->show_ranked_ad_pending();
    EXPECT_EQ(home->status_label()->text(), ui->t("RANKED_AD_VERIFYING"));
    EXPECT_EQ(home->climb_button()->text(), ui->t("RANKED_AD_VERIFYING"));
    EXPECT_FALSE(home->status_label()->is_visible());
    // The overlay has to stay up during the wait, since the home only changes its texts behind it.
    EXPECT_TRUE(ranked().is_visible());
}

TEST_F(RewardedChoiceTest, AdChoicesWaitWhilePendingAndReturnAfterAnError) {
    ranked().set_rewarded_ads_offered(true);
    quick().set_rewarded_ads_offered(true);
    // No coinCost is given, so the price falls back to 300, which the balance of 100 cannot meet.
    ranked().show_ranked_access_choice(json(R"({"coinBalance":100})"));
    EXPECT_FALSE(ranked().ad_button()->is_disabled());
    ranked().show_ranked_access_pending();
    EXPECT_TRUE(ranked().ad_button()->is_disabled());
    EXPECT_FALSE(ranked().back_button()->is_disabled());
    // An error does not simply enable everything again: the ad choice returns, while the coin
    // choice is still judged by the balance.
    ranked().show_ranked_access_error("reward_not_completed");
    EXPECT_FALSE(ranked().ad_button()->is_disabled());
    EXPECT_TRUE(ranked().coin_button()->is_disabled());  // 100 coins do not pay 300
    EXPECT_EQ(ranked().status_label()->text(), ui->error_text("reward_not_completed"));

    quick().show_quick_start(json(PAID_OFFER));
    EXPECT_FALSE(quick().ad_button()->is_disabled());
    quick().show_quick_start_pending();
    EXPECT_TRUE(quick().ad_button()->is_disabled());
    EXPECT_FALSE(quick().back_button()->is_disabled());
    quick().show_quick_start_error("reward_server_pending");
    EXPECT_FALSE(quick().ad_button()->is_disabled());
    EXPECT_EQ(quick().status_label()->text(), ui->error_text("reward_server_pending"));
    // The check before it would also pass if this code had no text of its own and both sides fell
    // back to the generic one; this rules that out.
    EXPECT_NE(quick().status_label()->text(), ui->error_text("generic"));
}

class RewardedChoiceScreenshotTest : public ScreenTest,
                                     public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The language is set after the base SetUp, which provides the texts, and before the
        // screens are built, so they start out in it.
        texts->set_language(GetParam());
        start_screens();
    }
    // For example "ranked_access_ad" in Korean gives ui_ranked_access_ad_ko.png, so the languages
    // do not overwrite each other's images.
    std::string file(const std::string& name) const {
        return "ui_" + name + "_" + GetParam() + ".png";
    }
};

TEST_P(RewardedChoiceScreenshotTest, BothOverlaysWithTheirAdChoice) {
    auto& ranked = *ui->screen_as<RankedAccessScreen>();
    auto& quick = *ui->screen_as<QuickStartScreen>();
    ranked.set_rewarded_ads_offered(true);
    quick.set_rewarded_ads_offered(true);
    ranked.show_ranked_access_choice(json(R"({"coinBalance":1200,"coinCost":300})"));
    frames(2);
    screenshot(file("ranked_access_ad"));
    quick.show_quick_start(json(PAID_OFFER));
    // The error follows the offer so that the picture holds the status line together with the
    // choices that have returned.
    quick.show_quick_start_error("reward_not_completed");
    frames(2);
    screenshot(file("quick_start_ad"));
}

INSTANTIATE_TEST_SUITE_P(Languages, RewardedChoiceScreenshotTest, ::testing::Values("en", "ko"));

}  // namespace
}  // namespace zenvar::test
