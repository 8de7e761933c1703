/*
 * Reads and writes an INI-like text of sections holding key=value lines, kept in memory in file
 * order. Loading goes from file bytes through parse, which types each value as bool, integer, real
 * or quoted string and keeps anything else as raw text; saving runs the other way through to_text.
 * Parsing and the setters share the same name checks and the same put, so a section name occurs
 * once and a key once per section. Typed getters return the caller's default when the value is
 * absent or of an unsuitable type.
 */
#include "engine/io/config_file.h"

#include <charconv>
#include <cmath>

#include "engine/core/strings.h"

namespace engine {

namespace {

// Accepts only keys that parse would read back unchanged: outer whitespace would be stripped, and
// a leading bracket, semicolon or hash would turn the line into a header or a comment.
bool valid_key(std::string_view key) {
    if (key.empty() || key != strip_edges(key)) {
        return false;
    }
    if (key.front() == '[' || key.front() == ';' || key.front() == '#') {
        return false;
    }
    // An equals sign would move the split between key and value, and a line break would end the
    // entry early.
    return key.find_first_of("=\r\n") == std::string_view::npos;
}

// An empty name is valid and stands for the keys that belong to no header.
bool valid_section(std::string_view name) {
    return name == strip_edges(name) && name.find_first_of("]\r\n") == std::string_view::npos;
}

// Writes one code point as one to four bytes: the lead byte tells the length and each following
// byte holds six bits. For example 0xE9 becomes C3 A9. The caller must have replaced surrogates
// already, as they are not checked here.
void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::optional<uint32_t> read_hex4(std::string_view text, size_t pos) {
    if (pos + 4 > text.size()) {
        return std::nullopt;
    }
    uint32_t value = 0;
    const auto r = std::from_chars(text.data() + pos, text.data() + pos + 4, value, 16);
    // Parsing stops at the first character that is not a hex digit, so the end pointer shows
    // whether all four were used; "12g4" fails here.
    if (r.ec != std::errc() || r.ptr != text.data() + pos + 4) {
        return std::nullopt;
    }
    return value;
}

// Escapes quotes, backslashes and control characters, so a string with line breaks still fits on
// the single line that parse expects.
std::string quote(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    const auto b = static_cast<unsigned char>(c);
                    out += "\\u00";
                    out.push_back(HEX[b >> 4]);
                    out.push_back(HEX[b & 0xF]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

// The string of a quoted value (text starts with '"'), or an error.
std::optional<std::string> unquote(std::string_view text, std::string& error) {
    std::string out;
    // Starts after the opening quote. In each round i ends on the last character consumed, and the
    // loop steps past it.
    size_t i = 1;
    for (; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        // A backslash at the very end has nothing to escape; leaving the loop makes the check
        // below report an unterminated string.
        if (++i >= text.size()) {
            break;
        }
        switch (text[i]) {
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'u': {
                auto cp = read_hex4(text, i + 1);
                if (!cp) {
                    error = "bad \\u escape";
                    return std::nullopt;
                }
                // Moves to the last hex digit, so a following escape would begin at i + 1 and its
                // digits at i + 3.
                i += 4;
                if (*cp >= 0xD800 && *cp < 0xDC00 && text.substr(i + 1, 2) == "\\u") {
                    const auto low = read_hex4(text, i + 3);
                    if (low && *low >= 0xDC00 && *low < 0xE000) {
                        *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
                        i += 6;
                    }
                }
                if (*cp >= 0xD800 && *cp < 0xE000) {
                    *cp = 0xFFFD;  // a lone surrogate
                }
                append_utf8(out, *cp);
                break;
            }
            default:  // \" \\ \/ and unknown escapes: the character itself
                out.push_back(text[i]);
        }
    }
    // Running out of text means that no closing quote was found; otherwise i is on that quote.
    if (i >= text.size()) {
        error = "unterminated string";
        return std::nullopt;
    }
    if (!strip_edges(text.substr(i + 1)).empty()) {
        error = "text after the closing quote";
        return std::nullopt;
    }
    return out;
}

// Gives an integer when the text has no point or exponent and a real otherwise, so "10" is an
// int64_t and "1e1" a double. The whole text must be used up. An integer too large for 64 bits
// yields nothing, and parse then keeps it as raw text.
std::optional<ConfigFile::Value> parse_number(std::string_view text) {
    if (text == "inf" || text == "+inf") {
        return HUGE_VAL;
    }
    if (text == "-inf") {
        return -HUGE_VAL;
    }
    if (text == "nan" || text == "-nan") {
        return std::nan("");
    }
    // std::from_chars does not accept a leading plus sign, so it is skipped by hand.
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    const char* end = text.data() + text.size();
    if (begin == end) {
        return std::nullopt;
    }
    if (text.find_first_of(".eE") == std::string_view::npos) {
        int64_t i = 0;
        const auto r = std::from_chars(begin, end, i);
        if (r.ec == std::errc() && r.ptr == end) {
            return i;
        }
        return std::nullopt;
    }
    double d = 0;
    const auto r = std::from_chars(begin, end, d);
    if (r.ec == std::errc() && r.ptr == end) {
        return d;
    }
    return std::nullopt;
}

// The inverse of the typing in parse: strings are written in quotes, so the string "true" does not
// come back as a bool.
std::string value_text(const ConfigFile::Value& value) {
    if (const auto* b = std::get_if<bool>(&value)) {
        return *b ? "true" : "false";
    }
    if (const auto* i = std::get_if<int64_t>(&value)) {
        return std::to_string(*i);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        return format_real(*d);
    }
    return quote(std::get<std::string>(value));
}

}  // namespace

LoadResult ConfigFile::load(const std::string& path) {
    const ReadResult read = read_file(path);
    if (!read.ok) {
        // Passes the missing flag on, so a caller can tell an absent file from one that could not
        // be read.
        return {false, read.missing, read.error};
    }
    LoadResult result = parse(read.bytes);
    if (!result.ok) {
        result.error = path + ": " + result.error;
    }
    return result;
}

LoadResult ConfigFile::parse(std::string_view text) {
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    // Everything is collected in a separate object and moved over only at the end, so a failed
    // parse leaves the current contents untouched.
    ConfigFile parsed;
    std::string current;
    size_t line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const size_t eol = text.find('\n');
        const std::string line = strip_edges(text.substr(0, eol));
        // A last line without a line break has no eol, so the rest of the text is dropped and the
        // loop ends.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        auto fail = [&](std::string_view why) {
            return LoadResult{false, false,
                              "line " + std::to_string(line_number) + ": " + std::string(why)};
        };
        // Comments and blank lines are not stored, so a later save does not write them.
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') {
                return fail("section header without \"]\"");
            }
            // A lone "[" has already failed the check above, so the length is at least 2 and the
            // subtraction cannot wrap.
            current = strip_edges(std::string_view(line).substr(1, line.size() - 2));
            if (!valid_section(current)) {
                return fail("bad section name");
            }
            // Creates the section even if no key follows, so empty sections survive a load and
            // save. A repeated header continues the earlier section.
            parsed.section_for(current);
            continue;
        }
        // The first equals sign splits the line, so later ones belong to the value: "a=b=c" has
        // key "a" and value text "b=c".
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            return fail("expected key=value");
        }
        Entry entry;
        entry.key = strip_edges(std::string_view(line).substr(0, eq));
        if (!valid_key(entry.key)) {
            return fail("bad key");
        }
        const std::string raw = strip_edges(std::string_view(line).substr(eq + 1));
        if (raw == "true" || raw == "false") {
            entry.value = raw == "true";
        } else if (raw.starts_with('"')) {
            std::string error;
            auto s = unquote(raw, error);
            if (!s) {
                return fail(error);
            }
            entry.value = std::move(*s);
        } else if (auto number = parse_number(raw)) {
            entry.value = *number;
        } else {
            // Text of no known type is no error. The entry has no typed value, so getters fall
            // back to their default, while to_text writes the text back as it was.
            entry.raw = raw;
        }
        parsed.put(current, std::move(entry));
    }
    sections_ = std::move(parsed.sections_);
    return {true, false, ""};
}

