/*
 * Pins down how ids and query values become part of a URL without changing its structure.
 * percent_encode() is tested alone first, then through UrlPath, which joins encoded pieces and
 * turns invalid when it is built wrongly.
 */
#include "engine/net/url_path.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PercentEncode, KeepsUnreservedAndEscapesEverythingElse) {
    EXPECT_EQ(percent_encode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(percent_encode("a b/c?d#e%f&g=h+i"), "a%20b%2Fc%3Fd%23e%25f%26g%3Dh%2Bi");
    EXPECT_EQ(percent_encode("\xED\x95\x9C"), "%ED%95%9C");  // a Hangul syllable in UTF-8
    // The explicit length keeps the NUL inside the view; a plain literal would end after the "a".
    EXPECT_EQ(percent_encode(std::string_view("a\0b", 3)), "a%00b");
    EXPECT_EQ(percent_encode(""), "");
}

TEST(UrlPath, EncodesEverySegmentSoAnIdStaysOneSegment) {
    struct Case {
        const char* id;
        const char* path;
    };
    // Dots are unreserved, yet a segment of just "." or ".." is escaped, since URL normalisation
    // would otherwise drop it or climb a level. "..." has no such meaning and stays.
    const Case cases[] = {
        {"abc123", "/v1/profiles/abc123"}, {"../x", "/v1/profiles/..%2Fx"},
        {"a/b", "/v1/profiles/a%2Fb"},     {"?#%", "/v1/profiles/%3F%23%25"},
        {"..", "/v1/profiles/%2E%2E"},     {".", "/v1/profiles/%2E"},
        {"...", "/v1/profiles/..."},       {"%2F", "/v1/profiles/%252F"},
    };
    for (const auto& c : cases) {
        UrlPath path("/v1/profiles");
        path.segment(c.id);
        EXPECT_TRUE(path.valid()) << c.id;
        EXPECT_EQ(path.str(), c.path) << c.id;
    }
}

TEST(UrlPath, BuildsQueriesWithEncodedKeysAndValues) {
    const UrlPath path =
        UrlPath("/v1/rankings").segment("UP").query("country", "K R").query("a&b", "1=2");
    EXPECT_TRUE(path.valid());
    EXPECT_EQ(path.str(), "/v1/rankings/UP?country=K%20R&a%26b=1%3D2");
}

TEST(UrlPath, EmptySegmentOrSegmentAfterQueryIsInvalid) {
    UrlPath empty("/v1/profiles");
    empty.segment("");
    EXPECT_FALSE(empty.valid());

    UrlPath late("/v1/profiles");
    late.query("a", "b").segment("x");
    EXPECT_FALSE(late.valid());
}

}  // namespace
}  // namespace engine
