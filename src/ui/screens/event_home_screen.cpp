/*
 * Builds the event home as one scrolling column and fills it from the home state, a JSON reply
 * whose last accepted copy stays in last_home_state_. An arriving state passes through
 * show_online_home, which sorts out other events' states and stores the rest before
 * present_home_state hands its parts to the king, player, rank, coin and run-button presenters.
 * Button presses leave as signals on GameUI or open a profile. Three shared flags of condition
 * steer the texts: home_state_received_, status_held_ and the runtime_operations_ switches. The
 * reign clock runs separately, from process().
 */
#include "src/ui/screens/event_home_screen.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/core/strings.h"
#include "engine/render/text_server.h"
#include "engine/render/texture_library.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_rect.h"
#include "src/services/localization_service.h"
#include "src/services/record_service.h"
#include "src/services/reply_numbers.h"
#include "src/ui/game_ui.h"
#include "src/ui/keyed_text.h"
#include "src/ui/mode_definitions.h"
#include "src/ui/portrait/character_portrait.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/screens/public_profile_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/screens/world_hub_screen.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"
#include "src/ui/widgets/country_flag.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"

namespace zenvar {

namespace {

using engine::Color;
using engine::Json;

constexpr std::string_view REIGN_KEY = "REIGN";
constexpr Color WORLD_HUB_BUTTON_COLOR = rgb_hex(0x7380ad);
constexpr Color KING_NAME_COLOR = rgb_hex(0xd7b950);
constexpr Color KING_MESSAGE_COLOR = rgb_hex(0xfff4c4);
constexpr Color LINK_BUTTON_COLOR = rgb_hex(0x6ddbc4);
constexpr Color PROFILE_BUTTON_COLOR = rgb_hex(0x75b8ff);
constexpr Color PLAYER_NAME_COLOR = rgb_hex(0x264a78);
constexpr Color PLAYER_TEXT_COLOR = rgb_hex(0xd7f8ff);
constexpr Color ART_VEIL_COLOR = rgb_hex(0x04091a, 0.22f);
constexpr float ART_OPACITY = 0.82f;
constexpr Color PRACTICE_BUTTON_COLOR = rgb_hex(0x7380ad);
constexpr Color RANKINGS_BUTTON_COLOR = rgb_hex(0x4fc8bb);
constexpr Color CONTROL_HINT_COLOR = rgb_hex(0xe0edff, 0.84f);
constexpr Color GUIDE_MESSAGE_COLOR = rgb_hex(0xf4f7ff);
constexpr engine::Vector2 WORLD_HUB_BUTTON_SIZE_PX{200.0, 52.0};
constexpr engine::Vector2 KING_PORTRAIT_SIZE_PX{232.0, 154.0};
constexpr engine::Vector2 FLAG_SIZE_PX{42.0, 28.0};
constexpr engine::Vector2 GUIDE_CONFIRM_SIZE_PX{245.0, 66.0};
constexpr engine::Vector2 GUIDE_CANCEL_SIZE_PX{205.0, 66.0};
constexpr double ROW_BUTTON_HEIGHT_PX = 58.0;
constexpr int RECORD_FONT_SIZE = 32;
constexpr int COIN_FONT_SIZE = 26;
constexpr int MESSAGE_FONT_SIZE = 20;
constexpr int TEXT_FONT_SIZE = 18;
constexpr int GUIDE_TITLE_FONT_SIZE = 23;
constexpr int GUIDE_MESSAGE_FONT_SIZE = 21;
// These separators are written as escapes: a middle dot between country and nickname, a bullet
// before the official-account suffix.
constexpr const char* NAME_SEPARATOR = " \u00b7 ";
constexpr const char* SUFFIX_SEPARATOR = "  \u2022  ";
// An em dash stands for "no king", so it can be told apart from a king whose record is read as 0.
constexpr const char* NO_RECORD = "\u2014";
constexpr std::string_view GUIDE_KEY_PREFIX = "PRACTICE_GUIDE_";
// Stands in for both freeRemaining and dailyFreeLimit when the reply carries no usable number, so
// a reply without either one offers 5 of 5 free runs.
constexpr int64_t DEFAULT_FREE_RUNS = 5;
constexpr int64_t DEFAULT_RANKED_COIN_COST = 300;

// Searches for the first non-blank from each end. For text of blanks only, the forward search
// stops at end() and the reverse one at begin(), so begin < end fails and an empty string comes
// back; present_king relies on this to treat a blank message as no message.
std::string trimmed(const std::string& text) {
    const auto not_blank = [](unsigned char c) { return std::isspace(c) == 0; };
    const auto begin = std::find_if(text.begin(), text.end(), not_blank);
    const auto end = std::find_if(text.rbegin(), text.rend(), not_blank).base();
    return begin < end ? std::string(begin, end) : std::string();
}

std::string upper(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char holding a UTF-8 byte may have. Conversion goes byte by byte, which
        // suits country codes but not general text.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The parent takes ownership of the label; the returned pointer is a plain view of it, which the
// screen keeps in its members.
engine::Label* add_label(engine::Control* parent, std::unique_ptr<engine::Label> label,
                         std::string name) {
    label->set_name(std::move(name));
    return parent->add_child(std::move(label));
}

engine::PanelContainer* add_panel(engine::Control* parent, std::string name,
                                  std::shared_ptr<engine::StyleBox> style) {
    auto* panel = parent->make_child<engine::PanelContainer>(std::move(name));
    panel->add_theme_stylebox_override(engine::ThemeStyle::PANEL, std::move(style));
    return panel;
}

}  // namespace

// The order matters: apply_active_mode writes into the labels, portraits and buttons that build()
// creates, and through clear_event_state it also sets the first "connecting" texts.
EventHomeScreen::EventHomeScreen(GameUI& ui) : UiScreen(ui, ScreenId::Home) {
    build();
    build_practice_guide();
    apply_active_mode(*find_mode_definition(ui.active_mode_code()));
}

// A height of 0 leaves the button's own minimum size alone. Handlers that callers connect
// afterwards run with status_held_ already cleared, so whatever message they cause is not wiped by
// this press.
engine::Button* EventHomeScreen::add_button(engine::Control* parent, std::string_view key,
                                            const Color& color, bool prominent, double height) {
    auto* button = parent->add_child(make_keyed_button(ui(), key, color, prominent));
    // Connected first, so a press that fails again at once leaves its new message held.
    button->pressed.connect(this, [this] { status_held_ = false; });
    button->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    if (height > 0.0) {
        button->set_custom_minimum_size({0.0, height});
    }
    return button;
}

// Creates the widgets once, from top to bottom as they appear. Texts set here are only starting
// values; the event's own description, hint, colours and art come later from apply_active_mode,
// which is why the pointers to those widgets are kept as members.
void EventHomeScreen::build() {
    auto* scroll = make_child<MobileDragScrollContainer>("HomeScroll");
    scroll->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    scroll->set_scroll_deadzone(GameUI::MOBILE_SCROLL_DEADZONE_PX);
    scroll_ = scroll;
    auto* margin = scroll->make_child<engine::MarginContainer>("Margin");
    margin->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    margin->set_margins(24, 18, 24, 22);
    auto* column = margin->make_child<engine::VBoxContainer>("Column");
    column->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    column->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);

