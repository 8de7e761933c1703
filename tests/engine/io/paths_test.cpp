/*
 * Checks how the user folder is derived from XDG_DATA_HOME and HOME, and how names are joined
 * below the user and package folders.
 */
#include "engine/io/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/engine/io/scoped_env.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

using test::ScopedEnv;

TEST(PathsTest, DefaultUserFolderFollowsXdgDataHome) {
    {
        // Each case has a block of its own, so its ScopedEnv objects are gone before the next case
        // sets the same variables.
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
        EXPECT_EQ(Paths::default_user_data_dir("game"), "/srv/xdg/game");
    }
    {
        // Relative values are ignored, as the XDG rules say.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/dir");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(Paths::default_user_data_dir("game"), "/home/player/.local/share/game");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/player/");
        EXPECT_EQ(Paths::default_user_data_dir("game"), "/home/player/.local/share/game");
    }
}

TEST(PathsTest, JoinsNamesAndCreatesTheUserFolder) {
    test::TempDir dir;
    // The trailing slash of "/pkg/" must not show up doubled in data_path.
    const Paths paths(dir.file("nested/user"), "/pkg/");
    EXPECT_EQ(paths.user_path("zenvarup_records.cfg"),
              dir.path() + "/nested/user/zenvarup_records.cfg");
    EXPECT_EQ(paths.data_path("data/project_settings.json"), "/pkg/data/project_settings.json");
    // An empty folder adds no slash, which would turn the relative "x" into "/x".
    EXPECT_EQ(join_path("", "x"), "x");
    EXPECT_EQ(join_path("/", "x"), "/x");
    // Slashes on both sides of the joint collapse into one.
    EXPECT_EQ(join_path("a//", "/b"), "a/b");
    ASSERT_TRUE(paths.ensure_user_data_dir().ok);
    EXPECT_TRUE(std::filesystem::is_directory(paths.user_data_dir()));
}

}  // namespace
}  // namespace engine
