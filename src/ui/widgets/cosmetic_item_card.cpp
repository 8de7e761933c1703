/*
 * Builds a row-shaped card for one cosmetic item from its JSON record and wires its two buttons to
 * signals. The constructor caches the category and the worn and owned flags, then build() lays out
 * thumbnail, text lines and action button from left to right. Both status_text() and
 * build_action() walk a chain of conditions in which the first match wins. A thumbnail press is
 * emitted by the card itself, while equip, buy and watch presses go out through signals of GameUI.
 * Nothing here re-reads the record after construction, so a changed item needs a new card.
 */
#include "src/ui/widgets/cosmetic_item_card.h"

#include <utility>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/style_box.h"
#include "src/services/reply_numbers.h"
#include "src/ui/cosmetic_shop_rules.h"
#include "src/ui/game_ui.h"
#include "src/ui/thumbnails/cosmetic_thumbnail.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"

namespace zenvar {

using engine::Color;
using engine::Json;

namespace {

constexpr int NAME_FONT_SIZE = 22;
constexpr int LINE_FONT_SIZE = 17;
constexpr int ACTION_FONT_SIZE = 19;
constexpr double ACTION_MIN_WIDTH_PX = 128.0;
constexpr double ACTION_HEIGHT_PX = 58.0;
constexpr float THUMBNAIL_FACE_ALPHA = 0.04f;
constexpr float THUMBNAIL_HOVER_ALPHA = 0.13f;
constexpr float THUMBNAIL_PRESSED_ALPHA = 0.20f;
constexpr const char* EQUIPPED_MARK = "\u2713";
constexpr const char* RANKING_MARK = "\u265b";
constexpr const char* BONUS_SEPARATOR = "  \u2022  ";
// Basis points are hundredths of a percent, so a bonus of 500 is shown as 5. The division is on
// integers and drops any fraction: 250 gives 2.
constexpr int64_t BASIS_POINTS_PER_PERCENT = 100;
// Joined with the item's acquisition type to form a text key, so type "AD" looks up "ACQUIRE_AD".
// A new type therefore needs a text under its own key.
constexpr std::string_view ACQUISITION_KEY_PREFIX = "ACQUIRE_";

// Creates one left-aligned text line that takes the full width of the column and wraps instead of
// widening the card. The parent holds the label; the returned pointer is for access.
engine::Label* add_line(engine::Control* parent, std::string name, std::string text, int size,
                        const Color& color) {
    auto* label = parent->add_child(make_label(std::move(text), size, color));
    label->set_name(std::move(name));
    label->set_horizontal_alignment(engine::HAlign::Left);
    label->set_autowrap(true);
    label->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    return label;
}

}  // namespace

// The item is moved into item_ first, so everything after reads item_ and not the emptied
// parameter. The cached fields must be set before build(), which picks colours, texts and the
// action from them.
CosmeticItemCard::CosmeticItemCard(GameUI& ui, Json item, const CosmeticCardContext& context)
    : engine::PanelContainer("CosmeticCard"), item_(std::move(item)) {
    category_ = engine::get_string(item_, "category");
    equipped_ = engine::get_bool(item_, "equipped");
    owned_ = is_cosmetic_owned(item_);
    build(ui, context);
}

void CosmeticItemCard::build(GameUI& ui, const CosmeticCardContext& context) {
    // A record without a category is coloured as a skin. The same fallback stands in
    // build_thumbnail() and build_action(), and the three must agree for the card to have one
    // colour; category_ itself stays empty.
    const Color color = cosmetic_category_color(category_.empty() ? "skin" : category_);
    add_theme_stylebox_override(engine::ThemeStyle::PANEL, make_item_card_style(color, equipped_));
    auto* row = make_child<engine::HBoxContainer>("Row");
    row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 14);
    build_thumbnail(ui, row, context);

