/*
 * Runs the program from start-up to exit code: it loads the script and settings, starts SDL,
 * builds the scene tree with its services and output, then steps the tree frame by frame. Each
 * frame gathers input from SDL and the script, advances the clock, steps the tree, saves due
 * screenshots and presents the window. Drawing is a reaction to the tree's frame_drawn signal,
 * gated by a flag that is set before the step. Time comes from the system clock or from a manual
 * clock that moves 1/60 s a frame. Services must exist before the output is opened, and shut_down
 * takes things apart in an order that keeps borrowed pointers valid.
 */
#include "engine/app/app_runner.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "engine/app/app_options.h"
#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/input/input_router.h"
#include "engine/input/viewport.h"
#include "engine/io/file_io.h"
#include "engine/platform/desktop_device.h"
#include "engine/platform/platform_services.h"
#include "engine/render/renderer.h"
#include "engine/render/text_server.h"

namespace engine {

namespace {

constexpr int64_t US_PER_S = 1000000;
constexpr int64_t FRAMES_PER_S = 60;
// A driven run's wall clock starts on a fixed day (2026-01-01 00:00 UTC), so scripted runs
// repeat exactly while the wall clock, unlike the monotonic one, does not start at zero:
// dates look like a device's, and what mixes the two clocks (a practice run's seed) varies
// from run to run as on a device.
constexpr int64_t DRIVEN_CLOCK_START_UNIX_MS = 1767225600000;
// Without vsync the real-clock loop waits so it does not spin faster than this.
constexpr int64_t MIN_FRAME_US = US_PER_S / 120;
// A default window taller than this share of the usable display is shrunk to fit.
constexpr double MAX_WINDOW_SHARE = 0.9;

// An empty option means the default folder, chosen separately for user data and packaged data.
Paths make_paths(const AppOptions& o, const ProductNames& product) {
    return Paths(o.user_data_dir.empty() ? Paths::default_user_data_dir(product.data_folder)
                                         : o.user_data_dir,
                 o.data_dir.empty() ? Paths::default_data_dir() : o.data_dir);
}

}  // namespace

// The paths are made from the members, because the options parameter has already been moved from.
// This needs options_ and product_ to be declared before paths_, since members are initialised in
// declaration order.
AppRunner::AppRunner(AppOptions options, const ProductNames& product)
    : options_(std::move(options)), product_(product), paths_(make_paths(options_, product_)) {}

AppRunner::~AppRunner() {
    shut_down();
}

// A failed start gives the usage code for a bad script or settings file and the failure code when
// SDL or the output could not be opened; failed_output_ tells the two apart.
int AppRunner::run() {
    if (!start()) {
        return failed_output_ ? EXIT_CODE_FAILURE : EXIT_CODE_USAGE;
    }
    const int64_t last = last_frame_to_run();
    const bool timed = !options_.frame_times_path.empty();
    for (int64_t frame = 0; last < 0 || frame <= last; ++frame) {
        // The measured span is the whole of run_frame, so it also includes waits for replies, the
        // frame-rate delay, saving pictures and presenting.
        const auto started = std::chrono::steady_clock::now();
        run_frame(frame);
        if (timed) {
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - started;
            frame_times_ms_.push_back(took.count());
        }
        // Checked after the frame, so the frame in which the quit was requested is still completed
        // and counted.
        if (tree_->quit_requested()) {
            break;
        }
    }
    if (timed && !write_frame_times()) {
        failed_output_ = true;
    }
    // Frames count from 0, so after a quit in frame 10 frames_run_ is 11 and pictures planned for
    // frame 11 or later are reported. This only warns and does not change the exit code.
    for (const auto& [frame, paths] : screenshot_plan_) {
        if (frame >= frames_run_) {
            for (const std::string& path : paths) {
                log_warn("screenshot of frame " + std::to_string(frame) +
                         " not taken: the run ended before it (" + path + ")");
            }
        }
    }
    // A screenshot or timing file that could not be written outweighs the exit code the game asked
    // for, so a calling script notices it.
    if (failed_output_) {
        return EXIT_CODE_FAILURE;
    }
    return tree_->quit_requested() ? tree_->exit_code() : EXIT_CODE_OK;
}

// The last frame number to run, or -1 to run until the game quits.
int64_t AppRunner::last_frame_to_run() const {
    // Frames are numbered from 0: --frames 120 ends with frame 119. An explicit count wins even if
    // the script or the screenshots reach further.
    if (options_.frames) {
        return *options_.frames - 1;
    }
    if (!options_.headless) {
        return -1;
    }
    // A headless run without a count lasts until the later of the last script command and the last
    // planned picture. With commands up to frame 40 and a picture at 90 it runs frames 0 to 90;
    // with neither it runs frame 0 alone. Taking the script's last element relies on the commands
    // being in frame order.
    int64_t last = 0;
    if (!script_.empty()) {
        last = std::max(last, script_.back().frame);
    }
    if (!screenshot_plan_.empty()) {
        last = std::max(last, screenshot_plan_.rbegin()->first);
    }
    return last;
}

// Input files are read before SDL starts, so a bad script or settings file ends the program
// without opening a window. On failure the members already set stay as they are, and shut_down
// releases whatever was reached.
bool AppRunner::start() {
#if defined(__GLIBC__)
    // Images (kept pictures, decoded art) come and go by the megabyte. Left to itself the C
    // library raises its threshold for mapping large blocks after the first is freed, so
    // later images come from the heap and what they leave there is never returned.
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
#endif
    if (!options_.script_path.empty()) {
        InputScriptParse parsed = load_input_script(options_.script_path);
        if (!parsed.ok) {
            error_ = "script " + options_.script_path + ": " + parsed.error;
            return false;
        }
        script_ = std::move(parsed.commands);
    }
    // Grouped by frame, so several paths for one frame share a single read of its pixels.
    for (const AppOptions::Screenshot& shot : options_.screenshots) {
        screenshot_plan_[shot.frame].push_back(shot.path);
    }
    if (!load_settings()) {
        return false;
    }
    // Not fatal: the program goes on without the folder after a warning.
    if (WriteResult made = paths_.ensure_user_data_dir(); !made.ok) {
        log_warn("cannot create the user data folder " + paths_.user_data_dir() + ": " +
                 made.error);
    }
    // Leftovers of writes a crash or a kill cut short; some may hold a copy of a secret.
    if (const size_t stale = remove_stale_temp_files(paths_.user_data_dir()); stale > 0) {
        log_info("removed " + std::to_string(stale) +
                 " temporary files of interrupted writes from the user data folder");
    }

    SdlInputTranslator::set_touch_mouse_hints();
    // Headless runs open no window and need only the event subsystem. shut_down must pass the same
    // choice to SDL_QuitSubSystem.
    const Uint32 subsystems = options_.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO;
    if (SDL_InitSubSystem(subsystems) != 0) {
        error_ = std::string("cannot start SDL: ") + SDL_GetError();
        // Marks this as a failure of the environment, so that run does not return the usage code.
        failed_output_ = true;
        return false;
    }
    sdl_started_ = true;

    if (options_.driven_clock()) {
        auto manual = std::make_unique<ManualClock>(DRIVEN_CLOCK_START_UNIX_MS);
        // clock_ owns the manual clock and this pointer only borrows it. Elsewhere a non-null
        // manual_clock_ is the test for driven time.
        manual_clock_ = manual.get();
        clock_ = std::move(manual);
    } else {
        clock_ = std::make_unique<SystemClock>();
    }
    // Start of the first real-time delta. Loading the scene below therefore counts towards frame
    // 0, up to the limit set in next_delta.
    last_clock_us_ = clock_->monotonic_us();
    tree_ = std::make_unique<SceneTree>(*clock_);

    // open_output hands the text server to the renderer and sets the size on the viewport, so the
    // services have to be added first.
    add_services();
    if (!open_output()) {
        failed_output_ = true;
        return false;
    }
    renderer_->set_retained_drawing(settings_.get_bool(RETAINED_DRAWING_SETTING, true));
    // draw_this_frame_ is set by run_frame before it steps the tree, which lets a headless run
    // skip drawing frames that nobody will look at. The handler uses renderer_, so it must be
    // disconnected before that is released.
    draw_connection_ = tree_->frame_drawn.connect([this] {
        if (draw_this_frame_) {
            draw_frame();
        }
    });

    // Both the factory and the scene it returns are optional. Without one the loop still runs,
    // with an empty root. By now the clock, services and output exist, so the factory can use them
    // through the context's tree.
    if (factory_) {
        AppContext context{*tree_, options_, paths_, settings_};
        if (std::unique_ptr<Node> scene = factory_(context)) {
            scene_ = tree_->root()->add_child(std::move(scene));
        }
    }
    // Made while the program starts, once the scene has chosen the text language (a new one
    // would drop it again).
    renderer_->prepare_retained_drawing();
    return true;
}

// Loads the packaged settings first and the overrides on top. A missing packaged file is accepted
// silently and an unreadable one only warns, but an override file named by the user must load, or
// the start fails.
bool AppRunner::load_settings() {
    std::error_code ec;
    if (!std::filesystem::is_directory(paths_.data_dir(), ec)) {
        log_warn("the data folder " + paths_.data_dir() +
                 " does not exist; the program starts with its built-in settings and without "
                 "its packaged data");
    }
    const std::string packaged = paths_.data_path(ProjectSettings::PACKAGED_FILE);
    if (LoadResult loaded = settings_.load(packaged); !loaded.ok && !loaded.missing) {
        log_warn("project settings " + packaged + ": " + loaded.error);
    }
    if (options_.settings_path.empty()) {
        return true;
    }
    LoadResult overrides = settings_.load_overrides(options_.settings_path);
    // Unlike for the packaged file, a missing file counts as an error here. The fallback text
    // covers a failure that came without a message.
    if (!overrides.ok) {
        error_ = "settings " + options_.settings_path + ": " +
                 (overrides.error.empty() ? std::string("not readable") : overrides.error);
        return false;
    }
    // A refused entry does not spoil the rest of the file: it is logged and the start goes on.
    for (const std::string& refused : settings_.refused_overrides()) {
        log_warn("settings " + options_.settings_path + ": " + refused +
                 "; the packaged value is kept");
    }
    return true;
}

// The tree owns the services. The pointers kept here are borrowed and end with the tree.
void AppRunner::add_services() {
    viewport_ = tree_->add_service(std::make_unique<Viewport>());
    router_ = tree_->add_service(std::make_unique<InputRouter>());
    translator_.set_viewport(viewport_);
    // Headless runs use the Null output instead of an audio device.
    tree_->add_service(std::make_unique<AudioServer>(
        options_.headless ? AudioServer::Output::Null : AudioServer::Output::Device));

    auto text = std::make_unique<TextServer>(join_path(paths_.data_dir(), "fonts"));
    // Missing fonts are not fatal; the server is added either way, so the renderer still gets one.
    if (TextServer::LoadResult fonts = text->load(); !fonts.ok) {
        log_warn("fonts: " + fonts.error + "; text will not be drawn");
    }
    text_server_ = tree_->add_service(std::move(text));

    // The callback holds a plain pointer rather than this runner. The platform services that keep
    // it belong to the same tree.
    SceneTree* tree = tree_.get();
    auto platform = PlatformServices::create_desktop(paths_, product_.credentials_file,
                                                     [tree](int code) { tree->quit(code); });
    if (auto* desktop = dynamic_cast<DesktopDevice*>(&platform->device());
        desktop != nullptr && options_.safe_area_insets) {
        // Insets describe a pretended screen, so the screen size is replaced as well, with the
        // width and height from the options.
        const AppOptions::Insets& in = *options_.safe_area_insets;
        desktop->set_screen_size_override(
            Vector2{static_cast<double>(options_.width), static_cast<double>(options_.height)});
        desktop->set_safe_area_insets({in.left, in.top, in.right, in.bottom});
    }
    // Taken before the move below. Moving the unique_ptr hands over ownership but leaves the
    // object where it is, so the pointer stays good for the lifecycle handler.
    Device* device = &platform->device();
    tree_->add_service(std::move(platform));
    router_->lifecycle.connect([device](InputEvent::LifecycleKind kind) {
        switch (kind) {
            case InputEvent::LifecycleKind::Background:
                device->notify_background();
                break;
            case InputEvent::LifecycleKind::Foreground:
                device->notify_foreground();
                break;
            case InputEvent::LifecycleKind::FocusIn:
                device->notify_focus(true);
                break;
            case InputEvent::LifecycleKind::FocusOut:
                device->notify_focus(false);
                break;
        }
    });
}

// Creates the renderer, plus a window unless headless, and tells the viewport its size. On failure
// error_ is set, and whatever was already created is left for shut_down.
bool AppRunner::open_output() {
    int width = options_.width;
    int height = options_.height;
    if (options_.headless) {
        renderer_ = Renderer::create_software(width, height, text_server_);
        if (!renderer_) {
            error_ = std::string("cannot create the software renderer: ") + SDL_GetError();
            return false;
        }
        viewport_->set_window_size({static_cast<double>(width), static_cast<double>(height)});
        return true;
    }
    // Only a default-sized window is shrunk; a size given with --size is used as it is. On a
    // display with 800 usable rows, 720x1280 gets a factor of 800 * 0.9 / 1280 = 0.5625 and
    // becomes 405x720. Both sides use the same factor, which keeps the shape.
    SDL_Rect usable{};
    if (!options_.size_given && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
        height > usable.h * MAX_WINDOW_SHARE) {
        const double shrink = usable.h * MAX_WINDOW_SHARE / height;
        width = std::max(1, static_cast<int>(std::lround(width * shrink)));
        height = std::max(1, static_cast<int>(std::lround(height * shrink)));
    }
    window_ = SDL_CreateWindow(std::string(product_.window_title).c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        error_ = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    window_renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Second try without acceleration, for systems where the first kind of renderer cannot be
    // made.
    if (window_renderer_ == nullptr) {
        window_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window_renderer_ == nullptr) {
        error_ = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    // Asks what was really granted, as the fallback did not request vsync. When the flag is
    // absent, next_delta limits the frame rate itself.
    vsync_ = SDL_GetRendererInfo(window_renderer_, &info) == 0 &&
             (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    renderer_ = std::make_unique<Renderer>(window_renderer_, text_server_);
    // Text fields start text input when they take focus; until then keys are only keys.
    SDL_StopTextInput();
    int points_w = 0;
    int points_h = 0;
    // The size is read back because the system may not have granted the one requested. It is in
    // window points, which can differ from output pixels.
    SDL_GetWindowSize(window_, &points_w, &points_h);
    viewport_->set_window_size({static_cast<double>(points_w), static_cast<double>(points_h)});
    note_display_scale(points_w);
    return true;
}

// Output pixels per window point: above 1 on a high-density display.
void AppRunner::note_display_scale(int points_w) {
    int pixels_w = 0;
    int pixels_h = 0;
    if (points_w <= 0 || SDL_GetRendererOutputSize(window_renderer_, &pixels_w, &pixels_h) != 0 ||
        pixels_w <= 0) {
        return;
    }
    auto* platform = tree_->service<PlatformServices>();
    if (auto* desktop = platform ? dynamic_cast<DesktopDevice*>(&platform->device()) : nullptr) {
        desktop->set_display_scale(static_cast<double>(pixels_w) / points_w);
    }
}

// One frame, in a fixed order. The script runs before draw_this_frame_ is worked out, so a
// screenshot command for this very frame is already in the plan and makes a headless run draw it.
void AppRunner::run_frame(int64_t frame) {
    if (!options_.headless) {
        pump_sdl_events();
    }
    wait_for_network(frame);
    apply_script(frame);
    draw_this_frame_ = !options_.headless || !options_.frame_times_path.empty() ||
                       screenshot_plan_.count(frame) != 0;
    // next_delta reads frames_run_ as the number of finished frames, so the counter may go up only
    // after the step.
    tree_->step(next_delta());
    ++frames_run_;
    write_screenshots(frame);
    // A window's back buffer holds the frame only until it is shown, so the frame's pictures
    // are read before presenting.
    if (window_ != nullptr) {
        renderer_->present();
    }
}

// The driven clock stands still while replies are on their way, so a reply always lands on the
// frame after its request however long the server took.
void AppRunner::wait_for_network(int64_t frame) {
    // Waiting makes sense only while time is driven; on the system clock time would pass anyway.
    // Without a wait function there is nothing to ask.
    if (!options_.wait_network || manual_clock_ == nullptr || !network_wait_) {
        return;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(NETWORK_WAIT_LIMIT_MS);
    // Each call waits for a short slice and returns true while requests are still in flight. The
    // deadline uses the real steady clock because the manual one does not move here; when it
    // passes, the frame goes on with a warning.
    while (network_wait_(NETWORK_POLL_MS)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            log_warn("frame " + std::to_string(frame) + ": requests still in flight after " +
                     std::to_string(NETWORK_WAIT_LIMIT_MS) + " ms; going on");
            return;
        }
    }
}

double AppRunner::next_delta() {
    if (manual_clock_ != nullptr) {
        // Whole microseconds that add up exactly: frame k ends at k / 60 s.
        const int64_t k = frames_run_ + 1;
        // The difference of two rounded-down end times spreads the remainder: frames 1, 2 and 3
        // advance 16666, 16667 and 16667 us, together exactly 50000. A fixed 16666 us would fall
        // 40 us behind every second.
        manual_clock_->advance_us(k * US_PER_S / FRAMES_PER_S - (k - 1) * US_PER_S / FRAMES_PER_S);
        return SceneTree::PHYSICS_STEP_S;
    }
    int64_t now = clock_->monotonic_us();
    // Without vsync a frame should take at least 8333 us. If 3000 us have passed, 5333 are left
    // and SDL_Delay gets 5 ms, rounded down to whole milliseconds. The clock is read again so that
    // the delta includes the sleep.
    if (!vsync_ && frames_run_ > 0 && now - last_clock_us_ < MIN_FRAME_US) {
        SDL_Delay(static_cast<Uint32>((MIN_FRAME_US - (now - last_clock_us_)) / 1000));
        now = clock_->monotonic_us();
    }
    const double delta = static_cast<double>(now - last_clock_us_) / US_PER_S;
    last_clock_us_ = now;
    // A long pause, such as a dragged window or a stopped process, reaches the tree as at most
    // MAX_FRAME_DELTA_S, and the excess is dropped rather than made up later.
    return std::clamp(delta, 0.0, MAX_FRAME_DELTA_S);
}

// Empties the SDL queue before the step, so the frame sees all input that has arrived. Closing the
// window becomes a quit request and is not passed on as input.
void AppRunner::pump_sdl_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            tree_->quit(EXIT_CODE_OK);
            continue;
        }
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_RESIZED)) {
            int w = 0;
            int h = 0;
            // Asks the window instead of using the event's numbers, so a run of resize events ends
            // with the current size. The event still goes on to the translator below.
            SDL_GetWindowSize(window_, &w, &h);
            viewport_->set_window_size({static_cast<double>(w), static_cast<double>(h)});
        }
        for (InputEvent& input : translator_.translate(event)) {
            router_->push_event(std::move(input));
        }
    }
}

