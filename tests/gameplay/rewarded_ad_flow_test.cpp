// The rewarded-ad road of the whole game against the local game server, with the advertising
// plugin's test double on a phone: each reward paid for by a watched ad (a ranked attempt, a
// quick start, a run's doubled coins, a free item), the server's verification as the only
// thing that pays, and verifications that come after the player left.

#include "src/gameplay/flows/rewarded_ad_flow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/platform_services.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/services/monetization_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/quick_start_screen.h"
#include "src/ui/screens/ranked_access_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/screens/shop_screen.h"
#include "src/ui/widgets/cosmetic_item_card.h"
#include "tests/fixtures/fake_rewarded_ads_plugin.h"
#include "tests/gameplay/online_flow_support.h"

namespace zenvar {
namespace {

using engine::Json;
using test::FakeRewardedAdsPlugin;
using Rewarded = FakeRewardedAdsPlugin::RewardedAnswer;

// SetUp() stores this unit under the iOS sample setting, and the first test expects the same text
// back in the plugin's request, which shows that the unit shown is the one from the settings.
constexpr std::string_view SAMPLE_UNIT = "ca-app-pub-0000000000000000/3333333333";
constexpr std::string_view AD_ITEM = "skin_watch_reward";

// SetUp() prepares the server, the phone and the settings but does not start the game. Each test
// does that through start_at_home() or start_game(), so it can still change attempts, check counts
// or the platform name beforehand.
class RewardedAdFlowTest : public test::OnlineFlowTest {
  protected:
    void SetUp() override {
        OnlineFlowTest::SetUp();
        game.set_ranked_profile_complete(true);
        // This count is separate from set_ad_polls_until_verified(), which a later test uses to
        // delay the verification of ad sessions.
        game.set_polls_until_verified(0);
        auto* platform = tree.service<engine::PlatformServices>();
        // A phone that reaches the development server on this machine.
        platform->os().os_name = "iOS";
        auto fake = std::make_unique<FakeRewardedAdsPlugin>();
        // The raw pointer has to be taken before the move below, which leaves `fake` empty. From
        // then on the platform's plugins own the object and the tests borrow it through `plugin`.
        plugin = fake.get();
        platform->plugins().add(std::string(engine::RewardedAdsPlugin::PLUGIN_NAME),
                                std::move(fake));
        plugin->answers.attach(tree);
        settings.set(MonetizationService::IOS_SAMPLE_REWARDED_UNIT_SETTING,
                     std::string(SAMPLE_UNIT));
        // The ad network confirms every earned reward to the game server.
        plugin->confirm_reward = [this](const engine::RewardedAdRequest& request) {
            // custom_data carries the id of the reward session, the same key under which
            // ad_session() finds it in the server's state. Tests replace this callback to withhold
            // the confirmation or to deliver it later.
            game.confirm_rewarded_view(request.user_id, request.custom_data);
        };
    }

    // Starts the game on a phone whose ads are ready, at the event home of `mode`.
    void start_at_home(const std::string& mode = "UP") {
        // A failed ASSERT in this helper returns from the helper alone, and the calling test goes
        // on with its next line. When a test fails in several places, the first failure is the one
        // to read.
        start_game();
        // The wait compares with exactly four home requests. If the start of the game comes to
        // make a different number, this line and the same wait in the last test must follow.
        ASSERT_TRUE(run_until([&] { return home_requests().size() == 4; }));
        // Checked here so that a setup without ads fails at this line rather than later, at an ad
        // button that is not offered.
        ASSERT_TRUE(tree.service<MonetizationService>()->ads_available());
        // The signal begins the change of event. The wait after it ends when the home state names
        // the new mode, so the steps that follow start with that event's data in place.
        main->game_ui()->mode_selected.emit(mode);
        ASSERT_TRUE(run_until([&] {
            return engine::get_string(home_screen().last_home_state(), "modeCode") == mode;
        }));
    }
    // An official run of `mode` played to its verified result card.
    void play_to_verified_card(const std::string& mode) {
        start_at_home(mode);
        main->game_ui()->climb_pressed.emit();
        ASSERT_TRUE(run_until([&] { return official_run_playing(); }));
        // The run plays for 30 frames before it is ended. The coin tests build on this run having
        // earned something, which the doubling test asserts before it presses the button.
        frames(30);
        main->finish_run();
        ASSERT_TRUE(run_until(
            [&] { return card().verification_label()->text() == text("SERVER_VERIFIED"); }));
    }
    // The climb's official best, so that a quick start opens.
    void give_climb_best(int64_t height_m) {
        // The run is requested and submitted through the online service, with no climb played. It
        // leaves one POST to /v1/runs behind, so run_requests() reads 1 before the test's own run
        // is asked for.
        std::optional<Response> grant;
        tree.spawn(engine::task_from([&]() -> engine::Task<void> {
            grant = co_await online()->runs().request_official_run();
        }));
        ASSERT_TRUE(run_until([&] { return grant.has_value(); }));
        // The last checkpoint repeats the height and duration claimed in the submission, so the
        // two agree. For 2600 m the record goes from 0 m at 0 ms to 2600 m at 60000 ms.
        const Json checkpoints = Json::array(
            {Json{{"tMs", 0}, {"heightM", 0}}, Json{{"tMs", 60000}, {"heightM", height_m}}});
        // The run id, course and seed are copied from the grant, so the submission describes the
        // very run that the server issued.
        const Json submission = {{"runId", grant->data["runId"]},
                                 {"modeCode", "UP"},
                                 {"courseId", grant->data["courseId"]},
                                 {"seed", grant->data["seed"]},
                                 {"heightM", height_m},
                                 {"durationMs", 60000},
                                 {"clientBuild", "0.2.0"},
                                 {"physicsProfile", "balance-v2"},
                                 {"telemetry", {{"checkpoints", checkpoints}}}};
        std::optional<Response> submitted;
        tree.spawn(engine::task_from([&]() -> engine::Task<void> {
            submitted = co_await online()->runs().submit_official_run(submission);
        }));
        ASSERT_TRUE(run_until([&] { return submitted.has_value(); }));
    }

