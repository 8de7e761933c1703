/*
 * Saves a small PNG into a folder and checks that TextureLibrary finds it by relative name, hands
 * out the same texture on a second request and answers null for absent or outside names.
 */
#include "engine/render/texture_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine {
namespace {

class TextureLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests do not share a folder.
        dir = std::string(ZENVAR_TEST_ARTIFACTS) + "/render_texture_library_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir + "/assets");
        auto image = Texture::create(3, 2);
        // One coloured corner pixel shows that the loaded image is not flipped or blank.
        image->set_pixel(2, 1, Color(0, 1, 0, 1));
        ASSERT_TRUE(image->save_png(dir + "/assets/dot.png").ok);
    }
    std::string dir;
};

TEST_F(TextureLibraryTest, LoadsOnceAndReportsMissingAsNull) {
    TextureLibrary library(dir);
    EXPECT_TRUE(library.exists("assets/dot.png"));
    auto first = library.get("assets/dot.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 3);
    EXPECT_EQ(first->get_pixel(2, 1), Color(0, 1, 0, 1));
    EXPECT_EQ(library.get("assets/dot.png"), first);  // shared, not loaded again

    EXPECT_FALSE(library.exists("assets/none.png"));
    EXPECT_FALSE(library.get("assets/none.png"));
    // Names may not leave the data folder.
    EXPECT_FALSE(
        library.exists("../" + std::filesystem::path(dir).filename().string() + "/assets/dot.png"));
    EXPECT_FALSE(library.get(dir + "/assets/dot.png"));
}

}  // namespace
}  // namespace engine
