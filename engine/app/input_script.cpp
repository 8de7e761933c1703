/*
 * Turns the text of an input script into commands ordered by frame. Each line loses its comment
 * and outer blanks, then gives up a frame number, an event name and the arguments that event
 * needs. Parsing is all or nothing: the first bad line ends it with a numbered message and an
 * empty command list. The words are views into the caller's text, and whatever a command keeps is
 * copied out of it.
 */
#include "engine/app/input_script.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "engine/io/file_io.h"

namespace engine {

namespace {

using Kind = InputScriptCommand::Kind;

// Built on first use and then shared. The keys view string literals, so they stay valid, and a
// lookup needs no string copy.
const std::map<std::string_view, Kind>& kinds() {
    static const std::map<std::string_view, Kind> table{
        {"touch_down", Kind::TouchDown},
        {"touch_move", Kind::TouchMove},
        {"touch_up", Kind::TouchUp},
        {"key_down", Kind::KeyDown},
        {"key_up", Kind::KeyUp},
        {"text", Kind::Text},
        {"back", Kind::Back},
        {"background", Kind::Background},
        {"foreground", Kind::Foreground},
        {"screenshot", Kind::Screenshot},
        {"quit", Kind::Quit},
    };
    return table;
}

// Carriage return counts as a blank, so scripts with Windows line endings parse the same. Newline
// is absent because lines are already split.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The line without its comment: from a '#' that starts a word.
std::string_view strip_comment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // A '#' inside a word is kept: "text a#b" types a#b, while "text a #b" types only a.
        if (line[i] == '#' && (i == 0 || is_space(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && is_space(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Splits off the first word; `rest` keeps what follows, trimmed.
std::string_view next_word(std::string_view& rest) {
    // When nothing is left the word comes back empty, which the callers treat as a missing
    // argument.
    rest = trim(rest);
    size_t end = 0;
    while (end < rest.size() && !is_space(rest[end])) {
        ++end;
    }
    std::string_view word = rest.substr(0, end);
    rest = trim(rest.substr(end));
    return word;
}

template <class T>
bool parse_number(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // The whole word must be consumed, so "12x" fails even though from_chars reads 12 from it.
    // Overflow fails through ec.
    return !word.empty() && ec == std::errc{} && ptr == end;
}

// Fills the command's arguments from rest; returns an error message or empty.
std::string parse_args(InputScriptCommand& cmd, std::string_view rest) {
    switch (cmd.kind) {
        case Kind::TouchDown:
        case Kind::TouchMove:
        case Kind::TouchUp: {
            const std::string_view i = next_word(rest);
            const std::string_view x = next_word(rest);
            const std::string_view y = next_word(rest);
            double px = 0, py = 0;
            // The last test refuses extra words, so "touch_up 0 10 20 30" is an error rather than
            // a silently shortened command.
            if (!parse_number(i, cmd.index) || !parse_number(x, px) || !parse_number(y, py) ||
                !rest.empty()) {
                return "touch events want a finger index and X Y";
            }
            if (cmd.index < 0 || cmd.index > InputScriptCommand::MAX_TOUCH_INDEX) {
                return "finger index out of range 0..31";
            }
            // from_chars accepts "inf" and "nan" as doubles, so they have to be refused
            // separately.
            if (!std::isfinite(px) || !std::isfinite(py)) {
                return "coordinates must be finite numbers";
            }
            cmd.position = {px, py};
            return {};
        }
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const std::string_view name = next_word(rest);
            // Only a single word is accepted, so a key name containing a space is refused.
            if (name.empty() || !rest.empty()) {
                return "key events want one key name";
            }
            cmd.text = std::string(name);
            // SDL needs a terminated C string, which a view into the line is not; the copy in
            // cmd.text provides it.
            cmd.keycode = SDL_GetKeyFromName(cmd.text.c_str());
            if (cmd.keycode == SDLK_UNKNOWN) {
                return "unknown key name: " + cmd.text;
            }
            return {};
        }
        case Kind::Text:
        case Kind::Screenshot:
            if (rest.empty()) {
                return cmd.kind == Kind::Text ? "text wants the text to type"
                                              : "screenshot wants a path";
            }
            // The rest is taken whole, so blanks between words survive; only the outer ones were
            // trimmed.
            cmd.text = std::string(rest);
            return {};
        default:
            return rest.empty() ? std::string{} : "this event takes no arguments";
    }
}

}  // namespace

InputScriptParse parse_input_script(std::string_view text) {
    InputScriptParse result;
    int line_number = 0;
    size_t start = 0;
    // The comparison includes the end so that a last line without a newline, or an empty text,
    // still gets a pass. Moving start past the end then stops the loop.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view rest = trim(strip_comment(text.substr(start, end - start)));
        // Counted before blank lines are skipped, so error numbers match what an editor shows.
        ++line_number;
        start = end + 1;
        if (rest.empty()) {
            continue;
        }
        const auto fail = [&](const std::string& message) {
            result.error = "line " + std::to_string(line_number) + ": " + message;
            result.error_line = line_number;
            // Commands already parsed are dropped, so a caller can't run half a script; ok is
            // still false here.
            result.commands.clear();
            return result;
        };
        InputScriptCommand cmd;
        cmd.line = line_number;
        const std::string_view frame = next_word(rest);
        if (!parse_number(frame, cmd.frame) || cmd.frame < 0) {
            return fail("a line starts with a frame number of 0 or more");
        }
        const std::string_view kind = next_word(rest);
        auto it = kinds().find(kind);
        if (it == kinds().end()) {
            return fail(kind.empty() ? "missing event after the frame"
                                     : "unknown event: " + std::string(kind));
        }
        cmd.kind = it->second;
        if (std::string error = parse_args(cmd, rest); !error.empty()) {
            return fail(error);
        }
        result.commands.push_back(std::move(cmd));
    }
    // The sort must be stable: a touch_down and touch_up both on frame 5 have to stay in file
    // order, even when lines for earlier frames follow them.
    std::stable_sort(result.commands.begin(), result.commands.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    result.ok = true;
    return result;
}

InputScriptParse load_input_script(const std::string& path) {
    const ReadResult file = read_file(path);
    if (!file.ok) {
        InputScriptParse result;
        result.error = "cannot read script " + path + ": " + file.error;
        return result;
    }
    return parse_input_script(file.bytes);
}

}  // namespace engine
