// One frame of a practice dodge at its busiest in the whole game scene (the field with 28 live
// missiles, its effects, the craft in a premium look with its plumes, the backdrop in its
// last zone with every layer, the heads-up display), against the 16.7 ms frame of a 60 Hz
// display:
//   BM_DodgeFrame                       the step, the draw list and software rasterisation
//                                       on a 720 x 1280 surface;
//   BM_DodgeFrameSimulation             the frame's step of the scene tree alone;
//   BM_DodgeFrameSimulationAndDrawList  the step plus the frame's draw list without
//                                       rasterising it (the target is under 5 % of the budget).
// The field is first run past the end of its difficulty curve (92 s) with the live-missile
// limit filled by missiles standing still, so that its own waves stay away. Then the 28
// missiles fly lanes across the field: they home weakly (but for the colliding lanes), one lane
// passes the craft close enough for a near miss on every crossing, and each missile that leaves one
// side comes back in at the other. The first six lanes are three pairs flying head-on along one
// line, so each pair meets and explodes in the field on every crossing; the pair is launched again
// from the sides before the next frame, so the field stays at its limit for as long as the
// benchmark runs and explosions are drawn in most measured frames.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/common/bench_game.h"
#include "bench/common/frame_budget.h"
#include "bench/common/frame_part.h"
#include "engine/render/renderer.h"
#include "src/dodge/dodge_arena.h"
#include "src/dodge/dodge_background.h"
#include "src/dodge/dodge_missile.h"
#include "src/dodge/dodge_player.h"
#include "src/dodge/dodge_run_manager.h"
#include "src/dodge/dodge_session.h"
#include "src/gameplay/main.h"
#include "src/ui/game_ui.h"

