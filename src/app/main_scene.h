#pragma once

#include <memory>
#include <string_view>

#include "engine/net/http_client.h"

namespace engine {
struct AppContext;
}  // namespace engine

namespace zenvar {

class Main;

// Where the climb's tuning records lie in the packaged data.
inline constexpr std::string_view GAME_BALANCE_PATH = "data/game_balance.json";
inline constexpr std::string_view DIFFICULTY_PROFILE_PATH = "data/difficulty_profile.json";

// The options of the HTTP client that talks to the game server: plain http is allowed only
// when this build's server address uses it (a development build's server).
engine::HttpClientOptions game_server_http_options(const engine::AppContext& context);

// Adds the game's global services under the tree's root, each loading its own files as it
// starts: the physics space, the packaged textures, RecordService, LocalizationService and
// OnlineService. `http` is polled every frame and must outlive the tree.
void add_global_services(engine::AppContext& context, engine::HttpClient& http);

// The main scene: the main controller with the world layer (camera), the background layer
// (the hub's backdrop), one session per built event in hub order (each builds its arena,
// figure, backdrop and run manager at start-up), touch steering, feedback sounds and the
// interface. Its start-up runs when it enters the tree, after the global services. Adding an
// event is one add_session line here.
std::unique_ptr<Main> make_main_scene(engine::AppContext& context);

}  // namespace zenvar
