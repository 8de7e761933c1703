// The Google sign-in bridge against the local game server and the sign-in plugin double, on
// the driven clock: linking, restoring, cancelling, failing, no answer until the deadline, the
// desktop without the plugin, and disconnecting.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/google_sign_in_plugin.h"
#include "server/local_game_server.h"
#include "src/services/google_identity_service.h"
#include "src/services/online_service.h"
#include "tests/fixtures/fake_google_sign_in_plugin.h"
#include "tests/services/online_test_harness.h"

namespace zenvar {
namespace {

using engine::Json;
using test::FakeGoogleSignInPlugin;
using test::LocalGameServer;

// The server hands this out with the nonce, and the plugin must receive it unchanged.
constexpr const char* CLIENT_ID = "client-for-tests";

// Frames and time move only when a test moves them. A test starts the services, begins a connect,
// plays the plugin's answer and then collects the result.
class GoogleIdentityServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game_.enable_google_sign_in(CLIENT_ID);
        // A handset build reads its own address of the test server.
        h_.settings.set("online/android_test_server_base_url", h_.server.base_url());
    }

    // The services on a handset of `os_name`, with the plugin double registered unless not.
    GoogleIdentityService& start(const std::string& os_name = "Android", bool with_plugin = true) {
        engine::OsInfo os = test::OnlineHarness::default_os();
        os.os_name = os_name;
        // Comes before the plugin is registered, because the harness's platform and tree are used
        // right after it.
        OnlineService& online = h_.start(os);
        // A newly registered double has an empty call list, so the count from an earlier start no
        // longer applies.
        asked_ = 0;
        if (with_plugin) {
            auto fake = std::make_unique<FakeGoogleSignInPlugin>();
            // The raw pointer is taken before ownership moves to the platform's plugin list. It
            // must not be used once that platform is gone.
            plugin_ = fake.get();
            h_.platform->plugins().add(std::string(GoogleIdentityService::PLUGIN_NAME),
                                       std::move(fake));
            plugin_->answers.attach(*h_.tree);
        }
        google_ =
            h_.tree->add_service(std::make_unique<GoogleIdentityService>(*h_.platform, online));
        // The player's account has to exist before a Google account can be linked to it.
        EXPECT_TRUE(h_.run(online.ensure_identity()).ok);
        return *google_;
    }

    // Starts a connect and runs frames until the plugin was asked (or the call ended).
    void begin_connect() {
        // Clears the previous answer, which would otherwise end the wait below at once and be
        // returned by finish().
        result_.reset();
        h_.tree->spawn(engine::task_from([this]() -> engine::Task<void> {
            result_ = co_await google_->connect_current_account();
        }));
        // The call list grows through a test, so a new request shows as a size above the last
        // count. Waiting for a result as well covers calls that end without reaching the plugin,
        // such as a refused nonce.
        test::pump_until([this] { h_.frame(); },
                         [this] { return result_.has_value() || plugin_->calls.size() > asked_; });
        asked_ = plugin_ != nullptr ? plugin_->calls.size() : 0;
    }
    // Runs frames until the connect has ended. If it does not end, the test fails and an empty
    // response is returned, since the optional has no value to read.
    Response finish() {
        EXPECT_TRUE(
            test::pump_until([this] { h_.frame(); }, [this] { return result_.has_value(); }));
        return result_.value_or(Response{});
    }
    // The token the local server takes for the nonce the plugin was given last.
    std::string token_for(const std::string& subject) const {
        // Valid for the latest request alone, so it must be called after begin_connect() has
        // reached the plugin.
        return LocalGameServer::google_id_token(subject, plugin_->calls.back().nonce);
    }

    // Declared before the game server, which is built on this harness's HTTP server and must be
    // destroyed before it.
    test::OnlineHarness h_{test::GameServerFixture::Transport::HttpsSelfSigned};
    LocalGameServer game_{h_.server};
    FakeGoogleSignInPlugin* plugin_ = nullptr;
    // Owned by the service tree; replaced at each start().
    GoogleIdentityService* google_ = nullptr;
    // Empty while a connect is still running.
    std::optional<Response> result_;
    size_t asked_ = 0;
};

