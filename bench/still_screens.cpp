// Still screens of the whole game scene (their backdrop included) on a 720 x 1280 software
// surface, one frame each: the world hub as the game opens on it and scrolled to its end (the
// coming events' animated figures in view), each released event's home and the result card
// after a practice run of each.
// Nothing on them is touched, so everything but their animated parts is drawn from the
// kept pictures of what holds still. Each repetition carries frame_budget_ratio, and the
// closing lines give each as a multiple of a blended full-screen copy.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/common/bench_game.h"
#include "bench/common/frame_budget.h"
#include "engine/input/input_event.h"
#include "engine/input/input_router.h"
#include "engine/render/renderer.h"
#include "src/gameplay/main.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/world_hub_screen.h"
#include "src/ui/ui_screen.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"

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

// An event's screen brought up from its home: false when the screen did not show.
using ScreenSetUp = bool (*)(bench::BenchGame& game);

// A climb or dodge practice run played this long and then ended.
constexpr int PRACTICE_FRAMES = 240;
// A ski jump or archery practice run is played out by a pull on the screen every so often
// (a ski jump's taps, an arrow's draw and release), within this many frames.
constexpr int MAX_PLAYED_OUT_FRAMES = 3600;
constexpr int PULL_PERIOD_FRAMES = 40;
constexpr engine::Vector2 PULL_FROM_PX{360.0, 900.0};
constexpr engine::Vector2 PULL_TO_PX{360.0, 1000.0};

bool result_card_shows(const bench::BenchGame& game) {
    return game.main->game_ui()->is_screen_visible(zenvar::ScreenId::GameOver);
}

// A touch pressed, dragged down and released over one period of frames.
void pull(bench::BenchGame& game, int frame) {
    auto* router = game.tree.service<engine::InputRouter>();
    engine::InputEvent event;
    switch (frame % PULL_PERIOD_FRAMES) {
        case 0:
            event = engine::InputEvent::touch(0, PULL_FROM_PX, true);
            break;
        case PULL_PERIOD_FRAMES / 4:
            event = engine::InputEvent::drag(0, PULL_TO_PX, PULL_TO_PX - PULL_FROM_PX);
            break;
        case PULL_PERIOD_FRAMES / 2:
            event = engine::InputEvent::touch(0, PULL_TO_PX, false);
            break;
        default:
            return;
    }
    router->dispatch(event);
}

bool event_home(bench::BenchGame& game) {
    return game.main->game_ui()->is_screen_visible(zenvar::ScreenId::Home);
}

bool practice_ended(bench::BenchGame& game) {
    game.main->start_run();
    for (int i = 0; i < PRACTICE_FRAMES; ++i) {
        game.step();
    }
    game.main->finish_run();
    game.step();
    return result_card_shows(game);
}

bool practice_played_out(bench::BenchGame& game) {
    game.main->start_run();
    for (int i = 0; i < MAX_PLAYED_OUT_FRAMES && !result_card_shows(game); ++i) {
        pull(game, i);
        game.step();
    }
    return result_card_shows(game);
}

// An event's home as the hub opens it, then `set_up` run from there, held still.
void run_still_event(benchmark::State& state, const std::string& mode_code, ScreenSetUp set_up) {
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
    game->main->game_ui()->mode_selected.emit(mode_code);
    game->step();
    if (!set_up(*game)) {
        state.SkipWithError("the screen to hold still did not show");
        return;
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        game->step();
        renderer->draw_tree(game->tree);
    }
    for (auto _ : state) {
        game->step();
        renderer->draw_tree(game->tree);
        SDL_RenderFlush(renderer->sdl_renderer());
    }
    state.counters["triangles"] = static_cast<double>(renderer->last_triangle_count());
    state.counters["kept_copies"] = static_cast<double>(renderer->last_retained_copies());
}

// The home as an online player sees it: a reigning world king and the player, both in premium
// looks whose quality sparks animate on their portraits.
bool event_home_online(bench::BenchGame& game) {
    const engine::Json look = {{"skin", "skin_premium_celestial"},
                               {"bodyColor", "#8154D9"},
                               {"accentColor", "#65F0C2"},
                               {"trail", "trail_premium_celestial"},
                               {"trailStartColor", "#65F0C200"},
                               {"trailEndColor", "#65F0C2"},
                               {"accessory", "up_accessory_premium_celestial"},
                               {"skinFxTier", 3},
                               {"styleAFxTier", 3},
                               {"styleBFxTier", 3}};
    engine::Json king_look = look;
    king_look["crown"] = "crown_world_king";
    king_look["frame"] = "frame_world_king";
    engine::Json king = {{"nickname", "Summit"},
                         {"countryCode", "KR"},
                         {"profileId", "king-1"},
                         {"heightM", 1840},
                         {"reignDurationSeconds", 86400}};
    king["character"] = king_look;
    engine::Json profile = {{"nickname", "Climber"}, {"countryCode", "FR"}};
    profile["cosmetics"] = look;
    engine::Json home_state = engine::Json::object();
    home_state["king"] = king;
    home_state["profile"] = profile;
    home_state["ranks"] = {{"worldRank", 42}, {"countryRank", 3}};
    auto* home = game.main->game_ui()->screen_as<zenvar::EventHomeScreen>();
    home->show_online_home(home_state);
    return event_home(game);
}

void BM_StillClimbHomeOnline(benchmark::State& state) {
    run_still_event(state, "UP", event_home_online);
}

void BM_StillDodgeHome(benchmark::State& state) {
    run_still_event(state, "DODGE", event_home);
}

void BM_StillSkiJumpHome(benchmark::State& state) {
    run_still_event(state, "SKI_JUMP", event_home);
}

void BM_StillArcheryHome(benchmark::State& state) {
    run_still_event(state, "ARCHERY", event_home);
}

void BM_StillClimbResult(benchmark::State& state) {
    run_still_event(state, "UP", practice_ended);
}

void BM_StillDodgeResult(benchmark::State& state) {
    run_still_event(state, "DODGE", practice_ended);
}

void BM_StillSkiJumpResult(benchmark::State& state) {
    run_still_event(state, "SKI_JUMP", practice_played_out);
}

void BM_StillArcheryResult(benchmark::State& state) {
    run_still_event(state, "ARCHERY", practice_played_out);
}

BENCHMARK(BM_StillClimbHomeOnline)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StillDodgeHome)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StillSkiJumpHome)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StillArcheryHome)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StillClimbResult)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StillDodgeResult)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StillSkiJumpResult)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StillArcheryResult)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_against_frame_budget(argc, argv);
}
