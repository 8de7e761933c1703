/*
 * Exercises the file-backed credential store against a real temporary folder, and the in-memory
 * store with its scripted failures. Values are addressed by section and key, and most file tests
 * write through one store object and then read through a fresh one, so the answer has to come from
 * disk. Others put raw bytes, a folder or a link at the store's path first, then check what get()
 * and set() do and what is left on disk, including permission bits and inode numbers. The log test
 * swaps the sink of the shared Logger and must put it back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file_io.h"
#include "engine/platform/file_secure_store.h"
#include "engine/platform/memory_secure_store.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileSecureStoreTest : public ::testing::Test {
  protected:
    std::string read_all(const std::string& path) const { return read_file(path).bytes; }
    void write_raw(const std::string& bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a store opened next sees the complete bytes. Opening it also truncates what an earlier
        // case left at the path.
        std::ofstream(path_, std::ios::binary) << bytes;
    }

    // Must stay declared before path_, whose initialiser calls dir_.file(); members are
    // initialised in declaration order.
    test::TempDir dir_;
    std::string path_ = dir_.file("credentials.json");
};

TEST_F(FileSecureStoreTest, KeepsValuesAcrossInstances) {
    {
        // The inner scope destroys this store before the file is reopened, so the values checked
        // below cannot come from its memory.
        FileSecureStore store(path_);
        EXPECT_FALSE(store.get("online_identity", "device_secret").has_value());
        ASSERT_TRUE(store.set("online_identity", "device_secret", "s3cr3t").ok);
        ASSERT_TRUE(store.set("online_identity", "access_token", "tok").ok);
        ASSERT_TRUE(store.set("official_identity", "device_secret", "other").ok);
        ASSERT_TRUE(store.set("online_identity", "access_token", "tok2").ok);
    }
    FileSecureStore reopened(path_);
    // get() returns an optional, and an empty one never equals a string, so these comparisons
    // check presence as well as content.
    EXPECT_EQ(reopened.get("online_identity", "device_secret"), "s3cr3t");
    EXPECT_EQ(reopened.get("online_identity", "access_token"), "tok2");
    EXPECT_EQ(reopened.get("official_identity", "device_secret"), "other");
    EXPECT_FALSE(reopened.get("official_identity", "access_token").has_value());
    EXPECT_FALSE(reopened.get("personal_identity", "device_secret").has_value());
}

TEST_F(FileSecureStoreTest, CreatesTheFileReadableByItsOwnerAloneEvenUnderAnOpenUmask) {
    // With a mask of 0 the system strips no permission bits, so the resulting mode is the store's
    // own doing. The mask belongs to the whole process and is restored before the first ASSERT,
    // since a failing ASSERT returns from the test at once.
    const mode_t old_mask = umask(0);
    FileSecureStore store(path_);
    const WriteResult first = store.set("online_identity", "device_secret", "s3cr3t");
    // A second write covers replacing the file as well as creating it; both have to end at 0600.
    const WriteResult second = store.set("online_identity", "access_token", "tok");
    umask(old_mask);
    ASSERT_TRUE(first.ok) << first.error;
    ASSERT_TRUE(second.ok) << second.error;
    struct stat info {};
    ASSERT_EQ(stat(path_.c_str(), &info), 0);
    // st_mode also holds the file type, which the 0777 mask removes before comparing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FileSecureStoreTest, ReplacesTheFileAtomically) {
    FileSecureStore store(path_);
    ASSERT_TRUE(store.set("s", "k", "old").ok);
    const std::string old_bytes = read_all(path_);
    // A reader that opened the file before the change keeps seeing the whole old file: the new
    // one is renamed over it, never written into it.
    const int old_fd = open(path_.c_str(), O_RDONLY);
    ASSERT_GE(old_fd, 0);
    struct stat before {};
    // Keeping old_fd open also keeps the old inode in use, so its number cannot be given to the
    // new file and the st_ino comparison below is meaningful.
    ASSERT_EQ(fstat(old_fd, &before), 0);

    ASSERT_TRUE(store.set("s", "k", "new").ok);

    // The buffer has 16 bytes to spare, so a file that had grown in place would show up as extra
    // bytes instead of being cut to the old length.
    std::string seen(old_bytes.size() + 16, '\0');
    const ssize_t got = pread(old_fd, seen.data(), seen.size(), 0);
    close(old_fd);
    ASSERT_GE(got, 0);
    seen.resize(static_cast<size_t>(got));
    EXPECT_EQ(seen, old_bytes);
    struct stat after {};
    ASSERT_EQ(stat(path_.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(FileSecureStore(path_).get("s", "k"), "new");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator{}), 1);
}

TEST_F(FileSecureStoreTest, ErasesKeysAndSections) {
    FileSecureStore store(path_);
    ASSERT_TRUE(store.set("a", "device_secret", "1").ok);
    ASSERT_TRUE(store.set("a", "access_token", "2").ok);
    ASSERT_TRUE(store.set("b", "device_secret", "3").ok);

    ASSERT_TRUE(store.erase("a", "access_token").ok);
    // Erasing something that is not there counts as success, for a key, for a section and for a
    // section already erased.
    EXPECT_TRUE(store.erase("a", "never_set").ok);
    EXPECT_TRUE(store.erase("missing", "x").ok);
    ASSERT_TRUE(store.erase_section("b").ok);
    EXPECT_TRUE(store.erase_section("b").ok);

    EXPECT_EQ(store.get("a", "device_secret"), "1");
    EXPECT_FALSE(store.get("a", "access_token").has_value());
    EXPECT_FALSE(store.get("b", "device_secret").has_value());
    FileSecureStore reopened(path_);
    EXPECT_EQ(reopened.get("a", "device_secret"), "1");
    EXPECT_FALSE(reopened.get("a", "access_token").has_value());
    EXPECT_FALSE(reopened.get("b", "device_secret").has_value());
}

TEST_F(FileSecureStoreTest, AFileThatCannotBeReadAnswersAbsentAndIsKeptAsideWhenReplaced) {
    // A file this store cannot read at all is kept aside when replaced; one in its own form
    // only loses the entries it cannot hold; one in another form whose sections still read
    // keeps their credentials and is kept aside all the same.
    const struct {
        std::string bytes;
        // Whether the original bytes must be found under the CORRUPT_SUFFIX name after the first
        // write.
        bool kept_aside;
        // What get("s", "k") answers both before and after that write; nullopt means absent. A
        // number such as 12 in place of a string is one of the entries that cannot be held.
        std::optional<std::string> kept_value;
    } cases[] = {
        {"", true, std::nullopt},
        {"not json at all", true, std::nullopt},
        {"[1,2,3]", true, std::nullopt},
        {R"({"version":1,"sections":[]})", false, std::nullopt},
        {R"({"version":1,"sections":{"s":{"k":12}}})", false, std::nullopt},
        {R"({"version":99,"sections":{"s":{"k":"v"}}})", true, "v"},
        {R"({"sections":{"s":{"k":"v"}}})", true, "v"},
        {R"({"version":"1","sections":7})", true, std::nullopt},
        {R"({"version":1,"sections":{"s":"k"}})", false, std::nullopt},
        {std::string(FileSecureStore::MAX_FILE_BYTES + 1, ' '), true, std::nullopt},
    };
    const std::string aside = path_ + std::string(FileSecureStore::CORRUPT_SUFFIX);
    for (const auto& c : cases) {
        // Shortened so that a failure in the oversized case does not print more than
        // MAX_FILE_BYTES spaces.
        const std::string name = c.bytes.substr(0, 40);
        write_raw(c.bytes);
        FileSecureStore store(path_);
        EXPECT_EQ(store.get("s", "k"), c.kept_value) << name;
        // Writes a different key from "k", so the fresh store below can show whether the old
        // credential survived the rewrite.
        ASSERT_TRUE(store.set("s", "other", "v").ok);
        EXPECT_EQ(FileSecureStore(path_).get("s", "other"), "v");
        EXPECT_EQ(FileSecureStore(path_).get("s", "k"), c.kept_value) << name;
        struct stat info {};
        ASSERT_EQ(::stat(aside.c_str(), &info) == 0, c.kept_aside) << name;
        if (c.kept_aside) {
            EXPECT_EQ(read_all(aside), c.bytes) << name;
            EXPECT_EQ(info.st_mode & 0777, FileSecureStore::FILE_MODE) << name;
            // Without this, the copy would still be there for the next case and break one that
            // expects none.
            fs::remove(aside);
        }
    }
}

TEST_F(FileSecureStoreTest, AFolderInPlaceOfTheFileAnswersAbsentAndRefusesWrites) {
    fs::create_directory(path_);
    FileSecureStore store(path_);
    EXPECT_FALSE(store.get("s", "k").has_value());
    const WriteResult written = store.set("s", "k", "v");
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.error.empty());
    EXPECT_FALSE(store.get("s", "k").has_value());  // memory follows the file
}

TEST_F(FileSecureStoreTest, TightensAFileOthersCouldRead) {
    {
        FileSecureStore store(path_);
        ASSERT_TRUE(store.set("s", "k", "v").ok);
    }
    // Loosens the mode behind the store's back. No set() follows, so opening and reading alone
    // must bring it back to 0600.
    ASSERT_EQ(chmod(path_.c_str(), 0644), 0);
    FileSecureStore store(path_);
    EXPECT_EQ(store.get("s", "k"), "v");
    struct stat info {};
    ASSERT_EQ(stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A link planted as the credentials file, pointing at a file of the user's outside the folder:
// the store reads it, but never changes the mode of what it points at nor writes through it.
TEST_F(FileSecureStoreTest, ALinkInPlaceOfTheFileIsNeverFollowedToChangeItsTarget) {
    test::TempDir elsewhere;
    const std::string outside =
        elsewhere.write("outside.json", R"({"version":1,"sections":{"s":{"k":"planted"}}})");
    // 0644 is the mode the store tightens on an ordinary file, so finding it unchanged afterwards
    // shows that the link's target was left alone.
    ASSERT_EQ(chmod(outside.c_str(), 0644), 0);
    fs::create_symlink(outside, path_);
    FileSecureStore store(path_);
    EXPECT_EQ(store.get("s", "k"), "planted");
    EXPECT_FALSE(store.set("s", "k", "mine").ok);
    struct stat info {};
    ASSERT_EQ(stat(outside.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(read_all(outside), R"({"version":1,"sections":{"s":{"k":"planted"}}})");
    // Renaming a new file over the path would have replaced the link itself; the refused write
    // must leave it in place.
    EXPECT_TRUE(fs::is_symlink(path_));
}

// What is written must read back at the next start: a value that would push the file past
// the size the store reads is refused with a clear error and changes nothing.
TEST_F(FileSecureStoreTest, RefusesAValueTheFileCouldNotBeReadBackWith) {
    {
        FileSecureStore store(path_);
        ASSERT_TRUE(store.set("s", "secret", "small").ok);
        // The value alone fills the whole limit, so the JSON around it and the existing entry push
        // the file past it.
        const WriteResult big =
            store.set("s", "token", std::string(FileSecureStore::MAX_FILE_BYTES, 'a'));
        EXPECT_FALSE(big.ok);
        EXPECT_NE(big.error.find("read back"), std::string::npos) << big.error;
        EXPECT_FALSE(store.get("s", "token").has_value());
    }
    FileSecureStore again(path_);
    EXPECT_EQ(again.get("s", "secret"), "small");
}

TEST_F(FileSecureStoreTest, RefusesBytesThatAreNotText) {
    FileSecureStore store(path_);
    EXPECT_FALSE(store.set("s", "k", std::string("\xff\xfe", 2)).ok);
    EXPECT_FALSE(store.set("s", "k", std::string("\xc0\xaf", 2)).ok);  // overlong "/"
    // A valid three-byte UTF-8 sequence, U+D55C, so the refusals above are about malformed bytes
    // and not about non-ASCII text.
    EXPECT_TRUE(store.set("s", "k", "\xED\x95\x9C").ok);
    EXPECT_EQ(store.get("s", "k"), "\xED\x95\x9C");
}

TEST_F(FileSecureStoreTest, NeverLogsAValue) {
    std::vector<std::string> lines;
    // The message arrives as a string_view, so each line is copied into a string that outlives the
    // call.
    Logger::instance().set_sink(
        [&](LogLevel, std::string_view message) { lines.emplace_back(message); });
    // The text ends after a comma with the outer brace still open, so parsing fails while a secret
    // sits in the input, where an error message could quote it.
    write_raw(R"({"version":1,"sections":{"s":{"k":"leaked-secret-1"}},)");
    {
        FileSecureStore store(path_);
        store.get("s", "k");
        store.set("s", "k", "leaked-secret-2");
        store.get("s", "k");
    }
    fs::remove(path_);
    // A folder at the path makes the next set() fail, which covers what is logged for a failed
    // write.
    fs::create_directory(path_);
    {
        FileSecureStore store(path_);
        store.set("s", "k", "leaked-secret-3");
    }
    // The sink captures the local vector by reference, so it has to be removed before the test
    // returns.
    Logger::instance().set_sink({});
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("leaked-secret"), std::string::npos) << line;
    }
}

TEST(MemorySecureStore, StoresErasesAndScriptsFailures) {
    MemorySecureStore store;
    ASSERT_TRUE(store.set("a", "k", "1").ok);
    ASSERT_TRUE(store.set("a", "j", "2").ok);
    ASSERT_TRUE(store.set("b", "k", "3").ok);
    EXPECT_EQ(store.get("a", "k"), "1");
    EXPECT_TRUE(store.erase("a", "k").ok);
    EXPECT_FALSE(store.get("a", "k").has_value());
    EXPECT_TRUE(store.erase_section("b").ok);
    // Of the three values stored, a/k was erased and b went as a section, which leaves a/j.
    EXPECT_EQ(store.size(), 1u);

    // Scripted write failures apply to set() and erase() alike, and neither may alter the stored
    // "2".
    store.set_fail_writes(true);
    EXPECT_FALSE(store.set("a", "j", "changed").ok);
    EXPECT_FALSE(store.erase("a", "j").ok);
    EXPECT_EQ(store.get("a", "j"), "2");
    // Reads now answer absent although nothing erased a/j.
    store.set_unreadable(true);
    EXPECT_FALSE(store.get("a", "j").has_value());
}

}  // namespace
}  // namespace engine
