// The cosmetics shop of the climb scrolled on a 720 x 1280 software surface: its 45 item cards
// (each with a drawn thumbnail) under their headings, the header, the preview portrait and the
// status line, moved a little each frame as a finger drag moves it. Each card's drawing is made
// once and kept; BM_ShopScrollRedrawingEveryThumbnail draws every thumbnail afresh each frame
// as if nothing were kept, to show what keeping them saves; the DrawList pair times the frame's
// draw list without rasterising it, where that saving lies. Each repetition carries
// frame_budget_ratio, its time per frame against the 16.7 ms of a 60 Hz display.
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
#include "src/services/cosmetic_catalog.h"
#include "src/services/localization_service.h"
#include "src/services/offline_storefront.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/shop_screen.h"
#include "src/ui/thumbnails/cosmetic_thumbnail.h"
#include "src/ui/widgets/cosmetic_item_card.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"

namespace {

using namespace engine;
using zenvar::ShopScreen;

constexpr int WIDTH_PX = 720;
constexpr int HEIGHT_PX = 1280;
constexpr double SCROLL_STEP_PX = 23.0;

struct Shop {
    ManualClock clock;
    SceneTree tree{clock};
    zenvar::GameUI* ui = nullptr;
    ShopScreen* shop = nullptr;
    std::unique_ptr<Renderer> renderer;
    double offset = 0.0;
};

// Null (and the benchmark skipped) when the fonts, the catalog or the renderer are missing.
std::unique_ptr<Shop> make_shop(benchmark::State& state) {
    auto shop = std::make_unique<Shop>();
    auto* text =
        shop->tree.add_service(std::make_unique<TextServer>(TextServer::default_fonts_dir()));
    if (!text->load().ok) {
        state.SkipWithError("fonts did not load");
        return nullptr;
    }
    const std::string data = Paths::default_data_dir();
    zenvar::LocalizationService::Config texts;
    texts.translations_file = data + "/localization/translations.json";
    texts.device_locale = "en";
    shop->tree.add_service(std::make_unique<zenvar::LocalizationService>(texts));
    zenvar::CosmeticCatalog catalog;
    if (!catalog.load_file(data + "/" + std::string(zenvar::CosmeticCatalog::CATALOG_PATH)).ok) {
        state.SkipWithError("catalog did not load");
        return nullptr;
    }
    zenvar::GameUI::Config config;
    config.has_display = false;
    shop->ui = shop->tree.root()->make_child<zenvar::GameUI>(config);
    shop->ui->set_viewport_size({WIDTH_PX, HEIGHT_PX});
    shop->tree.step(1.0 / 60.0);
    shop->shop = shop->ui->screen_as<ShopScreen>();
    Json storefront = zenvar::OfflineStorefront(catalog).build("UP");
    storefront["wallet"]["balance"] = 12500;
    shop->shop->show_shop(storefront);
    shop->renderer = Renderer::create_software(WIDTH_PX, HEIGHT_PX, text);
    if (!shop->renderer) {
        state.SkipWithError("no software renderer");
        return nullptr;
    }
    shop->ui->update_layout();
    shop->renderer->draw_tree(shop->tree);
    return shop;
}

void scroll_step(Shop& shop) {
    zenvar::MobileDragScrollContainer* scroll = shop.shop->scroll();
    shop.offset += SCROLL_STEP_PX;
    if (shop.offset > scroll->v_scroll_max()) {
        shop.offset = 0.0;
    }
    scroll->set_v_scroll(shop.offset);
    shop.ui->update_layout();
}

// One frame of a drag: the list moves, the layout settles, the screen is drawn and flushed.
void scroll_frame(Shop& shop) {
    scroll_step(shop);
    shop.renderer->draw_tree(shop.tree);
    SDL_RenderFlush(shop.renderer->sdl_renderer());
}

void redraw_every_thumbnail(Shop& shop) {
    for (zenvar::CosmeticItemCard* card : shop.shop->cards()) {
        card->thumbnail()->queue_redraw();
    }
}

void report(benchmark::State& state, const Shop& shop) {
    state.counters["cards"] = static_cast<double>(shop.shop->cards().size());
    state.counters["triangles"] = static_cast<double>(shop.renderer->last_triangle_count());
    state.counters["kept_copies"] = static_cast<double>(shop.renderer->last_retained_copies());
}

void BM_ShopScroll(benchmark::State& state) {
    std::unique_ptr<Shop> shop = make_shop(state);
    if (!shop) {
        return;
    }
    for (auto _ : state) {
        scroll_frame(*shop);
    }
    report(state, *shop);
}

// The shop held still: nothing moves, every card is copied from its kept picture.
void BM_ShopStill(benchmark::State& state) {
    std::unique_ptr<Shop> shop = make_shop(state);
    if (!shop) {
        return;
    }
    for (auto _ : state) {
        shop->ui->update_layout();
        shop->renderer->draw_tree(shop->tree);
        SDL_RenderFlush(shop->renderer->sdl_renderer());
    }
    report(state, *shop);
}

void BM_ShopScrollRedrawingEveryThumbnail(benchmark::State& state) {
    std::unique_ptr<Shop> shop = make_shop(state);
    if (!shop) {
        return;
    }
    for (auto _ : state) {
        redraw_every_thumbnail(*shop);
        scroll_frame(*shop);
    }
    report(state, *shop);
}

// The frame's draw list alone (layout, the drawings that need making, composing), without
// rasterising it: where keeping the thumbnails' drawings shows.
void BM_ShopScrollDrawList(benchmark::State& state) {
    std::unique_ptr<Shop> shop = make_shop(state);
    if (!shop) {
        return;
    }
    for (auto _ : state) {
        scroll_step(*shop);
        shop->renderer->build_tree_frame(shop->tree);
    }
    report(state, *shop);
}

void BM_ShopScrollDrawListRedrawingEveryThumbnail(benchmark::State& state) {
    std::unique_ptr<Shop> shop = make_shop(state);
    if (!shop) {
        return;
    }
    for (auto _ : state) {
        redraw_every_thumbnail(*shop);
        scroll_step(*shop);
        shop->renderer->build_tree_frame(shop->tree);
    }
    report(state, *shop);
}

BENCHMARK(BM_ShopScroll)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ShopStill)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ShopScrollRedrawingEveryThumbnail)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ShopScrollDrawList)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ShopScrollDrawListRedrawingEveryThumbnail)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_against_frame_budget(argc, argv);
}
