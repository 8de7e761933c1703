#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/app_options.h"
#include "engine/app/input_script.h"
#include "engine/core/clock.h"
#include "engine/core/connection.h"
#include "engine/core/node.h"
#include "engine/core/product_names.h"
#include "engine/core/scene_tree.h"
#include "engine/input/sdl_input_translator.h"
#include "engine/io/paths.h"
#include "engine/io/project_settings.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class AudioServer;
class InputRouter;
class PlatformServices;
class Renderer;
class TextServer;
class Viewport;

// What the game's scene factory gets to wire itself up. The tree already holds the engine
// services under its root: "Viewport", "InputRouter", "AudioServer", "TextServer" and
// "PlatformServices".
struct AppContext {
    SceneTree& tree;
    const AppOptions& options;
    const Paths& paths;
    ProjectSettings& settings;
};

// The program shell: window or headless surface, the frame loop, scripted input and
// screenshots. main() parses the options, installs the game's root scene through the
// factory and calls run(). Each frame: SDL events (window only) and the frame's scripted
// commands go to the input router's queue, the tree steps (the router dispatches at frame
// start), the frame is drawn (every frame on a window or with --frame-times; headless
// otherwise only frames that are screenshot), and due screenshots are written.
// Frames are numbered from 0; "--frames N" runs frames 0..N-1. A headless run without
// --frames lasts until the last scripted command or screenshot (at least one frame), or
// until the game quits.
class AppRunner {
  public:
    using SceneFactory = std::function<std::unique_ptr<Node>(AppContext&)>;
    // Moves the program's network requests along, waiting up to `wait_ms` for activity, and
    // says whether any is still in flight.
    using NetworkWait = std::function<bool(int wait_ms)>;

    static constexpr int EXIT_CODE_OK = 0;
    static constexpr int EXIT_CODE_FAILURE = 1;  // no window or renderer, or a screenshot failed
    static constexpr int EXIT_CODE_USAGE = 2;    // bad options, script or settings file
    // A real-clock frame longer than this (a stall, a debugger) counts as this long.
    static constexpr double MAX_FRAME_DELTA_S = 0.25;
    // Project setting: false draws every frame item by item, without kept pictures of the
    // subtrees that hold still.
    static constexpr std::string_view RETAINED_DRAWING_SETTING = "rendering/retained_drawing";
    // With --wait-network, a frame waits at most this long for replies, then goes on.
    static constexpr int NETWORK_WAIT_LIMIT_MS = 10000;
    static constexpr int NETWORK_POLL_MS = 20;

    // The product's names are views of strings that outlive the runner (literals).
    AppRunner(AppOptions options, const ProductNames& product);
    ~AppRunner();
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    void set_scene_factory(SceneFactory factory) { factory_ = std::move(factory); }
    // Used before each driven frame when the options ask to wait for the network.
    void set_network_wait(NetworkWait wait) { network_wait_ = std::move(wait); }

    // Runs to the end and returns the exit code (the game's own quit code if it quit).
    // The tree stays alive afterwards so a test can look at it.
    int run();

    // Why run() failed, for the caller to print; empty on success.
    const std::string& error() const { return error_; }
    SceneTree* tree() const { return tree_.get(); }
    Node* scene() const { return scene_; }
    int64_t frames_run() const { return frames_run_; }
    const std::vector<std::string>& screenshots_written() const { return screenshots_written_; }
    // With --frame-times: each frame's wall time so far, in milliseconds.
    const std::vector<double>& frame_times_ms() const { return frame_times_ms_; }
    // The renderer of the output once it is open (null before, or without one).
    const Renderer* renderer() const { return renderer_.get(); }

  private:
    bool start();
    bool load_settings();
    bool open_output();
    void add_services();
    void note_display_scale(int points_w);
    void run_frame(int64_t frame);
    void wait_for_network(int64_t frame);
    void pump_sdl_events();
    void apply_script(int64_t frame);
    void push_script_input(const InputScriptCommand& cmd);
    void draw_frame();
    void write_screenshots(int64_t frame);
    bool write_frame_times();
    double next_delta();
    int64_t last_frame_to_run() const;
    void shut_down();

    AppOptions options_;
    ProductNames product_;
    SceneFactory factory_;
    NetworkWait network_wait_;
    std::string error_;
    bool failed_output_ = false;

    Paths paths_;
    ProjectSettings settings_;
    std::vector<InputScriptCommand> script_;
    size_t script_cursor_ = 0;
    std::map<int64_t, std::vector<std::string>> screenshot_plan_;
    std::vector<std::string> screenshots_written_;
    std::map<int, Vector2> script_touch_positions_;

    bool sdl_started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* window_renderer_ = nullptr;
    bool vsync_ = false;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Clock> clock_;
    ManualClock* manual_clock_ = nullptr;
    int64_t last_clock_us_ = 0;
    std::unique_ptr<SceneTree> tree_;
    Node* scene_ = nullptr;
    Viewport* viewport_ = nullptr;
    InputRouter* router_ = nullptr;
    TextServer* text_server_ = nullptr;
    SdlInputTranslator translator_;
    Connection draw_connection_;
    bool draw_this_frame_ = false;
    int64_t frames_run_ = 0;
    std::vector<double> frame_times_ms_;
};

}  // namespace engine
