/*
 * Runs the registered benchmarks through a console reporter that turns every successful repetition
 * into milliseconds per iteration and remembers the smallest value per benchmark. The screen copy
 * benchmark is registered at run time and joins the others in the same run. Once the run ends, the
 * unit is timed separately, and the closing lines combine it with the times the reporter has
 * collected. The order matters: the reporter's map is filled only while benchmarks run, so it is
 * read afterwards.
 */
#include "bench/common/frame_budget.h"

#include "bench/common/screen_copy_unit.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

namespace {

constexpr const char* SCREEN_COPY = "BM_BlendedScreenCopy";

// One blended copy of a half-transparent screen-sized image, flushed.
void BM_BlendedScreenCopy(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH_PX, SCREEN_HEIGHT_PX, 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    // Each object is made only if the one before it exists, so a null image stands for a failure
    // at any step.
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* image = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                                 SDL_TEXTUREACCESS_STATIC,
                                                                 SCREEN_WIDTH_PX, SCREEN_HEIGHT_PX)
                                             : nullptr;
    if (image == nullptr) {
        state.SkipWithError("no software renderer");
    } else {
        std::vector<uint32_t> pixels(static_cast<size_t>(SCREEN_WIDTH_PX) * SCREEN_HEIGHT_PX);
        for (size_t i = 0; i < pixels.size(); ++i) {
            // RGBA32 names the byte order in memory, so the bytes are copied in as they stand.
            // Pixel 300 gets red 44 (300 - 256) and green 1.
            const uint8_t rgba[4] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 200,
                                     128};
            SDL_memcpy(&pixels[i], rgba, 4);
        }
        SDL_UpdateTexture(image, nullptr, pixels.data(), SCREEN_WIDTH_PX * 4);
        SDL_SetTextureBlendMode(image, SDL_BLENDMODE_BLEND);
        for (auto _ : state) {
            SDL_RenderCopy(renderer, image, nullptr, nullptr);
            // The flush keeps any queued drawing inside the timed iteration.
            SDL_RenderFlush(renderer);
        }
        // Texture, renderer, surface: the renderer draws into the surface without owning it, so
        // the surface goes last.
        SDL_DestroyTexture(image);
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
}

class BudgetReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> annotated = runs;
        for (Run& run : annotated) {
            // Aggregate rows must stay out: a standard deviation, for one, would pass for the
            // fastest time.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                // The adjusted time is per iteration in the run's own unit; dividing by the units
                // in a second gives seconds. 8350 us / 1,000,000 * 1000 = 8.35 ms, a ratio of 0.5.
                const double ms = run.GetAdjustedRealTime() /
                                  benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000.0;
                run.counters["frame_budget_ratio"] = ms / FRAME_BUDGET_MS;
                // The function name leaves out the iteration and repetition suffixes. The first
                // repetition inserts its time, later ones only lower it.
                auto [it, inserted] = best_ms.emplace(run.run_name.function_name, ms);
                if (!inserted && ms < it->second) {
                    it->second = ms;
                }
            }
        }
        ConsoleReporter::ReportRuns(annotated);
    }
    std::map<std::string, double> best_ms;
};

}  // namespace

int run_against_frame_budget(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RegisterBenchmark(SCREEN_COPY, BM_BlendedScreenCopy)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const ScreenCopyUnit unit = time_screen_copy_unit();
    if (unit.ok) {
        std::printf(
            "unit: blended full-screen copy %.3f ms (the game's compose); SDL's blended "
            "copy %.3f ms (%.1f x unit)\n",
            unit.compose_ms, unit.sdl_copy_ms, unit.sdl_copy_ms / unit.compose_ms);
    }
    // A benchmark with no successful repetition has no entry and gets no line. With a unit of 0.5
    // ms, 8.35 ms prints as 0.5000 and 16.70 x unit.
    for (const auto& [name, ms] : reporter.best_ms) {
        std::printf("%s / %.1f ms frame budget: %.4f (%.3f ms", name.c_str(), FRAME_BUDGET_MS,
                    ms / FRAME_BUDGET_MS, ms);
        if (unit.ok) {
            std::printf(", %.2f x unit", ms / unit.compose_ms);
        }
        std::printf(")\n");
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
