#include "src/ui/screens/rankings_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/strings.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/style_box.h"
#include "src/services/localization_service.h"
#include "src/services/reply_numbers.h"
#include "src/ui/dialogs/external_link_dialog.h"
#include "src/ui/dialogs/report_dialog.h"
#include "src/ui/dialogs/showcase_editor_dialog.h"
#include "src/ui/game_ui.h"
#include "src/ui/keyed_text.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/public_profile_screen.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"
#include "src/ui/widgets/country_flag.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"
#include "src/ui/widgets/ranking_row.h"

namespace zenvar {

using engine::Color;
using engine::Json;

namespace {

constexpr Color SCREEN_FILL = rgb_hex(0x050b1e, 0.97f);
constexpr Color BACK_COLOR = rgb_hex(0x7380ad);
constexpr Color PREVIEW_COLOR = rgb_hex(0xffd966);
constexpr Color IDENTITY_COLOR = rgb_hex(0x6ddbc4);
constexpr Color BENEFITS_COLOR = rgb_hex(0xd987ff);
constexpr Color EDIT_COLOR = rgb_hex(0x75b8ff);
constexpr Color AROUND_COLOR = rgb_hex(0xfff09a);
constexpr Color MY_WORLD_COLOR = rgb_hex(0xffe286);
constexpr Color MY_COUNTRY_COLOR = rgb_hex(0x65f0c2);
constexpr Color ERROR_COLOR = rgb_hex(0xff9e9e);
constexpr Color RESULT_COLOR = rgb_hex(0x6ddbc4);
constexpr int TITLE_FONT_SIZE = 27;
constexpr int HEADING_FONT_SIZE = 21;
constexpr int LINE_FONT_SIZE = 17;
constexpr int IDENTITY_FONT_SIZE = 20;
constexpr double BACK_BUTTON_WIDTH_PX = 132.0;
constexpr double HEADER_HEIGHT_PX = 56.0;
constexpr double SMALL_BUTTON_HEIGHT_PX = 48.0;
constexpr double TOGGLE_WIDTH_PX = 170.0;
constexpr const char* NAME_SEPARATOR = " \u00b7 ";
constexpr const char* PART_SEPARATOR = "  \u2022  ";
constexpr const char* RESULT_SEPARATOR = "   \u2022   ";

engine::Label* add_label(engine::Control* parent, std::string name, std::string text, int size,
                         const Color& color) {
    auto* label = parent->add_child(make_label(std::move(text), size, color));
    label->set_name(std::move(name));
    return label;
}

engine::Button* add_small_button(engine::Control* parent, const GameUI& ui, std::string_view key,
                                 const Color& color) {
    auto* button = parent->add_child(make_keyed_button(ui, key, color, false));
    button->set_custom_minimum_size({0.0, SMALL_BUTTON_HEIGHT_PX});
    button->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, LINE_FONT_SIZE + 1);
    return button;
}

// A career entry: its code with each "_" shown as " #", then " ×" and its count.
std::string career_part(const Json& entry) {
    std::string text;
    for (char c : engine::get_string(entry, "code")) {
        text += c == '_' ? std::string(" #") : std::string(1, c);
    }
    return text + " \u00d7" + std::to_string(read_amount(entry, "count").value_or(0));
}

Json entries_of(const Json& page) {
    const Json entries = engine::get_array(page, "entries");
    return entries;
}

}  // namespace

RankingsScreen::RankingsScreen(GameUI& ui) : UiScreen(ui, ID) {
    build();
}

RankingsScreen::~RankingsScreen() = default;

