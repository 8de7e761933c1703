/*
 * Checks how the insets of a screen become the margins of a container, first as a pure calculation
 * over a table and then in a live scene. In the scene a fake device reports its screen and notch
 * through the platform services, the window size sets the viewport, and the container places a
 * single child whose rectangle is compared. Each scene test has to call build() first, because the
 * pointers it uses are null until then.
 */
#include "src/ui/widgets/safe_area_container.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/viewport.h"
#include "engine/platform/memory_secure_store.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/ui_root.h"
#include "tests/fixtures/fake_device.h"

namespace zenvar {
namespace {

using engine::Rect2;
using engine::Vector2;
using Margins = SafeAreaContainer::Margins;

// The screen and the safe area are in screen pixels; the expected margins are in viewport units.
struct MarginCase {
    std::string name;
    bool mobile;
    Vector2 viewport;
    Vector2 screen;
    Rect2 safe_area;
    Margins expected;
};

// Each margin is the base plus the inset scaled by viewport over screen, rounded up. A top inset
// of 100 at 1280 / 2560 gives 20 + 50 = 70.
TEST(SafeAreaMarginsTest, BaseMarginPlusScaledInsetsWithinFortyPercent) {
    const Vector2 phone{1440, 2560};  // twice the 720 x 1280 viewport
    // In the part pixel case the area ends 3 px past the right edge, and that negative inset
    // counts as none. With huge insets the left side would be 20 + 700 and stops at 0.4 * 720 =
    // 288. In the 40 x 40 case the limit is 16, yet the base of 20 stays.
    const MarginCase cases[] = {
        {"desktop keeps the base",
         false,
         {720, 1280},
         phone,
         {0, 100, 1440, 2400},
         {20, 20, 20, 20}},
        {"top inset of 100 at half scale",
         true,
         {720, 1280},
         phone,
         {0, 100, 1440, 2460},
         {20, 70, 20, 20}},
        {"every side, each axis its own scale",
         true,
         {720, 1280},
         {1080, 2560},
         {60, 80, 960, 2380},
         {60, 60, 60, 70}},
        {"a part pixel rounds up", true, {720, 1280}, phone, {3, 0, 1440, 2560}, {22, 20, 20, 20}},
        {"huge insets stop at 40 %",
         true,
         {720, 1280},
         phone,
         {1400, 2500, 20, 40},
         {288, 512, 30, 30}},
        {"a base above 40 % wins", true, {40, 40}, {40, 40}, {30, 30, 5, 5}, {20, 20, 20, 20}},
        {"no screen size", true, {720, 1280}, {0, 0}, {0, 100, 1440, 2460}, {20, 20, 20, 20}},
        {"empty safe area", true, {720, 1280}, phone, {0, 0, 0, 0}, {20, 20, 20, 20}},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Margins m =
            SafeAreaContainer::compute_margins(20, c.viewport, c.mobile, c.screen, c.safe_area);
        EXPECT_EQ(m.left, c.expected.left);
        EXPECT_EQ(m.top, c.expected.top);
        EXPECT_EQ(m.right, c.expected.right);
        EXPECT_EQ(m.bottom, c.expected.bottom);
    }
}

// A scene with the platform (a phone screen of 1440 x 2560 with a 100 px notch), the viewport
// and an interface layer holding a full-screen safe area.
class SafeAreaSceneTest : public ::testing::Test {
  protected:
    void build(const std::string& os_name) {
        auto fake = std::make_unique<test::FakeDevice>();
        // Taken before the device moves into the platform services, which own it from then on.
        device = fake.get();
        device->set_screen_size({1440, 2560});
        device->set_safe_area_insets({0, 100, 0, 60});
        engine::OsInfo os;
        os.os_name = os_name;
        tree.add_service(std::make_unique<engine::PlatformServices>(
            os, std::move(fake), std::make_unique<engine::MemorySecureStore>()));
        viewport = tree.add_service(std::make_unique<engine::Viewport>());
        // Gives a viewport of 720 x 1280, half the scale of the device's screen.
        viewport->set_window_size({360, 640});
        ui = tree.root()->make_child<engine::UiRoot>();
        area = ui->make_child<SafeAreaContainer>();
        area->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        content = area->make_child<engine::ColorRect>(engine::Color::WHITE);
    }

    // Lays out first, so a changed margin or window has reached the child before its rectangle is
    // read.
    Rect2 content_rect() {
        ui->update_layout();
        return content->global_rect();
    }

    engine::ManualClock clock;
    // Declared after the clock it is built from, so it is also destroyed before it.
    engine::SceneTree tree{clock};
    test::FakeDevice* device = nullptr;
    engine::Viewport* viewport = nullptr;
    engine::UiRoot* ui = nullptr;
    SafeAreaContainer* area = nullptr;
    engine::ColorRect* content = nullptr;
};

TEST_F(SafeAreaSceneTest, OnAPhoneTheContentClearsTheNotchAndFollowsTheViewport) {
    build("Android");
    EXPECT_EQ(area->margin(engine::Side::Top), 70);
    // The bottom inset of 60 at half scale: 20 + 30.
    EXPECT_EQ(area->margin(engine::Side::Bottom), 50);
    EXPECT_EQ(content_rect(), Rect2(20, 70, 680, 1280 - 70 - 50));

    // A taller window: the viewport grows to 1560 and the notch scales with it.
    viewport->set_window_size({360, 780});
    EXPECT_EQ(area->margin(engine::Side::Top), 81);  // 20 + 100 * 1560 / 2560, rounded up
    // The bottom margin is 20 + 60 * 1560 / 2560 = 56.56, rounded up to 57.
    EXPECT_EQ(content_rect(), Rect2(20, 81, 680, 1560 - 81 - 57));
}

TEST_F(SafeAreaSceneTest, OnADesktopEverySideIsTheBaseMargin) {
    build("Linux");
    // The fake device still reports its notch; on this system it is ignored.
    EXPECT_EQ(content_rect(), Rect2(20, 20, 680, 1240));
    area->set_base_margin(32);
    // The setter alone is enough to move the content: 720 - 64 = 656 and 1280 - 64 = 1216.
    EXPECT_EQ(content_rect(), Rect2(32, 32, 656, 1216));
}

}  // namespace
}  // namespace zenvar
