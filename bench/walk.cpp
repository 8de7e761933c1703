// Every frame the player sees while touching the game, in the program itself: the program's
// runner plays a walk headless with --frame-times (every frame drawn on the 720 x 1280 software
// surface), its input pushed through the program's input router before each frame, and the
// figures are read from the times the runner writes.
//
// One cycle of the walk: a tap on every hub card and back; the climb's home, its shop with drags
// that are let go and flung, its rankings and a profile; the hub's settings and news; the exit
// dialog opened and closed; then a practice run of every released event played by a bot (the
// climb steered up from platform to platform, the dodge weaving until its missiles crowd and
// explode into each other, the ski jump's taps and balance, the archer's draws and releases),
// each to its result card and back to the hub. The cycles repeat up to the frame count.
//
//   bench_walk [--frames N] [--times FILE] [--retained on|off]
//
// Prints the frame times' p50, p99 and worst and the frames over 16.7 ms, each also as a
// multiple of the unit (one blended full-screen copy by the game's fastest path, timed in the
// same program; SDL's copy beside it), the first frame, and the peak resident memory with the
// resident memory at the end of each cycle, and how much the kept pictures held at most beside
// how much of it one frame drew at most (what the screens need of the pictures' budget).
#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/common/bench_game.h"
#include "bench/common/climb_bot.h"
#include "bench/common/screen_copy_unit.h"
#include "engine/input/input_event.h"
#include "engine/input/input_router.h"
#include "engine/render/renderer.h"
#include "engine/render/retained_layers.h"
#include "engine/ui/accept_dialog.h"
#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "src/archery/archery_arena.h"
#include "src/archery/archery_session.h"
#include "src/data/event_table.h"
#include "src/data/product_names.h"
#include "src/dodge/dodge_arena.h"
#include "src/dodge/dodge_missile.h"
#include "src/dodge/dodge_player.h"
#include "src/dodge/dodge_session.h"
#include "src/gameplay/climb_session.h"
#include "src/gameplay/main.h"
#include "src/gameplay/run_manager.h"
#include "src/player/player_controller.h"
#include "src/ski_jump/ski_jump_arena.h"
#include "src/ski_jump/ski_jump_rules.h"
#include "src/ski_jump/ski_jump_session.h"
#include "src/tower/tower_generator.h"
#include "src/tower/tower_platform.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/screens/live_ops_screen.h"
#include "src/ui/screens/ranked_profile_screen.h"
#include "src/ui/screens/rankings_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/screens/settings_screen.h"
#include "src/ui/screens/shop_screen.h"
#include "src/ui/screens/world_hub_screen.h"

namespace {

using engine::InputEvent;
using engine::Vector2;

constexpr double FRAME_BUDGET_MS = 16.7;
constexpr int64_t DEFAULT_FRAMES = 10000;
constexpr int FINGER = 0;

// ---------------------------------------------------------------- where the walk taps

constexpr int SPLASH_FRAMES = 150;
constexpr int RESULT_CARD_FRAMES = 150;

// The walk: steps in order, each after a wait in frames and, where it has one, once its
// condition holds; a step's taps land on the control as it is laid out at that moment. The
// steps repeat from the start, a cycle at a time.
class Walk {
  public:
    using Find = std::function<const engine::Control*()>;

    Walk(zenvar::Main& main, engine::InputRouter& router) : main_(main), router_(router) {}

    void wait(int frames) { pending_wait_ += frames; }
    void when(std::function<bool()> until) { pending_until_ = std::move(until); }
    void tap(Find control, int then_wait) {
        add([this, control] {
            const engine::Control* c = control();
            if (c == nullptr || !c->is_visible_in_tree()) {
                return;
            }
            main_.game_ui()->update_layout();
            const Vector2 p = c->global_rect().get_center();
            router_.push_event(InputEvent::touch(FINGER, p, true));
            router_.push_event(InputEvent::touch(FINGER, p, false));
        });
        wait(then_wait);
    }
    void back(int then_wait) {
        add([this] { router_.push_event(InputEvent::back()); });
        wait(then_wait);
    }
    // A finger drags from `from` by `step` a frame for `frames` frames and lets go.
    void drag(Vector2 from, Vector2 step, int frames, int then_wait) {
        add([this, from] { router_.push_event(InputEvent::touch(FINGER, from, true)); });
        wait(1);
        Vector2 at = from;
        for (int i = 0; i < frames; ++i) {
            at += step;
            add([this, at, step] { router_.push_event(InputEvent::drag(FINGER, at, step)); });
            wait(1);
        }
        add([this, at] { router_.push_event(InputEvent::touch(FINGER, at, false)); });
        wait(then_wait);
    }