// The cursor only moves forward, so each command runs once and the script must be in frame order.
void AppRunner::apply_script(int64_t frame) {
    while (script_cursor_ < script_.size() && script_[script_cursor_].frame <= frame) {
        const InputScriptCommand& cmd = script_[script_cursor_++];
        switch (cmd.kind) {
            case InputScriptCommand::Kind::Screenshot:
                // Filed under the frame now running rather than the command's own number, so that
                // write_screenshots finds it at the end of this frame.
                screenshot_plan_[frame].push_back(cmd.text);
                break;
            case InputScriptCommand::Kind::Quit:
                tree_->quit(EXIT_CODE_OK);
                break;
            default:
                push_script_input(cmd);
                break;
        }
    }
}

// Turns a script command into the event the router expects. The last position of each finger is
// remembered, because a drag event also carries its movement since then.
void AppRunner::push_script_input(const InputScriptCommand& cmd) {
    using Kind = InputScriptCommand::Kind;
    switch (cmd.kind) {
        case Kind::TouchDown:
            script_touch_positions_[cmd.index] = cmd.position;
            router_->push_event(InputEvent::touch(cmd.index, cmd.position, true));
            break;
        case Kind::TouchMove: {
            auto it = script_touch_positions_.find(cmd.index);
            // A finger down at (100, 200) and moved to (130, 180) gives a relative movement of
            // (30, -20). A move without an earlier touch starts from its own position, so its
            // movement is zero.
            const Vector2 from = it != script_touch_positions_.end() ? it->second : cmd.position;
            script_touch_positions_[cmd.index] = cmd.position;
            router_->push_event(InputEvent::drag(cmd.index, cmd.position, cmd.position - from));
            break;
        }
        case Kind::TouchUp:
            script_touch_positions_.erase(cmd.index);
            router_->push_event(InputEvent::touch(cmd.index, cmd.position, false));
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            // As from the keyboard: Escape and the Android back key are the back request.
            if (cmd.keycode == SDLK_ESCAPE || cmd.keycode == SDLK_AC_BACK) {
                // The back request is a single event, so it is sent on the press and the release
                // sends nothing.
                if (cmd.kind == Kind::KeyDown) {
                    router_->push_event(InputEvent::back());
                }
            } else {
                router_->push_event(InputEvent::key(cmd.keycode, cmd.kind == Kind::KeyDown));
            }
            break;
        case Kind::Text:
            router_->push_event(InputEvent::text_input(cmd.text));
            break;
        case Kind::Back:
            router_->push_event(InputEvent::back());
            break;
        case Kind::Background:
            router_->push_event(InputEvent::app_lifecycle(InputEvent::LifecycleKind::Background));
            break;
        case Kind::Foreground:
            router_->push_event(InputEvent::app_lifecycle(InputEvent::LifecycleKind::Foreground));
            break;
        // apply_script deals with these two itself and never sends them here; they are listed to
        // keep the switch complete.
        case Kind::Screenshot:
        case Kind::Quit:
            break;
    }
}

