#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "engine/platform/secure_store.h"
#include "engine/records/json.h"

namespace engine {

// The desktop's secure store: one JSON file in the user data folder that only its owner may
// read or write. Every change rewrites the file atomically, created with mode 0600 from the
// start (never wider, even for a moment). A missing, unreadable or corrupt file reads as empty;
// the first write keeps an unreadable one aside as <file>.corrupt rather than overwrite what
// it may still hold, and refuses to write while it cannot be moved.
class FileSecureStore : public SecureStore {
  public:
    static constexpr mode_t FILE_MODE = 0600;
    // Larger files are not credentials this game wrote.
    static constexpr size_t MAX_FILE_BYTES = 1024 * 1024;
    static constexpr std::string_view CORRUPT_SUFFIX = ".corrupt";

    explicit FileSecureStore(std::string path);

    std::optional<std::string> get(std::string_view section, std::string_view key) override;
    WriteResult set(std::string_view section, std::string_view key,
                    std::string_view value) override;
    WriteResult erase(std::string_view section, std::string_view key) override;
    WriteResult erase_section(std::string_view section) override;

    const std::string& path() const { return path_; }

  private:
    void load_once();
    WriteResult set_aside_unreadable_file();
    // Writes `next` and adopts it only when the write succeeded, so memory matches the file.
    WriteResult save(Json next);

    std::string path_;
    bool loaded_ = false;
    bool unreadable_file_ = false;
    Json sections_ = Json::object();
};

}  // namespace engine