    // Made without add_button because that would stretch it across the column, whereas this one
    // keeps a fixed size at the start of the row. Its handler therefore has to clear status_held_
    // itself.
    world_hub_button_ =
        column->add_child(make_keyed_button(ui(), "WORLD_HUB", WORLD_HUB_BUTTON_COLOR, false));
    world_hub_button_->set_custom_minimum_size(WORLD_HUB_BUTTON_SIZE_PX);
    world_hub_button_->set_h_size_flags(engine::SIZE_SHRINK_BEGIN);
    world_hub_button_->pressed.connect(this, [this] {
        status_held_ = false;
        ui().world_hub_pressed.emit();
    });

    description_panel_ =
        add_panel(column, "HomeDescriptionPanel", make_stat_panel_style(PRIMARY_COLOR));
    description_label_ =
        add_label(description_panel_,
                  make_keyed_label(ui(), "UP_RECORD_DESCRIPTION", TEXT_FONT_SIZE, Color::WHITE),
                  "ModeDescription");
    description_label_->set_autowrap(true);

    build_king_panel(column);
    build_player_panel(column);
    build_best_row(column);
    build_action_rows(column);

    control_hint_ = add_label(
        column, make_keyed_label(ui(), "CONTROL_HINT", TEXT_FONT_SIZE, CONTROL_HINT_COLOR),
        "ControlHint");
    control_hint_->set_autowrap(true);
}

// Lays out the king's panel in its kingless form: flag hidden, link and profile buttons disabled.
// present_king and clear_king switch between the two forms later, so a widget added here needs
// handling in both.
void EventHomeScreen::build_king_panel(engine::Control* column) {
    auto* panel = add_panel(column, "WorldKingPanel", make_feature_panel_style(TITLE_COLOR));
    auto* box = panel->make_child<engine::VBoxContainer>("WorldKing");
    box->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 6);
    add_label(box, make_keyed_label(ui(), "CURRENT_WORLD_KING", TEXT_FONT_SIZE, TITLE_COLOR),
              "Caption");

    king_portrait_ = box->make_child<CharacterPortrait>("KingPortrait");
    king_portrait_->set_custom_minimum_size(KING_PORTRAIT_SIZE_PX);
    king_portrait_->set_h_size_flags(engine::SIZE_SHRINK_CENTER);

    auto* name_row = box->make_child<engine::HBoxContainer>("KingNameRow");
    name_row->set_alignment(engine::BoxAlignment::Center);
    name_row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 8);
    king_flag_ = name_row->make_child<CountryFlag>("KingFlag");
    king_flag_->set_custom_minimum_size(FLAG_SIZE_PX);
    king_flag_->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
    king_flag_->hide();
    king_name_button_ = add_button(name_row, "CONNECTING", KING_NAME_COLOR, false, 0.0);
    king_name_button_->set_text_overrun_ellipsis(true);
    king_name_button_->pressed.connect(this, [this] { open_king_profile(); });

    king_record_label_ =
        add_label(box, make_label(NO_RECORD, RECORD_FONT_SIZE, PRIMARY_COLOR), "KingRecord");
    king_reign_label_ = add_label(box, make_label("", TEXT_FONT_SIZE, MUTED_COLOR), "KingReign");
    king_message_label_ = add_label(
        box, make_keyed_label(ui(), "TOP3_MESSAGE_EMPTY", MESSAGE_FONT_SIZE, KING_MESSAGE_COLOR),
        "KingMessage");
    king_message_label_->set_autowrap(true);

    auto* buttons = box->make_child<engine::HBoxContainer>("KingButtons");
    buttons->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    king_link_button_ = add_button(buttons, "TOP3_LINK_EMPTY", LINK_BUTTON_COLOR, false, 0.0);
    king_link_button_->set_text_overrun_ellipsis(true);
    king_link_button_->set_disabled(true);
    // The id is read at the moment of the press, not when the handler is connected, so one
    // connection serves each king in turn. A link reported without an id leaves the string empty,
    // and the press then emits nothing.
    king_link_button_->pressed.connect(this, [this] {
        if (!king_showcase_id_.empty()) {
            ui().rank_showcase_link_pressed.emit(king_showcase_id_);
        }
    });
    king_profile_button_ = add_button(buttons, "PROFILE", PROFILE_BUTTON_COLOR, false, 0.0);
    king_profile_button_->set_disabled(true);
    king_profile_button_->pressed.connect(this, [this] { open_king_profile(); });
}

