/*
 * Pins down how JSON text is parsed, written back and read through typed helpers. Parsing yields
 * an optional that is empty on bad input, and dumping keeps key order and the difference between
 * whole numbers and reals. The readers take an object, a key and usually a fallback, and treat a
 * value of the wrong type like a missing one instead of throwing. Tests of the readers therefore
 * pass fallbacks such as -1 or "def" that the data does not hold under that key.
 */
#include "engine/records/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

TEST(JsonTest, ParseReturnsNothingForTextThatIsNotJson) {
    const char* bad[] = {"",
                         "{",
                         "<html>502 Bad Gateway</html>",
                         "{\"a\":}",
                         "[1,2,]",
                         "{\"a\":1} trailing",
                         "\"unterminated",
                         "nul",
                         "\"\xff\""};
    for (const char* text : bad) {
        EXPECT_FALSE(parse_json(text).has_value()) << text;
    }
    // The text null is valid JSON, so the optional holds a null value; that differs from the empty
    // optional of a failed parse.
    ASSERT_TRUE(parse_json("null").has_value());
    EXPECT_TRUE(parse_json("null")->is_null());
    EXPECT_EQ(parse_json(" [1, \"x\"] ")->size(), 2u);
}

TEST(JsonTest, HostileNestingIsRefusedNotACrash) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(parse_json(deep).has_value());
    // The limit is inclusive: exactly MAX_JSON_DEPTH nested arrays still parse.
    const std::string ok = std::string(MAX_JSON_DEPTH, '[') + std::string(MAX_JSON_DEPTH, ']');
    EXPECT_TRUE(parse_json(ok).has_value());
    // Brackets inside strings do not count.
    std::string quoted(1000, '[');
    quoted.insert(quoted.begin(), '"');
    quoted.push_back('"');
    EXPECT_TRUE(parse_json(quoted).has_value());
}

TEST(JsonTest, DumpKeepsKeyOrderIntegersAndReals) {
    // The numbers sit where a detour through double would show: 9007199254740993 is 2^53 + 1,
    // which a double cannot hold, and -9223372036854775808 is the smallest int64_t. 3.0 must not
    // shrink to 3.
    const auto v = parse_json(
        R"({"zeta":1,"alpha":3.0,"mid":-9223372036854775808,"big":9007199254740993,"r":0.1})");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(
        dump_json(*v),
        R"({"zeta":1,"alpha":3.0,"mid":-9223372036854775808,"big":9007199254740993,"r":0.1})");
    Json built = Json::object();
    built["b"] = 2;
    built["a"] = 2.0;
    built["c"] = int64_t{1} << 53;
    EXPECT_EQ(dump_json(built), R"({"b":2,"a":2.0,"c":9007199254740992})");
    // An indent of 2 puts each member on its own line and adds a space after the colon; the
    // compact form has neither.
    EXPECT_EQ(dump_json(built, 2), "{\n  \"b\": 2,\n  \"a\": 2.0,\n  \"c\": 9007199254740992\n}");
}

TEST(JsonTest, DumpNeverFailsOnBadUtf8OrNonFiniteReals) {
    Json v = Json::object();
    v["s"] = std::string("ok\xff");
    v["n"] = std::numeric_limits<double>::quiet_NaN();
    // The stray byte 0xFF becomes U+FFFD, written as EF BF BD, and NaN becomes null because JSON
    // has no notation for it.
    EXPECT_EQ(dump_json(v), "{\"s\":\"ok\xEF\xBF\xBD\",\"n\":null}");
}

