// The ghost race of an official climb with two ghosts of 10,000 checkpoints each (a run of
// about 83 minutes at the climb's 500 ms sample interval), against the 16.7 ms frame:
//   BM_GhostRaceAdvance          one frame's advance of the race alone: both ghosts move to
//                                the run clock, the markers are walked, the summary is built
//                                and compared;
//   BM_ClimbStepWithoutGhosts    one frame's step of a climb in the whole game scene;
//   BM_ClimbStepWithTwoGhosts    the same step with the two ghosts racing in it.
// The race's advance has to stay a small fraction of the climb's step: each ghost keeps a
// cursor into its checkpoints that only moves forward, so a frame reads two checkpoints per
// ghost whatever the length of the run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/common/bench_game.h"
#include "bench/common/frame_budget.h"
#include "engine/records/json.h"
#include "src/gameplay/climb_session.h"
#include "src/gameplay/main.h"
#include "src/gameplay/run_manager.h"
#include "src/ghost/ghost_manager.h"

namespace {

using engine::Json;

constexpr int64_t CHECKPOINTS = 10000;
constexpr int64_t SAMPLE_MS = 500;
constexpr int64_t FRAME_MS = 16;
constexpr int WARM_UP_FRAMES = 60;
constexpr int64_t SEED = 20261231;

Json long_ghost(const std::string& role, int64_t rank, int64_t seed) {
    Json checkpoints = Json::array();
    for (int64_t i = 0; i < CHECKPOINTS; ++i) {
        const int64_t height = i * 3 / 2;
        checkpoints.push_back({{"tMs", i * SAMPLE_MS},
                               {"heightM", height},
                               {"segmentM", height / 1000 * 1000},
                               {"xQ", 200 + (i * seed) % 320},
                               {"yQ", -((height % 1000) * 25) / 3}});
    }
    return {{"role", role},
            {"rank", rank},
            {"heightM", CHECKPOINTS * 3 / 2},
            {"profileId", "p" + std::to_string(rank)},
            {"nickname", "Ghost" + std::to_string(rank)},
            {"countryCode", "KR"},
            {"telemetry",
             {{"version", 3},
              {"checkpoints", std::move(checkpoints)},
              {"extensions", {{"metersPerPixel", 0.12}}}}}};
}

Json long_snapshot() {
    Json markers = Json::array();
    for (int64_t rank = 10; rank >= 1; --rank) {
        markers.push_back({{"heightM", (11 - rank) * 1000},
                           {"rank", rank},
                           {"profileId", "m" + std::to_string(rank)}});
    }
    return {{"modeCode", "UP"},
            {"baseline", {{"liveStartRank", 40}}},
            {"nextImportantRank", 10},
            {"rankMarkers", std::move(markers)},
            {"ghosts", Json::array({long_ghost("ZENVAR", 1, 7), long_ghost("RIVAL", 2, 13)})}};
}

void BM_GhostRaceAdvance(benchmark::State& state) {
    const Json snapshot = long_snapshot();
    zenvar::GhostManager race;
    race.configure(snapshot, {360.0, 1000.0}, 0);
    int64_t elapsed_ms = 0;
    const int64_t end_ms = CHECKPOINTS * SAMPLE_MS;
    for (auto _ : state) {
        elapsed_ms += FRAME_MS;
        if (elapsed_ms > end_ms) {
            state.PauseTiming();
            race.configure(snapshot, {360.0, 1000.0}, 0);
            elapsed_ms = 0;
            state.ResumeTiming();
        }
        race.advance(elapsed_ms * 3 / 2000, elapsed_ms);
    }
    if (race.runners().size() != 2) {
        state.SkipWithError("the ghosts were not replayed");
    }
}

void run_climb(benchmark::State& state, bool with_ghosts) {
    bench::BenchGame game;
    if (!game.start(state)) {
        return;
    }
    game.main->start_run(SEED, "", {{"modeCode", "UP"}});
    auto* climb = game.main->session_as<zenvar::ClimbSession>();
    if (with_ghosts) {
        auto* race = game.main->get_node_as<zenvar::GhostManager>("World/GhostManager");
        race->configure(long_snapshot(), climb->figure_position(), 0);
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        game.step();
    }
    for (auto _ : state) {
        game.step();
    }
    if (!climb->is_playing()) {
        state.SkipWithError("the climb ended while measured");
    }
}

void BM_ClimbStepWithoutGhosts(benchmark::State& state) {
    run_climb(state, false);
}

void BM_ClimbStepWithTwoGhosts(benchmark::State& state) {
    run_climb(state, true);
}

BENCHMARK(BM_GhostRaceAdvance)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_ClimbStepWithoutGhosts)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_ClimbStepWithTwoGhosts)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_against_frame_budget(argc, argv);
}