    auto* info = row->make_child<engine::VBoxContainer>("Info");
    // The text column takes the spare width, which pushes the action button to the right end of
    // the row.
    info->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    info->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
    info->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 4);
    const std::string id = engine::get_string(item_, "id");
    name_label_ =
        add_line(info, "Name",
                 cosmetic_name(ui.localization(), id, engine::get_string(item_, "displayName")),
                 NAME_FONT_SIZE, Color::WHITE);
    const std::string acquisition = card_acquisition_type(item_);
    std::string acquisition_text = ui.t(std::string(ACQUISITION_KEY_PREFIX) + acquisition);
    // A missing amount counts as 0, so the bonus part is appended only for items that really carry
    // one.
    const int64_t bonus_bps = read_amount(item_, "coinBonusBps").value_or(0);
    if (bonus_bps > 0) {
        acquisition_text += BONUS_SEPARATOR;
        acquisition_text += ui.t("COIN_BONUS", {bonus_bps / BASIS_POINTS_PER_PERCENT});
    }
    acquisition_label_ = add_line(info, "Acquisition", std::move(acquisition_text), LINE_FONT_SIZE,
                                  cosmetic_acquisition_color(acquisition));
    // The worn state is stressed by colour as well as text: PRIMARY_COLOR replaces the category
    // colour on this line.
    status_label_ = add_line(info, "Status", status_text(ui, context), LINE_FONT_SIZE,
                             equipped_ ? PRIMARY_COLOR : color);
    build_action(ui, row, context);
}

// Makes the square preview button and lays the item's thumbnail over its whole face. The button
// states share the category colour and differ in opacity, from 0.04 at rest to 0.13 under the
// pointer and 0.20 when pressed.
void CosmeticItemCard::build_thumbnail(GameUI& ui, engine::Control* row,
                                       const CosmeticCardContext& context) {
    const Color color = cosmetic_category_color(category_.empty() ? "skin" : category_);
    auto* button = row->make_child<engine::Button>();
    button->set_name("ThumbnailButton");
    button->set_custom_minimum_size({THUMBNAIL_SIZE_PX, THUMBNAIL_SIZE_PX});
    button->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
    button->set_tooltip_text(ui.t("PREVIEW"));
    button->add_theme_stylebox_override(engine::ThemeStyle::NORMAL,
                                        make_thumbnail_style(color, THUMBNAIL_FACE_ALPHA));
    button->add_theme_stylebox_override(engine::ThemeStyle::HOVER,
                                        make_thumbnail_style(color, THUMBNAIL_HOVER_ALPHA));
    button->add_theme_stylebox_override(engine::ThemeStyle::PRESSED,
                                        make_thumbnail_style(color, THUMBNAIL_PRESSED_ALPHA));
    button->add_theme_stylebox_override(engine::ThemeStyle::DISABLED,
                                        make_thumbnail_style(color, THUMBNAIL_FACE_ALPHA));
    // An empty box replaces the theme's focus box, so a focused thumbnail shows no extra outline.
    button->add_theme_stylebox_override(engine::ThemeStyle::FOCUS, engine::StyleBox::make_empty());
    thumbnail_button_ = button;

    auto* thumbnail = button->make_child<CosmeticThumbnail>();
    thumbnail->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The mode is added to a copy because item_ is what preview_pressed emits and item() returns;
    // neither should carry the display-only "previewMode" field.
    Json shown = item_;
    shown["previewMode"] = context.active_mode_code;
    thumbnail->apply_item(shown);
    thumbnail_ = thumbnail;
    button->pressed.connect(this, [this] { preview_pressed.emit(item_); });
}