void AppRunner::draw_frame() {
    renderer_->draw_tree(*tree_);
}

// Must run after the step that drew the frame and before present. A failed picture is logged and
// marks the run as failed, but the remaining paths are still tried.
void AppRunner::write_screenshots(int64_t frame) {
    auto it = screenshot_plan_.find(frame);
    if (it == screenshot_plan_.end()) {
        return;
    }
    std::shared_ptr<Texture> image = renderer_->read_pixels();
    for (const std::string& path : it->second) {
        if (!image) {
            log_error("screenshot " + path + ": cannot read the frame");
            failed_output_ = true;
            continue;
        }
        if (Texture::SaveResult saved = image->save_png(path); !saved.ok) {
            log_error("screenshot " + path + ": " + saved.error);
            failed_output_ = true;
            continue;
        }
        screenshots_written_.push_back(path);
    }
}

bool AppRunner::write_frame_times() {
    std::string text;
    // Room for about eight characters a line, such as "16.667" and its newline. This is only an
    // estimate, and the text grows if lines are longer.
    text.reserve(frame_times_ms_.size() * 8);
    char line[32];
    for (const double ms : frame_times_ms_) {
        const int n = std::snprintf(line, sizeof line, "%.3f\n", ms);
        text.append(line, static_cast<size_t>(n));
    }
    // On failure the reason goes into error_, and run turns the false result into the failure exit
    // code.
    if (WriteResult written = atomic_write(options_.frame_times_path, text); !written.ok) {
        error_ = "frame times " + options_.frame_times_path + ": " + written.error;
        return false;
    }
    return true;
}

// The order matters: the draw handler goes first because it uses the renderer, then the renderer
// because it borrows the tree's text server, then the tree with its services. SDL's renderer goes
// before its window, and SDL itself last. Cleared pointers and the flag make a second call, or one
// after a failed start, skip the SDL parts that are not there.
void AppRunner::shut_down() {
    draw_connection_.disconnect();
    renderer_.reset();
    tree_.reset();
    if (window_renderer_ != nullptr) {
        SDL_DestroyRenderer(window_renderer_);
        window_renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (sdl_started_) {
        SDL_QuitSubSystem(options_.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO);
        sdl_started_ = false;
    }
}

}  // namespace engine
