/*
 * Checks the functions that turn raw numbers, dates and codes into display text. Most tests pass a
 * formatter and a table of inputs with expected strings to `expect_table`, covering zero, negative
 * input, unit boundaries and, for some, the ends of the 64-bit range. The last tests use
 * formatters that look up translations, served from a small table in this file whose missing
 * entries trigger the fallbacks.
 */
#include "src/ui/ui_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/ui/ui_test_localization.h"

namespace zenvar {
namespace {

constexpr int64_t INT64_MAX_VALUE = std::numeric_limits<int64_t>::max();
// The lowest value has no positive counterpart in 64 bits, so a formatter that negated it before
// clamping would overflow.
constexpr int64_t INT64_MIN_VALUE = std::numeric_limits<int64_t>::min();

struct Case {
    int64_t input;
    std::string expected;
};

// Takes a plain function pointer, so it fits only formatters with a single int64_t argument.
// EXPECT lets the remaining rows run after a mismatch, and the input is printed to identify the
// row.
void expect_table(std::string (*format)(int64_t), const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(format(c.input), c.expected) << "input " << c.input;
    }
}

// Archery rank value of a score in hundredths and a total error in hundredths of a pixel.
int64_t rank_value(int64_t score_hundredths, int64_t error) {
    // The score takes the high part and the error the low part, where a smaller error gives a
    // larger value. The factor is 399000, so for errors from 0 to 398999 the low part never spills
    // into the score: 4925 with error 7000 gives 4925 * 399000 + 391999 = 1965466999.
    return score_hundredths * ARCHERY_RANK_SCORE_FACTOR + (398999 - error);
}

TEST(UiFormatTest, Number) {
    // Negative numbers are shown as 0, without a sign.
    expect_table(format_number, {{0, "0"},
                                 {5, "5"},
                                 {100, "100"},
                                 {999, "999"},
                                 {1000, "1,000"},
                                 {1234567, "1,234,567"},
                                 {1000000, "1,000,000"},
                                 {-5, "0"},
                                 {INT64_MIN_VALUE, "0"},
                                 {INT64_MAX_VALUE, "9,223,372,036,854,775,807"}});
}

TEST(UiFormatTest, Meters) {
    expect_table(format_meters, {{12345, "12,345 m"}, {850, "850 m"}, {0, "0 m"}, {-3, "0 m"}});
}

TEST(UiFormatTest, SurvivalTime) {
    // Minutes are the largest unit and grow past 59 and past two digits: 3723004 ms is 62 minutes
    // and 3.004 seconds.
    expect_table(format_survival_time, {{83456, "01:23.456"},
                                        {3723004, "62:03.004"},
                                        {0, "00:00.000"},
                                        {59999, "00:59.999"},
                                        {60000, "01:00.000"},
                                        {61250, "01:01.250"},
                                        {6000000, "100:00.000"},
                                        {7200000, "120:00.000"},
                                        {7, "00:00.007"},
                                        {-1, "00:00.000"}});
}

TEST(UiFormatTest, SkiJumpDistance) {
    // Input is in hundredths of a metre, and the whole metres are not grouped, so 152340 gives
    // 1523.40 m without a comma.
    expect_table(format_ski_jump_distance, {{12345, "123.45 m"},
                                            {9, "0.09 m"},
                                            {0, "0.00 m"},
                                            {100000, "1000.00 m"},
                                            {152340, "1523.40 m"},
                                            {-50, "0.00 m"}});
}

TEST(UiFormatTest, ArcheryScore) {
    // Dividing by the factor drops the error part, so a score of 99.99 with no error at all stays
    // 99.99 and is not rounded up to 100.00.
    expect_table(format_archery_score, {{1965466999, "49.25"},
                                        {rank_value(4925, 7000), "49.25"},
                                        {398999, "0.00"},
                                        {3990398999, "100.00"},
                                        {rank_value(10000, 398999), "100.00"},
                                        {rank_value(9999, 0), "99.99"},
                                        {0, "0.00"},
                                        {-1, "0.00"},
                                        // Rank values pass 2^31 from a score of 53.83 up.
                                        {rank_value(123456, 12), "1234.56"},
                                        {INT64_MAX_VALUE, "231162206437.46"}});
}

TEST(UiFormatTest, ArcheryRankGap) {
    // A gap is a difference of two rank values, rounded to the nearest hundredth: 199500 is
    // exactly half of 399000 and gives 0.01, and 598500 is 1.5 factors and gives 0.02. Adding half
    // a factor to the largest input would overflow, which the last row covers.
    expect_table(format_archery_rank_gap,
                 {{19950000, "0.50"},
                  {39900000, "1.00"},
                  {2 * ARCHERY_RANK_SCORE_FACTOR, "0.02"},
                  {0, "0.00"},
                  {-399000, "0.00"},
                  // Not rounded down first: half a hundredth and more rounds up.
                  {199499, "0.00"},
                  {199500, "0.01"},
                  {598500, "0.02"},
                  {ARCHERY_RANK_SCORE_FACTOR * 123456789, "1234567.89"},
                  {INT64_MAX_VALUE, "231162206437.46"}});
}

TEST(UiFormatTest, SecondsHundredths) {
    // Milliseconds round half up to hundredths: 1235 is 123.5 hundredths and becomes 1.24, while 4
    // becomes 0.00.
    expect_table(format_seconds_hundredths, {{1234, "1.23"},
                                             {1235, "1.24"},
                                             {1239, "1.24"},
                                             {5, "0.01"},
                                             {4, "0.00"},
                                             {0, "0.00"},
                                             {-20, "0.00"},
                                             {180000, "180.00"}});
}

TEST(UiFormatTest, Duration) {
    // The day part appears only from 86400 seconds on. 93784 is one day plus 7384 seconds, which
    // is 2 hours, 3 minutes and 4 seconds.
    expect_table(format_duration, {{93784, "1d 02:03:04"},
                                   {3725, "01:02:05"},
                                   {59, "00:00:59"},
                                   {60, "00:01:00"},
                                   {86399, "23:59:59"},
                                   {86400, "1d 00:00:00"},
                                   {86401, "1d 00:00:01"},
                                   {10 * 86400 + 3600, "10d 01:00:00"},
                                   {0, "00:00:00"},
                                   {-10, "00:00:00"}});
}

TEST(UiFormatTest, Signed) {
    // Zero takes the plus sign.
    expect_table(format_signed, {{12, "+12"}, {-7, "-7"}, {0, "+0"}});
}

TEST(UiFormatTest, UtcDate) {
    EXPECT_EQ(format_utc_date("2026-03-14T09:26:53Z"), "2026-03-14");
    EXPECT_EQ(format_utc_date("2026-03-14"), "2026-03-14");
    // Nine characters are too short for a date, so the placeholder appears.
    EXPECT_EQ(format_utc_date("2026-03-1"), "--");
    EXPECT_EQ(format_utc_date(""), "--");
    // The cut is after ten characters, not ten bytes: each of these takes three bytes in UTF-8,
    // and a byte cut would split one. The content is not checked to be a date.
    EXPECT_EQ(format_utc_date("년년년년년년년년년년년"), "년년년년년년년년년년");
}

TEST(UiFormatTest, ModeRecordPicksTheEventUnit) {
    struct ModeCase {
        std::string mode;
        int64_t value;
        std::string expected;
    };
    // Codes are matched exactly, case included. LAUNCH, the empty code and lowercase "dodge" have
    // no unit of their own here and are shown in metres.
    const std::vector<ModeCase> cases = {
        {"UP", 850, "850 m"},
        {"UP", 1234, "1,234 m"},
        {"DODGE", 61250, "01:01.250"},
        {"SPRINT", 65042, "01:05.042"},
        {"SKI_JUMP", 152340, "1523.40 m"},
        {"ARCHERY", 1965466999, "49.25"},
        {"ARCHERY", 0, "0.00"},
        {"LAUNCH", 5, "5 m"},
        {"", 1000, "1,000 m"},
        {"dodge", 1000, "1,000 m"},
        {"DODGE", -1, "00:00.000"},
    };
    for (const ModeCase& c : cases) {
        EXPECT_EQ(format_mode_record(c.mode, c.value), c.expected) << c.mode << " " << c.value;
    }
}

// Some Korean texts are left out on purpose for the fallback checks. In "%ss" the first two
// characters are the placeholder and the last s is the unit.
constexpr const char* TABLE = R"({
  "TIME_GAP_SECONDS": {"en": "%ss", "ko": "%s초"},
  "SPRINT_FAIL_WALL": {"en": "Hit the wall"},
  "SPRINT_FAIL_UNKNOWN": {"en": "Unknown failure"},
  "COUNTRY_NAME_KR": {"en": "Korea", "ko": "대한민국"},
  "COUNTRY_NAME_GB": {"en": "United Kingdom"}
})";

