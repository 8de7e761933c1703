#include "engine/io/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PathsTest, CommandLineOverridesBothFolders) {
    const Paths spaced = Paths::from_command_line(
        {"zenvarup", "--headless", "--user-data", "/tmp/u", "--data-dir", "/opt/data"});
    EXPECT_EQ(spaced.user_data_dir(), "/tmp/u");
    EXPECT_EQ(spaced.data_dir(), "/opt/data");

    const Paths joined = Paths::from_command_line({"zenvarup", "--user-data=/tmp/v"});
    EXPECT_EQ(joined.user_data_dir(), "/tmp/v");
    EXPECT_EQ(joined.data_dir(), Paths::default_data_dir());
    EXPECT_EQ(Paths::default_data_dir(), ZENVAR_DEFAULT_DATA_DIR);

    // A flag with no value, or one that only starts the same, is not an override.
    const Paths dangling =
        Paths::from_command_line({"zenvarup", "--user-database", "x", "--user-data"});
    EXPECT_EQ(dangling.user_data_dir(), Paths::default_user_data_dir());
    EXPECT_EQ(Paths::option_value({"--settings", "s.json"}, "--settings"), "s.json");
    EXPECT_EQ(Paths::option_value({"--settings"}, "--settings"), std::nullopt);
}

TEST(PathsTest, DefaultUserFolderFollowsXdgDataHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
        EXPECT_EQ(Paths::default_user_data_dir(), "/srv/xdg/zenvarup");
    }
    {
        // Relative values are ignored, as the XDG rules say.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/dir");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(Paths::default_user_data_dir(), "/home/player/.local/share/zenvarup");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/player/");
        EXPECT_EQ(Paths::default_user_data_dir(), "/home/player/.local/share/zenvarup");
    }
}

TEST(PathsTest, JoinsNamesAndCreatesTheUserFolder) {
    test::TempDir dir;
    const Paths paths(dir.file("nested/user"), "/pkg/");
    EXPECT_EQ(paths.user_path("zenvarup_records.cfg"),
              dir.path() + "/nested/user/zenvarup_records.cfg");
    EXPECT_EQ(paths.data_path("data/project_settings.json"), "/pkg/data/project_settings.json");
    EXPECT_EQ(join_path("", "x"), "x");
    EXPECT_EQ(join_path("/", "x"), "/x");
    EXPECT_EQ(join_path("a//", "/b"), "a/b");
    ASSERT_TRUE(paths.ensure_user_data_dir().ok);
    EXPECT_TRUE(std::filesystem::is_directory(paths.user_data_dir()));
}

}  // namespace
}  // namespace engine
