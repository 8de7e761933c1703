/*
 * Measures, trims and recases UTF-8 text, turns numbers into text, and fills %-style patterns.
 * format_text and text_placeholders share one matcher, match_placeholder, so they agree on what a
 * placeholder is and how many bytes it spans. format_text walks the pattern once, takes the next
 * value for each placeholder it fills, and passes it to the helper for that kind; there a real
 * goes through format_real or format_fixed, or is truncated to an integer. Both real formatters
 * start from the shortest digits std::to_chars gives, which do not depend on the locale.
 */
#include "engine/core/strings.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool is_continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Adds one to a string of decimal digits.
void increment_digits(std::string& digits) {
    // Carries from the last digit leftward: "129" turns its 9 into 0, raises the 2 and stops at
    // "130".
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Reached only when there was no digit below 9: "99" is "00" by now and grows to "100", and an
    // empty string becomes "1". format_fixed needs the empty case to round 0.5 up to "1" at zero
    // decimals.
    digits.insert(digits.begin(), '1');
}

// NaN and out-of-range values must be handled before the cast, because converting a double that
// does not fit int64_t is undefined behavior.
int64_t truncate_to_int(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 as a double; anything at or above it (or below -2^63) clamps.
    constexpr double LIMIT = 9223372036854775808.0;
    if (value >= LIMIT) {
        return std::numeric_limits<int64_t>::max();
    }
    // Strict, unlike the upper test: -2^63 is itself a valid int64_t, while 2^63 is one past the
    // maximum.
    if (value < -LIMIT) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

std::string as_text(const FormatValue& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) {
        return std::to_string(*i);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        return format_real(*d);
    }
    return std::get<std::string>(value);
}

std::string as_integer_text(const FormatValue& value, bool plus_sign) {
    if (const auto* s = std::get_if<std::string>(&value)) {
        return *s;
    }
    const int64_t n = std::holds_alternative<int64_t>(value)
                          ? std::get<int64_t>(value)
                          : truncate_to_int(std::get<double>(value));
    std::string text = std::to_string(n);
    // The sign is decided after truncation, so -0.5 becomes 0 and prints as "+0".
    if (plus_sign && n >= 0) {
        text.insert(text.begin(), '+');
    }
    return text;
}

std::string as_fixed_text(const FormatValue& value, int decimals) {
    if (const auto* s = std::get_if<std::string>(&value)) {
        return *s;
    }
    // Integers stay out of double, which cannot hold every integer above 2^53: 9007199254740993 at
    // 2 decimals keeps all its digits and gains ".00".
    if (const auto* i = std::get_if<int64_t>(&value)) {
        std::string text = std::to_string(*i);
        if (decimals > 0) {
            text.push_back('.');
            text.append(static_cast<size_t>(decimals), '0');
        }
        return text;
    }
    return format_fixed(std::get<double>(value), decimals);
}

// The placeholder starting at pattern[pos] == '%', if it is one we fill:
// its length, and for %.Nf the number of decimals.
struct Placeholder {
    // None comes with length 0, so a caller must test for it and step past the '%' itself;
    // advancing by length would never move on.
    enum Kind { None, Percent, String, Integer, SignedInteger, Fixed } kind = None;
    size_t length = 0;
    int decimals = 0;
};

// Requires pattern[pos] to be '%'. That keeps pos + 1 within the pattern, so a '%' at the very end
// leaves an empty rest and gives None.
Placeholder match_placeholder(std::string_view pattern, size_t pos) {
    const std::string_view rest = pattern.substr(pos + 1);
    if (rest.starts_with('%')) {
        return {Placeholder::Percent, 2, 0};
    }
    if (rest.starts_with('s')) {
        return {Placeholder::String, 2, 0};
    }
    if (rest.starts_with('d')) {
        return {Placeholder::Integer, 2, 0};
    }
    if (rest.starts_with("+d")) {
        return {Placeholder::SignedInteger, 3, 0};
    }
    size_t i = 0;
    if (rest.starts_with("0.")) {
        i = 2;
    } else if (rest.starts_with('.')) {
        i = 1;
    } else {
        return {};
    }
    const size_t digits_start = i;
    // Reads at most two digits, which caps decimals at 99. In "%.100f" the scan stops before the
    // last 0, which is not 'f', so the text is no placeholder.
    while (i < rest.size() && is_digit(rest[i]) && i - digits_start < 2) {
        ++i;
    }
    if (i == digits_start || i >= rest.size() || rest[i] != 'f') {
        return {};
    }
    int decimals = 0;
    for (size_t k = digits_start; k < i; ++k) {
        decimals = decimals * 10 + (rest[k] - '0');
    }
    // i counts the characters between '%' and 'f', and the 2 adds those two: "%0.25f" has i = 4
    // and length 6.
    return {Placeholder::Fixed, i + 2, decimals};
}

}  // namespace

size_t utf8_length(std::string_view text) {
    size_t count = 0;
    for (const char c : text) {
        if (!is_continuation_byte(c)) {
            ++count;
        }
    }
    return count;
}

std::string utf8_prefix(std::string_view text, size_t code_points) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!is_continuation_byte(text[i])) {
            // Cuts where the next code point starts, so the continuation bytes of the last kept
            // one are included.
            if (seen == code_points) {
                return std::string(text.substr(0, i));
            }
            ++seen;
        }
    }
    return std::string(text);
}

