// Our Canvas (recording every primitive each frame, then replaying the draw list) against
// hand-written SDL_RenderGeometry calls drawing the same triangles from arrays built once,
// on a 720 x 1280 software surface: 300 circles, 100 rounded panels and 40 lines of text.
// Prints the time ratio; the target is at most 1.3.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/text_server.h"

namespace {

using engine::BoxStyle;
using engine::Canvas;
using engine::Color;
using engine::Rect2;
using engine::Renderer;
using engine::TextServer;
using engine::TextStyle;
using engine::Vector2;

constexpr int WIDTH_PX = 720;
constexpr int HEIGHT_PX = 1280;
constexpr int CIRCLES = 300;
constexpr int PANELS = 100;
constexpr int TEXT_LINES = 40;

struct Scene {
    std::unique_ptr<TextServer> text;
    std::unique_ptr<Renderer> renderer;
    // Pre-built triangle lists for the hand-written path, one per texture run.
    struct Shape {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::shared_ptr<engine::Texture> texture;
    };
    std::vector<Shape> shapes;
};

// Small deterministic generator so both paths draw the same picture every run.
double next_unit(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
}

void record(Canvas& canvas, TextServer* text) {
    uint32_t seed = 12345;
    for (int i = 0; i < CIRCLES; ++i) {
        const Vector2 c{next_unit(seed) * WIDTH_PX, next_unit(seed) * HEIGHT_PX};
        const double r = 6 + next_unit(seed) * 24;
        canvas.draw_circle(c, r, Color(next_unit(seed), next_unit(seed), 0.8f, 0.8f));
    }
    BoxStyle style;
    style.bg_color = Color(0.15f, 0.18f, 0.25f, 0.95f);
    style.set_corner_radius_all(14);
    style.border_width = 2;
    style.border_color = Color(0.4f, 0.7f, 1.0f);
    style.shadow_color = Color(0, 0, 0, 0.4f);
    style.shadow_size = 6;
    style.shadow_offset = {0, 3};
    for (int i = 0; i < PANELS; ++i) {
        const Vector2 p{next_unit(seed) * (WIDTH_PX - 160), next_unit(seed) * (HEIGHT_PX - 80)};
        canvas.draw_box(Rect2(p, Vector2{160, 70}), style);
    }
    if (text == nullptr)
        return;
    TextStyle ts;
    ts.size = 22;
    ts.color = Color::WHITE;
    for (int i = 0; i < TEXT_LINES; ++i) {
        canvas.draw_text({20, 20.0 + i * 31.0},
                         "Floor " + std::to_string(i * 7) + " reached: 1,234 m", ts);
    }
}

Scene& scene() {
    static Scene s = [] {
        Scene built;
        built.text = std::make_unique<TextServer>(TextServer::default_fonts_dir());
        if (!built.text->load().ok)
            built.text.reset();
        built.renderer = Renderer::create_software(WIDTH_PX, HEIGHT_PX, built.text.get());
        // The hand-written path gets the very same triangles, tessellated once up front and
        // grouped by texture, so it pays for rasterising only.
        Canvas probe(built.text.get());
        record(probe, built.text.get());
        for (const engine::CanvasBatch& batch : probe.batches()) {
            Scene::Shape shape;
            shape.texture = batch.texture;
            std::map<int, int> remap;
            for (uint32_t k = 0; k < batch.index_count; ++k) {
                const int index = probe.indices()[batch.first_index + k];
                auto [it, inserted] = remap.emplace(index, static_cast<int>(shape.vertices.size()));
                if (inserted)
                    shape.vertices.push_back(probe.vertices()[index]);
                shape.indices.push_back(it->second);
            }
            built.shapes.push_back(std::move(shape));
        }
        return built;
    }();
    return s;
}

void clear(SDL_Renderer* r) {
    SDL_SetRenderDrawColor(r, 20, 20, 30, 255);
    SDL_RenderClear(r);
}

void BM_Canvas(benchmark::State& state) {
    Scene& s = scene();
    Canvas canvas(s.text.get());
    for (auto _ : state) {
        canvas.clear();
        record(canvas, s.text.get());
        clear(s.renderer->sdl_renderer());
        s.renderer->replay(canvas);
        SDL_RenderFlush(s.renderer->sdl_renderer());
    }
}

// Hand-written: the same triangles, built once, one SDL_RenderGeometry call per texture run.
void BM_RawGeometry(benchmark::State& state) {
    Scene& s = scene();
    SDL_Renderer* r = s.renderer->sdl_renderer();
    std::map<const engine::Texture*, SDL_Texture*> uploaded;
    for (const Scene::Shape& shape : s.shapes) {
        if (shape.texture && !uploaded.count(shape.texture.get())) {
            SDL_Surface* surface = shape.texture->surface();
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, surface);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            uploaded[shape.texture.get()] = t;
        }
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        clear(r);
        for (const Scene::Shape& shape : s.shapes) {
            SDL_Texture* t = shape.texture ? uploaded[shape.texture.get()] : nullptr;
            SDL_RenderGeometry(r, t, shape.vertices.data(), static_cast<int>(shape.vertices.size()),
                               shape.indices.data(), static_cast<int>(shape.indices.size()));
        }
        SDL_RenderFlush(r);
    }
    for (auto& [texture, sdl] : uploaded)
        SDL_DestroyTexture(sdl);
}

// Repeated so the ratio can use each side's fastest repetition: other load on the machine only
// ever adds time.
BENCHMARK(BM_Canvas)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RawGeometry)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Console output plus the fastest repetition of each benchmark, for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double t = run.GetAdjustedRealTime();
                auto [it, inserted] = times.emplace(run.run_name.function_name, t);
                if (!inserted && t < it->second)
                    it->second = t;
            }
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto canvas = reporter.times.find("BM_Canvas");
    const auto raw = reporter.times.find("BM_RawGeometry");
    if (canvas != reporter.times.end() && raw != reporter.times.end() && raw->second > 0) {
        const double ratio = canvas->second / raw->second;
        std::printf("canvas / raw SDL_RenderGeometry time ratio: %.3f (target <= 1.3): %s\n", ratio,
                    ratio <= 1.3 ? "ok" : "too slow");
    }
    benchmark::Shutdown();
    return 0;
}
