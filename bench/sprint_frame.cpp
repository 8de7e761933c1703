// One frame of a practice sprint in the whole game scene (the course in perspective with its
// obstacles, the runner in a premium look with a sparkling trail and a rank halo, the stadium
// backdrop in the "NEON CHICANE" zone with its rays, the heads-up display), against the
// 16.7 ms frame of a 60 Hz display:
//   BM_SprintFrame                       the step, the draw list and software rasterisation
//                                        on a 720 x 1280 surface;
//   BM_SprintFrameSimulation             the frame's step of the scene tree alone;
//   BM_SprintFrameSimulationAndDrawList  the step plus the frame's draw list without
//                                        rasterising it (the target is under 5 % of the budget).
// A scripted runner takes the lanes and jumps that pass each obstacle. The measured stretch
// runs from 240 m to 330 m of the course; when it reaches its end the course is run again to
// 240 m with the timer paused. The last metres before the stretch are drawn as measured (a
// player's renderer has drawn the frames before), so the stretch starts with the pictures
// those frames left the renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/common/bench_game.h"
#include "bench/common/frame_budget.h"
#include "bench/common/frame_part.h"
#include "engine/render/renderer.h"
#include "src/gameplay/main.h"
#include "src/sprint/sprint_arena.h"
#include "src/sprint/sprint_obstacle.h"
#include "src/sprint/sprint_player.h"
#include "src/sprint/sprint_session.h"

namespace {

constexpr double MEASURED_FROM_M = 240.0;
constexpr double MEASURED_TO_M = 330.0;
constexpr double LEAD_IN_M = 6.0;

// Before each frame: the lane that passes the next obstacle, and a jump timed into a
// hurdle's perfect window.
void run_the_course(zenvar::SprintArena& arena) {
    zenvar::SprintPlayer& runner = *arena.player();
    for (const zenvar::SprintObstacle* o : arena.obstacles()) {
        if (o->resolved() || o->course_distance_m() < arena.progress_m()) {
            continue;
        }
        const int lane = arena.nearest_lane(runner.target_x());
        if (o->obstacle_type() == zenvar::SprintObstacle::GATE) {
            runner.set_target_x(arena.lane_centre_x(o->safe_lane()));
        } else if (o->obstacle_type() == zenvar::SprintObstacle::BLOCK && lane == o->lane()) {
            runner.set_target_x(arena.lane_centre_x(o->lane() == 1 ? 0 : 1));
        } else if (o->is_hurdle_kind() && o->course_distance_m() - arena.progress_m() <= 2.3) {
            runner.request_jump();
        }
        return;
    }
}

void run_to(bench::BenchGame& game, zenvar::SprintArena& arena, double progress_m) {
    game.main->start_run(-1, "", {{"modeCode", "SPRINT"}});
    while (arena.active() && arena.progress_m() < progress_m) {
        run_the_course(arena);
        game.step();
    }
}

std::unique_ptr<bench::BenchGame> start_sprint(benchmark::State& state) {
    auto game = std::make_unique<bench::BenchGame>();
    if (!game->start(state)) {
        return nullptr;
    }
    game->main->apply_player_profile(
        {{"skin", "sprint_skin_neon"}, {"trail", "sprint_trail_neon"}, {"crown", "crown_gold"}},
        {{"worldRank2Active", true}});
    return game;
}

using bench::FramePart;

void run_frames(benchmark::State& state, FramePart part) {
    std::unique_ptr<bench::BenchGame> game = start_sprint(state);
    if (!game) {
        return;
    }
    zenvar::SprintArena& arena = *game->main->session_as<zenvar::SprintSession>()->arena();
    std::unique_ptr<engine::Renderer> renderer;
    if (!bench::make_frame_renderer(state, part, game->text, renderer)) {
        return;
    }
    const auto frame = [&] {
        run_the_course(arena);
        game->step();
        bench::draw_frame_part(part, renderer.get(), game->tree);
    };
    const auto run_into_stretch = [&] {
        run_to(*game, arena, MEASURED_FROM_M - LEAD_IN_M);
        while (arena.active() && arena.progress_m() < MEASURED_FROM_M) {
            frame();
        }
        return arena.active();
    };
    if (!run_into_stretch()) {
        state.SkipWithError("the sprint did not reach the measured stretch");
        return;
    }
    for (auto _ : state) {
        if (arena.progress_m() >= MEASURED_TO_M) {
            state.PauseTiming();
            run_into_stretch();
            state.ResumeTiming();
        }
        frame();
    }
    state.counters["hits"] = static_cast<double>(arena.collision_count());
    state.counters["boosts"] = static_cast<double>(arena.perfect_boost_count());
    if (renderer) {
        state.counters["triangles"] = static_cast<double>(renderer->last_triangle_count());
        state.counters["kept_copies"] = static_cast<double>(renderer->last_retained_copies());
    }
}

void BM_SprintFrame(benchmark::State& state) {
    run_frames(state, FramePart::Rasterised);
}

void BM_SprintFrameSimulation(benchmark::State& state) {
    run_frames(state, FramePart::Simulation);
}

void BM_SprintFrameSimulationAndDrawList(benchmark::State& state) {
    run_frames(state, FramePart::DrawList);
}

// Repeated so the ratio can use the fastest repetition: other load on the machine only ever
// adds time.
BENCHMARK(BM_SprintFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SprintFrameSimulation)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_SprintFrameSimulationAndDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_against_frame_budget(argc, argv);
}
