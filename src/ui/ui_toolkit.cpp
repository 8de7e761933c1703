/*
 * Builds the styled controls that screens are made of, and re-texts or recolours them later. The
 * i18n factories store the text key as metadata on the control, and apply_static_localization
 * reads it back while walking a node tree. apply_button_palette takes its faces from the style
 * makers and serves both new and existing buttons. The style makers share small helpers for fill,
 * border, margins and shadow. Factories hand ownership to the caller, while functions that add to
 * a parent return plain pointers to controls the parent owns.
 */
#include "src/ui/ui_toolkit.h"

#include <algorithm>
#include <utility>

#include "engine/core/node.h"
#include "engine/ui/accept_dialog.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/option_button.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/style_box.h"
#include "src/data/draw_depth.h"
#include "src/services/localization_service.h"
#include "src/ui/ui_options.h"

namespace zenvar {
namespace {

using engine::Color;
using engine::Side;
using engine::StyleBox;

constexpr Color LABEL_SHADOW_COLOR = rgb_hex(0x000000, 0.38f);
constexpr int LABEL_SHADOW_OFFSET_Y_PX = 3;

constexpr Color PLAIN_TEXT_COLOR = rgb_hex(0xf4f7ff);
constexpr Color PLAIN_HOVER_TEXT_COLOR = rgb_hex(0xffffff);
constexpr Color DISABLED_TEXT_COLOR = rgb_hex(0xb2c2e6, 0.56f);
constexpr Color BUTTON_TEXT_SHADOW_COLOR = rgb_hex(0x00000a, 0.45f);
constexpr int BUTTON_TEXT_SHADOW_OFFSET_Y_PX = 2;

constexpr Color BUTTON_SHADOW_COLOR = rgb_hex(0x000314);
constexpr Color PLAIN_GLASS_COLOR = rgb_hex(0x09152f);
constexpr double BUTTON_CORNER_RADIUS_PX = 18.0;

constexpr int BADGE_FONT_SIZE = 15;
constexpr Color BADGE_RING_COLOR = rgb_hex(0xfff1f5);
constexpr Color BADGE_OUTLINE_COLOR = rgb_hex(0x651428);
constexpr int BADGE_OUTLINE_SIZE_PX = 2;
// The badge's box relative to the button's top-right corner.
constexpr double BADGE_LEFT_PX = -37.0;
// The four offsets make a square: -5 - (-37) = 32 wide and 25 - (-7) = 32 high. The corner radius
// of 16 in make_badge_style is half of that, which makes the badge round, so the size and the
// radius must change together.
constexpr double BADGE_RIGHT_PX = -5.0;
constexpr double BADGE_TOP_PX = -7.0;
constexpr double BADGE_BOTTOM_PX = 25.0;

// Filled by position as sides, top, bottom. Top and bottom are separate because the button face
// uses 4 above and 5 below.
struct Margins {
    double left_right;
    double top;
    double bottom;
};

std::shared_ptr<StyleBox> box(const Color& fill, double corner_radius) {
    auto style = StyleBox::make_flat(fill);
    style->set_corner_radius_all(corner_radius);
    return style;
}

void set_border(StyleBox& style, const Color& color, double width) {
    style.set_border_color(color);
    style.set_border_width_all(width);
}

void set_margins(StyleBox& style, Margins margins) {
    style.set_content_margin(Side::Left, margins.left_right);
    style.set_content_margin(Side::Right, margins.left_right);
    style.set_content_margin(Side::Top, margins.top);
    style.set_content_margin(Side::Bottom, margins.bottom);
}

// The horizontal offset is fixed at 0, so every shadow falls straight down.
void set_shadow(StyleBox& style, const Color& color, double size, double offset_down) {
    style.set_shadow_color(color);
    style.set_shadow_size(size);
    style.set_shadow_offset({0.0, offset_down});
}

// Copies the key into a string of its own, so the caller's view need not outlive the call.
void remember_key(engine::Control& control, std::string_view key) {
    control.set_meta(std::string(I18N_KEY_META), std::string(key));
}

}  // namespace

std::unique_ptr<engine::Label> make_label(std::string text_value, int font_size,
                                          const Color& color) {
    auto label = std::make_unique<engine::Label>(std::move(text_value));
    label->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, font_size);
    label->add_theme_color_override(engine::ThemeColor::FONT_COLOR, color);
    label->add_theme_color_override(engine::ThemeColor::FONT_SHADOW_COLOR, LABEL_SHADOW_COLOR);
    label->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_X, 0);
    label->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_Y,
                                       LABEL_SHADOW_OFFSET_Y_PX);
    label->set_horizontal_alignment(engine::HAlign::Center);
    label->set_vertical_alignment(engine::VAlign::Center);
    // A label can lie over a button, as the notification badge does, and must not take the press
    // meant for it.
    label->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    return label;
}

