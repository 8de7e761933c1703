#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/file_io.h"
#include "engine/records/json.h"

namespace engine {

// The project's settings: a flat JSON object of "group/name" keys shipped as
// data/project_settings.json in the packaged data folder, read at start,
// optionally overridden from a "--settings FILE" of the same shape, and
// settable at run time in memory only (the packaged file is never
// rewritten). Also answers the facts of this build: its feature tags and
// whether it is a debug build.
class ProjectSettings {
  public:
    // Relative to the packaged data folder.
    static constexpr std::string_view PACKAGED_FILE = "data/project_settings.json";

    // No values; features and the debug flag of this build.
    ProjectSettings();

    // Replaces every value with the file's. On failure (missing, unreadable,
    // not a JSON object) the values stay as they were.
    LoadResult load(const std::string& path);

    // Sets each key of a JSON object over the current values; anything but an
    // object changes nothing and returns false. A value of another kind than
    // the one it would replace (a number for a text, a text for a flag; null
    // replaces anything) is refused: the current value stays, and the refusal
    // is listed in refused_overrides().
    bool apply_overrides(const Json& overrides);
    // apply_overrides with the object in a JSON file.
    LoadResult load_overrides(const std::string& path);

    bool has(std::string_view key) const;
    // The value at key, or null.
    Json get(std::string_view key) const;
    void set(std::string_view key, Json value);
    void erase(std::string_view key);
    const Json& values() const { return values_; }
    // One line per refused override: its key, the kind it had and the kind it needed.
    const std::vector<std::string>& refused_overrides() const { return refused_overrides_; }

    // Typed reads with the rules of the record readers: absent, null or of
    // another type gives def.
    std::string get_string(std::string_view key, std::string def = "") const;
    bool get_bool(std::string_view key, bool def) const;
    int64_t get_int(std::string_view key, int64_t def) const;
    double get_double(std::string_view key, double def) const;

    // Tags: "production" or "test" (the test-build option), "debug" or
    // "release", and the operating system: "linux", "android", "ios",
    // "macos" or "windows".
    bool has_feature(std::string_view tag) const;
    // From the build type: Debug builds are debug builds.
    bool is_debug_build() const { return debug_build_; }
    // A production release carries "production" and is not a debug build.
    bool is_production_release() const { return has_feature("production") && !debug_build_; }

    // For tests that play another kind of build.
    void set_feature(std::string_view tag, bool present);
    void set_debug_build(bool debug);

  private:
    Json values_ = Json::object();
    std::vector<std::string> refused_overrides_;
    std::set<std::string, std::less<>> features_;
    bool debug_build_;
};

}  // namespace engine