TEST(JsonTest, TypedReadersTreatOtherTypesAsMissing) {
    const Json r = *parse_json(R"({
        "name": "Mina", "count": 7, "real_whole": 12.0, "real_frac": 2.5,
        "huge": 18446744073709551615, "beyond": 1e30, "flag": true, "nothing": null,
        "list": [1, 2], "obj": {"k": "v"}, "numeric_text": "42"
    })");
    EXPECT_EQ(get_string(r, "name"), "Mina");
    EXPECT_EQ(get_string(r, "count", "def"), "def");
    EXPECT_EQ(get_string(r, "absent", "def"), "def");

    EXPECT_EQ(get_int(r, "count", -1), 7);
    // A real counts as an integer when it has no fraction: 12.0 reads as 12, while 2.5 gives the
    // fallback.
    EXPECT_EQ(get_int(r, "real_whole", -1), 12);
    EXPECT_EQ(get_int(r, "real_frac", -1), -1);
    // 18446744073709551615 is 2^64 - 1, beyond int64_t, so the fallback comes back instead of a
    // wrapped value.
    EXPECT_EQ(get_int(r, "huge", -1), -1);
    EXPECT_EQ(get_int(r, "beyond", -1), -1);
    EXPECT_EQ(get_int(r, "flag", -1), -1);
    EXPECT_EQ(get_int(r, "numeric_text", -1), -1);
    EXPECT_EQ(get_int(r, "nothing", -1), -1);

    EXPECT_EQ(get_double(r, "count", -1.0), 7.0);
    EXPECT_EQ(get_double(r, "real_frac", -1.0), 2.5);
    EXPECT_EQ(get_double(r, "flag", -1.0), -1.0);

    EXPECT_TRUE(get_bool(r, "flag", false));
    EXPECT_TRUE(get_bool(r, "count", true));  // a number is not a bool
    EXPECT_FALSE(get_bool(r, "nothing", false));

    EXPECT_EQ(get_object(r, "obj"), Json({{"k", "v"}}));
    // On a type mismatch the container readers return an empty container of the requested kind, so
    // callers can iterate without checking.
    EXPECT_EQ(get_object(r, "list"), Json::object());
    EXPECT_EQ(get_array(r, "list").size(), 2u);
    EXPECT_TRUE(get_array(r, "obj").is_array());
    EXPECT_TRUE(get_array(r, "obj").empty());
}

TEST(JsonTest, ARangedWholeNumberIsMissingOutsideItsRangeOrType) {
    const Json r = *parse_json(R"({
        "in": 7, "low": 1, "high": 10, "below": 0, "above": 11, "negative": -1, "whole_real": 5.0,
        "half": 0.5, "huge_real": 1e308, "two_to_63": 9223372036854775808, "text": "7",
        "flag": true, "nothing": null
    })");
    // Read with the range 1 to 10, both ends included: 1 and 10 pass, 0 and 11 do not. two_to_63
    // is one more than INT64_MAX, so it must be rejected without overflowing in the conversion.
    const std::vector<std::pair<const char*, std::optional<int64_t>>> cases = {
        {"in", 7},
        {"low", 1},
        {"high", 10},
        {"below", std::nullopt},
        {"above", std::nullopt},
        {"negative", std::nullopt},
        {"whole_real", 5},
        {"half", std::nullopt},
        {"huge_real", std::nullopt},
        {"two_to_63", std::nullopt},
        {"text", std::nullopt},
        {"flag", std::nullopt},
        {"nothing", std::nullopt},
        {"absent", std::nullopt},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(get_int_in(r, key, 1, 10), expected) << key;
    }
    // The top of the range may be INT64_MAX itself, so the bounds check must not compute max + 1.
    EXPECT_EQ(as_int_in(Json(INT64_MAX), 1, INT64_MAX), INT64_MAX);
    EXPECT_EQ(get_int_in(Json::array(), "in", 1, 10), std::nullopt);
}

TEST(JsonTest, NullIsPresentButMissingIsNot) {
    const Json r = *parse_json(R"({"a": null, "b": 0})");
    EXPECT_TRUE(has_key(r, "a"));
    EXPECT_TRUE(is_null_at(r, "a"));
    EXPECT_TRUE(has_key(r, "b"));
    EXPECT_FALSE(is_null_at(r, "b"));
    EXPECT_FALSE(has_key(r, "c"));
    // is_null_at() is true for a stored null alone; an absent key gives false, so has_key() is not
    // needed first.
    EXPECT_FALSE(is_null_at(r, "c"));
    EXPECT_EQ(find_value(r, "c"), nullptr);
}

TEST(JsonTest, ReadersOfNonObjectsGiveDefaults) {
    // Covers null, a number, a string and an array: looking up a key in a non-object gives the
    // fallback.
    for (const Json& v : {Json(), Json(3), Json("text"), Json::array({1})}) {
        EXPECT_EQ(get_int(v, "a", 5), 5);
        EXPECT_EQ(get_string(v, "a", "d"), "d");
        EXPECT_FALSE(has_key(v, "a"));
        EXPECT_EQ(get_object(v, "a"), Json::object());
    }
    EXPECT_EQ(as_int(Json(-4.0)), -4);
    EXPECT_EQ(as_string(Json(1), "d"), "d");
}

TEST(JsonTest, CopiesAreDeep) {
    const Json original = *parse_json(R"({"inner": {"list": [1, 2]}})");
    Json copy = get_object(original, "inner");
    // The copy's list becomes [1,2,3]; the dump of the original below still shows [1,2] and no
    // "added" key, so nothing is shared between them.
    copy["list"].push_back(3);
    copy["added"] = true;
    EXPECT_EQ(dump_json(original), R"({"inner":{"list":[1,2]}})");
}

}  // namespace
}  // namespace engine