    // Before each frame; answers whether this frame ended a cycle.
    bool frame() {
        if (steps_.empty()) {
            return false;
        }
        Step& step = steps_[at_];
        if (waited_ < step.wait) {
            ++waited_;
            return false;
        }
        if (step.until && !step.until()) {
            return false;
        }
        step.act();
        waited_ = 0;
        at_ = (at_ + 1) % steps_.size();
        return at_ == 0;
    }

  private:
    struct Step {
        int wait = 0;
        std::function<bool()> until;
        std::function<void()> act;
    };

    void add(std::function<void()> act) {
        steps_.push_back({pending_wait_, std::move(pending_until_), std::move(act)});
        pending_wait_ = 0;
        pending_until_ = nullptr;
    }

    zenvar::Main& main_;
    engine::InputRouter& router_;
    std::vector<Step> steps_;
    size_t at_ = 0;
    int waited_ = 0;
    int pending_wait_ = 0;
    std::function<bool()> pending_until_;
};

template <typename Screen>
Screen* screen(zenvar::Main& main) {
    return main.game_ui()->screen_as<Screen>();
}

bool showing(zenvar::Main& main, zenvar::ScreenId id) {
    return main.game_ui()->is_screen_visible(id);
}

void add_menus(Walk& w, zenvar::Main& m) {
    using zenvar::EventHomeScreen;
    using zenvar::WorldHubScreen;
    const auto home = [&m](engine::Button* (EventHomeScreen::*button)() const) -> Walk::Find {
        return [&m, button] { return (screen<EventHomeScreen>(m)->*button)(); };
    };
    const Walk::Find to_hub = home(&EventHomeScreen::world_hub_button);
    for (const std::string_view code : zenvar::RELEASED_EVENT_CODES) {
        w.tap([&m, code] { return screen<WorldHubScreen>(m)->card(code); }, 45);
        w.tap(to_hub, 40);
    }
    w.tap([&m] { return screen<WorldHubScreen>(m)->card("UP"); }, 45);
    w.tap(home(&EventHomeScreen::shop_button), 70);
    // Drags start between the item cards' buttons, in the list below the preview.
    const Vector2 list{250.0, 1000.0};
    for (int i = 0; i < 3; ++i) {
        w.drag(list, {0.0, -14.0}, 18, 30);  // a slow drag, let go
        w.drag(list, {0.0, -70.0}, 5, 60);   // a fling
    }
    w.drag({250.0, 600.0}, {0.0, 80.0}, 6, 60);
    w.tap([&m] { return screen<zenvar::ShopScreen>(m)->back_button(); }, 45);
    w.tap(home(&EventHomeScreen::rankings_button), 100);
    w.drag({360.0, 900.0}, {0.0, -40.0}, 8, 50);
    w.tap([&m] { return screen<zenvar::RankingsScreen>(m)->back_button(); }, 45);
    w.tap(home(&EventHomeScreen::profile_button), 70);
    w.tap([&m] { return screen<zenvar::RankedProfileScreen>(m)->cancel_button(); }, 45);
    w.tap(to_hub, 45);
    w.tap([&m] { return screen<WorldHubScreen>(m)->settings_button(); }, 70);
    w.tap([&m] { return screen<zenvar::SettingsScreen>(m)->back_button(); }, 45);
    w.tap([&m] { return screen<WorldHubScreen>(m)->live_ops_button(); }, 80);
    w.tap([&m] { return screen<zenvar::LiveOpsScreen>(m)->back_button(); }, 45);
    w.back(50);  // the exit dialog, and again to close it
    w.back(45);
}

// A practice run of every released event, played by the bots to its result card and back.
void add_practice_runs(Walk& w, zenvar::Main& m) {
    using zenvar::EventHomeScreen;
    using zenvar::ScreenId;
    for (const std::string_view code : zenvar::RELEASED_EVENT_CODES) {
        w.when([&m] { return showing(m, ScreenId::WorldHub); });
        w.tap([&m, code] { return screen<zenvar::WorldHubScreen>(m)->card(code); }, 45);
        w.tap([&m] { return screen<EventHomeScreen>(m)->practice_button(); }, 35);
        w.tap([&m] { return screen<EventHomeScreen>(m)->practice_guide_dialog()->ok_button(); },
              60);
        w.when([&m] { return !showing(m, ScreenId::Hud); });
        w.wait(RESULT_CARD_FRAMES);
        w.tap([&m] { return screen<zenvar::ResultCardScreen>(m)->home_button(); }, 45);
        w.when([&m] { return showing(m, ScreenId::Home); });
        w.tap([&m] { return screen<EventHomeScreen>(m)->world_hub_button(); }, 45);
    }
}

// ---------------------------------------------------------------- the bots

// Before each frame, the input of whichever practice run plays: pushed through the program's
// input router as the platform's events are.
class Bots {
  public:
    Bots(zenvar::Main& main, engine::InputRouter& router) : main_(main), router_(router) {}