std::string strip_edges(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && is_ascii_space(text[begin])) {
        ++begin;
    }
    // Bounded by begin, so text that is all white space gives an empty string.
    while (end > begin && is_ascii_space(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string to_upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string to_lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string format_real(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    std::string text(buffer, result.ptr);
    // std::to_chars writes 3.0 as "3", which would read as an integer.
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string format_fixed(double value, int decimals) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    // The padding and splitting below convert decimals to size_t, so it must not be negative.
    decimals = decimals < 0 ? 0 : decimals;

    // Shortest scientific text: [-]d[.ddd]e(+|-)XX, i.e. 0.dddd * 10^(exp+1).
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view sci(buffer, static_cast<size_t>(result.ptr - buffer));
    const bool negative = sci.front() == '-';
    const size_t e_pos = sci.find('e');
    std::string digits;
    for (const char c : sci.substr(negative ? 1 : 0, e_pos - (negative ? 1 : 0))) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    int exponent = 0;
    // std::from_chars accepts a leading minus but not a plus; without the skip, "+21" would fail
    // to parse and leave exponent at 0.
    std::from_chars(sci.data() + e_pos + 1 + (sci[e_pos + 1] == '+' ? 1 : 0),
                    sci.data() + sci.size(), exponent);

    // Keep the digits down to 10^-decimals and round on the next one.
    const long kept_count = static_cast<long>(exponent) + 1 + decimals;
    std::string kept;
    // For 0.125 at 2 decimals, digits are "125", exponent is -1 and kept_count is 2, so "12" is
    // kept and the next digit 5 raises it to "13". A negative count means the value is below a
    // tenth of the last place, so it rounds to zero.
    if (kept_count >= 0) {
        for (long i = 0; i < kept_count; ++i) {
            kept.push_back(static_cast<size_t>(i) < digits.size() ? digits[static_cast<size_t>(i)]
                                                                  : '0');
        }
        const char next = static_cast<size_t>(kept_count) < digits.size()
                              ? digits[static_cast<size_t>(kept_count)]
                              : '0';
        if (next >= '5') {
            increment_digits(kept);
        }
    }
    // Guarantees a digit before the point: "13" at 2 decimals becomes "013", printed as "0.13".
    if (kept.size() < static_cast<size_t>(decimals) + 1) {
        kept.insert(0, static_cast<size_t>(decimals) + 1 - kept.size(), '0');
    }
    // Tested after rounding, since a nonzero value can round to zero and must then lose its minus
    // sign.
    const bool is_zero = kept.find_first_not_of('0') == std::string::npos;

    std::string text;
    if (negative && !is_zero) {
        text.push_back('-');
    }
    // Counted from the right, so a carry that lengthens kept goes to the integer part: 9.99 at 1
    // decimal goes from "99" to "100" and prints "10.0".
    const size_t int_digits = kept.size() - static_cast<size_t>(decimals);
    text.append(kept, 0, int_digits);
    if (decimals > 0) {
        text.push_back('.');
        text.append(kept, int_digits, std::string::npos);
    }
    return text;
}

std::string format_text(std::string_view pattern, const std::vector<FormatValue>& values) {
    std::string out;
    out.reserve(pattern.size());
    size_t next_value = 0;
    size_t pos = 0;
    while (pos < pattern.size()) {
        const size_t percent = pattern.find('%', pos);
        if (percent == std::string_view::npos) {
            out.append(pattern.substr(pos));
            break;
        }
        out.append(pattern.substr(pos, percent - pos));
        const Placeholder p = match_placeholder(pattern, percent);
        // Copies just the '%' and resumes right after it, so in "%x%s" the "%s" still gets a
        // value.
        if (p.kind == Placeholder::None) {
            out.push_back('%');
            pos = percent + 1;
            continue;
        }
        pos = percent + p.length;
        if (p.kind == Placeholder::Percent) {
            out.push_back('%');
            continue;
        }
        // With the single value 3, "%d/%d" gives "3/%d".
        if (next_value >= values.size()) {
            out.append(pattern.substr(percent, p.length));
            continue;
        }
        const FormatValue& value = values[next_value++];
        switch (p.kind) {
            case Placeholder::String:
                out.append(as_text(value));
                break;
            case Placeholder::Integer:
                out.append(as_integer_text(value, false));
                break;
            case Placeholder::SignedInteger:
                out.append(as_integer_text(value, true));
                break;
            case Placeholder::Fixed:
                out.append(as_fixed_text(value, p.decimals));
                break;
            default:
                break;
        }
    }
    return out;
}

std::vector<std::string> text_placeholders(std::string_view pattern) {
    std::vector<std::string> found;
    size_t pos = 0;
    while ((pos = pattern.find('%', pos)) != std::string_view::npos) {
        const Placeholder p = match_placeholder(pattern, pos);
        if (p.kind == Placeholder::None) {
            ++pos;
            continue;
        }
        if (p.kind != Placeholder::Percent) {
            found.emplace_back(pattern.substr(pos, p.length));
        }
        // Steps over both characters of "%%", so "%%s" does not list a false "%s".
        pos += p.length;
    }
    return found;
}

}  // namespace engine
