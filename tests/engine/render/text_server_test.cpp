/*
 * Runs TextServer against the packaged fonts and checks that measuring, shaping, wrapping and
 * drawing agree with each other. The fixture loads a server for a test, and the test then either
 * asks it for numbers and lines or hands it to a Canvas, renders that and counts pixels. The
 * chosen language and the open font files are state inside the server, so the order of
 * set_language and the calls after it matters. The last two tests build their own servers on
 * folders with absent or damaged fonts.
 */
#include "engine/render/text_server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/canvas.h"
#include "render_test_support.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

using test::render_canvas;

// GoogleTest constructs a new fixture object for each test, so a language set or a font opened in
// one test does not carry over into the next.
class TextServerTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a server
    // whose fonts failed to load.
    void SetUp() override { ASSERT_TRUE(text.load().ok) << text.load().error; }

    // Counts pixels of `image` in the rectangle that are brighter than the background.
    static int lit_pixels(const Texture& image, int x0, int y0, int x1, int y1) {
        int count = 0;
        // The rectangle is half-open: x1 and y1 are not read. Only the green channel is compared,
        // so text to be counted needs a green above 0.5, while grey 0.2 frames and the blue
        // outline used below stay uncounted.
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                count += image.get_pixel(x, y).g > 0.5f ? 1 : 0;
        }
        return count;
    }

    TextServer text{TextServer::default_fonts_dir()};
};

struct LanguageSample {
    const char* language;
    const char* text;
};

// DrawsAllSixLanguages draws one line per entry and then checks a fixed number of bands, so adding
// a sample here means changing its loop bound too.
const LanguageSample SAMPLES[] = {
    {"en", "Climb the tower! Best: 1,234 m"},
    {"ko", "탑을 오르세요! 최고 기록: 1,234 m"},
    {"ja", "タワーを登ろう！ベスト記録：1,234 m"},
    {"es", "¡Sube la torre! Mejor: 1.234 m — ñ á é í ó ú ü ¿?"},
    {"pt_BR", "Suba a torre! Melhor: 1.234 m — ção ã õ ê ç à"},
    {"zh_CN", "攀登高塔！最佳纪录：1,234 米"},
};

TEST_F(TextServerTest, EveryLanguageAndSymbolHasGlyphs) {
    for (const LanguageSample& sample : SAMPLES) {
        // Which faces are searched depends on the language, so it has to be set before the counts
        // are taken.
        text.set_language(sample.language);
        EXPECT_EQ(text.count_missing_glyphs(sample.text), 0u) << sample.language;
        EXPECT_EQ(text.count_missing_glyphs(sample.text, true), 0u) << sample.language;
    }
    // Symbols come from the fallback font where the first one lacks them.
    const char* symbols = "✓ ♛ ▲ • → ← · — × … ★ ♪";
    // The loop leaves the server in its last language, zh_CN, so the symbols are looked up with
    // that language's faces.
    EXPECT_EQ(text.count_missing_glyphs(symbols), 0u);
    EXPECT_EQ(text.count_missing_glyphs(symbols, true), 0u);
    // A private-use character no font has, and a malformed byte, are counted.
    EXPECT_EQ(text.count_missing_glyphs("a\xF4\x8F\xBF\xBD"
                                        "b"),
              1u);
    // The literal is split because a hex escape takes as many hex digits as follow: written in one
    // piece, the b would be read as part of \xFF. The same goes for the split above, whose four
    // bytes encode U+10FFFD.
    EXPECT_EQ(text.count_missing_glyphs("a\xFF"
                                        "b"),
              1u);
}