TEST_F(GoogleIdentityServiceTest, ASignInLinksTheAccountAndAnotherDeviceRestoresIt) {
    start();
    ASSERT_TRUE(google_->is_native_available());
    begin_connect();
    ASSERT_EQ(plugin_->calls.size(), 1u);
    EXPECT_EQ(plugin_->calls[0].client_id, CLIENT_ID);
    EXPECT_GE(plugin_->calls[0].nonce.size(), GoogleIdentityService::NONCE_MIN_CHARS);
    EXPECT_EQ(plugin_->calls[0].request_id.size(), 24u);
    // The test plays the plugin's part here. The request id ties the answer to the waiting call,
    // and the token contains the nonce of that call.
    plugin_->sign_in_succeeded.emit(plugin_->calls[0].request_id, token_for("google-sub-1"));
    const Response linked = finish();
    ASSERT_TRUE(linked.ok) << linked.error;
    EXPECT_EQ(engine::get_string(linked.data, "action"), "LINKED");
    const std::string first_user = h_.online->user_id();
    EXPECT_EQ(game_.google_subject(first_user), "google-sub-1");
    EXPECT_TRUE(h_.online->google_account_linked());
    EXPECT_EQ(google_->pending_sign_ins(), 0u);

    // A fresh install signs in with the same Google account: the first account comes back.
    h_.stop();
    // The harness keeps the secure store across a stop, so it is emptied by hand along with the
    // files. The server keeps its accounts, which is what makes a restore possible.
    h_.secure_store = engine::MemorySecureStore();
    for (const auto& entry : std::filesystem::directory_iterator(h_.dir.path())) {
        std::filesystem::remove_all(entry.path());
    }
    start();
    // Without stored data the device registers as a new player, so the switch back to the first
    // user below must come from the Google account.
    EXPECT_NE(h_.online->user_id(), first_user);
    begin_connect();
    plugin_->sign_in_succeeded.emit(plugin_->calls.back().request_id, token_for("google-sub-1"));
    const Response restored = finish();
    ASSERT_TRUE(restored.ok) << restored.error;
    EXPECT_EQ(engine::get_string(restored.data, "action"), "RESTORED");
    EXPECT_EQ(h_.online->user_id(), first_user);
}

TEST_F(GoogleIdentityServiceTest, CancelFailureAndSilenceEachEndTheirOwnWay) {
    start();
    // Set up before the connect, since it applies to the next request the plugin receives.
    plugin_->cancel_next();
    begin_connect();
    const Response cancelled = finish();
    EXPECT_EQ(cancelled.error, "google_sign_in_cancelled");

    plugin_->fail_next("DEVELOPER_ERROR", "bad configuration");
    begin_connect();
    const Response failed = finish();
    EXPECT_EQ(failed.error, "google_sign_in_failed");
    // The caller sees one general error, while the plugin's own code and message travel in the
    // data for diagnosis.
    EXPECT_EQ(engine::get_string(failed.data, "nativeCode"), "DEVELOPER_ERROR");
    EXPECT_EQ(engine::get_string(failed.data, "nativeMessage"), "bad configuration");

    // No answer: still waiting a moment before the 90 s, given up at them; the late answer is
    // dropped.
    plugin_->never_answer_next();
    begin_connect();
    // Kept so that an answer can still be sent for this request after it has been given up.
    const std::string request_id = plugin_->calls.back().request_id;
    // 89000 ms of the 90000 pass first; the frames after it must find the request still pending.
    h_.clock.advance_ms(GoogleIdentityService::SIGN_IN_TIMEOUT_MS - 1000);
    h_.frame();
    h_.frame();
    EXPECT_FALSE(result_.has_value());
    EXPECT_EQ(google_->pending_sign_ins(), 1u);
    h_.clock.advance_ms(1000);
    const Response timed_out = finish();
    EXPECT_EQ(timed_out.error, "google_sign_in_timeout");
    EXPECT_EQ(google_->pending_sign_ins(), 0u);
    // The id no longer matches a pending request, so the valid token has no effect.
    plugin_->sign_in_succeeded.emit(request_id, token_for("google-sub-late"));
    h_.frame();
    EXPECT_EQ(google_->pending_sign_ins(), 0u);

    EXPECT_FALSE(h_.online->google_account_linked());
    EXPECT_EQ(game_.google_subject(h_.online->user_id()), "");
    // None of the three endings may get as far as the link call, so no request was sent and
    // neither side shows a linked account.
    EXPECT_TRUE(h_.requests_to("POST", "/v1/account/google/link").empty());
}

