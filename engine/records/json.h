#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Server records, caches, queues and translations. Keys keep the order they
// were read or inserted in; whole numbers stay 64-bit integers and reals stay
// reals when written (3.0 is written "3.0"). Copies are deep.
using Json = nlohmann::ordered_json;

// Deeper input is refused rather than risk the stack on hostile bodies.
inline constexpr int MAX_JSON_DEPTH = 256;

// The value of a JSON text, or nothing when the text is not JSON (or nested
// deeper than MAX_JSON_DEPTH). Never throws.
std::optional<Json> parse_json(std::string_view text);

// Compact text with indent < 0, else pretty-printed with that many spaces.
// Invalid UTF-8 inside strings is replaced by U+FFFD instead of failing;
// non-finite reals are written as null. Never throws.
std::string dump_json(const Json& value, int indent = -1);

// Typed readers of one key of an object. A key that is absent, null, or holds
// a value of another type counts as missing and gives the default; so does
// any key of a value that is not an object.
//   get_int: integers that fit int64, and reals with no fractional part
//            inside the int64 range; other reals are missing.
//   get_double: any number.
std::string get_string(const Json& obj, std::string_view key, std::string def = "");
int64_t get_int(const Json& obj, std::string_view key, int64_t def = 0);
double get_double(const Json& obj, std::string_view key, double def = 0.0);
bool get_bool(const Json& obj, std::string_view key, bool def = false);
// A whole number (by get_int's rules) within [min, max], or nothing: a key that is absent,
// null, of another type, a real with a fraction, or a number outside the range (1e308, 2^63)
// counts as missing. What every number of a server reply that the game keeps is read with.
std::optional<int64_t> get_int_in(const Json& obj, std::string_view key, int64_t min, int64_t max);
// A copy of the object or array at key, or an empty one.
Json get_object(const Json& obj, std::string_view key);
Json get_array(const Json& obj, std::string_view key);

// The same rules applied to a value itself (array items, for example).
std::string as_string(const Json& value, std::string def = "");
int64_t as_int(const Json& value, int64_t def = 0);
double as_double(const Json& value, double def = 0.0);
std::optional<int64_t> as_int_in(const Json& value, int64_t min, int64_t max);
bool as_bool(const Json& value, bool def = false);

// Whether obj is an object holding key, whatever its value (null included).
bool has_key(const Json& obj, std::string_view key);
// Whether obj holds key with the value null (present, unlike a missing key).
bool is_null_at(const Json& obj, std::string_view key);
// The value at key without copying, or null when obj has no such key.
const Json* find_value(const Json& obj, std::string_view key);

}  // namespace engine
