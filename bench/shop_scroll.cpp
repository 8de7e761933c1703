// The cosmetics shop of the climb scrolled on a 720 x 1280 software surface: its 45 item cards
// (each with a drawn thumbnail) under their headings, the header, the preview portrait and the
// status line. BM_ShopScroll opens the shop in the whole game scene (backdrop and clock
// included) through taps and scrolls it as a finger does, through the input router: slow
// drags let go, flings and the list coasting after them, down to the end and back up. The
// other benchmarks hold the shop screen alone and move its list a little each frame: each
// card's drawing is made once and kept; BM_ShopScrollRedrawingEveryThumbnail draws every
// thumbnail afresh each frame as if nothing were kept, to show what keeping them saves; the
// DrawList pair times the frame's draw list without rasterising it, where that saving lies.
// Each repetition carries frame_budget_ratio, its time per frame against the 16.7 ms of a
// 60 Hz display.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "bench/common/bench_game.h"
#include "bench/common/frame_budget.h"
#include "bench/common/frame_part.h"
#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/input/input_router.h"
#include "engine/io/paths.h"
#include "engine/render/renderer.h"
#include "engine/render/text_server.h"
#include "engine/ui/button.h"
#include "src/services/cosmetic_catalog.h"
#include "src/services/localization_service.h"
#include "src/services/offline_storefront.h"
#include "src/ui/game_ui.h"
#include "src/ui/hub/mode_hub_card.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/shop_screen.h"
#include "src/ui/screens/world_hub_screen.h"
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

// The shop in the whole game scene, scrolled by a finger through the program's input router.
class TouchShop {
  public:
    // False (the benchmark told why) without fonts or when the shop did not open.
    bool open(benchmark::State& state) {
        if (!game_.start(state)) {
            return false;
        }
        router_ = game_.tree.service<InputRouter>();
        steps(SPLASH_FRAMES);
        tap(game_.main->game_ui()->screen_as<zenvar::WorldHubScreen>()->card("UP"));
        steps(SCREEN_CHANGE_FRAMES);
        tap(game_.main->game_ui()->screen_as<zenvar::EventHomeScreen>()->shop_button());
        steps(SCREEN_CHANGE_FRAMES);
        if (!game_.main->game_ui()->is_screen_visible(zenvar::ScreenId::Shop)) {
            state.SkipWithError("the shop did not open");
            return false;
        }
        return bench::make_frame_renderer(state, bench::FramePart::Rasterised, game_.text,
                                          renderer_);
    }

    // One frame: the gesture's input for it, the step and the rasterised frame.
    void frame() {
        gesture_input();
        game_.step();
        bench::draw_frame_part(bench::FramePart::Rasterised, renderer_.get(), game_.tree);
    }

    double scrolled_px() const { return scrolled_px_; }
    Renderer* renderer() const { return renderer_.get(); }

  private:
    static constexpr int SPLASH_FRAMES = 150;
    static constexpr int SCREEN_CHANGE_FRAMES = 70;
    static constexpr int FINGER = 0;
    // Between the item cards' buttons, in the list below the preview.
    static constexpr Vector2 PRESS_AT{250.0, 1000.0};
    // A gesture: a slow drag let go and left to settle, then a fling left to coast.
    struct Phase {
        double step_px;
        int drag_frames;
        int coast_frames;
    };
    static constexpr Phase PHASES[] = {{14.0, 18, 30}, {70.0, 5, 60}};

    void steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            game_.step();
        }
    }

    void tap(const Control* control) {
        if (control == nullptr) {
            return;
        }
        game_.main->game_ui()->update_layout();
        const Vector2 p = control->global_rect().get_center();
        router_->push_event(InputEvent::touch(FINGER, p, true));
        router_->push_event(InputEvent::touch(FINGER, p, false));
    }

    // Presses at a phase's first frame, drags, lets go and waits; the list is pushed down
    // (the finger moves up) until it reaches its end, then back up to its top.
    void gesture_input() {
        zenvar::MobileDragScrollContainer* scroll =
            game_.main->game_ui()->screen_as<ShopScreen>()->scroll();
        const Phase& phase = PHASES[phase_];
        if (frame_ == 0) {
            if (scroll->v_scroll() >= scroll->v_scroll_max() - 1.0) {
                upward_ = false;
            } else if (scroll->v_scroll() <= 1.0) {
                upward_ = true;
            }
            at_ = PRESS_AT;
            router_->push_event(InputEvent::touch(FINGER, at_, true));
        } else if (frame_ <= phase.drag_frames) {
            const Vector2 step{0.0, upward_ ? -phase.step_px : phase.step_px};
            at_ += step;
            router_->push_event(InputEvent::drag(FINGER, at_, step));
        } else if (frame_ == phase.drag_frames + 1) {
            router_->push_event(InputEvent::touch(FINGER, at_, false));
        }
        if (++frame_ > phase.drag_frames + 1 + phase.coast_frames) {
            frame_ = 0;
            phase_ = (phase_ + 1) % std::size(PHASES);
        }
        scrolled_px_ += std::abs(scroll->v_scroll() - last_v_scroll_);
        last_v_scroll_ = scroll->v_scroll();
    }

    bench::BenchGame game_;
    InputRouter* router_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    size_t phase_ = 0;
    int frame_ = 0;
    bool upward_ = true;
    Vector2 at_;
    double scrolled_px_ = 0.0;
    double last_v_scroll_ = 0.0;
};

void BM_ShopScroll(benchmark::State& state) {
    TouchShop shop;
    if (!shop.open(state)) {
        return;
    }
    double worst_ms = 0.0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        shop.frame();
        worst_ms = std::max(worst_ms, std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - started)
                                          .count());
    }
    // A let-go or a fling can cost one frame far more than the rest.
    state.counters["worst_frame_ms"] = worst_ms;
    state.counters["scrolled_px_per_frame"] =
        shop.scrolled_px() / static_cast<double>(state.iterations());
    state.counters["triangles"] = static_cast<double>(shop.renderer()->last_triangle_count());
    state.counters["kept_copies"] = static_cast<double>(shop.renderer()->last_retained_copies());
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