void RankingsScreen::build() {
    add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                engine::StyleBox::make_flat(SCREEN_FILL));
    auto* margin = make_child<engine::MarginContainer>("Margin");
    margin->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    margin->set_margins(22, 16, 22, 18);
    auto* column = margin->make_child<engine::VBoxContainer>("Column");
    column->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    build_header(column);
    build_profile_panel(column);
    build_search(column);

    scroll_ = column->make_child<MobileDragScrollContainer>("RankingsScroll");
    scroll_->set_v_size_flags(engine::SIZE_EXPAND_FILL);
    scroll_->set_vertical_scroll_mode(engine::ScrollContainer::ScrollMode::AlwaysShow);
    scroll_->set_scroll_deadzone(GameUI::MOBILE_SCROLL_DEADZONE_PX);
    scroll_->set_follow_focus(true);
    auto* content = scroll_->make_child<engine::VBoxContainer>("RankingsContent");
    content->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    content->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 14);
    build_lists(content);
    build_my_rank_bar(column);
    build_dialogs();
    update_top3_toggle_labels();
}

void RankingsScreen::build_header(engine::Control* column) {
    auto* header = column->make_child<engine::HBoxContainer>("Header");
    header->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
    back_button_ = header->add_child(make_keyed_button(ui(), "BACK", BACK_COLOR, false));
    back_button_->set_custom_minimum_size({BACK_BUTTON_WIDTH_PX, HEADER_HEIGHT_PX});
    back_button_->pressed.connect(this, [this] { ui().rankings_back_pressed.emit(); });
    auto* title =
        header->add_child(make_keyed_label(ui(), "RANKINGS", TITLE_FONT_SIZE, TITLE_COLOR));
    title->set_name("Title");
    title->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    preview_label_ = column->add_child(
        make_keyed_label(ui(), "TEST_RANKING_PREVIEW", LINE_FONT_SIZE, PREVIEW_COLOR));
    preview_label_->set_name("PreviewMarker");
    preview_label_->hide();
}

void RankingsScreen::build_profile_panel(engine::Control* column) {
    auto* panel = column->make_child<engine::PanelContainer>("OwnProfile");
    panel->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                       make_feature_panel_style(PRIMARY_COLOR));
    auto* row = panel->make_child<engine::HBoxContainer>("OwnRow");
    row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
    own_flag_ = row->make_child<CountryFlag>("OwnFlag");
    own_flag_->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
    auto* texts = row->make_child<engine::VBoxContainer>("OwnTexts");
    texts->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    texts->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 4);
    identity_button_ = texts->add_child(make_button("--", IDENTITY_COLOR, false));
    identity_button_->set_name("OwnIdentity");
    identity_button_->set_text_alignment(engine::HAlign::Left);
    identity_button_->set_text_overrun_ellipsis(true);
    identity_button_->set_custom_minimum_size({0.0, SMALL_BUTTON_HEIGHT_PX});
    identity_button_->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE,
                                                   IDENTITY_FONT_SIZE);
    identity_button_->set_disabled(true);
    identity_button_->pressed.connect(this, [this] { open_public_profile(ui(), own_profile_id_); });
    rank_line_ = add_label(texts, "RankLine", "", LINE_FONT_SIZE, TITLE_COLOR);
    rank_line_->set_horizontal_alignment(engine::HAlign::Left);
    rank_line_->set_autowrap(true);
    career_line_ = add_label(texts, "CareerLine", "", LINE_FONT_SIZE, TITLE_COLOR);
    career_line_->set_horizontal_alignment(engine::HAlign::Left);
    career_line_->set_autowrap(true);
    auto* actions = row->make_child<engine::VBoxContainer>("OwnActions");
    actions->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
    benefits_button_ = add_small_button(actions, ui(), "RANK_BENEFITS", BENEFITS_COLOR);
    benefits_button_->hide();
    benefits_button_->pressed.connect(this, [this] { open_showcase_editor(); });
    edit_button_ = add_small_button(actions, ui(), "EDIT_PROFILE", EDIT_COLOR);
    edit_button_->pressed.connect(this, [this] { ui().ranked_profile_edit_pressed.emit(); });
}

