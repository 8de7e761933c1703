/*
 * Holds the project's settings as one JSON object and this build's feature tags as a set of
 * strings. load() replaces the whole object, so overrides have to be applied after it or they are
 * lost. load_overrides() reads a file and hands it to apply_overrides(), which merges key by key
 * into the same object the getters read. The tags are filled in by the constructor and do not
 * depend on any file.
 */
#include "engine/io/project_settings.h"

#include "engine/io/json_file.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

namespace {

// A platform not tested for here counts as "linux", so Android needs its own branch.
constexpr std::string_view OS_FEATURE =
#if defined(__ANDROID__)
    "android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    "ios";
#else
    "macos";
#endif
#elif defined(_WIN32)
    "windows";
#else
    "linux";
#endif

}  // namespace

ProjectSettings::ProjectSettings() : debug_build_(ENGINE_DEBUG != 0) {
    features_.emplace(ENGINE_TEST_BUILD ? "test" : "production");
    features_.emplace(debug_build_ ? "debug" : "release");
    features_.emplace(OS_FEATURE);
}

// Reads into a local first, so a failed read or a wrong shape leaves values_ untouched and still
// an object.
LoadResult ProjectSettings::load(const std::string& path) {
    JsonReadResult read = read_json_file(path);
    if (!read.ok) {
        return {false, read.missing, read.error};
    }
    if (!read.value.is_object()) {
        return {false, false, path + ": not a JSON object"};
    }
    values_ = std::move(read.value);
    return {true, false, ""};
}

namespace {

// The kind of a value as a settings file holds it; whole numbers and reals are both numbers.
std::string_view kind_of(const Json& value) {
    return value.is_number()    ? "a number"
           : value.is_string()  ? "a text"
           : value.is_boolean() ? "a flag"
           : value.is_object()  ? "an object"
           : value.is_array()   ? "a list"
                                : "null";
}

}  // namespace

bool ProjectSettings::apply_overrides(const Json& overrides) {
    if (!overrides.is_object()) {
        return false;
    }
    for (const auto& [key, value] : overrides.items()) {
        // A key with no current value has no kind to match, so new keys are accepted. 3 over 2.5
        // passes, since both are numbers; "3" over 3 is refused and listed as "<key> is a text,
        // not a number".
        const Json* current = find_value(values_, key);
        if (current != nullptr && !current->is_null() && !value.is_null() &&
            kind_of(*current) != kind_of(value)) {
            refused_overrides_.push_back(key + " is " + std::string(kind_of(value)) + ", not " +
                                         std::string(kind_of(*current)));
            continue;
        }
        values_[key] = value;
    }
    // True even when some keys were refused; those show only in the list, which grows from call to
    // call.
    return true;
}

LoadResult ProjectSettings::load_overrides(const std::string& path) {
    JsonReadResult read = read_json_file(path);
    if (!read.ok) {
        return {false, read.missing, read.error};
    }
    if (!apply_overrides(read.value)) {
        return {false, false, path + ": not a JSON object"};
    }
    return {true, false, ""};
}

bool ProjectSettings::has(std::string_view key) const {
    return has_key(values_, key);
}

Json ProjectSettings::get(std::string_view key) const {
    const Json* v = find_value(values_, key);
    return v ? *v : Json();
}

// Unlike apply_overrides(), this replaces a value with one of any kind.
void ProjectSettings::set(std::string_view key, Json value) {
    values_[std::string(key)] = std::move(value);
}

void ProjectSettings::erase(std::string_view key) {
    values_.erase(std::string(key));
}

std::string ProjectSettings::get_string(std::string_view key, std::string def) const {
    // The engine:: prefix picks the free function; the bare name would find this member.
    return engine::get_string(values_, key, std::move(def));
}

bool ProjectSettings::get_bool(std::string_view key, bool def) const {
    return engine::get_bool(values_, key, def);
}

int64_t ProjectSettings::get_int(std::string_view key, int64_t def) const {
    return engine::get_int(values_, key, def);
}

double ProjectSettings::get_double(std::string_view key, double def) const {
    return engine::get_double(values_, key, def);
}

bool ProjectSettings::has_feature(std::string_view tag) const {
    return features_.find(tag) != features_.end();
}

void ProjectSettings::set_feature(std::string_view tag, bool present) {
    if (present) {
        features_.emplace(tag);
    } else if (const auto it = features_.find(tag); it != features_.end()) {
        features_.erase(it);
    }
}

// Moves the flag and both tags together, so exactly one of "debug" and "release" is present
// afterwards.
void ProjectSettings::set_debug_build(bool debug) {
    debug_build_ = debug;
    set_feature("debug", debug);
    set_feature("release", !debug);
}

}  // namespace engine