// Only the name button here reacts to a press; the art, the veil and the containers are set to
// ignore the pointer. Children are drawn in the order they are added, so the veil must follow the
// art and the halves must follow the veil.
void EventHomeScreen::build_player_panel(engine::Control* column) {
    player_panel_ = add_panel(column, "HomePlayerPanel", make_feature_panel_style(PRIMARY_COLOR));
    // Art, veil and the two halves lie over each other; the panel grows with the info box
    // when its texts need more than the least height.
    auto* stack = player_panel_->make_child<engine::MarginContainer>("Stack");
    stack->set_custom_minimum_size({0.0, PLAYER_PANEL_MIN_HEIGHT_PX});
    stack->set_mouse_filter(MouseFilter::Ignore);

    mode_art_ = stack->make_child<engine::TextureRect>("HomeModeArt");
    mode_art_->set_stretch_mode(engine::TextureRect::StretchMode::KeepAspectCovered);
    mode_art_->set_modulate(Color(1.0f, 1.0f, 1.0f, ART_OPACITY));
    mode_art_->set_mouse_filter(MouseFilter::Ignore);
    auto* veil = stack->make_child<engine::ColorRect>(ART_VEIL_COLOR, "Veil");
    veil->set_mouse_filter(MouseFilter::Ignore);

    auto* halves = stack->make_child<engine::HBoxContainer>("Halves");
    halves->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 0);
    halves->set_mouse_filter(MouseFilter::Ignore);

    // The info box over the left half, the player's portrait over the right half.
    info_box_ = add_panel(halves, "HomePlayerInfo", make_feature_panel_style(PRIMARY_COLOR));
    info_box_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    info_box_->set_mouse_filter(MouseFilter::Ignore);
    auto* info = info_box_->make_child<engine::VBoxContainer>("Info");
    player_portrait_ = halves->make_child<CharacterPortrait>("HomePlayerPortrait");
    // The portrait asks for no size of its own: the expand flags share the width between the two
    // halves, and the info box with its texts decides the height.
    player_portrait_->set_custom_minimum_size({0.0, 0.0});
    player_portrait_->set_h_size_flags(engine::SIZE_EXPAND_FILL);

    info->set_alignment(engine::BoxAlignment::Center);
    info->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 6);
    add_label(info, make_keyed_label(ui(), "HOME_MY_COMPETITOR", TEXT_FONT_SIZE, PRIMARY_COLOR),
              "Caption");
    player_flag_ = info->make_child<CountryFlag>("HomePlayerFlag");
    player_flag_->set_custom_minimum_size(FLAG_SIZE_PX);
    player_flag_->set_h_size_flags(engine::SIZE_SHRINK_CENTER);
    // Stays hidden until present_player finds a country code made of two letters.
    player_flag_->hide();
    player_name_button_ = add_button(info, "PROFILE", PLAYER_NAME_COLOR, false, 0.0);
    player_name_button_->set_text_overrun_ellipsis(true);
    player_name_button_->pressed.connect(this, [this] { open_own_profile(); });
    // Which form of the name fits depends on the button's width, so the choice is made again on
    // each resize. This also covers a state that arrives before the button has been laid out.
    player_name_button_->resized.connect(this, [this] { fit_player_name(); });
    world_rank_label_ = add_label(
        info, make_keyed_label(ui(), "HOME_WORLD_RANK_UNRANKED", TEXT_FONT_SIZE, Color::WHITE),
        "HomeWorldRank");
    world_rank_label_->set_autowrap(true);
    country_rank_label_ = add_label(
        info,
        make_keyed_label(ui(), "HOME_COUNTRY_RANK_UNRANKED", TEXT_FONT_SIZE, PLAYER_TEXT_COLOR),
        "HomeCountryRank");
    country_rank_label_->set_autowrap(true);
    status_label_ =
        add_label(info, make_keyed_label(ui(), "CONNECTING", TEXT_FONT_SIZE, PLAYER_TEXT_COLOR),
                  "OnlineStatus");
    status_label_->set_autowrap(true);
}

void EventHomeScreen::build_best_row(engine::Control* column) {
    auto* row = column->make_child<engine::HBoxContainer>("BestRow");
    row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    best_panel_ = add_panel(row, "HomeBestPanel", make_stat_panel_style(PRIMARY_COLOR));
    best_panel_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    auto* best_box = best_panel_->make_child<engine::VBoxContainer>("Best");
    add_label(best_box, make_keyed_label(ui(), "BEST", TEXT_FONT_SIZE, MUTED_COLOR), "Caption");
    best_label_ =
        add_label(best_box, make_label("0 m", RECORD_FONT_SIZE, Color::WHITE), "HomeBest");

    auto* coin_panel = add_panel(row, "HomeCoinPanel", make_stat_panel_style(TITLE_COLOR));
    coin_panel->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    // The amount is passed as a string, in the same form present_coins uses, where the number has
    // already gone through format_number.
    coin_label_ = add_label(
        coin_panel,
        make_label(ui().t("COIN_AMOUNT", {std::string("0")}), COIN_FONT_SIZE, TITLE_COLOR),
        "HomeCoins");
}

// The run button is the one whose text and enabled state follow the server. set_start_pending,
// refresh_ranked_button and the error paths write to it, so its pointer is kept along with the
// practice button's, which is locked during a start.
void EventHomeScreen::build_action_rows(engine::Control* column) {
    climb_button_ = add_button(column, "OFFICIAL_RUN", PRIMARY_COLOR, true, 0.0);
    climb_button_->set_name("ClimbButton");
    // Its offer carries a price from the server: a text too long for the screen's width ends
    // with an ellipsis rather than widening the whole screen.
    climb_button_->set_text_overrun_ellipsis(true);
    climb_button_->pressed.connect(this, [this] { ui().climb_pressed.emit(); });

    auto* row1 = column->make_child<engine::HBoxContainer>("PlayRow");
    row1->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    practice_button_ =
        add_button(row1, "PRACTICE", PRACTICE_BUTTON_COLOR, false, ROW_BUTTON_HEIGHT_PX);
    practice_button_->pressed.connect(this, [this] { on_practice_pressed(); });
    rankings_button_ =
        add_button(row1, "RANKINGS", RANKINGS_BUTTON_COLOR, false, ROW_BUTTON_HEIGHT_PX);
    rankings_button_->pressed.connect(this, [this] { ui().rankings_pressed.emit(); });

    auto* row2 = column->make_child<engine::HBoxContainer>("ShopRow");
    row2->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    shop_button_ = add_button(row2, "SHOP", SECONDARY_COLOR, false, 0.0);
    shop_button_->pressed.connect(this, [this] { ui().shop_pressed.emit(); });
    customize_button_ = add_button(row2, "CUSTOMIZE", PROFILE_BUTTON_COLOR, false, 0.0);
    customize_button_->pressed.connect(this, [this] { ui().customize_pressed.emit(); });

    auto* row3 = column->make_child<engine::HBoxContainer>("ProfileRow");
    row3->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    profile_button_ =
        add_button(row3, "PROFILE", RANKINGS_BUTTON_COLOR, false, ROW_BUTTON_HEIGHT_PX);
    profile_button_->pressed.connect(this, [this] { open_own_profile(); });
    settings_button_ =
        add_button(row3, "SETTINGS", WORLD_HUB_BUTTON_COLOR, false, ROW_BUTTON_HEIGHT_PX);
    settings_button_->pressed.connect(this, [this] { ui().settings_pressed.emit(); });
}