    bool showing(ScreenId id) const { return main->game_ui()->is_screen_visible(id); }
    // Tests poll this before a run has begun, so the null check must come first. A session that is
    // not official does not count either.
    bool official_run_playing() const {
        return main->active_session() != nullptr && main->active_session()->is_official();
    }
    QuickStartScreen& quick_start() const {
        return *main->game_ui()->screen_as<QuickStartScreen>();
    }
    RankedAccessScreen& ranked_access() const {
        return *main->game_ui()->screen_as<RankedAccessScreen>();
    }
    ResultCardScreen& card() const { return *main->game_ui()->screen_as<ResultCardScreen>(); }
    RewardedAdFlow& road() const { return *main->flow<RewardedAdFlow>(); }
    // Needs at least one run request to have been made, because back() on an empty list is
    // undefined. The tests call it after official_run_playing() has become true.
    Json last_run_request() const {
        return server.requests_to("POST", "/v1/runs").back().body_json();
    }
    size_t run_requests() const { return server.requests_to("POST", "/v1/runs").size(); }
    // Counts the checks of all sessions together, since the id follows the prefix. rfind() with
    // position 0 matches at the start of the path alone, and each true comparison adds 1.
    size_t session_polls() const {
        size_t count = 0;
        for (const auto& request : server.requests()) {
            count +=
                request.method == "GET" && request.path.rfind("/v1/ads/reward-sessions/", 0) == 0;
        }
        return count;
    }
    // Reads the server's own record, not the client's view of it. referenceKey tells what the ad
    // was watched for: the event code for a ranked attempt, the run's id for doubled coins.
    Json ad_session(const std::string& id) const { return game.state()["adSessions"][id]; }
    std::string error_line(std::string_view code) const {
        return main->game_ui()->error_text(code);
    }

    FakeRewardedAdsPlugin* plugin = nullptr;
};

TEST_F(RewardedAdFlowTest, AnAdPaysAnotherEventsRankedAttemptOnceTheServerVerifiedIt) {
    game.set_ranked_attempts(0);
    start_at_home("DODGE");
    main->game_ui()->climb_pressed.emit();
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::RankedAccess); }));
    ASSERT_TRUE(ranked_access().ad_button()->is_visible());
    ranked_access().ad_button()->pressed.emit();
    // Checked before another frame passes: the press itself has to lock the button, not the
    // server's later reply.
    EXPECT_TRUE(ranked_access().ad_button()->is_disabled());
    ASSERT_TRUE(run_until([&] { return official_run_playing(); }));

    // The ad carried the server's verification values; the verified session paid the run.
    ASSERT_EQ(plugin->rewarded_requests.size(), 1u);
    const engine::RewardedAdRequest& ad = plugin->rewarded_requests[0];
    EXPECT_EQ(ad.user_id, online()->user_id());
    EXPECT_EQ(ad.ad_unit_id, SAMPLE_UNIT);
    const Json sent = last_run_request();
    EXPECT_EQ(sent["adRewardSessionId"], ad.custom_data);
    // The method is AUTO although an ad was watched. What ties the run to the ad is the session id
    // sent beside it.
    EXPECT_EQ(sent["rankedAttemptMethod"], "AUTO");
    EXPECT_EQ(sent["modeCode"], "DODGE");
    EXPECT_EQ(ad_session(ad.custom_data)["referenceKey"], "DODGE");
    EXPECT_EQ(ad_session(ad.custom_data)["consumed"], true);
}