TEST_F(TextServerTest, DrawsAllSixLanguages) {
    Canvas canvas(&text);
    TextStyle style;
    style.size = 30;
    style.color = Color(0.2f, 1.0f, 0.4f);
    const double line = text.line_height(style.size);
    // Each language draws with its own face selection: draw one line per language.
    std::vector<std::unique_ptr<Canvas>> lines;
    double y = 10;
    for (const LanguageSample& sample : SAMPLES) {
        // The language changes between calls on one canvas, while the rendering happens once after
        // the loop. The lines must therefore come out right although zh_CN is the language set by
        // then.
        text.set_language(sample.language);
        canvas.draw_text({10, y}, sample.text, style);
        y += line;
    }
    // Changed only after the samples are drawn, so the seventh line alone is bold and outlined.
    // The outline's green is 0.1, below the lit_pixels threshold, so that line has to pass on its
    // fill.
    style.bold = true;
    style.outline_size = 3;
    style.outline_color = Color(0.1f, 0.1f, 0.6f);
    canvas.draw_text({10, y}, "✓ ♛ ▲ • → ← · — × … Bold 굵게 太字", style);
    // After the loop y is 10 + 6 * line, so the image holds seven lines with 10 pixels above and
    // 10 below.
    auto image = render_canvas(canvas, 720, static_cast<int>(y + line + 10), "text_languages");
    ASSERT_TRUE(image);
    // Bands 0 to 5 are the language samples and band 6 is the symbol line. Band i starts at 10 + i
    // * line, the same position the drawing loop reached by adding up.
    for (int i = 0; i <= 6; ++i) {
        const int top = static_cast<int>(10 + i * line);
        EXPECT_GT(lit_pixels(*image, 10, top, 700, static_cast<int>(top + line)), 200) << i;
    }
    EXPECT_EQ(lit_pixels(*image, 0, 0, 720, 8), 0);  // nothing above the first line box
}

TEST_F(TextServerTest, HanCharactersFollowTheLanguage) {
    // 骨 is drawn differently in Japanese and Simplified Chinese.
    auto draw = [&](const char* language) {
        text.set_language(language);
        Canvas canvas(&text);
        TextStyle style;
        style.size = 60;
        canvas.draw_text({0, 0}, "骨", style);
        return render_canvas(canvas, 80, 100, std::string("han_") + language);
    };
    // The declarators are initialised from left to right, so the second Japanese image is drawn
    // after the switch to Chinese and back. It would differ from the first if glyphs of the other
    // language were reused.
    auto japanese = draw("ja"), chinese = draw("zh_CN"), japanese_again = draw("ja");
    ASSERT_TRUE(japanese && chinese && japanese_again);
    int differing = 0, same_language_differing = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 80; ++x) {
            // Each comparison adds 0 or 1, so the sums are numbers of differing pixels out of 80 *
            // 100.
            differing += japanese->get_pixel(x, y) != chinese->get_pixel(x, y);
            same_language_differing += japanese->get_pixel(x, y) != japanese_again->get_pixel(x, y);
        }
    }
    EXPECT_GT(differing, 50);
    EXPECT_EQ(same_language_differing, 0);
}

TEST_F(TextServerTest, MeasuresWidthAndLines) {
    const Vector2 one = text.measure("Tower", 20);
    const Vector2 two = text.measure("Tower\nTower Tower", 20);
    EXPECT_GT(one.x, 20);
    EXPECT_DOUBLE_EQ(one.y, text.line_height(20));
    EXPECT_DOUBLE_EQ(two.y, 2 * text.line_height(20));
    // The second text's widest line is two words and a space, so it must be wider than twice the
    // single word; the newline itself starts a new line and adds no width to either.
    EXPECT_GT(two.x, 2 * one.x);
    // The factor is 1.8 and not 2, which leaves room for advances that do not scale exactly with
    // the size.
    EXPECT_GT(text.measure("Tower", 40).x, 1.8 * one.x);
    EXPECT_GE(text.measure("Tower", 20, true).x, one.x);
    EXPECT_DOUBLE_EQ(text.measure("", 20).x, 0.0);
    // Markup is text like any other.
    EXPECT_GT(text.line_width("[b]x[/b]", 20), text.line_width("x", 20) * 4);
}

