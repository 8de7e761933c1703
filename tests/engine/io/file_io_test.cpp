/*
 * Runs the file helpers on real files in temporary folders and checks both the returned result and
 * what is left on disk. A test usually prepares its files with TempDir or write_plain, which do
 * not go through the helpers, then calls a helper and reads back bytes, mode or the folder
 * listing. The listing is what would show a forgotten temporary file. atomic_write takes an
 * optional hook that runs after the temporary file is filled and before it is renamed, and two
 * tests use it to look at that moment or stop there. The last test covers reading and writing
 * JSON.
 */
#include "engine/io/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/json_file.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

using test::TempDir;

// The unnamed stream closes at the end of the statement, so the bytes are there for the next open.
// An existing file is truncated first, which the interrupted write below relies on to garble a
// longer file.
void write_plain(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// directory_iterator gives entries in no fixed order, so callers compare the list with a single
// name or look only at its size.
std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(FileIoTest, MissingIsToldApartFromUnreadable) {
    TempDir dir;
    const ReadResult missing = read_file(dir.file("absent.cfg"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);
    EXPECT_NE(missing.error.find("No such file or directory"), std::string::npos) << missing.error;

    // A missing folder on the way counts as a missing file too, not as a read error.
    const ReadResult missing_parent = read_file(dir.file("no/such/folder.cfg"));
    EXPECT_TRUE(missing_parent.missing);

    // A folder where a file should be exists but cannot be read as one.
    std::filesystem::create_directory(dir.file("folder"));
    const ReadResult unreadable = read_file(dir.file("folder"));
    EXPECT_FALSE(unreadable.ok);
    EXPECT_FALSE(unreadable.missing);
    EXPECT_NE(unreadable.error.find("Is a directory"), std::string::npos) << unreadable.error;
}

TEST(FileIoTest, ReadRefusesFilesAboveTheLimit) {
    TempDir dir;
    write_plain(dir.file("big"), std::string(100, 'x'));
    // 100 bytes against a limit of 10: the read fails as a whole and hands back no first 10 bytes.
    const ReadResult r = read_file(dir.file("big"), 10);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.missing);
    EXPECT_TRUE(r.bytes.empty());
    // The limit is inclusive, so a file of exactly 100 bytes passes a limit of 100.
    EXPECT_EQ(read_file(dir.file("big"), 100).bytes.size(), 100u);
}

TEST(FileIoTest, AtomicWriteCreatesAndReplacesWithTheGivenMode) {
    TempDir dir;
    const std::string path = dir.file("records.cfg");
    ASSERT_TRUE(atomic_write(path, "first").ok);
    // The explicit length keeps the zero byte. Without it the string would end after "a" and the
    // test would no longer cover binary content.
    const std::string binary("a\0b\xff", 4);
    const WriteResult w = atomic_write(path, binary, 0600);
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(read_file(path).bytes, binary);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"records.cfg"});
}

TEST(FileIoTest, WriteInterruptedBeforeTheRenameLeavesTheOldFileIntact) {
    TempDir dir;
    const std::string path = dir.file("queue.json");
    ASSERT_TRUE(atomic_write(path, "old and good").ok);

    std::string seen_temp;
    // Returning false from the hook abandons the write before the rename.
    const WriteResult w = atomic_write(path, "new contents", 0644, [&](const std::string& temp) {
        seen_temp = temp;
        // The new bytes are complete in a separate file of the same folder...
        EXPECT_EQ(read_file(temp).bytes, "new contents");
        // A rename is atomic only within one file system, hence the temporary file must sit beside
        // its target.
        EXPECT_EQ(parent_dir(temp), dir.path());
        // ...and the target has not been touched yet. Garble the temporary
        // file as a crash mid-write would, then stop.
        EXPECT_EQ(read_file(path).bytes, "old and good");
        write_plain(temp, "new con");
        return false;
    });
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.empty());
    // Proves the hook ran; otherwise the checks inside it would have passed by never being made.
    EXPECT_FALSE(seen_temp.empty());
    EXPECT_EQ(read_file(path).bytes, "old and good");
    // The abandoned temporary file is cleaned up although its contents changed after it was
    // written.
    EXPECT_FALSE(file_exists(seen_temp));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"queue.json"});
}

