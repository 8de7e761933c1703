// The climb's hot paths on the default tuning and a 720 px playfield: generating 10,000
// platforms of a course (the draws and arithmetic, without making nodes), a quick start that
// fast-forwards the course to 3,000 m, and one physics step of the climber among 40 live
// platforms.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/clock.h"
#include "engine/core/logical_view.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "src/data/difficulty_profile.h"
#include "src/data/game_balance.h"
#include "src/input/mobile_input.h"
#include "src/player/player_controller.h"
#include "src/tower/tower_generator.h"

namespace {

using zenvar::DifficultyProfile;
using zenvar::GameBalance;
using zenvar::MobileInput;
using zenvar::PlayerController;
using zenvar::TowerGenerator;

constexpr double PLAYFIELD_WIDTH_PX = engine::LOGICAL_WIDTH_PX;
constexpr engine::Vector2 START_POSITION{360.0, 1110.0};
constexpr int64_t SEED = 20261231;
constexpr int COURSE_PLATFORMS = 10000;
constexpr int64_t QUICK_START_HEIGHT_M = 3000;
constexpr int LIVE_PLATFORMS = 40;
constexpr double SPAWN_ABOVE_PLATFORM_PX = 58.0;

std::unique_ptr<TowerGenerator> configured_generator() {
    auto generator = std::make_unique<TowerGenerator>();
    generator->configure(std::make_shared<GameBalance>(), std::make_shared<DifficultyProfile>(),
                         PLAYFIELD_WIDTH_PX);
    return generator;
}

void BM_GenerateCourse(benchmark::State& state) {
    auto generator = configured_generator();
    for (auto _ : state) {
        generator->start_run(SEED, START_POSITION);
        for (int i = 0; i < COURSE_PLATFORMS; ++i) {
            benchmark::DoNotOptimize(generator->generate_next_platform(false));
        }
    }
    state.SetItemsProcessed(state.iterations() * COURSE_PLATFORMS);
}

void BM_QuickStart(benchmark::State& state) {
    auto generator = configured_generator();
    for (auto _ : state) {
        benchmark::DoNotOptimize(generator->start_run(SEED, START_POSITION, QUICK_START_HEIGHT_M));
    }
    if (generator->generated_height_m() < QUICK_START_HEIGHT_M) {
        state.SkipWithError("the fast-forward stopped below the start height");
    }
}

// The climber bounces without steering on the start platform of a column of 40 platforms, all
// of them in the physics space its move sweeps.
void BM_ClimberPhysicsStep(benchmark::State& state) {
    engine::ManualClock clock;
    engine::SceneTree tree{clock};
    tree.add_service(std::make_unique<engine::PhysicsWorld>());
    auto balance = std::make_shared<GameBalance>();
    auto* generator = tree.root()->make_child<TowerGenerator>();
    generator->configure(balance, std::make_shared<DifficultyProfile>(), PLAYFIELD_WIDTH_PX);
    generator->start_run(SEED, START_POSITION);
    while (generator->platform_entry_count() < LIVE_PLATFORMS) {
        generator->generate_next_platform(true);
    }
    auto* input = tree.root()->make_child<MobileInput>();
    input->set_enabled(true);
    auto* player = tree.root()->make_child<PlayerController>();
    player->configure(balance, input, PLAYFIELD_WIDTH_PX);
    player->reset_player({START_POSITION.x, START_POSITION.y - SPAWN_ABOVE_PLATFORM_PX});
    for (auto _ : state) {
        player->physics_process(engine::SceneTree::PHYSICS_STEP_S);
    }
    if (player->position().y > START_POSITION.y) {
        state.SkipWithError("the climber fell through its platform");
    }
}

BENCHMARK(BM_GenerateCourse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClimberPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
