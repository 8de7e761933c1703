// The interface shell as the game builds it: every place in the screen stack holds a screen,
// and the splash and an empty screen with the app exit dialog over it draw in each of the six
// languages without a missing glyph, kept as PNGs for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "src/ui/dialogs/app_exit_dialog.h"
#include "src/ui/screens/studio_splash.h"
#include "tests/ui/screen_test_support.h"

namespace zenvar::test {
namespace {

int channel_distance(const engine::Color& a, const engine::Color& b) {
    return std::max(
        {std::abs(a.r8() - b.r8()), std::abs(a.g8() - b.g8()), std::abs(a.b8() - b.b8())});
}

// Pixels of `rect` (sampled every other pixel) that differ from `background` by more than 60
// in some channel: the ink of a logo or a text.
int ink_in(const engine::Texture& image, const engine::Rect2& rect,
           const engine::Color& background) {
    int ink = 0;
    for (int y = static_cast<int>(rect.position.y); y < static_cast<int>(rect.end().y); y += 2) {
        for (int x = static_cast<int>(rect.position.x); x < static_cast<int>(rect.end().x);
             x += 2) {
            ink += channel_distance(image.get_pixel(x, y), background) > 60 ? 1 : 0;
        }
    }
    return ink;
}

// The texts of every visible label and button under `node`.
void collect_visible_texts(const engine::Node& node, std::vector<std::string>& out) {
    if (const auto* item = dynamic_cast<const engine::CanvasItem*>(&node);
        item != nullptr && !item->is_visible_in_tree()) {
        return;
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
        out.push_back(label->text());
    } else if (const auto* button = dynamic_cast<const engine::Button*>(&node)) {
        out.push_back(button->text());
    }
    for (const auto& child : node.children()) {
        collect_visible_texts(*child, out);
    }
}

class ShellTest : public ScreenTest {
  protected:
    GameUI* start_shell(bool has_display) {
        GameUI::Config config;
        config.preferences_file = dir.file("zenvar_preferences.cfg");
        config.has_display = has_display;
        ui = tree.root()->make_child<GameUI>(config);
        ui->set_viewport_size({720, 1280});
        return ui;
    }
};

TEST_F(ShellTest, EveryPlaceInTheStackHoldsAScreenThatShowsAndTakesTheBackRequest) {
    start_shell(false);
    for (size_t i = 0; i < SCREEN_COUNT; ++i) {
        const UiScreen* s = ui->screen(static_cast<ScreenId>(i));
        ASSERT_NE(s, nullptr) << SCREEN_NAMES[i];
        EXPECT_EQ(s->name(), SCREEN_NAMES[i]);
    }
    ui->show_only_screen(ScreenId::Settings);
    EXPECT_TRUE(ui->is_screen_visible(ScreenId::Settings));
    EXPECT_FALSE(ui->is_screen_visible(ScreenId::WorldHub));
    back();
    EXPECT_TRUE(ui->app_exit_dialog()->is_open());
    EXPECT_TRUE(ui->is_screen_visible(ScreenId::Settings));
}

class ShellLanguageTest : public ShellTest, public ::testing::WithParamInterface<const char*> {
  protected:
    std::string file(const std::string& name) const {
        return "ui_" + name + "_" + GetParam() + ".png";
    }
};

TEST_P(ShellLanguageTest, SplashAndAnEmptyScreenWithTheExitDialogHaveEveryGlyph) {
    texts->set_language(GetParam());
    ASSERT_EQ(texts->active_locale(), GetParam());
    start_shell(true);

    frames(40);  // the logo fully in, the cover not yet fading
    StudioSplash* splash = ui->studio_splash();
    ASSERT_NE(splash, nullptr);
    auto image = render(file("studio_splash"));
    ASSERT_NE(image, nullptr);
    EXPECT_LE(channel_distance(image->get_pixel(10, 10), engine::Color::WHITE), 1);
    EXPECT_GT(ink_in(*image, splash->logo()->global_rect(), engine::Color::WHITE), 100);

    frames(60);
    ASSERT_EQ(ui->studio_splash(), nullptr);
    ui->show_only_screen(ScreenId::Settings);
    back();
    AppExitDialog* dialog = ui->app_exit_dialog();
    ASSERT_TRUE(dialog->is_open());
    frames(1);
    image = render(file("empty_screen"));
    ASSERT_NE(image, nullptr);

    std::vector<std::string> shown;
    collect_visible_texts(*ui, shown);
    ASSERT_GE(shown.size(), 4u);  // title, message, confirm and cancel
    for (const std::string& text : shown) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text_server->count_missing_glyphs(text), 0u);
        EXPECT_EQ(text_server->count_missing_glyphs(text, true), 0u);
    }
    EXPECT_NE(dialog->title(), "EXIT_GAME");
    EXPECT_NE(dialog->text(), "EXIT_GAME_CONFIRM");
    // The title and the confirm button's text put their ink on the screen.
    const engine::Rect2 title = dialog->title_label()->global_rect();
    const engine::Color panel = image->get_pixel(static_cast<int>(title.position.x) - 4,
                                                 static_cast<int>(title.get_center().y));
    EXPECT_GT(ink_in(*image, title, panel), 20);
    const engine::Rect2 ok = dialog->ok_button()->global_rect();
    const engine::Color face = image->get_pixel(static_cast<int>(ok.position.x) + 12,
                                                static_cast<int>(ok.position.y) + 12);
    EXPECT_GT(ink_in(*image, ok, face), 20);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShellLanguageTest,
                         ::testing::Values("en", "ko", "ja", "es", "pt_BR", "zh_CN"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace zenvar::test
