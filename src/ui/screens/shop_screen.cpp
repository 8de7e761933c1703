/*
 * Builds a fixed frame of header, preview, status line and scroll list once, in the constructor,
 * then refills it from a storefront record whenever show_shop runs. That method first stores its
 * arguments in members, and the later steps read only those, so the unavailable and locale-change
 * paths can replay the screen from what was kept. fill_list turns the catalog into headings and
 * cards, and a tapped card comes back through preview_item, which changes the preview alone.
 * Transient notices are written straight to the status label and last until the next call that
 * sets it.
 */
#include "src/ui/screens/shop_screen.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "src/services/reply_numbers.h"
#include "src/ui/cosmetic_shop_rules.h"
#include "src/ui/game_ui.h"
#include "src/ui/keyed_text.h"
#include "src/ui/mode_definitions.h"
#include "src/ui/portrait/character_portrait.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"
#include "src/ui/widgets/cosmetic_item_card.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"

namespace zenvar {

using engine::Color;
using engine::Json;

namespace {

constexpr Color SCREEN_FILL = rgb_hex(0x050b1e, 0.97f);
constexpr Color BACK_BUTTON_COLOR = rgb_hex(0x7380ad);
constexpr int TITLE_FONT_SIZE = 27;
constexpr int COIN_FONT_SIZE = 21;
constexpr int CAPTION_FONT_SIZE = 18;
constexpr int PREVIEW_NAME_FONT_SIZE = 24;
constexpr int STATUS_FONT_SIZE = 18;
constexpr int HEADING_FONT_SIZE = 20;
constexpr double BACK_BUTTON_WIDTH_PX = 132.0;
constexpr double HEADER_HEIGHT_PX = 60.0;
constexpr engine::Vector2 PREVIEW_PORTRAIT_SIZE_PX{250.0, 190.0};
constexpr double HEADING_LINE_HEIGHT_PX = 2.0;
constexpr float HEADING_LINE_ALPHA = 0.28f;
constexpr const char* TITLE_SEPARATOR = " \u2022 ";
// Stands in when the storefront names no equipped skin, so the preview name always has an id to
// look up.
constexpr std::string_view DEFAULT_SKIN_ID = "skin_default";
// Joined to the upper-cased category to form a text key: "skin" looks up "CATEGORY_SKIN". A new
// category needs a text under such a key.
constexpr std::string_view CATEGORY_KEY_PREFIX = "CATEGORY_";

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values, which a plain char can hold for non-ASCII bytes.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// The English name the storefront's catalog gives an item; empty when it lists none.
std::string catalog_display_name(const Json& storefront, std::string_view cosmetic_id) {
    // A linear scan in which the first entry with the id wins, should the catalog repeat one.
    for (const Json& item : engine::get_array(storefront, "catalog")) {
        if (engine::get_string(item, "id") == cosmetic_id) {
            return engine::get_string(item, "displayName");
        }
    }
    return "";
}

// Folds any input to one of the two constants, so is_customize_view can rely on a plain
// comparison. The result is a new string, which lets show_shop be called with view_ itself as the
// argument.
std::string view_of(std::string_view view_mode) {
    return std::string(view_mode == ShopScreen::CUSTOMIZE_VIEW ? ShopScreen::CUSTOMIZE_VIEW
                                                               : ShopScreen::SHOP_VIEW);
}

engine::Label* add_label(engine::Control* parent, std::string name, std::string text, int size,
                         const Color& color) {
    auto* label = parent->add_child(make_label(std::move(text), size, color));
    label->set_name(std::move(name));
    return label;
}

}  // namespace

ShopScreen::ShopScreen(GameUI& ui) : UiScreen(ui, ScreenId::Shop) {
    build();
    // Needs build() first, since it writes to portrait_. The definition is dereferenced unchecked,
    // so the interface's active mode code must be a known one.
    apply_active_mode(*find_mode_definition(ui.active_mode_code()));
}

ShopScreen::~ShopScreen() = default;

// Runs once, from the constructor. The widget pointers it fills are used elsewhere without null
// checks.
void ShopScreen::build() {
    add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                engine::StyleBox::make_flat(SCREEN_FILL));
    auto* margin = make_child<engine::MarginContainer>("Margin");
    margin->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    margin->set_margins(22, 18, 22, 18);
    auto* column = margin->make_child<engine::VBoxContainer>("Column");
    column->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
    build_header(column);
    build_preview(column);