TEST_F(RewardedAdFlowTest, TwoAdsPayAClimbsRankedAttemptAndItsQuickStart) {
    start_at_home();
    give_climb_best(2600);
    // The attempts are taken away after give_climb_best(), because that helper asks for an
    // official run of its own.
    game.set_ranked_attempts(0);
    main->game_ui()->climb_pressed.emit();
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::RankedAccess); }));
    ranked_access().ad_button()->pressed.emit();
    // The climb's verified ranked session waits while the quick start is chosen.
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::QuickStart); }));
    EXPECT_EQ(run_requests(), 1u);  // the earlier climb only
    ASSERT_TRUE(quick_start().ad_button()->is_visible());
    quick_start().ad_button()->pressed.emit();
    ASSERT_TRUE(run_until([&] { return official_run_playing(); }));

    ASSERT_EQ(plugin->rewarded_requests.size(), 2u);
    const Json sent = last_run_request();
    // The two sessions are not interchangeable: the ad watched first pays for the attempt and the
    // second for the quick start, in the order in which the plugin received them.
    EXPECT_EQ(sent["adRewardSessionId"], plugin->rewarded_requests[0].custom_data);
    EXPECT_EQ(sent["quickStartMethod"], "REWARDED_AD");
    EXPECT_EQ(sent["quickStartAdSessionId"], plugin->rewarded_requests[1].custom_data);
    // A best of 2600 m opens a quick start at 1600 m, so the run begins there instead of at 0.
    EXPECT_EQ(climb()->run_manager()->start_height_m(), 1600);
}

TEST_F(RewardedAdFlowTest, AnAdClosedEarlyLeavesTheQuickStartUsable) {
    start_at_home();
    give_climb_best(2600);
    main->game_ui()->climb_pressed.emit();
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::QuickStart); }));
    // The answer is scripted before the press that leads to the ad, so it is in place when the ad
    // is shown.
    plugin->script_rewarded(Rewarded::ClosedEarly);
    quick_start().ad_button()->pressed.emit();
    ASSERT_TRUE(run_until([&] {
        return quick_start().status_label()->text() == error_line("reward_not_completed");
    }));
    EXPECT_FALSE(quick_start().ad_button()->is_disabled());
    EXPECT_FALSE(quick_start().zero_button()->is_disabled());
    EXPECT_FALSE(road().has_active_reward());
    // An ad closed early ends the matter on the device, without asking the server about the
    // session. The single run request is still the one from give_climb_best().
    EXPECT_EQ(session_polls(), 0u);
    EXPECT_EQ(run_requests(), 1u);
}

TEST_F(RewardedAdFlowTest, AnAdDoublesTheCoinsOfTheRunOnTheCard) {
    play_to_verified_card("DODGE");
    ASSERT_TRUE(card().reward_double_button()->is_visible());
    // Read after the run's verification, so the ad must add exactly the run's earnings: with 40
    // earned, a balance of 100 has to become 140.
    const int64_t coins = game.coins();
    const std::string run_id = card().current_run_id();
    const int64_t earned = engine::get_int(game.state()["runs"][run_id]["verdict"], "coinEarned");
    ASSERT_GT(earned, 0);
    // Counted before the press, so that the final wait ends on a home request made after it.
    const size_t homes = home_requests().size();
    card().reward_double_button()->pressed.emit();
    // A second press while the first ad plays is ignored.
    card().reward_double_button()->pressed.emit();
    ASSERT_TRUE(
        run_until([&] { return card().verification_label()->text() == text("REWARD_VERIFIED"); }));
    EXPECT_EQ(game.coins(), coins + earned);
    EXPECT_EQ(plugin->rewarded_requests.size(), 1u);
    EXPECT_FALSE(card().reward_double_button()->is_visible());
    EXPECT_EQ(ad_session(plugin->rewarded_requests[0].custom_data)["referenceKey"], run_id);
    // The fresh balance comes with a home refresh.
    ASSERT_TRUE(run_until([&] { return home_requests().size() > homes; }));
}

