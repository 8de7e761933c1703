/*
 * Fixes the exact output of the text helpers: counting and cutting UTF-8, trimming, ASCII case,
 * number formatting and the small placeholder formatter. Odd inputs such as stray UTF-8 bytes,
 * NaN, numbers too large for an integer and unfinished directives must still give defined text.
 * The formatter and the placeholder list belong together, since text_placeholders() should report
 * just what format_text() would fill.
 */
#include "engine/core/strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(StringsTest, Utf8LengthAndPrefixCountCodePoints) {
    // The code points take 1, 2, 3, 4 and 1 bytes, eleven in all, so a count of bytes or a cut
    // inside a character would fail.
    const std::string mixed = "a\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80z";  // a é 한 😀 z
    EXPECT_EQ(utf8_length(""), 0u);
    EXPECT_EQ(utf8_length(mixed), 5u);
    EXPECT_EQ(utf8_prefix(mixed, 0), "");
    EXPECT_EQ(utf8_prefix(mixed, 2), "a\xC3\xA9");
    EXPECT_EQ(utf8_prefix(mixed, 4), "a\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8_prefix(mixed, 5), mixed);
    EXPECT_EQ(utf8_prefix(mixed, 99), mixed);
    // A stray continuation byte never splits off on its own.
    EXPECT_EQ(utf8_prefix("\x80\x80x", 1), "\x80\x80x");
}

TEST(StringsTest, StripEdgesRemovesSpacesAndLineBreaksOnly) {
    EXPECT_EQ(strip_edges(" \t\r\n hello world \n\r\t "), "hello world");
    EXPECT_EQ(strip_edges("\n\n"), "");
    EXPECT_EQ(strip_edges("a\nb"), "a\nb");
    EXPECT_EQ(strip_edges("\xC2\xA0x"), "\xC2\xA0x");  // non-ASCII space is content
}

TEST(StringsTest, AsciiCaseLeavesOtherBytesAlone) {
    // The two bytes of é must pass through untouched. Changing either would make another character
    // or broken UTF-8.
    EXPECT_EQ(to_upper_ascii("kr-\xC3\xA9z"), "KR-\xC3\xA9Z");
    EXPECT_EQ(to_lower_ascii("HTTP://X.Y/\xC3\x89"), "http://x.y/\xC3\x89");
}