    status_label_ = add_label(column, "Status", "", STATUS_FONT_SIZE, MUTED_COLOR);
    status_label_->set_autowrap(true);
    status_label_->set_h_size_flags(engine::SIZE_EXPAND_FILL);

    scroll_ = column->make_child<MobileDragScrollContainer>("ShopScroll");
    // The scroll area alone asks for the spare height, so the header, preview and status line keep
    // their own heights above it.
    scroll_->set_v_size_flags(engine::SIZE_EXPAND_FILL);
    scroll_->set_vertical_scroll_mode(engine::ScrollContainer::ScrollMode::AlwaysShow);
    scroll_->set_scroll_deadzone(GameUI::MOBILE_SCROLL_DEADZONE_PX);
    list_ = scroll_->make_child<engine::VBoxContainer>("ShopList");
    list_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    list_->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
}

void ShopScreen::build_header(engine::Control* column) {
    auto* header = column->make_child<engine::HBoxContainer>("Header");
    header->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
    back_button_ = header->add_child(make_keyed_button(ui(), "BACK", BACK_BUTTON_COLOR, false));
    back_button_->set_custom_minimum_size({BACK_BUTTON_WIDTH_PX, HEADER_HEIGHT_PX});
    // Only reports the press; the screen does not hide itself, so whoever listens decides where to
    // go.
    back_button_->pressed.connect(this, [this] { ui().shop_back_pressed.emit(); });

    title_label_ = add_label(header, "Title", "", TITLE_FONT_SIZE, TITLE_COLOR);
    // Taking the spare width pushes the coin pill to the far end of the row, and a title too long
    // for that width is cut with an ellipsis.
    title_label_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    title_label_->set_text_overrun_ellipsis(true);

    auto* pill = header->make_child<engine::PanelContainer>("CoinPill");
    pill->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                      make_pill_style(TITLE_COLOR, 0.16f));
    pill->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
    coin_label_ = add_label(pill, "Coins", "", COIN_FONT_SIZE, TITLE_COLOR);
}

void ShopScreen::build_preview(engine::Control* column) {
    auto* panel = column->make_child<engine::PanelContainer>("PreviewPanel");
    panel->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                       make_feature_panel_style(PRIMARY_COLOR));
    auto* row = panel->make_child<engine::HBoxContainer>("PreviewRow");
    row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 16);
    portrait_ = row->make_child<CharacterPortrait>("PreviewPortrait");
    portrait_->set_custom_minimum_size(PREVIEW_PORTRAIT_SIZE_PX);
    auto* texts = row->make_child<engine::VBoxContainer>("PreviewTexts");
    texts->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    texts->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
    auto* caption =
        texts->add_child(make_keyed_label(ui(), "PREVIEW", CAPTION_FONT_SIZE, PRIMARY_COLOR));
    caption->set_name("PreviewCaption");
    caption->set_horizontal_alignment(engine::HAlign::Left);
    preview_name_label_ = add_label(texts, "PreviewName", "", PREVIEW_NAME_FONT_SIZE, Color::WHITE);
    preview_name_label_->set_horizontal_alignment(engine::HAlign::Left);
    preview_name_label_->set_autowrap(true);
    preview_name_label_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
}