TEST_F(RewardedAdFlowTest, AnAdGrantsAFreeItemAndTheShopShowsItOwned) {
    game.offer("UP", {std::string(AD_ITEM), "skin", 0, "AD"});
    start_at_home();
    main->game_ui()->shop_pressed.emit();
    auto& shop = *main->game_ui()->screen_as<ShopScreen>();
    // This local hides the fixture's card() for the rest of the test. It stays null until the
    // offered item turns up among the shop's cards, and the wait also needs that card to be
    // actionable.
    CosmeticItemCard* card = nullptr;
    ASSERT_TRUE(run_until([&] {
        for (CosmeticItemCard* candidate : shop.cards()) {
            if (engine::get_string(candidate->item(), "id") == AD_ITEM) {
                card = candidate;
            }
        }
        return card != nullptr && card->is_actionable();
    }));
    EXPECT_EQ(card->action(), CosmeticCardAction::Watch);
    // Counted before the press, so the last checks can tell a storefront fetched afterwards from
    // the one already on the screen.
    const size_t storefronts = server.requests_to("GET", "/v1/shop").size();
    card->action_button()->pressed.emit();
    ASSERT_TRUE(run_until([&] { return shop.status_label()->text() == text("REWARD_VERIFIED"); }));
    EXPECT_TRUE(game.owns(std::string(AD_ITEM)));
    // The fresh storefront shows the item owned.
    ASSERT_TRUE(run_until([&] {
        // The item is looked up anew instead of through `card`, because a fresh storefront may
        // have replaced the cards.
        for (CosmeticItemCard* candidate : shop.cards()) {
            if (engine::get_string(candidate->item(), "id") == AD_ITEM) {
                return engine::get_bool(candidate->item(), "owned");
            }
        }
        return false;
    }));
    EXPECT_GT(server.requests_to("GET", "/v1/shop").size(), storefronts);
    EXPECT_EQ(plugin->rewarded_requests.size(), 1u);
}

TEST_F(RewardedAdFlowTest, AServerThatVerifiesOnTheFourthCheckPaysAfterThreeWaits) {
    game.set_ad_polls_until_verified(4);
    play_to_verified_card("DODGE");
    const int64_t coins = game.coins();
    // -1 stands for an ad that has not finished, and the assertion below rejects it before the
    // waiting time is worked out. The clock is read when the ad closes, so the time spent showing
    // it does not count towards the 1500 ms.
    int64_t closed_ms = -1;
    tree.service<MonetizationService>()->rewarded_ad_finished.connect(
        [&](bool, const std::string&) { closed_ms = clock.monotonic_ms(); });
    card().reward_double_button()->pressed.emit();
    ASSERT_TRUE(
        run_until([&] { return card().verification_label()->text() == text("REWARD_VERIFIED"); }));
    EXPECT_EQ(session_polls(), 4u);
    ASSERT_GE(closed_ms, 0);
    // Three half-second waits between the four checks; the replies themselves take frames of
    // real network time on top.
    EXPECT_GE(clock.monotonic_ms() - closed_ms, 1500);
    EXPECT_GT(game.coins(), coins);
}

// The ad ran to its end on the device, but the ad network never confirmed it to the server.
TEST_F(RewardedAdFlowTest, AClientCompletionWithoutTheServersVerificationGrantsNothing) {
    plugin->confirm_reward = nullptr;
    play_to_verified_card("DODGE");
    const int64_t coins = game.coins();
    card().reward_double_button()->pressed.emit();
    ASSERT_TRUE(
        run_until([&] { return card().verification_label()->text() == text("REWARD_PENDING"); }));
    const int64_t asked_ms = clock.monotonic_ms();
    ASSERT_TRUE(run_until([&] {
        return card().verification_label()->text() == error_line("reward_server_pending");
    }));
    // Twelve checks half a second apart.
    EXPECT_EQ(session_polls(), 12u);
    // Twelve checks have eleven waits between them, and 11 x 500 ms gives the 5500 ms.
    EXPECT_GE(clock.monotonic_ms() - asked_ms, 5500);
    EXPECT_EQ(game.coins(), coins);
    EXPECT_TRUE(card().reward_double_button()->is_visible());
    EXPECT_FALSE(road().has_active_reward());

    // The network's confirmation comes late: the next press finds the reward granted, without
    // another ad.
    const std::string session_id = plugin->rewarded_requests[0].custom_data;
    ASSERT_TRUE(game.confirm_rewarded_view(online()->user_id(), session_id));
    const int64_t earned =
        engine::get_int(game.state()["runs"][card().current_run_id()]["verdict"], "coinEarned");
    // The late confirmation has already paid the coins on the server, before the player presses
    // anything. The same comparison at the end of the test shows that the press does not pay them
    // twice.
    EXPECT_EQ(game.coins(), coins + earned);
    card().reward_double_button()->pressed.emit();
    ASSERT_TRUE(
        run_until([&] { return card().verification_label()->text() == text("REWARD_VERIFIED"); }));
    EXPECT_EQ(plugin->rewarded_requests.size(), 1u);
    EXPECT_EQ(game.coins(), coins + earned);
}