TEST(FileIoTest, FailedWritesReportTheReasonAndLeaveNothingBehind) {
    TempDir dir;
    // atomic_write does not create parent folders; callers need make_dirs first.
    const WriteResult no_folder = atomic_write(dir.file("missing/x.cfg"), "data");
    EXPECT_FALSE(no_folder.ok);
    EXPECT_NE(no_folder.error.find("No such file or directory"), std::string::npos);

    // Renaming a file over a non-empty folder fails; the folder stays.
    std::filesystem::create_directories(dir.file("taken/inner"));
    EXPECT_FALSE(atomic_write(dir.file("taken"), "data").ok);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken")));
    // The single name shows that neither a temporary file nor the "missing" folder was created.
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"taken"});
}

// Something other than a regular file where a file is expected: a FIFO (whose plain open would
// wait for a writer forever), a folder, and a link planted to point at a file elsewhere.
TEST(FileIoTest, OnlyRegularFilesAreReadOrReplaced) {
    TempDir dir;
    TempDir elsewhere;
    const std::string outside = elsewhere.write("outside.txt", "keep me");
    // Fixes the mode whatever the umask, so that the later check can tell whether the 0600 write
    // reached this file through the link.
    ASSERT_EQ(::chmod(outside.c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder"));
    std::filesystem::create_symlink(outside, dir.file("link"));

    for (const char* name : {"fifo", "folder", "link"}) {
        const std::string path = dir.file(name);
        const WriteResult written = atomic_write(path, "new", 0600);
        EXPECT_FALSE(written.ok) << name;
        EXPECT_NE(written.error.find("not a regular file"), std::string::npos) << written.error;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link")));
    EXPECT_EQ(read_file(outside).bytes, "keep me");
    struct stat info {};
    ASSERT_EQ(::stat(outside.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    // The call has to come back with an error although the FIFO has no writer.
    const ReadResult fifo = read_file(dir.file("fifo"));
    EXPECT_FALSE(fifo.ok);
    EXPECT_FALSE(fifo.missing);
    EXPECT_NE(fifo.error.find("not a regular file"), std::string::npos) << fifo.error;
    // A link to a regular file still reads: only the write refuses to go through it.
    EXPECT_EQ(read_file(dir.file("link")).bytes, "keep me");
    EXPECT_EQ(names_in(dir.path()).size(), 3u) << "no temporary file left behind";
}

TEST(FileIoTest, TheModeIsOnTheTemporaryFileBeforeTheRename) {
    TempDir dir;
    const std::string path = dir.write("secret.json", "old");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // This umask would cut a plain creation mode of 0640 down to 0600, so seeing 0640 proves the
    // mode is set explicitly. The umask belongs to the whole process and is put back before the
    // first ASSERT that could leave the test early.
    const mode_t previous_umask = ::umask(0077);
    mode_t temp_mode = 0;
    // Reading the mode inside the hook shows that the contents are never visible under the target
    // name with other permissions, as they would be if the mode were set after the rename.
    const WriteResult written = atomic_write(path, "new", 0640, [&](const std::string& temp) {
        struct stat info {};
        EXPECT_EQ(::stat(temp.c_str(), &info), 0);
        temp_mode = info.st_mode & 0777;
        return true;
    });
    ::umask(previous_umask);
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_EQ(temp_mode, 0640u) << "set on the new file, whatever the umask";
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(FileIoTest, StaleTemporaryFilesOfInterruptedWritesAreRemoved) {
    TempDir dir;
    struct Case {
        const char* name;
        bool removed;
    };
    // Only a non-empty name followed by ".tmp-" and exactly twelve lowercase hex digits is taken
    // for a leftover. The refused names have no suffix, 4 digits, capital letters, nothing before
    // the suffix, and 13 digits.
    const Case cases[] = {
        {"zenvarup_credentials.json.tmp-0123456789ab", true},
        {"zenvarup_identity.cfg.tmp-ffffffffffff", true},
        {"zenvarup_identity.cfg", false},
        {"notes.tmp-0123", false},
        {"shout.tmp-0123456789AB", false},
        {".tmp-0123456789ab", false},
        {"a.tmp-0123456789abc", false},
    };
    for (const Case& c : cases) {
        dir.write(c.name, "x");
    }
    // The name matches, but a folder is neither removed nor counted.
    std::filesystem::create_directory(dir.file("folder.tmp-0123456789ab"));
    EXPECT_EQ(remove_stale_temp_files(dir.path()), 2u);
    for (const Case& c : cases) {
        EXPECT_EQ(std::filesystem::exists(dir.file(c.name)), !c.removed) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.tmp-0123456789ab")));
    // A folder that does not exist is simply nothing to clean up.
    EXPECT_EQ(remove_stale_temp_files(dir.file("no-such-folder")), 0u);
}

// Each damaged file is kept, the newest under the plain name, earlier ones numbered up, and
// only the oldest beyond the count goes; a copy leaves the file itself in place.
TEST(FileIoTest, KeptAsideCopiesAreNumberedAndNeverReplaceAnEarlierOne) {
    TempDir dir;
    const std::string path = dir.file("queue.json");
    // One round more than the number of copies kept, so that the oldest has to drop out.
    const int kept = MAX_ASIDE_COPIES + 1;
    for (int i = 1; i <= kept; ++i) {
        write_plain(path, "damage " + std::to_string(i));
        // Odd rounds move the damaged file away and even rounds copy it. Both share one numbering.
        ASSERT_TRUE(i % 2 == 0 ? copy_aside_file(path, ".corrupt", 0600).ok
                               : set_aside_file(path, ".corrupt").ok);
        EXPECT_EQ(file_exists(path), i % 2 == 0) << i;
    }
    for (int age = 0; age < MAX_ASIDE_COPIES; ++age) {
        // Age 0 is the newest. If three copies were kept there would be four rounds, and ages 0, 1
        // and 2 would hold damage 4, 3 and 2, with damage 1 gone.
        EXPECT_EQ(read_file(aside_copy_path(path, ".corrupt", age)).bytes,
                  "damage " + std::to_string(kept - age))
            << age;
    }
    EXPECT_FALSE(file_exists(aside_copy_path(path, ".corrupt", MAX_ASIDE_COPIES)));
    EXPECT_EQ(aside_copy_path(path, ".corrupt", 2), path + ".corrupt.2");
    struct stat info {};
    // Age 1 comes from round MAX_ASIDE_COPIES. Just the copying rounds pass a mode, so the 0600 is
    // that of copy_aside_file when this count is even.
    ASSERT_EQ(::stat(aside_copy_path(path, ".corrupt", 1).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Nothing to keep: a missing path or a folder answers ok and moves nothing.
    EXPECT_TRUE(set_aside_file(dir.file("absent"), ".corrupt").ok);
    EXPECT_TRUE(copy_aside_file(dir.path(), ".corrupt", 0600).ok);
    EXPECT_FALSE(file_exists(dir.file("absent.corrupt")));
}

TEST(FileIoTest, FolderHelpers) {
    TempDir dir;
    const std::string nested = dir.file("a/b/c");
    EXPECT_TRUE(make_dirs(nested).ok);
    // Folders that already exist are a success, so callers need not check first.
    EXPECT_TRUE(make_dirs(nested).ok);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    write_plain(dir.file("a/file"), "x");
    // A regular file in the middle of the path cannot hold a folder, and this must be reported
    // rather than taken as already there.
    EXPECT_FALSE(make_dirs(dir.file("a/file/d")).ok);

    EXPECT_TRUE(remove_file(dir.file("a/file")).ok);
    EXPECT_FALSE(file_exists(dir.file("a/file")));
    EXPECT_TRUE(remove_file(dir.file("a/file")).ok);  // already gone

    EXPECT_EQ(parent_dir("/x/y.cfg"), "/x");
    // The root keeps its slash, and a bare name below gives the current folder, so the result can
    // always be opened as a folder.
    EXPECT_EQ(parent_dir("/y.cfg"), "/");
    EXPECT_EQ(parent_dir("y.cfg"), ".");
}

TEST(JsonFileTest, RoundTripMissingAndCorrupt) {
    TempDir dir;
    const std::string path = dir.file("cache.json");
    const JsonReadResult missing = read_json_file(path);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);

    const Json value = *parse_json(R"({"b":1,"a":[2.0,"x",null]})");
    ASSERT_TRUE(write_json_file(path, value).ok);
    // The default output is compact, keeps the order of the keys (b before a) and writes 2.0 with
    // its decimal, so a double does not come back as an integer.
    EXPECT_EQ(read_file(path).bytes, R"({"b":1,"a":[2.0,"x",null]})");
    const JsonReadResult back = read_json_file(path);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.value, value);

    // An indent changes the layout only; the parsed value must be the same.
    ASSERT_TRUE(write_json_file(path, value, 2).ok);
    EXPECT_EQ(read_json_file(path).value, value);

    write_plain(path, "{\"b\":1,\"a\":[2.0,");  // cut short
    const JsonReadResult corrupt = read_json_file(path);
    EXPECT_FALSE(corrupt.ok);
    EXPECT_FALSE(corrupt.missing);
    EXPECT_NE(corrupt.error.find("not valid JSON"), std::string::npos);
    // The part that was readable before the cut is not handed out.
    EXPECT_TRUE(corrupt.value.is_null());
}

}  // namespace
}  // namespace engine