// Styles the dialog and hands it to GameUI, which takes ownership; practice_guide_ only points to
// it. The texts are filled in last, because refresh_practice_guide writes through practice_guide_
// and needs that pointer set.
void EventHomeScreen::build_practice_guide() {
    auto dialog = std::make_unique<engine::ConfirmationDialog>("PracticeGuideDialog");
    dialog->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                        make_feature_panel_style(PRIMARY_COLOR));
    dialog->set_custom_minimum_size(PRACTICE_GUIDE_MIN_SIZE_PX);
    dialog->title_label()->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE,
                                                        GUIDE_TITLE_FONT_SIZE);
    dialog->title_label()->add_theme_color_override(engine::ThemeColor::FONT_COLOR, TITLE_COLOR);
    engine::Label* message = dialog->message_label();
    message->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE,
                                          GUIDE_MESSAGE_FONT_SIZE);
    message->add_theme_color_override(engine::ThemeColor::FONT_COLOR, GUIDE_MESSAGE_COLOR);
    message->set_horizontal_alignment(engine::HAlign::Left);
    message->set_autowrap(true);
    apply_button_palette(dialog->ok_button(), PRIMARY_COLOR, true);
    dialog->ok_button()->set_custom_minimum_size(GUIDE_CONFIRM_SIZE_PX);
    apply_button_palette(dialog->cancel_button(), PRACTICE_BUTTON_COLOR, false);
    dialog->cancel_button()->set_custom_minimum_size(GUIDE_CANCEL_SIZE_PX);
    dialog->confirmed.connect(this, [this] { on_practice_guide_confirmed(); });
    practice_guide_ = static_cast<engine::ConfirmationDialog*>(ui().add_dialog(std::move(dialog)));
    refresh_practice_guide();
}

// --- Presenting ---

void EventHomeScreen::show_home(int64_t personal_best) {
    status_held_ = false;  // coming back to the home is acting on what it said
    set_plain_text(best_label_, ui().format_record(personal_best));
    scroll_->set_v_scroll(0.0);
    // Makes the home the one visible screen, after the record and the scroll position have been
    // set.
    ui().show_only_screen(ScreenId::Home);
    // Returning home ends a start attempt: this unlocks the practice button, and unlocks the run
    // button unless the runtime switches keep it off.
    set_start_pending(false);
    if (auto* hud = ui().screen_as<HudScreen>()) {
        hud->hide_toasts();
    }
}

// Takes its argument by value and replaces anything that is not an object with an empty object, so
// readers of last_home_state_ can look up keys without checking its type first.
void EventHomeScreen::set_last_home_state(Json home_state) {
    last_home_state_ = home_state.is_object() ? std::move(home_state) : Json::object();
}

void EventHomeScreen::show_online_home(const Json& home_state) {
    // A reply without modeCode counts as belonging to the active event. One that names another
    // event goes on to the hub comparison below and never reaches the panels.
    const std::string mode_code =
        engine::get_string(home_state, "modeCode", ui().active_mode_code());
    if (mode_code != ui().active_mode_code()) {
        // Another event's state never fills this event's panels; its hub card still takes it.
        if (auto* hub = ui().screen_as<WorldHubScreen>()) {
            hub->set_mode_hub_summary(mode_code, home_state);
        }
        return;
    }
    // Stored before anything is presented, since ranked_button_text reads last_home_state_ rather
    // than a parameter; presenting first would word the run button from the previous state.
    set_last_home_state(home_state);
    if (auto* card = ui().screen_as<ResultCardScreen>()) {
        card->cache_owner_share_link(engine::get_object(last_home_state_, "profile"));
    }
    if (auto* hub = ui().screen_as<WorldHubScreen>()) {
        hub->set_mode_hub_summary(
            engine::get_string(last_home_state_, "modeCode", ui().active_mode_code()),
            last_home_state_);
    }
    present_home_state(last_home_state_, true);
}

// Fills the panels from one state and can be repeated. arrived_now is true for a fresh reply and
// false for a redraw after a language change; it only decides whether the reign count restarts.
// Both calls in this code pass last_home_state_ itself by reference, so none of the presenters may
// replace that member while they run.
void EventHomeScreen::present_home_state(const Json& home_state, bool arrived_now) {
    home_state_received_ = true;
    const Json operations = engine::get_object(home_state, "operations");
    // Replaced as a whole with each state, so a switch set by an earlier reply does not outlive a
    // reply that no longer carries it. It must be set before present_official_switch, which reads
    // it.
    runtime_operations_ = operations;

    const Json king = engine::get_object(home_state, "king");
    if (king.empty()) {
        present_no_king();
    } else {
        present_king(king, arrived_now);
    }
    present_player(home_state);
    present_ranks(engine::get_object(home_state, "ranks"));
    // A held message, such as a failed start, survives a state that arrives in the background.
    // Otherwise the line is cleared here, before present_official_switch, which may show it again
    // with the reason runs are off; in the other order that reason would be hidden at once.
    if (!status_held_) {
        status_label_->hide();
    }
    present_player_look(home_state);
    present_coins(home_state);
    present_official_switch();
}