// Drawing places each character where measuring says the text before it ends: kerning
// pairs, characters of the fallback font and Hangul included, at any pixel scale.
TEST_F(TextServerTest, DrawnGlyphsStartWhereTheMeasuredPrefixEnds) {
    const char* const prefixes[] = {"AVATAR To", "Wolf, Tower", "caf\u00e9 \u2192 \u00f1",
                                    "\ud0d1\uc744 \uc624\ub974\uc138\uc694", "[b]x[/b] \u2605"};
    const std::string mark = "|";
    for (double pixel_scale : {1.0, 2.0}) {
        std::vector<PlacedGlyph> alone;
        // The mark's x0 when shaped alone is its own offset from the line start. Subtracting it
        // below leaves just the distance by which the prefix moved the mark.
        text.shape_line(mark, 24, false, 0, pixel_scale, alone);
        ASSERT_EQ(alone.size(), 1u);
        for (const char* prefix : prefixes) {
            std::vector<PlacedGlyph> glyphs;
            // The mark is the last character of the line, so glyphs.back() is its glyph whatever
            // number of glyphs the prefix made.
            text.shape_line(prefix + mark, 24, false, 0, pixel_scale, glyphs);
            ASSERT_FALSE(glyphs.empty()) << prefix;
            // line_width takes no pixel scale, so the placed x0 must be in the same unscaled units
            // at scale 1 and at scale 2.
            EXPECT_NEAR(glyphs.back().x0 - alone[0].x0, text.line_width(prefix, 24), 1e-3)
                << prefix << " at scale " << pixel_scale;
        }
    }
}

// One font of each weight serves every size and outline: a face's glyphs, metrics and kerning
// come out the same whichever faces were drawn from the font before.
TEST_F(TextServerTest, AFaceDrawsTheSameWhicheverFacesCameBefore) {
    struct Case {
        const char* line;
        int size;
        bool bold;
        int outline;
        double pixel_scale;
    };
    // The order is part of the test: neighbours differ in size, weight, outline or scale, and
    // "AVATAR To" at 24 comes back at the end after the others have used the fonts.
    const Case cases[] = {
        {"AVATAR To", 24, false, 0, 1.0},
        {"AVATAR To", 24, false, 3, 1.0},
        {"Wolf \u2026 \u2605 \u2192", 13, true, 0, 1.0},
        {"\ud0d1\uc744 \uc624\ub974\uc138\uc694", 40, false, 2, 1.0},
        {"caf\u00e9 \u2605 \u00f1", 18, false, 1, 2.0},
        {"Best: 1,234 m", 61, true, 4, 0.5},
        {"AVATAR To", 24, false, 0, 2.0},
    };
    // What a face puts on screen: each glyph's place and the pixels of its atlas cell.
    const auto drawn = [](TextServer& server, const Case& c) {
        std::vector<PlacedGlyph> glyphs;
        server.shape_line(c.line, c.size, c.bold, c.outline, c.pixel_scale, glyphs);
        // Three metrics come first, then for each glyph its four corners and its alpha values, so
        // that one vector comparison covers them all.
        std::vector<float> out{static_cast<float>(server.line_width(c.line, c.size, c.bold)),
                               static_cast<float>(server.ascent(c.size, c.bold)),
                               static_cast<float>(server.line_height(c.size, c.bold))};
        for (const PlacedGlyph& g : glyphs) {
            out.insert(out.end(), {g.x0, g.y0, g.x1, g.y1});
            // The u and v values are fractions of the atlas size. Multiplying gives texel edges,
            // and rounding absorbs float error: with h = 512, v0 = 0.25 starts at row 128. The
            // cell's position in the atlas is left out of the result, because it may differ
            // between a fresh server and a used one.
            const int w = g.atlas->width(), h = g.atlas->height();
            for (int y = std::lround(g.v0 * h); y < std::lround(g.v1 * h); ++y) {
                for (int x = std::lround(g.u0 * w); x < std::lround(g.u1 * w); ++x) {
                    out.push_back(g.atlas->get_pixel(x, y).a);
                }
            }
        }
        return out;
    };
    // `text` draws every case in turn, so each finds the fonts set to the case before it.
    for (const Case& c : cases) {
        // A new server for each case has drawn nothing before, which makes its output the
        // reference for the shared `text`.
        TextServer alone(TextServer::default_fonts_dir());
        ASSERT_TRUE(alone.load().ok);
        const std::vector<float> expected = drawn(alone, c);
        // Three metrics and four corners for five glyphs make 23 values. Requiring more keeps two
        // nearly empty results from passing as equal.
        EXPECT_GT(expected.size(), 3u + 4u * 5u) << c.line;
        EXPECT_EQ(drawn(text, c), expected)
            << c.line << " at " << c.size << " px, outline " << c.outline;
    }
}

