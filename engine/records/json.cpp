/*
 * Wraps the JSON library so that malformed or unexpected data gives an empty result or a default
 * instead of an exception. Parsing first bounds the nesting, then lets the library judge the
 * syntax. The typed getters all go through find_value, which tolerates a non-object, and then
 * through a converter that checks the type, so a missing key and a wrong type look the same to the
 * caller.
 */
#include "engine/records/json.h"

#include <cmath>

namespace engine {

namespace {

// Nesting depth of the text's arrays and objects, counted outside strings.
// The parser and the writer recurse per level, so this bounds their stack use.
bool nesting_within_limit(std::string_view text) {
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : text) {
        if (in_string) {
            // An escaped character cannot end the string: in "a\"[" the inner quote is skipped, so
            // the bracket after it is still text and adds no depth.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // Exactly MAX_JSON_DEPTH open levels pass; one more is refused. Whether brackets pair
            // up correctly is left to the parser.
            if (++depth > MAX_JSON_DEPTH) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<Json> parse_json(std::string_view text) {
    if (!nesting_within_limit(text)) {
        return std::nullopt;
    }
    // With exceptions off, a syntax error comes back as a discarded value, which must be caught
    // here before anyone reads it.
    Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

std::string dump_json(const Json& value, int indent) {
    // The replace handler turns invalid UTF-8 into the replacement character, where the library's
    // default would throw.
    return value.dump(indent, ' ', false, nlohmann::detail::error_handler_t::replace);
}

const Json* find_value(const Json& obj, std::string_view key) {
    if (!obj.is_object()) {
        return nullptr;
    }
    // The result points into obj, so it lasts only while obj lives and that entry is not removed.
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

bool has_key(const Json& obj, std::string_view key) {
    return find_value(obj, key) != nullptr;
}

bool is_null_at(const Json& obj, std::string_view key) {
    const Json* v = find_value(obj, key);
    // True only for a key that is present and holds null; an absent key gives false.
    return v != nullptr && v->is_null();
}

std::string as_string(const Json& value, std::string def) {
    return value.is_string() ? value.get<std::string>() : def;
}

namespace {

std::optional<int64_t> whole_number(const Json& value) {
    // The library counts unsigned numbers as integers too, so they are excluded here and
    // range-checked below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<int64_t>();
    }
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        // A value above INT64_MAX gives nothing rather than wrapping to a negative number.
        return u <= static_cast<uint64_t>(INT64_MAX) ? std::optional(static_cast<int64_t>(u))
                                                     : std::nullopt;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // [-2^63, 2^63): every double in it with no fraction converts exactly.
        if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 &&
            d < 9223372036854775808.0) {
            return static_cast<int64_t>(d);
        }
    }
    return std::nullopt;
}

}  // namespace

int64_t as_int(const Json& value, int64_t def) {
    // A fraction or an out-of-range number yields def; it is neither rounded nor clamped.
    return whole_number(value).value_or(def);
}

std::optional<int64_t> as_int_in(const Json& value, int64_t min, int64_t max) {
    const std::optional<int64_t> number = whole_number(value);
    // Both bounds are inclusive: with 1 to 10, the value 10 is returned and 11 gives nothing.
    return number && *number >= min && *number <= max ? number : std::nullopt;
}

std::optional<int64_t> get_int_in(const Json& obj, std::string_view key, int64_t min, int64_t max) {
    const Json* v = find_value(obj, key);
    return v ? as_int_in(*v, min, max) : std::nullopt;
}

double as_double(const Json& value, double def) {
    // Integers are accepted as well; beyond 2^53 they may lose precision.
    return value.is_number() ? value.get<double>() : def;
}

bool as_bool(const Json& value, bool def) {
    return value.is_boolean() ? value.get<bool>() : def;
}

std::string get_string(const Json& obj, std::string_view key, std::string def) {
    const Json* v = find_value(obj, key);
    return v ? as_string(*v, std::move(def)) : def;
}

int64_t get_int(const Json& obj, std::string_view key, int64_t def) {
    const Json* v = find_value(obj, key);
    return v ? as_int(*v, def) : def;
}

double get_double(const Json& obj, std::string_view key, double def) {
    const Json* v = find_value(obj, key);
    return v ? as_double(*v, def) : def;
}

bool get_bool(const Json& obj, std::string_view key, bool def) {
    const Json* v = find_value(obj, key);
    return v ? as_bool(*v, def) : def;
}

Json get_object(const Json& obj, std::string_view key) {
    const Json* v = find_value(obj, key);
    // Returns a copy, so changing it does not alter obj.
    return v && v->is_object() ? *v : Json::object();
}

Json get_array(const Json& obj, std::string_view key) {
    const Json* v = find_value(obj, key);
    return v && v->is_array() ? *v : Json::array();
}

}  // namespace engine