    void play() {
        end_long_run();
        if (auto* climb = main_.session_as<zenvar::ClimbSession>();
            climb != nullptr && climb->is_playing()) {
            climb_.frame(*climb, climb_frames_++ < CLIMB_STEER_FRAMES);
        } else {
            climb_.stop();
            climb_frames_ = 0;
        }
        if (auto* dodge = main_.session_as<zenvar::DodgeSession>();
            dodge != nullptr && dodge->arena()->active()) {
            dodge_frame(*dodge->arena());
        } else {
            dodge_frames_ = 0;
        }
        if (auto* ski = main_.session_as<zenvar::SkiJumpSession>();
            ski != nullptr && ski->arena()->active()) {
            ski_frame(*ski->arena());
        }
        if (auto* archery = main_.session_as<zenvar::ArcherySession>();
            archery != nullptr && archery->arena()->active()) {
            archery_frame(*archery->arena());
        }
    }

  private:
    // A run still on after this long is ended as a player does: the back key opens the
    // end-run dialog, whose OK is tapped a moment later.
    static constexpr int RUN_LIMIT_FRAMES = 60 * 22;
    static constexpr int END_RUN_OK_AFTER_FRAMES = 30;

    void end_long_run() {
        zenvar::GameUI* ui = main_.game_ui();
        if (!ui->is_screen_visible(zenvar::ScreenId::Hud)) {
            hud_frames_ = 0;
            return;
        }
        ++hud_frames_;
        if (hud_frames_ == RUN_LIMIT_FRAMES) {
            router_.push_event(InputEvent::back());
        } else if (hud_frames_ == RUN_LIMIT_FRAMES + END_RUN_OK_AFTER_FRAMES) {
            ui->update_layout();
            const Vector2 ok = ui->screen_as<zenvar::HudScreen>()
                                   ->run_exit_dialog()
                                   ->ok_button()
                                   ->global_rect()
                                   .get_center();
            router_.push_event(InputEvent::touch(FINGER, ok, true));
            router_.push_event(InputEvent::touch(FINGER, ok, false));
        }
    }

    // The climb: steered up until the bot lets go and the climber falls.
    static constexpr int CLIMB_STEER_FRAMES = 60 * 16;

    // The dodge: a finger held down drags the craft away from the missiles near it and back
    // toward the middle, so they chase it from every side, cross each other's paths and
    // explode into each other.
    static constexpr double DODGE_MAX_STEP_PX = 18.0;
    static constexpr double DODGE_NEAR_PX = 320.0;
    static constexpr double DODGE_CENTRE_PULL = 0.02;