WriteResult ConfigFile::save(const std::string& path) const {
    return atomic_write(path, to_text());
}

// Writes sections and keys in stored order, with a blank line before each header except one that
// opens the text.
std::string ConfigFile::to_text() const {
    std::string out;
    for (const Section& section : sections_) {
        // A nameless section without keys has nothing to write.
        if (section.name.empty() && section.entries.empty()) {
            continue;
        }
        if (!section.name.empty()) {
            if (!out.empty()) {
                out.push_back('\n');
            }
            out.append("[").append(section.name).append("]\n");
        }
        for (const Entry& entry : section.entries) {
            out.append(entry.key).append("=");
            out.append(entry.value ? value_text(*entry.value) : entry.raw);
            out.push_back('\n');
        }
    }
    return out;
}

// Finds the section or creates it, so lookups that must not change the contents use find instead.
ConfigFile::Section& ConfigFile::section_for(std::string_view name) {
    for (Section& section : sections_) {
        if (section.name == name) {
            return section;
        }
    }
    // Keys outside any section must come before the first header.
    if (name.empty()) {
        return *sections_.insert(sections_.begin(), Section{std::string(name), {}});
    }
    return sections_.emplace_back(Section{std::string(name), {}});
}

// A key already present is replaced where it stands: the last value wins but the first position in
// the file is kept.
void ConfigFile::put(std::string_view section, Entry entry) {
    Section& target = section_for(section);
    for (Entry& existing : target.entries) {
        if (existing.key == entry.key) {
            existing = std::move(entry);
            return;
        }
    }
    target.entries.push_back(std::move(entry));
}

