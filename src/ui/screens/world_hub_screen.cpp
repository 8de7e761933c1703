/*
 * Builds one scrolling column of event cards and hub buttons, and fills the cards from two stores:
 * the local bests and the home state last given for each mode. Each setter updates its store and
 * then calls refresh_cards, which works out every card's texts again through content_for, so no
 * setter has to know which card it affects. The stores can be filled in either order, because
 * content_for has a fallback for whatever has not arrived. Presses leave as signals of the
 * interface, and the screen itself changes no mode.
 */
#include "src/ui/screens/world_hub_screen.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/render/texture_library.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/texture_rect.h"
#include "src/services/reply_numbers.h"
#include "src/ui/game_ui.h"
#include "src/ui/hub/mode_hub_card.h"
#include "src/ui/keyed_text.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"

namespace zenvar {

namespace {

constexpr engine::Color SUBTITLE_COLOR = rgb_hex(0xe6f0ff, 0.92f);
constexpr engine::Color HEADING_OUTLINE_COLOR = rgb_hex(0x071329);
constexpr engine::Color NEWS_BUTTON_COLOR = rgb_hex(0x6ddbc4);
constexpr engine::Color SETTINGS_BUTTON_COLOR = rgb_hex(0x1d315d);
constexpr engine::Color SETTINGS_TEXT_COLOR = rgb_hex(0xe8f1ff);
constexpr int SUBTITLE_FONT_SIZE = 18;
constexpr int LIVE_HEADING_FONT_SIZE = 21;
constexpr int LIVE_HEADING_OUTLINE_PX = 4;
constexpr int COMING_HEADING_FONT_SIZE = 15;
constexpr int HUB_BUTTON_FONT_SIZE = 18;
constexpr engine::Vector2 NEWS_BUTTON_MIN_SIZE_PX{310.0, 50.0};
constexpr engine::Vector2 SETTINGS_BUTTON_MIN_SIZE_PX{196.0, 50.0};
constexpr const char* SEPARATOR = "  \u2022  ";
constexpr const char* NO_RECORD = "\u2014";

// The one test of whether an event is released. Card placement, card texts and the press handler
// all use it, so they agree.
bool is_live(std::string_view code) {
    return is_mode_available(code);
}

}  // namespace

WorldHubScreen::WorldHubScreen(GameUI& ui) : UiScreen(ui, ScreenId::WorldHub) {
    set_mouse_filter(MouseFilter::Ignore);
    // Seeded before build(), whose final refresh_cards already reads the bests.
    for (std::string_view code : EVENT_CODES) {
        local_bests_[std::string(code)] = 0;
    }
    build();
}

void WorldHubScreen::build() {
    auto* scroll = make_child<MobileDragScrollContainer>("WorldHubScroll");
    scroll->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    scroll->set_scroll_deadzone(GameUI::MOBILE_SCROLL_DEADZONE_PX);
    scroll_ = scroll;

    auto* margin = scroll->make_child<engine::MarginContainer>("Margin");
    margin->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    margin->set_margins(24, 24, 24, 28);
    auto* column = margin->make_child<engine::VBoxContainer>("Column");
    column->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    column->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);

    auto* logo = column->make_child<engine::TextureRect>("Logo");
    logo->set_stretch_mode(engine::TextureRect::StretchMode::KeepAspectCentered);
    logo->set_custom_minimum_size({0.0, LOGO_HEIGHT_PX});
    logo->set_mouse_filter(MouseFilter::Ignore);
    // Asks the interface for the tree, since this node is still being constructed and cannot be in
    // one yet. Without a texture library the logo stays blank but keeps its height.
    if (auto* textures = ui().tree()->service<engine::TextureLibrary>()) {
        logo->set_texture(textures->get(LOGO_PATH));
    }

    subtitle_ = column->add_child(
        make_keyed_label(ui(), "CHOOSE_EVENT", SUBTITLE_FONT_SIZE, SUBTITLE_COLOR));
    subtitle_->set_name("HomeSlogan");
    subtitle_->set_custom_minimum_size({0.0, 44.0});
    subtitle_->set_autowrap(true);

    auto* live_heading = column->add_child(
        make_keyed_label(ui(), "HUB_LIVE_EVENTS", LIVE_HEADING_FONT_SIZE, TITLE_COLOR));
    live_heading->add_theme_color_override(engine::ThemeColor::FONT_OUTLINE_COLOR,
                                           HEADING_OUTLINE_COLOR);
    live_heading->add_theme_constant_override(engine::ThemeConstant::OUTLINE_SIZE,
                                              LIVE_HEADING_OUTLINE_PX);
    // Leaves room for a long translation to wrap onto a second line; beyond two lines it is cut
    // with an ellipsis.
    live_heading->set_custom_minimum_size({0.0, 58.0});
    live_heading->set_autowrap(true);
    live_heading->set_max_lines_visible(2);
    live_heading->set_text_overrun_ellipsis(true);

