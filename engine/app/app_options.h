#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/logical_view.h"

namespace engine {

// The command line of the program. With no flags it opens the window and plays on the real
// clock; --frames switches to a driven clock of exactly 1/60 s a frame.
struct AppOptions {
    struct Screenshot {
        int64_t frame = 0;
        std::string path;
    };
    struct Insets {
        double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    };

    static constexpr int DEFAULT_WIDTH = static_cast<int>(LOGICAL_WIDTH_PX);
    static constexpr int DEFAULT_HEIGHT = static_cast<int>(DEFAULT_LOGICAL_HEIGHT_PX);

    bool headless = false;
    std::optional<int64_t> frames;  // run this many frames, then exit 0
    std::string script_path;
    std::vector<Screenshot> screenshots;
    int width = DEFAULT_WIDTH;  // window or headless surface, in pixels
    int height = DEFAULT_HEIGHT;
    bool size_given = false;    // --size was passed: the window keeps exactly that size
    std::string user_data_dir;  // empty: the platform's default
    std::string settings_path;  // JSON object of project-setting overrides
    std::string data_dir;       // empty: the packaged data of this build
    // Draws every frame (headless too) and writes each frame's wall time in milliseconds,
    // the step and the drawing, one frame a line.
    std::string frame_times_path;
    std::optional<Insets> safe_area_insets;  // pretend the display has cut-outs
    // On a driven clock, each frame first waits (in real time) for the replies of requests in
    // flight, so a scripted walk against a real server sees them on the same frames every run.
    bool wait_network = false;
    bool show_help = false;

    // Whether time is driven (exactly one physics step a frame) rather than read from the OS.
    bool driven_clock() const { return frames.has_value() || headless; }
};

struct AppOptionsResult {
    bool ok = false;
    std::string error;
    AppOptions options;
};

// Parses the arguments after the program name. Values follow their flag as the next argument
// or after '=' ("--frames 120", "--frames=120"). Unknown flags and bad values are errors.
AppOptionsResult parse_app_options(const std::vector<std::string>& args);

// One paragraph per flag under a usage line naming the program, for --help and for usage
// errors.
std::string app_usage(std::string_view program_name);

}  // namespace engine
