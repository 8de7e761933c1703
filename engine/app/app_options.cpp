/*
 * Turns command-line arguments into an AppOptions value and provides the matching help text. Flags
 * without a value are handled directly in parse_app_options, while the others are looked up in a
 * table that maps each name to a setter. A setter checks the text first, changes the options only
 * when it is valid, and reports a problem as a non-empty message. The first message ends the
 * parse, so ok is true only when the whole list was accepted.
 */
#include "engine/app/app_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace engine {

namespace {

// The error text in set_size spells this limit out as a literal, so change the two together.
constexpr int MAX_SURFACE_PX = 16384;

// Accepts the text only if the number uses all of it: "12" gives 12, but "12a", " 12", "+12" and
// an empty text give nothing. A value too large for 64 bits is refused through ec. Negative
// numbers pass, so callers check the range themselves.
std::optional<int64_t> parse_int(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Same whole-text rule as parse_int. from_chars also reads words such as "inf" and "nan", which
// isfinite then refuses.
std::optional<double> parse_double(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Keeps empty pieces, so callers can trust the count: "1,,2" gives three parts and an empty text
// gives one. The parts are views into the text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// Returns an error message, empty on success.
using Setter = std::function<std::string(AppOptions&, std::string_view)>;

std::string set_frames(AppOptions& o, std::string_view v) {
    const auto n = parse_int(v);
    if (!n || *n < 1) {
        return "--frames wants a whole number of frames of at least 1";
    }
    o.frames = *n;
    return {};
}

// Splits at the first colon, so the path may contain more of them: "0:C:/a.png" is frame 0 and
// path "C:/a.png". Repeating the flag adds another picture, where the other flags overwrite the
// earlier value.
std::string add_screenshot(AppOptions& o, std::string_view v) {
    const size_t colon = v.find(':');
    const auto frame =
        colon == std::string_view::npos ? std::nullopt : parse_int(v.substr(0, colon));
    // With no colon, frame is empty and the test stops there, before colon + 1 is computed from
    // npos. The last part refuses an empty path, as in "5:".
    if (!frame || *frame < 0 || colon + 1 >= v.size()) {
        return "--screenshot-at wants FRAME:PATH with a frame of 0 or more";
    }
    o.screenshots.push_back({*frame, std::string(v.substr(colon + 1))});
    return {};
}

// Needs exactly two parts, so "720" and "720x1280x2" both fail. The range is checked on the 64-bit
// values, which keeps the casts to int below from losing anything.
std::string set_size(AppOptions& o, std::string_view v) {
    const auto parts = split(v, 'x');
    const auto w = parts.size() == 2 ? parse_int(parts[0]) : std::nullopt;
    const auto h = parts.size() == 2 ? parse_int(parts[1]) : std::nullopt;
    if (!w || !h || *w < 1 || *h < 1 || *w > MAX_SURFACE_PX || *h > MAX_SURFACE_PX) {
        return "--size wants WIDTHxHEIGHT in pixels, each 1 to 16384";
    }
    o.width = static_cast<int>(*w);
    o.height = static_cast<int>(*h);
    o.size_given = true;
    return {};
}

std::string set_insets(AppOptions& o, std::string_view v) {
    const auto parts = split(v, ',');
    if (parts.size() != 4) {
        return "--safe-area-insets wants LEFT,TOP,RIGHT,BOTTOM in pixels";
    }
    // Collected here first, so a bad fourth number leaves the options without a half-filled set of
    // insets.
    double values[4];
    for (size_t i = 0; i < 4; ++i) {
        const auto d = parse_double(parts[i]);
        if (!d || *d < 0.0) {
            return "--safe-area-insets wants four numbers of 0 or more";
        }
        values[i] = *d;
    }
    o.safe_area_insets = AppOptions::Insets{values[0], values[1], values[2], values[3]};
    return {};
}

// Builds a setter for any plain text option from a pointer to its member. The flag name is
// captured only for the message about an empty value, such as "--script=".
Setter set_string(std::string AppOptions::*field, std::string flag) {
    return [field, flag](AppOptions& o, std::string_view v) -> std::string {
        if (v.empty()) {
            return flag + " wants a value";
        }
        o.*field = std::string(v);
        return {};
    };
}

// Built once, on the first call. The transparent std::less<> lets find take a string_view without
// making a std::string for each lookup. A new flag needs an entry here and a line in app_usage.
const std::map<std::string, Setter, std::less<>>& valued_flags() {
    static const std::map<std::string, Setter, std::less<>> flags{
        {"--frames", set_frames},
        {"--script", set_string(&AppOptions::script_path, "--script")},
        {"--screenshot-at", add_screenshot},
        {"--size", set_size},
        {"--user-data", set_string(&AppOptions::user_data_dir, "--user-data")},
        {"--settings", set_string(&AppOptions::settings_path, "--settings")},
        {"--data-dir", set_string(&AppOptions::data_dir, "--data-dir")},
        {"--safe-area-insets", set_insets},
        {"--frame-times", set_string(&AppOptions::frame_times_path, "--frame-times")},
    };
    return flags;
}

}  // namespace

AppOptionsResult parse_app_options(const std::vector<std::string>& args) {
    AppOptionsResult result;
    AppOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--headless") {
            o.headless = true;
            continue;
        }
        if (arg == "--wait-network") {
            o.wait_network = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            o.show_help = true;
            continue;
        }
        // Only the first '=' separates, so "--settings=a=b" has the value "a=b". A switch given a
        // value, such as "--headless=1", missed the exact comparisons above and ends as an unknown
        // option.
        const size_t eq = arg.find('=');
        const std::string_view flag = arg.substr(0, eq);
        auto it = valued_flags().find(flag);
        if (it == valued_flags().end()) {
            result.error = "unknown option: " + std::string(arg);
            return result;
        }
        std::string_view value;
        if (eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken as it stands, even if it starts with dashes, and
            // advancing i keeps it from being read as a flag.
            value = args[++i];
        } else {
            result.error = std::string(flag) + " wants a value";
            return result;
        }
        if (std::string error = it->second(o, value); !error.empty()) {
            result.error = std::move(error);
            return result;
        }
    }
    result.ok = true;
    return result;
}

std::string app_usage(std::string_view program_name) {
    return "usage: " + std::string(program_name) +
           " [options]\n"
           "  --headless                 no window: software rendering, silent audio\n"
           "  --frames N                 run N frames of exactly 1/60 s, then exit 0\n"
           "  --script FILE              timed input, one 'FRAME EVENT ARGS' a line\n"
           "  --screenshot-at FRAME:PATH write that frame as PNG (repeatable)\n"
           "  --size WxH                 window or headless surface size (720x1280)\n"
           "  --user-data DIR            folder for records, preferences and caches\n"
           "  --settings FILE            JSON object of project-setting overrides\n"
           "  --data-dir DIR             packaged data folder\n"
           "  --safe-area-insets L,T,R,B pretend the display has cut-outs (pixels)\n"
           "  --frame-times FILE         draw every frame (headless too) and write each frame's\n"
           "                             wall time in ms, one a line\n"
           "  --wait-network             driven clock: each frame first waits for the replies\n"
           "                             of requests in flight (repeatable scripted walks)\n";
}

}  // namespace engine