void RankingsScreen::build_search(engine::Control* column) {
    auto* row = column->make_child<engine::HBoxContainer>("SearchRow");
    row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    search_field_ = row->make_child<engine::LineEdit>("SearchField");
    search_field_->set_max_length(SEARCH_MAX_LENGTH);
    search_field_->set_placeholder(ui().t("SEARCH_NICKNAME_HINT"));
    search_field_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    search_field_->set_custom_minimum_size({0.0, SMALL_BUTTON_HEIGHT_PX});
    search_field_->text_submitted.connect(this, [this](const std::string&) { submit_search(); });
    search_button_ = add_small_button(row, ui(), "SEARCH", PRIMARY_COLOR);
    search_button_->set_custom_minimum_size({TOGGLE_WIDTH_PX, SMALL_BUTTON_HEIGHT_PX});
    search_button_->pressed.connect(this, [this] { submit_search(); });
    // Whether to offer the supporters hall is a choice of the game's operator; the entry is
    // built, but not shown.
    hall_button_ = add_small_button(column, ui(), "SUPPORTERS_HALL", BENEFITS_COLOR);
    hall_button_->hide();
    hall_button_->pressed.connect(this, [this] { ui().supporters_hall_requested.emit(); });
    hall_description_ = column->add_child(
        make_keyed_label(ui(), "SUPPORTERS_HALL_DESCRIPTION_SHORT", LINE_FONT_SIZE, MUTED_COLOR));
    hall_description_->hide();
}

void RankingsScreen::build_lists(engine::Control* content) {
    search_box_ = content->make_child<engine::VBoxContainer>("SearchResults");
    search_box_->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 8);
    search_box_->hide();
    const auto add_family = [&](bool country) {
        auto* header =
            content->make_child<engine::HBoxContainer>(country ? "CountryHeader" : "WorldHeader");
        engine::Label* title =
            country ? add_label(header, "CountryTitle", "", HEADING_FONT_SIZE, PRIMARY_COLOR)
                    : header->add_child(
                          make_keyed_label(ui(), "WORLD_RANKING", HEADING_FONT_SIZE, TITLE_COLOR));
        title->set_h_size_flags(engine::SIZE_EXPAND_FILL);
        title->set_horizontal_alignment(engine::HAlign::Left);
        engine::Button* toggle = add_small_button(header, ui(), "TOP3_COLLAPSE", BACK_COLOR);
        toggle->set_custom_minimum_size({TOGGLE_WIDTH_PX, SMALL_BUTTON_HEIGHT_PX});
        const List top = country ? List::CountryTop : List::WorldTop;
        const List around = country ? List::CountryAround : List::WorldAround;
        auto* top_list =
            content->make_child<engine::VBoxContainer>(country ? "CountryTopList" : "WorldTopList");
        top_list->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 8);
        auto* around_header = content->add_child(
            make_keyed_label(ui(), "AROUND_MY_RANK", HEADING_FONT_SIZE, AROUND_COLOR));
        around_header->set_horizontal_alignment(engine::HAlign::Left);
        around_header->hide();
        auto* around_list = content->make_child<engine::VBoxContainer>(country ? "CountryAroundList"
                                                                               : "WorldAroundList");
        around_list->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 8);
        around_list->hide();
        lists_[static_cast<size_t>(top)] = top_list;
        lists_[static_cast<size_t>(around)] = around_list;
        if (country) {
            country_title_ = title;
            country_toggle_ = toggle;
            country_around_header_ = around_header;
            toggle->pressed.connect(this, [this] { toggle_country_top3(); });
        } else {
            world_toggle_ = toggle;
            world_around_header_ = around_header;
            toggle->pressed.connect(this, [this] { toggle_world_top3(); });
        }
    };
    add_family(false);
    add_family(true);
}

