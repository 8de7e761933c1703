/*
 * Checks a settings store that keeps typed values under sections and keys and writes them as lines
 * of text. Tests fill one object, turn it into text or a file, read that back, and compare both
 * the values and the exact text. Order is part of the contract, as are values the typed getters
 * cannot read, since both must survive a rewrite. A parse that fails reports the line and leaves
 * the earlier contents in place.
 */
#include "engine/io/config_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

using test::TempDir;

TEST(ConfigFileTest, RoundTripKeepsEveryTypeAndTheWrittenForm) {
    TempDir dir;
    ConfigFile out;
    EXPECT_TRUE(out.set_bool("records", "tutorial_done", true));
    // The two ends of the 64-bit range would lose digits if they passed through a double, which
    // holds whole numbers exactly only up to about 9 * 10^15.
    EXPECT_TRUE(out.set_int("records", "best_height", 9223372036854775807LL));
    // Written as a subtraction because 9223372036854775808 does not fit a long long, so it cannot
    // be negated as a literal.
    EXPECT_TRUE(out.set_int("records", "lowest", -9223372036854775807LL - 1));
    // Written as 3.0, not 3, so that the reader can tell it from an integer.
    EXPECT_TRUE(out.set_double("records", "best_time", 3.0));
    EXPECT_TRUE(out.set_double("records", "ratio", 0.1));
    EXPECT_TRUE(out.set_string("preferences", "language", "ko"));
    EXPECT_TRUE(out.set_value("preferences", "volume", ConfigFile::Value(int64_t{7})));
    EXPECT_EQ(out.to_text(),
              "[records]\n"
              "tutorial_done=true\n"
              "best_height=9223372036854775807\n"
              "lowest=-9223372036854775808\n"
              "best_time=3.0\n"
              "ratio=0.1\n"
              "\n"
              "[preferences]\n"
              "language=\"ko\"\n"
              "volume=7\n");

    const std::string path = dir.file("zenvarup_records.cfg");
    ASSERT_TRUE(out.save(path).ok);
    ConfigFile in;
    const LoadResult loaded = in.load(path);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_TRUE(in.get_bool("records", "tutorial_done", false));
    EXPECT_EQ(in.get_int("records", "best_height", 0), 9223372036854775807LL);
    EXPECT_EQ(in.get_int("records", "lowest", 0), -9223372036854775807LL - 1);
    // 3.0 comes back a real, not an integer.
    ASSERT_TRUE(in.get_value("records", "best_time").has_value());
    EXPECT_TRUE(std::holds_alternative<double>(*in.get_value("records", "best_time")));
    EXPECT_EQ(in.get_double("records", "ratio", 0.0), 0.1);
    EXPECT_EQ(in.get_string("preferences", "language"), "ko");
    // Writing the loaded copy again must give the same text, order included.
    EXPECT_EQ(in.to_text(), out.to_text());
    EXPECT_EQ(in.sections(), (std::vector<std::string>{"records", "preferences"}));
    EXPECT_EQ(in.keys("preferences"), (std::vector<std::string>{"language", "volume"}));
}

TEST(ConfigFileTest, StringsAreEscapedAndReadBack) {
    // The equals sign and brackets sit inside the quotes, so they must not be taken for a
    // separator or a section header. On writing, the control byte 0x01 becomes an escape while the
    // UTF-8 letters stay as they are.
    const std::string tricky = "say \"hi\"\\ now\nnext\tline\r\x01 \xED\x95\x9C\xEA\xB8\x80 = [x]";
    ConfigFile out;
    ASSERT_TRUE(out.set_string("s", "k", tricky));
    EXPECT_EQ(out.to_text(),
              "[s]\nk=\"say \\\"hi\\\"\\\\ now\\nnext\\tline\\r\\u0001 "
              "\xED\x95\x9C\xEA\xB8\x80 = [x]\"\n");
    ConfigFile in;
    ASSERT_TRUE(in.parse(out.to_text()).ok);
    EXPECT_EQ(in.get_string("s", "k"), tricky);

    ConfigFile escapes;
    // The pair d83d and de00 joins into one character, U+1F600, of four UTF-8 bytes. An unknown
    // escape such as \q keeps just its letter. A lone half, d800, becomes the replacement
    // character U+FFFD, and the x after it is kept. Keys ahead of any header live in the section
    // with the empty name.
    ASSERT_TRUE(escapes.parse("a=\"\\u00e9\\ud83d\\ude00\\/\\q\"\nb=\"\\ud800x\"\n").ok);
    EXPECT_EQ(escapes.get_string("", "a"), "\xC3\xA9\xF0\x9F\x98\x80/q");
    EXPECT_EQ(escapes.get_string("", "b"), "\xEF\xBF\xBDx");
}

