#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/io/file_io.h"

namespace engine {

// A sectioned key-value text file, the format of the game's small local
// files (records, preferences):
//
//   [section]
//   key=value
//
// Values are true/false, 64-bit integers, reals (always written with a
// decimal point or exponent, so 3.0 reads back as a real; "inf", "-inf",
// "nan"), and double-quoted strings with the escapes \" \\ \n \r \t \b \f
// and \uXXXX. Keys before the first header belong to the section "". A
// value of any other shape is kept verbatim, so sections, keys and values
// this version does not know survive a rewrite; lines starting with ";" or
// "#" are comments and are not kept.
class ConfigFile {
  public:
    using Value = std::variant<bool, int64_t, double, std::string>;

    // Replaces the contents with the file's. On failure (missing, unreadable,
    // not parseable, told apart in the result) the contents stay as they were.
    LoadResult load(const std::string& path);
    // The same from text; error names the line that failed.
    LoadResult parse(std::string_view text);

    // Writes the contents atomically.
    WriteResult save(const std::string& path) const;
    std::string to_text() const;

    // A key must be non-empty, free of "=", line breaks and surrounding
    // spaces, and not start with "[", ";" or "#"; a section must be free of
    // "]" and line breaks. Setters refuse other names and return false.
    bool set_value(std::string_view section, std::string_view key, Value value);
    bool set_bool(std::string_view section, std::string_view key, bool value);
    bool set_int(std::string_view section, std::string_view key, int64_t value);
    bool set_double(std::string_view section, std::string_view key, double value);
    bool set_string(std::string_view section, std::string_view key, std::string value);

    // The typed value, or nothing when absent or kept verbatim.
    std::optional<Value> get_value(std::string_view section, std::string_view key) const;

    // A value of another type counts as missing, except that get_int accepts
    // a real with no fractional part and get_double accepts an integer.
    bool get_bool(std::string_view section, std::string_view key, bool def) const;
    int64_t get_int(std::string_view section, std::string_view key, int64_t def) const;
    double get_double(std::string_view section, std::string_view key, double def) const;
    std::string get_string(std::string_view section, std::string_view key,
                           std::string def = "") const;

    bool has_section(std::string_view section) const;
    bool has_key(std::string_view section, std::string_view key) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    void erase_key(std::string_view section, std::string_view key);
    void erase_section(std::string_view section);
    void clear() { sections_.clear(); }

  private:
    struct Entry {
        std::string key;
        std::optional<Value> value;  // empty: raw holds text kept verbatim
        std::string raw;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    const Entry* find(std::string_view section, std::string_view key) const;
    Section& section_for(std::string_view name);
    void put(std::string_view section, Entry entry);

    std::vector<Section> sections_;
};

}  // namespace engine
