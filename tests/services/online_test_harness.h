#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "engine/io/file_io.h"
#include "engine/io/paths.h"
#include "engine/io/project_settings.h"
#include "engine/net/http_client.h"
#include "engine/platform/memory_secure_store.h"
#include "engine/platform/platform_services.h"
#include "src/services/online_service.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/fixtures/build_kind.h"
#include "tests/fixtures/fake_device.h"
#include "tests/fixtures/game_server_fixture.h"

namespace zenvar::test {

// Hands every call on to a store that outlives the platform services, so a restarted game
// finds the credentials the previous run stored.
class ForwardingSecureStore : public engine::SecureStore {
  public:
    explicit ForwardingSecureStore(engine::SecureStore& inner) : inner_(&inner) {}
    std::optional<std::string> get(std::string_view section, std::string_view key) override {
        return inner_->get(section, key);
    }
    engine::WriteResult set(std::string_view section, std::string_view key,
                            std::string_view value) override {
        return inner_->set(section, key, value);
    }
    engine::WriteResult erase(std::string_view section, std::string_view key) override {
        return inner_->erase(section, key);
    }
    engine::WriteResult erase_section(std::string_view section) override {
        return inner_->erase_section(section);
    }

  private:
    engine::SecureStore* inner_;
};

// The online service as the game starts it (a service of the tree's root, beside the platform
// services), talking to the loopback game server, with its own user data folder, a secure store
// that survives restarts and the log captured. It plays a development build tagged "test" unless a
// test sets another kind before start().
class OnlineHarness {
  public:
    // A handset build talks to its test server over https only: such tests ask for it.
    explicit OnlineHarness(
        GameServerFixture::Transport transport = GameServerFixture::Transport::Http)
        : server(transport) {
        play_build(settings, BuildKind::DEVELOPMENT_TEST);
        engine::Logger::instance().set_sink(
            [this](engine::LogLevel, std::string_view line) { logs.emplace_back(line); });
        engine::Logger::instance().reset_warn_once();
        settings.set("online/server_base_url", server.base_url());
        settings.set("online/development_country_code", "");
    }
    ~OnlineHarness() {
        stop();
        engine::Logger::instance().set_sink({});
    }

    // Starts the game's services; `os` gives the system facts the service reads.
    OnlineService& start(engine::OsInfo os = default_os()) {
        stop();
        engine::HttpClientOptions options;
        options.allow_plain_http_to_loopback = true;
        options.ca_file = server.certificate_path();
        http = std::make_unique<engine::HttpClient>(options);
        tree = std::make_unique<engine::SceneTree>(clock);
        http->attach(*tree);
        platform = tree->add_service(std::make_unique<engine::PlatformServices>(
            std::move(os), std::make_unique<FakeDevice>(),
            std::make_unique<ForwardingSecureStore>(secure_store)));
        online =
            tree->add_service(std::make_unique<OnlineService>(paths, settings, *platform, *http));
        return *online;
    }
    OnlineService& restart() { return start(platform->os()); }

    void stop() {
        online = nullptr;
        platform = nullptr;
        tree.reset();
        http.reset();
    }

    static engine::OsInfo default_os() {
        engine::OsInfo os;
        os.os_name = "Linux";
        os.system_locale = "ko-KR";
        os.locale = "ko-KR";
        return os;
    }

    // One frame: waits briefly for network activity, then steps the tree.
    void frame() {
        http->poll(1);
        clock.advance_seconds(engine::SceneTree::PHYSICS_STEP_S);
        tree->step(engine::SceneTree::PHYSICS_STEP_S);
    }

    // Runs an operation of the service to its end while frames go on.
    template <class T>
    T run(engine::Task<T> task) {
        std::optional<T> out;
        tree->spawn(engine::task_from(
            [&out, t = std::move(task)]() mutable -> engine::Task<void> { out = co_await t; }));
        EXPECT_TRUE(pump_until([this] { frame(); }, [&] { return out.has_value(); }))
            << "operation did not finish";
        return out.value_or(T{});
    }

    // The registration answers these credentials; the refresh answers `refreshed_token`.
    void route_identity(std::string token = "token-1", std::string secret = "secret-1",
                        std::string refreshed_token = "token-2") {
        server.route(
            "POST", "/v1/auth/anonymous",
            GameServerFixture::json_value(200, engine::Json{{"userId", "user-1"},
                                                            {"publicProfileId", "profile-1"},
                                                            {"accessToken", token},
                                                            {"deviceSecret", secret},
                                                            {"profile",
                                                             {{"nickname", "Ace"},
                                                              {"countryCode", "KR"},
                                                              {"rankedProfileComplete", true},
                                                              {"accountRole", "player"}}}}));
        server.route(
            "POST", "/v1/auth/refresh",
            GameServerFixture::json_value(200, engine::Json{{"accessToken", refreshed_token}}));
    }

    std::string user_file(std::string_view name) const { return paths.user_path(name); }
    std::string read_text(std::string_view name) const {
        return engine::read_file(user_file(name)).bytes;
    }
    void write_text(std::string_view name, std::string_view text) const {
        ASSERT_TRUE(engine::atomic_write(user_file(name), text).ok);
    }
    bool logged(std::string_view needle) const {
        for (const auto& line : logs) {
            if (line.find(needle) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    size_t logs_naming(std::string_view needle) const {
        size_t count = 0;
        for (const auto& line : logs) {
            count += line.find(needle) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    std::vector<GameServerFixture::Request> requests_to(std::string_view method,
                                                        std::string_view path) const {
        return server.requests_to(method, path);
    }

    GameServerFixture server;
    engine::test::TempDir dir;
    engine::Paths paths{dir.path(), dir.path() + "/data"};
    engine::ProjectSettings settings;
    engine::MemorySecureStore secure_store;
    engine::ManualClock clock;
    std::vector<std::string> logs;
    std::unique_ptr<engine::HttpClient> http;
    std::unique_ptr<engine::SceneTree> tree;
    engine::PlatformServices* platform = nullptr;
    OnlineService* online = nullptr;
};

}  // namespace zenvar::test