TEST(ConfigFileTest, UnknownSectionsKeysAndValuesSurviveARewrite) {
    ConfigFile file;
    // The input starts with a byte order mark and a comment and uses CRLF line ends. All three are
    // accepted, and none of them is written back.
    const LoadResult r = file.parse(
        "\xEF\xBB\xBF; written by a newer version\r\n"
        "top=1\r\n"
        "[future]\r\n"
        "shape=Vector2(1, 2)\r\n"
        "list=[1, 2, 3]\r\n"
        "empty=\r\n"
        "[records]\r\n"
        "best=10\r\n");
    ASSERT_TRUE(r.ok) << r.error;
    // A value of no known type has no typed form, yet its key exists. Typed getters fall back to
    // the default, while to_text writes the raw text again.
    EXPECT_FALSE(file.get_value("future", "shape").has_value());
    EXPECT_TRUE(file.has_key("future", "shape"));
    EXPECT_EQ(file.get_string("future", "shape", "d"), "d");
    file.set_int("records", "best", 12);
    file.set_bool("records", "new_key", false);
    // The changed key keeps its place, and the new one goes to the end of its section.
    EXPECT_EQ(file.to_text(),
              "top=1\n"
              "\n"
              "[future]\n"
              "shape=Vector2(1, 2)\n"
              "list=[1, 2, 3]\n"
              "empty=\n"
              "\n"
              "[records]\n"
              "best=12\n"
              "new_key=false\n");
}