namespace {

using engine::Vector2;

constexpr int WIDTH_PX = bench::FRAME_WIDTH_PX;
constexpr int64_t SEED = 20261231;
constexpr int WARM_UP_FRAMES = 93 * 60;
constexpr double LANE_SPEED = 330.0;
constexpr double CRAFT_Y = 1150.0;

Vector2 parking_slot(int i) {
    return {60.0 + 50.0 * (i % 12), 170.0 + 30.0 * (i / 12)};
}

// Fills the live-missile limit with missiles standing still in the top rows; a missile of a
// wave that came in a tick where the limit rose is parked too.
void fill_to_limit(zenvar::DodgeArena& arena) {
    int i = 0;
    for (zenvar::DodgeMissile* m : arena.missiles()) {
        if (m->speed() > 0.0) {
            const Vector2 at = parking_slot(i);
            m->configure(at, at + Vector2(0.0, 1.0), 0.0, 0.0, 0.0, i);
        }
        ++i;
    }
    while (true) {
        const int next = arena.get_active_missile_count();
        const Vector2 at = parking_slot(next);
        zenvar::DodgeMissile* m = arena.launch_missile(at, at + Vector2(0.0, 1.0), 0);
        if (m == nullptr) {
            return;
        }
        m->configure(at, at + Vector2(0.0, 1.0), 0.0, 0.0, 0.0, next);
    }
}

constexpr int COLLIDING_LANES = 6;

// Lane i: 24 px apart (more than two missiles' collision reach), alternately left and right;
// the colliding lanes share their line in pairs and the last lane passes 50 px above the craft.
// A colliding pair's right lane starts further out the higher the pair, so the pairs meet
// at different times.
Vector2 lane_start(int i, bool from_left) {
    const int line = i < COLLIDING_LANES ? i - i % 2 : i;
    const double y = i == 27 ? CRAFT_Y - 50.0 : 200.0 + 24.0 * line;
    const double out = i < COLLIDING_LANES && !from_left ? 50.0 * (i / 2) : 0.0;
    return {from_left ? -40.0 : WIDTH_PX + 40.0 + out, y};
}

// The colliding lanes fly straight; the others home weakly on the craft.
double turn_rate(int lane) {
    return lane < COLLIDING_LANES ? 0.0 : 0.02;
}

void send_on_lane(zenvar::DodgeMissile& m, int lane, bool from_left) {
    const Vector2 start = lane_start(lane, from_left);
    m.configure(start, start + Vector2(from_left ? 1.0 : -1.0, 0.0), LANE_SPEED, 0.02, 60.0, lane);
    m.near_zone_entered = false;
    m.near_miss_registered = false;
}

// The lanes whose missiles exploded are launched again from their sides; a missile's style
// is its lane. Returns the number of missiles launched.
int refill_lanes(zenvar::DodgeArena& arena) {
    bool flying[zenvar::DodgeArena::MAX_ACTIVE_MISSILES] = {};
    for (const zenvar::DodgeMissile* m : arena.missiles()) {
        if (m->style() >= 0 && m->style() < zenvar::DodgeArena::MAX_ACTIVE_MISSILES) {
            flying[m->style()] = true;
        }
    }
    int launched = 0;
    for (int lane = 0; lane < zenvar::DodgeArena::MAX_ACTIVE_MISSILES; ++lane) {
        if (flying[lane]) {
            continue;
        }
        const bool from_left = lane % 2 == 0;
        const Vector2 start = lane_start(lane, from_left);
        zenvar::DodgeMissile* m = arena.launch_missile(start, start, lane);
        if (m != nullptr) {
            send_on_lane(*m, lane, from_left);
            ++launched;
        }
    }
    return launched;
}

void send_on_lanes(zenvar::DodgeArena& arena) {
    int i = 0;
    for (zenvar::DodgeMissile* m : arena.missiles()) {
        const bool from_left = i % 2 == 0;
        const Vector2 inward(from_left ? 1.0 : -1.0, 0.0);
        const Vector2 start = lane_start(i, from_left) + inward * (26.0 * i);
        m->configure(start, start + inward, LANE_SPEED, turn_rate(i), 60.0, i);
        ++i;
    }
}

// A missile that has left the view comes back in on its lane from the side it started on.
void wrap_lanes(zenvar::DodgeArena& arena) {
    for (zenvar::DodgeMissile* m : arena.missiles()) {
        const bool left_behind =
            m->velocity().x > 0.0 ? m->position().x > WIDTH_PX + 60.0 : m->position().x < -60.0;
        if (left_behind) {
            send_on_lane(*m, m->style(), m->velocity().x > 0.0);
        }
    }
}

std::unique_ptr<bench::BenchGame> start_dodge(benchmark::State& state) {
    auto game = std::make_unique<bench::BenchGame>();
    if (!game->start(state)) {
        return nullptr;
    }
    zenvar::Main* main = game->main;
    main->game_ui()->mode_selected.emit("DODGE");
    main->apply_player_profile({{"skin", "skin_premium_aurora"},
                                {"module", "dodge_module_celestial"},
                                {"trail", "trail_premium_ion"},
                                {"crown", "dodge_crown_world_silver"},
                                {"skinFxTier", 3},
                                {"styleAFxTier", 3},
                                {"styleBFxTier", 3}},
                               {{"worldRank2Active", true}});
    main->start_run(SEED, "", {{"modeCode", "DODGE"}});
    auto* dodge = main->session_as<zenvar::DodgeSession>();
    zenvar::DodgeArena& arena = *dodge->arena();
    arena.player()->set_target_position({WIDTH_PX / 2.0, CRAFT_Y});
    for (int i = 0; i < WARM_UP_FRAMES && arena.active(); ++i) {
        fill_to_limit(arena);
        game->clock.advance_ms(17);  // the survival clock into the last zone as well
        game->step();
    }
    if (!arena.active() ||
        arena.get_active_missile_count() != zenvar::DodgeArena::MAX_ACTIVE_MISSILES) {
        state.SkipWithError("the field did not reach its limit");
        return nullptr;
    }
    send_on_lanes(arena);
    for (int i = 0; i < 120; ++i) {
        wrap_lanes(arena);
        refill_lanes(arena);
        game->step();
    }
    return game;
}

using bench::FramePart;

void run_frames(benchmark::State& state, FramePart part) {
    std::unique_ptr<bench::BenchGame> game = start_dodge(state);
    if (!game) {
        return;
    }
    zenvar::DodgeArena& arena = *game->main->session_as<zenvar::DodgeSession>()->arena();
    std::unique_ptr<engine::Renderer> renderer;
    if (!bench::make_frame_renderer(state, part, game->text, renderer)) {
        return;
    }
    int relaunched = 0;
    int64_t frames_with_explosions = 0;
    for (auto _ : state) {
        wrap_lanes(arena);
        relaunched += refill_lanes(arena);
        game->step();
        bench::draw_frame_part(part, renderer.get(), game->tree);
        frames_with_explosions += arena.explosions().empty() ? 0 : 1;
    }
    if (!arena.active()) {
        state.SkipWithError("the run ended while measured");
    }
    if (frames_with_explosions == 0) {
        state.SkipWithError("no explosion was drawn while measured");
    }
    state.counters["near_misses"] = static_cast<double>(arena.near_miss_total());
    state.counters["collisions"] = relaunched / 2.0;
    state.counters["explosion_frames"] =
        static_cast<double>(frames_with_explosions) / static_cast<double>(state.iterations());
    if (renderer) {
        state.counters["triangles"] = static_cast<double>(renderer->last_triangle_count());
    }
}

void BM_DodgeFrame(benchmark::State& state) {
    run_frames(state, FramePart::Rasterised);
}

void BM_DodgeFrameSimulation(benchmark::State& state) {
    run_frames(state, FramePart::Simulation);
}

void BM_DodgeFrameSimulationAndDrawList(benchmark::State& state) {
    run_frames(state, FramePart::DrawList);
}

// Repeated so the ratio can use the fastest repetition: other load on the machine only ever
// adds time.
BENCHMARK(BM_DodgeFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_DodgeFrameSimulation)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_DodgeFrameSimulationAndDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_against_frame_budget(argc, argv);
}
