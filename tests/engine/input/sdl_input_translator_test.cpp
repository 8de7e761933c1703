/*
 * Feeds hand-built SDL events to the translator and checks the list of engine events that comes
 * back: empty when the input is dropped, two entries for a wheel turn. The translator remembers
 * finger indices and the background state between calls, so the order of calls within a test
 * matters. It uses the fixture's viewport to turn window positions into logical pixels. The last
 * test checks that scaling on its own, without any SDL event.
 */
#include "engine/input/sdl_input_translator.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/input/viewport.h"

namespace engine {
namespace {

// SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels. The default
// touch id stands for a real touch device; passing SDL_MOUSE_TOUCHID marks a touch that SDL made
// from a mouse.
SDL_Event finger(uint32_t type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Positions are in window points here, unlike the fractions used for fingers. A which of
// SDL_TOUCH_MOUSEID marks a click that SDL made from a touch.
SDL_Event mouse_button(uint32_t type, int x, int y, uint32_t which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = 1;
    return e;
}

// SDL sets repeat to a non-zero value on the key-downs it sends while a key is held.
SDL_Event key(uint32_t type, SDL_Keycode sym, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// Window events share one SDL type, so the actual change goes in the inner event field.
SDL_Event window_event(uint8_t what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class SdlInputTranslatorTest : public ::testing::Test {
  protected:
    // The translator keeps the viewport's address, so viewport has to be declared first: it is
    // then built before the translator and destroyed after it.
    SdlInputTranslatorTest() : translator(&viewport) {
        viewport.set_window_size({360, 640});  // half-size window: 2 logical px per point
    }
    Viewport viewport;
    SdlInputTranslator translator;
};

TEST_F(SdlInputTranslatorTest, FingersGetStableLowIndicesAndLogicalPositions) {
    // SDL ids are arbitrary numbers, while indices are handed out from 0 in order of touch. The
    // logical size is 720 by 1280, so the first finger lands at 0.5 * 720 = 360 and 0.25 * 1280 =
    // 320.
    auto down_a = translator.translate(finger(SDL_FINGERDOWN, 501, 0.5f, 0.25f));
    auto down_b = translator.translate(finger(SDL_FINGERDOWN, 777, 0.0f, 1.0f));
    ASSERT_EQ(down_a.size(), 1u);
    ASSERT_EQ(down_b.size(), 1u);
    EXPECT_EQ(down_a[0].type, InputEvent::Type::ScreenTouch);
    EXPECT_TRUE(down_a[0].pressed);
    EXPECT_EQ(down_a[0].index, 0);
    EXPECT_EQ(down_b[0].index, 1);
    EXPECT_DOUBLE_EQ(down_a[0].position.x, 360.0);
    EXPECT_DOUBLE_EQ(down_a[0].position.y, 320.0);

    auto move = translator.translate(finger(SDL_FINGERMOTION, 501, 0.75f, 0.25f));
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move[0].type, InputEvent::Type::ScreenDrag);
    EXPECT_EQ(move[0].index, 0);
    // The finger moved from 0.5 to 0.75 of the width: 0.25 * 720 = 180.
    EXPECT_DOUBLE_EQ(move[0].relative.x, 180.0);

    auto up = translator.translate(finger(SDL_FINGERUP, 501, 0.75f, 0.25f));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_FALSE(up[0].pressed);
    EXPECT_EQ(up[0].index, 0);
    // The freed index goes to the next finger; the other finger keeps its own.
    const auto reused = translator.translate(finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f));
    ASSERT_EQ(reused.size(), 1u);
    EXPECT_EQ(reused[0].index, 0);
    const auto other = translator.translate(finger(SDL_FINGERUP, 777, 0.1f, 0.1f));
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].index, 1);
    // A finger that never went down has no index, so its motion yields nothing.
    EXPECT_TRUE(translator.translate(finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f)).empty());
}

TEST_F(SdlInputTranslatorTest, SynthesisedMouseAndTouchAreDropped) {
    // SDL can report one physical input as both touch and mouse. Dropping the made-up copy keeps a
    // tap from arriving twice.
    EXPECT_TRUE(
        translator.translate(mouse_button(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID)).empty());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(translator.translate(motion).empty());
    // The same rule the other way round: a touch that SDL made from a mouse.
    EXPECT_TRUE(
        translator.translate(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)).empty());

    auto real = translator.translate(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 50));
    ASSERT_EQ(real.size(), 1u);
    EXPECT_EQ(real[0].type, InputEvent::Type::MouseButton);
    EXPECT_TRUE(real[0].is_press());
    // Two logical pixels per point turn (100, 50) into (200, 100).
    EXPECT_EQ(real[0].position, (Vector2{200, 100}));
}

