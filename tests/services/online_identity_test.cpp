/*
 * Drives OnlineService through OnlineHarness to check how an installation gets its identity, saves
 * it, restores it and drops it. The usual path is to start the service, set the server's replies,
 * send one request so that it registers, change a file, a setting or the secure store, and start
 * it again. Names, ids and addresses live in the identity file, while the device secret and access
 * token live in the secure store, both under online_identity and a second section for the kind of
 * account. The harness keeps its request list across restarts, so counts cover the whole test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/io/config_file.h"
#include "engine/platform/os_info.h"
#include "src/services/device_identity.h"
#include "src/services/online_service.h"
#include "tests/services/online_test_harness.h"

namespace zenvar {
namespace {

using engine::HttpMethod;
using engine::Json;
using test::GameServerFixture;
using test::OnlineHarness;

// Loads the file afresh at each call, so it shows what the service wrote to disk and not what it
// holds in memory. It also checks that the file can be parsed.
engine::ConfigFile identity_file(const OnlineHarness& h) {
    engine::ConfigFile file;
    EXPECT_TRUE(file.load(h.user_file(DeviceIdentity::FILE_NAME)).ok);
    return file;
}

TEST(OnlineIdentity, AFirstStartSavesInstallationDefaultsAndSendsNothing) {
    OnlineHarness h;
    OnlineService& online = h.start();
    const std::string id = online.installation_id();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    // The default nickname ends in the last six of the 32 characters, in upper case: an id ending
    // in 0a1b2c gives Climber-0A1B2C.
    EXPECT_EQ(online.nickname(), "Climber-" + engine::to_upper_ascii(id.substr(26)));
    EXPECT_EQ(online.country_code(), "KR");
    EXPECT_EQ(online.account_role(), "PLAYER");
    EXPECT_FALSE(online.holds_access_token());
    EXPECT_EQ(h.server.request_count(), 0u);

    // Starting already saves the identity twice: as the current one and in the slot of a personal
    // account. The official slot is absent until an account has an official role.
    const engine::ConfigFile file = identity_file(h);
    for (const char* section : {"online_identity", "personal_identity"}) {
        EXPECT_EQ(file.get_string(section, "installation_id"), id) << section;
        EXPECT_EQ(file.get_string(section, "server_base_url"), h.server.base_url()) << section;
    }
    EXPECT_FALSE(file.has_section("official_identity"));

    OnlineHarness other;
    EXPECT_NE(other.start().installation_id(), id);
}

TEST(OnlineIdentity, DetectsTheCountryFromTheSettingThenTheLocale) {
    struct Case {
        const char* setting;
        const char* locale;
        const char* country;
    };
    // A setting counts when it is two letters: jp becomes JP, while usa and 1a are passed over for
    // the locale. In the locale a script such as Hans is skipped, and an encoding or modifier
    // after the region is cut off. With no two-letter region, as in en, C or es-419, the answer is
    // KR.
    const Case cases[] = {
        {"jp", "ko-KR", "JP"},     {"", "pt-BR", "BR"},
        {"", "en_us", "US"},       {"", "en", "KR"},
        {"usa", "es-MX", "MX"},    {"1a", "fr-CA", "CA"},
        {"", "zh-Hans-CN", "CN"},  {"", "de_DE.UTF-8", "DE"},
        {"", "sr_RS@latin", "RS"}, {"", "pt-PT", "PT"},
        {"", "zh_TW", "TW"},       {"", "C", "KR"},
        {"", "es-419", "KR"},      {"", "", "KR"},
    };
    for (const Case& c : cases) {
        engine::ProjectSettings settings;
        settings.set("online/development_country_code", c.setting);
        engine::OsInfo os;
        os.system_locale = c.locale;
        // The interface language never decides the country.
        os.locale = "ko";
        EXPECT_EQ(DeviceIdentity::detect_country_code(settings, os), c.country)
            << c.setting << " / " << c.locale;
    }
}

TEST(OnlineIdentity, SecretsStayInTheSecureStoreAndOutOfTheFileAndTheLog) {
    OnlineHarness h;
    OnlineService& online = h.start();
    h.route_identity("token-AAA111", "secret-BBB222");
    h.server.route("GET", "/v1/thing", GameServerFixture::ok_json());
    ASSERT_TRUE(h.run(online.authorized_request(HttpMethod::Get, "/v1/thing")).ok);
    EXPECT_EQ(online.user_id(), "user-1");
    EXPECT_EQ(online.nickname(), "Ace");

    const std::string text = h.read_text(DeviceIdentity::FILE_NAME);
    // The user id has to be there, which shows that the file was written after registration and
    // that the searches below look at the right text.
    EXPECT_NE(text.find("user-1"), std::string::npos);
    EXPECT_EQ(text.find("token-AAA111"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret-BBB222"), std::string::npos) << text;
    EXPECT_EQ(text.find("device_secret"), std::string::npos) << text;
    EXPECT_EQ(text.find("access_token"), std::string::npos) << text;
    for (const char* section : {"online_identity", "personal_identity"}) {
        EXPECT_EQ(h.secure_store.get(section, "device_secret"), "secret-BBB222") << section;
        EXPECT_EQ(h.secure_store.get(section, "access_token"), "token-AAA111") << section;
    }

    // Whatever logs a line holding a credential, it reaches the log redacted.
    engine::log_warn("diagnostics: token-AAA111 secret-BBB222");
    for (const std::string& line : h.logs) {
        EXPECT_EQ(line.find("token-AAA111"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-BBB222"), std::string::npos) << line;
    }
    // Shows that the line was logged with its credentials replaced, rather than dropped
    // altogether, which would satisfy the loop too.
    EXPECT_TRUE(h.logged("[redacted]"));
}

TEST(OnlineIdentity, ARestartKeepsTheIdentityAndItsToken) {
    OnlineHarness h;
    OnlineService& first = h.start();
    h.route_identity();
    h.server.route("GET", "/v1/thing", GameServerFixture::ok_json());
    ASSERT_TRUE(h.run(first.authorized_request(HttpMethod::Get, "/v1/thing")).ok);
    const std::string id = first.installation_id();

    OnlineService& again = h.restart();
    EXPECT_EQ(again.installation_id(), id);
    EXPECT_EQ(again.user_id(), "user-1");
    EXPECT_TRUE(again.holds_access_token());
    ASSERT_TRUE(h.run(again.authorized_request(HttpMethod::Get, "/v1/thing")).ok);
    EXPECT_EQ(h.requests_to("POST", "/v1/auth/anonymous").size(), 1u);
    EXPECT_EQ(h.requests_to("GET", "/v1/thing").back().header("Authorization"), "Bearer token-1");
}

TEST(OnlineIdentity, ARefreshWithoutTokenLeavesNoneAndTheNextRequestRefreshesAgain) {
    OnlineHarness h;
    OnlineService& online = h.start();
    h.route_identity();
    ASSERT_TRUE(h.run(online.ensure_identity()).ok);
    // This reply names a user but brings no token. The old token has been turned down with 401 by
    // then, so it is dropped and not kept as a fallback.
    h.server.route("POST", "/v1/auth/refresh", GameServerFixture::ok_json(R"({"userId":"u"})"));
    h.server.route_sequence(
        "GET", "/v1/thing",
        {GameServerFixture::error(401, "token_expired"), GameServerFixture::ok_json()});
    h.run(online.authorized_request(HttpMethod::Get, "/v1/thing"));
    EXPECT_FALSE(online.holds_access_token());
    EXPECT_TRUE(online.holds_device_secret());
    EXPECT_EQ(online.user_id(), "u");
    EXPECT_FALSE(h.requests_to("GET", "/v1/thing").back().header("Authorization").has_value());

    // The device secret still identifies the account, so a missing token leads to a second refresh
    // and not to a second registration.
    h.run(online.authorized_request(HttpMethod::Get, "/v1/thing"));
    EXPECT_EQ(h.requests_to("POST", "/v1/auth/refresh").size(), 2u);
    EXPECT_EQ(h.requests_to("POST", "/v1/auth/anonymous").size(), 1u);
}

TEST(OnlineIdentity, AnotherServerResetsTheAccountButKeepsNicknameAndCountry) {
    OnlineHarness h;
    OnlineService& first = h.start();
    h.route_identity();
    h.server.route("GET", "/v1/thing", GameServerFixture::ok_json());
    ASSERT_TRUE(h.run(first.authorized_request(HttpMethod::Get, "/v1/thing")).ok);
    const std::string old_id = first.installation_id();
    first.queue_official_submission({{"runId", "r1"}, {"modeCode", "UP"}});
    first.queue_official_verification("r2", "UP");
    h.write_text(ShopClient::STOREFRONT_CACHE_FILE, "{}");

    // The same test server is reached under another address, and the address alone makes it
    // another server. Its request list therefore holds the registrations from before and after the
    // move. The trailing slash is cut off when the address is read, as the check of
    // server_base_url() shows.
    h.settings.set("online/server_base_url",
                   "http://localhost:" + std::to_string(h.server.port()) + "/");
    OnlineService& moved = h.restart();
    EXPECT_EQ(moved.server_base_url(), "http://localhost:" + std::to_string(h.server.port()));
    EXPECT_EQ(moved.nickname(), "Ace");
    EXPECT_EQ(moved.country_code(), "KR");
    EXPECT_TRUE(moved.user_id().empty());
    EXPECT_FALSE(moved.holds_device_secret());
    EXPECT_FALSE(moved.holds_access_token());
    // A test build forgets the installation id too.
    EXPECT_NE(moved.installation_id(), old_id);
    // The queued runs, the pending verifications and the cached storefront belong to the account
    // on the old server, so they go with it.
    for (std::string_view name :
         {OnlineService::PENDING_OFFICIAL_RUNS_FILE, OnlineService::PENDING_VERIFICATIONS_FILE,
          ShopClient::STOREFRONT_CACHE_FILE}) {
        EXPECT_FALSE(engine::file_exists(h.user_file(name))) << name;
    }
    EXPECT_FALSE(h.secure_store.get("online_identity", "device_secret").has_value());
    EXPECT_EQ(identity_file(h).get_string("personal_identity", "server_base_url"),
              moved.server_base_url());

    // With no credentials left, this request registers first. The body joins what was reset with
    // what was kept: the new installation id, the old nickname and the old country.
    ASSERT_TRUE(h.run(moved.authorized_request(HttpMethod::Get, "/v1/thing")).ok);
    const auto registrations = h.requests_to("POST", "/v1/auth/anonymous");
    ASSERT_EQ(registrations.size(), 2u);
    EXPECT_EQ(registrations[1].body_json(), (Json{{"installationId", moved.installation_id()},
                                                  {"nickname", "Ace"},
                                                  {"countryCode", "KR"}}));
}

TEST(OnlineIdentity, ABuildWithoutTheTestTagKeepsTheInstallationIdOnAnotherServer) {
    OnlineHarness h;
    test::play_build(h.settings, test::BuildKind::DEVELOPMENT);
    OnlineService& first = h.start();
    h.route_identity();
    ASSERT_TRUE(h.run(first.ensure_identity()).ok);
    const std::string old_id = first.installation_id();

    h.settings.set("online/server_base_url", "http://localhost:" + std::to_string(h.server.port()));
    OnlineService& moved = h.restart();
    // Here the id outlives the move while the account and its secret still go, so the id and the
    // account are reset by separate rules.
    EXPECT_EQ(moved.installation_id(), old_id);
    EXPECT_TRUE(moved.user_id().empty());
    EXPECT_FALSE(moved.holds_device_secret());
}

TEST(OnlineIdentity, ACorruptIdentityFileCountsAsAFreshInstallationAndIsKeptAside) {
    OnlineHarness h;
    const std::string corrupt = "[online_identity\ninstallation_id=\"unterminated\n";
    h.write_text(DeviceIdentity::FILE_NAME, corrupt);
    OnlineService& online = h.start();
    EXPECT_TRUE(std::regex_match(online.installation_id(), std::regex("[0-9a-f]{32}")));
    // The new id is on disk already, so another start would find it again instead of making one
    // more.
    EXPECT_EQ(identity_file(h).get_string("online_identity", "installation_id"),
              online.installation_id());
    const std::string aside = std::string(DeviceIdentity::FILE_NAME) + ".corrupt";
    EXPECT_EQ(h.read_text(aside), corrupt);
    EXPECT_TRUE(h.logged("kept the unreadable identity file as " + h.user_file(aside)));
}

// Whatever is wrong with the identity file, it is no server change: the queues, the storefront
// cache and the secrets stay, the file is kept aside, one warning names it, and the kept token
// still opens the account.
TEST(OnlineIdentity, ADamagedIdentityFileKeepsTheQueuesTheCacheAndTheSecrets) {
    // Each entry turns the sound text into a damaged one. Two keep none of the identity, one adds
    // a broken line behind it, and one spoils the name of the main section but leaves
    // personal_identity as it was.
    const std::vector<std::pair<const char*, std::function<std::string(const std::string&)>>>
        damages = {
            {"garbage after it", [](const std::string& sound) { return sound + "garbage [\n"; }},
            {"empty", [](const std::string&) { return std::string(); }},
            {"only the header",
             [](const std::string&) { return std::string("[online_identity]\n"); }},
            {"a damaged section name",
             [](const std::string& sound) {
                 return std::regex_replace(sound, std::regex("\\[online_identity\\]"),
                                           "[online_identitx]");
             }},
        };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        OnlineHarness h;
        OnlineService& first = h.start();
        h.route_identity();
        h.server.route("GET", "/v1/thing", GameServerFixture::ok_json());
        ASSERT_TRUE(h.run(first.authorized_request(HttpMethod::Get, "/v1/thing")).ok);
        first.queue_official_submission({{"runId", "r1"}, {"modeCode", "UP"}});
        first.queue_official_verification("r2", "UP");
        h.write_text(ShopClient::STOREFRONT_CACHE_FILE, "{}");
        // The service is stopped while its file is exchanged, and the next start() reads the
        // damaged text. Clearing the log keeps messages of the first start out of the count below.
        h.stop();
        const std::string damaged = damage(h.read_text(DeviceIdentity::FILE_NAME));
        h.write_text(DeviceIdentity::FILE_NAME, damaged);
        h.logs.clear();

        OnlineService& again = h.start();
        EXPECT_EQ(again.get_pending_submission_count(), 1u);
        EXPECT_EQ(again.get_pending_verification_count(), 1u);
        EXPECT_TRUE(engine::file_exists(h.user_file(ShopClient::STOREFRONT_CACHE_FILE)));
        EXPECT_EQ(h.secure_store.get("online_identity", "device_secret"), "secret-1");
        EXPECT_EQ(h.secure_store.get("online_identity", "access_token"), "token-1");
        const std::string aside = std::string(DeviceIdentity::FILE_NAME) + ".corrupt";
        EXPECT_EQ(h.read_text(aside), damaged);
        EXPECT_EQ(h.logs_naming(h.user_file(DeviceIdentity::FILE_NAME)), 1u);
        // The access token came from the secure store, so the request opens the same account: one
        // registration over both starts, and the second request bears token-1.
        ASSERT_TRUE(h.run(again.authorized_request(HttpMethod::Get, "/v1/thing")).ok);
        EXPECT_EQ(h.requests_to("POST", "/v1/auth/anonymous").size(), 1u);
        const auto things = h.requests_to("GET", "/v1/thing");
        ASSERT_EQ(things.size(), 2u);
        EXPECT_EQ(things[1].header("Authorization"), "Bearer token-1");
    }
}

// Runs queued by an account whose credentials are gone (a damaged credentials file that kept
// nothing) cannot be sent by the account the next request registers: they are kept aside and
// the player is told once, instead of waiting for ever. With the credentials there, nothing moves.
TEST(OnlineIdentity, RunsOfAnAccountWhoseCredentialsAreLostAreKeptAsideAndTold) {
    for (const bool credentials_lost : {false, true}) {
        SCOPED_TRACE(credentials_lost ? "lost" : "kept");
        OnlineHarness h;
        OnlineService& first = h.start();
        h.route_identity();
        h.server.route("GET", "/v1/thing", GameServerFixture::ok_json());
        ASSERT_TRUE(h.run(first.authorized_request(HttpMethod::Get, "/v1/thing")).ok);
        const Json run = {{"runId", "r1"}, {"modeCode", "UP"}};
        first.queue_official_submission(run);
        h.stop();
        // Registration stored the credentials under both sections, so both are erased for the
        // account to be lost.
        if (credentials_lost) {
            ASSERT_TRUE(h.secure_store.erase_section("online_identity").ok);
            ASSERT_TRUE(h.secure_store.erase_section("personal_identity").ok);
        }
        h.logs.clear();

        OnlineService& again = h.start();
        const std::string queue(OnlineService::PENDING_OFFICIAL_RUNS_FILE);
        const std::string unsendable = queue + std::string(OnlineService::UNSENDABLE_SUFFIX);
        EXPECT_EQ(again.get_pending_submission_count(), credentials_lost ? 0u : 1u);
        // Starting has already moved the run, before this service is asked to send anything.
        // Taking the count also resets it, so 1 is followed by 0 and the player is told a single
        // time.
        EXPECT_EQ(again.take_unsendable_run_count(), credentials_lost ? 1u : 0u);
        EXPECT_EQ(again.take_unsendable_run_count(), 0u);
        EXPECT_EQ(engine::file_exists(h.user_file(unsendable)), credentials_lost);
        EXPECT_EQ(h.logs_naming("can no longer be sent"), credentials_lost ? 1u : 0u);
        if (credentials_lost) {
            EXPECT_EQ(engine::parse_json(h.read_text(unsendable)), Json::array({run}));
        }
    }
}

// A token or secret that could not go into a header or back out of the store is refused when
// it arrives: the exchange fails, nothing is kept, and a later good reply repairs it all.
TEST(OnlineIdentity, ACredentialThatCannotBeKeptOrSentFailsTheRegistration) {
    struct Case {
        const char* name;
        // A std::string and not a const char*, because one value holds a NUL and a C string would
        // end there.
        std::string token;
        std::string secret;
    };
    // In each case one credential is bad and the other is good. The explicit length 7 keeps the
    // NUL and the letters behind it; without it the secret would be just sec. The large values
    // have 2,097,152 characters each.
    const Case cases[] = {
        {"line break in the token", "tok\r\nX-Evil: 1", "secret-1"},
        {"NUL in the secret", "token-1", std::string("sec\0ret", 7)},
        {"space in the token", "tok en", "secret-1"},
        {"2 MB token", std::string(2 * 1024 * 1024, 't'), "secret-1"},
        {"2 MB secret", "token-1", std::string(2 * 1024 * 1024, 's')},
    };
    for (const Case& c : cases) {
        OnlineHarness h;
        OnlineService& online = h.start();
        h.route_identity(c.token, c.secret);
        const Response refused = h.run(online.ensure_identity());
        EXPECT_FALSE(refused.ok) << c.name;
        EXPECT_EQ(refused.error, DeviceIdentity::CREDENTIALS_INVALID) << c.name;
        // The pair is taken whole or not at all: in the NUL case token-1 is sound by itself and is
        // dropped along with the secret.
        EXPECT_FALSE(online.holds_access_token()) << c.name;
        EXPECT_FALSE(online.holds_device_secret()) << c.name;
        EXPECT_FALSE(h.secure_store.get("online_identity", "access_token").has_value()) << c.name;
        EXPECT_FALSE(h.secure_store.get("online_identity", "device_secret").has_value()) << c.name;

        // The same service tries again against a good reply, without a restart, so a refused pair
        // leaves nothing behind that blocks the next registration.
        h.route_identity();
        EXPECT_TRUE(h.run(online.ensure_identity()).ok) << c.name;
        EXPECT_EQ(h.secure_store.get("online_identity", "access_token"), "token-1") << c.name;
    }
}

TEST(OnlineIdentity, AnOfficialRoleFromTheHomeStateMovesTheNextSaveToTheOfficialSlot) {
    OnlineHarness h;
    OnlineService& online = h.start();
    h.route_identity();
    ASSERT_TRUE(h.run(online.ensure_identity()).ok);
    // Hands over the profile directly, without a request. The role comes in lower case and still
    // counts as official.
    online.identity().apply_profile({{"accountRole", "official"}, {"officialBadgeCode", "STAFF"}});
    // The save picks its slot by the role at that moment, so the file's fields and the device
    // secret now go to the official slot. The personal slot was written at registration, before
    // the badge was known, and stays without it.
    online.save_identity();
    const engine::ConfigFile file = identity_file(h);
    EXPECT_EQ(file.get_string("official_identity", "user_id"), "user-1");
    EXPECT_EQ(file.get_string("official_identity", "official_badge_code"), "STAFF");
    EXPECT_EQ(file.get_string("personal_identity", "official_badge_code"), "");
    EXPECT_EQ(h.secure_store.get("official_identity", "device_secret"), "secret-1");
}

TEST(OnlineIdentity, ASecureStoreThatCannotBeWrittenNeverMovesASecretIntoTheFile) {
    OnlineHarness h;
    OnlineService& online = h.start();
    h.route_identity("token-AAA111", "secret-BBB222");
    // Writes fail from here on, after the start but before the credentials arrive. Registration
    // still succeeds and the service works with the credentials in memory, while the failed save
    // is logged.
    h.secure_store.set_fail_writes(true);
    ASSERT_TRUE(h.run(online.ensure_identity()).ok);
    EXPECT_TRUE(h.logged("OnlineService could not persist identity: "));
    EXPECT_TRUE(online.holds_access_token());
    EXPECT_EQ(online.user_id(), "user-1");
    // A refused claim saves the personal slot and the identity once more.
    EXPECT_EQ(h.run(online.accounts().claim_official_account("ABCDE-FGHIJ-KLMNO-PQ")).status, 404);

    const std::string text = h.read_text(DeviceIdentity::FILE_NAME);
    // An empty file would pass the searches below without proving anything.
    EXPECT_FALSE(text.empty());
    for (const char* needle : {"token-AAA111", "secret-BBB222", "device_secret", "access_token"}) {
        EXPECT_EQ(text.find(needle), std::string::npos) << needle << "\n" << text;
    }

    // A store that cannot be read offers no secret, and none is taken from the file: the next
    // start registers anew.
    h.secure_store.set_fail_writes(false);
    // Writing works again, so what follows comes from the failure to read alone.
    h.secure_store.set_unreadable(true);
    OnlineService& again = h.restart();
    // Without a readable secret the service starts as if it had none, and the account switch does
    // not offer the personal account.
    EXPECT_FALSE(again.holds_device_secret());
    EXPECT_FALSE(
        engine::get_bool(again.accounts().get_account_switch_state(), "personalAvailable"));
}

}  // namespace
}  // namespace zenvar
