/*
 * Builds a sample screen from the toolkit's style and control makers, renders it in software at
 * 720 by 1280 and saves it as a PNG. It then compares single pixels with colours worked out by
 * hand. Translucent fills are expected as a blend over what lies behind them, so the nesting of
 * the panels decides the expected values. The tree has to be complete before the frame runs, and
 * positions are read only after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "src/ui/ui_toolkit.h"
#include "tests/engine/ui/ui_test_support.h"

namespace zenvar {
namespace {

using engine::Color;
using engine::Control;
using engine::Rect2;
using engine::Vector2;

// Painted behind the whole screen and also the base of the expected blends, so the drawn and the
// expected colours move together when it changes.
const Color BACKGROUND = rgb_hex(0x050b1e);
const Color DODGE_ACCENT = rgb_hex(0xff718f);

// Takes the largest difference among red, green and blue in 8-bit steps and ignores alpha: (10,
// 20, 30) against (12, 20, 27) gives 3.
int channel_distance(const Color& a, const Color& b) {
    return std::max(
        {std::abs(a.r8() - b.r8()), std::abs(a.g8() - b.g8()), std::abs(a.b8() - b.b8())});
}

engine::PanelContainer* panel(engine::Node* parent, std::shared_ptr<engine::StyleBox> style) {
    auto* p = parent->make_child<engine::PanelContainer>();
    p->add_theme_stylebox_override(engine::ThemeStyle::PANEL, std::move(style));
    return p;
}

using ToolkitScreenshotTest = engine::test::UiTest;

TEST_F(ToolkitScreenshotTest, SamplePanelBuiltFromTheToolkit) {
    add<engine::ColorRect>(BACKGROUND)
        ->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    auto* margin = add<engine::MarginContainer>();
    margin->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    margin->set_margins(36, 48, 36, 48);
    auto* column = margin->make_child<engine::VBoxContainer>();
    column->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 22);

    auto* dialog_panel = panel(column, make_panel_style());
    auto* dialog_column = dialog_panel->make_child<engine::VBoxContainer>();
    dialog_column->add_child(make_label("Exit game", 30, TITLE_COLOR));
    auto* message = dialog_column->add_child(
        make_label("Close Zenvar Up now? 지금 종료할까요? 今すぐ終了しますか？", 21, MUTED_COLOR));
    message->set_autowrap(true);

    auto* feature = panel(column, make_feature_panel_style(DODGE_ACCENT));
    auto* stats = feature->make_child<engine::HBoxContainer>();
    stats->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 14);
    // Kept so that the first box can be located again once the layout is done.
    Control* stat_boxes[2] = {};
    const char* const values[2] = {"01:23.456", "12,345 m"};
    for (int i = 0; i < 2; ++i) {
        auto* box = panel(stats, make_stat_panel_style(DODGE_ACCENT));
        box->set_h_size_flags(engine::SIZE_EXPAND_FILL);
        box->add_child(make_label(values[i], 26, PRIMARY_COLOR));
        stat_boxes[i] = box;
    }

    auto* pill = panel(column, make_pill_style(SECONDARY_COLOR, 0.18f));
    pill->add_child(make_label("#1  KR · Korea  4,200 m", 22, Color::WHITE));

    auto* cards = column->make_child<engine::HBoxContainer>();
    cards->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 14);
    for (const bool selected : {true, false}) {
        auto* card = panel(cards, make_item_card_style(PRIMARY_COLOR, selected));
        card->set_h_size_flags(engine::SIZE_EXPAND_FILL);
        auto* card_column = card->make_child<engine::VBoxContainer>();
        auto* thumb = panel(card_column, make_thumbnail_style(PRIMARY_COLOR, 0.22f));
        // The thumbnail has no child to give it a height, so the minimum of 90 does; the 0 leaves
        // the width to the column.
        thumb->set_custom_minimum_size({0, 90});
        card_column->add_child(make_label(selected ? "Equipped" : "500 coins", 20,
                                          selected ? TITLE_COLOR : Color::WHITE));
    }

    auto* official = column->add_child(make_button("OFFICIAL RUN", DODGE_ACCENT, true));
    engine::Label* badge = attach_notification_badge(official);
    badge->set_text("3");
    // The badge starts hidden, so without this call the last checks would read the bare button or
    // background.
    badge->show();
    auto* practice = column->add_child(make_button("Practice", PRIMARY_COLOR, false));
    auto* locked = column->add_child(make_button("Rankings", PRIMARY_COLOR, false));
    // Switches the button to its disabled face, which is sampled below.
    locked->set_disabled(true);
    auto* hud = panel(column, make_hud_panel_style());
    hud->add_child(make_label("Rank 12  ·  +3.20 s", 22, Color::WHITE));

    frame();
    auto renderer = engine::Renderer::create_software(720, 1280, text);
    ASSERT_NE(renderer, nullptr);
    renderer->draw_tree(tree);
    auto image = renderer->read_pixels();
    ASSERT_NE(image, nullptr);
    // Saved before the colour checks, so a failing one still leaves a picture to look at.
    image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/ui_toolkit_sample_panel.png");

    // Reads the pixel at an offset from the control's top left corner. The casts drop fractions:
    // 36.5 plus 8 reads column 44.
    const auto at = [&](const Control* c, double dx, double dy) {
        const Rect2 r = c->global_rect();
        return image->get_pixel(static_cast<int>(r.position.x + dx),
                                static_cast<int>(r.position.y + dy));
    };
    // Fills as composited over the background, sampled clear of text and borders.
    EXPECT_LE(channel_distance(at(dialog_panel, 60, dialog_panel->size().y - 8),
                               BACKGROUND.blend(rgb_hex(0x0a1432, 0.96f))),
              3);
    // The stat boxes lie on this panel, so their expected colour blends over this result and not
    // over BACKGROUND. Here red is 5 * 0.1 + 8 * 0.9 = 7.7, green 18.2 and blue 39.9.
    const Color feature_fill = BACKGROUND.blend(rgb_hex(0x081329, 0.90f));
    // At half height, 8 px in is past the 2 px border and still inside the 18 px left margin,
    // where no child is drawn.
    EXPECT_LE(channel_distance(at(feature, 8, feature->size().y / 2), feature_fill), 3);
    EXPECT_LE(channel_distance(at(stat_boxes[0], 8, stat_boxes[0]->size().y / 2),
                               feature_fill.blend(rgb_hex(0x0b1736, 0.86f))),
              3);
    // The prominent face is the accent itself, the plain one the tinted glass.
    EXPECT_LE(channel_distance(at(official, 30, 12), DODGE_ACCENT), 3);
    // This face is opaque, so no blend is needed: 0x235068 is 35, 80, 104.
    EXPECT_LE(channel_distance(at(practice, 30, 12), rgb_hex(0x235068)), 3);
    // The disabled fill lets 18 % of the background through, which gives about 26, 36, 66.
    EXPECT_LE(channel_distance(at(locked, 30, 12), BACKGROUND.blend(rgb_hex(0x1f294a, 0.82f))), 3);
    // The badge reaches above the button, filled with its red.
    const Rect2 b = badge->global_rect();
    EXPECT_LT(b.position.y, official->global_rect().position.y);
    // At half height, 6 px in is past the 2 px ring and left of the centred digit.
    const Color badge_fill =
        image->get_pixel(static_cast<int>(b.position.x + 6), static_cast<int>(b.get_center().y));
    EXPECT_LE(channel_distance(badge_fill, BADGE_COLOR), 3);
}

}  // namespace
}  // namespace zenvar
