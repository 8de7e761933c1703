/*
 * Builds file locations as text from two root folders given at construction, joining every part
 * through join_path. The static defaults only compute a root. Just ensure_user_data_dir creates
 * folders, so it must succeed before the first write into a new user folder.
 */
#include "engine/io/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

namespace {

std::string home_dir() {
    // An empty HOME counts as unset, so the user database is asked next.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir) {
        return entry->pw_dir;
    }
    return ".";
}

}  // namespace

std::string join_path(std::string_view a, std::string_view b) {
    if (a.empty()) {
        return std::string(b);
    }
    std::string out(a);
    // Stops at one character so the root "/" survives: "/" and "x" give "/x", "a//" and "/b" give
    // "a/b", and "a" with an empty b gives "a/".
    while (out.size() > 1 && out.back() == '/') {
        out.pop_back();
    }
    while (!b.empty() && b.front() == '/') {
        b.remove_prefix(1);
    }
    if (out.back() != '/') {
        out.push_back('/');
    }
    out.append(b);
    return out;
}

Paths::Paths(std::string user_data_dir, std::string data_dir)
    : user_data_dir_(std::move(user_data_dir)), data_dir_(std::move(data_dir)) {}

std::string Paths::default_user_data_dir(std::string_view folder) {
#if defined(_WIN32)
    const char* appdata = std::getenv("APPDATA");
    return join_path(appdata ? appdata : ".", folder);
#elif defined(__APPLE__)
    return join_path(join_path(home_dir(), "Library/Application Support"), folder);
#else
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is ignored, since it would depend on the working directory.
    if (xdg != nullptr && xdg[0] == '/') {
        return join_path(xdg, folder);
    }
    return join_path(join_path(home_dir(), ".local/share"), folder);
#endif
}

std::string Paths::default_data_dir() {
    return ENGINE_DEFAULT_DATA_DIR;
}

std::string Paths::user_path(std::string_view name) const {
    return join_path(user_data_dir_, name);
}

std::string Paths::data_path(std::string_view relative) const {
    return join_path(data_dir_, relative);
}

WriteResult Paths::ensure_user_data_dir() const {
    return make_dirs(user_data_dir_);
}

}  // namespace engine
