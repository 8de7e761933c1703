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
// The climber is steered up from platform to platform through the input router, as a player
// climbs, so the camera follows it up the tower in every measured frame. The software surface
// rasterises on the CPU and overstates what a phone's GPU takes. Each repetition carries the
// counter frame_budget_ratio and the fastest repetition's ratio of each benchmark is printed at the
// end.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/common/bench_game.h"
#include "bench/common/climb_bot.h"
#include "bench/common/frame_budget.h"
#include "bench/common/frame_part.h"
#include "engine/input/input_router.h"
#include "engine/render/renderer.h"
#include "src/gameplay/climb_session.h"
#include "src/gameplay/main.h"
#include "src/gameplay/run_manager.h"

namespace {

// Frames before measuring: the studio splash is gone and the trail is full.
constexpr int WARM_UP_FRAMES = 180;
constexpr int64_t SEED = 20261231;

// One frame of the climb with the bot's steering pushed before it.
void climb_step(bench::BenchGame& game, std::unique_ptr<bench::ClimbBot>& bot) {
    if (auto* climb = game.main->session_as<zenvar::ClimbSession>();
        climb != nullptr && climb->is_playing()) {
        bot->frame(*climb, true);
    }
    game.step();
}

// Null (and the benchmark skipped) when the fonts are missing or no run plays.
std::unique_ptr<bench::BenchGame> start_climb(benchmark::State& state,
                                              std::unique_ptr<bench::ClimbBot>& bot) {
    auto game = std::make_unique<bench::BenchGame>();
    if (!game->start(state)) {
        return nullptr;
    }
    bot = std::make_unique<bench::ClimbBot>(*game->tree.service<engine::InputRouter>());
    game->main->start_run(SEED, "", {{"modeCode", "UP"}});
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        climb_step(*game, bot);
    }
    if (!game->main->session_as<zenvar::ClimbSession>()->is_playing()) {
        state.SkipWithError("the climb ended during the warm-up");
        return nullptr;
    }
    return game;
}

using bench::FramePart;

void run_frames(benchmark::State& state, FramePart part) {
    std::unique_ptr<bench::ClimbBot> bot;
    std::unique_ptr<bench::BenchGame> game = start_climb(state, bot);
    if (!game) {
        return;
    }
    std::unique_ptr<engine::Renderer> renderer;
    if (!bench::make_frame_renderer(state, part, game->text, renderer)) {
        return;
    }
    auto* climb = game->main->session_as<zenvar::ClimbSession>();
    const double start_y = climb->player()->position().y;
    for (auto _ : state) {
        climb_step(*game, bot);
        bench::draw_frame_part(part, renderer.get(), game->tree);
    }
    if (!game->main->session_as<zenvar::ClimbSession>()->is_playing()) {
        state.SkipWithError("the climb ended while measured");
    }
    // The pace of the climb over the measured frames, in pixels of the tower a second.
    state.counters["climb_px_per_s"] =
        (start_y - climb->player()->position().y) /
        (static_cast<double>(state.iterations()) * engine::SceneTree::PHYSICS_STEP_S);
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
// adds time. A fixed count of frames, as long as the bot keeps climbing after the warm-up.
constexpr int MEASURED_FRAMES = 600;
BENCHMARK(BM_ClimbFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(5);
BENCHMARK(BM_ClimbFrameSimulation)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(5);
BENCHMARK(BM_ClimbFrameSimulationAndDrawList)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_against_frame_budget(argc, argv);
}
