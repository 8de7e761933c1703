#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// missing: the file does not exist (a normal first-launch state), as opposed
// to existing but unreadable, where error holds the system's reason.
struct ReadResult {
    bool ok = false;
    bool missing = false;
    std::string error;
    std::string bytes;
};

struct WriteResult {
    bool ok = false;
    std::string error;
};

// Outcome of loading a file into a structure (ConfigFile, JSON files,
// project settings): missing, unreadable and unparseable are told apart.
struct LoadResult {
    bool ok = false;
    bool missing = false;
    std::string error;
};

// Larger files are refused instead of filling memory.
inline constexpr size_t MAX_READ_BYTES = size_t{64} * 1024 * 1024;

ReadResult read_file(const std::string& path, size_t max_bytes = MAX_READ_BYTES);

// atomic_write's temporary file is the target's name, this mark and 12 hex digits.
inline constexpr std::string_view TEMP_FILE_MARK = ".tmp-";

// Test seam: called with the temporary file's path after it is written and
// synced, just before it is renamed over the target. Returning false stops
// the write there, as a crash at that point would.
using BeforeRenameHook = std::function<bool(const std::string& temp_path)>;

// Replaces path with bytes so that a crash at any moment leaves either the
// old file or the new one, never a mix: the bytes go to a new temporary file
// in the same folder, created with `mode` (set on it, whatever the umask),
// flushed and synced, renamed over path, and then the folder itself is synced
// so the rename survives a power cut. On any failure the temporary file is
// removed and path is untouched. Only a regular file (or nothing) at path is
// replaced: anything else there, a link included, fails the write.
WriteResult atomic_write(const std::string& path, std::string_view bytes, mode_t mode = 0644,
                         const BeforeRenameHook& before_rename = {});

// Removes what interrupted atomic writes left in `folder`: regular files named
// "<name>" + TEMP_FILE_MARK + 12 lower-case hex digits. Answers how many went.
size_t remove_stale_temp_files(const std::string& folder);

// Creates path and its missing parents (mode 0755); an existing folder is fine.
WriteResult make_dirs(const std::string& path);

// Removes a file; a file that is already gone counts as success.
WriteResult remove_file(const std::string& path);

bool file_exists(const std::string& path);

// How many kept-aside copies of one file stay: path + suffix is the newest, path + suffix +
// ".1" the one before it, and so on; a new copy moves each one number up and drops only the
// oldest beyond this count.
inline constexpr int MAX_ASIDE_COPIES = 4;

// The name of the kept-aside copy `age` (0 the newest) of path.
std::string aside_copy_path(const std::string& path, std::string_view suffix, int age = 0);

// Renames the regular file at path to path + suffix after moving the earlier copies up (see
// MAX_ASIDE_COPIES), so a file that cannot be read is kept rather than overwritten by the next
// write, and an earlier copy is never replaced by a later one. A path that is not a regular
// file (missing, or a folder) is left alone and answers ok.
WriteResult set_aside_file(const std::string& path, std::string_view suffix);
// The same, but the file stays where it is and a copy of it (with `mode`) is kept aside: for a
// file that is only partly damaged and whose readable part the program goes on using.
WriteResult copy_aside_file(const std::string& path, std::string_view suffix, mode_t mode);

// The folder part of a path ("." when there is none).
std::string parent_dir(const std::string& path);

// The system's text for an errno value.
std::string system_error_text(int error_number);

}  // namespace engine
