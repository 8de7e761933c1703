// The game's program: parses the command line, starts the game's global services and its
// main scene, and runs the frame loop (a window on the real clock, or headless with a driven
// clock).
#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app_options.h"
#include "engine/app/app_runner.h"
#include "engine/net/http_client.h"
#include "src/app/main_scene.h"
#include "src/data/product_names.h"
#include "src/gameplay/main.h"

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    engine::AppOptionsResult parsed = engine::parse_app_options(args);
    if (!parsed.ok) {
        std::cerr << zenvar::PRODUCT_NAMES.program_name << ": " << parsed.error << "\n"
                  << engine::app_usage(zenvar::PRODUCT_NAMES.program_name);
        return engine::AppRunner::EXIT_CODE_USAGE;
    }
    if (parsed.options.show_help) {
        std::cout << engine::app_usage(zenvar::PRODUCT_NAMES.program_name);
        return engine::AppRunner::EXIT_CODE_OK;
    }
    // Declared before the runner: the game server client polls it every frame. It is made
    // once the settings are loaded, as they decide whether it may speak plain http.
    std::unique_ptr<engine::HttpClient> http;
    engine::AppRunner runner(std::move(parsed.options), zenvar::PRODUCT_NAMES);
    runner.set_scene_factory([&http](engine::AppContext& context) -> std::unique_ptr<engine::Node> {
        http = std::make_unique<engine::HttpClient>(zenvar::game_server_http_options(context));
        zenvar::add_global_services(context, *http);
        return zenvar::make_main_scene(context);
    });
    runner.set_network_wait([&http](int wait_ms) {
        if (!http || http->in_flight() == 0) {
            return false;
        }
        http->poll(wait_ms);
        return http->in_flight() > 0;
    });
    const int code = runner.run();
    if (!runner.error().empty()) {
        std::cerr << zenvar::PRODUCT_NAMES.program_name << ": " << runner.error() << "\n";
    }
    return code;
}