// Every widget that clear_king resets is written here again, so nothing of an earlier king or of
// the empty throne remains. The profile id and the showcase id are stored because the button
// handlers read them when pressed.
void EventHomeScreen::present_king(const Json& king, bool arrived_now) {
    const LocalizationService* texts = ui().localization();
    const std::string country = engine::get_string(king, "countryCode", "--");
    king_flag_->set_country_code(country);
    king_flag_->show();
    // Without a localization service the raw country code takes the place of the country's name,
    // so the result reads like "-- · --" when the reply names neither country nor nickname.
    std::string name = (texts != nullptr ? country_display(*texts, country) : country) +
                       NAME_SEPARATOR + engine::get_string(king, "nickname", "--");
    if (engine::get_bool(king, "isOfficial")) {
        name += SUFFIX_SEPARATOR + ui().t("OFFICIAL_ACCOUNT_SHORT");
    }
    set_plain_text(king_name_button_, std::move(name));
    king_profile_id_ = engine::get_string(king, "profileId");
    // Both ways to the king's profile are locked together when no id came, so open_king_profile is
    // not reached by a press with an empty id.
    king_name_button_->set_disabled(king_profile_id_.empty());
    king_profile_button_->set_disabled(king_profile_id_.empty());

    // The king's record in the event's ranking value; older replies name it recordValue.
    const int64_t record =
        read_amount(king, "heightM").value_or(read_amount(king, "recordValue").value_or(0));
    set_plain_text(king_record_label_, ui().format_record(record));

    // The reign counts from the arrival of its home state; presenting the same state again
    // (after a language change) keeps counting rather than starting over.
    if (arrived_now || king_reign_seconds() < 0) {
        set_king_reign(read_amount(king, "reignDurationSeconds").value_or(0));
    }
    // Written directly rather than left to update_reign_clock, which skips a second it has already
    // shown and would therefore miss a new king or a new language at the same count.
    set_plain_text(king_reign_label_, ui().t(REIGN_KEY, {format_duration(king_reign_seconds())}));
    king_portrait_->apply_king_character(engine::get_object(king, "character"));

    const Json showcase = engine::get_object(king, "showcase");
    const std::string message = trimmed(engine::get_string(showcase, "message"));
    if (message.empty()) {
        set_keyed_text(king_message_label_, ui(), "TOP3_MESSAGE_EMPTY");
    } else {
        set_plain_text(king_message_label_, message);
    }
    // The id, the enabled state and the text change together. Clearing the id in the other branch
    // matters, since the press handler uses it to decide whether there is a link to visit.
    if (engine::get_bool(showcase, "hasLink")) {
        king_showcase_id_ = engine::get_string(showcase, "id");
        king_link_button_->set_disabled(false);
        set_plain_text(king_link_button_,
                       ui().t("VISIT_WEBSITE", {engine::get_string(showcase, "linkHostname")}));
    } else {
        king_showcase_id_.clear();
        king_link_button_->set_disabled(true);
        set_keyed_text(king_link_button_, ui(), "TOP3_LINK_EMPTY");
    }
}

void EventHomeScreen::present_no_king() {
    clear_king("THRONE_UNCLAIMED");
    // Must follow clear_king, which blanks the reign label; written before it, the invitation
    // would be lost.
    set_keyed_text(king_reign_label_, ui(), "BE_FIRST_WORLD_KING");
}

// Puts the king's panel into its kingless form. name_key tells the two uses apart:
// "THRONE_UNCLAIMED" when there is no king to present, "CONNECTING" while a new event's state is
// awaited.
void EventHomeScreen::clear_king(std::string_view name_key) {
    king_flag_->hide();
    set_keyed_text(king_name_button_, ui(), name_key);
    king_profile_id_.clear();
    king_name_button_->set_disabled(true);
    king_profile_button_->set_disabled(true);
    set_plain_text(king_record_label_, NO_RECORD);
    // Stops the reign clock. With a base of 0 or more, the next frame would write a running
    // duration over the reign label.
    set_king_reign(-1);
    set_plain_text(king_reign_label_, "");
    // The flag is a plain field, so changing it does not request drawing by itself; the redraw is
    // queued by hand.
    king_portrait_->world_king_active = false;
    king_portrait_->queue_redraw();
    set_keyed_text(king_message_label_, ui(), "TOP3_MESSAGE_EMPTY");
    king_showcase_id_.clear();
    king_link_button_->set_disabled(true);
    set_keyed_text(king_link_button_, ui(), "TOP3_LINK_EMPTY");
}

void EventHomeScreen::present_player(const Json& state) {
    const Json profile = engine::get_object(state, "profile");
    const Json ranks = engine::get_object(state, "ranks");
    // The profile's country wins, then the one in the ranks, then "--". Upper case is applied
    // last, so a reply with "fr" shows "FR" whichever source it came from.
    const std::string country = upper(
        engine::get_string(profile, "countryCode", engine::get_string(ranks, "countryCode", "--")));
    std::string nickname = engine::get_string(profile, "nickname", "--");
    if (engine::get_bool(profile, "isOfficial") ||
        engine::get_string(profile, "accountRole") == "OFFICIAL") {
        nickname += SUFFIX_SEPARATOR + ui().t("OFFICIAL_ACCOUNT_SHORT");
    }
    player_flag_->set_country_code(country);
    // The length alone is not enough: the "--" fallback also has two characters, but neither is a
    // letter, so its flag stays hidden.
    const bool two_letters = country.size() == 2 &&
                             std::isalpha(static_cast<unsigned char>(country[0])) != 0 &&
                             std::isalpha(static_cast<unsigned char>(country[1])) != 0;
    player_flag_->set_visible(two_letters);
    const LocalizationService* texts = ui().localization();
    const std::string shown_country = texts != nullptr ? country_display(*texts, country) : country;
    // The nickname is what the player looks for: the country's name goes first, then its code.
    player_name_choices_ = {shown_country + NAME_SEPARATOR + nickname,
                            country + NAME_SEPARATOR + nickname, nickname};
    fit_player_name();
}

