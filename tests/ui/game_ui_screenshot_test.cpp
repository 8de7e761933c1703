#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_rect.h"
#include "src/ui/dialogs/app_exit_dialog.h"
#include "src/ui/screens/studio_splash.h"
#include "src/ui/ui_toolkit.h"
#include "tests/ui/game_ui_test_support.h"

namespace zenvar::test {
namespace {

const engine::Color BACKDROP = rgb_hex(0x050b1e);

int channel_distance(const engine::Color& a, const engine::Color& b) {
    return std::max(
        {std::abs(a.r8() - b.r8()), std::abs(a.g8() - b.g8()), std::abs(a.b8() - b.b8())});
}

// The interface over the packaged texts and images, drawn on a software surface.
class GameUiScreenshotTest : public GameUiTest {
  protected:
    void SetUp() override {
        GameUiTest::SetUp();
        tree.add_service(std::make_unique<engine::TextureLibrary>(ZENVAR_SOURCE_DIR));
    }

    std::string translations_file() override {
        return std::string(ZENVAR_SOURCE_DIR) + "/localization/translations.json";
    }

    // A dark hub with one button, as something for the dialogs to lie over.
    RecordingScreen* install_dark_hub() {
        auto* hub = install<RecordingScreen>(ScreenId::WorldHub);
        hub->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                         engine::StyleBox::make_flat(BACKDROP));
        hub->button->set_text("Enter");
        apply_button_palette(hub->button, PRIMARY_COLOR, true);
        ui->show_only_screen(ScreenId::WorldHub);
        return hub;
    }

    static engine::Color at(const std::shared_ptr<engine::Texture>& image, engine::Vector2 p) {
        return image->get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

TEST_F(GameUiScreenshotTest, TheSplashCoversEverythingInWhiteWithTheLogoInItsCentre) {
    start_ui(true);
    RecordingScreen* hub = install_dark_hub();
    // A news badge draws above its button's content; it must not show through the cover.
    engine::Label* badge = attach_notification_badge(hub->button);
    badge->set_text("3");
    badge->show();
    frames(40);  // the logo fully in, the cover not yet fading
    StudioSplash* splash = ui->studio_splash();
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->logo()->texture(), nullptr) << "the packaged logo is missing";

    auto image = render("ui_studio_splash.png");
    ASSERT_NE(image, nullptr);
    const engine::Rect2 logo = splash->logo()->global_rect();
    EXPECT_GE(logo.size.x, StudioSplash::LOGO_MIN_SIZE_PX.x);
    EXPECT_GE(logo.size.y, StudioSplash::LOGO_MIN_SIZE_PX.y);
    EXPECT_NEAR(logo.get_center().x, 360, 1);
    EXPECT_NEAR(logo.get_center().y, 640, 1);
    // White over the whole viewport, the hub's dark panel and button included.
    const engine::Vector2 badge_centre = badge->global_rect().get_center();
    for (engine::Vector2 p :
         {engine::Vector2{0, 0}, {718, 1278}, {360, 200}, {360, 1100}, badge_centre}) {
        EXPECT_LE(channel_distance(at(image, p), engine::Color::WHITE), 1) << p.x << "," << p.y;
    }
    // The logo puts ink into its box.
    int ink = 0;
    for (int y = static_cast<int>(logo.position.y); y < logo.end().y; y += 3) {
        for (int x = static_cast<int>(logo.position.x); x < logo.end().x; x += 3) {
            ink += channel_distance(image->get_pixel(x, y), engine::Color::WHITE) > 60 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 200);
}

TEST_F(GameUiScreenshotTest, TheAppExitDialogLiesCentredOverTheScreen) {
    start_ui();
    install_dark_hub();
    back();
    AppExitDialog* dialog = ui->app_exit_dialog();
    ASSERT_TRUE(dialog->is_open());

    auto image = render("ui_app_exit_dialog.png");
    ASSERT_NE(image, nullptr);
    const engine::Rect2 rect = dialog->global_rect();
    EXPECT_EQ(rect, engine::Rect2(70, 490, 580, 300));
    // The dialog panel's dark glass over the backdrop, inside its border.
    const engine::Color fill = BACKDROP.blend(rgb_hex(0x0a1432, 0.96f));
    EXPECT_LE(channel_distance(at(image, {rect.position.x + 20, rect.get_center().y}), fill), 3);
    // Confirm in its solid pink, cancel as tinted glass; both at least 220 x 66.
    engine::Button* ok = dialog->ok_button();
    engine::Button* cancel = dialog->cancel_button();
    EXPECT_GE(ok->size().x, 220);
    EXPECT_GE(ok->size().y, 66);
    EXPECT_GE(cancel->size().x, 220);
    const engine::Vector2 ok_face = ok->global_rect().position + engine::Vector2{12, 12};
    EXPECT_LE(channel_distance(at(image, ok_face), rgb_hex(0xff718f)), 3);
    const engine::Vector2 cancel_face = cancel->global_rect().position + engine::Vector2{12, 12};
    EXPECT_LT(at(image, cancel_face).g8(), 90);
    EXPECT_LT(cancel->global_rect().position.x, ok->global_rect().position.x);
    // Title and message show the packaged texts, not their keys.
    EXPECT_NE(dialog->title(), "EXIT_GAME");
    EXPECT_NE(dialog->text(), "EXIT_GAME_CONFIRM");
}

}  // namespace
}  // namespace zenvar::test
