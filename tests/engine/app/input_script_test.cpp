/*
 * Feeds literal scripts to parse_input_script and checks the commands that come back: kind, frame,
 * source line and the payload of the kind, which is a position, a keycode or a text. A good script
 * sets ok and yields commands sorted by frame. A bad line clears ok, leaves commands empty and is
 * named both in error_line and at the start of error. load_input_script is checked for a path that
 * cannot be opened.
 */
#include "engine/app/input_script.h"

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <string>

namespace engine {
namespace {

using Kind = InputScriptCommand::Kind;

TEST(InputScript, ParsesEveryEventWithCommentsAndBlankLines) {
    const InputScriptParse r = parse_input_script(
        "# a tap, a drag and some keys\n"
        "\n"
        "10 touch_down 0 360 640\n"
        "11 touch_move 0 360.5 600   # dragging up\n"
        "12 touch_up 0 360.5 600\n"
        "20 key_down Left\n"
        "21 key_up Left\n"
        "22 text Hello#1 world  # typed\n"
        "23 back\n"
        "24 background\r\n"
        "25 foreground\n"
        "26 screenshot shots/after tap.png\n"
        "30 quit");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.commands.size(), 11u);
    EXPECT_EQ(r.commands[0].kind, Kind::TouchDown);
    EXPECT_EQ(r.commands[0].frame, 10);
    EXPECT_EQ(r.commands[0].line, 3);
    EXPECT_EQ(r.commands[0].position, (Vector2{360, 640}));
    EXPECT_EQ(r.commands[1].kind, Kind::TouchMove);
    EXPECT_DOUBLE_EQ(r.commands[1].position.x, 360.5);
    EXPECT_EQ(r.commands[2].kind, Kind::TouchUp);
    EXPECT_EQ(r.commands[3].kind, Kind::KeyDown);
    EXPECT_EQ(r.commands[3].keycode, SDLK_LEFT);
    EXPECT_EQ(r.commands[4].kind, Kind::KeyUp);
    EXPECT_EQ(r.commands[5].kind, Kind::Text);
    EXPECT_EQ(r.commands[5].text, "Hello#1 world");  // a "#" inside a word is text
    EXPECT_EQ(r.commands[6].kind, Kind::Back);
    EXPECT_EQ(r.commands[7].kind, Kind::Background);
    EXPECT_EQ(r.commands[8].kind, Kind::Foreground);
    EXPECT_EQ(r.commands[9].kind, Kind::Screenshot);
    // The path runs to the end of the line, so the space stays part of it.
    EXPECT_EQ(r.commands[9].text, "shots/after tap.png");
    EXPECT_EQ(r.commands[10].kind, Kind::Quit);
}

// Frames 5, 2, 5, 2 must come out as 2, 2, 5, 5 with each down still ahead of its up. A sort that
// is not stable could release a key before it is pressed.
TEST(InputScript, CommandsAreOrderedByFrameKeepingFileOrderWithinAFrame) {
    const InputScriptParse r = parse_input_script(
        "5 touch_down 1 1 1\n"
        "2 key_down A\n"
        "5 touch_up 1 1 1\n"
        "2 key_up A\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.commands.size(), 4u);
    EXPECT_EQ(r.commands[0].kind, Kind::KeyDown);
    EXPECT_EQ(r.commands[1].kind, Kind::KeyUp);
    EXPECT_EQ(r.commands[2].kind, Kind::TouchDown);
    EXPECT_EQ(r.commands[3].kind, Kind::TouchUp);
}

TEST(InputScript, MalformedLinesReportTheirLineNumber) {
    const struct {
        const char* text;
        // Line expected in the report, counted from 1 with comments and blank lines included.
        int line;
    } cases[] = {
        {"touch_down 0 1 1", 1},
        {"1 touch_down 0 1 1\n-3 back", 2},
        {"# ok\n\n1 jump", 3},
        {"1", 1},
        {"1 touch_down 0 1", 1},
        {"1 touch_down 0 1 1 1", 1},
        {"1 touch_down x 1 1", 1},
        {"1 touch_down 32 1 1", 1},
        {"1 touch_move 0 inf 1", 1},
        {"1 key_down NoSuchKey", 1},
        {"1 key_down", 1},
        {"1 key_down Left Right", 1},
        {"1 text", 1},
        {"1 screenshot   # no path", 1},
        {"1 back now", 1},
        {"1 quit\n2 quit 0", 2},
        {"1.5 back", 1},
    };
    for (const auto& c : cases) {
        const InputScriptParse r = parse_input_script(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.error_line, c.line) << c.text;
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the message begins with this prefix.
        EXPECT_EQ(r.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << r.error;
        // One bad line discards the whole script, even the valid touch_down that precedes "-3
        // back".
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(InputScript, EmptyScriptIsFineAndAMissingFileIsAnError) {
    EXPECT_TRUE(parse_input_script("").ok);
    EXPECT_TRUE(parse_input_script("\n# nothing\n").ok);
    const InputScriptParse missing = load_input_script("/nonexistent/dir/script.txt");
    EXPECT_FALSE(missing.ok);
    // No line is to blame when the file cannot be read, hence 0; the message names the path
    // instead.
    EXPECT_EQ(missing.error_line, 0);
    EXPECT_NE(missing.error.find("/nonexistent/dir/script.txt"), std::string::npos);
}

}  // namespace
}  // namespace engine