std::unique_ptr<engine::Label> make_i18n_label(const LocalizationService& localization,
                                               std::string_view key, int font_size,
                                               const Color& color) {
    auto label = make_label(localization.text(key), font_size, color);
    // Ties the label to its key: text set by hand later lasts only until the next
    // apply_static_localization, which puts the key's plain text back.
    remember_key(*label, key);
    return label;
}

std::unique_ptr<engine::Button> make_button(std::string text_value, const Color& color,
                                            bool prominent) {
    auto button = std::make_unique<engine::Button>(std::move(text_value));
    // Height and font size are set here and not in apply_button_palette. Calling the palette later
    // with the other `prominent` value therefore changes the colours but leaves the size of the
    // first form.
    button->set_custom_minimum_size(
        {0.0, prominent ? PROMINENT_BUTTON_MIN_HEIGHT_PX : PLAIN_BUTTON_MIN_HEIGHT_PX});
    button->add_theme_font_size_override(
        engine::ThemeFontSize::FONT_SIZE,
        prominent ? PROMINENT_BUTTON_FONT_SIZE : PLAIN_BUTTON_FONT_SIZE);
    apply_button_palette(button.get(), color, prominent);
    return button;
}

std::unique_ptr<engine::Button> make_i18n_button(const LocalizationService& localization,
                                                 std::string_view key, const Color& color,
                                                 bool prominent) {
    auto button = make_button(localization.text(key), color, prominent);
    remember_key(*button, key);
    return button;
}

void apply_button_palette(engine::Button* button, const Color& color, bool prominent) {
    if (button == nullptr) {
        return;
    }
    // Prominent faces are solid colour and take dark ink; plain faces are dark glass and take
    // light text. On plain buttons only hover brightens the text, to pure white.
    const Color text = prominent ? INK_COLOR : PLAIN_TEXT_COLOR;
    button->add_theme_color_override(engine::ThemeColor::FONT_COLOR, text);
    button->add_theme_color_override(engine::ThemeColor::FONT_HOVER_COLOR,
                                     prominent ? INK_COLOR : PLAIN_HOVER_TEXT_COLOR);
    button->add_theme_color_override(engine::ThemeColor::FONT_PRESSED_COLOR, text);
    button->add_theme_color_override(engine::ThemeColor::FONT_FOCUS_COLOR, text);
    button->add_theme_color_override(engine::ThemeColor::FONT_DISABLED_COLOR, DISABLED_TEXT_COLOR);
    button->add_theme_color_override(engine::ThemeColor::FONT_SHADOW_COLOR,
                                     BUTTON_TEXT_SHADOW_COLOR);
    button->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_X, 0);
    button->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_Y,
                                        BUTTON_TEXT_SHADOW_OFFSET_Y_PX);

    // Each state gets its own style object, because the shift is worked into the colours when the
    // style is made. A new colour therefore needs a new call, not a change to one style.
    button->add_theme_stylebox_override(engine::ThemeStyle::NORMAL,
                                        make_button_style(color, 1.0f, prominent));
    button->add_theme_stylebox_override(
        engine::ThemeStyle::HOVER, make_button_style(color, 1.0f, prominent, BUTTON_HOVER_SHIFT));
    button->add_theme_stylebox_override(
        engine::ThemeStyle::PRESSED,
        make_button_style(color, BUTTON_PRESSED_ALPHA, prominent, BUTTON_PRESSED_SHIFT));
    // The disabled face does not depend on `color`, so disabled buttons look alike in both forms.
    // The empty focus style adds no frame of its own to a focused button.
    button->add_theme_stylebox_override(engine::ThemeStyle::DISABLED, make_disabled_button_style());
    button->add_theme_stylebox_override(engine::ThemeStyle::FOCUS, StyleBox::make_empty());
}

engine::Label* attach_notification_badge(engine::Button* button) {
    if (button == nullptr) {
        return nullptr;
    }
    auto badge = make_label("", BADGE_FONT_SIZE, Color::WHITE);
    badge->set_name("NotificationBadge");
    badge->add_theme_stylebox_override(engine::ThemeStyle::NORMAL, make_badge_style(BADGE_COLOR));
    badge->add_theme_color_override(engine::ThemeColor::FONT_OUTLINE_COLOR, BADGE_OUTLINE_COLOR);
    badge->add_theme_constant_override(engine::ThemeConstant::OUTLINE_SIZE, BADGE_OUTLINE_SIZE_PX);
    // With both side anchors at the right edge, the offsets count from that edge and the badge
    // follows it when the button's width changes. Negative offsets lie to its left.
    badge->set_anchor(Side::Left, 1.0);
    badge->set_anchor(Side::Right, 1.0);
    badge->set_offset(Side::Left, BADGE_LEFT_PX);
    badge->set_offset(Side::Right, BADGE_RIGHT_PX);
    badge->set_offset(Side::Top, BADGE_TOP_PX);
    badge->set_offset(Side::Bottom, BADGE_BOTTOM_PX);
    // The badge reaches past the button's top edge, where a neighbouring control could otherwise
    // cover it.
    badge->set_z_index(draw_depth::ABOVE_NEIGHBOURS);
    badge->hide();
    // The button owns the badge from here on, so the returned pointer is valid only while the
    // badge remains its child. Each call adds another badge; call once per button and keep the
    // pointer.
    return button->add_child(std::move(badge));
}

