// The program's frames on a window's OpenGL renderer, on Mesa's software rasteriser under a
// virtual X display of the test's own, against its headless frames on the software surface
// with kept pictures of still subtrees on and off: the world hub, the climb's home, its
// practice guide over the home and a climb in play.
//
// The two differ on edges. The software renderer places vertices on whole pixels and feathers
// a shape's edge outside it; OpenGL places them where they fall and feathers across the edge,
// and samples glyphs where their quads fall, so edges and letters move by up to a pixel. On
// llvmpipe 0.7 to 2.9 per cent of a shot's pixels, all on edges and letters, differ by more
// than EDGE_LEVELS, and averaged over a block the moves cancel out to within 17 levels. So
// the check bounds both the share of pixels off by more than EDGE_LEVELS and the difference
// of each block's average colour: a wrong blend, a missing layer or a single missing button,
// or pictures placed 2 px off, go over one bound or both.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/app_options.h"
#include "engine/app/app_runner.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/io/scoped_env.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/fixtures/headless_game.h"
#include "tests/fixtures/virtual_display.h"
#include "tests/gameplay/practice_walk_support.h"

namespace zenvar::test {
namespace {

const std::string TEST_NAME = "window_drawing";
// Set (to anything) where the check must run, as in CI: a machine without the virtual display
// or Mesa's software GL then fails it instead of skipping it.
constexpr const char* REQUIRED_ENV = "ZENVAR_REQUIRE_GL_CHECK";
// The tolerances hold for this rasteriser; another GL may round edges its own way.
constexpr const char* SOFTWARE_GL = "llvmpipe";
constexpr unsigned GL_RENDERER_STRING = 0x1F01;

constexpr int EDGE_LEVELS = 32;
constexpr double MAX_EDGE_SHARE = 0.04;
constexpr int BLOCK_PX = 16;
constexpr int MAX_BLOCK_LEVELS = 24;

struct FrameDifference {
    // Share of the pixels whose largest channel difference exceeds EDGE_LEVELS.
    double edge_share = 0.0;
    // Largest difference of a channel's average over a BLOCK_PX square, in levels.
    int worst_block_levels = 0;
    int worst_block_x = 0, worst_block_y = 0;
};

std::array<int, 3> channels(const engine::Color& c) {
    return {c.r8(), c.g8(), c.b8()};
}

// Compares two frames of the same size; the pixels' differences go to `difference` (white
// at 64 levels and over) for a person to look at.
FrameDifference compare_frames(const engine::Texture& a, const engine::Texture& b,
                               engine::Texture& difference) {
    FrameDifference result;
    const int w = a.width(), h = a.height();
    int64_t over = 0;
    for (int by = 0; by < h; by += BLOCK_PX) {
        for (int bx = 0; bx < w; bx += BLOCK_PX) {
            std::array<int64_t, 3> sum_a{}, sum_b{};
            int pixels = 0;
            for (int y = by; y < std::min(h, by + BLOCK_PX); ++y) {
                for (int x = bx; x < std::min(w, bx + BLOCK_PX); ++x) {
                    const std::array<int, 3> p = channels(a.get_pixel(x, y));
                    const std::array<int, 3> q = channels(b.get_pixel(x, y));
                    int largest = 0;
                    for (size_t c = 0; c < 3; ++c) {
                        sum_a[c] += p[c];
                        sum_b[c] += q[c];
                        largest = std::max(largest, std::abs(p[c] - q[c]));
                    }
                    over += largest > EDGE_LEVELS;
                    const float shade = std::min(1.0f, largest / 64.0f);
                    difference.set_pixel(x, y, engine::Color(shade, shade, shade));
                    ++pixels;
                }
            }
            for (size_t c = 0; c < 3; ++c) {
                const int levels = static_cast<int>(std::llabs(sum_a[c] - sum_b[c]) / pixels);
                if (levels > result.worst_block_levels) {
                    result.worst_block_levels = levels;
                    result.worst_block_x = bx;
                    result.worst_block_y = by;
                }
            }
        }
    }
    result.edge_share = static_cast<double>(over) / (static_cast<double>(w) * h);
    return result;
}

// Mesa unloads its GL driver when the display closes; the sanitizer build's leak check then
// finds the blocks the driver still held from its own globals unreferenced and reports them.
// A driver loaded now stays loaded for the rest of the process instead.
void keep_gl_driver_loaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) {
                static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            }
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers) {
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

struct WindowRenderer {
    std::string sdl_name;  // the SDL renderer's name ("opengl", "software", ...)
    std::string gl_name;   // GL_RENDERER of its context, if it is a GL one
};

WindowRenderer renderer_of(const engine::AppRunner& runner) {
    WindowRenderer found;
    SDL_RendererInfo info{};
    if (runner.renderer() == nullptr ||
        SDL_GetRendererInfo(runner.renderer()->sdl_renderer(), &info) != 0) {
        return found;
    }
    found.sdl_name = info.name;
    if (found.sdl_name.rfind("opengl", 0) != 0) {
        return found;
    }
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string != nullptr ? get_string(GL_RENDERER_STRING) : nullptr;
    found.gl_name = name != nullptr ? reinterpret_cast<const char*>(name) : "";
    return found;
}

// Plays the walk in a window on `display` with the program's own choice of renderer and
// says which renderer drew it.
WindowRenderer play_in_window(const VirtualDisplay& display, const engine::test::TempDir& dir,
                              const EventPracticeTaps& at) {
    engine::test::ScopedEnv x_display("DISPLAY", display.name().c_str());
    engine::test::ScopedEnv video("SDL_VIDEODRIVER", "x11");
    // Mesa's software rasteriser even where the machine has a graphics card.
    engine::test::ScopedEnv software_gl("LIBGL_ALWAYS_SOFTWARE", "1");
    engine::AppOptions options;
    options.size_given = true;
    // A driven clock, as headless.
    options.frames = PRACTICE_WALK_FRAMES;
    WindowRenderer used;
    play_practice_walk(options, dir, at, TEST_NAME, "gl", [&used](engine::AppRunner& runner) {
        if (used.sdl_name.empty()) {
            used = renderer_of(runner);
            keep_gl_driver_loaded();
        }
    });
    return used;
}

TEST(WindowDrawing, OpenGlFramesAgreeWithTheSoftwareSurfaceWithKeptPicturesOnAndOff) {
    const bool required = std::getenv(REQUIRED_ENV) != nullptr;
    engine::test::TempDir dir;
    VirtualDisplay display(engine::AppOptions::DEFAULT_WIDTH, engine::AppOptions::DEFAULT_HEIGHT,
                           dir.file("display.log"));
    if (!display.ok()) {
        if (required) {
            FAIL() << display.error();
        }
        GTEST_SKIP() << "no virtual display: " << display.error();
    }
    engine::AppOptions probe;
    probe.headless = true;
    probe.user_data_dir = dir.file("probe");
    const EventPracticeTaps at = find_event_practice_taps(probe, "UP");
    const WindowRenderer used = play_in_window(display, dir, at);
    if (used.gl_name.find(SOFTWARE_GL) == std::string::npos) {
        const std::string why = "the window was drawn by \"" + used.sdl_name + "\" (GL \"" +
                                used.gl_name + "\"), not by OpenGL on " + SOFTWARE_GL;
        if (required) {
            FAIL() << why;
        }
        GTEST_SKIP() << why;
    }
    for (const bool retained : {true, false}) {
        const std::string tag = retained ? "kept" : "plain";
        engine::AppOptions options;
        options.headless = true;
        options.settings_path = retained_drawing_settings(dir, retained);
        play_practice_walk(options, dir, at, TEST_NAME, tag, [](engine::AppRunner&) {});
        for (const WalkShot& shot : PRACTICE_WALK_SHOTS) {
            auto gl = engine::Texture::load(walk_shot_path(TEST_NAME, "gl", shot));
            auto software = engine::Texture::load(walk_shot_path(TEST_NAME, tag, shot));
            ASSERT_TRUE(gl && software) << shot.name;
            ASSERT_EQ(gl->width(), software->width());
            ASSERT_EQ(gl->height(), software->height());
            auto difference = engine::Texture::create(gl->width(), gl->height());
            ASSERT_TRUE(difference);
            const FrameDifference d = compare_frames(*gl, *software, *difference);
            difference->save_png(walk_shot_path(TEST_NAME, "difference_" + tag, shot));
            std::printf("%s against %s: %.2f%% of the pixels over %d levels, blocks within %d\n",
                        shot.name, tag.c_str(), d.edge_share * 100.0, EDGE_LEVELS,
                        d.worst_block_levels);
            EXPECT_LE(d.edge_share, MAX_EDGE_SHARE) << shot.name << " against " << tag;
            EXPECT_LE(d.worst_block_levels, MAX_BLOCK_LEVELS)
                << shot.name << " against " << tag << ": the block at " << d.worst_block_x << ","
                << d.worst_block_y;
        }
    }
}

}  // namespace
}  // namespace zenvar::test