void RankingsScreen::build_my_rank_bar(engine::Control* column) {
    auto* panel = column->make_child<engine::PanelContainer>("MyRankBar");
    panel->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                       make_feature_panel_style(AROUND_COLOR));
    auto* row = panel->make_child<engine::HBoxContainer>("MyRankRow");
    row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    my_world_button_ = row->add_child(make_button("", MY_WORLD_COLOR, false));
    my_country_button_ = row->add_child(make_button("", MY_COUNTRY_COLOR, false));
    for (engine::Button* button : {my_world_button_, my_country_button_}) {
        button->set_h_size_flags(engine::SIZE_EXPAND_FILL);
        button->set_text_overrun_ellipsis(true);
        button->set_custom_minimum_size({0.0, SMALL_BUTTON_HEIGHT_PX});
        button->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, LINE_FONT_SIZE + 1);
    }
    my_world_button_->pressed.connect(this, [this] { focus_my_world_rank(); });
    my_country_button_->pressed.connect(this, [this] { focus_my_country_rank(); });
}

void RankingsScreen::build_dialogs() {
    showcase_editor_ = static_cast<ShowcaseEditorDialog*>(
        ui().add_dialog(std::make_unique<ShowcaseEditorDialog>(ui())));
    link_dialog_ = static_cast<ExternalLinkDialog*>(
        ui().add_dialog(std::make_unique<ExternalLinkDialog>(ui())));
    report_dialog_ =
        static_cast<ReportDialog*>(ui().add_dialog(std::make_unique<ReportDialog>(ui())));
}

// --- Presentation ---

void RankingsScreen::show_rankings_loading(const Json& home_state) {
    for (ScreenId other : {ScreenId::LiveOps, ScreenId::WorldHub}) {
        if (UiScreen* s = ui().screen(other)) {
            s->hide();
        }
    }
    ui().hide_all_primary_screens();
    show();
    scroll_->set_v_scroll(0.0);
    show_profile_panel(home_state);
    showcase_roles_ = Json::array();
    benefits_button_->hide();
    career_line_->set_text("");
    preview_label_->hide();
    world_expanded_ = true;
    country_expanded_ = true;
    world_entries_ = Json::array();
    country_entries_ = Json::array();
    clear_neighborhoods();
    empty_key_ = "RANKING_LOADING";
    update_top3_toggle_labels();
    fill_list(List::WorldTop, Json::array(), empty_key_);
    fill_list(List::CountryTop, Json::array(), empty_key_);
}

void RankingsScreen::show_rankings(const Json& home_state, const Json& world_data,
                                   const Json& country_data, std::string_view error_code,
                                   const Json& showcase_data, bool test_preview) {
    show_rankings_loading(home_state);
    preview_label_->set_visible(test_preview);
    apply_showcase_data(showcase_data);
    if (!error_code.empty()) {
        empty_key_ = std::string(error_code);
        fill_list(List::WorldTop, Json::array(), empty_key_);
        fill_list(List::CountryTop, Json::array(), empty_key_);
        return;
    }
    world_entries_ = entries_of(world_data);
    country_entries_ = entries_of(country_data);
    empty_key_ = "RANKING_EMPTY";
    fill_list(List::WorldTop, world_entries_, empty_key_);
    fill_list(List::CountryTop, country_entries_, empty_key_);
}

void RankingsScreen::show_rank_neighborhoods(const Json& world_data, const Json& country_data) {
    const auto show_page = [&](List list, engine::Label* header, const Json& page) {
        const Json entries = entries_of(page);
        const bool has_entries = !entries.empty();
        header->set_visible(has_entries);
        list_box(list)->set_visible(has_entries);
        if (has_entries) {
            fill_list(list, entries, "RANKING_EMPTY", false);
        } else {
            clear_list(list);
        }
    };
    show_page(List::WorldAround, world_around_header_, world_data);
    show_page(List::CountryAround, country_around_header_, country_data);
}

std::string RankingsScreen::format_career(const Json& career) {
    std::string text;
    for (const Json& entry : engine::get_array(career, "entries")) {
        if (entry.is_object()) {
            text += (text.empty() ? "" : PART_SEPARATOR) + career_part(entry);
        }
    }
    return text;
}

bool RankingsScreen::is_rankings_visible() const {
    return is_visible_in_tree();
}