TEST_F(SdlInputTranslatorTest, EscapeAndAndroidBackBecomeOneBackRequest) {
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        auto down = translator.translate(key(SDL_KEYDOWN, sym));
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].type, InputEvent::Type::Back);
        // Neither the repeat nor the key-up produces anything, so holding the key asks to go back
        // just once.
        EXPECT_TRUE(translator.translate(key(SDL_KEYDOWN, sym, 1)).empty());
        EXPECT_TRUE(translator.translate(key(SDL_KEYUP, sym)).empty());
    }
    // An ordinary key keeps its repeats, marked as echo.
    auto left = translator.translate(key(SDL_KEYDOWN, SDLK_LEFT, 1));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].keycode, SDLK_LEFT);
    EXPECT_TRUE(left[0].echo);
}

TEST_F(SdlInputTranslatorTest, TextAndImeComposition) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text field is a fixed array inside the event, so the copied string has to fit with its
    // terminator. Its UTF-8 bytes must come through unchanged.
    std::strcpy(text.text.text, "\xed\x95\x9c");  // a Hangul syllable
    auto t = translator.translate(text);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].type, InputEvent::Type::Text);
    EXPECT_EQ(t[0].text, "\xed\x95\x9c");

    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "ka");
    edit.edit.start = 1;
    edit.edit.length = 1;
    auto e = translator.translate(edit);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].type, InputEvent::Type::TextEditing);
    EXPECT_EQ(e[0].text, "ka");
    EXPECT_EQ(e[0].edit_start, 1);
}

TEST_F(SdlInputTranslatorTest, BackgroundChangesAreReportedOnce) {
    SDL_Event will{};
    will.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event did{};
    did.type = SDL_APP_DIDENTERBACKGROUND;
    SDL_Event fore{};
    fore.type = SDL_APP_DIDENTERFOREGROUND;

    // The first of the background events is the one reported. The later one and the minimise find
    // the app already in the background and add nothing.
    auto first = translator.translate(will);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].lifecycle, InputEvent::LifecycleKind::Background);
    EXPECT_TRUE(translator.translate(did).empty());
    EXPECT_TRUE(translator.translate(window_event(SDL_WINDOWEVENT_MINIMIZED)).empty());
    auto back = translator.translate(fore);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].lifecycle, InputEvent::LifecycleKind::Foreground);
    EXPECT_TRUE(translator.translate(window_event(SDL_WINDOWEVENT_RESTORED)).empty());

    // Losing focus is a kind of its own and is reported while the app is in the foreground.
    auto focus = translator.translate(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].lifecycle, InputEvent::LifecycleKind::FocusOut);
}

TEST_F(SdlInputTranslatorTest, WheelBecomesAPressAndReleasePair) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Both amounts are set alike, so the result is the same whichever one is read. The sign picks
    // the button and the size becomes the factor: -2 gives WheelDown with 2.0.
    wheel.wheel.y = -2;
    wheel.wheel.preciseY = -2.0f;
    auto out = translator.translate(wheel);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].button, InputEvent::MouseButtonIndex::WheelDown);
    EXPECT_TRUE(out[0].pressed);
    EXPECT_FALSE(out[1].pressed);
    EXPECT_DOUBLE_EQ(out[0].factor, 2.0);
}

TEST(Viewport, LogicalWidthIsFixedAndHeightFollowsTheAspect) {
    Viewport viewport;
    int changes = 0;
    viewport.size_changed.connect([&] { ++changes; });
    // This is the logical size before any window size is set.
    EXPECT_EQ(viewport.size(), (Vector2{720, 1280}));
    viewport.set_window_size({1080, 1920});
    EXPECT_EQ(changes, 0);  // same aspect, same logical size
    // The height follows as 2400 * 720 / 1080 = 1600, which differs from 1280 and so fires the
    // signal once.
    viewport.set_window_size({1080, 2400});
    EXPECT_EQ(viewport.size(), (Vector2{720, 1600}));
    EXPECT_EQ(changes, 1);
    // The scale is 720 / 1080, or two thirds: 540 becomes 360 and 1200 becomes 800. The next line
    // goes back the other way.
    EXPECT_EQ(viewport.window_to_logical({540, 1200}), (Vector2{360, 800}));
    EXPECT_EQ(viewport.logical_to_window({360, 800}), (Vector2{540, 1200}));
    viewport.set_window_size({0, 0});  // minimised: ignored
    EXPECT_EQ(viewport.size(), (Vector2{720, 1600}));
    EXPECT_EQ(changes, 1);
    // A square window gives a logical height equal to the fixed width of 720.
    EXPECT_DOUBLE_EQ(Viewport::logical_height_for({1000, 1000}), 720.0);
}

}  // namespace
}  // namespace engine
