// One frame of a full interface screen: a layout pass over 200 controls (a header panel, a
// scroll container of 31 ranking rows, each a panel with labels and a button, and a footer of
// buttons) and drawing it on a 720 x 1280 software surface, its content changed before every
// frame as a live screen's is: the header's coin count ticks and the press highlight moves to
// the next row's button. Each repetition carries the counter frame_budget_ratio, its time per
// iteration against the 16.7 ms frame of a 60 Hz display (below 1 fits in one frame), and the
// fastest repetition's ratio is printed at the end. The software surface rasterises on the
// CPU, so it overstates what a phone's GPU takes; BM_UiScreenLayout times the layout pass
// alone.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/common/frame_budget.h"
#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/render/renderer.h"
#include "engine/render/text_server.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"

namespace {

using namespace engine;

constexpr int WIDTH_PX = 720;
constexpr int HEIGHT_PX = 1280;
constexpr int CONTROLS = 200;
// Background, margin, column, header (panel, row, three children), scroll and its list,
// footer row and its three buttons.
constexpr int FRAME_CONTROLS = 14;
// A panel, its row, three labels and a button.
constexpr int CONTROLS_PER_ROW = 6;
constexpr int ROWS = (CONTROLS - FRAME_CONTROLS) / CONTROLS_PER_ROW;
static_assert(FRAME_CONTROLS + ROWS * CONTROLS_PER_ROW == CONTROLS);

std::shared_ptr<StyleBox> panel_style(const Color& fill, int radius) {
    auto s = StyleBox::make_flat(fill);
    s->set_border_width_all(2);
    s->set_border_color(Color(Color::from_rgba8(0x67, 0xe8, 0xff), 0.6f));
    s->set_corner_radius_all(radius);
    for (Side side : {Side::Left, Side::Right, Side::Top, Side::Bottom}) {
        s->set_content_margin(side, 12);
    }
    s->set_shadow_color(Color(0, 0, 0, 0.35f));
    s->set_shadow_size(6);
    s->set_shadow_offset({0, 4});
    return s;
}

Label* label(Node* parent, const std::string& text, int size, int h_flags = SIZE_FILL) {
    auto* l = parent->make_child<Label>(text);
    l->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, size);
    l->set_h_size_flags(h_flags);
    l->set_v_size_flags(SIZE_SHRINK_CENTER);
    return l;
}

Button* button(Node* parent, const std::string& text) {
    auto* b = parent->make_child<Button>(text);
    b->set_custom_minimum_size({0, 64});
    b->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, 24);
    b->add_theme_stylebox_override(engine::ThemeStyle::NORMAL,
                                   panel_style(Color::from_rgba8(0x38, 0x67, 0xd6), 16));
    b->add_theme_stylebox_override(engine::ThemeStyle::PRESSED,
                                   panel_style(Color::from_rgba8(0x67, 0xe8, 0xff), 16));
    b->set_toggle_mode(true);
    return b;
}

// What changes between frames: the header's coin count and the rows' buttons.
struct LiveParts {
    Label* coins = nullptr;
    std::vector<Button*> row_buttons;
};

