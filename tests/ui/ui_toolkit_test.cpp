/*
 * Checks the toolkit's makers through the properties of what they return, without rendering. A
 * table of expected values covers the styles, and the button test then compares a button's state
 * faces with styles from the same maker, so the exact face colours are pinned in the table alone.
 * The localization and choice tests run against a small service with a two-entry table. The badge
 * test alone needs a laid-out tree, because the badge's position follows from its button's
 * rectangle.
 */
#include "src/ui/ui_toolkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/style_box.h"
#include "src/ui/ui_options.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/ui/ui_test_localization.h"

namespace zenvar {
namespace {

using engine::Color;
using engine::Side;
using engine::StyleBox;

// Takes the colour as bytes but alpha as a fraction, because the styles give opacity that way; as
// a byte, 0.96 would become 245 / 255, or about 0.961.
Color rgba8(int r, int g, int b, float alpha) {
    return Color(Color::from_rgba8(r, g, b), alpha);
}

::testing::AssertionResult same_color(const Color& actual, const Color& expected) {
    // The tolerance of one and a half 8-bit steps lets a colour rounded to the next byte pass,
    // while a difference of two steps fails.
    if (actual.is_equal_approx(expected, 1.5f / 255.0f)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << actual.to_html() << " where " << expected.to_html() << " was expected";
}

// What one style must come to. Margins are left, right, top, bottom.
struct StyleCase {
    std::string name;
    // A callable and not a finished style, so that the style is made inside the loop, under the
    // trace that carries the row's name.
    std::function<std::shared_ptr<StyleBox>()> make;
    Color fill;
    // Compared only when border_width is above 0; the thumbnail row has no border, so its black is
    // just a filler.
    Color border;
    double border_width;
    double corner_radius;
    double margins[4];
    // Compared only when shadow_size is above 0, and so is shadow_down.
    Color shadow;
    double shadow_size;
    // The vertical shadow offset; the horizontal one is expected to be 0 in the rows that have a
    // shadow.
    double shadow_down;
};

// In decimal this is 255, 113, 143, the fill of the "prominent normal" row, which has no shift.
const Color ACCENT = Color::from_rgba8(0xff, 0x71, 0x8f);
// In decimal 103, 232, 255, the colour from which the plain button rows are derived.
const Color CYAN = Color::from_rgba8(0x67, 0xe8, 0xff);
const Color NO_SHADOW = Color::TRANSPARENT;

// Prominent fills move each channel by the shift times its distance to 255. For ACCENT's green of
// 113 that distance is 142: a shift of 0.09 gives 113 + 12.8, or 126, and -0.07 gives 113 - 9.9,
// or 103. Red is already 255 and stays there. The border, 255, 161, 181, is the same in the three
// states, as it does not follow the shift.
std::vector<StyleCase> style_cases() {
    // Plain fills fit CYAN darkened by 16 %, about 87, 195, 214, and blended over 9, 21, 47 with a
    // weight of 0.34 plus the shift. Green without a shift is 21 + 174 * 0.34, or 80; at 0.09 the
    // weight is 0.43 and green 96. A shift of 0.2 would give 0.54 and is held at 0.48, and -0.2
    // would give 0.14 and is held at 0.22. The border's opacity is 0.62 plus a positive shift, so
    // 0.71 on hover, and a negative shift leaves it at 0.62.
    return {
        {"panel",
         [] { return make_panel_style(); },
         rgba8(0x0a, 0x14, 0x32, 0.96f),
         Color(CYAN, 0.5f),
         2,
         28,
         {42, 42, 38, 38},
         NO_SHADOW,
         0,
         0},
        {"feature",
         [] { return make_feature_panel_style(ACCENT); },
         rgba8(0x08, 0x13, 0x29, 0.90f),
         Color(ACCENT, 0.62f),
         2,
         26,
         {18, 18, 13, 13},
         rgba8(0x00, 0x00, 0x1f, 0.38f),
         12,
         7},
        {"stat",
         [] { return make_stat_panel_style(ACCENT); },
         rgba8(0x0b, 0x17, 0x36, 0.86f),
         Color(ACCENT, 0.35f),
         1,
         19,
         {12, 12, 8, 8},
         NO_SHADOW,
         0,
         0},
        {"pill",
         [] { return make_pill_style(ACCENT, 0.2f); },
         Color(ACCENT, 0.2f),
         Color(ACCENT, 0.42f),
         1,
         16,
         {15, 15, 3, 3},
         NO_SHADOW,
         0,
         0},
        {"item card selected",
         [] { return make_item_card_style(ACCENT, true); },
         rgba8(0x0a, 0x15, 0x32, 0.98f),
         Color(ACCENT, 0.72f),
         2,
         22,
         {12, 12, 10, 10},
         rgba8(0x00, 0x00, 0x1a, 0.28f),
         7,
         4},
        {"item card",
         [] { return make_item_card_style(ACCENT, false); },
         rgba8(0x0a, 0x15, 0x32, 0.98f),
         Color(ACCENT, 0.28f),
         1,
         22,
         {12, 12, 10, 10},
         rgba8(0x00, 0x00, 0x1a, 0.28f),
         7,
         4},
        {"thumbnail",
         [] { return make_thumbnail_style(ACCENT, 0.3f); },
         Color(ACCENT, 0.3f),
         Color::BLACK,
         0,
         20,
         {0, 0, 0, 0},
         NO_SHADOW,
         0,
         0},
        {"hud",
         [] { return make_hud_panel_style(); },
         rgba8(0x07, 0x11, 0x28, 0.58f),
         Color(CYAN, 0.28f),
         1,
         14,
         {11, 11, 7, 7},
         NO_SHADOW,
         0,
         0},
        // No margins of its own: the content sits inside the 2 px ring.
        {"badge",
         [] { return make_badge_style(ACCENT); },
         ACCENT,
         rgba8(0xff, 0xf1, 0xf5, 1),
         2,
         16,
         {2, 2, 2, 2},
         NO_SHADOW,
         0,
         0},
        {"disabled button",
         [] { return make_disabled_button_style(); },
         rgba8(0x1f, 0x29, 0x4a, 0.82f),
         rgba8(0x8c, 0xa3, 0xd9, 0.18f),
         1,
         16,
         {20, 20, 1, 1},
         NO_SHADOW,
         0,
         0},
        // Solid faces: the colour lightened by the shift; pressed moves 7 % away from white.
        {"prominent normal",
         [] { return make_button_style(ACCENT, 1.0f, true); },
         rgba8(255, 113, 143, 1.0f),
         rgba8(255, 161, 181, 0.78f),
         2,
         18,
         {20, 20, 4, 5},
         rgba8(0x00, 0x03, 0x14, 0.48f),
         8,
         5},
        {"prominent hover",
         [] { return make_button_style(ACCENT, 1.0f, true, 0.09f); },
         rgba8(255, 126, 153, 1.0f),
         rgba8(255, 161, 181, 0.78f),
         2,
         18,
         {20, 20, 4, 5},
         rgba8(0x00, 0x03, 0x14, 0.48f),
         8,
         5},
        {"prominent pressed",
         [] { return make_button_style(ACCENT, 0.96f, true, -0.07f); },
         rgba8(255, 103, 135, 0.96f),
         rgba8(255, 161, 181, 0.78f),
         2,
         18,
         {20, 20, 4, 5},
         rgba8(0x00, 0x03, 0x14, 0.48f),
         8,
         5},
        // Glass faces: 09152f blended toward the darkened colour; hover brightens the border.
        {"plain normal",
         [] { return make_button_style(CYAN, 1.0f, false); },
         rgba8(35, 80, 104, 1.0f),
         rgba8(130, 236, 255, 0.62f),
         1,
         18,
         {20, 20, 4, 5},
         rgba8(0x00, 0x03, 0x14, 0.34f),
         5,
         3},
        {"plain hover",
         [] { return make_button_style(CYAN, 1.0f, false, 0.09f); },
         rgba8(42, 96, 119, 1.0f),
         rgba8(130, 236, 255, 0.71f),
         1,
         18,
         {20, 20, 4, 5},
         rgba8(0x00, 0x03, 0x14, 0.34f),
         5,
         3},
        {"plain pressed",
         [] { return make_button_style(CYAN, 0.96f, false, -0.07f); },
         rgba8(30, 68, 92, 0.96f),
         rgba8(130, 236, 255, 0.62f),
         1,
         18,
         {20, 20, 4, 5},
         rgba8(0x00, 0x03, 0x14, 0.34f),
         5,
         3},
        // The blend weight stops at 0.48 and at 0.22 for larger shifts.
        {"plain upper weight",
         [] { return make_button_style(CYAN, 1.0f, false, 0.2f); },
         rgba8(46, 104, 127, 1.0f),
         rgba8(130, 236, 255, 0.82f),
         1,
         18,
         {20, 20, 4, 5},
         rgba8(0x00, 0x03, 0x14, 0.34f),
         5,
         3},
        {"plain lower weight",
         [] { return make_button_style(CYAN, 1.0f, false, -0.2f); },
         rgba8(26, 59, 84, 1.0f),
         rgba8(130, 236, 255, 0.62f),
         1,
         18,
         {20, 20, 4, 5},
         rgba8(0x00, 0x03, 0x14, 0.34f),
         5,
         3},
    };
}

TEST(UiToolkitStyleTest, EveryStyleHasItsColoursCornersMarginsAndShadow) {
    for (const StyleCase& c : style_cases()) {
        // Adds the row's name to failures, since the checks below are shared by all rows.
        SCOPED_TRACE(c.name);
        const std::shared_ptr<StyleBox> style = c.make();
        // A null style ends the whole test here, so the rows after it are not checked in that run.
        ASSERT_NE(style, nullptr);
        EXPECT_TRUE(same_color(style->bg_color(), c.fill));
        EXPECT_DOUBLE_EQ(style->border_width(), c.border_width);
        if (c.border_width > 0) {
            EXPECT_TRUE(same_color(style->border_color(), c.border));
        }
        EXPECT_DOUBLE_EQ(style->corner_radius(), c.corner_radius);
        // Reads the corners one by one as well, because the single value above could not show that
        // one of them differs.
        for (const double radius : style->box().corner_radius) {
            EXPECT_DOUBLE_EQ(radius, c.corner_radius);
        }
        // The order in the table is left, right, top, bottom; swapped entries would show in rows
        // such as "panel", with 42 at the sides and 38 above and below.
        EXPECT_DOUBLE_EQ(style->content_margin(Side::Left), c.margins[0]);
        EXPECT_DOUBLE_EQ(style->content_margin(Side::Right), c.margins[1]);
        EXPECT_DOUBLE_EQ(style->content_margin(Side::Top), c.margins[2]);
        EXPECT_DOUBLE_EQ(style->content_margin(Side::Bottom), c.margins[3]);
        EXPECT_DOUBLE_EQ(style->shadow_size(), c.shadow_size);
        if (c.shadow_size > 0) {
            EXPECT_TRUE(same_color(style->shadow_color(), c.shadow));
            EXPECT_DOUBLE_EQ(style->shadow_offset().x, 0.0);
            EXPECT_DOUBLE_EQ(style->shadow_offset().y, c.shadow_down);
        }
    }
}

TEST(UiToolkitStyleTest, EachCallMakesANewStyle) {
    // Compares the pointers, not the contents. Both temporaries live until the comparison is done,
    // so the second style cannot reuse the first one's address. Separate objects let a caller
    // change its style without touching another control.
    EXPECT_NE(make_panel_style(), make_panel_style());
    EXPECT_NE(make_feature_panel_style(ACCENT), make_feature_panel_style(ACCENT));
}

// Runs the same checks on both kinds of button. They differ in size, font and text colour, while
// the disabled text, the text shadow and the empty focus box are common to both.
TEST(UiToolkitButtonTest, ProminentAndPlainButtonsHaveTheirSizesTextsAndFaces) {
    struct Case {
        bool prominent;
        double min_height;
        int font_size;
        Color text;
        // Differs from the normal text only on the plain button, which goes from f4f7ff to full
        // white.
        Color hover_text;
    };
    // The prominent button has dark text on its bright face, the plain one light text on its dark
    // face.
    const Case cases[] = {
        {true, 82, 29, rgba8(0x08, 0x13, 0x29, 1), rgba8(0x08, 0x13, 0x29, 1)},
        {false, 60, 21, rgba8(0xf4, 0xf7, 0xff, 1), rgba8(0xff, 0xff, 0xff, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prominent ? "prominent" : "plain");
        auto button = make_button("Go", ACCENT, c.prominent);
        EXPECT_EQ(button->text(), "Go");
        EXPECT_DOUBLE_EQ(button->custom_minimum_size().x, 0.0);
        EXPECT_DOUBLE_EQ(button->custom_minimum_size().y, c.min_height);
        // The second argument here and below is a value that no check expects, so getting it back
        // cannot pass. That is why the shadow offsets use -1: 0 is the right answer for the
        // horizontal one.
        EXPECT_EQ(button->theme_font_size(engine::ThemeFontSize::FONT_SIZE, 0), c.font_size);
        const Color none = Color::TRANSPARENT;
        EXPECT_TRUE(same_color(button->theme_color(engine::ThemeColor::FONT_COLOR, none), c.text));
        EXPECT_TRUE(
            same_color(button->theme_color(engine::ThemeColor::FONT_PRESSED_COLOR, none), c.text));
        EXPECT_TRUE(
            same_color(button->theme_color(engine::ThemeColor::FONT_FOCUS_COLOR, none), c.text));
        EXPECT_TRUE(same_color(button->theme_color(engine::ThemeColor::FONT_HOVER_COLOR, none),
                               c.hover_text));
        EXPECT_TRUE(same_color(button->theme_color(engine::ThemeColor::FONT_DISABLED_COLOR, none),
                               rgba8(0xb2, 0xc2, 0xe6, 0.56f)));
        EXPECT_TRUE(same_color(button->theme_color(engine::ThemeColor::FONT_SHADOW_COLOR, none),
                               rgba8(0x00, 0x00, 0x0a, 0.45f)));
        EXPECT_EQ(button->theme_constant(engine::ThemeConstant::SHADOW_OFFSET_X, -1), 0);
        EXPECT_EQ(button->theme_constant(engine::ThemeConstant::SHADOW_OFFSET_Y, -1), 2);

        // Each state's face is the one the style maker gives for that state.
        const struct {
            // The opacity and shift listed with the states are the values the button has to use:
            // hover is 0.09 lighter, pressed 0.07 darker at an opacity of 0.96.
            engine::ThemeStyle state;
            std::shared_ptr<StyleBox> expected;
        } faces[] = {
            {engine::ThemeStyle::NORMAL, make_button_style(ACCENT, 1.0f, c.prominent, 0.0f)},
            {engine::ThemeStyle::HOVER, make_button_style(ACCENT, 1.0f, c.prominent, 0.09f)},
            {engine::ThemeStyle::PRESSED, make_button_style(ACCENT, 0.96f, c.prominent, -0.07f)},
            {engine::ThemeStyle::DISABLED, make_disabled_button_style()},
        };
        // On a prominent button the normal, hover and pressed faces differ only in their fill, so
        // the fill check is the one that would catch two swapped states there. The green channel,
        // at 113, 126 and 103, is far enough apart for the tolerance.
        for (const auto& face : faces) {
            SCOPED_TRACE(std::string(engine::theme_key_name(face.state)));
            const auto actual = button->theme_stylebox(face.state);
            ASSERT_NE(actual, nullptr);
            EXPECT_TRUE(same_color(actual->bg_color(), face.expected->bg_color()));
            EXPECT_TRUE(same_color(actual->border_color(), face.expected->border_color()));
            EXPECT_DOUBLE_EQ(actual->border_width(), face.expected->border_width());
        }
        // The box has to be present and empty: a focused button then gets no extra frame over its
        // face.
        const auto focus = button->theme_stylebox(engine::ThemeStyle::FOCUS);
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->is_empty());
    }
}

// Starts from a prominent ACCENT button, so both the fill and the text colour must change for the
// checks to pass. Had the new palette left the old overrides in place, the fill would still be
// 255, 113, 143 and the text dark.
TEST(UiToolkitButtonTest, PaletteRecoloursAnExistingButtonAndIgnoresNone) {
    auto button = make_button("Go", ACCENT, true);
    apply_button_palette(button.get(), CYAN, false);
    EXPECT_TRUE(same_color(button->theme_stylebox(engine::ThemeStyle::NORMAL)->bg_color(),
                           rgba8(35, 80, 104, 1)));
    EXPECT_TRUE(same_color(button->theme_color(engine::ThemeColor::FONT_COLOR, Color::TRANSPARENT),
                           rgba8(0xf4, 0xf7, 0xff, 1)));
    // Passing null must do nothing for the palette and return null for the badge, so callers may
    // hand on a control they did not find.
    apply_button_palette(nullptr, CYAN, false);
    EXPECT_EQ(attach_notification_badge(nullptr), nullptr);
}

TEST(UiToolkitLabelTest, LabelIsCentredShadowedAndLetsTouchesThrough) {
    auto label = make_label("Best", 24, TITLE_COLOR);
    EXPECT_EQ(label->text(), "Best");
    EXPECT_EQ(label->horizontal_alignment(), engine::HAlign::Center);
    EXPECT_EQ(label->vertical_alignment(), engine::VAlign::Center);
    // With the mouse ignored, a label lying on a button does not take the press meant for it.
    EXPECT_EQ(label->mouse_filter(), engine::Control::MouseFilter::Ignore);
    // Reads the style the label resolves for drawing, so the overrides for size, colour and shadow
    // are checked together.
    const engine::TextStyle style = label->text_style();
    EXPECT_EQ(style.size, 24);
    EXPECT_TRUE(same_color(style.color, rgba8(0xff, 0xe2, 0x86, 1)));
    EXPECT_TRUE(same_color(style.shadow_color, rgba8(0, 0, 0, 0.38f)));
    EXPECT_DOUBLE_EQ(style.shadow_offset.x, 0.0);
    EXPECT_DOUBLE_EQ(style.shadow_offset.y, 3.0);
}

// Both keys have both languages, so a text that stays English after the switch was not updated.
// English is the default of TestLocalization.
constexpr const char* TABLE = R"({
  "EXIT_GAME": {"en": "Exit game", "ko": "게임 종료"},
  "CLOSE": {"en": "Close", "ko": "닫기"}
})";

TEST(UiToolkitLocalizationTest, KeyedControlsAreReTextedAndOthersKeepTheirText) {
    // Declared before the controls, so the service outlives them.
    test::TestLocalization localization(TABLE);
    LocalizationService& service = localization.service();
    engine::VBoxContainer root;
    // The keyed controls sit one level below the root, so the update has to go down through the
    // row to reach them.
    auto* row = root.make_child<engine::HBoxContainer>();
    auto* title = row->add_child(make_i18n_label(service, "EXIT_GAME", 23, TITLE_COLOR));
    auto* close = row->add_child(make_i18n_button(service, "CLOSE", CYAN, false));
    auto* value = root.add_child(make_label("1,234 m", 20, Color::WHITE));
    auto* named = root.add_child(make_button("UP", CYAN));
    EXPECT_EQ(title->text(), "Exit game");
    EXPECT_EQ(close->text(), "Close");
    // The maker stores the key on the control, and the later update finds the text through it. The
    // two controls made without a key lack this entry and are left alone.
    EXPECT_EQ(title->get_meta("i18n_key"), "EXIT_GAME");
    EXPECT_FALSE(value->has_meta("i18n_key"));

    // A control whose text a screen filled with values gets its key's plain text back.
    close->set_text("Close (3)");
    // The language is set first, because the update writes the texts of the language the service
    // has at that moment.
    service.set_language("ko");
    apply_static_localization(&root, service);
    EXPECT_EQ(title->text(), "게임 종료");
    EXPECT_EQ(close->text(), "닫기");
    EXPECT_EQ(value->text(), "1,234 m");
    EXPECT_EQ(named->text(), "UP");
    // A null root must be accepted and do nothing.
    apply_static_localization(nullptr, service);
}

TEST(UiToolkitChoiceTest, ChoiceIsRefilledWithTextsCodesAndTheSelection) {
    test::TestLocalization localization(TABLE);
    engine::OptionButton choice;
    // The lower-case code must still select the listed entry, and the metadata read back is the
    // upper-case form.
    fill_choice(&choice, country_choice(localization.service(), "br"));
    // A wrong count stops the test before entry 4 is read.
    ASSERT_EQ(choice.item_count(), 24u);
    EXPECT_EQ(choice.selected(), 4);
    EXPECT_EQ(choice.selected_metadata(), "BR");
    EXPECT_EQ(choice.item_text(4), "BR · Brazil");

    // A second fill replaces the entries; an unknown code is its own last entry.
    fill_choice(&choice, country_choice(localization.service(), "AR"));
    // The 24 listed countries plus AR make 25, so the added entry has index 24. Had the second
    // fill appended to the first, the count would be 49.
    ASSERT_EQ(choice.item_count(), 25u);
    EXPECT_EQ(choice.selected(), 24);
    EXPECT_EQ(choice.selected_metadata(), "AR");

    // An empty list removes the entries and must also reset the selection to -1, as index 24 from
    // the previous fill would point at nothing.
    fill_choice(&choice, ChoiceList{});
    EXPECT_EQ(choice.item_count(), 0u);
    EXPECT_EQ(choice.selected(), -1);
    fill_choice(nullptr, ChoiceList{});
}

using UiToolkitBadgeTest = engine::test::UiTest;

TEST_F(UiToolkitBadgeTest, BadgeSitsOnTheTopRightCornerHiddenAndAboveTheFace) {
    // The button is placed by hand and not in a container, so its rectangle is known exactly: it
    // runs from 100 to 400 across and from 200 to 260 down.
    auto* button = ui->add_child(make_button("News", CYAN, false));
    button->set_position({100, 200});
    button->set_size({300, 60});
    engine::Label* badge = attach_notification_badge(button);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->parent(), button);
    // A new badge stays hidden until its owner gives it a text and shows it.
    EXPECT_FALSE(badge->is_visible());
    badge->set_text("3");
    badge->show();
    // The badge's rectangle is valid only after the layout has run with the button's final
    // position and size.
    layout();
    const engine::Rect2 r = badge->global_rect();
    // The badge spans 363 to 395, ending 5 px inside the button's right edge, and 193 to 225 down,
    // so 7 px rise above the top edge.
    EXPECT_DOUBLE_EQ(r.position.x, 100 + 300 - 37);
    EXPECT_DOUBLE_EQ(r.position.y, 200 - 7);
    // The badge is square, and the style's corner radius of 16 is half its side, which makes it a
    // circle.
    EXPECT_DOUBLE_EQ(r.size.x, 32);
    EXPECT_DOUBLE_EQ(r.size.y, 32);
    // The higher index draws the badge over the button's face.
    EXPECT_GT(badge->z_index(), button->z_index());
    EXPECT_EQ(badge->theme_font_size(engine::ThemeFontSize::FONT_SIZE, 0), 15);
    EXPECT_EQ(badge->theme_constant(engine::ThemeConstant::OUTLINE_SIZE, 0), 2);
    EXPECT_TRUE(
        same_color(badge->theme_color(engine::ThemeColor::FONT_OUTLINE_COLOR, Color::TRANSPARENT),
                   rgba8(0x65, 0x14, 0x28, 1)));
    const auto face = badge->theme_stylebox(engine::ThemeStyle::NORMAL);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(same_color(face->bg_color(), rgba8(0xff, 0x49, 0x6f, 1)));
}

}  // namespace
}  // namespace zenvar