TEST(StringsTest, RealsReadBackAsReals) {
    // Whole numbers keep ".0" so that the text does not read back as an integer. Exponent form, as
    // in 1e+21, goes without it.
    EXPECT_EQ(format_real(3.0), "3.0");
    EXPECT_EQ(format_real(-0.0), "-0.0");
    EXPECT_EQ(format_real(0.1), "0.1");
    EXPECT_EQ(format_real(100000.0), "100000.0");
    EXPECT_EQ(format_real(1e21), "1e+21");
    EXPECT_EQ(format_real(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(format_real(std::nan("")), "nan");
}

TEST(StringsTest, FixedRoundsHalfAwayFromZeroOnTheDecimalDigits) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
    // 1.00. The expected 1.01 comes from rounding the decimal digits. A carry may lengthen the
    // number, as in 9.995 to 10.00. A result of zero loses its minus sign, as with -0.001 at two
    // places, although format_real() keeps the sign of -0.0.
    const Case cases[] = {
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {0.125, 2, "0.13"},
        {1.005, 2, "1.01"},
        {2.675, 2, "2.68"},
        {0.15, 1, "0.2"},
        {-0.15, 1, "-0.2"},
        {1.25, 1, "1.3"},
        {1.24999, 1, "1.2"},
        {9.995, 2, "10.00"},
        {99.5, 0, "100"},
        {0.0, 2, "0.00"},
        {-0.0, 1, "0.0"},
        {-0.001, 2, "0.00"},
        {0.004, 2, "0.00"},
        {0.005, 2, "0.01"},
        {0.0005, 0, "0"},
        {123.456, 1, "123.5"},
        {1e-7, 3, "0.000"},
        {5e-7, 6, "0.000001"},
        {12.0, 3, "12.000"},
        {1e21, 1, "1000000000000000000000.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_fixed(c.value, c.decimals), c.text)
            << c.value << " at " << c.decimals << " places";
    }
}

TEST(StringsTest, FormatFillsEveryPlaceholderKindInOrder) {
    const std::vector<FormatValue> values = {std::string("Mina"), int64_t{7}, int64_t{3}, 12.345,
                                             0.5};
    // 12.345 becomes 12.35 and 0.5 becomes 1, by the same half-away rounding as format_fixed();
    // printf would usually print 0 for the latter. The closing %% gives one percent sign and takes
    // no value.
    EXPECT_EQ(format_text("%s climbed %d floors (%+d) in %.2f s, %0.0f%%", values),
              "Mina climbed 7 floors (+3) in 12.35 s, 1%");
}

TEST(StringsTest, FormatConvertsBetweenValueKinds) {
    struct Case {
        const char* pattern;
        FormatValue value;
        const char* text;
    };
    // A value of the wrong kind is converted, not rejected. For %d, reals are cut toward zero, NaN
    // becomes 0 and 1e300 is held at the largest int64_t. A string is copied as it is, even under
    // %d or %.1f.
    const Case cases[] = {
        {"%s", int64_t{-42}, "-42"},
        {"%s", 2.0, "2.0"},
        {"%d", 7.9, "7"},
        {"%d", -7.9, "-7"},
        {"%d", std::nan(""), "0"},
        {"%d", 1e300, "9223372036854775807"},
        {"%+d", int64_t{0}, "+0"},
        {"%+d", int64_t{-5}, "-5"},
        {"%+d", 4.2, "+4"},
        {"%d", std::string("x"), "x"},
        {"%.2f", int64_t{3}, "3.00"},
        {"%.0f", int64_t{-3}, "-3"},
        {"%.1f", std::string("n/a"), "n/a"},
        {"%.12f", 0.1, "0.100000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_text(c.pattern, {c.value}), c.text) << c.pattern;
    }
}

TEST(StringsTest, FormatIsSafeWithTooFewTooManyAndHostileValues) {
    // Too few values: the rest stay as written.
    EXPECT_EQ(format_text("%s and %d and %.2f", {std::string("one")}), "one and %d and %.2f");
    EXPECT_EQ(format_text("%s %s", {}), "%s %s");
    // Too many: extras are ignored.
    EXPECT_EQ(format_text("[%d]", {int64_t{1}, int64_t{2}, std::string("z")}), "[1]");
    // A value holding placeholders or printf directives is copied, never scanned.
    EXPECT_EQ(format_text("%s/%s", {std::string("%s%d%n%%"), std::string("b")}), "%s%d%n%%/b");
    // A lone percent sign at the end of the pattern is plain text.
    EXPECT_EQ(format_text("100%", {int64_t{1}}), "100%");
    // %% never consumes a value, even when values run out.
    EXPECT_EQ(format_text("%%%d%%", {int64_t{5}}), "%5%");
    // The scan goes from left to right: "%%" is taken first and gives "%", which leaves an
    // ordinary "d" and the value 5 unused.
    EXPECT_EQ(format_text("%%d", {int64_t{5}}), "%d");
}

TEST(StringsTest, FormatCopiesUnknownDirectivesUnchanged) {
    const std::vector<FormatValue> one = {int64_t{9}};
    // The first six directives are not supported forms and must not use up the only value, so 9 is
    // still there for the final %d. Three digits of precision are too many, while the two in %.12f
    // are accepted.
    EXPECT_EQ(format_text("%x %n %f %5d %.f %.123f %d", one), "%x %n %f %5d %.f %.123f 9");
    // These patterns stop in the middle of a directive. The scan must end with the text and copy
    // what it has read so far.
    EXPECT_EQ(format_text("%.", one), "%.");
    EXPECT_EQ(format_text("%0.", one), "%0.");
    EXPECT_EQ(format_text("%+", one), "%+");
}

TEST(StringsTest, PlaceholdersListsWhatFormatWouldFill) {
    // "%x" and "%.123f" are left out because the formatter would not fill them. "%%d" is an
    // escaped percent sign followed by the letter d.
    const std::vector<std::string> found =
        text_placeholders("%s of %d (%+d) %0.2f%% %.1f %x %%d %.123f 100%");
    EXPECT_EQ(found, (std::vector<std::string>{"%s", "%d", "%+d", "%0.2f", "%.1f"}));
    EXPECT_TRUE(text_placeholders("no values, 50%% off").empty());
}

}  // namespace
}  // namespace engine