    void dodge_frame(const zenvar::DodgeArena& arena) {
        if (dodge_frames_++ == 0) {
            dodge_finger_ = {360.0, 800.0};
            router_.push_event(InputEvent::touch(FINGER, dodge_finger_, true));
            return;
        }
        const Vector2 craft = arena.player()->position();
        Vector2 away = (Vector2{360.0, 640.0} - craft) * DODGE_CENTRE_PULL;
        for (const zenvar::DodgeMissile* missile : arena.missiles()) {
            const Vector2 off = craft - missile->position();
            const double d = std::max(1.0, off.length());
            if (d < DODGE_NEAR_PX) {
                away += off * (DODGE_NEAR_PX / d - 1.0) / d * DODGE_MAX_STEP_PX;
            }
        }
        const double length = away.length();
        if (length < 0.5) {
            return;
        }
        const Vector2 step = away * (std::min(length, DODGE_MAX_STEP_PX) / length);
        dodge_finger_ += step;
        router_.push_event(InputEvent::drag(FINGER, dodge_finger_, step));
    }

    // The ski jump: the speed tapped early in its sweep, the take-off when the tip meets the
    // target, and in the air a finger held down dragging against the wind.
    static constexpr double SKI_SPEED_TAP_S = 0.3;
    static constexpr double SKI_MAX_DRAG_PX = 24.0;

    void ski_frame(const zenvar::SkiJumpArena& arena) {
        using Phase = zenvar::SkiJumpArena::Phase;
        const zenvar::SkiJumpArena::RoundState& round = arena.round();
        if (round.phase == Phase::SPEED) {
            ski_takeoff_tapped_ = false;
            if (!ski_speed_tapped_ && round.elapsed_s >= SKI_SPEED_TAP_S) {
                ski_tap();
                ski_speed_tapped_ = true;
            }
            return;
        }
        ski_speed_tapped_ = false;
        if (round.phase == Phase::RUN_IN && arena.has_perfect_overlap() && !ski_takeoff_tapped_) {
            ski_tap();
            ski_takeoff_tapped_ = true;
        } else if (round.phase == Phase::FLIGHT && !arena.in_landing_stage()) {
            if (!ski_finger_down_) {
                ski_finger_ = {360.0, 900.0};
                router_.push_event(InputEvent::touch(FINGER, ski_finger_, true));
                ski_finger_down_ = true;
                return;
            }
            const double dx = std::clamp((round.wind_force - round.flight_control_target) /
                                             zenvar::ski_jump::FLIGHT_DRAG_SENSITIVITY,
                                         -SKI_MAX_DRAG_PX, SKI_MAX_DRAG_PX);
            if (dx != 0.0) {
                ski_finger_.x += dx;
                router_.push_event(InputEvent::drag(FINGER, ski_finger_, {dx, 0.0}));
            }
        } else if (ski_finger_down_) {
            router_.push_event(InputEvent::touch(FINGER, ski_finger_, false));
            ski_finger_down_ = false;
        }
    }

    void ski_tap() {
        router_.push_event(InputEvent::touch(FINGER, {360.0, 900.0}, true));
        router_.push_event(InputEvent::touch(FINGER, {360.0, 900.0}, false));
    }

    // Archery: press, pull the string down, hold while the release marker sweeps and let go
    // near the middle of the gauge.
    static constexpr double ARCHERY_PRESS_Y = 880.0;
    static constexpr double ARCHERY_PULL_PX = 110.0;
    static constexpr double ARCHERY_PULL_PX_PER_FRAME = 16.0;
    static constexpr int ARCHERY_HOLD_FRAMES = 45;
    static constexpr int64_t ARCHERY_RELEASE_WINDOW_Q = 90;

