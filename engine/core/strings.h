#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Number of code points in UTF-8 text: every byte that is not a continuation
// byte (10xxxxxx) starts one, so malformed bytes count one each.
size_t utf8_length(std::string_view text);

// The first code_points code points of text, never cutting a sequence.
std::string utf8_prefix(std::string_view text, size_t code_points);

// text without leading and trailing ASCII white space (space, tab, line
// feed, carriage return, vertical tab, form feed).
std::string strip_edges(std::string_view text);

// Only A-Z / a-z change; every other byte (UTF-8 included) is kept.
std::string to_upper_ascii(std::string_view text);
std::string to_lower_ascii(std::string_view text);

// Shortest text that reads back as the same double, always with a decimal
// point or exponent so it reads as a real: 3.0 -> "3.0", 0.1 -> "0.1",
// 1e21 -> "1e+21"; "inf", "-inf" and "nan" for the non-finite values.
std::string format_real(double value);

// value rounded to `decimals` places, half away from zero, as fixed-point
// text. The rounding works on the shortest decimal text of the double (the
// digits format_real shows), digit by digit, never by scaling in floating
// point: 2.5 -> "3", 0.125 -> "0.13", 1.005 -> "1.01", -2.5 -> "-3". A result
// that is zero has no minus sign ("-0.001" at 2 places is "0.00").
std::string format_fixed(double value, int decimals);

using FormatValue = std::variant<int64_t, double, std::string>;

// Fills the placeholders of a translation text in order from values:
//   %s    any value: a string as is, an integer in decimal, a real as
//         format_real writes it
//   %d    an integer in decimal; a real is truncated toward zero (nan is 0,
//         out-of-range values clamp); a string is inserted as is
//   %+d   as %d with a sign always ("+0" for zero)
//   %.Nf  (also %0.Nf) N = 0..99 decimals, rounded as format_fixed does;
//         an integer gets N zeros; a string is inserted as is
//   %%    a single "%", consuming no value
// The pattern is never handed to printf. Placeholders beyond the given values
// stay in the output exactly as written, extra values are ignored, anything
// else after "%" is copied unchanged, and substituted text is never scanned
// again (a "%s" inside a value stays "%s").
std::string format_text(std::string_view pattern, const std::vector<FormatValue>& values);

// The placeholders format_text would fill in pattern, in order, as written ("%s", "%0.2f");
// "%%" takes no value and is not listed.
std::vector<std::string> text_placeholders(std::string_view pattern);

}  // namespace engine
