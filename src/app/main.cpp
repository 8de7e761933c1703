// The zenvarup program: parses the command line, installs the root scene and runs the
// frame loop (a window on the real clock, or headless with a driven clock).
#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app_options.h"
#include "engine/app/app_runner.h"
#include "engine/app/engine_test_scene.h"

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    engine::AppOptionsResult parsed = engine::parse_app_options(args);
    if (!parsed.ok) {
        std::cerr << "zenvarup: " << parsed.error << "\n" << engine::app_usage();
        return engine::AppRunner::EXIT_CODE_USAGE;
    }
    if (parsed.options.show_help) {
        std::cout << engine::app_usage();
        return engine::AppRunner::EXIT_CODE_OK;
    }
    engine::AppRunner runner(std::move(parsed.options));
    runner.set_scene_factory([](engine::AppContext&) -> std::unique_ptr<engine::Node> {
        return std::make_unique<engine::EngineTestScene>();
    });
    const int code = runner.run();
    if (!runner.error().empty()) {
        std::cerr << "zenvarup: " << runner.error() << "\n";
    }
    return code;
}