void RankingsScreen::show_profile_panel(const Json& home_state) {
    last_home_state_ = home_state.is_object() ? home_state : Json::object();
    const Json profile = engine::get_object(last_home_state_, "profile");
    const Json ranks = engine::get_object(last_home_state_, "ranks");
    const std::string code = engine::get_string(profile, "countryCode", "--");
    own_flag_->set_country_code(code);
    own_profile_id_ = engine::get_string(profile, "publicProfileId");
    set_plain_text(identity_button_,
                   code + NAME_SEPARATOR + engine::get_string(profile, "nickname", "--"));
    identity_button_->set_disabled(own_profile_id_.empty());

    const std::optional<int64_t> world = read_rank(ranks, "worldRank");
    const std::optional<int64_t> country = read_rank(ranks, "countryRank");
    // A world rank without a country rank shows the country place as "-".
    rank_line_->set_text(
        world ? ui().t("PROFILE_RANKS", {format_number(*world), code,
                                         country ? format_number(*country) : std::string("-")})
              : ui().t("PROFILE_RANKS_UNRANKED"));
    set_plain_text(my_world_button_, world ? ui().t("MY_WORLD_RANK", {format_number(*world)})
                                           : ui().t("MY_RANK_UNRANKED"));
    my_world_button_->set_disabled(!world);
    set_plain_text(my_country_button_,
                   country ? ui().t("MY_COUNTRY_RANK", {code, format_number(*country)})
                           : ui().t("MY_RANK_UNRANKED"));
    my_country_button_->set_disabled(!country);
    country_title_->set_text(ui().t("COUNTRY_RANKING", {code}));
    edit_button_->set_visible(engine::get_string(profile, "accountRole", "PLAYER") != "OFFICIAL");
}

void RankingsScreen::apply_showcase_data(const Json& showcase_data) {
    showcase_roles_ = engine::get_array(showcase_data, "roles");
    benefits_button_->set_visible(!showcase_roles_.empty());
    const std::string career = format_career(engine::get_object(showcase_data, "career"));
    career_line_->set_text(career.empty() ? ui().t("CAREER_NONE") : career);
}

std::string RankingsScreen::empty_text(std::string_view key) const {
    const LocalizationService* texts = ui().localization();
    if (texts == nullptr || texts->has_text(key)) {
        return ui().t(key);
    }
    return ui().error_text(key);
}

engine::VBoxContainer* RankingsScreen::list_box(List list) const {
    return lists_[static_cast<size_t>(list)];
}

engine::Label* RankingsScreen::around_header(bool country) const {
    return country ? country_around_header_ : world_around_header_;
}

const std::vector<RankingRow*>& RankingsScreen::rows(List list) const {
    return rows_[static_cast<size_t>(list)];
}

void RankingsScreen::clear_list(List list) {
    engine::VBoxContainer* box = list_box(list);
    while (box->child_count() > 0) {
        retired_rows_.push_back(box->remove_child(box->child(box->child_count() - 1)));
    }
    rows_[static_cast<size_t>(list)].clear();
}

void RankingsScreen::fill_list(List list, const Json& entries, std::string_view empty_key,
                               bool details_allowed) {
    clear_list(list);
    engine::VBoxContainer* box = list_box(list);
    if (!entries.is_array() || entries.empty()) {
        auto* line =
            add_label(box, "EmptyLine", empty_text(empty_key), LINE_FONT_SIZE, MUTED_COLOR);
        line->set_autowrap(true);
        return;
    }
    const bool country = list == List::CountryTop || list == List::CountryAround;
    const bool expanded = country ? country_expanded_ : world_expanded_;
    const size_t count = std::min(entries.size(), LIST_ROW_LIMIT);
    for (size_t i = 0; i < count; ++i) {
        if (!entries[i].is_object()) {
            continue;
        }
        auto* row = box->add_child(std::make_unique<RankingRow>(
            ui(), entries[i], static_cast<int64_t>(i), country, details_allowed && expanded));
        rows_[static_cast<size_t>(list)].push_back(row);
    }
}

