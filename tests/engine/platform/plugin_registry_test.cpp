/*
 * Checks the registry's add, lookup and removal rules, then the scripted sign-in fake that stands
 * in for a real plugin. Plugins enter the registry as unique_ptrs and come back out of remove()
 * the same way, while find() and find_as() hand out raw pointers. The fake works in two stages:
 * signIn() records the call, and answers.deliver() later emits the success or failure signals.
 */
#include "engine/platform/plugin_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/fixtures/fake_google_sign_in_plugin.h"
#include "tests/fixtures/fake_share_plugin.h"

namespace engine {
namespace {

using zenvar::test::FakeGoogleSignInPlugin;
using zenvar::test::FakeSharePlugin;

TEST(PluginRegistry, FindsPluginsByNameAndType) {
    PluginRegistry registry;
    auto sign_in = std::make_unique<FakeGoogleSignInPlugin>();
    // The pointer is taken before the move, because sign_in is null afterwards; comparing it with
    // the lookup proves that the registry returns the same object.
    FakeGoogleSignInPlugin* raw = sign_in.get();
    ASSERT_TRUE(registry.add("SignIn", std::move(sign_in)));
    ASSERT_TRUE(registry.add("Share", std::make_unique<FakeSharePlugin>()));

    EXPECT_EQ(registry.find_as<GoogleSignInPlugin>("SignIn"), raw);
    EXPECT_EQ(registry.find_as<SharePlugin>("SignIn"), nullptr);  // wrong type
    // "Share" is the one entry of this type, so FALLBACK_NAME has to reach it while PRIMARY_NAME
    // stays unregistered.
    EXPECT_NE(registry.find_as<SharePlugin>(SharePlugin::FALLBACK_NAME), nullptr);
    EXPECT_FALSE(registry.has(SharePlugin::PRIMARY_NAME));
    EXPECT_EQ(registry.find("AdMob"), nullptr);
}

TEST(PluginRegistry, RefusesDuplicatesEmptyNamesAndNull) {
    PluginRegistry registry;
    ASSERT_TRUE(registry.add("Share", std::make_unique<FakeSharePlugin>()));
    EXPECT_FALSE(registry.add("Share", std::make_unique<FakeSharePlugin>()));
    EXPECT_FALSE(registry.add("", std::make_unique<FakeSharePlugin>()));
    EXPECT_FALSE(registry.add("Other", nullptr));
    EXPECT_EQ(registry.size(), 1u);

    std::unique_ptr<Plugin> removed = registry.remove("Share");
    EXPECT_NE(removed, nullptr);
    EXPECT_FALSE(registry.has("Share"));
    EXPECT_EQ(registry.remove("Share"), nullptr);
}

TEST(FakeGoogleSignInPlugin, AnswersEachScriptedOutcomeLaterWithItsRequestId) {
    FakeGoogleSignInPlugin plugin;
    std::vector<std::string> answers;
    plugin.sign_in_succeeded.connect([&](const std::string& id, const std::string& token) {
        answers.push_back(id + " ok " + token);
    });
    plugin.sign_in_failed.connect(
        [&](const std::string& id, const std::string& code, const std::string&) {
            answers.push_back(id + " failed " + code);
        });

    plugin.succeed_next("id-token");
    plugin.fail_next("network_error");
    plugin.cancel_next();
    plugin.never_answer_next();
    // Outcomes are used up in the order they were scripted: r1 succeeds, r2 fails, r3 is cancelled
    // and r4 gets no answer. That is why deliver() reports 3 although calls holds 4 entries.
    for (const char* id : {"r1", "r2", "r3", "r4"}) {
        plugin.signIn("client", "nonce-of-at-least-32-characters!", id);
    }
    EXPECT_TRUE(answers.empty());  // nothing answers from inside signIn()
    EXPECT_EQ(plugin.answers.deliver(), 3u);

    EXPECT_EQ(answers, (std::vector<std::string>{"r1 ok id-token", "r2 failed network_error",
                                                 "r3 failed google_sign_in_cancelled"}));
    ASSERT_EQ(plugin.calls.size(), 4u);
    EXPECT_EQ(plugin.calls[0].client_id, "client");
    EXPECT_EQ(plugin.calls[3].request_id, "r4");
}

}  // namespace
}  // namespace engine