// Takes the first form that fits, from the fullest to the bare nickname. With room for 200 px and
// widths of 260, 190 and 120, the second form, with the country code, is chosen. If none fits, the
// nickname is used and the button's ellipsis shortens it. An empty list means no player is
// presented, and the button's text is left alone.
void EventHomeScreen::fit_player_name() {
    if (player_name_choices_.empty()) {
        return;
    }
    engine::TextServer* text_server = player_name_button_->text_server();
    // The width is measured inside the current face's content rectangle, not across the whole
    // button, so the space the style keeps around the text is not counted as room.
    const double room = player_name_button_->current_face()
                            ->content_rect({{0.0, 0.0}, player_name_button_->size()})
                            .size.x;
    const engine::TextStyle style = player_name_button_->text_style();
    std::string chosen = player_name_choices_.back();
    for (const std::string& choice : player_name_choices_) {
        // Without a text server, or before layout has given the button a width, nothing can be
        // measured; the fullest form is taken for now and a later resize corrects it.
        if (text_server == nullptr || room <= 0.0 ||
            text_server->line_width(choice, style.size, style.bold) <= room) {
            chosen = choice;
            break;
        }
    }
    // This runs on every resize, so the text is only written when the choice has really changed.
    if (chosen != player_name_button_->text()) {
        set_plain_text(player_name_button_, std::move(chosen));
    }
}

void EventHomeScreen::present_player_look(const Json& state) {
    const Json profile = engine::get_object(state, "profile");
    // Whether the player wears the king's look comes from the rewards part of the state, not from
    // comparing the player with the king shown above.
    const bool king = engine::get_bool(engine::get_object(state, "rewards"), "worldKingActive");
    player_portrait_->apply_character(engine::get_object(profile, "cosmetics"), king);
}

// An empty object is a valid argument and shows both ranks as unranked; clear_event_state and
// show_account_deleted use it that way. Each rank is decided on its own, so a player can have one
// without the other.
void EventHomeScreen::present_ranks(const Json& ranks) {
    // A rank that is missing, null or no rank at all shows "unranked".
    if (const std::optional<int64_t> world = read_rank(ranks, "worldRank")) {
        set_plain_text(world_rank_label_, ui().t("HOME_WORLD_RANK", {format_number(*world)}));
    } else {
        set_keyed_text(world_rank_label_, ui(), "HOME_WORLD_RANK_UNRANKED");
    }
    if (const std::optional<int64_t> country = read_rank(ranks, "countryRank")) {
        set_plain_text(country_rank_label_,
                       ui().t("HOME_COUNTRY_RANK", {engine::get_string(ranks, "countryCode", "--"),
                                                    format_number(*country)}));
    } else {
        set_keyed_text(country_rank_label_, ui(), "HOME_COUNTRY_RANK_UNRANKED");
    }
}

void EventHomeScreen::present_coins(const Json& state) {
    const Json* coins = engine::find_value(state, "coinBalance");
    // The balance sits one level down, as in {"coinBalance": {"balance": 1200}}. A missing entry,
    // one that is not an object, or one without a readable amount shows 0.
    const int64_t balance =
        coins != nullptr && coins->is_object() ? read_amount(*coins, "balance").value_or(0) : 0;
    set_plain_text(coin_label_, ui().t("COIN_AMOUNT", {format_number(balance)}));
}

// Applies the switches that came with the state. An active switch replaces even a held status
// text, since it explains why the button is disabled. The button's wording is then settled by
// refresh_ranked_button.
void EventHomeScreen::present_official_switch() {
    const std::string error = runtime_operation_error("official_runs");
    climb_button_->set_disabled(!error.empty());
    if (!error.empty()) {
        show_status(ui().error_text(error));
    }
    refresh_ranked_button();
}

void EventHomeScreen::show_status(std::string text) {
    set_plain_text(status_label_, std::move(text));
    status_label_->show();
}

// Empties the king's panel and leaves the player's name, ranks and coins as last presented. A held
// message takes precedence over the offline notice, so a failed start stays readable when the
// connection is lost as well.
void EventHomeScreen::show_online_unavailable() {
    present_no_king();
    if (!status_held_) {
        set_keyed_text(status_label_, ui(), "OFFLINE_PRACTICE");
        status_label_->show();
    }
    // Only the wording changes here; whether the button can be pressed is left as it was.
    set_keyed_text(climb_button_, ui(), "OFFICIAL_RUN");
}

// Removes the account's data from memory as well as from the widgets. The stored state goes first,
// because refresh_ranked_button at the end reads it and would otherwise still offer the deleted
// account's attempts.
void EventHomeScreen::show_account_deleted() {
    last_home_state_ = Json::object();
    home_state_received_ = false;
    status_held_ = false;
    present_no_king();
    player_flag_->hide();
    // With the list empty, a later resize makes fit_player_name return early instead of putting
    // the deleted account's name back over "PROFILE".
    player_name_choices_.clear();
    set_keyed_text(player_name_button_, ui(), "PROFILE");
    player_portrait_->apply_character(Json::object(), false);
    present_ranks(Json::object());
    present_coins(Json::object());
    set_keyed_text(status_label_, ui(), "ACCOUNT_DELETED_MESSAGE");
    status_label_->show();
    refresh_ranked_button();
}

void EventHomeScreen::show_official_start_error(std::string_view error_code) {
    const RecordService* records = ui().records();
    // Goes home first, since show_home clears status_held_ and unlocks the buttons. Without a
    // record service the best is shown as 0.
    show_home(records != nullptr ? records->get_personal_best(ui().active_mode_code()) : 0);
    show_status(ui().t("OFFICIAL_START_FAILED", {ui().error_text(error_code)}));
    // Set after show_home, which clears it, so the reason stays visible when a home state arrives
    // or the connection drops. It is released by a button press, the next show_home, an event
    // change or an account deletion.
    status_held_ = true;
    if (!runtime_operation_error("official_runs").empty()) {
        return;  // the disabled button keeps reading "OFFICIAL_RUN"
    }
    // With a state at hand the button can again name the attempt it offers; without one it can
    // only invite another try.
    if (home_state_received_) {
        set_plain_text(climb_button_, ranked_button_text());
    } else {
        set_keyed_text(climb_button_, ui(), "RETRY_OFFICIAL");
    }
}