const ConfigFile::Entry* ConfigFile::find(std::string_view section, std::string_view key) const {
    for (const Section& s : sections_) {
        if (s.name != section) {
            continue;
        }
        for (const Entry& entry : s.entries) {
            if (entry.key == key) {
                return &entry;
            }
        }
    }
    return nullptr;
}

// Refuses a bad name before touching anything, so a false return means that no section or key was
// added.
bool ConfigFile::set_value(std::string_view section, std::string_view key, Value value) {
    if (!valid_section(section) || !valid_key(key)) {
        return false;
    }
    put(section, Entry{std::string(key), std::move(value), ""});
    return true;
}

bool ConfigFile::set_bool(std::string_view section, std::string_view key, bool value) {
    return set_value(section, key, Value(value));
}

bool ConfigFile::set_int(std::string_view section, std::string_view key, int64_t value) {
    return set_value(section, key, Value(value));
}

bool ConfigFile::set_double(std::string_view section, std::string_view key, double value) {
    return set_value(section, key, Value(value));
}

bool ConfigFile::set_string(std::string_view section, std::string_view key, std::string value) {
    return set_value(section, key, Value(std::move(value)));
}

std::optional<ConfigFile::Value> ConfigFile::get_value(std::string_view section,
                                                       std::string_view key) const {
    const Entry* entry = find(section, key);
    // Empty both for an absent key and for one that holds only raw text; has_key tells these
    // apart.
    return entry ? entry->value : std::nullopt;
}

// Only a real bool counts: a stored 1 or the string "true" gives the default.
bool ConfigFile::get_bool(std::string_view section, std::string_view key, bool def) const {
    const auto v = get_value(section, key);
    return v && std::holds_alternative<bool>(*v) ? std::get<bool>(*v) : def;
}

int64_t ConfigFile::get_int(std::string_view section, std::string_view key, int64_t def) const {
    const auto v = get_value(section, key);
    if (!v) {
        return def;
    }
    if (const auto* i = std::get_if<int64_t>(&*v)) {
        return *i;
    }
    if (const auto* d = std::get_if<double>(&*v)) {
        // A real is accepted only if it is whole and fits: 2.0 gives 2, while 2.5 gives the
        // default. The upper bound is exclusive because 2^63 is one more than the largest int64_t,
        // and casting a value out of range is undefined.
        if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= -9223372036854775808.0 &&
            *d < 9223372036854775808.0) {
            return static_cast<int64_t>(*d);
        }
    }
    return def;
}

// Integers are widened, so "volume=1" can be read as 1.0; beyond 2^53 the result may be rounded.
double ConfigFile::get_double(std::string_view section, std::string_view key, double def) const {
    const auto v = get_value(section, key);
    if (!v) {
        return def;
    }
    if (const auto* d = std::get_if<double>(&*v)) {
        return *d;
    }
    if (const auto* i = std::get_if<int64_t>(&*v)) {
        return static_cast<double>(*i);
    }
    return def;
}

std::string ConfigFile::get_string(std::string_view section, std::string_view key,
                                   std::string def) const {
    const auto v = get_value(section, key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : def;
}

bool ConfigFile::has_section(std::string_view section) const {
    for (const Section& s : sections_) {
        if (s.name == section) {
            return true;
        }
    }
    return false;
}

bool ConfigFile::has_key(std::string_view section, std::string_view key) const {
    return find(section, key) != nullptr;
}

// Names come in stored order, with an empty name for keys outside any header if that section
// exists.
std::vector<std::string> ConfigFile::sections() const {
    std::vector<std::string> names;
    for (const Section& s : sections_) {
        names.push_back(s.name);
    }
    return names;
}

// An unknown section gives an empty list, the same as a section without keys.
std::vector<std::string> ConfigFile::keys(std::string_view section) const {
    std::vector<std::string> names;
    for (const Section& s : sections_) {
        if (s.name == section) {
            for (const Entry& entry : s.entries) {
                names.push_back(entry.key);
            }
        }
    }
    return names;
}

// The section stays even when its last key goes, so a named one is still written as a bare header.
void ConfigFile::erase_key(std::string_view section, std::string_view key) {
    for (Section& s : sections_) {
        if (s.name == section) {
            std::erase_if(s.entries, [&](const Entry& e) { return e.key == key; });
        }
    }
}

// An empty name removes the keys that stand outside any header.
void ConfigFile::erase_section(std::string_view section) {
    std::erase_if(sections_, [&](const Section& s) { return s.name == section; });
}

}  // namespace engine
