#pragma once

// The whole game scene as the program builds it, for the frame benchmarks: a temporary user
// data folder, a driven clock of 1/60 s a frame, the global services and the main scene.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/app_options.h"
#include "engine/app/app_runner.h"
#include "engine/audio/audio_server.h"
#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_router.h"
#include "engine/input/viewport.h"
#include "engine/io/paths.h"
#include "engine/io/project_settings.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform_services.h"
#include "engine/render/text_server.h"
#include "src/app/main_scene.h"
#include "src/data/product_names.h"
#include "src/gameplay/main.h"

namespace bench {

// A user data folder of its own, removed afterwards.
struct TempFolder {
    TempFolder() {
        std::string pattern = "/tmp/zenvar-bench-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

struct BenchGame {
    static constexpr int64_t FRAME_US = 16667;

    BenchGame() : paths(folder.path, engine::Paths::default_data_dir()) {}

    TempFolder folder;
    engine::HttpClient http;
    engine::ManualClock clock{1'700'000'000'000};
    engine::SceneTree tree{clock};
    engine::AppOptions options;
    engine::Paths paths;
    engine::ProjectSettings settings;
    engine::TextServer* text = nullptr;
    zenvar::Main* main = nullptr;

    void step() {
        clock.advance_us(FRAME_US);
        tree.step(engine::SceneTree::PHYSICS_STEP_S);
    }

    // Builds the services and the scene; false (the benchmark told why) without fonts.
    bool start(benchmark::State& state) {
        tree.add_service(std::make_unique<engine::Viewport>());
        tree.add_service(std::make_unique<engine::InputRouter>());
        tree.add_service(std::make_unique<engine::AudioServer>(engine::AudioServer::Output::Null));
        text = tree.add_service(
            std::make_unique<engine::TextServer>(engine::TextServer::default_fonts_dir()));
        if (folder.path.empty() || !text->load().ok) {
            state.SkipWithError("no user data folder or no fonts");
            return false;
        }
        tree.add_service(engine::PlatformServices::create_desktop(
            paths, zenvar::PRODUCT_NAMES.credentials_file));
        engine::AppContext context{tree, options, paths, settings};
        zenvar::add_global_services(context, http);
        main = tree.root()->add_child(zenvar::make_main_scene(context));
        return true;
    }
};

}  // namespace bench
