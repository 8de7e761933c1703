// One frame of a practice climb in the whole game scene (tower, climber with its figure and
// trail, climb sky, heads-up display), against the 16.7 ms frame of a 60 Hz display:
//   BM_ClimbFrame               the simulation step, the draw list and software rasterisation
//                               on a 720 x 1280 surface;
//   BM_ClimbFrameSimulation     the frame's step of the scene tree alone (input, physics,
//                               the main controller's frame loop, the interface's duties);
//   BM_ClimbFrameSimulationAndDrawList
//                               the step plus building the frame's draw list for the same
//                               surface, without rasterising it (the target is under 5 % of
//                               the budget).
// The climber bounces without steering on its wide start platform, so the run goes on for as
// long as the benchmark runs. The software surface rasterises on the CPU and overstates what
// a phone's GPU takes. Each repetition carries the counter frame_budget_ratio and the fastest
// repetition's ratio of each benchmark is printed at the end.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/common/bench_game.h"
#include "bench/common/frame_budget.h"
#include "bench/common/frame_part.h"
#include "engine/render/renderer.h"
#include "src/gameplay/climb_session.h"
#include "src/gameplay/main.h"
#include "src/gameplay/run_manager.h"

namespace {

// Frames before measuring: the studio splash is gone and the trail is full.
constexpr int WARM_UP_FRAMES = 180;
constexpr int64_t SEED = 20261231;

// Null (and the benchmark skipped) when the fonts are missing or no run plays.
std::unique_ptr<bench::BenchGame> start_climb(benchmark::State& state) {
    auto game = std::make_unique<bench::BenchGame>();
    if (!game->start(state)) {
        return nullptr;
    }
    game->main->start_run(SEED, "", {{"modeCode", "UP"}});
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        game->step();
    }
    if (!game->main->session_as<zenvar::ClimbSession>()->is_playing()) {
        state.SkipWithError("the climb ended during the warm-up");
        return nullptr;
    }
    return game;
}

using bench::FramePart;

void run_frames(benchmark::State& state, FramePart part) {
    std::unique_ptr<bench::BenchGame> game = start_climb(state);
    if (!game) {
        return;
    }
    std::unique_ptr<engine::Renderer> renderer;
    if (!bench::make_frame_renderer(state, part, game->text, renderer)) {
        return;
    }
    for (auto _ : state) {
        game->step();
        bench::draw_frame_part(part, renderer.get(), game->tree);
    }
    if (!game->main->session_as<zenvar::ClimbSession>()->is_playing()) {
        state.SkipWithError("the climb ended while measured");
    }
    if (renderer) {
        state.counters["triangles"] = static_cast<double>(renderer->last_triangle_count());
    }
}

void BM_ClimbFrame(benchmark::State& state) {
    run_frames(state, FramePart::Rasterised);
}

void BM_ClimbFrameSimulation(benchmark::State& state) {
    run_frames(state, FramePart::Simulation);
}

void BM_ClimbFrameSimulationAndDrawList(benchmark::State& state) {
    run_frames(state, FramePart::DrawList);
}

// Repeated so the ratio can use the fastest repetition: other load on the machine only ever
// adds time.
BENCHMARK(BM_ClimbFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ClimbFrameSimulation)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_ClimbFrameSimulationAndDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_against_frame_budget(argc, argv);
}