TEST_F(RewardedAdFlowTest, AVerificationAfterThePlayerLeftIsDroppedAndPaysTheNextAttempt) {
    game.set_ranked_attempts(0);
    // Keeps the requests instead of confirming them, so the test can deliver the confirmation
    // after the player has left.
    std::vector<engine::RewardedAdRequest> unconfirmed;
    plugin->confirm_reward = [&](const engine::RewardedAdRequest& request) {
        unconfirmed.push_back(request);
    };
    start_at_home("DODGE");
    main->game_ui()->climb_pressed.emit();
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::RankedAccess); }));
    ranked_access().ad_button()->pressed.emit();
    // One check made means that the ad is over and the flow is waiting for the server, which is
    // the moment the player has to leave.
    ASSERT_TRUE(run_until([&] { return session_polls() >= 1; }));
    // The player backs out while the server still checks; then the network's word arrives.
    main->game_ui()->ranked_access_cancel_pressed.emit();
    ASSERT_TRUE(showing(ScreenId::Home));
    ASSERT_EQ(unconfirmed.size(), 1u);
    ASSERT_TRUE(game.confirm_rewarded_view(unconfirmed[0].user_id, unconfirmed[0].custom_data));
    // At 60 frames a second these 480 frames last eight seconds, longer than the 5.5 seconds of a
    // full round of twelve checks. A run wrongly started by the late verification would have shown
    // by then.
    frames(8 * 60);
    EXPECT_EQ(run_requests(), 0u);
    EXPECT_FALSE(official_run_playing());
    EXPECT_TRUE(showing(ScreenId::Home));
    EXPECT_FALSE(road().has_active_reward());

    // The session stays with the server and pays the next attempt, with no ad.
    main->game_ui()->climb_pressed.emit();
    ASSERT_TRUE(run_until([&] { return official_run_playing(); }));
    EXPECT_EQ(last_run_request()["adRewardSessionId"], unconfirmed[0].custom_data);
    EXPECT_EQ(plugin->rewarded_requests.size(), 1u);
}

TEST_F(RewardedAdFlowTest, AServerWithAdsPausedRefusesTheSessionAndNoAdShows) {
    game.set_ranked_attempts(0);
    start_at_home("DODGE");
    // Paused after start_at_home(), which asserts that ads are available. The phone therefore
    // still offers the ad, and the refusal comes from the server.
    game.set_operation("adsEnabled", false);
    main->game_ui()->climb_pressed.emit();
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::RankedAccess); }));
    ranked_access().ad_button()->pressed.emit();
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::Home); }));
    EXPECT_EQ(status_text(),
              main->game_ui()->t("OFFICIAL_START_FAILED", {error_line("ads_paused")}));
    // The session is asked for before the ad is shown, so a refusal does not cost the player a
    // watched ad.
    EXPECT_TRUE(plugin->rewarded_requests.empty());
    EXPECT_EQ(run_requests(), 0u);
}

// The desktop: no advertising plugin and no phone, so no screen offers an ad.
TEST_F(RewardedAdFlowTest, WithoutAdsNoScreenOffersOne) {
    // Replaces the phone's name from SetUp() before the game starts. start_at_home() cannot be
    // used here, since it asserts that ads are available.
    tree.service<engine::PlatformServices>()->os().os_name = "Linux";
    game.set_ranked_attempts(0);
    start_game();
    ASSERT_TRUE(run_until([&] { return home_requests().size() == 4; }));
    EXPECT_EQ(tree.service<MonetizationService>()->provider_status(),
              MonetizationService::STATUS_UNSUPPORTED_PLATFORM);
    main->game_ui()->mode_selected.emit("DODGE");
    main->game_ui()->climb_pressed.emit();
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::RankedAccess); }));
    EXPECT_FALSE(ranked_access().ad_button()->is_visible());
    EXPECT_FALSE(quick_start().ad_button()->is_visible());
    // A choice that somehow arrives is refused at once.
    main->game_ui()->ranked_access_selected.emit("REWARDED_AD");
    EXPECT_EQ(ranked_access().status_label()->text(), error_line("rewarded_ad_unavailable"));
    // The choice is turned down on the device, before a reward session is even requested from the
    // server.
    EXPECT_TRUE(server.requests_to("POST", "/v1/ads/reward-sessions").empty());
}

}  // namespace
}  // namespace zenvar