TEST(ConfigFileTest, ValueOfAnotherTypeCountsAsMissing) {
    ConfigFile file;
    ASSERT_TRUE(file.parse("[a]\nint=5\nwhole=3.0\nhalf=2.5\nflag=true\ntext=\"5\"\n"
                           "inf=inf\nbig=99999999999999999999\nsigned=+4\n")
                    .ok);
    struct Case {
        const char* key;
        int64_t as_int;
        double as_double;
        bool as_bool;
        std::string as_string;
    };
    // Defaults of -1, false and "-" stand for missing. A real converts to an integer only when it
    // is whole, so 3.0 gives 3 but 2.5 gives -1. The number too large for 64 bits does not turn
    // into a real either, and the quoted "5" stays a string.
    const Case cases[] = {
        {"int", 5, 5.0, false, "-"},    {"whole", 3, 3.0, false, "-"},
        {"half", -1, 2.5, false, "-"},  {"flag", -1, -1.0, true, "-"},
        {"text", -1, -1.0, false, "5"}, {"big", -1, -1.0, false, "-"},
        {"signed", 4, 4.0, false, "-"}, {"absent", -1, -1.0, false, "-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file.get_int("a", c.key, -1), c.as_int) << c.key;
        EXPECT_EQ(file.get_double("a", c.key, -1.0), c.as_double) << c.key;
        EXPECT_EQ(file.get_bool("a", c.key, false), c.as_bool) << c.key;
        EXPECT_EQ(file.get_string("a", c.key, "-"), c.as_string) << c.key;
    }
    EXPECT_TRUE(std::isinf(file.get_double("a", "inf", 0.0)));
    // Infinity has no integer form, so the default comes back.
    EXPECT_EQ(file.get_int("a", "inf", -1), -1);
}

TEST(ConfigFileTest, CorruptTextFailsWithTheLineAndKeepsTheContents) {
    // Each row breaks one rule: no equals sign, an unclosed header, an unclosed quote, an empty
    // key, an escape short of four digits, text after the closing quote, and raw binary bytes.
    const char* corrupt[] = {
        "[a]\nx=1\ngarbage line\n",
        "[unclosed\nx=1\n",
        "[a]\nx=\"unterminated\n",
        "[a]\n=5\n",
        "[a]\nx=\"bad \\u12\"\n",
        "[a]\nx=\"a\" trailing\n",
        "\x01\x02\xff",
    };
    for (const char* text : corrupt) {
        ConfigFile file;
        // Set beforehand to show that a failed parse changes nothing.
        file.set_int("kept", "value", 1);
        const LoadResult r = file.parse(text);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_FALSE(r.missing);
        // Searching from position 0 only, this asks whether the message starts with "line ".
        EXPECT_EQ(r.error.rfind("line ", 0), 0u) << r.error;
        EXPECT_EQ(file.get_int("kept", "value", 0), 1) << text;
    }
    ConfigFile file;
    EXPECT_EQ(file.parse("[a]\nx=1\n\ny\n").error, "line 4: expected key=value");
    // The length is given because the text holds a zero byte. Without it the string would end
    // after "x=1" and its newline, and the bad bytes would never reach the parser.
    EXPECT_FALSE(file.parse(std::string("x=1\n\x00\xff\n", 6)).ok);
}

TEST(ConfigFileTest, LoadTellsMissingFromUnreadableFromCorrupt) {
    TempDir dir;
    ConfigFile file;
    const LoadResult missing = file.load(dir.file("zenvar_preferences.cfg"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);

    // A folder exists but cannot be read as a file, so it must not be flagged as missing. The
    // expected message is the system's own error text.
    std::filesystem::create_directory(dir.file("folder.cfg"));
    const LoadResult unreadable = file.load(dir.file("folder.cfg"));
    EXPECT_FALSE(unreadable.ok);
    EXPECT_FALSE(unreadable.missing);
    EXPECT_NE(unreadable.error.find("Is a directory"), std::string::npos) << unreadable.error;

    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // runs.
    std::ofstream(dir.file("bad.cfg")) << "[a]\nnot a pair\n";
    const LoadResult corrupt = file.load(dir.file("bad.cfg"));
    EXPECT_FALSE(corrupt.ok);
    EXPECT_FALSE(corrupt.missing);
    // load puts the file name in front of the line number that the parser reports.
    EXPECT_NE(corrupt.error.find("bad.cfg: line 2"), std::string::npos) << corrupt.error;
}

TEST(ConfigFileTest, NamesThatWouldBreakTheFileAreRefused) {
    ConfigFile file;
    // Such keys would not read back as written: an equals sign would split the line too early, a
    // newline would make two lines, and a leading bracket would look like a header.
    for (const char* key : {"", "a=b", "a\nb", " a", "[a", ";a", "#a"}) {
        EXPECT_FALSE(file.set_int("s", key, 1)) << key;
    }
    for (const char* section : {"a]", "a\nb", " a"}) {
        EXPECT_FALSE(file.set_int(section, "k", 1)) << section;
    }
    // A refused call leaves no trace, not even an empty section.
    EXPECT_TRUE(file.to_text().empty());
    // An empty section name is allowed, though an empty key is not.
    EXPECT_TRUE(file.set_int("", "k", 1));
    EXPECT_TRUE(file.set_int("s", "k", 2));
    // Added after section s exists, yet written above it: below the header it would be read back
    // as a key of s.
    EXPECT_TRUE(file.set_string("", "first", "x"));
    EXPECT_EQ(file.to_text(), "k=1\nfirst=\"x\"\n\n[s]\nk=2\n");
    file.erase_key("", "k");
    file.erase_section("s");
    EXPECT_EQ(file.to_text(), "first=\"x\"\n");
    EXPECT_FALSE(file.has_section("s"));
}

}  // namespace
}  // namespace engine