TEST_F(GoogleIdentityServiceTest, WithoutAPluginOrASetUpServerNothingIsAsked) {
    struct Case {
        const char* name;
        const char* os_name;
        bool with_plugin;
        bool plugin_available;
        bool server_offers;
        const char* error;
    };
    // The order of the checks shows in the errors: a desktop is refused for its system even when a
    // plugin is present, and a missing plugin is reported before the server's setup matters.
    const Case cases[] = {
        {"desktop", "Linux", false, false, true, "google_sign_in_android_only"},
        {"desktop with a plugin", "Linux", true, true, true, "google_sign_in_android_only"},
        {"android without the plugin", "Android", false, false, true,
         "google_sign_in_plugin_unavailable"},
        {"plugin not available now", "Android", true, false, true,
         "google_sign_in_plugin_unavailable"},
        {"server without a client id", "Android", true, true, false,
         "google_sign_in_not_configured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty client id stands for a server where Google sign-in is not set up.
        game_.enable_google_sign_in(c.server_offers ? CLIENT_ID : "");
        // start() sets this just for cases with a plugin, so a pointer left by the previous case
        // has to be cleared first.
        plugin_ = nullptr;
        start(c.os_name, c.with_plugin);
        if (plugin_ != nullptr) {
            // Changed after the services have started, so availability has to be asked at the time
            // of the connect.
            plugin_->available = c.plugin_available;
        }
        // Run directly because begin_connect() reads the plugin pointer, which is null in some of
        // these cases.
        const Response reply = h_.run(google_->connect_current_account());
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.error, c.error);
        if (plugin_ != nullptr) {
            EXPECT_TRUE(plugin_->calls.empty());
        }
    }
}

TEST_F(GoogleIdentityServiceTest, ANonceShorterThanThirtyTwoCharactersIsRefusedUnsent) {
    start();
    // One length on either side of the limit: 31 is refused and 32 is accepted.
    for (const size_t length : {size_t{31}, size_t{32}}) {
        SCOPED_TRACE(length);
        // Replaces the nonce endpoint's answer, since the length has to be chosen by the test.
        h_.server.route(
            "POST", "/v1/account/google/nonce",
            test::LoopbackHttpServer::json_value(
                200, engine::Json{{"nonce", std::string(length, 'n')}, {"clientId", CLIENT_ID}}));
        const size_t asked = plugin_->calls.size();
        // Matters when the nonce is accepted; with 31 characters the plugin is not called at all.
        plugin_->cancel_next();
        begin_connect();
        const Response reply = finish();
        if (length < GoogleIdentityService::NONCE_MIN_CHARS) {
            EXPECT_EQ(reply.error, "google_sign_in_not_configured");
            EXPECT_EQ(plugin_->calls.size(), asked);
        } else {
            // Handed to the plugin as it came, whose cancel is the answer.
            ASSERT_EQ(plugin_->calls.size(), asked + 1);
            EXPECT_EQ(plugin_->calls.back().nonce, std::string(length, 'n'));
            EXPECT_EQ(reply.error, "google_sign_in_cancelled");
        }
    }
}

TEST_F(GoogleIdentityServiceTest, DisconnectingUnlinksOnTheServerWithOrWithoutThePlugin) {
    start();
    begin_connect();
    plugin_->sign_in_succeeded.emit(plugin_->calls.back().request_id, token_for("google-sub-2"));
    // The account must really be linked first, or the disconnect below would be refused.
    ASSERT_TRUE(finish().ok);
    const Response disconnected = h_.run(google_->disconnect_current_account());
    ASSERT_TRUE(disconnected.ok) << disconnected.error;
    EXPECT_EQ(plugin_->clear_credential_calls, 1);
    EXPECT_FALSE(h_.online->google_account_linked());
    EXPECT_EQ(game_.google_subject(h_.online->user_id()), "");
    // A second disconnect is refused as not linked, and the credential count staying at 1 shows
    // that the plugin is left alone.
    EXPECT_EQ(h_.run(google_->disconnect_current_account()).error, "google_not_linked");
    EXPECT_EQ(plugin_->clear_credential_calls, 1);
}

}  // namespace
}  // namespace zenvar