void apply_static_localization(engine::Node* node, const LocalizationService& localization) {
    if (node == nullptr) {
        return;
    }
    const std::string meta(I18N_KEY_META);
    // Only nodes with a stored key change. A label or button made without one keeps its text, so
    // texts that carry values have to be set again by their screen.
    if (auto* label = dynamic_cast<engine::Label*>(node); label && label->has_meta(meta)) {
        label->set_text(localization.text(label->get_meta(meta)));
    } else if (auto* button = dynamic_cast<engine::Button*>(node);
               button && button->has_meta(meta)) {
        button->set_text(localization.text(button->get_meta(meta)));
    }
    // Runs whether or not this node had a key, so plain containers pass the call down and controls
    // inside a button are reached too.
    for (const auto& child : node->children()) {
        apply_static_localization(child.get(), localization);
    }
}

void fill_choice(engine::OptionButton* choice, const ChoiceList& list) {
    if (choice == nullptr) {
        return;
    }
    // Old entries go first; otherwise the new ones would follow them and `selected` would point at
    // the wrong entry.
    choice->clear();
    for (const ChoiceEntry& entry : list.entries) {
        choice->add_item(entry.text);
        // The entry just added is the last one, so its index is item_count() - 1. The code kept
        // here is what identifies the choice, as the shown text depends on the language.
        choice->set_item_metadata(choice->item_count() - 1, entry.code);
    }
    // An empty list still has `selected` at 0, which names no entry, so -1 is passed instead.
    choice->select(list.entries.empty() ? -1 : static_cast<int>(list.selected));
}

void style_form_dialog(engine::AcceptDialog& dialog, double width_px) {
    dialog.add_theme_stylebox_override(engine::ThemeStyle::PANEL, make_panel_style());
    // A height of 0 sets no minimum, leaving the height to the dialog's rows.
    dialog.set_custom_minimum_size({width_px, 0.0});
    dialog.title_label()->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, 25);
    dialog.title_label()->add_theme_color_override(engine::ThemeColor::FONT_COLOR, TITLE_COLOR);
    // Hidden and not removed, since the button belongs to the dialog.
    dialog.ok_button()->hide();
    dialog.content_column()->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
}

engine::ColorRect* add_overlay_shade(engine::Control& screen, const Color& color,
                                     std::string name) {
    auto* shade = screen.make_child<engine::ColorRect>(color, std::move(name));
    // The margin is negated to push every edge outwards: -200 makes the shade 400 px wider and
    // higher than the screen, while a positive value would shrink it.
    shade->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect,
                                          -OVERLAY_SHADE_OVERHANG_PX);
    shade->set_mouse_filter(engine::Control::MouseFilter::Stop);
    return shade;
}

CentredPanel add_centred_panel(engine::Control& screen, std::string panel_name,
                               std::shared_ptr<StyleBox> style, engine::Vector2 min_size,
                               int separation_px) {
    auto* center = screen.make_child<engine::CenterContainer>("Center");
    center->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The container covers the whole screen, so it has to ignore touches; those beside the panel
    // can then reach the shade beneath.
    center->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    auto* panel = center->make_child<engine::PanelContainer>(std::move(panel_name));
    panel->add_theme_stylebox_override(engine::ThemeStyle::PANEL, std::move(style));
    panel->set_custom_minimum_size(min_size);
    auto* column = panel->make_child<engine::VBoxContainer>("Column");
    column->add_theme_constant_override(engine::ThemeConstant::SEPARATION, separation_px);
    // Both pointers are owned by the screen's tree and must not be deleted. Rows belong in the
    // column, which applies the spacing, not directly in the panel.
    return {panel, column};
}

std::shared_ptr<StyleBox> make_panel_style() {
    auto style = box(rgb_hex(0x0a1432, 0.96f), 28.0);
    set_border(*style, Color(PRIMARY_COLOR, 0.5f), 2.0);
    set_margins(*style, {42.0, 38.0, 38.0});
    return style;
}

