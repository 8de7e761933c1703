#include "engine/io/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "engine/core/crypto.h"

namespace engine {

namespace {

std::string failure(std::string_view what, const std::string& path, int error_number) {
    std::string text(what);
    text.append(" ").append(path).append(": ").append(system_error_text(error_number));
    return text;
}

// Writes all of bytes, retrying short writes and interrupted calls.
bool write_all(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

int fsync_retrying(int fd) {
    int rc = 0;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// Syncs a folder so a rename inside it is durable. Some file systems refuse
// to sync a folder (EINVAL); the rename itself has then already happened.
bool sync_dir(const std::string& dir, int& error_number) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_number = errno;
        return false;
    }
    const int rc = fsync_retrying(fd);
    error_number = errno;
    ::close(fd);
    return rc == 0 || error_number == EINVAL;
}

}  // namespace

std::string system_error_text(int error_number) {
    return std::error_code(error_number, std::generic_category()).message();
}

std::string parent_dir(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

ReadResult read_file(const std::string& path, size_t max_bytes) {
    ReadResult result;
    // Non-blocking, so a FIFO or a device in the file's place cannot hold the game at the open;
    // it is refused by its type just after.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        result.missing = err == ENOENT || err == ENOTDIR;
        result.error = failure("cannot open", path, err);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int err = errno;
        ::close(fd);
        result.error = failure("cannot read", path, err);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        result.error = S_ISDIR(info.st_mode) ? failure("cannot read", path, EISDIR)
                                             : "cannot read " + path + ": not a regular file";
        return result;
    }
    if (info.st_size > 0 && static_cast<size_t>(info.st_size) > max_bytes) {
        ::close(fd);
        result.error = failure("cannot read", path, EFBIG);
        return result;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int err = errno;
            ::close(fd);
            result.bytes.clear();
            result.error = failure("cannot read", path, err);
            return result;
        }
        if (n == 0) {
            break;
        }
        if (result.bytes.size() + static_cast<size_t>(n) > max_bytes) {
            ::close(fd);
            result.bytes.clear();
            result.error = failure("cannot read", path, EFBIG);
            return result;
        }
        result.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    result.ok = true;
    return result;
}

WriteResult atomic_write(const std::string& path, std::string_view bytes, mode_t mode,
                         const BeforeRenameHook& before_rename) {
    WriteResult result;
    // Only a regular file is replaced: a device, a FIFO, a folder or a link in its place (one
    // planted to point elsewhere) stays as it is and the write fails.
    struct stat target {};
    if (::lstat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        result.error = "cannot replace " + path + ": not a regular file";
        return result;
    }
    // Unique per write, so concurrent writers and leftovers of a crashed run
    // never share a temporary file.
    const std::string temp = path + std::string(TEMP_FILE_MARK) + random_hex(6);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
        result.error = failure("cannot create", temp, errno);
        return result;
    }
    auto abandon = [&](std::string error) {
        ::unlink(temp.c_str());
        result.error = std::move(error);
        return result;
    };
    // The mode is set on the new file itself (the creation mode is narrowed by the umask), so
    // the final name never shows another mode, not even for a moment.
    if (::fchmod(fd, mode) != 0) {
        const int err = errno;
        ::close(fd);
        return abandon(failure("cannot set the mode of", temp, err));
    }
    if (!write_all(fd, bytes)) {
        const int err = errno;
        ::close(fd);
        return abandon(failure("cannot write", temp, err));
    }
    if (fsync_retrying(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return abandon(failure("cannot sync", temp, err));
    }
    if (::close(fd) != 0) {
        return abandon(failure("cannot close", temp, errno));
    }
    if (before_rename && !before_rename(temp)) {
        return abandon("write of " + path + " stopped before the rename");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        return abandon(failure("cannot replace", path, errno));
    }
    int err = 0;
    if (!sync_dir(parent_dir(path), err)) {
        // The new file is in place; only its durability across a power cut
        // is in doubt, so report it without undoing the write.
        result.error = failure("cannot sync the folder of", path, err);
        return result;
    }
    result.ok = true;
    return result;
}

namespace {

bool is_temp_file_name(std::string_view name) {
    constexpr size_t HEX_DIGITS = 12;
    const size_t mark = name.rfind(TEMP_FILE_MARK);
    if (mark == std::string_view::npos || mark == 0 ||
        name.size() != mark + TEMP_FILE_MARK.size() + HEX_DIGITS) {
        return false;
    }
    const std::string_view digits = name.substr(mark + TEMP_FILE_MARK.size());
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

size_t remove_stale_temp_files(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return 0;
    }
    size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!is_temp_file_name(name)) {
            continue;
        }
        const std::string path = folder + "/" + std::string(name);
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

WriteResult make_dirs(const std::string& path) {
    WriteResult result;
    if (path.empty()) {
        result.error = "cannot create a folder with an empty name";
        return result;
    }
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') {
            continue;
        }
        const std::string prefix = path.substr(0, pos);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
            result.error = failure("cannot create folder", prefix, errno);
            return result;
        }
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        result.error = failure("cannot create folder", path, ENOTDIR);
        return result;
    }
    result.ok = true;
    return result;
}

WriteResult remove_file(const std::string& path) {
    WriteResult result;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        result.error = failure("cannot remove", path, errno);
        return result;
    }
    result.ok = true;
    return result;
}

bool file_exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string aside_copy_path(const std::string& path, std::string_view suffix, int age) {
    std::string name = path + std::string(suffix);
    if (age > 0) {
        name += "." + std::to_string(age);
    }
    return name;
}

namespace {

// Moves every kept-aside copy of path one number up, the oldest beyond MAX_ASIDE_COPIES
// replaced by the one before it, which frees the newest copy's name.
WriteResult make_room_for_aside_copy(const std::string& path, std::string_view suffix) {
    WriteResult result;
    for (int age = MAX_ASIDE_COPIES - 1; age > 0; --age) {
        const std::string older = aside_copy_path(path, suffix, age - 1);
        if (file_exists(older) &&
            ::rename(older.c_str(), aside_copy_path(path, suffix, age).c_str()) != 0) {
            result.error = failure("cannot keep aside", older, errno);
            return result;
        }
    }
    result.ok = true;
    return result;
}

bool is_regular_file(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

WriteResult set_aside_file(const std::string& path, std::string_view suffix) {
    WriteResult result;
    if (!is_regular_file(path)) {
        result.ok = true;
        return result;
    }
    if (WriteResult room = make_room_for_aside_copy(path, suffix); !room.ok) {
        return room;
    }
    const std::string aside = aside_copy_path(path, suffix);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        result.error = failure("cannot keep aside", path, errno);
        return result;
    }
    result.ok = true;
    return result;
}

WriteResult copy_aside_file(const std::string& path, std::string_view suffix, mode_t mode) {
    if (!is_regular_file(path)) {
        return WriteResult{true, ""};
    }
    const ReadResult read = read_file(path);
    if (!read.ok) {
        return WriteResult{false, read.error};
    }
    if (WriteResult room = make_room_for_aside_copy(path, suffix); !room.ok) {
        return room;
    }
    return atomic_write(aside_copy_path(path, suffix), read.bytes, mode);
}

}  // namespace engine
