/*
 * Pins down how command-line arguments become options, by passing argument lists without the
 * program name to the parser and reading the result. A result is either ok with its options filled
 * in or not ok with an error text, so the tests check the flag before they trust the options. The
 * usage text is checked against the same set of flags.
 */
#include "engine/app/app_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Args = std::vector<std::string>;

TEST(AppOptions, NoFlagsPlaysInAWindowOnTheRealClock) {
    const AppOptionsResult r = parse_app_options({});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.options.headless);
    // Absent and not zero: a frame count of 0 is refused as an error further down.
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_FALSE(r.options.driven_clock());
    EXPECT_EQ(r.options.width, 720);
    EXPECT_EQ(r.options.height, 1280);
}

// Mixes "--name value" with "--name=value" in one call, so a flag that takes the wrong number of
// arguments would upset those after it.
TEST(AppOptions, EveryFlagInBothSpellings) {
    const AppOptionsResult r = parse_app_options(
        {"--headless", "--frames", "120", "--screenshot-at", "60:out.png",
         "--screenshot-at=0:C:/shots/first.png", "--script=in.txt", "--size", "1080x2400",
         "--user-data", "/tmp/u", "--settings=s.json", "--data-dir", "/opt/data",
         "--safe-area-insets", "0,88,0,34.5", "--wait-network", "--frame-times=times.txt"});
    ASSERT_TRUE(r.ok) << r.error;
    const AppOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    // The screenshot flag may be repeated. Requests keep the order given, here frame 60 before
    // frame 0, and are not sorted by frame.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].frame, 60);
    EXPECT_EQ(o.screenshots[0].path, "out.png");
    EXPECT_EQ(o.screenshots[1].frame, 0);
    EXPECT_EQ(o.screenshots[1].path, "C:/shots/first.png");  // only the first ':' splits
    EXPECT_EQ(o.script_path, "in.txt");
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 2400);
    EXPECT_EQ(o.user_data_dir, "/tmp/u");
    EXPECT_EQ(o.settings_path, "s.json");
    EXPECT_EQ(o.data_dir, "/opt/data");
    // The second of the four insets is the top and the fourth the bottom, so "0,88,0,34.5" gives
    // 88 and 34.5.
    ASSERT_TRUE(o.safe_area_insets.has_value());
    EXPECT_DOUBLE_EQ(o.safe_area_insets->top, 88.0);
    EXPECT_DOUBLE_EQ(o.safe_area_insets->bottom, 34.5);
    EXPECT_TRUE(o.wait_network);
    EXPECT_EQ(o.frame_times_path, "times.txt");
    EXPECT_TRUE(o.driven_clock());
}

// A frame count is enough to drive the clock; headless mode is not needed for it.
TEST(AppOptions, FramesAloneDrivesTheClockInAWindow) {
    const AppOptionsResult r = parse_app_options({"--frames=3"});
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.options.headless);
    EXPECT_TRUE(r.options.driven_clock());
}

TEST(AppOptions, BadArgumentsAreErrorsNamingTheFlag) {
    // Each row is one bad argument list and the text its error must contain. "12x" catches a
    // number parser that stops at the first bad character, and "nan" catches a range check that
    // only asks whether a value is below zero, since that comparison is false for it.
    const struct {
        Args args;
        const char* mentions;
    } cases[] = {
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--frames", "-5"}, "--frames"},
        {{"--screenshot-at", "60"}, "--screenshot-at"},
        {{"--screenshot-at", "x:out.png"}, "--screenshot-at"},
        {{"--screenshot-at", "60:"}, "--screenshot-at"},
        {{"--size", "720"}, "--size"},
        {{"--size", "0x100"}, "--size"},
        {{"--size", "720x1280x3"}, "--size"},
        {{"--size", "99999x100"}, "--size"},
        {{"--user-data="}, "--user-data"},
        {{"--safe-area-insets", "1,2,3"}, "--safe-area-insets"},
        {{"--safe-area-insets", "1,2,3,-4"}, "--safe-area-insets"},
        {{"--safe-area-insets", "1,2,3,nan"}, "--safe-area-insets"},
        {{"--fullscreen"}, "--fullscreen"},
        {{"out.png"}, "out.png"},
    };
    for (const auto& c : cases) {
        const AppOptionsResult r = parse_app_options(c.args);
        EXPECT_FALSE(r.ok) << c.args.front();
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

TEST(AppOptions, HelpIsAFlagAndUsageListsEveryOption) {
    EXPECT_TRUE(parse_app_options({"--help"}).options.show_help);
    // A new option should be added to this list as well, or its absence from the usage text goes
    // unnoticed.
    for (const char* flag :
         {"--headless", "--frames", "--script", "--screenshot-at", "--size", "--user-data",
          "--settings", "--data-dir", "--safe-area-insets", "--wait-network", "--frame-times"}) {
        EXPECT_NE(app_usage("game").find(flag), std::string_view::npos) << flag;
    }
}

}  // namespace
}  // namespace engine
