#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/file_io.h"

namespace engine {

// Where the game keeps files: the user data folder (records, preferences,
// caches, queues; written by the game) and the packaged data folder (data/,
// assets/, localization/ as shipped; read only).
class Paths {
  public:
    Paths(std::string user_data_dir, std::string data_dir);

    // The folder named `folder` under the platform's application data home. Linux and other
    // Unix desktops: $XDG_DATA_HOME/<folder> when that is an absolute path, else
    // ~/.local/share/<folder>. macOS: ~/Library/Application Support/<folder>. Windows:
    // %APPDATA%\<folder>. Android and iOS builds pass the app's own data folder from the
    // platform layer to the constructor instead.
    static std::string default_user_data_dir(std::string_view folder);

    // The packaged data folder of this build (set at compile time).
    static std::string default_data_dir();

    const std::string& user_data_dir() const { return user_data_dir_; }
    const std::string& data_dir() const { return data_dir_; }

    // name inside the user data folder, e.g. "records.cfg".
    std::string user_path(std::string_view name) const;
    // relative inside the packaged folder, e.g. "data/project_settings.json".
    std::string data_path(std::string_view relative) const;

    // Creates the user data folder if needed.
    WriteResult ensure_user_data_dir() const;

  private:
    std::string user_data_dir_;
    std::string data_dir_;
};

// a/b with exactly one slash between them; b alone when a is empty.
std::string join_path(std::string_view a, std::string_view b);

}  // namespace engine