// Fonts open when a text first needs them, one per file whatever the sizes, and close when the
// language picks another CJK face.
TEST_F(TextServerTest, OpensEachFontFileOnceWhenATextNeedsIt) {
    EXPECT_EQ(text.open_font_count(), 0u);
    struct Step {
        const char* what;
        std::function<void()> act;
        size_t open_after;
    };
    // Declared before the steps because their lambdas capture it by reference.
    std::vector<PlacedGlyph> glyphs;
    // The steps build on each other, since each count includes the files opened by earlier steps:
    // 1, 1, 2, 3, 4, 4, then 0 after the language change and 1 again.
    const Step steps[] = {
        {"a Latin text", [&] { text.measure("Tower", 20); }, 1},
        {"every size and outline of it",
         [&] {
             // The outline grows with the size, from 0 at size 8 to 6 at size 96, and none of
             // these combinations may open a second file.
             for (int size = 8; size <= 96; size += 4) {
                 text.shape_line("Tower", size, false, size / 16, 1.5, glyphs);
             }
         },
         1},
        {"the bold weight", [&] { text.measure("Tower", 20, true); }, 2},
        {"a symbol drawn from the second font", [&] { text.measure("Tower\u2026", 30); }, 3},
        {"the same symbol in bold at other sizes",
         [&] {
             // The regular symbol has opened only the regular file of the second font, so the
             // first bold one opens the fourth file and the next size adds none.
             text.measure("\u2026", 12, true);
             text.measure("\u2026", 50, true);
         },
         4},
        {"a language with the same faces", [&] { text.set_language("es"); }, 4},
        {"a CJK language", [&] { text.set_language("ja"); }, 0},
        {"a Japanese text", [&] { text.measure("\u30bf\u30ef\u30fc", 20); }, 1},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(text.open_font_count(), step.open_after) << "after " << step.what;
    }
}

TEST_F(TextServerTest, WrapsAtSpacesAndKeepsWords) {
    const std::string sentence = "Reach the top of the tower before the storm arrives";
    const double width = 200;
    const auto lines = text.wrap(sentence, 20, false, width);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(text.line_width(line, 20), width) << line;
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        // Joining with single spaces restores the sentence only if wrapping removed exactly the
        // space at each break and lost nothing else.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, sentence);
}

TEST_F(TextServerTest, WrapsBetweenCjkCharactersAndInsideOverlongWords) {
    text.set_language("ja");
    const std::string japanese = "タワーの頂上を目指して嵐が来る前に登りましょう";
    const auto lines = text.wrap(japanese, 24, false, 150);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(text.line_width(line, 24), 150) << line;
        // Joined without spaces, because breaks between CJK characters remove nothing from the
        // text.
        joined += line;
    }
    EXPECT_EQ(joined, japanese);

    // This word has no space to break at and is wider than 100, so it has to be split between
    // letters to keep within the width.
    const auto broken = text.wrap("Supercalifragilisticexpialidocious", 24, false, 100);
    ASSERT_GT(broken.size(), 1u);
    for (const std::string& line : broken)
        EXPECT_LE(text.line_width(line, 24), 100) << line;

    // Closing punctuation stays on the line before it.
    const auto punct =
        text.wrap("あいうえお。かきくけこ", 24, false, text.line_width("あいうえお", 24) + 1);
    // The width holds the five kana and one pixel more, so the full stop does not fit after them.
    // A plain break at that point would put it at the start of the second line.
    for (const std::string& line : punct)
        EXPECT_FALSE(line.starts_with("。")) << line;
}

