// One record card, 1080 x 1350, from its share data to the PNG file: the card's controls are
// built below an off-screen viewport, one frame runs, the card is drawn on a software surface
// (SDL's CPU rasteriser) and written as PNG, as a share does it. The target is under 100 ms a
// card; each repetition reports its time as target_ratio (a card's time against those 100 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "engine/io/paths.h"
#include "engine/render/text_server.h"
#include "engine/render/texture_library.h"
#include "src/ui/widgets/record_share_card_renderer.h"

namespace {

using namespace engine;
using zenvar::RecordShareCardRenderer;

constexpr double TARGET_MS = 100.0;

Json card_data() {
    return Json{
        {"mode", "SKI JUMP"},
        {"art_path", "assets/ui/mode_art/ski_jump_event_art.png"},
        {"accent", Json::array({0.514, 0.792, 1.0, 1.0})},
        {"secondary", Json::array({0.141, 0.282, 0.427, 1.0})},
        {"verified_label", "Official record verified"},
        {"record_label", "Distance record"},
        {"record", "98.76 m"},
        {"rank_label", "World ranking"},
        {"world_rank", "1,234"},
        {"nickname", "Sora"},
        {"country", "KR"},
        {"state", "New personal record!"},
        {"next_goal", "Top 1,233: 0.42 m to go"},
        {"profile_link_hostname", "sora.example.com"},
        {"studio_host", "zenvarup.example.com"},
    };
}

void BM_ShareCardRender(benchmark::State& state) {
    ManualClock clock;
    SceneTree tree{clock};
    auto* text = tree.add_service(std::make_unique<TextServer>(TextServer::default_fonts_dir()));
    if (!text->load().ok) {
        state.SkipWithError("fonts did not load");
        return;
    }
    tree.add_service(std::make_unique<TextureLibrary>(Paths::default_data_dir()));
    Node* host = tree.root()->make_child<Node>("Host");
    const Json data = card_data();
    const std::string png_path = std::filesystem::temp_directory_path() / "zenvar_bench_card.png";
    double total_ms = 0.0;
    for (auto _ : state) {
        std::shared_ptr<Texture> image;
        const auto start = std::chrono::steady_clock::now();
        tree.spawn(task_from([&]() -> Task<void> {
            image = co_await RecordShareCardRenderer::render(*host, data);
        }));
        while (!image) {
            tree.step(1.0 / 60.0);
        }
        if (!image->save_png(png_path).ok) {
            state.SkipWithError("the card could not be written");
            return;
        }
        total_ms +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        benchmark::DoNotOptimize(image->get_pixel(540, 700));
    }
    std::error_code ignored;
    std::filesystem::remove(png_path, ignored);
    const double per_card_ms = total_ms / static_cast<double>(state.iterations());
    state.counters["ms_per_card"] = per_card_ms;
    state.counters["target_ratio"] = per_card_ms / TARGET_MS;
}
BENCHMARK(BM_ShareCardRender)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
