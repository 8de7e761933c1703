// One frame of a practice ski jump at its busiest in the whole game scene (the jumper in the
// air over the hill painting in a premium look with its skis, ranking goggles, trail and quality
// sparks, the balance gauge, the phase, countdown and hint labels, the backdrop's dim, vignette and
// distance readout, the heads-up display), against the 16.7 ms frame of a 60 Hz display:
//   BM_SkiJumpFrame                       the step, the draw list and software rasterisation
//                                         on a 720 x 1280 surface;
//   BM_SkiJumpFrameSimulation             the frame's step of the scene tree alone;
//   BM_SkiJumpFrameSimulationAndDrawList  the step plus the frame's draw list without
//                                         rasterising it (the target is under 5 % of the budget).
// A scripted player taps the speed near the middle of its sweep and the take-off when the ski
// tip meets the target, then holds a finger down through the balance stage and drags it
// against the wind. The measured stretch is the flight's balance stage, from the take-off
// (its flash and the camera's change to the flight painting) to 6.9 s of flight; when it
// reaches its end the next round is played up to it with the timer paused.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "bench/common/bench_game.h"
#include "bench/common/frame_budget.h"
#include "bench/common/frame_part.h"
#include "engine/input/input_event.h"
#include "engine/render/renderer.h"
#include "src/gameplay/main.h"
#include "src/ski_jump/ski_jump_arena.h"
#include "src/ski_jump/ski_jump_rules.h"
#include "src/ski_jump/ski_jump_session.h"
#include "src/ui/game_ui.h"

namespace {

using engine::InputEvent;
using engine::Vector2;
using Phase = zenvar::SkiJumpArena::Phase;

constexpr int WIDTH_PX = bench::FRAME_WIDTH_PX;
constexpr int64_t SEED = 20261231;
constexpr double MEASURED_TO_S = 6.9;
constexpr int FINGER = 0;
constexpr double MAX_DRAG_PX_PER_FRAME = 24.0;
// A few frames before the speed marker's perfect moment.
constexpr double SPEED_TAP_S = 0.3;

class Player {
  public:
    explicit Player(zenvar::SkiJumpArena& arena) : arena_(arena) {}

    // Before each frame: the taps of the speed and the take-off, and in the air a finger held
    // down that drags against the wind.
    void play() {
        const zenvar::SkiJumpArena::RoundState& round = arena_.round();
        if (round.phase == Phase::SPEED && round.elapsed_s >= SPEED_TAP_S && !tapped_speed_) {
            tap();
            tapped_speed_ = true;
        } else if (round.phase == Phase::RUN_IN && arena_.has_perfect_overlap() &&
                   !tapped_takeoff_) {
            tap();
            tapped_takeoff_ = true;
        } else if (round.phase == Phase::FLIGHT && !arena_.in_landing_stage()) {
            steer(round);
        }
    }

    void new_round() {
        tapped_speed_ = tapped_takeoff_ = false;
        finger_down_ = false;
        finger_at_ = {WIDTH_PX / 2.0, 900.0};
    }

  private:
    void send(InputEvent event) { arena_.handle_input(event); }

    void tap() {
        send(InputEvent::touch(FINGER, finger_at_, true));
        send(InputEvent::touch(FINGER, finger_at_, false));
    }

    void steer(const zenvar::SkiJumpArena::RoundState& round) {
        if (!finger_down_) {
            send(InputEvent::touch(FINGER, finger_at_, true));
            finger_down_ = true;
            return;
        }
        const double wanted_px = (round.wind_force - round.flight_control_target) /
                                 zenvar::ski_jump::FLIGHT_DRAG_SENSITIVITY;
        const double dx = std::clamp(wanted_px, -MAX_DRAG_PX_PER_FRAME, MAX_DRAG_PX_PER_FRAME);
        if (dx != 0.0) {
            finger_at_.x += dx;
            send(InputEvent::drag(FINGER, finger_at_, {dx, 0.0}));
        }
    }