void ShopScreen::show_shop(const Json& storefront, std::string_view view_mode, bool actions_enabled,
                           std::string_view error_code) {
    if (UiScreen* hub = ui().screen(ScreenId::WorldHub)) {
        hub->hide();
    }
    // The conditional yields a temporary copy, so this also works when storefront refers to
    // last_storefront_, as it does in a replay. Anything that is not an object becomes an empty
    // one.
    last_storefront_ = storefront.is_object() ? storefront : Json::object();
    view_ = view_of(view_mode);
    actions_enabled_ = actions_enabled;
    error_code_ = std::string(error_code);
    // show() follows this call, so the screen ends up visible whether or not it was hidden along
    // with the others.
    ui().hide_all_primary_screens();
    show();

    title_label_->set_text(ui().active_mode_code() + TITLE_SEPARATOR +
                           ui().t(is_customize_view() ? "CUSTOMIZE" : "SHOP"));
    // Only whether the code is empty matters here: every non-empty code gives the same text for
    // the view. The code itself is kept for error_code() and for replays.
    status_label_->set_text(
        error_code_.empty()
            ? std::string()
            : ui().t(is_customize_view() ? "CUSTOMIZE_ONLINE_REQUIRED" : "SHOP_ONLINE_REQUIRED"));
    // A storefront without a readable balance shows 0 coins.
    const int64_t balance =
        read_amount(engine::get_object(last_storefront_, "wallet"), "balance").value_or(0);
    coin_label_->set_text(ui().t("COIN_AMOUNT", {format_number(balance)}));
    // The preview starts over from the equipped items on each call, so an item being tried on is
    // dropped, even when only the language changed.
    present_preview(last_storefront_);
    clear_list();
    fill_list(last_storefront_);
}

// The status text is set after show_shop, which would otherwise blank it. The cached storefront
// also becomes last_storefront_, so a following show_shop_unavailable shows that one; with the
// default empty object this means no cards and 0 coins.
void ShopScreen::show_shop_loading(std::string_view view_mode, const Json& cached_storefront) {
    show_shop(cached_storefront, view_mode, false);
    status_label_->set_text(ui().t("SHOP_LOADING"));
}

void ShopScreen::show_shop_unavailable(std::string_view error_code) {
    // An empty code is replaced because show_shop takes an empty one to mean no error and would
    // leave the status line blank.
    show_shop(last_storefront_, view_, false, error_code.empty() ? DEFAULT_ERROR : error_code);
}

// Ending the pending state clears the status line, so an error for the same action must be shown
// after set_shop_pending(false). The flag goes to the present cards and is not stored, so cards
// built by a later show_shop have not been given it.
void ShopScreen::set_shop_pending(bool pending) {
    status_label_->set_text(pending ? ui().t("SERVER_TRANSACTION") : std::string());
    for (CosmeticItemCard* card : cards_) {
        card->set_pending(pending);
    }
}

// Leaves error_code_ alone, so a replay after a language change replaces this text with the one
// for the stored code, or with none.
void ShopScreen::show_shop_error(std::string_view error_code) {
    status_label_->set_text(ui().error_text(error_code));
}

void ShopScreen::show_status(std::string text) {
    status_label_->set_text(std::move(text));
}

void ShopScreen::preview_item(const Json& item) {
    const std::string id = engine::get_string(item, "id");
    // An item without an id never reaches apply_item, and one that apply_item turns down leaves
    // both the name and the portrait as they were.
    if (id.empty() || !preview_.apply_item(item)) {
        return;
    }
    preview_name_label_->set_text(
        cosmetic_name(ui().localization(), id, engine::get_string(item, "displayName")));
    refresh_preview_portrait();
}

CosmeticItemCard* ShopScreen::find_card(std::string_view cosmetic_id) const {
    for (CosmeticItemCard* card : cards_) {
        if (engine::get_string(card->item(), "id") == cosmetic_id) {
            return card;
        }
    }
    return nullptr;
}

void ShopScreen::present_preview(const Json& storefront) {
    const Json equipped = engine::get_object(storefront, "equipped");
    // Must come before the portrait refresh, which draws from preview_ and not from the
    // storefront.
    preview_.reset(equipped,
                   engine::get_bool(engine::get_object(storefront, "rewards"), "worldKingActive"));
    portrait_->set_mode(ui().active_mode_code());
    refresh_preview_portrait();
    const std::string skin = engine::get_string(equipped, "skin", std::string(DEFAULT_SKIN_ID));
    preview_name_label_->set_text(
        cosmetic_name(ui().localization(), skin, catalog_display_name(storefront, skin)));
}

void ShopScreen::refresh_preview_portrait() {
    portrait_->apply_character(preview_.loadout(), preview_.king_look());
}

void ShopScreen::clear_list() {
    // Goes first because these are plain pointers into the rows about to be retired.
    cards_.clear();
    // Takes the last child each time, so three rows leave as index 2, 1, 0. Ownership moves to
    // retired_rows_, and no row is destroyed here.
    while (list_->child_count() > 0) {
        retired_rows_.push_back(list_->remove_child(list_->child(list_->child_count() - 1)));
    }
}

