/*
 * Checks how the game finds its platform: the system's name and locale, the service that holds
 * device, secure store and plugins, and the fake ads plugin that other tests can build on.
 * PlatformServices is handed to a SceneTree, which owns it and finds it again by type. The fake
 * plugin gives its answers on steps of a tree, so a test has to attach it and step before it sees
 * any signal.
 */
#include "engine/platform/platform_services.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/memory_secure_store.h"
#include "engine/platform/rewarded_ads_plugin.h"
#include "tests/fixtures/fake_device.h"
#include "tests/fixtures/fake_rewarded_ads_plugin.h"

namespace engine {
namespace {

using zenvar::test::FakeDevice;
using zenvar::test::FakeRewardedAdsPlugin;

TEST(OsInfo, DescribesTheDesktop) {
    const OsInfo info = OsInfo::detect();
    EXPECT_FALSE(info.os_name.empty());
    // Ties this test to a Linux machine; on another system it fails.
    EXPECT_EQ(info.os_name_lower(), "linux");
    EXPECT_FALSE(info.is_android());
    EXPECT_FALSE(info.is_ios());
}

TEST(OsInfo, LocaleIsLanguageHyphenRegion) {
    // SDL takes this hint in place of the system's own list. The first entry wins and its
    // underscore becomes a hyphen.
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "ko_KR,en_US");
    EXPECT_EQ(OsInfo::detect().system_locale, "ko-KR");
    EXPECT_EQ(OsInfo::detect().locale, "ko-KR");
    // detect() reads the hint anew, so the change shows at once. A language without a region gets
    // no trailing hyphen.
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "ja");
    EXPECT_EQ(OsInfo::detect().system_locale, "ja");
    // Hints are global to the process, so this one is cleared to keep it from reaching later
    // tests.
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, nullptr);
}

TEST(OsInfo, TellsMobileSystemsApartByName) {
    OsInfo android;
    // Setting the name by hand is enough to try the mobile branches on a desktop.
    android.os_name = "Android";
    OsInfo ios;
    ios.os_name = "iOS";
    EXPECT_TRUE(android.is_android());
    EXPECT_FALSE(android.is_ios());
    EXPECT_TRUE(ios.is_ios());
    EXPECT_EQ(ios.os_name_lower(), "ios");
}

TEST(PlatformServices, IsFoundAsAServiceAndOwnsItsParts) {
    ManualClock clock;
    SceneTree tree(clock);
    auto device = std::make_unique<FakeDevice>();
    // Taken before the move below, which leaves the unique_ptr empty. It stays valid as long as
    // the tree keeps the service.
    FakeDevice* fake_device = device.get();
    OsInfo os;
    os.os_name = "Android";
    auto* services = tree.add_service(std::make_unique<PlatformServices>(
        os, std::move(device), std::make_unique<MemorySecureStore>()));
    ASSERT_NE(services, nullptr);

    auto* found = tree.service<PlatformServices>();
    ASSERT_EQ(found, services);
    EXPECT_TRUE(found->os().is_android());
    EXPECT_EQ(&found->device(), fake_device);
    ASSERT_TRUE(found->secure_store().set("s", "k", "v").ok);
    EXPECT_EQ(found->secure_store().get("s", "k"), "v");
    // No plugin is the normal state; the game asks and gets nothing.
    EXPECT_EQ(found->plugins().find_as<RewardedAdsPlugin>(RewardedAdsPlugin::PLUGIN_NAME), nullptr);
}

TEST(PlatformServices, DesktopSetHasNoPluginsAndKeepsCredentialsInTheUserFolder) {
    // With no such folder there is no credentials file, and the lookup below must give an empty
    // optional instead of failing.
    const Paths paths("/nonexistent-zenvar-user", "/nonexistent-zenvar-data");
    const auto services = PlatformServices::create_desktop(paths, "credentials.json");
    EXPECT_EQ(services->plugins().size(), 0u);
    EXPECT_EQ(services->os().os_name_lower(), "linux");
    EXPECT_FALSE(services->secure_store().get("online_identity", "device_secret").has_value());
}

TEST(FakeRewardedAdsPlugin, PlaysScriptedAdsOnFramesOfAnAttachedTree) {
    ManualClock clock;
    SceneTree tree(clock);
    FakeRewardedAdsPlugin plugin;
    plugin.answers.attach(tree);
    std::vector<std::string> events;
    // Shows the ad from inside the loaded signal, so loading, showing and closing all fit into one
    // step.
    plugin.rewarded_ad_loaded.connect([&](const std::string& id) {
        events.push_back("loaded");
        plugin.show_rewarded_ad(id);
    });
    plugin.user_earned_reward.connect([&] { events.push_back("earned"); });
    plugin.rewarded_ad_dismissed.connect([&] { events.push_back("dismissed"); });
    plugin.rewarded_ad_failed_to_load.connect(
        [&](const std::string&) { events.push_back("failed_to_load"); });

    // Scripted answers are used up in order, one per load: the first request is closed early, the
    // second fails to load, and the third finds none left and gets the default.
    plugin.script_rewarded(FakeRewardedAdsPlugin::RewardedAnswer::ClosedEarly);
    plugin.script_rewarded(FakeRewardedAdsPlugin::RewardedAnswer::FailToLoad);
    ASSERT_TRUE(plugin.load_rewarded_ad({"user-1", "session-1", "unit"}));
    // A load call only queues its answer; no signal may fire before the tree steps.
    EXPECT_TRUE(events.empty());
    tree.step(SceneTree::PHYSICS_STEP_S);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "dismissed"}));

    events.clear();
    ASSERT_TRUE(plugin.load_rewarded_ad({"user-1", "session-2", "unit"}));
    ASSERT_TRUE(plugin.load_rewarded_ad({"user-1", "session-3", "unit"}));  // default: earned
    // One step plays both waiting requests in the order they were made, so the failure of
    // session-2 comes before the whole run of session-3.
    tree.step(SceneTree::PHYSICS_STEP_S);
    EXPECT_EQ(events,
              (std::vector<std::string>{"failed_to_load", "loaded", "earned", "dismissed"}));
    // Requests are recorded when they are made, so the one that failed to load counts too and
    // session-3 sits at index 2.
    ASSERT_EQ(plugin.rewarded_requests.size(), 3u);
    EXPECT_EQ(plugin.rewarded_requests[2].custom_data, "session-3");

    plugin.can_create_request = false;
    EXPECT_FALSE(plugin.load_rewarded_ad({"user-1", "session-4", "unit"}));
}

}  // namespace
}  // namespace engine