void RankingsScreen::clear_neighborhoods() {
    for (List list : {List::WorldAround, List::CountryAround}) {
        clear_list(list);
        list_box(list)->hide();
    }
    world_around_header_->hide();
    country_around_header_->hide();
}

void RankingsScreen::update_top3_toggle_labels() {
    set_keyed_text(world_toggle_, ui(), world_expanded_ ? "TOP3_COLLAPSE" : "TOP3_EXPAND");
    set_keyed_text(country_toggle_, ui(), country_expanded_ ? "TOP3_COLLAPSE" : "TOP3_EXPAND");
}

void RankingsScreen::toggle_world_top3() {
    world_expanded_ = !world_expanded_;
    update_top3_toggle_labels();
    fill_list(List::WorldTop, world_entries_, empty_key_);
}

void RankingsScreen::toggle_country_top3() {
    country_expanded_ = !country_expanded_;
    update_top3_toggle_labels();
    fill_list(List::CountryTop, country_entries_, empty_key_);
}

bool RankingsScreen::focus_my_world_rank() {
    return focus_my_rank(List::WorldTop, List::WorldAround);
}

bool RankingsScreen::focus_my_country_rank() {
    return focus_my_rank(List::CountryTop, List::CountryAround);
}

bool RankingsScreen::focus_my_rank(List top, List around) {
    RankingRow* own = nullptr;
    for (List list : {top, around}) {
        if (own != nullptr || !list_box(list)->is_visible_in_tree()) {
            continue;
        }
        for (RankingRow* row : rows(list)) {
            if (row->is_self()) {
                own = row;
                break;
            }
        }
    }
    if (own == nullptr) {
        return false;
    }
    scroll_->ensure_control_visible(own);
    const double offset =
        own->global_position().y - scroll_->global_position().y + scroll_->v_scroll();
    const double free_height = std::max(0.0, scroll_->size().y - own->size().y);
    const double wanted = std::round(offset - free_height / 2.0);
    const double largest = std::max(0.0, std::round(scroll_->v_scroll_max()));
    scroll_->set_v_scroll(std::clamp(wanted, 0.0, largest));
    return true;
}

// --- Showcase actions and dialogs ---

void RankingsScreen::show_rank_action_error(std::string_view error_code) {
    const std::string message = ui().error_text(error_code);
    if (is_rankings_visible()) {
        rank_line_->set_text(message);
    } else if (auto* home = ui().screen_as<EventHomeScreen>()) {
        home->show_status(message);
    }
}

void RankingsScreen::show_rank_action_message(std::string_view text_key) {
    const std::string message = ui().t(text_key);
    if (is_rankings_visible()) {
        rank_line_->set_text(message);
    } else if (auto* home = ui().screen_as<EventHomeScreen>()) {
        home->show_status(message);
    }
}

bool RankingsScreen::show_external_link_confirmation(const Json& link_data) {
    return link_dialog_->show_link(link_data);
}

void RankingsScreen::open_showcase_editor() {
    showcase_editor_->open(showcase_roles_);
}

void RankingsScreen::open_report_dialog(const std::string& showcase_id) {
    report_dialog_->open_for_showcase(showcase_id);
}

void RankingsScreen::open_profile_report_dialog(const std::string& profile_id) {
    report_dialog_->open_for_profile(profile_id);
}

// --- Search and the supporters hall ---

void RankingsScreen::submit_search() {
    const std::string query = engine::strip_edges(search_field_->text());
    if (engine::utf8_length(query) < SEARCH_MIN_LENGTH) {
        show_profile_search_results(Json::array(), SEARCH_TOO_SHORT);
        return;
    }
    show_profile_search_pending();
    ui().public_profile_search_requested.emit(query);
}

void RankingsScreen::show_profile_search_pending() {
    search_button_->set_disabled(true);
    set_keyed_text(search_button_, ui(), "SEARCHING");
}

