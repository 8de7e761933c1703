/*
 * Drives the advertising service with a fake plugin, a fake device and a clock that is moved by
 * hand. A test first writes settings and scripts the plugin's answers, then calls start(), which
 * builds the platform, registers a plugin and adds the service to a scene tree; stepping frames
 * delivers the answers. Results are read from the provider status, the configuration issues, the
 * plugin's record of calls and the list of finished ads. The fixture also takes over the shared
 * logger, so logged lines can be compared.
 */
#include "src/services/monetization_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/project_settings.h"
#include "engine/platform/memory_secure_store.h"
#include "engine/platform/platform_services.h"
#include "tests/fixtures/build_kind.h"
#include "tests/fixtures/fake_device.h"
#include "tests/fixtures/fake_rewarded_ads_plugin.h"

namespace zenvar {
namespace {

using engine::Json;
using test::BuildKind;
using test::FakeRewardedAdsPlugin;
using Rewarded = FakeRewardedAdsPlugin::RewardedAnswer;
using S = MonetizationService;

constexpr std::string_view ANDROID_SAMPLE_APP = "ca-app-pub-0000000000000000~1111111111";
constexpr std::string_view IOS_SAMPLE_APP = "ca-app-pub-0000000000000000~2222222222";
constexpr std::string_view ANDROID_SAMPLE_UNIT = "ca-app-pub-0000000000000000/3333333333";
constexpr std::string_view IOS_SAMPLE_UNIT = "ca-app-pub-0000000000000000/4444444444";
constexpr std::string_view ANDROID_APP = "ca-app-pub-1234567890123456~5555555555";
constexpr std::string_view ANDROID_UNIT = "ca-app-pub-1234567890123456/6666666666";
constexpr std::string_view IOS_APP = "ca-app-pub-1234567890123456~7777777777";
constexpr std::string_view IOS_UNIT = "ca-app-pub-1234567890123456/8888888888";

// A plugin registered under the advertising plugin's name that is some other plugin.
class ForeignPlugin : public engine::Plugin {};

enum class PluginKind { None, Foreign, Fake };

class MonetizationTest : public ::testing::Test {
  public:
    MonetizationTest() {
        engine::Logger::instance().reset_warn_once();
        // Just the message is kept, without its level. The lambda points at this fixture, which is
        // why the destructor has to clear the sink before logs goes away.
        engine::Logger::instance().set_sink(
            [this](engine::LogLevel, std::string_view line) { logs.emplace_back(line); });
        test::play_build(settings, BuildKind::DEVELOPMENT_TEST);
        settings.set(S::ANDROID_SAMPLE_APP_ID_SETTING, std::string(ANDROID_SAMPLE_APP));
        settings.set(S::IOS_SAMPLE_APP_ID_SETTING, std::string(IOS_SAMPLE_APP));
        settings.set(S::ANDROID_SAMPLE_REWARDED_UNIT_SETTING, std::string(ANDROID_SAMPLE_UNIT));
        settings.set(S::IOS_SAMPLE_REWARDED_UNIT_SETTING, std::string(IOS_SAMPLE_UNIT));
    }
    ~MonetizationTest() override { engine::Logger::instance().set_sink({}); }

    // A production release with real ids for both systems and test ads switched off.
    void play_configured_production() {
        // The sample ids from the constructor stay in the settings, so these tests run with both
        // sets present.
        test::play_build(settings, BuildKind::PRODUCTION_RELEASE);
        settings.set(S::USE_TEST_ADS_SETTING, false);
        settings.set(S::ANDROID_APP_ID_SETTING, std::string(ANDROID_APP));
        settings.set(S::ANDROID_REWARDED_UNIT_SETTING, std::string(ANDROID_UNIT));
        settings.set(S::IOS_APP_ID_SETTING, std::string(IOS_APP));
        settings.set(S::IOS_REWARDED_UNIT_SETTING, std::string(IOS_UNIT));
    }

