#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "src/data/archery_rank.h"
#include "src/data/event_table.h"

namespace zenvar {

class LocalizationService;

// The formatters of every number the interface shows. Each one takes any
// integer and shows a negative one as 0, except format_signed, which exists to
// show the sign.
//
// Two-decimal outputs (ski distance, archery score and gap, sprint gap) are
// computed in integer hundredths, never through floating point. Where the
// input is already a whole number of hundredths (centimetres, the archery
// score) it is shown exactly; where it is not (milliseconds, an archery
// rank-value gap) it is rounded to the nearest hundredth with ties going up
// (away from zero, as the inputs are never negative by then).

// 1234567 -> "1,234,567".
std::string format_number(int64_t value);
// 12345 -> "12,345 m".
std::string format_meters(int64_t meters);
// Milliseconds as minutes (two digits at least, not limited to 59), seconds
// and milliseconds: 83456 -> "01:23.456", 3723004 -> "62:03.004".
std::string format_survival_time(int64_t milliseconds);
// Centimetres as metres with two decimals, not grouped: 12345 -> "123.45 m".
std::string format_ski_jump_distance(int64_t centimetres);
// The score of an archery rank value (rounded down to whole hundredths):
// 1965466999 -> "49.25".
std::string format_archery_score(int64_t rank_value);
// A difference of archery rank values as points: 19950000 -> "0.50".
std::string format_archery_rank_gap(int64_t rank_value_gap);
// Seconds with two decimals: 1234 -> "1.23" (the value that TIME_GAP_SECONDS takes).
std::string format_seconds_hundredths(int64_t milliseconds);
// The text of TIME_GAP_SECONDS with format_seconds_hundredths of the gap.
std::string format_sprint_gap(const LocalizationService& localization, int64_t milliseconds);
// The text of "SPRINT_FAIL_" + the reason in capitals when the table has that
// key, else that of SPRINT_FAIL_UNKNOWN.
std::string sprint_failure_text(const LocalizationService& localization, std::string_view reason);
// 93784 -> "1d 02:03:04", 3725 -> "01:02:05".
std::string format_duration(int64_t seconds);
// The first 10 characters of a timestamp ("2026-03-14T09:26:53Z" ->
// "2026-03-14"); "--" when it is shorter.
std::string format_utc_date(std::string_view timestamp);
// The code in capitals, then " · " and the country's name when the table has
// "COUNTRY_NAME_" + code: "kr" -> "KR · Korea"; "XX" -> "XX".
std::string country_display(const LocalizationService& localization, std::string_view code);
// A ranking value in its unit: milliseconds as survival time, centimetres as
// ski-jump distance, an archery rank value as score, metres with the unit.
std::string format_record_value(RecordUnit unit, int64_t value);
// A ranking value in the unit of its event (any code without a row counts as
// the climb's metres).
std::string format_mode_record(std::string_view mode_code, int64_t value);
// A gap or remainder of ranking values in its unit: a time, a ski-jump
// distance or an archery score gap, and metres written by `write_meters`
// (with or without the unit, as the text around it wants).
std::string format_amount(RecordUnit unit, int64_t amount, std::string (*write_meters)(int64_t));
// An offset with its sign, a plus for 0 and above: 12 -> "+12", -7 -> "-7", 0 -> "+0".
std::string format_signed(int64_t value);
// The text with a word joiner between every two characters, so that no line breaks inside it.
std::string keep_together(std::string_view text);
// A line of parts between separators (" · ", "・", "  •  "): a wrapped line breaks only at a
// separator, never inside a number with its unit or inside a word.
std::string keep_parts_together(std::string_view text);
// Adds a line below the text.
void append_line(std::string& text, const std::string& line);

}  // namespace zenvar