void ShopScreen::fill_list(const Json& storefront) {
    std::vector<Json> items;
    const Json catalog = engine::get_array(storefront, "catalog");
    for (const Json& item : catalog) {
        // Entries that are not records are skipped before sorting, so the order compares
        // records only.
        if (item.is_object()) {
            items.push_back(item);
        }
    }
    // Stable, so items the comparison ranks as equal keep their catalog order. The headings below
    // rely on the sorted order to keep a category's items together.
    std::stable_sort(items.begin(), items.end(), cosmetic_card_less);
    // The cards get these settings as they are now, so a later set_rewarded_items_enabled shows
    // only after the next refill.
    CosmeticCardContext context;
    context.customize_view = is_customize_view();
    context.actions_enabled = actions_enabled_;
    context.rewarded_items_enabled = rewarded_items_enabled_;
    context.active_mode_code = ui().active_mode_code();
    std::string last_category;
    for (Json& item : items) {
        // Skipped before the heading check, so a category with nothing owned gets no heading in
        // the customize view.
        if (context.customize_view && !is_cosmetic_owned(item)) {
            continue;
        }
        const std::string category = engine::get_string(item, "category");
        // A heading is added where the category changes: for categories A, A, B that is before the
        // first and third items. Items without a category at the top of the list get no heading,
        // since last_category starts empty.
        if (category != last_category) {
            add_heading(category);
            last_category = category;
        }
        auto* card =
            list_->add_child(std::make_unique<CosmeticItemCard>(ui(), std::move(item), context));
        card->set_h_size_flags(engine::SIZE_EXPAND_FILL);
        card->preview_pressed.connect(this, [this](const Json& tapped) { preview_item(tapped); });
        cards_.push_back(card);
    }
    // Tests the cards and not the items, because a full catalog can still leave the customize view
    // with nothing owned.
    if (cards_.empty()) {
        add_empty_line();
    }
}

void ShopScreen::add_heading(const std::string& category) {
    const Color color = cosmetic_category_color(category);
    auto* row = list_->make_child<engine::HBoxContainer>("CategoryHeading");
    row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
    auto* label =
        add_label(row, "Heading", ui().t(std::string(CATEGORY_KEY_PREFIX) + upper(category)),
                  HEADING_FONT_SIZE, color);
    label->set_horizontal_alignment(engine::HAlign::Left);
    // A thin line in the heading's colour, made fainter, that fills the width the label leaves.
    // Centred shrinking keeps it from stretching to the row's height.
    auto* line = row->make_child<engine::ColorRect>(at_opacity(color, HEADING_LINE_ALPHA), "Line");
    line->set_custom_minimum_size({0.0, HEADING_LINE_HEIGHT_PX});
    line->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    line->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
}

// The row goes into list_ but not into cards_, so clear_list removes it like any other row while
// find_card never meets it. The shop view lists the whole catalog, so having no cards there is
// reported as needing a connection.
void ShopScreen::add_empty_line() {
    auto* label =
        add_label(list_, "EmptyLine",
                  ui().t(is_customize_view() ? "NO_OWNED_COSMETICS" : "SHOP_ONLINE_REQUIRED"),
                  STATUS_FONT_SIZE, MUTED_COLOR);
    label->set_autowrap(true);
    label->set_h_size_flags(engine::SIZE_EXPAND_FILL);
}

// Changes only the portrait; the mode code in the title follows at the next show_shop.
void ShopScreen::apply_active_mode(const ModeDefinition& mode) {
    portrait_->set_mode(mode.code);
}

void ShopScreen::refresh_after_locale_change() {
    // show_shop also makes the screen visible, so replaying it while hidden would bring the shop
    // up over another screen. A hidden shop gets its new texts when next shown.
    if (is_visible_in_tree()) {
        show_shop(last_storefront_, view_, actions_enabled_, error_code_);
    }
}

void ShopScreen::process(double delta) {
    UiScreen::process(delta);
    // Several refills may have added rows since the last frame; all of them are freed together
    // here.
    retired_rows_.clear();
}

}  // namespace zenvar