    void archery_frame(const zenvar::ArcheryArena& arena) {
        if (arena.phase() != zenvar::ArcheryArena::Phase::AIMING) {
            archery_held_ = 0;
            archery_down_ = false;
            return;
        }
        if (!arena.is_drawing()) {
            if (!archery_down_) {
                archery_finger_ = {360.0, ARCHERY_PRESS_Y};
                router_.push_event(InputEvent::touch(FINGER, archery_finger_, true));
                archery_down_ = true;
            }
            return;
        }
        if (!arena.is_draw_locked() || archery_finger_.y < ARCHERY_PRESS_Y + ARCHERY_PULL_PX) {
            archery_finger_.y += ARCHERY_PULL_PX_PER_FRAME;
            router_.push_event(
                InputEvent::drag(FINGER, archery_finger_, {0.0, ARCHERY_PULL_PX_PER_FRAME}));
            return;
        }
        if (++archery_held_ >= ARCHERY_HOLD_FRAMES &&
            std::abs(arena.get_marker_q()) <= ARCHERY_RELEASE_WINDOW_Q) {
            router_.push_event(InputEvent::touch(FINGER, archery_finger_, false));
            archery_down_ = false;
            archery_held_ = 0;
        }
    }

    zenvar::Main& main_;
    engine::InputRouter& router_;
    int hud_frames_ = 0;
    bench::ClimbBot climb_{router_};
    int climb_frames_ = 0;
    int dodge_frames_ = 0;
    Vector2 dodge_finger_;
    bool ski_speed_tapped_ = false;
    bool ski_takeoff_tapped_ = false;
    bool ski_finger_down_ = false;
    Vector2 ski_finger_;
    bool archery_down_ = false;
    int archery_held_ = 0;
    Vector2 archery_finger_;
};

// ---------------------------------------------------------------- the figures

long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double percentile(std::vector<double> sorted, double share) {
    std::sort(sorted.begin(), sorted.end());
    const size_t at = static_cast<size_t>(std::ceil(share * sorted.size())) - 1;
    return sorted[std::min(at, sorted.size() - 1)];
}

// The kept pictures' memory: held at the end of a frame, and of it the pictures that frame drew.
struct KeptPictures {
    size_t most_held = 0;
    size_t most_drawn = 0;
    size_t budget = 0;