// Under the ranked access overlay: the texts change, what shows stays as it was.
void EventHomeScreen::show_ranked_ad_pending() {
    set_keyed_text(status_label_, ui(), "RANKED_AD_VERIFYING");
    set_keyed_text(climb_button_, ui(), "RANKED_AD_VERIFYING");
}

// --- Official-run button ---

std::string EventHomeScreen::runtime_operation_error(std::string_view operation) const {
    // The order sets which reason the player sees: a required update hides maintenance, and
    // maintenance hides a pause. These first two block any operation, whatever name is passed. An
    // empty result means the operation is open, which is how callers test it.
    if (engine::get_bool(runtime_operations_, "updateRequired")) {
        return "client_update_required";
    }
    if (engine::get_bool(runtime_operations_, "maintenanceMode")) {
        return "maintenance_mode";
    }
    // The flag defaults to true, so a reply that leaves it out, or no reply yet, keeps official
    // runs open.
    if (operation == "official_runs" &&
        !engine::get_bool(runtime_operations_, "officialRunsEnabled", true)) {
        return "official_runs_paused";
    }
    return "";
}

// Words the button by the first condition that applies: profile to complete, state unknown, free
// runs left, ad already verified, and last the choice of ad or coins. With freeRemaining at 2 and
// dailyFreeLimit at 5, the text is given 2 and 5. With freeRemaining at 0, no verified session and
// no coinCost, it is given the default price of 300.
std::string EventHomeScreen::ranked_button_text() const {
    const Json& state = last_home_state_;
    const Json profile = engine::get_object(state, "profile");
    // Comes before the check for a received state because clear_event_state keeps the profile:
    // after an event change it is still known whether the profile needs completing.
    if (!engine::get_bool(profile, "rankedProfileComplete")) {
        return ui().t("SET_RANKED_PROFILE");
    }
    if (!home_state_received_) {
        return ui().t("OFFICIAL_RUN");  // this event's attempts are not known yet
    }
    const Json access = engine::get_object(state, "rankedAccess");
    const int64_t free_remaining = read_amount(access, "freeRemaining").value_or(DEFAULT_FREE_RUNS);
    if (free_remaining > 0) {
        return ui().t(
            "RANKED_FREE_RUNS",
            {free_remaining, read_amount(access, "dailyFreeLimit").value_or(DEFAULT_FREE_RUNS)});
    }
    // A verified session is already earned, so it is offered ahead of asking for another ad or for
    // coins.
    if (!engine::get_string(access, "verifiedAdSessionId").empty()) {
        return ui().t("START_VERIFIED_RANKED_RUN");
    }
    return ui().t(
        "RANKED_AD_OR_COIN",
        {format_number(read_amount(access, "coinCost").value_or(DEFAULT_RANKED_COIN_COST))});
}

// Sets both the enabled state and the text from the switches and the stored state, so callers must
// update those first. When runs are off, the neutral wording avoids promising attempts that cannot
// be started.
void EventHomeScreen::refresh_ranked_button() {
    const bool switched_off = !runtime_operation_error("official_runs").empty();
    climb_button_->set_disabled(switched_off);
    if (switched_off) {
        set_keyed_text(climb_button_, ui(), "OFFICIAL_RUN");
    } else {
        set_plain_text(climb_button_, ranked_button_text());
    }
}

// Locks both ways into a run while an official start is under way, so a second press cannot start
// another. Ending the wait does not simply enable the run button: if the switches turned runs off
// meanwhile, it stays disabled. The practice button depends on the wait alone.
void EventHomeScreen::set_start_pending(bool pending) {
    const bool switched_off = !runtime_operation_error("official_runs").empty();
    climb_button_->set_disabled(pending || switched_off);
    practice_button_->set_disabled(pending);
    if (pending) {
        set_keyed_text(climb_button_, ui(), "GETTING_OFFICIAL_RUN");
    } else if (switched_off) {
        set_keyed_text(climb_button_, ui(), "OFFICIAL_RUN");
    } else {
        set_plain_text(climb_button_, ranked_button_text());
    }
}

// --- Practice guide ---

void EventHomeScreen::on_practice_pressed() {
    // Seen guides are remembered per event code, so each event shows its own guide until it is
    // confirmed once. After that, a press goes straight to practice.
    if (ui().preferences().practice_guide_seen(ui().active_mode_code())) {
        ui().practice_pressed.emit();
        return;
    }
    // The texts belong to the active event, which may have changed since the dialog was last
    // filled, so they are set again before it opens.
    refresh_practice_guide();
    practice_guide_->popup_centered(PRACTICE_GUIDE_MIN_SIZE_PX);
}

// The guide is marked as seen only here. Cancelling leaves the mark unset, and the next press on
// practice opens the guide again.
void EventHomeScreen::on_practice_guide_confirmed() {
    ui().preferences().mark_practice_guide_seen(ui().active_mode_code());
    ui().practice_pressed.emit();
}

void EventHomeScreen::refresh_practice_guide() {
    const std::string& code = ui().active_mode_code();
    const ModeDefinition* mode = find_mode_definition(code);
    // Falls back to the bare code as title when the event has no definition.
    practice_guide_->set_title(
        ui().t("PRACTICE_GUIDE_TITLE", {mode != nullptr ? std::string(mode->title) : code}));
    // The body's text key is put together from the prefix and the event code: a code "ABC" would
    // look up "PRACTICE_GUIDE_ABC". An added event therefore needs a text under its own key.
    practice_guide_->set_text(ui().t(std::string(GUIDE_KEY_PREFIX) + code));
    practice_guide_->set_ok_button_text(ui().t("START_PRACTICE"));
    practice_guide_->set_cancel_button_text(ui().t("NOT_NOW"));
}

// --- Profiles ---

