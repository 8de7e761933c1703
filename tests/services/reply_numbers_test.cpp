/*
 * Feeds one table of JSON values through the three readers of numbers in server replies and checks
 * which values each accepts. Each row's text is wrapped into a small record, parsed, and read as
 * rank, amount and offset. A final loop gives the same readers records that hold no such key.
 */
#include "src/services/reply_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zenvar {
namespace {

using engine::Json;

using Reader = std::optional<int64_t> (*)(const Json&, std::string_view);

// An empty optional means the reader must refuse the value. The rows place rank at 1 and above,
// amount from 0 to MAX, and offset from -MAX to MAX, so "0" is refused as a rank only.
struct ReplyCase {
    std::string text;  // the value as a reply carries it
    std::optional<int64_t> rank;
    std::optional<int64_t> amount;
    std::optional<int64_t> offset;
};

// Whatever a server sends, each reader gives a number of its range or none at all.
TEST(ReplyNumbersTest, EachReaderKeepsOnlyWholeNumbersOfItsRange) {
    constexpr int64_t MAX = MAX_REPLY_AMOUNT;
    const std::vector<ReplyCase> cases = {
        {"1", 1, 1, 1},
        {"57", 57, 57, 57},
        {"9.0", 9, 9, 9},
        {"0", std::nullopt, 0, 0},
        {"-1", std::nullopt, std::nullopt, -1},
        {"1000000000000000", MAX, MAX, MAX},
        {"1000000000000001", MAX + 1, std::nullopt, std::nullopt},
        {"-1000000000000000", std::nullopt, std::nullopt, -MAX},
        {"-1000000000000001", std::nullopt, std::nullopt, std::nullopt},
        {"9223372036854775807", INT64_MAX, std::nullopt, std::nullopt},
        {"-9223372036854775808", std::nullopt, std::nullopt, std::nullopt},
        {"9223372036854775808", std::nullopt, std::nullopt, std::nullopt},
        {"18446744073709551615", std::nullopt, std::nullopt, std::nullopt},
        {"1e308", std::nullopt, std::nullopt, std::nullopt},
        {"-1e308", std::nullopt, std::nullopt, std::nullopt},
        {"0.5", std::nullopt, std::nullopt, std::nullopt},
        {"\"12\"", std::nullopt, std::nullopt, std::nullopt},
        {"\"World #1\"", std::nullopt, std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt, std::nullopt},
        {"[1]", std::nullopt, std::nullopt, std::nullopt},
        {"{\"n\": 1}", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const ReplyCase& c : cases) {
        // The text goes in unquoted, so "9.0" arrives as a JSON number and is read as 9, while
        // "\"12\"" arrives as a string and is refused.
        const std::optional<Json> record = engine::parse_json("{\"n\": " + c.text + "}");
        ASSERT_TRUE(record.has_value()) << c.text;
        EXPECT_EQ(read_rank(*record, "n"), c.rank) << "rank of " << c.text;
        EXPECT_EQ(read_amount(*record, "n"), c.amount) << "amount of " << c.text;
        EXPECT_EQ(read_offset(*record, "n"), c.offset) << "offset of " << c.text;
    }
    // The key is absent in the empty object, and an array has no keys; both must give no number.
    for (const Reader reader : {Reader{read_rank}, Reader{read_amount}, Reader{read_offset}}) {
        EXPECT_EQ(reader(Json::object(), "n"), std::nullopt);
        EXPECT_EQ(reader(Json::array({1}), "n"), std::nullopt);
    }
}

}  // namespace
}  // namespace zenvar
