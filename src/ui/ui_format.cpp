/*
 * Turns integers, timestamps and codes into display text using integer arithmetic. The number
 * formatters clamp first, then divide and pad, so the helpers below see non-negative values;
 * format_signed alone skips the clamp. format_record_value and format_amount pick one of these
 * formatters by unit, and the functions that build a table key test it with has_text before asking
 * for its text. The two keep functions work on UTF-8 bytes and insert joiners that show nothing.
 * No state is kept between calls.
 */
#include "src/ui/ui_format.h"

#include <algorithm>
#include <iterator>

#include "engine/core/strings.h"
#include "src/services/localization_service.h"

namespace zenvar {

namespace {

// Must run before any division or padding: the remainder of a negative number is negative in C++,
// and padded(-5, 3) would give "0-5".
int64_t clamp_non_negative(int64_t value) {
    return value < 0 ? 0 : value;
}

// Zero-padded decimal text of a non-negative value, at least `width` digits.
std::string padded(int64_t value, int width) {
    std::string text = std::to_string(value);
    // The width is a minimum, so longer text stays whole. The test also guards the unsigned
    // subtraction below, which would wrap round if the text were longer than the width.
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    }
    return text;
}

// A non-negative count of hundredths as "units.hh".
std::string hundredths_text(int64_t hundredths) {
    // Without the padding 105 would read "1.5" instead of "1.05".
    return std::to_string(hundredths / 100) + "." + padded(hundredths % 100, 2);
}

// value / divisor rounded to the nearest whole number, ties up; value >= 0.
int64_t divide_rounded(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    const int64_t remainder = value % divisor;
    // Compares the remainder instead of adding half the divisor to the value, which could overflow
    // near the int64_t limit. 1235 / 10 leaves 5, and 5 * 2 >= 10 gives 124; 1234 leaves 4 and
    // stays at 123.
    return remainder * 2 >= divisor ? quotient + 1 : quotient;
}

}  // namespace

std::string format_number(int64_t value) {
    const std::string digits = std::to_string(clamp_non_negative(value));
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits still to come, this one included, are a
        // multiple of three: in "1234567" at i = 1 (6 left) and i = 4 (3 left). The i > 0 test
        // keeps "123" from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(digits[i]);
    }
    return grouped;
}

std::string format_meters(int64_t meters) {
    return format_number(meters) + " m";
}

std::string format_survival_time(int64_t milliseconds) {
    const int64_t ms = clamp_non_negative(milliseconds);
    // Every part is truncated, so none can round up to 60 or 1000: 3723004 gives 3723004 / 60000 =
    // 62, 3723 % 60 = 3 and 3723004 % 1000 = 4.
    return padded(ms / 60000, 2) + ":" + padded((ms / 1000) % 60, 2) + "." + padded(ms % 1000, 3);
}

std::string format_ski_jump_distance(int64_t centimetres) {
    return hundredths_text(clamp_non_negative(centimetres)) + " m";
}

std::string format_archery_score(int64_t rank_value) {
    // Truncates, so a score never shows higher than the one reached. The gap below rounds instead,
    // so it can differ by 0.01 from the difference of two shown scores.
    return hundredths_text(clamp_non_negative(rank_value) / ARCHERY_RANK_SCORE_FACTOR);
}

std::string format_archery_rank_gap(int64_t rank_value_gap) {
    return hundredths_text(
        divide_rounded(clamp_non_negative(rank_value_gap), ARCHERY_RANK_SCORE_FACTOR));
}

std::string format_seconds_hundredths(int64_t milliseconds) {
    // Rounding comes before the split into units and hundredths, so a carry reaches the units: 999
    // ms becomes 100 hundredths and shows "1.00".
    return hundredths_text(divide_rounded(clamp_non_negative(milliseconds), 10));
}

std::string format_sprint_gap(const LocalizationService& localization, int64_t milliseconds) {
    return localization.text("TIME_GAP_SECONDS", {format_seconds_hundredths(milliseconds)});
}

std::string sprint_failure_text(const LocalizationService& localization, std::string_view reason) {
    const std::string key = "SPRINT_FAIL_" + engine::to_upper_ascii(reason);
    return localization.text(localization.has_text(key) ? key : "SPRINT_FAIL_UNKNOWN");
}

