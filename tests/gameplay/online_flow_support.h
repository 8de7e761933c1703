#pragma once

#include <functional>
#include <string>

#include "engine/ui/label.h"
#include "src/services/online_service.h"
#include "src/ui/screens/event_home_screen.h"
#include "server/local_game_server.h"
#include "tests/fixtures/game_server_fixture.h"
#include "tests/gameplay/main_test_support.h"

namespace zenvar::test {

// The local game server, made before the game so that it outlives the game's HTTP client.
struct LocalServerFirst {
    GameServerFixture server;
    LocalGameServer game{server};
};

// The whole game with its own online flows, against the local game server with its seeded
// world, on the driven clock.
class OnlineFlowTest : public LocalServerFirst, public MainTest {
  protected:
    void SetUp() override {
        MainTest::SetUp();
        game_flows = true;
        ASSERT_TRUE(
            game.seed_world(std::string(ZENVAR_SOURCE_DIR) + "/data/cosmetic_catalog.json").ok);
        settings.set("online/server_base_url", server.base_url());
        settings.set("online/development_country_code", "KR");
    }

    // Frames until `done`, with real network I/O in between; false when it never came.
    bool run_until(const std::function<bool()>& done) {
        return pump_until([this] { frame(); }, done);
    }
    OnlineService* online() const { return tree.service<OnlineService>(); }
    EventHomeScreen& home_screen() const { return *main->game_ui()->screen_as<EventHomeScreen>(); }
    std::string status_text() const { return home_screen().status_label()->text(); }
    std::string text(std::string_view key) const { return main->game_ui()->t(key); }
    // The modes of the home states asked for so far, in order.
    std::vector<std::string> home_requests() const {
        std::vector<std::string> modes;
        for (const auto& request : server.requests_to("GET", "/v1/home")) {
            modes.push_back(request.query_value("mode"));
        }
        return modes;
    }
};

}  // namespace zenvar::test
