/*
 * Covers what the game asks of the device it runs on: opening links, lifecycle signals, the safe
 * area, quitting and the clipboard. FakeDevice is used for the common rules, since it records
 * opened links and can be told to fail. DesktopDevice is used for behaviour that depends on SDL.
 * Some of its tests need the SDL video system and others need it absent, so they check or set up
 * that state first.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/desktop_device.h"
#include "tests/fixtures/fake_device.h"

namespace engine {
namespace {

using zenvar::test::FakeDevice;

TEST(Device, OpensOnlyWellFormedHttpsLinks) {
    struct Case {
        const char* url;
        const char* error;
    };
    // An empty error means that the link is accepted. The scheme answer wins when several rules
    // are broken: the file link has no host either, yet reports its scheme. An https link is
    // invalid with an empty host, a user part before the host, white space, or characters such as
    // $, quotes and backslashes.
    const Case cases[] = {
        {"https://zenvar.example/profile/abc?x=1#top", ""},
        {"HTTPS://zenvar.example", ""},
        {"https://zenvar.example:8443/", ""},
        {"http://zenvar.example", "url_scheme_not_allowed"},
        {"file:///etc/passwd", "url_scheme_not_allowed"},
        {"javascript:alert(1)", "url_scheme_not_allowed"},
        {"zenvar.example", "url_scheme_not_allowed"},
        {"", "url_scheme_not_allowed"},
        {"https://", "url_invalid"},
        {"https:///path", "url_invalid"},
        {"https://user@evil.example/", "url_invalid"},
        {"https://a.example/ b", "url_invalid"},
        {"https://a.example/\n", "url_invalid"},
        {"https://a.example/$(rm -rf ~)'", "url_invalid"},
        {"https://a.example/\\..", "url_invalid"},
    };
    for (const auto& c : cases) {
        FakeDevice device;
        const WriteResult result = device.open_url(c.url);
        EXPECT_EQ(result.error, c.error) << c.url;
        EXPECT_EQ(result.ok, std::string(c.error).empty()) << c.url;
        // A refused link must not reach the platform call at all, so the fake has recorded nothing
        // for it.
        EXPECT_EQ(device.opened_urls.size(), result.ok ? 1u : 0u) << c.url;
    }
    // Its 3018 characters are all allowed ones, so only the length can make it invalid.
    const std::string long_url = "https://a.example/" + std::string(3000, 'x');
    EXPECT_EQ(Device::check_url_to_open(long_url), "url_invalid");
}

TEST(Device, ReportsAPlatformThatCouldNotOpenTheLink) {
    FakeDevice device;
    // The link passes the check, so the error comes from the platform step and has its own code,
    // distinct from the two for refused links.
    device.set_open_url_succeeds(false);
    const WriteResult result = device.open_url("https://zenvar.example");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "open_url_failed");
}

TEST(Device, LifecycleSignalsFireOnlyOnRealChanges) {
    FakeDevice device;
    std::vector<std::string> events;
    device.went_to_background.connect([&] { events.push_back("background"); });
    device.came_to_foreground.connect([&] { events.push_back("foreground"); });
    device.focus_changed.connect(
        [&](bool focused) { events.push_back(focused ? "focus" : "blur"); });

    using Kind = InputEvent::LifecycleKind;
    device.notify_foreground();  // already in the foreground
    // A new device starts focused and in the foreground, so this is the first real change, while
    // the call before it changes nothing.
    device.apply_lifecycle(Kind::FocusOut);
    device.notify_background();
    device.apply_lifecycle(Kind::Background);  // SDL reports "will enter" and "did enter"
    device.apply_lifecycle(Kind::Foreground);
    device.notify_focus(true);
    device.apply_lifecycle(Kind::FocusIn);

    // Seven calls give four events. The notify calls and apply_lifecycle() work on the same state,
    // so a repeat is dropped whichever way it arrives: FocusIn after notify_focus(true) adds
    // nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"blur", "background", "foreground", "focus"}));
    EXPECT_FALSE(device.is_in_background());
    EXPECT_TRUE(device.has_focus());
}

TEST(Device, SafeAreaIsTheScreenLessItsInsets) {
    FakeDevice device;
    device.set_screen_size({1080.0, 2400.0});
    device.set_safe_area_insets({10.0, 100.0, 20.0, 50.0});
    // Insets are given as left, top, right, bottom. Width is 1080 - 10 - 20 = 1050 and height is
    // 2400 - 100 - 50 = 2250.
    EXPECT_EQ(device.safe_area(), Rect2(10.0, 100.0, 1050.0, 2250.0));

    // The side insets add up to 4000 px on a screen 1080 px wide; the width stops at zero and does
    // not turn negative.
    device.set_safe_area_insets({2000.0, 0.0, 2000.0, 0.0});
    EXPECT_EQ(device.safe_area().size.x, 0.0);
    // The large insets are still set, yet an empty screen gives a default rectangle, not one that
    // starts at x 2000.
    device.set_screen_size({0.0, 0.0});
    EXPECT_EQ(device.safe_area(), Rect2());
}

TEST(DesktopDevice, HasNoInsetsUnlessALayoutTestAsksForThem) {
    DesktopDevice device;
    const SafeAreaInsets none = device.safe_area_insets();
    EXPECT_EQ(none.left + none.top + none.right + none.bottom, 0.0);
    EXPECT_EQ(device.display_scale(), 1.0);

    // Stands in for a real display size, so that a phone layout can be tried on a desktop. The
    // height left between the insets is 2532 - 141 - 102 = 2289.
    device.set_screen_size_override(Vector2{1170.0, 2532.0});
    device.set_safe_area_insets({0.0, 141.0, 0.0, 102.0});
    device.set_display_scale(3.0);
    EXPECT_EQ(device.screen_size(), Vector2(1170.0, 2532.0));
    EXPECT_EQ(device.safe_area(), Rect2(0.0, 141.0, 1170.0, 2289.0));
    EXPECT_EQ(device.display_scale(), 3.0);
    device.vibrate(30);  // nothing to vibrate on a desktop, and nothing breaks
}

TEST(DesktopDevice, QuitGoesToTheShellsHandler) {
    std::vector<int> codes;
    // With a handler installed, quit() hands over the exit code and returns, so the test can go on
    // and look at it.
    DesktopDevice device([&](int code) { codes.push_back(code); });
    device.quit(3);
    EXPECT_EQ(codes, std::vector<int>{3});
}

TEST(DesktopDevice, RefusesNonHttpsLinksBeforeTheSystemSeesThem) {
    DesktopDevice device;
    EXPECT_EQ(device.open_url("file:///etc/passwd").error, "url_scheme_not_allowed");
    EXPECT_EQ(device.open_url("https://a.example/`x`").error, "url_invalid");
}

TEST(DesktopDevice, ClipboardRoundTripsThroughSdl) {
    // SDL's clipboard belongs to its video system, so without it this test would only see the text
    // kept for the run.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        // The inner block ends the device's life before the video system is shut down.
        DesktopDevice device;
        ASSERT_TRUE(device.set_clipboard_text("Zenvar 123 m \xED\x95\x9C"));
        EXPECT_EQ(device.clipboard_text(), "Zenvar 123 m \xED\x95\x9C");
    }
    // SDL counts starts and stops per subsystem, so this undoes just the start above. The headless
    // tests below skip themselves if video is still running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A headless run has no SDL video system and so no system clipboard: the text is kept for
// the run, and reading it back gives what was put there.
TEST(DesktopDevice, WithoutVideoTheClipboardIsKeptForTheRun) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "SDL video runs in this program";
    }
    DesktopDevice device;
    EXPECT_EQ(device.clipboard_text(), "");
    EXPECT_TRUE(device.set_clipboard_text("Zenvar record 1,234 m"));
    EXPECT_EQ(device.clipboard_text(), "Zenvar record 1,234 m");
    // An empty text is a normal value that replaces the old one, not a request to be ignored.
    EXPECT_TRUE(device.set_clipboard_text(""));
    EXPECT_EQ(device.clipboard_text(), "");
}

// Nor a browser: a headless run logs and keeps a link it is asked to open, and starts nothing.
TEST(DesktopDevice, WithoutVideoALinkIsKeptAndNotOpened) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "SDL video runs in this program";
    }
    DesktopDevice device;
    EXPECT_TRUE(device.open_url("https://zenvar.example/a").ok);
    // The link check comes before the headless path, so a refused link is not kept either, and the
    // list below holds one entry.
    EXPECT_EQ(device.open_url("http://zenvar.example/").error, "url_scheme_not_allowed");
    EXPECT_EQ(device.headless_opened_urls(), std::vector<std::string>{"https://zenvar.example/a"});
}

}  // namespace
}  // namespace engine
