/*
 * Checks Color's conversions to and from HTML notation and bytes, and its mixing operations,
 * without a renderer. Parsing and rounding run through tables of cases, and each failure message
 * prints the input that caused it. Computed channels are mostly compared approximately, while
 * bytes and strings must match exactly.
 */
#include "engine/render/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace engine {
namespace {

TEST(Color, ParsesEveryHtmlForm) {
    struct Case {
        const char* text;
        Color expected;
    };
    // The leading # is optional and digits may be of either case. Short forms double each digit,
    // so "f0f8" reads as ff, 00, ff, 88, and alpha is 1 when left out.
    const Case cases[] = {
        {"#ff0000", Color(1, 0, 0, 1)},
        {"00ff00", Color(0, 1, 0, 1)},
        {"#00F", Color(0, 0, 1, 1)},
        {"f0f8", Color(1, 0, 1, 0x88 / 255.0f)},
        {"#11223344", Color(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f)},
        {"#AbCdEf", Color(0xab / 255.0f, 0xcd / 255.0f, 0xef / 255.0f, 1)},
    };
    for (const Case& c : cases) {
        const std::optional<Color> parsed = Color::from_html(c.text);
        // ASSERT leaves the test here on a failed parse, so the next line never dereferences an
        // empty optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_TRUE(parsed->is_equal_approx(c.expected)) << c.text;
    }
}

// Channels to bytes: clamped, and rounded half away from zero at every half step.
TEST(Color, ChannelBytesRoundHalfStepsUp) {
    const float half = 0.5f / 255.0f;
    struct Case {
        float value;
        int byte;
    };
    // Two expectations are computed with lround because the float product with 255 may itself
    // round onto or off the half step.
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {-1.0f, 0},
        {0.0f, 0},
        {std::nextafter(half, 0.0f),
         static_cast<int>(std::lround(std::nextafter(half, 0.0f) * 255.0f))},
        {half, 1},
        {127.5f / 255.0f, static_cast<int>(std::lround(127.5f / 255.0f * 255.0f))},
        {254.49f / 255.0f, 254},
        {1.0f, 255},
        {7.0f, 255},
        {std::numeric_limits<float>::infinity(), 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color(c.value, 0, 0, 1).r8(), c.byte) << c.value;
    }
}

TEST(Color, RejectsInvalidNotation) {
    // "ff 000" and "red" have acceptable lengths, so only their non-hex characters rule them out.
    for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#gg0000",
                             "##ff0000", "ff 000", "red", "#ff00zz"}) {
        EXPECT_FALSE(Color::from_html(text).has_value()) << text;
        EXPECT_FALSE(Color::html_is_valid(text)) << text;
    }
}

TEST(Color, HtmlRoundTrip) {
    const Color c = Color::from_rgba8(0x12, 0xab, 0x00, 0x80);
    // Alpha is written by default, without a #, and a zero channel still takes two digits.
    EXPECT_EQ(c.to_html(), "12ab0080");
    EXPECT_EQ(c.to_html(false), "12ab00");
    EXPECT_EQ(Color::from_html(c.to_html()), c);
}

TEST(Color, LightenDarkenBlendOpacity) {
    const Color grey(0.5f, 0.5f, 0.5f, 0.6f);
    // Lightening covers half the distance to white: 0.5 + 0.5 * 0.5 = 0.75. Alpha stays at 0.6.
    EXPECT_TRUE(grey.lightened(0.5f).is_equal_approx(Color(0.75f, 0.75f, 0.75f, 0.6f)));
    EXPECT_TRUE(grey.darkened(0.5f).is_equal_approx(Color(0.25f, 0.25f, 0.25f, 0.6f)));
    EXPECT_TRUE(grey.with_alpha(1.0f).is_equal_approx(Color(0.5f, 0.5f, 0.5f, 1.0f)));
    // Opacity multiplies the existing alpha, 0.6 * 0.5 = 0.3, whereas with_alpha and the
    // constructor below replace it.
    EXPECT_TRUE(grey.at_opacity(0.5f).is_equal_approx(Color(0.5f, 0.5f, 0.5f, 0.3f)));
    EXPECT_TRUE(Color(grey, 0.1f).is_equal_approx(Color(0.5f, 0.5f, 0.5f, 0.1f)));

    // Opaque over anything is the top colour; half red over opaque blue mixes evenly.
    EXPECT_TRUE(Color::BLACK.blend(Color::WHITE).is_equal_approx(Color::WHITE));
    EXPECT_TRUE(
        Color(0, 0, 1, 1).blend(Color(1, 0, 0, 0.5f)).is_equal_approx(Color(0.5f, 0, 0.5f, 1)));
    // Over a transparent base the top colour keeps its own alpha.
    EXPECT_TRUE(
        Color::TRANSPARENT.blend(Color(1, 0, 0, 0.5f)).is_equal_approx(Color(1, 0, 0, 0.5f)));
    // The combined alpha is zero here, so dividing by it to recover the colour would give NaN.
    EXPECT_EQ(Color::TRANSPARENT.blend(Color::TRANSPARENT), Color::TRANSPARENT);
}

TEST(Color, BytesClampAndRound) {
    const Color c(-0.5f, 2.0f, 0.5f, 1.0f);
    EXPECT_EQ(c.r8(), 0);
    EXPECT_EQ(c.g8(), 255);
    // 0.5 * 255 = 127.5, which rounds up to 128.
    EXPECT_EQ(c.b8(), 128);
    EXPECT_EQ(Color::from_rgba8(10, 20, 30, 40).a8(), 40);
}

}  // namespace
}  // namespace engine
