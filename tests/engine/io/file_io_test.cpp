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

void write_plain(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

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
    const ReadResult r = read_file(dir.file("big"), 10);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.missing);
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_EQ(read_file(dir.file("big"), 100).bytes.size(), 100u);
}

TEST(FileIoTest, AtomicWriteCreatesAndReplacesWithTheGivenMode) {
    TempDir dir;
    const std::string path = dir.file("records.cfg");
    ASSERT_TRUE(atomic_write(path, "first").ok);
    const std::string binary("a\0b\xff", 4);
    const WriteResult w = atomic_write(path, binary, 0600);
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(read_file(path).bytes, binary);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"records.cfg"});
}

TEST(FileIoTest, WriteInterruptedBeforeTheRenameLeavesTheOldFileIntact) {
    TempDir dir;
    const std::string path = dir.file("queue.json");
    ASSERT_TRUE(atomic_write(path, "old and good").ok);

    std::string seen_temp;
    const WriteResult w = atomic_write(path, "new contents", 0644, [&](const std::string& temp) {
        seen_temp = temp;
        // The new bytes are complete in a separate file of the same folder...
        EXPECT_EQ(read_file(temp).bytes, "new contents");
        EXPECT_EQ(parent_dir(temp), dir.path());
        // ...and the target has not been touched yet. Garble the temporary
        // file as a crash mid-write would, then stop.
        EXPECT_EQ(read_file(path).bytes, "old and good");
        write_plain(temp, "new con");
        return false;
    });
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.empty());
    EXPECT_FALSE(seen_temp.empty());
    EXPECT_EQ(read_file(path).bytes, "old and good");
    EXPECT_FALSE(file_exists(seen_temp));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"queue.json"});
}

TEST(FileIoTest, FailedWritesReportTheReasonAndLeaveNothingBehind) {
    TempDir dir;
    const WriteResult no_folder = atomic_write(dir.file("missing/x.cfg"), "data");
    EXPECT_FALSE(no_folder.ok);
    EXPECT_NE(no_folder.error.find("No such file or directory"), std::string::npos);

    // Renaming a file over a non-empty folder fails; the folder stays.
    std::filesystem::create_directories(dir.file("taken/inner"));
    EXPECT_FALSE(atomic_write(dir.file("taken"), "data").ok);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken")));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"taken"});
}

TEST(FileIoTest, FolderHelpers) {
    TempDir dir;
    const std::string nested = dir.file("a/b/c");
    EXPECT_TRUE(make_dirs(nested).ok);
    EXPECT_TRUE(make_dirs(nested).ok);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    write_plain(dir.file("a/file"), "x");
    EXPECT_FALSE(make_dirs(dir.file("a/file/d")).ok);

    EXPECT_TRUE(remove_file(dir.file("a/file")).ok);
    EXPECT_FALSE(file_exists(dir.file("a/file")));
    EXPECT_TRUE(remove_file(dir.file("a/file")).ok);  // already gone

    EXPECT_EQ(parent_dir("/x/y.cfg"), "/x");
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
    EXPECT_EQ(read_file(path).bytes, R"({"b":1,"a":[2.0,"x",null]})");
    const JsonReadResult back = read_json_file(path);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.value, value);

    ASSERT_TRUE(write_json_file(path, value, 2).ok);
    EXPECT_EQ(read_json_file(path).value, value);

    write_plain(path, "{\"b\":1,\"a\":[2.0,");  // cut short
    const JsonReadResult corrupt = read_json_file(path);
    EXPECT_FALSE(corrupt.ok);
    EXPECT_FALSE(corrupt.missing);
    EXPECT_NE(corrupt.error.find("not valid JSON"), std::string::npos);
    EXPECT_TRUE(corrupt.value.is_null());
}

}  // namespace
}  // namespace engine
