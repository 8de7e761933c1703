#include "engine/io/project_settings.h"

#include "engine/io/json_file.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

namespace {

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

bool ProjectSettings::apply_overrides(const Json& overrides) {
    if (!overrides.is_object()) {
        return false;
    }
    for (const auto& [key, value] : overrides.items()) {
        values_[key] = value;
    }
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

void ProjectSettings::set(std::string_view key, Json value) {
    values_[std::string(key)] = std::move(value);
}

void ProjectSettings::erase(std::string_view key) {
    values_.erase(std::string(key));
}

std::string ProjectSettings::get_string(std::string_view key, std::string def) const {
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

void ProjectSettings::set_debug_build(bool debug) {
    debug_build_ = debug;
    set_feature("debug", debug);
    set_feature("release", !debug);
}

}  // namespace engine