    auto* live = column->make_child<engine::VBoxContainer>("LiveCards");
    live->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 14);

    auto* buttons = column->make_child<engine::HBoxContainer>("HubButtons");
    buttons->set_alignment(engine::BoxAlignment::End);
    buttons->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    live_ops_button_ =
        buttons->add_child(make_keyed_button(ui(), "NEWS_AND_REWARDS", NEWS_BUTTON_COLOR, false));
    live_ops_button_->set_name("HubLiveOpsButton");
    live_ops_button_->set_custom_minimum_size(NEWS_BUTTON_MIN_SIZE_PX);
    live_ops_button_->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE,
                                                   HUB_BUTTON_FONT_SIZE);
    live_ops_badge_ = attach_notification_badge(live_ops_button_);
    live_ops_button_->pressed.connect(this, [this] { ui().live_ops_pressed.emit(); });

    settings_button_ =
        buttons->add_child(make_keyed_button(ui(), "SETTINGS", SETTINGS_BUTTON_COLOR, false));
    settings_button_->set_name("HubSettingsButton");
    settings_button_->set_custom_minimum_size(SETTINGS_BUTTON_MIN_SIZE_PX);
    settings_button_->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE,
                                                   HUB_BUTTON_FONT_SIZE);
    // The same colour is set for the normal, hover and pressed states, so the text does not change
    // colour under a touch.
    for (const engine::ThemeColor state :
         {engine::ThemeColor::FONT_COLOR, engine::ThemeColor::FONT_HOVER_COLOR,
          engine::ThemeColor::FONT_PRESSED_COLOR}) {
        settings_button_->add_theme_color_override(state, SETTINGS_TEXT_COLOR);
    }
    settings_button_->pressed.connect(this, [this] { ui().settings_pressed.emit(); });

    auto* coming_heading = column->add_child(
        make_keyed_label(ui(), "HUB_COMING_EVENTS", COMING_HEADING_FONT_SIZE, MUTED_COLOR));
    coming_heading->set_custom_minimum_size({0.0, 42.0});

    auto* coming = column->make_child<engine::VBoxContainer>("ComingCards");
    coming->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);

    // The two containers were created at their places in the column, with the buttons between
    // them, so the cards can be added last. They must exist before refresh_cards can give them
    // texts.
    build_cards(live, coming);
    refresh_cards();
}

// Walks the display order once and sends each card to one of the two containers, so both keep that
// order among their own cards. A slot's index is its place in the display order, whichever
// container holds the card, and cards_ needs a slot for every entry.
void WorldHubScreen::build_cards(engine::VBoxContainer* live, engine::VBoxContainer* coming) {
    for (size_t i = 0; i < MODE_DISPLAY_ORDER.size(); ++i) {
        const std::string code(MODE_DISPLAY_ORDER[i]);
        // Dereferenced unchecked here and in refresh_cards, so each code in the display order must
        // have a mode definition.
        const ModeDefinition& mode = *find_mode_definition(code);
        const bool released = is_live(code);
        auto* card = (released ? live : coming)->make_child<ModeHubCard>(code + "Card");
        card->set_h_size_flags(engine::SIZE_EXPAND_FILL);
        // Hands over only what stays fixed for the card's life; the texts come later through
        // set_content, as they depend on language and player data.
        card->configure(engine::Json{{"code", code},
                                     {"released", released},
                                     {"visual", std::string(mode.visual)},
                                     {"accent", mode.accent.to_html(false)},
                                     {"secondary", mode.secondary.to_html(false)},
                                     {"art_path", std::string(mode.art_path)}});
        if (released) {
            // The code is captured by value because the local string ends with each pass of the
            // loop. Cards of unreleased events get no handler.
            card->activation_requested.connect(this, [this, code] { on_card_pressed(code); });
        }
        // The content starts empty and is filled by the refresh_cards call at the end of build().
        cards_[i] = {code, card, {}};
    }
}

void WorldHubScreen::show_world_hub() {
    ui().show_only_screen(ScreenId::WorldHub);
    refresh_cards();
    // The HUD may not exist, in which case there are no toasts to hide.
    if (auto* hud = ui().screen_as<HudScreen>()) {
        hud->hide_toasts();
    }
}

// Replaces the whole set instead of merging: an event missing from the argument goes back to 0, a
// negative best is raised to 0, and codes outside EVENT_CODES are ignored. Given 120 for one event
// and -5 for another, the first keeps 120 and the rest show 0.
void WorldHubScreen::set_mode_hub_local_bests(
    const std::map<std::string, int64_t, std::less<>>& bests) {
    for (std::string_view code : EVENT_CODES) {
        const auto given = bests.find(code);
        local_bests_[std::string(code)] =
            given != bests.end() ? std::max<int64_t>(given->second, 0) : 0;
    }
    refresh_cards();
}

