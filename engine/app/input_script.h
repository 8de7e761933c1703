#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Timed input for headless runs, one command a line: "FRAME EVENT ARGS".
//   touch_down I X Y | touch_move I X Y | touch_up I X Y   (logical viewport pixels)
//   key_down NAME | key_up NAME                             (SDL key names: Left, A, Return)
//   text UTF8 | back | background | foreground | screenshot PATH | quit
// A '#' at the start of a word starts a comment; blank lines are skipped. The text of `text`
// and the path of `screenshot` run to the end of the line (or to a comment).
struct InputScriptCommand {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        KeyDown,
        KeyUp,
        Text,
        Back,
        Background,
        Foreground,
        Screenshot,
        Quit,
    };
    static constexpr int MAX_TOUCH_INDEX = 31;

    int64_t frame = 0;
    Kind kind = Kind::Quit;
    int index = 0;
    Vector2 position;
    int32_t keycode = 0;
    std::string text;  // the typed text, the key name, or the screenshot path
    int line = 0;
};

struct InputScriptParse {
    bool ok = false;
    std::string error;  // "line N: what is wrong"
    int error_line = 0;
    // In frame order; commands of one frame keep their order in the file.
    std::vector<InputScriptCommand> commands;
};

InputScriptParse parse_input_script(std::string_view text);
// Reads and parses a file; an unreadable file is an error with line 0.
InputScriptParse load_input_script(const std::string& path);

}  // namespace engine
