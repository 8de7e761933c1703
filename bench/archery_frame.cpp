// One frame of a practice archery match at its busiest in the whole game scene (the target,
// the bow drawn back with the sight, the release gauge and its guide, then the arrow in flight
// with a wide trail and its sparks, the quality sparks orbiting the bow in a premium look, the
// wind, phase, instruction and arrow count labels, the backdrop's veil, the heads-up display),
// against the 16.7 ms frame of a 60 Hz display:
//   BM_ArcheryFrame                       the step, the draw list and software rasterisation
//                                         on a 720 x 1280 surface;
//   BM_ArcheryFrameSimulation             the frame's step of the scene tree alone;
//   BM_ArcheryFrameSimulationAndDrawList  the step plus the frame's draw list without
//                                         rasterising it (the target is under 5 % of the budget).
// A scripted archer presses, pulls the string down past the draw threshold, drags the sight
// against the arrow's wind, holds it while the release marker sweeps and lets go as the marker
// passes the middle of the gauge. The measured stretch is every arrow from the drawn bow to its
// hit; the short press and pull before it and the shown score after it are played with the
// timer paused, and a match that ends is started again the same way.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "bench/common/bench_game.h"
#include "bench/common/frame_budget.h"
#include "bench/common/frame_part.h"
#include "engine/input/input_event.h"
#include "engine/render/renderer.h"
#include "src/archery/archery_arena.h"
#include "src/archery/archery_session.h"
#include "src/gameplay/main.h"
#include "src/ui/game_ui.h"

namespace {

using engine::InputEvent;
using engine::Vector2;
using Arena = zenvar::ArcheryArena;
using Phase = zenvar::ArcheryArena::Phase;

constexpr int WIDTH_PX = bench::FRAME_WIDTH_PX;
constexpr int64_t SEED = 20261231;
constexpr int FINGER = 0;
constexpr double PULL_PX_PER_FRAME = 16.0;
constexpr double PULL_PX = 110.0;
constexpr double MAX_AIM_PX_PER_FRAME = 9.0;
// The sight is held at least this long before the archer waits for the marker.
constexpr int HOLD_FRAMES = 45;
constexpr int64_t RELEASE_WINDOW_Q = 90;
constexpr double PRESS_Y = 880.0;

class Archer {
  public:
    explicit Archer(Arena& arena) : arena_(arena) {}

    // Before each frame: the press, the pull, the aim against the wind and the release.
    void play() {
        if (arena_.phase() != Phase::AIMING) {
            held_frames_ = 0;
            return;
        }
        if (!arena_.is_drawing()) {
            finger_at_ = {WIDTH_PX / 2.0, PRESS_Y};
            InputEvent press = InputEvent::touch(FINGER, finger_at_, true);
            arena_.unhandled_input(press);
            return;
        }
        if (!arena_.is_draw_locked() || finger_at_.y < PRESS_Y + PULL_PX) {
            move_finger({0.0, PULL_PX_PER_FRAME});
            return;
        }
        // The hit lands at the aim plus the wind's push: the sight goes the other way.
        const double wanted_x = -static_cast<double>(arena_.get_current_wind_tenths() *
                                                     zenvar::ArcheryRules::WIND_SHIFT_Q_PER_TENTH) /
                                100.0;
        const double dx =
            std::clamp((wanted_x - arena_.aim_offset().x) / Arena::AIM_DRAG_SENSITIVITY,
                       -MAX_AIM_PX_PER_FRAME, MAX_AIM_PX_PER_FRAME);
        if (std::abs(dx) > 0.5) {
            move_finger({dx, 0.0});
            return;
        }
        ++held_frames_;
        if (held_frames_ >= HOLD_FRAMES && std::abs(arena_.get_marker_q()) <= RELEASE_WINDOW_Q) {
            InputEvent lift = InputEvent::touch(FINGER, finger_at_, false);
            arena_.input(lift);
        }
    }

  private:
    void move_finger(Vector2 by) {
        finger_at_ += by;
        InputEvent drag = InputEvent::drag(FINGER, finger_at_, by);
        arena_.input(drag);
    }