    // Builds the platform and starts the service; the plugin's answers go out on frames.
    MonetizationService& start(std::string os_name = "Android",
                               PluginKind plugin_kind = PluginKind::Fake) {
        engine::OsInfo os;
        os.os_name = std::move(os_name);
        platform = tree.add_service(std::make_unique<engine::PlatformServices>(
            os, std::make_unique<test::FakeDevice>(),
            std::make_unique<engine::MemorySecureStore>()));
        const std::string name(engine::RewardedAdsPlugin::PLUGIN_NAME);
        // Fake gives owned_plugin away, so start() can do this once per fixture; the raw pointer
        // plugin still reaches the object. With None or Foreign the fixture keeps the fake, so
        // plugin stays valid and its call list stays empty.
        if (plugin_kind == PluginKind::Fake) {
            platform->plugins().add(name, std::move(owned_plugin));
        } else if (plugin_kind == PluginKind::Foreign) {
            platform->plugins().add(name, std::make_unique<ForeignPlugin>());
        }
        plugin->answers.attach(tree);
        service = tree.add_service(std::make_unique<MonetizationService>(settings, platform));
        service->rewarded_ad_finished.connect([this](bool completed, const std::string& error) {
            finished.push_back({completed, error});
        });
        // Two frames let the scripted consent and initialization answers arrive, so start()
        // returns after set-up has settled, unless an answer is scripted to stay out.
        frames(2);
        return *service;
    }

    void frames(int count, double seconds_each = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the step, so code run in the step sees the new time. A
            // default frame of 1/60 s becomes 16666 whole microseconds, the fraction being cut
            // off.
            clock.advance_us(static_cast<int64_t>(seconds_each * 1e6));
            tree.step(seconds_each);
        }
    }

    struct Finished {
        bool completed;
        std::string error;
        bool operator==(const Finished&) const = default;
    };

