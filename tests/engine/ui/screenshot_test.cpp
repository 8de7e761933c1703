/*
 * Builds UI scenes from real controls, draws them with the software renderer at 720 x 1280 and
 * checks single pixels against colours worked out from the styles. Layout and input come first,
 * since both the sample points and the button faces depend on them; then the tree is drawn and
 * read back as one image. Each image is also saved as a PNG before its pixels are compared, so a
 * failed comparison leaves a picture to look at. Tolerances of a few steps per channel absorb
 * rounding in blending.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_rect.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::test {
namespace {

// Shared by the styles and the pixel checks, so a changed value moves both together.
const Color BACKGROUND = Color::from_rgba8(0x05, 0x0b, 0x1e);
const Color ACCENT = Color::from_rgba8(0x67, 0xe8, 0xff);

// The fill and its 0.9 alpha are written out again where the test works out the expected panel
// pixel, so the two have to change together. The sample points also rely on the 2 px border, the
// corner radius of 26 and the bottom margin of 13.
std::shared_ptr<StyleBox> panel_style() {
    auto s = StyleBox::make_flat(Color(Color::from_rgba8(0x08, 0x13, 0x29), 0.9f));
    s->set_border_width_all(2);
    s->set_border_color(Color(ACCENT, 0.62f));
    s->set_corner_radius_all(26);
    s->set_content_margin(Side::Left, 18);
    s->set_content_margin(Side::Right, 18);
    s->set_content_margin(Side::Top, 13);
    s->set_content_margin(Side::Bottom, 13);
    s->set_shadow_color(Color(Color::from_rgba8(0x00, 0x00, 0x1f), 0.38f));
    s->set_shadow_size(12);
    s->set_shadow_offset({0, 7});
    return s;
}

// Builds a new box on each call, so the states of a button do not share a style. The border is a
// lighter ACCENT whatever the fill, so the states differ by their fill alone.
std::shared_ptr<StyleBox> face(const Color& fill, float alpha) {
    auto s = StyleBox::make_flat(Color(fill, alpha));
    s->set_border_width_all(2);
    s->set_border_color(Color(ACCENT.lightened(0.34f), 0.78f));
    s->set_corner_radius_all(18);
    s->set_content_margin(Side::Left, 20);
    s->set_content_margin(Side::Right, 20);
    s->set_content_margin(Side::Top, 4);
    s->set_content_margin(Side::Bottom, 5);
    s->set_shadow_color(Color(Color::from_rgba8(0x00, 0x03, 0x14), 0.48f));
    s->set_shadow_size(8);
    s->set_shadow_offset({0, 5});
    return s;
}

// Gives each draw mode its own fill so that one pixel can tell the states apart. The minimum width
// is 0 because the column stretches the button; the height of 82 leaves room to sample near the
// top edge.
Button* styled_button(Node* parent, const std::string& text) {
    auto* b = parent->make_child<Button>(text);
    b->set_custom_minimum_size({0, 82});
    b->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, 29);
    b->add_theme_stylebox_override(engine::ThemeStyle::NORMAL, face(ACCENT, 1.0f));
    b->add_theme_stylebox_override(engine::ThemeStyle::HOVER, face(ACCENT.lightened(0.09f), 1.0f));
    b->add_theme_stylebox_override(engine::ThemeStyle::PRESSED,
                                   face(ACCENT.darkened(0.07f), 0.96f));
    // Translucent, so the expected pixel has to be blended with the background behind it.
    auto disabled = StyleBox::make_flat(Color(Color::from_rgba8(0x1f, 0x29, 0x4a), 0.82f));
    disabled->set_border_width_all(1);
    disabled->set_border_color(Color(Color::from_rgba8(0x8c, 0xa3, 0xd9), 0.18f));
    disabled->set_corner_radius_all(16);
    b->add_theme_stylebox_override(engine::ThemeStyle::DISABLED, disabled);
    // An empty box keeps a focused button from drawing anything over the face being sampled.
    b->add_theme_stylebox_override(engine::ThemeStyle::FOCUS, StyleBox::make_empty());
    b->add_theme_color_override(engine::ThemeColor::FONT_COLOR,
                                Color::from_rgba8(0x08, 0x13, 0x29));
    b->add_theme_color_override(engine::ThemeColor::FONT_DISABLED_COLOR,
                                Color(Color::from_rgba8(0xb2, 0xc2, 0xe6), 0.56f));
    return b;
}

// Returns the largest difference among red, green and blue on the 0 to 255 scale and ignores
// alpha. For (10, 20, 30) and (12, 15, 30) it gives 5, so a limit of 3 means that no channel is
// off by more than 3.
int channel_distance(const Color& a, const Color& b) {
    return std::max(
        {std::abs(a.r8() - b.r8()), std::abs(a.g8() - b.g8()), std::abs(a.b8() - b.b8())});
}

using ScreenshotTest = UiTest;

TEST_F(ScreenshotTest, SampleScreenDrawsPanelsButtonsTextAndADialog) {
    auto* bg = add<ColorRect>(BACKGROUND);
    bg->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto* margin = add<MarginContainer>();
    margin->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    margin->set_margins(40, 60, 40, 60);
    auto* column = margin->make_child<VBoxContainer>();
    column->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 24);

    auto* panel = column->make_child<PanelContainer>();
    panel->add_theme_stylebox_override(engine::ThemeStyle::PANEL, panel_style());
    auto* panel_column = panel->make_child<VBoxContainer>();
    auto* title = panel_column->make_child<Label>("World hub");
    title->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, 34);
    title->add_theme_color_override(engine::ThemeColor::FONT_COLOR,
                                    Color::from_rgba8(0xff, 0xe2, 0x86));
    title->add_theme_color_override(engine::ThemeColor::FONT_SHADOW_COLOR, Color(0, 0, 0, 0.38f));
    title->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_X, 0);
    title->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_Y, 3);
    auto* cjk = panel_column->make_child<Label>(
        "세계 최고의 기록에 도전하세요. "
        "最高の記録に挑戦しよう。向世界纪录发起挑战，成为新的王者！");
    // Needed for the check further down that the sentence takes at least two lines.
    cjk->set_autowrap(true);
    cjk->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, 24);
    cjk->add_theme_color_override(engine::ThemeColor::FONT_COLOR,
                                  Color::from_rgba8(0xf4, 0xf7, 0xff));

    Button* normal = styled_button(column, "Normal");
    Button* hover = styled_button(column, "Hover");
    Button* pressed = styled_button(column, "Pressed");
    Button* disabled = styled_button(column, "Disabled");
    disabled->set_disabled(true);

    auto* dialog = add<ConfirmationDialog>();
    // The lambda is called on the spot, so the box is built and handed over in one expression.
    dialog->add_theme_stylebox_override(engine::ThemeStyle::PANEL, [] {
        auto s = StyleBox::make_flat(Color(Color::from_rgba8(0x0a, 0x14, 0x32), 0.96f));
        s->set_border_width_all(2);
        s->set_border_color(Color(ACCENT, 0.5f));
        s->set_corner_radius_all(28);
        s->set_content_margin(Side::Left, 42);
        s->set_content_margin(Side::Right, 42);
        s->set_content_margin(Side::Top, 38);
        s->set_content_margin(Side::Bottom, 38);
        return s;
    }());
    dialog->set_title("End run?");
    dialog->set_text("Your climb ends here and the height counts as it is.");
    dialog->message_label()->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, 21);
    dialog->set_ok_button_text("End run");
    dialog->set_cancel_button_text("Close");
    dialog->popup_centered({580, 300});

    // The input below aims at global_rect centres, which have no meaning until the containers have
    // placed their children.
    layout();
    mouse_move(hover->global_rect().get_center());
    touch_down(pressed->global_rect().get_center());
    // The dialog is modal: only direct state changes reach the buttons beneath it.
    EXPECT_FALSE(hover->is_hovered());
    // Hover and press are set up with real input while the dialog is away, then it is opened
    // again. Both states have to survive that, as the draw mode checks show. The touch is not
    // released, or the button would go back to its normal face.
    dialog->hide();
    mouse_move(hover->global_rect().get_center());
    touch_down(pressed->global_rect().get_center());
    dialog->popup_centered({580, 300});
    frame();
    EXPECT_EQ(normal->draw_mode(), Button::DrawMode::Normal);
    EXPECT_EQ(hover->draw_mode(), Button::DrawMode::Hover);
    EXPECT_EQ(pressed->draw_mode(), Button::DrawMode::Pressed);
    EXPECT_EQ(disabled->draw_mode(), Button::DrawMode::Disabled);
    EXPECT_GE(cjk->visible_lines().size(), 2u);

    // Shares the fixture's text object with the renderer. The size matches the 720 x 1280 area the
    // UI is laid out in, so control coordinates serve as pixel coordinates.
    auto renderer = Renderer::create_software(720, 1280, text);
    ASSERT_NE(renderer, nullptr);
    renderer->draw_tree(tree);
    auto image = renderer->read_pixels();
    ASSERT_NE(image, nullptr);
    // Comes after the null checks, which end the test, and before the colour checks, which do not.
    image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/ui_sample_screen.png");

    // The casts drop the fraction, so a point half a pixel inside an edge reads the pixel row on
    // that edge.
    const auto at = [&](Vector2 p) {
        return image->get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Takes offsets from the control's top left corner, so the checks keep working when the column
    // moves its children.
    const auto inside = [](const Control* c, double dx, double dy) {
        const Rect2 r = c->global_rect();
        return Vector2{r.position.x + dx, r.position.y + dy};
    };
    // Background, and the panel's fill a little inside its edge.
    EXPECT_LE(channel_distance(at({5, 5}), BACKGROUND), 2);
    // What the eye sees is nine parts panel to one part background: green is 0.9 x 19 + 0.1 x 11,
    // about 18.
    const Color panel_fill = BACKGROUND.blend(Color(Color::from_rgba8(0x08, 0x13, 0x29), 0.9f));
    // The point is 40 px in, past the corner curve of 26, and 6 px up, above the 2 px border but
    // still within the bottom margin, where no text is drawn.
    EXPECT_LE(channel_distance(at(inside(panel, 40, panel->size().y - 6)), panel_fill), 3);
    // Rounded corner: the very corner shows what is beneath, the border runs along the top.
    EXPECT_GT(channel_distance(at(inside(panel, 1, 1)), Color(ACCENT, 1.0f)), 60);
    const Color border = at(inside(panel, panel->size().x / 2, 0.5));
    // ACCENT has a green of 232, and at 0.62 alpha the border is still far brighter than the fill.
    // The margin of 40 is loose because the edge row may be only partly covered.
    EXPECT_GT(border.g8(), panel_fill.g8() + 40);
    // The drop shadow darkens the background just below the panel.
    const Color shadow = at(inside(panel, panel->size().x / 2, panel->size().y + 4));
    EXPECT_LT(shadow.b8(), BACKGROUND.b8());
    // Each button state has its own face.
    const Color n = at(inside(normal, 60, 10));
    // The offset (60, 10) clears both the 2 px border and the 18 px corners.
    const Color h = at(inside(hover, 60, 10));
    const Color p = at(inside(pressed, 60, 10));
    // The column starts at x = 40, so this reads x = 55, while the dialog begins at 70. The 60
    // used for the others would give 100, within the dialog's width.
    const Color d = at(inside(disabled, 15, 10));  // left of the dialog
    EXPECT_LE(channel_distance(n, ACCENT), 3);
    EXPECT_LE(channel_distance(h, ACCENT.lightened(0.09f)), 3);
    EXPECT_GT(channel_distance(p, ACCENT), 8);
    // The pressed face is darkened and slightly translucent over a dark background, so its green
    // must come out lower than normal.
    EXPECT_LT(p.g8(), n.g8());
    EXPECT_LE(
        channel_distance(d, BACKGROUND.blend(Color(Color::from_rgba8(0x1f, 0x29, 0x4a), 0.82f))),
        3);
    // The wrapped CJK text puts glyph pixels into its label's box.
    int lit = 0;
    const Rect2 text_box = cjk->global_rect();
    // Steps of two look at one pixel in four, which is enough to count glyphs.
    for (int y = static_cast<int>(text_box.position.y); y < text_box.end().y; y += 2) {
        for (int x = static_cast<int>(text_box.position.x); x < text_box.end().x; x += 2) {
            // The text colour has a red of 244 and the panel fill one of about 8, so a value above
            // 200 can come from glyphs but not from the panel behind them.
            lit += image->get_pixel(x, y).r8() > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 100);
    // The dialog lies above the buttons, centred.
    const Rect2 dr = dialog->global_rect();
    EXPECT_EQ(dr, Rect2(70, 490, 580, 300));
    // This point is 30 px in and 20 px up: past the corner radius of 28 and inside the content
    // margins of 42 and 38, so it shows the bare fill with no button or text on it.
    const Color dialog_fill = at({dr.position.x + 30, dr.end().y - 20});
    EXPECT_LE(channel_distance(dialog_fill, at({dr.position.x + 30, dr.end().y - 20})
                                                .lerp(Color::from_rgba8(0x0a, 0x14, 0x32), 0.0f)),
              0);
    // The fill's green is 20 at 0.96 alpha. Even over an ACCENT button, with a green of 232, just
    // 0.04 of that comes through, so the result stays well under 60.
    EXPECT_LT(dialog_fill.g8(), 60);
    const Color ok_face = at(inside(dialog->ok_button(), 10, dialog->ok_button()->size().y / 2));
    EXPECT_GT(channel_distance(ok_face, dialog_fill), 10);
}

TEST_F(ScreenshotTest, TextureFitsAndClippedChildren) {
    // A 2:1 image, red on its left half and blue on its right, in 100 x 100 boxes.
    auto image_2x1 = Texture::create(40, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            image_2x1->set_pixel(x, y, x < 20 ? Color(1, 0, 0) : Color(0, 0, 1));
        }
    }
    // The boxes are square and the image is 2:1, so the two modes must give visibly different
    // results.
    const auto place = [&](TextureRect::StretchMode mode, Vector2 at) {
        auto* t = add<TextureRect>();
        t->set_texture(image_2x1);
        t->set_stretch_mode(mode);
        t->set_position(at);
        t->set_size({100, 100});
    };
    // Centred takes the smaller scale, 100 / 40 = 2.5: the image becomes 100 x 50 and fills y 25
    // to 75. Covered takes the larger, 100 / 20 = 5: it becomes 200 x 100 and loses 50 px on
    // either side, which puts the colour change at x = 250.
    place(TextureRect::StretchMode::KeepAspectCentered, {0, 0});
    place(TextureRect::StretchMode::KeepAspectCovered, {200, 0});
    // A clipping box at (0, 200), 100 x 50, holding a child twice its height.
    auto* clip = add<Control>();
    clip->set_position({0, 200});
    clip->set_size({100, 50});
    clip->set_clip_contents(true);
    auto* inner = clip->make_child<ColorRect>(Color(0, 1, 0));
    // Reaches down to y = 300, while the clipping box ends at 250, so y = 275 lies in the child
    // but outside the clip.
    inner->set_size({100, 100});
    layout();

    auto renderer = Renderer::create_software(720, 1280, text);
    ASSERT_NE(renderer, nullptr);
    // Black stands for "nothing drawn" in the table below and differs from the red, blue and green
    // in use.
    renderer->set_clear_color(Color(0, 0, 0));
    renderer->draw_tree(tree);
    auto image = renderer->read_pixels();
    ASSERT_NE(image, nullptr);
    image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/ui_texture_fits.png");
    // The points keep at least 10 px away from colour changes and image edges, where scaling may
    // mix neighbouring colours.
    const struct {
        int x, y;
        Color want;
    } points[] = {
        // Centred: the whole image 100 x 50 between bands of nothing above and below.
        {10, 10, Color(0, 0, 0)},
        {10, 50, Color(1, 0, 0)},
        {90, 50, Color(0, 0, 1)},
        {90, 90, Color(0, 0, 0)},
        // Covered: the middle of the image fills the box, split down the centre.
        {210, 10, Color(1, 0, 0)},
        {240, 95, Color(1, 0, 0)},
        {260, 5, Color(0, 0, 1)},
        {290, 90, Color(0, 0, 1)},
        // Clipped: the child shows inside its parent's box only.
        {50, 225, Color(0, 1, 0)},
        {50, 275, Color(0, 0, 0)},
    };
    for (const auto& p : points) {
        EXPECT_LE(channel_distance(image->get_pixel(p.x, p.y), p.want), 2) << p.x << "," << p.y;
    }
}

}  // namespace
}  // namespace engine::test
