/*
 * Checks the flag control in steps: from code to image path, the packaged images, the fitting of
 * the flag, and last the pixels. A code that is not in the list gives an empty path, and the
 * control then draws a plain plate. The path and geometry tests call static functions; the tests
 * in the fixture put flags into a tree that has a texture library as a service, and lay it out
 * before reading sizes or drawing.
 */
#include "src/ui/widgets/country_flag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/paths.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"
#include "engine/ui/box_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "src/ui/ui_options.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/engine/ui/ui_test_support.h"

namespace zenvar {
namespace {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

// The fill drawn when a code has no image; the pixel checks recognise a plate by it.
const Color PLATE = Color::from_rgba8(0x17, 0x23, 0x43);

// The largest difference of red, green and blue in 8-bit steps; alpha is not compared.
int distance(const Color& a, const Color& b) {
    return std::max(
        {std::abs(a.r8() - b.r8()), std::abs(a.g8() - b.g8()), std::abs(a.b8() - b.b8())});
}

// A code must match a listed one as a whole once its case is ignored. Path parts, a missing or an
// extra letter give an empty path, even where the code begins with a valid "KR".
TEST(CountryFlagPaths, OnlyListedCodesInAnyCaseNameAnImage) {
    const struct {
        const char* code;
        const char* path;
    } cases[] = {
        {"KR", "assets/ui/country_flags/KR.png"},
        {"kr", "assets/ui/country_flags/KR.png"},
        {"gB", "assets/ui/country_flags/GB.png"},
        {"ZZ", ""},
        {"--", ""},
        {"", ""},
        {"../x", ""},
        {"../../etc/passwd", ""},
        {"KR/../../x", ""},
        {"KRA", ""},
        {"K", ""},
        {"/KR", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountryFlag::flag_texture_path(c.code), c.path) << c.code;
    }
}

TEST(CountryFlagPaths, EveryCountryThePlayerCanChooseHasAPackagedImage) {
    std::vector<std::string_view> offered;
    for (const CountryOption& option : COUNTRY_OPTIONS) {
        offered.push_back(option.code);
    }
    // Both lists are copied and sorted because their order may differ. Comparing whole vectors
    // also catches a code that is missing or listed twice on one side.
    std::vector<std::string_view> flagged(CountryFlag::FLAG_TEXTURES.begin(),
                                          CountryFlag::FLAG_TEXTURES.end());
    std::sort(offered.begin(), offered.end());
    std::sort(flagged.begin(), flagged.end());
    EXPECT_EQ(offered, flagged);

    engine::TextureLibrary library(engine::Paths::default_data_dir());
    for (std::string_view code : CountryFlag::FLAG_TEXTURES) {
        auto image = library.get(CountryFlag::flag_texture_path(code));
        ASSERT_NE(image, nullptr) << code;
        // Tests the 3 to 2 shape in whole numbers, so no division can round: for 72 by 48 both
        // sides are 144.
        EXPECT_EQ(image->width() * 2, image->height() * 3) << code;
    }
}

// The tighter side sets the size and the rest is split evenly. In 100 by 28 the height allows a
// width of 42, leaving (100 - 42) / 2 = 29 on the left. In 42 by 60 the width allows a height of
// 28, leaving 16 above. Results are not rounded to pixels: 56 by 37 gives a width of 55.5 and an
// offset of 0.25.
TEST(CountryFlagGeometry, TheFlagIsFittedAt3To2AndCentred) {
    const struct {
        Vector2 available;
        Rect2 flag;
    } cases[] = {
        {{42, 28}, {0, 0, 42, 28}}, {{100, 28}, {29, 0, 42, 28}}, {{42, 60}, {0, 16, 42, 28}},
        {{72, 48}, {0, 0, 72, 48}}, {{58, 38}, {0.5, 0, 57, 38}}, {{56, 37}, {0.25, 0, 55.5, 37}},
    };
    for (const auto& c : cases) {
        const Rect2 r = CountryFlag::flag_rect(c.available);
        EXPECT_NEAR(r.position.x, c.flag.position.x, 1e-9) << c.available.x << "x" << c.available.y;
        EXPECT_NEAR(r.position.y, c.flag.position.y, 1e-9) << c.available.x << "x" << c.available.y;
        EXPECT_NEAR(r.size.x, c.flag.size.x, 1e-9) << c.available.x << "x" << c.available.y;
        EXPECT_NEAR(r.size.y, c.flag.size.y, 1e-9) << c.available.x << "x" << c.available.y;
    }
}

TEST(CountryFlagCode, KeptInUpperCaseAndDashesUntilSet) {
    CountryFlag flag;
    EXPECT_EQ(flag.country_code(), "--");
    flag.set_country_code("jp");
    EXPECT_EQ(flag.country_code(), "JP");
    // The setter keeps an unlisted code too, in upper case; rejecting it is left to the path
    // lookup.
    flag.set_country_code("../x");
    EXPECT_EQ(flag.country_code(), "../X");
}

// The flag is drawn with no tree and no layout, so its size is still zero and the minimum of 42 by
// 28 has to stand in. Pixel 21, 14 is the middle of that area, and 60, 14 lies beyond its right
// edge. There red must be 0, whereas the plate would give 23.
TEST(CountryFlagDraw, AControlStillZeroSizedDrawsAtItsMinimumSize) {
    CountryFlag flag;
    flag.set_custom_minimum_size({42, 28});
    flag.set_country_code("ZZ");
    engine::Canvas canvas;
    flag.draw(canvas);
    auto image = engine::test::render_canvas(canvas, 80, 40, "country_flag_zero_size");
    ASSERT_NE(image, nullptr);
    EXPECT_LE(distance(image->get_pixel(21, 14), PLATE), 2);
    EXPECT_EQ(engine::test::rgba_at(*image, 60, 14).r, 0);
}

class CountryFlagTest : public engine::test::UiTest {
  protected:
    void SetUp() override {
        // The base class sets up first, and the library is then added to its tree.
        UiTest::SetUp();
        tree.add_service(
            std::make_unique<engine::TextureLibrary>(engine::Paths::default_data_dir()));
    }
};

TEST_F(CountryFlagTest, EnteringTheInterfaceTakesTheDefaultSizeUnlessTheOwnerSetOne) {
    auto* row = add<engine::HBoxContainer>();
    row->set_anchors_and_offsets_preset(engine::LayoutPreset::TopWide);
    row->set_custom_minimum_size({0, 80});
    auto* plain = row->make_child<CountryFlag>();
    auto owned = std::make_unique<CountryFlag>();
    // Set before the flag joins the row, because the default size is filled in on entering the
    // tree and must leave this one alone.
    owned->set_custom_minimum_size({58, 38});
    auto* sized = row->add_child(std::move(owned));
    layout();
    EXPECT_EQ(plain->custom_minimum_size(), Vector2(42, 28));
    EXPECT_EQ(sized->custom_minimum_size(), Vector2(58, 38));
    EXPECT_EQ(plain->size(), Vector2(42, 28));
    // Shrunk to its minimum and centred in the row's height.
    EXPECT_DOUBLE_EQ(plain->position().y, 26.0);
    EXPECT_EQ(plain->mouse_filter(), engine::Control::MouseFilter::Ignore);
}

TEST_F(CountryFlagTest, ScreenshotOfARowOfFlags) {
    auto* bg = add<engine::ColorRect>(Color::from_rgba8(0x05, 0x0b, 0x1e));
    bg->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    auto* grid = add<engine::GridContainer>();
    grid->set_columns(6);
    grid->set_position({24, 24});
    grid->add_theme_constant_override(engine::ThemeConstant::H_SEPARATION, 20);
    grid->add_theme_constant_override(engine::ThemeConstant::V_SEPARATION, 20);
    std::vector<CountryFlag*> flags;
    const Vector2 sizes[] = {{42, 28}, {56, 37}, {48, 32}, {58, 38}, {72, 48}, {100, 28}};
    int i = 0;
    for (std::string_view code : CountryFlag::FLAG_TEXTURES) {
        auto flag = std::make_unique<CountryFlag>();
        // The six sizes repeat in step with the six columns, so a column holds flags of one size.
        flag->set_custom_minimum_size(sizes[i++ % 6]);
        flag->set_country_code(code);
        flags.push_back(grid->add_child(std::move(flag)));
    }
    // Unknown and hostile codes show the plate.
    std::vector<CountryFlag*> plates;
    // The order matters to the checks below: the first four have no image and show the plate, the
    // last two are listed codes in lower case.
    for (const char* code : {"ZZ", "", "../x", "--", "jp", "kr"}) {
        auto flag = std::make_unique<CountryFlag>();
        flag->set_custom_minimum_size({72, 48});
        flag->set_country_code(code);
        plates.push_back(grid->add_child(std::move(flag)));
    }
    // Lays out the finished grid, as both the drawing and the pixel positions depend on it.
    layout();
    auto renderer = engine::Renderer::create_software(720, 1280, text);
    ASSERT_NE(renderer, nullptr);
    renderer->draw_tree(tree);
    auto image = renderer->read_pixels();
    ASSERT_NE(image, nullptr);
    // Saved before the pixel checks, so the picture is there even when one fails.
    image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/country_flags.png");

    const auto centre_of = [&](const CountryFlag* f) {
        const Vector2 c = f->global_rect().get_center();
        return image->get_pixel(static_cast<int>(c.x), static_cast<int>(c.y));
    };
    // Stops at 4 because the entries after that show real flags.
    for (int p = 0; p < 4; ++p) {
        EXPECT_LE(distance(centre_of(plates[p]), PLATE), 2) << p;
    }
    // Lower-case codes show their flag: Japan's red disc, Korea's white field around its centre.
    const Color jp = centre_of(plates[4]);
    EXPECT_GT(jp.r8(), 150);
    EXPECT_LT(jp.g8(), 60);
    const Rect2 kr = plates[5]->global_rect();
    // The flag fills its 72 by 48 control exactly, so 20, 24 is at half height and left of the
    // central disc.
    const Color kr_field = image->get_pixel(static_cast<int>(kr.position.x + 20),
                                            static_cast<int>(kr.position.y + 24));
    EXPECT_GT(kr_field.r8(), 230);
    EXPECT_GT(kr_field.b8(), 230);
    // The light frame runs along the flag's edge.
    const Rect2 plate = plates[0]->global_rect();
    // Reads the topmost pixel row at the middle of the plate. The plate's blue is 67, so the frame
    // must bring it above 107.
    const Color edge = image->get_pixel(static_cast<int>(plate.get_center().x),
                                        static_cast<int>(plate.position.y));
    EXPECT_GT(edge.b8(), PLATE.b8() + 40);
}

}  // namespace
}  // namespace zenvar