    zenvar::SkiJumpArena& arena_;
    bool tapped_speed_ = false;
    bool tapped_takeoff_ = false;
    bool finger_down_ = false;
    Vector2 finger_at_{WIDTH_PX / 2.0, 900.0};
};

// From the take-off's camera change to the end of the balance stage.
bool in_measured_stretch(const zenvar::SkiJumpArena& arena) {
    const zenvar::SkiJumpArena::RoundState& round = arena.round();
    if (round.phase != Phase::FLIGHT || arena.in_landing_stage()) {
        return false;
    }
    const double flight_s = round.flight_progress * zenvar::ski_jump::flight_duration_s(
                                                        round.speed_quality, round.takeoff_quality);
    return flight_s < MEASURED_TO_S;
}

using bench::FramePart;

// The game with the scripted player, and the renderer of the frame part measured.
struct SkiJumpBench {
    std::unique_ptr<bench::BenchGame> game;
    zenvar::SkiJumpArena* arena = nullptr;
    std::unique_ptr<Player> player;
    std::unique_ptr<engine::Renderer> renderer;
    FramePart part = FramePart::Simulation;

    // One frame: the player's input, the step, then the draw list or the rasterised frame.
    void frame() {
        player->play();
        game->step();
        bench::draw_frame_part(part, renderer.get(), game->tree);
    }

    // A new practice run, played frame by frame (drawn as measured) to the measured stretch,
    // so the renderer goes into it with what the frames before left it.
    bool play_to_stretch() {
        game->main->start_run(SEED, "", {{"modeCode", "SKI_JUMP"}});
        player->new_round();
        for (int i = 0; i < 60 * 20 && arena->active(); ++i) {
            if (in_measured_stretch(*arena)) {
                return true;
            }
            frame();
        }
        return false;
    }
};

bool start_ski_jump(benchmark::State& state, FramePart part, SkiJumpBench& b) {
    b.part = part;
    b.game = std::make_unique<bench::BenchGame>();
    if (!b.game->start(state)) {
        return false;
    }
    if (!bench::make_frame_renderer(state, part, b.game->text, b.renderer)) {
        return false;
    }
    zenvar::Main* main = b.game->main;
    main->game_ui()->mode_selected.emit("SKI_JUMP");
    main->apply_player_profile({{"bodyColor", "#8154D9"},
                                {"accentColor", "#65F0C2"},
                                {"skis", "ski_jump_skis_premium_celestial"},
                                {"skisColor", "#72C8FF"},
                                {"crown", "ski_jump_goggles_world_silver"},
                                {"crownColor", "#DCEBFF"},
                                {"trailStartColor", "#65F0C200"},
                                {"trailEndColor", "#65F0C2"},
                                {"skinFxTier", 3},
                                {"styleAFxTier", 3},
                                {"styleBFxTier", 3}},
                               {{"worldRank2Active", true}});
    b.arena = main->session_as<zenvar::SkiJumpSession>()->arena();
    b.player = std::make_unique<Player>(*b.arena);
    // The player starts from the event home, after the studio's splash.
    while (main->game_ui()->studio_splash() != nullptr) {
        b.frame();
    }
    if (!b.play_to_stretch()) {
        state.SkipWithError("the jump did not reach the balance stage");
        return false;
    }
    return true;
}

void run_frames(benchmark::State& state, FramePart part) {
    SkiJumpBench b;
    if (!start_ski_jump(state, part, b)) {
        return;
    }
    int64_t rounds = 1;
    for (auto _ : state) {
        if (!in_measured_stretch(*b.arena)) {
            state.PauseTiming();
            const bool reached = b.play_to_stretch();
            state.ResumeTiming();
            if (!reached) {
                state.SkipWithError("a later jump did not reach the balance stage");
                return;
            }
            ++rounds;
        }
        b.frame();
    }
    state.counters["rounds"] = static_cast<double>(rounds);
    if (b.renderer) {
        state.counters["triangles"] = static_cast<double>(b.renderer->last_triangle_count());
        state.counters["kept_copies"] = static_cast<double>(b.renderer->last_retained_copies());
    }
}

void BM_SkiJumpFrame(benchmark::State& state) {
    run_frames(state, FramePart::Rasterised);
}

void BM_SkiJumpFrameSimulation(benchmark::State& state) {
    run_frames(state, FramePart::Simulation);
}

void BM_SkiJumpFrameSimulationAndDrawList(benchmark::State& state) {
    run_frames(state, FramePart::DrawList);
}

// Each repetition measures two whole stretches, so the take-off's frames count as often as
// a player sees them. Repeated so the ratio can use the fastest repetition: other load on
// the machine only ever adds time.
constexpr int64_t MEASURED_FRAMES = 2 * static_cast<int64_t>(MEASURED_TO_S * 60.0);
BENCHMARK(BM_SkiJumpFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(5);
BENCHMARK(BM_SkiJumpFrameSimulation)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(5);
BENCHMARK(BM_SkiJumpFrameSimulationAndDrawList)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_against_frame_budget(argc, argv);
}