// The screen: a ranking list under a header, with a footer of actions.
LiveParts build_screen(UiRoot* ui) {
    LiveParts live;
    auto* bg = ui->make_child<ColorRect>(Color::from_rgba8(0x05, 0x0b, 0x1e));
    bg->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto* margin = ui->make_child<MarginContainer>();
    margin->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    margin->set_margins(24, 48, 24, 40);
    auto* column = margin->make_child<VBoxContainer>();
    column->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 16);

    auto* header = column->make_child<PanelContainer>();
    header->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                        panel_style(Color::from_rgba8(0x08, 0x13, 0x29), 24));
    auto* header_row = header->make_child<HBoxContainer>();
    label(header_row, "World ranking", 32, SIZE_EXPAND_FILL);
    live.coins = label(header_row, "1,250 coins", 22);
    button(header_row, "Back");

    auto* scroll = column->make_child<ScrollContainer>();
    scroll->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* list = scroll->make_child<VBoxContainer>();
    list->set_h_size_flags(SIZE_EXPAND_FILL);
    list->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    for (int i = 0; i < ROWS; ++i) {
        auto* row_panel = list->make_child<PanelContainer>();
        row_panel->add_theme_stylebox_override(
            engine::ThemeStyle::PANEL,
            panel_style(Color(Color::from_rgba8(0x14, 0x1f, 0x3d), 0.92f), 18));
        auto* row = row_panel->make_child<HBoxContainer>();
        row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
        label(row, std::string("#").append(std::to_string(i + 1)), 26)
            ->set_custom_minimum_size({56, 0});
        label(row, "Climber " + std::to_string(1000 + i * 37), 24, SIZE_EXPAND_FILL);
        label(row, std::to_string(3200 - i * 41) + " m", 24);
        live.row_buttons.push_back(button(row, "View"));
    }

    auto* footer = column->make_child<HBoxContainer>();
    footer->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
    for (const char* text : {"World", "Country", "Friends"}) {
        button(footer, text)->set_h_size_flags(SIZE_EXPAND_FILL);
    }
    return live;
}

int count_controls(const Node& node) {
    int count = dynamic_cast<const Control*>(&node) != nullptr ? 1 : 0;
    for (const auto& child : node.children()) {
        count += count_controls(*child);
    }
    return count;
}

// The screen in a tree with the text server, and a software renderer for it.
struct Screen {
    ManualClock clock;
    SceneTree tree{clock};
    UiRoot* ui = nullptr;
    LiveParts live;
    std::unique_ptr<Renderer> renderer;
    int frame = 0;

    // The coin count ticks and the press highlight moves on to the next row.
    void change_content() {
        live.row_buttons[frame % live.row_buttons.size()]->set_pressed_no_signal(false);
        ++frame;
        live.row_buttons[frame % live.row_buttons.size()]->set_pressed_no_signal(true);
        live.coins->set_text(std::to_string(1250 + frame) + " coins");
    }
};

// Null (and the benchmark skipped) when the fonts or the renderer are missing.
std::unique_ptr<Screen> make_screen(benchmark::State& state) {
    auto screen = std::make_unique<Screen>();
    auto* text =
        screen->tree.add_service(std::make_unique<TextServer>(TextServer::default_fonts_dir()));
    if (!text->load().ok) {
        state.SkipWithError("fonts did not load");
        return nullptr;
    }
    screen->ui = screen->tree.root()->make_child<UiRoot>();
    screen->ui->set_viewport_size({WIDTH_PX, HEIGHT_PX});
    screen->live = build_screen(screen->ui);
    screen->renderer = Renderer::create_software(WIDTH_PX, HEIGHT_PX, text);
    if (!screen->renderer) {
        state.SkipWithError("no software renderer");
        return nullptr;
    }
    return screen;
}

// The content changed, a full layout pass, then the whole screen drawn and flushed.
void BM_UiScreenFrame(benchmark::State& state) {
    std::unique_ptr<Screen> screen = make_screen(state);
    if (!screen) {
        return;
    }
    for (auto _ : state) {
        screen->change_content();
        screen->ui->queue_layout();
        screen->ui->update_layout();
        screen->renderer->draw_tree(screen->tree);
        SDL_RenderFlush(screen->renderer->sdl_renderer());
    }
    state.counters["controls"] = count_controls(*screen->ui);
    state.counters["triangles"] = static_cast<double>(screen->renderer->last_triangle_count());
    state.counters["kept_copies"] = static_cast<double>(screen->renderer->last_retained_copies());
    state.counters["built"] =
        static_cast<double>(screen->renderer->retained_layers()->last_built());
}

// The layout pass alone: the rest of a frame is drawing.
void BM_UiScreenLayout(benchmark::State& state) {
    std::unique_ptr<Screen> screen = make_screen(state);
    if (!screen) {
        return;
    }
    for (auto _ : state) {
        screen->ui->queue_layout();
        screen->ui->update_layout();
    }
}

// Repeated so the ratio can use the fastest repetition: other load on the machine only ever
// adds time.
BENCHMARK(BM_UiScreenFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_UiScreenLayout)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_against_frame_budget(argc, argv);
}