    Arena& arena_;
    Vector2 finger_at_{WIDTH_PX / 2.0, PRESS_Y};
    int held_frames_ = 0;
};

// The bow drawn and aimed, or the arrow on its way.
bool in_measured_stretch(const Arena& arena) {
    return arena.active() && ((arena.phase() == Phase::AIMING && arena.is_draw_locked()) ||
                              arena.phase() == Phase::ARROW_FLIGHT);
}

using bench::FramePart;

// The game with the scripted archer, and the renderer of the frame part measured.
struct ArcheryBench {
    std::unique_ptr<bench::BenchGame> game;
    Arena* arena = nullptr;
    std::unique_ptr<Archer> archer;
    std::unique_ptr<engine::Renderer> renderer;
    FramePart part = FramePart::Simulation;

    // One frame: the archer's input, the step, then the draw list or the rasterised frame.
    void frame() {
        archer->play();
        game->step();
        bench::draw_frame_part(part, renderer.get(), game->tree);
    }

    void start_match() { game->main->start_run(SEED, "", {{"modeCode", "ARCHERY"}}); }

    // Plays frame by frame (drawn as measured; a new match when the last one has ended) until
    // the next measured frame, so the renderer goes into it with what the frames before left.
    bool play_to_stretch() {
        for (int i = 0; i < 60 * 10; ++i) {
            if (!arena->active()) {
                start_match();
            }
            if (in_measured_stretch(*arena)) {
                return true;
            }
            frame();
        }
        return false;
    }
};

bool start_archery(benchmark::State& state, FramePart part, ArcheryBench& b) {
    b.part = part;
    b.game = std::make_unique<bench::BenchGame>();
    if (!b.game->start(state)) {
        return false;
    }
    if (!bench::make_frame_renderer(state, part, b.game->text, b.renderer)) {
        return false;
    }
    zenvar::Main* main = b.game->main;
    main->game_ui()->mode_selected.emit("ARCHERY");
    main->apply_player_profile({{"bowColor", "#72C8FF"},
                                {"arrowColor", "#FFD45E"},
                                {"trailStartColor", "#65FFE0"},
                                {"trailEndColor", "#65FFE0"},
                                {"trailWidth", 16},
                                {"hitEffectColor", "#65F0C2"},
                                {"skinFxTier", 3},
                                {"styleAFxTier", 3},
                                {"styleBFxTier", 3}},
                               {{"worldRank2Active", true}});
    b.arena = main->session_as<zenvar::ArcherySession>()->arena();
    b.archer = std::make_unique<Archer>(*b.arena);
    // The archer starts from the event home, after the studio's splash.
    while (main->game_ui()->studio_splash() != nullptr) {
        b.frame();
    }
    b.start_match();
    if (!b.play_to_stretch()) {
        state.SkipWithError("the archer never drew the bow");
        return false;
    }
    return true;
}

void run_frames(benchmark::State& state, FramePart part) {
    ArcheryBench b;
    if (!start_archery(state, part, b)) {
        return;
    }
    int64_t arrows = 0;
    b.arena->arrow_released.connect([&arrows] { ++arrows; });
    for (auto _ : state) {
        if (!in_measured_stretch(*b.arena)) {
            state.PauseTiming();
            const bool reached = b.play_to_stretch();
            state.ResumeTiming();
            if (!reached) {
                state.SkipWithError("the archer stopped drawing the bow");
                return;
            }
        }
        b.frame();
    }
    state.counters["arrows"] = static_cast<double>(arrows);
    if (b.renderer) {
        state.counters["triangles"] = static_cast<double>(b.renderer->last_triangle_count());
        state.counters["kept_copies"] = static_cast<double>(b.renderer->last_retained_copies());
    }
}

void BM_ArcheryFrame(benchmark::State& state) {
    run_frames(state, FramePart::Rasterised);
}

void BM_ArcheryFrameSimulation(benchmark::State& state) {
    run_frames(state, FramePart::Simulation);
}

void BM_ArcheryFrameSimulationAndDrawList(benchmark::State& state) {
    run_frames(state, FramePart::DrawList);
}

// Each repetition measures about two whole matches (some 90 frames an arrow), so a match's
// first frames count as often as a player sees them. Repeated so the ratio can use the
// fastest repetition: other load on the machine only ever adds time.
constexpr int64_t MEASURED_FRAMES = 1000;
BENCHMARK(BM_ArcheryFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(5);
BENCHMARK(BM_ArcheryFrameSimulation)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(5);
BENCHMARK(BM_ArcheryFrameSimulationAndDrawList)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_against_frame_budget(argc, argv);
}