// Picks the state line, the strongest fact first: worn, owned, for sale at a price, unlocked by a
// record, free for an advertisement, and last a world reward. The order matters because conditions
// overlap: an item both equipped and owned must read as equipped.
std::string CosmeticItemCard::status_text(GameUI& ui, const CosmeticCardContext& context) const {
    if (equipped_) {
        return ui.t("EQUIPPED");
    }
    if (owned_) {
        return ui.t("OWNED");
    }
    if (engine::get_bool(item_, "purchasable")) {
        return ui.t("COIN_PRICE", {format_number(read_amount(item_, "priceCoin").value_or(0))});
    }
    // A requirement of 0 or less means there is no record to reach. Otherwise the mode chooses
    // both the sentence and the way its number is written, so both calls must get the same mode.
    const int64_t requirement = cosmetic_requirement(item_);
    if (requirement > 0) {
        const std::string mode = cosmetic_record_mode(item_, context.active_mode_code);
        return ui.t(cosmetic_unlock_key(mode), {cosmetic_unlock_value(mode, requirement)});
    }
    if (card_acquisition_type(item_) == "AD") {
        return ui.t("REWARD_FREE_COSMETIC");
    }
    return ui.t("WORLD_REWARD");
}

// Chooses the button's text and action_, then decides whether the button is live. Branches that
// leave action_ at None only show a state: the worn mark, OWNED outside the customize view, a
// requirement to reach, or the ranking mark.
void CosmeticItemCard::build_action(GameUI& ui, engine::Control* row,
                                    const CosmeticCardContext& context) {
    const Color color = cosmetic_category_color(category_.empty() ? "skin" : category_);
    const std::string id = engine::get_string(item_, "id");
    const int64_t requirement = cosmetic_requirement(item_);
    std::string text;
    if (equipped_) {
        text = EQUIPPED_MARK;
    } else if (context.customize_view && owned_) {
        text = ui.t("EQUIP");
        action_ = CosmeticCardAction::Equip;
    } else if (owned_) {
        text = ui.t("OWNED");
    } else if (requirement > 0) {
        text = format_cosmetic_requirement(cosmetic_record_mode(item_, context.active_mode_code),
                                           requirement);
    } else if (engine::get_bool(item_, "purchasable")) {
        text = ui.t("BUY");
        action_ = CosmeticCardAction::Buy;
    } else if (card_acquisition_type(item_) == "AD") {
        text = ui.t("WATCH");
        action_ = CosmeticCardAction::Watch;
    } else {
        text = RANKING_MARK;
    }
    auto* button = row->add_child(make_button(std::move(text), color, false));
    button->set_name("ActionButton");
    button->set_custom_minimum_size({ACTION_MIN_WIDTH_PX, ACTION_HEIGHT_PX});
    button->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
    button->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, ACTION_FONT_SIZE);
    action_button_ = button;

    // Having an action is not enough to be live. With actions enabled but rewarded items off, a
    // WATCH card keeps its text and action() still returns Watch, yet the button is disabled and
    // is_actionable() is false.
    const bool live = action_ != CosmeticCardAction::None && context.actions_enabled &&
                      (action_ != CosmeticCardAction::Watch || context.rewarded_items_enabled);
    button->set_disabled(!live);
    actionable_ = live;
    // A button that is not live gets no handler at all, so even enabling it from elsewhere would
    // send nothing.
    if (!live) {
        return;
    }
    if (action_ == CosmeticCardAction::Watch) {
        // The id is copied because the local is gone by the time of a press. GameUI is held by
        // reference and must outlive this connection.
        button->pressed.connect(this, [&ui, id] { ui.rewarded_cosmetic_pressed.emit(id); });
    } else {
        // Only Buy and Equip reach this point: None was never live and Watch was handled above.
        const ShopItemAction action =
            action_ == CosmeticCardAction::Buy ? ShopItemAction::Purchase : ShopItemAction::Equip;
        button->pressed.connect(this, [&ui, id, action] { ui.shop_item_action.emit(id, action); });
    }
}

// The guard matters most when a transaction ends: without it, set_pending(false) would enable
// buttons that only show a state, such as the ranking mark.
void CosmeticItemCard::set_pending(bool pending) {
    if (actionable_) {
        action_button_->set_disabled(pending);
    }
}

}  // namespace zenvar