void EventHomeScreen::open_king_profile() {
    open_public_profile(ui(), king_profile_id_);
}

// Reads the id from the stored state, so it also works after an event change, where
// clear_event_state has kept the profile. Without a public id there is nothing to open, and the
// player is sent to edit the ranked profile instead.
void EventHomeScreen::open_own_profile() {
    const std::string own_id =
        engine::get_string(engine::get_object(last_home_state_, "profile"), "publicProfileId");
    if (own_id.empty()) {
        ui().ranked_profile_edit_pressed.emit();
    } else {
        open_public_profile(ui(), own_id);
    }
}

// --- Event and language ---

void EventHomeScreen::apply_active_mode(const ModeDefinition& mode) {
    // Only a real change of event drops the event's data. Applying the same mode again refreshes
    // texts, art and colours but keeps the king, ranks and attempts on screen.
    if (mode.code != shown_mode_code_) {
        shown_mode_code_ = std::string(mode.code);
        clear_event_state();
    }
    if (const ModeHomeTexts* texts = find_mode_home_texts(mode.code)) {
        set_keyed_text(description_label_, ui(), texts->description_key);
        set_keyed_text(control_hint_, ui(), texts->control_hint_key);
    }
    // Left null when the mode has no art path or there is no texture library; the null is still
    // set, so the previous event's picture does not stay behind.
    std::shared_ptr<engine::Texture> art;
    if (!mode.art_path.empty()) {
        if (auto* textures = ui().tree()->service<engine::TextureLibrary>()) {
            art = textures->get(mode.art_path);
        }
    }
    mode_art_->set_texture(std::move(art));
    king_portrait_->set_mode(mode.code);
    player_portrait_->set_mode(mode.code);

    const HomeModeTheme theme = home_mode_theme(mode.accent);
    description_panel_->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                                    make_stat_panel_style(mode.accent));
    best_panel_->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                             make_stat_panel_style(mode.accent));
    player_panel_->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                               make_feature_panel_style(mode.accent));
    info_box_->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                           make_feature_panel_style(mode.accent));
    description_label_->add_theme_color_override(engine::ThemeColor::FONT_COLOR,
                                                 theme.description_text);
    control_hint_->add_theme_color_override(engine::ThemeColor::FONT_COLOR,
                                            theme.control_hint_text);
    // Only the palette changes here. The buttons' texts and enabled state belong to
    // refresh_ranked_button and set_start_pending.
    apply_button_palette(climb_button_, theme.official_button, true);
    apply_button_palette(practice_button_, theme.practice_button, false);
    apply_button_palette(rankings_button_, theme.rankings_button, false);
}

// The king, the ranks, the free attempts and the runtime state belong to one event: a new
// event starts from "connecting" until its own home state or its offline state comes. The
// player's profile and coins are the account's and stay.
void EventHomeScreen::clear_event_state() {
    Json kept = Json::object();
    // Copies the account's entries into a fresh object instead of deleting known event entries, so
    // any other key a reply brings is dropped without being listed here.
    for (const char* key : {"profile", "coinBalance"}) {
        if (const Json* value = engine::find_value(last_home_state_, key)) {
            kept[key] = *value;
        }
    }
    last_home_state_ = std::move(kept);
    home_state_received_ = false;
    status_held_ = false;
    clear_king("CONNECTING");
    present_ranks(Json::object());
    set_keyed_text(status_label_, ui(), "CONNECTING");
    status_label_->show();
    // Comes after the stored state and home_state_received_ have been reset, so a complete profile
    // gets the neutral "OFFICIAL_RUN" wording rather than the last event's free runs.
    refresh_ranked_button();
}

// --- The reign clock ---

int64_t EventHomeScreen::now_ms() const {
    // Outside the tree there is no clock to ask, as during construction, when apply_active_mode
    // reaches this through clear_king. The 0 does no harm there because the reign base set along
    // with it is -1.
    return is_inside_tree() ? tree()->clock().monotonic_ms() : 0;
}

// Stores a starting value and the moment it was set; the count is derived from the two and never
// added up frame by frame. Any negative base is stored as -1, meaning that no reign is running.
void EventHomeScreen::set_king_reign(int64_t base_seconds) {
    king_reign_base_seconds_ = base_seconds < 0 ? -1 : base_seconds;
    king_reign_received_ticks_ = now_ms();
}

int64_t EventHomeScreen::king_reign_seconds() const {
    return king_reign_seconds_at(now_ms());
}

int64_t EventHomeScreen::king_reign_seconds_at(int64_t now) const {
    if (king_reign_base_seconds_ < 0) {
        return -1;
    }
    // Elapsed milliseconds are cut to whole seconds. With a base of 3600 received at 10000 ms, a
    // reading at 12500 ms gives 3600 + 2500 / 1000 = 3602.
    return king_reign_base_seconds_ + (now - king_reign_received_ticks_) / 1000;
}

void EventHomeScreen::process(double delta) {
    UiScreen::process(delta);
    update_reign_clock(now_ms());
}

// The label is written only when the whole second changes, not every frame.
void EventHomeScreen::update_reign_clock(int64_t now) {
    const int64_t shown = king_reign_seconds_at(now);
    // A negative count means there is no king, and the label then holds "BE_FIRST_WORLD_KING" or
    // nothing, which must not be overwritten.
    if (shown < 0 || shown == last_reign_display_second_) {
        return;
    }
    set_plain_text(king_reign_label_, ui().t(REIGN_KEY, {format_duration(shown)}));
    last_reign_display_second_ = shown;
}

// Texts with values in them, such as ranks, coins and the reign, were put together in the old
// language and have to be made again from the stored state.
void EventHomeScreen::refresh_after_locale_change() {
    refresh_practice_guide();
    if (!home_state_received_) {
        set_plain_text(coin_label_, ui().t("COIN_AMOUNT", {std::string("0")}));
        return;
    }
    // Passing false marks this as a redraw: the running reign is shown in the new language instead
    // of jumping back to the duration the reply arrived with.
    present_home_state(last_home_state_, false);
}

}  // namespace zenvar