TEST(UiFormatTest, SprintGapUsesTheGapText) {
    test::TestLocalization english(TABLE);
    EXPECT_EQ(format_sprint_gap(english.service(), 1234), "1.23s");
    // A negative gap is clamped to zero before it goes into the text.
    EXPECT_EQ(format_sprint_gap(english.service(), -1234), "0.00s");
    test::TestLocalization korean(TABLE, "ko");
    EXPECT_EQ(format_sprint_gap(korean.service(), 1234), "1.23초");
}

TEST(UiFormatTest, SprintFailureTextFallsBackToUnknown) {
    test::TestLocalization localization(TABLE);
    EXPECT_EQ(sprint_failure_text(localization.service(), "wall"), "Hit the wall");
    // The reason is uppercased to build the key, so both spellings reach SPRINT_FAIL_WALL. A
    // reason without an entry uses SPRINT_FAIL_UNKNOWN.
    EXPECT_EQ(sprint_failure_text(localization.service(), "WALL"), "Hit the wall");
    EXPECT_EQ(sprint_failure_text(localization.service(), "time_limit"), "Unknown failure");
    EXPECT_EQ(sprint_failure_text(localization.service(), ""), "Unknown failure");
}

TEST(UiFormatTest, CountryDisplayAddsTheNameWhenTheTableHasOne) {
    test::TestLocalization korean(TABLE, "ko");
    EXPECT_EQ(country_display(korean.service(), "kr"), "KR · 대한민국");
    // The table has no Korean name for GB, so the English one is used. Only when no name exists at
    // all does the code stand alone, as with XX below.
    EXPECT_EQ(country_display(korean.service(), "gb"), "GB · United Kingdom");
    EXPECT_EQ(country_display(korean.service(), "XX"), "XX");
    EXPECT_EQ(country_display(korean.service(), "--"), "--");
    EXPECT_EQ(country_display(korean.service(), ""), "");
    test::TestLocalization empty("{}");
    EXPECT_EQ(country_display(empty.service(), "gb"), "GB");
}

}  // namespace
}  // namespace zenvar