    // Members are built in the order they are declared: clock has to come before tree, which is
    // constructed from it, and owned_plugin before plugin, which copies its address.
    engine::ManualClock clock{1'700'000'000'000};
    engine::SceneTree tree{clock};
    engine::ProjectSettings settings;
    std::unique_ptr<FakeRewardedAdsPlugin> owned_plugin = std::make_unique<FakeRewardedAdsPlugin>();
    FakeRewardedAdsPlugin* plugin = owned_plugin.get();
    engine::PlatformServices* platform = nullptr;
    MonetizationService* service = nullptr;
    std::vector<Finished> finished;
    std::vector<std::string> logs;
};

// A second service and platform inside one test, for the tables.
struct Launch : MonetizationTest {
    // GoogleTest's Test has a pure virtual TestBody(); an empty override makes the fixture an
    // ordinary object that a loop can create. Building one also points the logger at its own logs,
    // so the surrounding fixture no longer receives lines.
    void TestBody() override {}
};

TEST_F(MonetizationTest, IdentifiersNeedThePrefixTheLengthAndNoPlaceholder) {
    EXPECT_TRUE(S::is_valid_identifier(ANDROID_APP));
    // The fixed prefix has 11 characters, then come 12 digits and "~": 24 in all. The next id has
    // 11 digits and falls one short at 23. The two after that are both 31 long, so length is not
    // what rejects them.
    EXPECT_TRUE(S::is_valid_identifier("ca-app-pub-123456789012~"));  // exactly 24
    EXPECT_FALSE(S::is_valid_identifier("ca-app-pub-12345678901~"));
    EXPECT_FALSE(S::is_valid_identifier("ca-app-pub-REPLACE_WITH_YOUR_ID"));
    EXPECT_FALSE(S::is_valid_identifier("pub-1234567890123456~5555555555"));
    EXPECT_FALSE(S::is_valid_identifier(""));
}

// Every way the set-up can go, from the system and the build to the plugin's answers.
TEST_F(MonetizationTest, SetUpMovesThroughTheProviderStatuses) {
    // The arrange step changes the settings or the fake before start(). The issues and calls are
    // compared whole, order included, so calls shows how far set-up got before it stopped.
    struct Case {
        std::string name;
        std::string os = "Android";
        PluginKind plugin_kind = PluginKind::Fake;
        std::function<void(MonetizationTest&)> arrange;
        std::string_view status;
        std::vector<std::string> issues;
        bool available = false;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> READY_CALLS = {"configure", "update_consent_info", "initialize"};
    const std::vector<Case> cases = {
        {"desktop", "Linux", PluginKind::Fake, {}, S::STATUS_UNSUPPORTED_PLATFORM, {}, false, {}},
        {"production with test ads left on",
         "Android",
         PluginKind::Fake,
         [](MonetizationTest& t) {
             t.play_configured_production();
             // Erasing the setting gives the same issue as turning test ads on: an absent value
             // counts as on, and a release has to switch it off explicitly.
             t.settings.erase(S::USE_TEST_ADS_SETTING);
         },
         S::STATUS_CONFIGURATION_ERROR,
         {"production_test_ads_enabled"},
         false,
         {}},
        {"production app id with a placeholder",
         "Android",
         PluginKind::Fake,
         [](MonetizationTest& t) {
             t.play_configured_production();
             // Prefix and length are fine here (31 characters), so the word REPLACE is what makes
             // the id invalid.
             t.settings.set(S::ANDROID_APP_ID_SETTING, "ca-app-pub-REPLACE-000000000000");
         },
         S::STATUS_CONFIGURATION_ERROR,
         {"missing_android_admob_app_id"},
         false,
         {}},
        {"production unit that is the network's sample",
         "Android",
         PluginKind::Fake,
         [](MonetizationTest& t) {
             t.play_configured_production();
             // The sample unit is well formed and is refused for being the sample. The issue code
             // is the same as for a missing unit.
             t.settings.set(S::ANDROID_REWARDED_UNIT_SETTING, std::string(ANDROID_SAMPLE_UNIT));
         },
         S::STATUS_CONFIGURATION_ERROR,
         {"missing_android_rewarded_ad_unit"},
         false,
         {}},
        {"production iOS without ids",
         "iOS",
         PluginKind::Fake,
         [](MonetizationTest& t) {
             t.play_configured_production();
             // Both ids are checked even after the first fails, so two issues come back, the app
             // id first. The Android ids are still set and do not help on iOS.
             t.settings.erase(S::IOS_APP_ID_SETTING);
             t.settings.erase(S::IOS_REWARDED_UNIT_SETTING);
         },
         S::STATUS_CONFIGURATION_ERROR,
         {"missing_ios_admob_app_id", "missing_ios_rewarded_ad_unit"},
         false,
         {}},
        {"no plugin",
         "Android",
         PluginKind::None,
         {},
         S::STATUS_PLUGIN_UNAVAILABLE,
         {"admob_plugin_unavailable"},
         false,
         {}},
        {"another plugin under the name",
         "iOS",
         PluginKind::Foreign,
         {},
         S::STATUS_WRAPPER_UNAVAILABLE,
         {"admob_wrapper_unavailable"},
         false,
         {}},
        {"consent without a form",
         "Android",
         PluginKind::Fake,
         {},
         S::STATUS_READY,
         {},
         true,
         READY_CALLS},
        {"consent form dismissed",
         "iOS",
         PluginKind::Fake,
         [](MonetizationTest& t) { t.plugin->consent_form_available = true; },
         S::STATUS_READY,
         {},
         true,
         {"configure", "update_consent_info", "load_consent_form", "show_consent_form",
          "initialize"}},
        {"consent update failed",
         "Android",
         PluginKind::Fake,
         [](MonetizationTest& t) {
             t.plugin->consent_answer = FakeRewardedAdsPlugin::ConsentAnswer::UpdateFailed;
         },
         S::STATUS_CONSENT_FAILED,
         {"admob_consent_failed"},
         false,
         {"configure", "update_consent_info"}},
        {"consent form dismissed with an error",
         "Android",
         PluginKind::Fake,
         [](MonetizationTest& t) {
             t.plugin->consent_form_available = true;
             t.plugin->form_answer = FakeRewardedAdsPlugin::FormAnswer::DismissedWithError;
         },
         S::STATUS_CONSENT_FAILED,
         {"admob_consent_form_failed"},
         false,
         {"configure", "update_consent_info", "load_consent_form", "show_consent_form"}},
        {"consent form failed to load",
         "Android",
         PluginKind::Fake,
         [](MonetizationTest& t) {
             // The form fails while loading, so show_consent_form is not called; in the case above
             // it was shown and the error came on closing. Both end in the same status and issue,
             // and initialize is not reached.
             t.plugin->consent_form_available = true;
             t.plugin->form_answer = FakeRewardedAdsPlugin::FormAnswer::FailedToLoad;
         },
         S::STATUS_CONSENT_FAILED,
         {"admob_consent_form_failed"},
         false,
         {"configure", "update_consent_info", "load_consent_form"}},
        {"no consent update offered: initializes at once",
         "Android",
         PluginKind::Fake,
         [](MonetizationTest& t) { t.plugin->offers_consent = false; },
         S::STATUS_READY,
         {},
         true,
         {"configure", "initialize"}},
        {"no initialize offered",
         "Android",
         PluginKind::Fake,
         [](MonetizationTest& t) { t.plugin->offers_init = false; },
         S::STATUS_INITIALIZE_UNAVAILABLE,
         {"admob_initialize_unavailable"},
         false,
         {"configure", "update_consent_info"}},
        {"initialization not answered yet",
         "Android",
         PluginKind::Fake,
         [](MonetizationTest& t) {
             // The initialize call has been made, but without its answer the service stays in
             // between: no issue, and no ads yet.
             t.plugin->init_answer = FakeRewardedAdsPlugin::InitAnswer::NoAnswer;
         },
         S::STATUS_INITIALIZING,
         {},
         false,
         READY_CALLS},
        {"configured production release",
         "Android",
         PluginKind::Fake,
         [](MonetizationTest& t) { t.play_configured_production(); },
         S::STATUS_READY,
         {},
         true,
         READY_CALLS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch t;
        // Rows without an arrange step hold an empty std::function, and calling one throws.
        if (c.arrange) {
            c.arrange(t);
        }
        MonetizationService& ads = t.start(c.os, c.plugin_kind);
        EXPECT_EQ(ads.provider_status(), c.status);
        EXPECT_EQ(ads.configuration_issues(), c.issues);
        EXPECT_EQ(ads.ads_available(), c.available);
        EXPECT_EQ(t.plugin->calls, c.calls);
        EXPECT_EQ(t.logs.size(), c.issues.size());
        // Comes after the other checks because a request can change the provider status. Its
        // answer has to agree with ads_available() in all rows.
        EXPECT_EQ(ads.show_rewarded("user-1", "session-1"), c.available);
    }
}

TEST_F(MonetizationTest, ProductionWarningsAreLoggedOnceWithTheirCodes) {
    play_configured_production();
    // Two settings are wrong at once and both are reported, so one problem does not hide the next.
    // The plugin then has no calls at all, not even configure.
    settings.set(S::USE_TEST_ADS_SETTING, true);
    settings.set(S::ANDROID_APP_ID_SETTING, "");
    start();
    EXPECT_EQ(logs, (std::vector<std::string>{
                        "Monetization [production_test_ads_enabled]: Production export has test "
                        "ads enabled. Ads will remain disabled until this is changed.",
                        "Monetization [missing_android_admob_app_id]: Production AdMob "
                        "identifier is missing or invalid: monetization/android_admob_app_id"}));
    EXPECT_TRUE(plugin->calls.empty());
}

TEST_F(MonetizationTest, TestBuildsUseTheSampleIdsFromTheSettingsAndTestRequests) {
    // The real app id is passed on in the config as well, yet is_real stays false and the request
    // uses the sample unit, so having a real id does not turn a test build into a real one.
    settings.set(S::ANDROID_APP_ID_SETTING, std::string(ANDROID_APP));
    start("Android");
    EXPECT_FALSE(plugin->config.is_real);
    EXPECT_EQ(plugin->config.android_test_app_id, ANDROID_SAMPLE_APP);
    EXPECT_EQ(plugin->config.ios_test_app_id, IOS_SAMPLE_APP);
    EXPECT_EQ(plugin->config.android_app_id, ANDROID_APP);
    EXPECT_EQ(plugin->consent_requests_real, std::vector<bool>{false});
    ASSERT_TRUE(service->show_rewarded("user-1", "session-1"));
    ASSERT_EQ(plugin->rewarded_requests.size(), 1u);
    EXPECT_EQ(plugin->rewarded_requests[0].user_id, "user-1");
    EXPECT_EQ(plugin->rewarded_requests[0].custom_data, "session-1");
    EXPECT_EQ(plugin->rewarded_requests[0].ad_unit_id, ANDROID_SAMPLE_UNIT);
}

TEST_F(MonetizationTest, ProductionReleasesUseTheRealIdsOfTheirSystem) {
    play_configured_production();
    start("iOS");
    EXPECT_TRUE(plugin->config.is_real);
    // Android's ids are set too, so this also shows that the choice follows the system name given
    // to start().
    EXPECT_EQ(plugin->config.ios_rewarded_unit_id, IOS_UNIT);
    EXPECT_EQ(plugin->consent_requests_real, std::vector<bool>{true});
    ASSERT_TRUE(service->show_rewarded("user-1", "session-1"));
    EXPECT_EQ(plugin->rewarded_requests.back().ad_unit_id, IOS_UNIT);
}

TEST_F(MonetizationTest, EachRewardedOutcomeEndsWithExactlyOneFinish) {
    struct Case {
        Rewarded answer;
        Finished expected;
        std::string_view status_after;
    };
    // Failing to load is the one outcome that leaves its own status; the others return to ready.
    // Even then ads stay available, because the failure concerns one ad and not the set-up.
    const std::vector<Case> cases = {
        {Rewarded::Earned, {true, ""}, S::STATUS_READY},
        {Rewarded::ClosedEarly, {false, "reward_not_completed"}, S::STATUS_READY},
        {Rewarded::FailToLoad, {false, "rewarded_ad_unavailable"}, S::STATUS_REWARDED_LOAD_FAILED},
        {Rewarded::FailToShow, {false, "rewarded_ad_unavailable"}, S::STATUS_READY},
        {Rewarded::EmptyId, {false, "rewarded_ad_unavailable"}, S::STATUS_READY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        Launch t;
        t.start();
        t.plugin->script_rewarded(c.answer);
        ASSERT_TRUE(t.service->show_rewarded("user-1", "session-1"));
        // The plugin's answers go out on frames, and four are enough for these outcomes. Comparing
        // with a one-element list also catches a second finish.
        t.frames(4);
        EXPECT_EQ(t.finished, std::vector<Finished>{c.expected});
        EXPECT_EQ(t.service->provider_status(), c.status_after);
        // Ads stay available, and the next ad may be asked for.
        EXPECT_TRUE(t.service->ads_available());
        EXPECT_FALSE(t.service->is_rewarded_in_progress());
        EXPECT_TRUE(t.service->show_rewarded("user-1", "session-2"));
    }
}

TEST_F(MonetizationTest, OneRewardedAdLoadsAtATime) {
    start();
    // With no scripted answer the ad stays loading, and the test plays the plugin's part itself by
    // emitting its signals.
    plugin->script_rewarded(Rewarded::NoAnswer);
    ASSERT_TRUE(service->show_rewarded("user-1", "session-1"));
    EXPECT_FALSE(service->show_rewarded("user-1", "session-2"));
    EXPECT_EQ(plugin->rewarded_requests.size(), 1u);
    // The first ad loads and plays to its end undisturbed.
    plugin->rewarded_ad_loaded.emit("ad-7");
    EXPECT_FALSE(service->show_rewarded("user-1", "session-3"));  // showing
    plugin->user_earned_reward.emit();
    plugin->rewarded_ad_dismissed.emit();
    EXPECT_EQ(plugin->shown_ad_ids, std::vector<std::string>{"ad-7"});
    EXPECT_EQ(finished, (std::vector<Finished>{{true, ""}}));
    // A stray dismissal afterwards reports nothing.
    plugin->rewarded_ad_dismissed.emit();
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(MonetizationTest, RewardedAdsAreRefusedWithoutWhatTheyNeed) {
    start();
    EXPECT_FALSE(service->show_rewarded("user-1", ""));
    // The needs are taken away one at a time, and the fake's flags are put back, so a refusal has
    // one cause. The flags and the ad unit change after start(), so they are read when an ad is
    // requested, not remembered from set-up.
    plugin->can_create_request = false;
    EXPECT_FALSE(service->show_rewarded("user-1", "session-1"));
    EXPECT_FALSE(service->is_rewarded_in_progress());
    plugin->can_create_request = true;
    plugin->offers_rewarded_ads = false;
    EXPECT_FALSE(service->show_rewarded("user-1", "session-1"));
    plugin->offers_rewarded_ads = true;
    settings.erase(S::ANDROID_SAMPLE_REWARDED_UNIT_SETTING);
    EXPECT_FALSE(service->show_rewarded("user-1", "session-1"));
    frames(4);
    // A refused request is answered by the false return value alone; no finish follows, so a
    // caller must not wait for rewarded_ad_finished.
    EXPECT_TRUE(finished.empty());
}

TEST_F(MonetizationTest, WatchdogCountsThroughAPauseAndALateStartStillMakesAdsAvailable) {
    plugin->init_answer = FakeRewardedAdsPlugin::InitAnswer::NoAnswer;
    start();
    ASSERT_EQ(service->provider_status(), S::STATUS_INITIALIZING);
    tree.set_paused(true);
    // start() already spent two frames of 1/60 s, so this reaches about 34.03 s, just under the
    // limit of 35. The two seconds that follow bring it to about 36.03 s. The tree is paused
    // throughout, so the count does not stop with the game.
    frames(34, 1.0);
    EXPECT_EQ(service->provider_status(), S::STATUS_INITIALIZING);
    EXPECT_TRUE(logs.empty());
    frames(2, 1.0);
    EXPECT_EQ(service->provider_status(), S::STATUS_INITIALIZATION_TIMEOUT);
    EXPECT_FALSE(service->ads_available());
    EXPECT_FALSE(service->show_rewarded("user-1", "session-1"));
    EXPECT_EQ(service->configuration_issues(),
              std::vector<std::string>{"admob_initialization_timeout"});
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0],
              "Monetization [admob_initialization_timeout]: AdMob did not initialize within 35 "
              "seconds; gameplay continues with ads disabled.");
    // The network answers 40 s after the start.
    frames(4, 1.0);
    // A timeout is not final: the answer at about 40 s still moves the service to ready and lets
    // ads be requested.
    plugin->initialization_completed.emit();
    EXPECT_EQ(service->provider_status(), S::STATUS_READY);
    EXPECT_TRUE(service->ads_available());
    EXPECT_TRUE(service->show_rewarded("user-1", "session-1"));
}

TEST_F(MonetizationTest, AStartBeforeTheWatchdogKeepsAdsAvailable) {
    plugin->init_answer = FakeRewardedAdsPlugin::InitAnswer::NoAnswer;
    start();
    std::vector<bool> changes;
    service->availability_changed.connect([&](bool available) { changes.push_back(available); });
    frames(10, 1.0);
    plugin->initialization_completed.emit();
    // The answer came after about 10 s; 40 more pass the 35 s limit without a timeout, so
    // completing initialization ends the watchdog. The single true in changes shows that
    // availability was announced once and not withdrawn.
    frames(40, 1.0);
    EXPECT_EQ(service->provider_status(), S::STATUS_READY);
    EXPECT_TRUE(service->ads_available());
    EXPECT_TRUE(service->configuration_issues().empty());
    EXPECT_EQ(changes, std::vector<bool>{true});
}

}  // namespace
}  // namespace zenvar
