// The rankings screen at its fullest: the world and country top lists of 20 places each (the
// first three with their showcase details) and two lists of 20 places around the player, in the
// game's own interface with the packaged texts. BM_RankingsShow times a whole presentation (the
// lists emptied and built again, laid out and drawn), BM_RankingsFrame one frame of the filled
// screen (a layout pass and the drawing) on a 720 x 1280 software surface. Each repetition
// carries frame_budget_ratio against the 16.7 ms frame of a 60 Hz display; the software
// surface rasterises on the CPU, so it overstates what a phone's GPU takes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/common/frame_budget.h"
#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/io/paths.h"
#include "engine/render/renderer.h"
#include "engine/render/text_server.h"
#include "engine/render/texture_library.h"
#include "src/services/localization_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/rankings_screen.h"

namespace {

using namespace engine;
using zenvar::RankingsScreen;

constexpr int WIDTH_PX = 720;
constexpr int HEIGHT_PX = 1280;
constexpr int ROWS_PER_LIST = 20;

Json page(int first_rank, bool own_in_middle) {
    static constexpr const char* COUNTRIES[] = {"KR", "US", "JP", "BR", "DE", "ES", "GB", "MX"};
    Json entries = Json::array();
    for (int i = 0; i < ROWS_PER_LIST; ++i) {
        const int rank = first_rank + i;
        Json entry = {{"profileId", "p" + std::to_string(rank)},
                      {"nickname", "Climber" + std::to_string(1000 + rank * 37)},
                      {"countryCode", COUNTRIES[rank % 8]},
                      {"rank", rank},
                      {"heightM", 12000 - rank * 41},
                      {"isSelf", own_in_middle && i == ROWS_PER_LIST / 2}};
        if (rank <= 3) {
            entry["showcase"] = {{"id", "s" + std::to_string(rank)},
                                 {"message", "See you at the top, every single morning!"},
                                 {"hasLink", rank != 3},
                                 {"linkHostname", "climber.example"}};
        }
        entries.push_back(entry);
    }
    return Json{{"entries", entries}};
}

const Json HOME = {
    {"profile", {{"countryCode", "KR"}, {"nickname", "Mina"}, {"publicProfileId", "me"}}},
    {"ranks", {{"worldRank", 57}, {"countryRank", 31}}}};

struct Screen {
    ManualClock clock;
    SceneTree tree{clock};
    zenvar::GameUI* ui = nullptr;
    RankingsScreen* rankings = nullptr;
    std::unique_ptr<Renderer> renderer;
};

void show(Screen& screen) {
    screen.rankings->show_rankings(HOME, page(1, false), page(1, false), "",
                                   Json{{"roles", Json::array()}});
    screen.rankings->show_rank_neighborhoods(page(47, true), page(21, true));
}

// Null (and the benchmark skipped) when the fonts or the renderer are missing.
std::unique_ptr<Screen> make_screen(benchmark::State& state) {
    auto screen = std::make_unique<Screen>();
    auto* text =
        screen->tree.add_service(std::make_unique<TextServer>(TextServer::default_fonts_dir()));
    if (!text->load().ok) {
        state.SkipWithError("fonts did not load");
        return nullptr;
    }
    const std::string data = Paths::default_data_dir();
    screen->tree.add_service(std::make_unique<TextureLibrary>(data));
    zenvar::LocalizationService::Config texts;
    texts.translations_file = data + "/localization/translations.json";
    texts.device_locale = "en";
    screen->tree.add_service(std::make_unique<zenvar::LocalizationService>(texts));
    zenvar::GameUI::Config config;
    config.has_display = false;
    screen->ui = screen->tree.root()->make_child<zenvar::GameUI>(config);
    screen->ui->set_viewport_size({WIDTH_PX, HEIGHT_PX});
    screen->tree.step(1.0 / 60.0);
    screen->rankings = screen->ui->screen_as<RankingsScreen>();
    screen->renderer = Renderer::create_software(WIDTH_PX, HEIGHT_PX, text);
    if (screen->rankings == nullptr || !screen->renderer) {
        state.SkipWithError("no rankings screen or no software renderer");
        return nullptr;
    }
    show(*screen);
    screen->ui->update_layout();
    screen->renderer->draw_tree(screen->tree);
    return screen;
}

void draw(Screen& screen) {
    screen.renderer->draw_tree(screen.tree);
    SDL_RenderFlush(screen.renderer->sdl_renderer());
}

void report(benchmark::State& state, const Screen& screen) {
    size_t rows = 0;
    for (auto list : {RankingsScreen::List::WorldTop, RankingsScreen::List::WorldAround,
                      RankingsScreen::List::CountryTop, RankingsScreen::List::CountryAround}) {
        rows += screen.rankings->rows(list).size();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["triangles"] = static_cast<double>(screen.renderer->last_triangle_count());
}

void BM_RankingsShow(benchmark::State& state) {
    std::unique_ptr<Screen> screen = make_screen(state);
    if (!screen) {
        return;
    }
    for (auto _ : state) {
        show(*screen);
        // The rows taken off are freed on the next frame, as in the game.
        screen->tree.step(1.0 / 60.0);
        screen->ui->update_layout();
        draw(*screen);
    }
    report(state, *screen);
}

void BM_RankingsFrame(benchmark::State& state) {
    std::unique_ptr<Screen> screen = make_screen(state);
    if (!screen) {
        return;
    }
    for (auto _ : state) {
        screen->ui->queue_layout();
        screen->ui->update_layout();
        draw(*screen);
    }
    report(state, *screen);
}

// Repeated so the ratio can use the fastest repetition: other load on the machine only ever
// adds time.
BENCHMARK(BM_RankingsShow)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RankingsFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_against_frame_budget(argc, argv);
}