void WorldHubScreen::set_mode_hub_summary(std::string_view mode_code,
                                          const engine::Json& home_state) {
    // An unknown code is dropped, so card_states_ holds entries for defined modes only.
    if (find_mode_definition(mode_code) == nullptr) {
        return;
    }
    // A reply that is not an object is stored as an empty one, which erases the earlier state and
    // sends the card back to its fallbacks.
    card_states_[std::string(mode_code)] =
        home_state.is_object() ? home_state : engine::Json::object();
    refresh_cards();
}

int64_t WorldHubScreen::local_best(std::string_view code) const {
    const auto it = local_bests_.find(code);
    return it != local_bests_.end() ? it->second : 0;
}

HubCardContent WorldHubScreen::content_for(const ModeDefinition& mode) const {
    HubCardContent c;
    c.title = std::string(mode.title);
    c.description = ui().t(mode.description_key);
    // An unreleased event returns early, leaving the best, king and enter texts empty.
    if (!is_live(mode.code)) {
        c.metric = ui().t("HUB_FUTURE_EVENT");
        c.badge = ui().t("COMING_SOON");
        return c;
    }
    const auto it = card_states_.find(mode.code);
    // With no state yet, the reads below find nothing and the card shows the unranked text, the
    // local best and an unclaimed throne.
    const engine::Json state = it != card_states_.end() ? it->second : engine::Json::object();
    c.metric = ui().t(mode.metric_key);

    const engine::Json ranks = engine::get_object(state, "ranks");
    const std::optional<int64_t> world_rank = read_rank(ranks, "worldRank");
    // A rank of 7 reads "WORLD #7"; a rank that cannot be read gives the translated unranked text.
    const std::string rank_text =
        world_rank ? "WORLD #" + format_number(*world_rank) : ui().t("UNRANKED");
    c.best_caption = ui().t("HUB_MY_BEST") + SEPARATOR + rank_text;

    const engine::Json profile = engine::get_object(state, "profile");
    // The best in the home state wins whenever it is present, even if it is lower: 80 there and
    // 120 locally shows 80. The local best is used only when the profile has none.
    const int64_t best = read_amount(profile, "personalBestM").value_or(local_best(mode.code));
    c.best_value = format_mode_record(mode.code, best);

    c.king_caption = ui().t("WORLD_KING");
    const engine::Json king = engine::get_object(state, "king");
    // Any non-empty record counts as a king, so one without a nickname still takes the throne
    // line, as "--".
    if (!king.empty()) {
        // Tries heightM, then recordValue, then settles for 0. A king with only a recordValue of
        // 50 is shown with 50, formatted for the mode.
        const int64_t record =
            read_amount(king, "heightM").value_or(read_amount(king, "recordValue").value_or(0));
        c.king_value = engine::get_string(king, "nickname", "--") + SEPARATOR +
                       format_mode_record(mode.code, record);
    } else {
        c.king_value = ui().t("THRONE_UNCLAIMED") + SEPARATOR + NO_RECORD;
    }
    c.badge = ui().t("HUB_LIVE");
    c.enter_label = ui().t("HUB_ENTER");
    return c;
}

// Recomputes every slot, whatever changed. The content is also kept in the slot, so card_content
// returns exactly what the card was last given.
void WorldHubScreen::refresh_cards() {
    for (CardSlot& slot : cards_) {
        if (slot.control == nullptr) {
            continue;
        }
        slot.content = content_for(*find_mode_definition(slot.code));
        const HubCardContent& c = slot.content;
        slot.control->set_content(c.title, c.metric, c.description, c.best_caption, c.best_value,
                                  c.king_caption, c.king_value, c.badge, c.enter_label);
    }
}

// Returns a copy as of the last refresh; an unknown code gives an empty content.
HubCardContent WorldHubScreen::card_content(std::string_view code) const {
    for (const CardSlot& slot : cards_) {
        if (slot.code == code) {
            return slot.content;
        }
    }
    return {};
}

ModeHubCard* WorldHubScreen::card(std::string_view code) const {
    for (const CardSlot& slot : cards_) {
        if (slot.code == code) {
            return slot.control;
        }
    }
    return nullptr;
}

void WorldHubScreen::on_card_pressed(const std::string& code) {
    // Checked again at the moment of the press, although only released cards were connected when
    // the cards were built.
    if (!is_live(code)) {
        return;
    }
    ui().mode_selected.emit(code);
}

// The mode is not needed, since the hub shows all modes alike. Setting the key again puts the
// slogan back to the choose-event text.
void WorldHubScreen::apply_active_mode(const ModeDefinition& /*mode*/) {
    set_keyed_text(subtitle_, ui(), "CHOOSE_EVENT");
    refresh_cards();
}

void WorldHubScreen::refresh_after_locale_change() {
    // The cards hold finished strings, not text keys, so a new language reaches them only by
    // building their content again.
    refresh_cards();
}

}  // namespace zenvar
