#pragma once

// What a frame benchmark measures after each step of the game: nothing more (the simulation
// alone), the frame's draw list built but not rasterised, or the frame rasterised on a
// software surface of the phone's size.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/render/renderer.h"
#include "engine/render/text_server.h"

namespace bench {

enum class FramePart { Simulation, DrawList, Rasterised };

constexpr int FRAME_WIDTH_PX = 720;
constexpr int FRAME_HEIGHT_PX = 1280;

// The renderer the part draws with: none for the simulation alone. False (the benchmark told
// why) when one is needed and cannot be made.
inline bool make_frame_renderer(benchmark::State& state, FramePart part, engine::TextServer* text,
                                std::unique_ptr<engine::Renderer>& renderer) {
    if (part == FramePart::Simulation) {
        return true;
    }
    renderer = engine::Renderer::create_software(FRAME_WIDTH_PX, FRAME_HEIGHT_PX, text);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return false;
    }
    return true;
}

// The part's work after a step.
inline void draw_frame_part(FramePart part, engine::Renderer* renderer, engine::SceneTree& tree) {
    if (part == FramePart::DrawList) {
        renderer->build_tree_frame(tree);
    } else if (part == FramePart::Rasterised) {
        renderer->draw_tree(tree);
        SDL_RenderFlush(renderer->sdl_renderer());
    }
}

}  // namespace bench