std::shared_ptr<StyleBox> make_feature_panel_style(const Color& accent) {
    auto style = box(rgb_hex(0x081329, 0.90f), 26.0);
    set_border(*style, Color(accent, 0.62f), 2.0);
    set_margins(*style, {18.0, 13.0, 13.0});
    set_shadow(*style, rgb_hex(0x00001f, 0.38f), 12.0, 7.0);
    return style;
}

std::shared_ptr<StyleBox> make_stat_panel_style(const Color& accent) {
    auto style = box(rgb_hex(0x0b1736, 0.86f), 19.0);
    set_border(*style, Color(accent, 0.35f), 1.0);
    set_margins(*style, {12.0, 8.0, 8.0});
    return style;
}

std::shared_ptr<StyleBox> make_pill_style(const Color& accent, float fill_alpha) {
    auto style = box(Color(accent, fill_alpha), 16.0);
    // Only the fill follows `fill_alpha`. The border stays at 0.42, so a pill filled at 0 still
    // shows its outline.
    set_border(*style, Color(accent, 0.42f), 1.0);
    set_margins(*style, {15.0, 3.0, 3.0});
    return style;
}

std::shared_ptr<StyleBox> make_item_card_style(const Color& accent, bool selected) {
    auto style = box(rgb_hex(0x0a1532, 0.98f), 22.0);
    // Selection changes the border's opacity and its width, from 1 to 2. The margins below are the
    // same for both states, so the card's content is given the same inset either way.
    set_border(*style, Color(accent, selected ? 0.72f : 0.28f), selected ? 2.0 : 1.0);
    set_margins(*style, {12.0, 10.0, 10.0});
    set_shadow(*style, rgb_hex(0x00001a, 0.28f), 7.0, 4.0);
    return style;
}

std::shared_ptr<StyleBox> make_thumbnail_style(const Color& accent, float alpha) {
    auto style = box(Color(accent, alpha), 20.0);
    // Set to zero explicitly, so that a picture can fill the face up to its edge.
    set_margins(*style, {0.0, 0.0, 0.0});
    return style;
}

std::shared_ptr<StyleBox> make_hud_panel_style() {
    auto style = box(rgb_hex(0x071128, 0.58f), 14.0);
    set_border(*style, Color(PRIMARY_COLOR, 0.28f), 1.0);
    set_margins(*style, {11.0, 7.0, 7.0});
    return style;
}

std::shared_ptr<StyleBox> make_badge_style(const Color& color) {
    auto style = box(color, 16.0);
    set_border(*style, BADGE_RING_COLOR, 2.0);
    return style;
}

std::shared_ptr<StyleBox> make_button_style(const Color& color, float alpha, bool prominent,
                                            float state_shift) {
    std::shared_ptr<StyleBox> style;
    if (prominent) {
        style = box(Color(color.lightened(state_shift), alpha), BUTTON_CORNER_RADIUS_PX);
        // The border is made from the unshifted colour, so hover and press change the face inside
        // a steady frame.
        set_border(*style, Color(color.lightened(0.34f), 0.78f), 2.0);
        set_shadow(*style, Color(BUTTON_SHADOW_COLOR, 0.48f), 8.0, 5.0);
    } else {
        // The share of the button's colour mixed into the dark glass: 0.34 at rest, 0.43 on hover
        // (+0.09) and 0.27 when pressed (-0.07). The clamp takes effect for shifts below -0.12 or
        // above 0.14, so the face neither loses its tint nor becomes too bright for light text.
        const float weight = std::clamp(0.34f + state_shift, 0.22f, 0.48f);
        const Color tint = PLAIN_GLASS_COLOR.lerp(color.darkened(0.16f), weight);
        style = box(Color(tint, alpha), BUTTON_CORNER_RADIUS_PX);
        // Only a positive shift strengthens the border: its opacity is 0.71 on hover, but stays at
        // 0.62 when pressed, as max() turns -0.07 into 0.
        set_border(*style, Color(color.lightened(0.18f), 0.62f + std::max(state_shift, 0.0f)), 1.0);
        set_shadow(*style, Color(BUTTON_SHADOW_COLOR, 0.34f), 5.0, 3.0);
    }
    // Shared by both forms and every shift, so the text does not move when the state changes.
    set_margins(*style, {20.0, 4.0, 5.0});
    return style;
}

std::shared_ptr<StyleBox> make_disabled_button_style() {
    auto style = box(rgb_hex(0x1f294a, 0.82f), 16.0);
    set_border(*style, rgb_hex(0x8ca3d9, 0.18f), 1.0);
    // The side margins equal those of make_button_style, so the text keeps its horizontal place
    // when a button is disabled. Top and bottom keep the style's defaults; the button's minimum
    // height does not depend on them.
    style->set_content_margin(Side::Left, 20.0);
    style->set_content_margin(Side::Right, 20.0);
    return style;
}

}  // namespace zenvar
