/*
 * Pins how colours and effect tiers are read from a JSON loadout and how colours are lightened,
 * darkened or given an opacity. The hex helpers are checked against the HTML parser, and the
 * reading tests then use them to state expected colours. A colour that can't be read gives the
 * caller's fallback, while an unreadable tier gives 0.
 */
#include "src/cosmetics/cosmetic_color.h"

#include <gtest/gtest.h>

#include "src/cosmetics/cosmetic_loadout.h"

namespace zenvar {
namespace {

using engine::Color;
using engine::Json;

// Differs from the expected colour of every readable case below, so a fallback taken by mistake
// shows up.
const Color FALLBACK = rgb_hex(0x7ee9ff);

TEST(CosmeticColor, HexLiteralsMatchHtmlText) {
    EXPECT_EQ(rgb_hex(0x7ee9ff), Color::from_html("#7EE9FF").value());
    EXPECT_EQ(rgba_hex(0x7352f200), Color::from_html("#7352F200").value());
    EXPECT_EQ(rgb_hex(0xffbf40, 0.28f), Color(Color::from_html("ffbf40").value(), 0.28f));
}

TEST(CosmeticColor, ReadsValidNotationAndFallsBackOnAnythingElse) {
    struct Case {
        const char* name;
        Json value;
        Color expected;
    };
    // Short notation doubles each digit: f808 becomes ff 88 00 88, the last pair being the alpha.
    // The number 16744448 equals 0xff8000, yet it falls back, because only text counts as a
    // colour.
    const Case cases[] = {
        {"six digits with #", "#FF8000", rgb_hex(0xff8000)},
        {"six digits without #", "ff8000", rgb_hex(0xff8000)},
        {"three digits", "#f80", rgb_hex(0xff8800)},
        {"four digits, alpha last", "f808", rgba_hex(0xff880088)},
        {"eight digits, alpha last", "#7DE8FFB8", rgba_hex(0x7de8ffb8)},
        {"lower and upper case", "#aBcDeF", rgb_hex(0xabcdef)},
        {"colour name", "red", FALLBACK},
        {"empty text", "", FALLBACK},
        {"only #", "#", FALLBACK},
        {"five digits", "#12345", FALLBACK},
        {"seven digits", "1234567", FALLBACK},
        {"non-hex digit", "#ff00zz", FALLBACK},
        {"spaces", " ff8000", FALLBACK},
        {"double #", "##ff8000", FALLBACK},
        {"number", 16744448, FALLBACK},
        {"bool", true, FALLBACK},
        {"null", nullptr, FALLBACK},
        {"array", Json::array({"#ff8000"}), FALLBACK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cosmetic_color(c.value, FALLBACK), c.expected) << c.name;
        // The lookup by key has to agree with the direct reader on the same value.
        const Json loadout = {{"bodyColor", c.value}};
        EXPECT_EQ(read_cosmetic_color(loadout, "bodyColor", FALLBACK), c.expected) << c.name;
    }
}

TEST(CosmeticColor, EachKeyTakesItsOwnFallback) {
    const Json loadout = {{"bodyColor", "blue"}, {"accentColor", "#123"}};
    const Color body_fallback = rgb_hex(0x7ee9ff);
    const Color accent_fallback = rgb_hex(0xfff0a1);
    const Color crown_fallback = rgb_hex(0xdcebff);
    EXPECT_EQ(read_cosmetic_color(loadout, "bodyColor", body_fallback), body_fallback);
    EXPECT_EQ(read_cosmetic_color(loadout, "accentColor", accent_fallback), rgb_hex(0x112233));
    EXPECT_EQ(read_cosmetic_color(loadout, "crownColor", crown_fallback), crown_fallback);
    EXPECT_EQ(read_cosmetic_color(Json("not an object"), "bodyColor", body_fallback),
              body_fallback);
}

TEST(CosmeticColor, LightenDarkenKeepAlphaOpacityReplacesIt) {
    const Color c(0.2f, 0.6f, 1.0f, 0.5f);
    // Lightening moves each channel that share of the way to 1 (0.2 + 0.8 * 0.25 = 0.4), while
    // darkening scales it down (0.2 * 0.75 = 0.15).
    EXPECT_TRUE(lighten(c, 0.25f).is_equal_approx(Color(0.4f, 0.7f, 1.0f, 0.5f), 1e-6f));
    EXPECT_TRUE(darken(c, 0.25f).is_equal_approx(Color(0.15f, 0.45f, 0.75f, 0.5f), 1e-6f));
    EXPECT_EQ(lighten(c, 0.0f), c);
    EXPECT_TRUE(lighten(c, 1.0f).is_equal_approx(Color(1, 1, 1, 0.5f), 1e-6f));
    EXPECT_TRUE(darken(c, 1.0f).is_equal_approx(Color(0, 0, 0, 0.5f), 1e-6f));
    // A transparent colour "at" 80 % shows at 80 %, not at 0.
    EXPECT_EQ(at_opacity(rgba_hex(0x7352f200), 0.8f), rgb_hex(0x7352f2, 0.8f));
}

TEST(CosmeticLoadout, FxTierIsAWholeNumberClampedToRange) {
    struct Case {
        Json value;
        int expected;
    };
    // Fractions are cut, so 2.9 gives 2. Text and booleans count as 0 and aren't converted. 1e300
    // doesn't fit an int, so it has to be clamped before the conversion, which would otherwise be
    // undefined.
    const Case cases[] = {
        {0, 0},    {1, 1},   {3, 3},    {7, 3},       {-1, 0},    {2.9, 2},
        {-0.5, 0}, {"2", 0}, {true, 0}, {nullptr, 0}, {1e300, 3}, {-1e300, 0},
    };
    for (const Case& c : cases) {
        const Json loadout = {{"skinFxTier", c.value}};
        EXPECT_EQ(read_fx_tier(loadout, "skinFxTier"), c.expected) << c.value.dump();
    }
    EXPECT_EQ(read_fx_tier(Json::object(), "skinFxTier"), 0);
}

}  // namespace
}  // namespace zenvar