    void add_frame(const engine::RetainedLayers* layers) {
        if (layers == nullptr) {
            return;
        }
        uint64_t frame = 0;
        for (const auto& [id, image] : layers->images()) {
            frame = std::max(frame, image.last_used_frame);
        }
        size_t drawn = 0;
        for (const auto& [id, image] : layers->images()) {
            drawn += image.last_used_frame == frame ? image.bytes : 0;
        }
        most_held = std::max(most_held, layers->memory_bytes());
        most_drawn = std::max(most_drawn, drawn);
        budget = layers->budget_bytes();
    }
};

struct Args {
    int64_t frames = DEFAULT_FRAMES;
    std::string times_path;
    bool retained = true;
    bool ok = true;
};

Args parse_args(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--frames" && has_value) {
            a.frames = std::max<int64_t>(1, std::atoll(argv[++i]));
        } else if (arg == "--times" && has_value) {
            a.times_path = argv[++i];
        } else if (arg == "--retained" && has_value) {
            a.retained = std::string_view(argv[++i]) != "off";
        } else {
            a.ok = false;
        }
    }
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    const Args args = parse_args(argc, argv);
    if (!args.ok) {
        std::fprintf(stderr, "usage: bench_walk [--frames N] [--times FILE] [--retained on|off]\n");
        return 2;
    }
    bench::TempFolder folder;
    engine::AppOptions options;
    options.headless = true;
    const std::string settings_path = folder.path + "/settings.json";
    std::ofstream(settings_path) << "{\"" << engine::AppRunner::RETAINED_DRAWING_SETTING
                                 << "\": " << (args.retained ? "true" : "false") << "}";
    options.settings_path = settings_path;
    options.user_data_dir = folder.path + "/user";
    options.frames = args.frames;
    options.frame_times_path =
        args.times_path.empty() ? folder.path + "/frame_times.txt" : args.times_path;
    engine::HttpClient http;
    engine::AppRunner runner(options, zenvar::PRODUCT_NAMES);
    std::unique_ptr<Bots> bots;
    std::unique_ptr<Walk> walk;
    std::vector<long> cycle_rss_kib;
    std::vector<int64_t> cycle_ends;
    double to_hub_ms = 0.0;
    KeptPictures kept;
    runner.set_scene_factory([&](engine::AppContext& context) -> std::unique_ptr<engine::Node> {
        zenvar::add_global_services(context, http);
        std::unique_ptr<zenvar::Main> main = zenvar::make_main_scene(context);
        auto* router = context.tree.service<engine::InputRouter>();
        bots = std::make_unique<Bots>(*main, *router);
        walk = std::make_unique<Walk>(*main, *router);
        walk->wait(SPLASH_FRAMES);
        add_menus(*walk, *main);
        add_practice_runs(*walk, *main);
        context.tree.frame_drawn.connect([&, tree = &context.tree, main = main.get()] {
            if (to_hub_ms == 0.0 && showing(*main, zenvar::ScreenId::WorldHub)) {
                to_hub_ms = std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now() - started)
                                .count();
            }
            if (const engine::Renderer* renderer = runner.renderer(); renderer != nullptr) {
                kept.add_frame(renderer->retained_layers());
            }
            bots->play();
            if (walk->frame()) {
                cycle_rss_kib.push_back(resident_kib());
                cycle_ends.push_back(static_cast<int64_t>(tree->frame_count()));
            }
        });
        return main;
    });
    const int code = runner.run();
    if (code != 0) {
        std::fprintf(stderr, "bench_walk: the program exited with %d: %s\n", code,
                     runner.error().c_str());
        return 1;
    }
    const std::vector<double>& times = runner.frame_times_ms();
    const bench::ScreenCopyUnit unit = bench::time_screen_copy_unit();
    if (times.empty() || !unit.ok) {
        std::fprintf(stderr, "bench_walk: no frames or no unit\n");
        return 1;
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);

    const double u = unit.compose_ms;
    const auto row = [u](const char* name, double ms) {
        std::printf("%-26s %9.2f ms  %7.1f x unit\n", name, ms, ms / u);
    };
    std::printf("walk: %zu frames, %zu cycles, kept pictures %s, 720 x 1280 software surface\n",
                times.size(), cycle_ends.size(), args.retained ? "on" : "off");
    std::printf(
        "unit: blended full-screen copy %.3f ms (the game's compose); SDL's blended copy "
        "%.3f ms (%.1f x unit)\n",
        u, unit.sdl_copy_ms, unit.sdl_copy_ms / u);
    row("p50", percentile(times, 0.50));
    row("p99", percentile(times, 0.99));
    row("worst", *std::max_element(times.begin(), times.end()));
    row("first frame", times.front());
    row("start to the hub", to_hub_ms);
    const std::vector<double> after_first(times.begin() + 1, times.end());
    if (!after_first.empty()) {
        row("worst after the first", *std::max_element(after_first.begin(), after_first.end()));
    }
    const auto over = [&times](double ms) {
        return std::count_if(times.begin(), times.end(), [ms](double t) { return t > ms; });
    };
    std::printf("%-26s %9ld      (%.1f x unit)\n", "frames over 16.7 ms", over(FRAME_BUDGET_MS),
                FRAME_BUDGET_MS / u);
    std::printf("%-26s %9ld\n", "frames over 40 x unit", over(40.0 * u));
    std::printf("peak resident memory       %9.1f MiB\n", usage.ru_maxrss / 1024.0);
    std::printf("resident at each cycle end (frames");
    for (const int64_t end : cycle_ends) {
        std::printf(" %lld", static_cast<long long>(end));
    }
    std::printf(")");
    for (const long kib : cycle_rss_kib) {
        std::printf(" %.1f", kib / 1024.0);
    }
    std::printf(" MiB\n");
    if (args.retained) {
        constexpr double MIB = 1024.0 * 1024.0;
        std::printf(
            "kept pictures held at most %9.1f MiB  (budget %.1f MiB; one frame drew %.1f MiB "
            "of them at most)\n",
            kept.most_held / MIB, kept.budget / MIB, kept.most_drawn / MIB);
    }
    return 0;
}
