// Still screens of the whole game scene (their backdrop included) on a 720 x 1280 software
// surface, one frame each: the world hub as the game opens on it and scrolled to its end (the
// coming events' animated figures in view), and the climb's home.
// Nothing on them is touched, so everything but their animated parts is drawn from the
// kept pictures of what holds still. Each repetition carries frame_budget_ratio, and the
// closing lines give each as a multiple of a blended full-screen copy.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/common/bench_game.h"
#include "bench/common/frame_budget.h"
#include "engine/render/renderer.h"
#include "src/gameplay/main.h"
#include "src/ui/game_ui.h"
#include "src/ui/mobile_drag_scroll_container.h"
#include "src/ui/world_hub_screen.h"

namespace {

constexpr int WARM_UP_FRAMES = 150;

enum class HubScroll { Top, End };

void run_still(benchmark::State& state, const std::string& mode_code,
               HubScroll scroll = HubScroll::Top) {
    auto game = std::make_unique<bench::BenchGame>();
    if (!game->start(state)) {
        return;
    }
    auto renderer = engine::Renderer::create_software(bench::SCREEN_WIDTH_PX,
                                                      bench::SCREEN_HEIGHT_PX, game->text);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    if (!mode_code.empty()) {
        game->main->game_ui()->mode_selected.emit(mode_code);
    }
    auto* hub = game->main->game_ui()->screen_as<zenvar::WorldHubScreen>();
    if (scroll == HubScroll::End) {
        if (hub == nullptr) {
            state.SkipWithError("no world hub");
            return;
        }
        // Clamped to the end of the list once it is laid out.
        hub->scroll()->set_v_scroll(1.0e6);
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        game->step();
        renderer->draw_tree(game->tree);
    }
    if (scroll == HubScroll::End && hub->scroll()->v_scroll() <= 0.0) {
        state.SkipWithError("the world hub did not scroll");
        return;
    }
    for (auto _ : state) {
        game->step();
        renderer->draw_tree(game->tree);
        SDL_RenderFlush(renderer->sdl_renderer());
    }
    state.counters["triangles"] = static_cast<double>(renderer->last_triangle_count());
    state.counters["kept_copies"] = static_cast<double>(renderer->last_retained_copies());
}

void BM_StillWorldHub(benchmark::State& state) {
    run_still(state, "");
}

void BM_StillWorldHubAtItsEnd(benchmark::State& state) {
    run_still(state, "", HubScroll::End);
}

void BM_StillClimbHome(benchmark::State& state) {
    run_still(state, "UP");
}

BENCHMARK(BM_StillWorldHub)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StillWorldHubAtItsEnd)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StillClimbHome)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_against_frame_budget(argc, argv);
}