void RankingsScreen::end_profile_search_pending() {
    search_button_->set_disabled(false);
    set_keyed_text(search_button_, ui(), "SEARCH");
}

void RankingsScreen::clear_search_box() {
    while (search_box_->child_count() > 0) {
        retired_rows_.push_back(
            search_box_->remove_child(search_box_->child(search_box_->child_count() - 1)));
    }
    search_box_->show();
}

void RankingsScreen::add_search_line(std::string text, const Color& color) {
    auto* line = add_label(search_box_, "SearchLine", std::move(text), LINE_FONT_SIZE, color);
    line->set_autowrap(true);
    line->set_horizontal_alignment(engine::HAlign::Left);
}

void RankingsScreen::add_profile_result(const Json& entry) {
    std::string text = engine::get_string(entry, "countryCode", "--") + NAME_SEPARATOR +
                       engine::get_string(entry, "nickname", "--");
    if (engine::get_bool(entry, "isOfficial")) {
        text += PART_SEPARATOR + ui().t("OFFICIAL_ACCOUNT");
    }
    text += RESULT_SEPARATOR + ui().format_record(read_amount(entry, "personalBestM").value_or(0));
    auto* button = search_box_->add_child(make_button(std::move(text), RESULT_COLOR, false));
    button->set_name("ProfileResult");
    button->set_text_alignment(engine::HAlign::Left);
    button->set_text_overrun_ellipsis(true);
    button->set_custom_minimum_size({0.0, SMALL_BUTTON_HEIGHT_PX});
    button->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, LINE_FONT_SIZE + 1);
    const std::string id = engine::get_string(entry, "profileId");
    button->set_disabled(id.empty());
    button->pressed.connect(this, [this, id] { open_public_profile(ui(), id); });
}

void RankingsScreen::show_profile_search_results(const Json& entries_value,
                                                 std::string_view error_code) {
    end_profile_search_pending();
    clear_search_box();
    if (!error_code.empty()) {
        add_search_line(ui().error_text(error_code), ERROR_COLOR);
        return;
    }
    const Json entries = entries_value.is_array() ? entries_value : Json::array();
    if (entries.empty()) {
        add_search_line(ui().t("PROFILE_SEARCH_EMPTY"), MUTED_COLOR);
        return;
    }
    add_search_line(ui().t("SEARCH_RESULTS"), RESULT_COLOR);
    for (const Json& entry : entries) {
        if (entry.is_object()) {
            add_profile_result(entry);
        }
    }
}

void RankingsScreen::show_supporters_hall(const Json& entries_value, std::string_view error_code) {
    end_profile_search_pending();
    clear_search_box();
    add_search_line(ui().t("SUPPORTERS_HALL"), BENEFITS_COLOR);
    add_search_line(ui().t("SUPPORTERS_HALL_DESCRIPTION"), MUTED_COLOR);
    if (!error_code.empty()) {
        add_search_line(ui().error_text(error_code), ERROR_COLOR);
        return;
    }
    const Json entries = entries_value.is_array() ? entries_value : Json::array();
    if (entries.empty()) {
        add_search_line(ui().t("SUPPORTERS_HALL_EMPTY"), MUTED_COLOR);
        return;
    }
    for (const Json& entry : entries) {
        if (entry.is_object()) {
            add_profile_result(entry);
        }
    }
}

// --- Language and frames ---

void RankingsScreen::refresh_after_locale_change() {
    search_field_->set_placeholder(ui().t("SEARCH_NICKNAME_HINT"));
    link_dialog_->refresh_localization();
    report_dialog_->refresh_localization();
    showcase_editor_->refresh_localization();
    if (!is_rankings_visible()) {
        return;
    }
    show_profile_panel(last_home_state_);
    update_top3_toggle_labels();
    fill_list(List::WorldTop, world_entries_, empty_key_);
    fill_list(List::CountryTop, country_entries_, empty_key_);
}

void RankingsScreen::process(double delta) {
    UiScreen::process(delta);
    retired_rows_.clear();
}

}  // namespace zenvar