TEST_F(TextServerTest, AWordJoinerKeepsItsNeighboursOnOneLine) {
    text.set_language("ja");
    const std::string joiner = "\u2060";
    const struct {
        const char* name;
        std::string text;
        std::string fitting_prefix;
        std::string last_line;
    } cases[] = {
        {"a number with its unit", "Speed +534" + joiner + " " + joiner + "ms", "Speed +534 ",
         "+534" + joiner + " " + joiner + "ms"},
        {"a CJK word", "あいうえお転" + joiner + "倒", "あいうえお転", "転" + joiner + "倒"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The width fits the prefix but not what follows, so the natural break would fall at the
        // joiner. In the first case "Speed +534 " fits and "ms" does not; the break has to move
        // back to the space after "Speed", which leaves the number and its unit together on line
        // two.
        const auto lines = text.wrap(c.text, 24, false, text.line_width(c.fitting_prefix, 24) + 1);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], c.last_line);
    }
    // The joiner takes no width, so adding one does not change a measured line.
    EXPECT_EQ(text.line_width("a" + joiner + "b", 24), text.line_width("ab", 24));
}

TEST_F(TextServerTest, NewlinesLineLimitAndEllipsis) {
    const auto paragraphs = text.wrap("one\n\nthree", 20, false, 500);
    // A blank line between two newlines stays as an empty string, and empty text gives one empty
    // line, not an empty list.
    EXPECT_EQ(paragraphs, (std::vector<std::string>{"one", "", "three"}));
    EXPECT_EQ(text.wrap("", 20, false, 100), std::vector<std::string>{""});

    const std::string long_text = "alpha beta gamma delta epsilon zeta eta theta iota kappa";
    const auto limited = text.wrap(long_text, 20, false, 120, 2);
    ASSERT_EQ(limited.size(), 2u);
    EXPECT_TRUE(limited.back().ends_with(TextServer::ELLIPSIS)) << limited.back();
    // The ellipsis counts towards the width, so words may have to go to make room for it.
    EXPECT_LE(text.line_width(limited.back(), 20), 120);
    // Text that fits in the limit gets no ellipsis.
    const auto fits = text.wrap("alpha beta", 20, false, 500, 2);
    EXPECT_EQ(fits, std::vector<std::string>{"alpha beta"});

    EXPECT_EQ(text.ellipsize("short", 20, false, 500), "short");
    const std::string cut = text.ellipsize(long_text, 20, false, 150);
    EXPECT_TRUE(cut.ends_with(TextServer::ELLIPSIS));
    EXPECT_LE(text.line_width(cut, 20), 150);
    // The ellipsis is three bytes long; without them the rest must be an unchanged beginning of
    // the text.
    EXPECT_TRUE(long_text.starts_with(cut.substr(0, cut.size() - 3)));
    // Two pixels cannot hold even the ellipsis, so the result is empty instead of too wide.
    EXPECT_EQ(text.ellipsize(long_text, 20, false, 2), "");
    // Multi-byte characters are never cut in half.
    const std::string korean = text.ellipsize("최고 기록을 세웠습니다", 20, false, 60);
    // A character cut in the middle would leave malformed bytes, which count_missing_glyphs counts
    // as missing.
    EXPECT_EQ(text.count_missing_glyphs(korean), 0u);
}