std::string format_duration(int64_t seconds) {
    const int64_t s = clamp_non_negative(seconds);
    const int64_t days = s / 86400;
    // Each field drops the larger units first, which keeps hours within 0 to 23: 93784 % 86400 =
    // 7384 gives 2 hours, 93784 % 3600 = 184 gives 3 minutes, and 4 seconds remain.
    std::string clock =
        padded((s % 86400) / 3600, 2) + ":" + padded((s % 3600) / 60, 2) + ":" + padded(s % 60, 2);
    return days > 0 ? std::to_string(days) + "d " + clock : clock;
}

std::string format_utc_date(std::string_view timestamp) {
    constexpr size_t DATE_LENGTH = 10;
    // Only the length is checked; the text is neither parsed nor converted to another time zone.
    if (engine::utf8_length(timestamp) < DATE_LENGTH) {
        return "--";
    }
    return engine::utf8_prefix(timestamp, DATE_LENGTH);
}

std::string country_display(const LocalizationService& localization, std::string_view code) {
    const std::string upper = engine::to_upper_ascii(code);
    const std::string key = "COUNTRY_NAME_" + upper;
    if (!localization.has_text(key)) {
        return upper;
    }
    return upper + " · " + localization.text(key);
}

std::string format_record_value(RecordUnit unit, int64_t value) {
    switch (unit) {
        case RecordUnit::MILLISECONDS:
            return format_survival_time(value);
        case RecordUnit::CENTIMETRES:
            return format_ski_jump_distance(value);
        case RecordUnit::ARCHERY_RANK:
            return format_archery_score(value);
        // Leaves the switch instead of returning, so a value outside the enum also ends up as
        // metres.
        case RecordUnit::METRES:
            break;
    }
    return format_meters(value);
}

std::string format_mode_record(std::string_view mode_code, int64_t value) {
    return format_record_value(event_or_climb(mode_code).record_unit, value);
}

std::string format_amount(RecordUnit unit, int64_t amount, std::string (*write_meters)(int64_t)) {
    switch (unit) {
        case RecordUnit::MILLISECONDS:
            return format_survival_time(amount);
        case RecordUnit::CENTIMETRES:
            return format_ski_jump_distance(amount);
        case RecordUnit::ARCHERY_RANK:
            // Here a rank value is a difference, so it takes the rounding formatter and not the
            // truncating one of format_record_value.
            return format_archery_rank_gap(amount);
        case RecordUnit::METRES:
            break;
    }
    // Called without a null check, so the caller must always pass a function for the metres case.
    return write_meters(amount);
}

std::string keep_together(std::string_view text) {
    constexpr std::string_view WORD_JOINER = "\u2060";
    std::string kept;
    for (size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx. Joiners go only before the first byte
        // of a character, as one inside a sequence would corrupt it. "5 m" gets two joiners of
        // three bytes each and grows from 3 to 9 bytes.
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (i > 0 && !continuation) {
            kept += WORD_JOINER;
        }
        kept += text[i];
    }
    return kept;
}

std::string keep_parts_together(std::string_view text) {
    constexpr std::string_view SEPARATORS[] = {"  \u2022  ", " \u00b7 ", "\u30fb"};
    std::string kept;
    size_t part_start = 0;
    size_t i = 0;
    while (i < text.size()) {
        // Stepping by bytes cannot match inside a character, because each separator starts with a
        // space or a UTF-8 lead byte. The spaces belong to the match: a "·" without them stays
        // within its part.
        const auto separator =
            std::find_if(std::begin(SEPARATORS), std::end(SEPARATORS),
                         [&](std::string_view s) { return text.substr(i).starts_with(s); });
        if (separator == std::end(SEPARATORS)) {
            ++i;
            continue;
        }
        kept += keep_together(text.substr(part_start, i - part_start));
        kept += *separator;
        i += separator->size();
        part_start = i;
    }
    // Handles the part after the last separator, or the whole text when there is none. It is empty
    // when the text ends in a separator.
    kept += keep_together(text.substr(part_start));
    return kept;
}

std::string format_signed(int64_t value) {
    // Appended rather than "+" + text: GCC reports a false overlap for that form.
    std::string text = value >= 0 ? "+" : "";
    // to_string writes the minus itself, so only the plus has to be supplied.
    text += std::to_string(value);
    return text;
}

// Appended piece by piece: GCC reports a false overlap for text += "\n" + line.
void append_line(std::string& text, const std::string& line) {
    // The break goes before the line, so no newline trails at the end; an empty text gains a
    // leading one.
    text += '\n';
    text += line;
}

}  // namespace zenvar