TEST_F(TextServerTest, TextBoxAlignmentAndClipping) {
    Canvas canvas(&text);
    TextStyle style;
    style.size = 24;
    style.color = Color(0, 1, 0);
    TextBoxLayout right;
    right.h_align = HAlign::Right;
    right.v_align = VAlign::Bottom;
    canvas.draw_rect(Rect2(0, 0, 300, 100), Color(0.2f, 0.2f, 0.2f), false, 1);
    canvas.draw_text_box(Rect2(0, 0, 300, 100), "Right", style, right);
    TextBoxLayout wrapped;
    wrapped.h_align = HAlign::Center;
    wrapped.wrap = true;
    wrapped.max_lines = 2;
    // The second box starts at y 110, below the first one's end at 100, so the pixel counts of the
    // two do not mix.
    canvas.draw_text_box(Rect2(0, 110, 300, 100),
                         "Centred text that wraps over more lines than it may show", style,
                         wrapped);
    auto image = render_canvas(canvas, 300, 220, "text_box");
    ASSERT_TRUE(image);
    EXPECT_EQ(lit_pixels(*image, 0, 2, 200, 98), 0);  // right aligned: the left part is empty
    EXPECT_GT(lit_pixels(*image, 200, 50, 300, 100), 50);
    EXPECT_GT(lit_pixels(*image, 0, 110, 300, 210), 300);
}

TEST(TextServerMissingFonts, ReportsAndDrawsNothing) {
    TextServer text("/nonexistent/fonts");
    const TextServer::LoadResult result = text.load();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("/nonexistent/fonts"), std::string::npos);
    // A server that failed to load can still be used: it measures zero width and adds nothing to a
    // canvas.
    EXPECT_DOUBLE_EQ(text.measure("abc", 20).x, 0.0);
    Canvas canvas(&text);
    canvas.draw_text({0, 0}, "abc", TextStyle{});
    EXPECT_TRUE(canvas.empty());
}

// A font file is parsed only when a text needs it: loading reads the files' signatures, and a
// file that passes them yet does not open leaves its texts undrawn.
TEST(TextServerFontFiles, LoadChecksEachFileIsAFontAndABadOneDrawsNothing) {
    struct Case {
        const char* what;
        const char* file;
        std::string content;
        bool loads;
    };
    const Case cases[] = {
        {"an empty CJK font", "NotoSansCJK-Regular.ttc", "", false},
        {"a text file as the bold symbol font", "DejaVuSans-Bold.ttf", "<html>not found</html>",
         false},
        {"a CJK font cut after its signature", "NotoSansCJK-Regular.ttc", "ttcf\0\2\0\0", true},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        // The packaged fonts linked in, but for the one the case writes.
        for (const auto& font :
             std::filesystem::directory_iterator(TextServer::default_fonts_dir())) {
            const std::string name = font.path().filename().string();
            // The replaced name must not be linked, because the link would lead to the packaged
            // font and the write below has to make a separate file.
            if (name != c.file) {
                std::filesystem::create_symlink(font.path(), dir.file(name));
            }
        }
        const std::string path = dir.write(c.file, c.content);
        TextServer text(dir.path());
        const TextServer::LoadResult result = text.load();
        EXPECT_EQ(result.ok, c.loads) << c.what;
        if (!c.loads) {
            EXPECT_NE(result.error.find(path), std::string::npos) << c.what << ": " << result.error;
            continue;
        }
        // The damaged file is the regular CJK font, yet Latin text in that weight measures zero as
        // well, so the failure shows even without CJK characters.
        EXPECT_DOUBLE_EQ(text.measure("Tower", 20).x, 0.0) << c.what;
        Canvas canvas(&text);
        canvas.draw_text({0, 0}, "Tower", TextStyle{});
        EXPECT_TRUE(canvas.empty()) << c.what;
        // The other weight's fonts are whole and still draw.
        EXPECT_GT(text.measure("Tower", 20, true).x, 20.0) << c.what;
    }
}

}  // namespace
}  // namespace engine
