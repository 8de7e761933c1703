/*
 * Builds one ranking card from a JSON entry. The constructor reads the entry into fields, picks
 * the accent and border from them, styles the panel and then fills a column: first the line with
 * rank, flag, name and value, then, for a detailed row, the showcase message and its actions. The
 * press handlers run later and read the ids kept in the row, so the entry need not outlive
 * construction. Presses lead out of the row through the interface object: to the public profile,
 * the showcase link signal or the rankings screen's report dialog.
 */
#include "src/ui/widgets/ranking_row.h"

#include <string>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "src/services/reply_numbers.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/public_profile_screen.h"
#include "src/ui/screens/rankings_screen.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"
#include "src/ui/widgets/country_flag.h"

namespace zenvar {

using engine::Color;
using engine::Json;

namespace {

constexpr Color COUNTRY_FIRST_COLOR = rgb_hex(0x65f0c2);
constexpr Color FIRST_COLOR = rgb_hex(0xffe286);
constexpr Color SECOND_COLOR = rgb_hex(0xd7e7ff);
constexpr Color THIRD_COLOR = rgb_hex(0xd98e57);
constexpr Color OWN_COLOR = rgb_hex(0xfff09a);
constexpr Color ME_INK_COLOR = rgb_hex(0x071329);
constexpr Color MESSAGE_COLOR = rgb_hex(0xfff4c4);
constexpr Color LINK_COLOR = rgb_hex(0x6ddbc4);
constexpr Color REPORT_COLOR = rgb_hex(0xc17b89);
constexpr float TOP_FILL_ALPHA = 0.12f;
constexpr float OWN_FILL_ALPHA = 0.2f;
constexpr float OWN_BORDER_ALPHA = 0.95f;
constexpr double OWN_BORDER_WIDTH_PX = 2.0;
constexpr int RANK_FONT_SIZE = 22;
constexpr int NAME_FONT_SIZE = 19;
constexpr int VALUE_FONT_SIZE = 20;
constexpr int DETAIL_FONT_SIZE = 17;
constexpr int BADGE_FONT_SIZE = 15;
constexpr double DETAIL_BUTTON_HEIGHT_PX = 44.0;
constexpr double REPORT_MIN_WIDTH_PX = 110.0;
constexpr const char* NAME_SEPARATOR = " \u00b7 ";
constexpr const char* OFFICIAL_SUFFIX = "  \u2022  ";

engine::Label* add_label(engine::Control* parent, std::string text, int size, const Color& color) {
    return parent->add_child(make_label(std::move(text), size, color));
}

// The zero width leaves the width to the text and the layout, while the height stays at 44 px or
// more. A text that doesn't fit is cut with an ellipsis unless the caller turns that off.
engine::Button* add_detail_button(engine::Control* parent, std::string text, const Color& color) {
    auto* button = parent->add_child(make_button(std::move(text), color, false));
    button->set_custom_minimum_size({0.0, DETAIL_BUTTON_HEIGHT_PX});
    button->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, DETAIL_FONT_SIZE);
    button->set_text_overrun_ellipsis(true);
    return button;
}

}  // namespace

RankingRow::Look RankingRow::look_for(int64_t rank, bool is_self, bool country_list) {
    // The player's own row is tested before the rank, so at rank 1 it still gets the own colour
    // and the 2 px border, not the first-place colour.
    if (is_self) {
        return {OWN_COLOR, OWN_FILL_ALPHA, OWN_BORDER_ALPHA, OWN_BORDER_WIDTH_PX};
    }
    switch (rank) {
        case 1:
            return {country_list ? COUNTRY_FIRST_COLOR : FIRST_COLOR, TOP_FILL_ALPHA};
        case 2:
            return {SECOND_COLOR, TOP_FILL_ALPHA};
        case 3:
            return {THIRD_COLOR, TOP_FILL_ALPHA};
        default:
            // Members left out here take the defaults in Look: fill 0.08, border 0.42 and width 1.
            // The top three rows give their own fill but keep the default border in the same way.
            return {PRIMARY_COLOR};
    }
}

RankingRow::RankingRow(GameUI& ui, const Json& entry, int64_t position, bool country_list,
                       bool details_allowed)
    : engine::PanelContainer("RankingRow"), ui_(ui) {
    // An entry without a readable rank takes its place in the page, counted from 1: position 0
    // gives rank 1, position 4 gives rank 5.
    rank_ = read_rank(entry, "rank").value_or(position + 1);
    is_self_ = engine::get_bool(entry, "isSelf");
    profile_id_ = engine::get_string(entry, "profileId");
    const Json showcase = engine::get_object(entry, "showcase");
    showcase_id_ = engine::get_string(showcase, "id");
    // Uses the rank just read, not the position: with details allowed, rank 3 is detailed and rank
    // 4 is plain. The same flag picks the minimum height below and whether build_details runs, so
    // the two stay in step.
    details_ = details_allowed && rank_ <= DETAIL_RANK_LIMIT;
    // Must be set before the style and build_first_line, which both take their accent from it.
    look_ = look_for(rank_, is_self_, country_list);

    auto style = make_pill_style(look_.accent, look_.fill_alpha);
    style->set_border_color(Color(look_.accent, look_.border_alpha));
    style->set_border_width_all(look_.border_width_px);
    add_theme_stylebox_override(engine::ThemeStyle::PANEL, style);
    set_custom_minimum_size({0.0, details_ ? DETAILED_MIN_HEIGHT_PX : PLAIN_MIN_HEIGHT_PX});
    set_h_size_flags(engine::SIZE_EXPAND_FILL);

    column_ = make_child<engine::VBoxContainer>("Column");
    column_->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 6);
    column_->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
    build_first_line(entry);
    if (details_) {
        build_details(showcase, engine::get_bool(entry, "isPreview"));
    }
}

void RankingRow::build_first_line(const Json& entry) {
    auto* line = column_->make_child<engine::HBoxContainer>("FirstLine");
    line->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 8);
    rank_label_ = add_label(line, "#" + format_number(rank_), RANK_FONT_SIZE, look_.accent);
    rank_label_->set_horizontal_alignment(engine::HAlign::Left);
    rank_label_->set_custom_minimum_size({RANK_COLUMN_WIDTH_PX, 0.0});
    // On other players' rows no badge is made and me_badge_ stays null.
    if (is_self_) {
        auto* badge = line->make_child<engine::PanelContainer>("MeBadge");
        badge->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                           make_pill_style(OWN_COLOR, 1.0f));
        badge->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
        me_badge_ = add_label(badge, ui_.t("ME"), BADGE_FONT_SIZE, ME_INK_COLOR);
    }
    flag_ = line->make_child<CountryFlag>();
    flag_->set_country_code(engine::get_string(entry, "countryCode", "--"));
    flag_->set_v_size_flags(engine::SIZE_SHRINK_CENTER);

    // Country "SE" and nickname "Ada" give "SE · Ada"; with both keys missing the text is "-- ·
    // --". The official mark is added to the same string, so a long name can push it into the
    // ellipsis.
    std::string name = engine::get_string(entry, "countryCode", "--") + NAME_SEPARATOR +
                       engine::get_string(entry, "nickname", "--");
    if (engine::get_bool(entry, "isOfficial")) {
        name += OFFICIAL_SUFFIX + ui_.t("OFFICIAL_ACCOUNT_SHORT");
    }
    identity_button_ = line->add_child(make_button(std::move(name), look_.accent, false));
    identity_button_->set_name("Identity");
    identity_button_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    identity_button_->set_text_alignment(engine::HAlign::Left);
    identity_button_->set_text_overrun_ellipsis(true);
    identity_button_->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE,
                                                   NAME_FONT_SIZE);
    // Without a profile id there is nothing to open, so the name is still shown but can't be
    // pressed.
    identity_button_->set_disabled(profile_id_.empty());
    identity_button_->pressed.connect(this, [this] { open_public_profile(ui_, profile_id_); });

    // A missing or unreadable height is shown as a formatted 0 rather than left blank.
    value_label_ = add_label(line, ui_.format_record(read_amount(entry, "heightM").value_or(0)),
                             VALUE_FONT_SIZE, PRIMARY_COLOR);
    value_label_->set_horizontal_alignment(engine::HAlign::Right);
    value_label_->set_custom_minimum_size({VALUE_COLUMN_WIDTH_PX, 0.0});
}

// An empty showcase is valid input: the message falls back to its placeholder, the link line to
// the muted text, and no report button is made.
void RankingRow::build_details(const Json& showcase, bool preview) {
    engine::VBoxContainer* column = column_;
    const std::string message = engine::get_string(showcase, "message");
    // The message is put into the translated sentence as an argument; an empty one is replaced by
    // its own translated text first, so the sentence has no hole.
    message_label_ = add_label(
        column, ui_.t("TOP3_MESSAGE", {message.empty() ? ui_.t("TOP3_MESSAGE_EMPTY") : message}),
        DETAIL_FONT_SIZE, MESSAGE_COLOR);
    message_label_->set_name("Message");
    message_label_->set_horizontal_alignment(engine::HAlign::Left);
    message_label_->set_autowrap(true);
    message_label_->set_h_size_flags(engine::SIZE_EXPAND_FILL);

    auto* actions = column->make_child<engine::HBoxContainer>("Actions");
    actions->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 8);
    // Exactly one of link_button_ and link_empty_label_ is set on a detailed row; the other stays
    // null. The flag alone decides, so a link without a host name still gets a button, with a
    // general word in place of the host.
    if (engine::get_bool(showcase, "hasLink")) {
        const std::string host = engine::get_string(showcase, "linkHostname");
        link_button_ = add_detail_button(
            actions, ui_.t("VISIT_WEBSITE", {host.empty() ? ui_.t("WEBSITE") : host}), LINK_COLOR);
        link_button_->set_name("Link");
        link_button_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
        link_button_->pressed.connect(this, [this] {
            // The signal carries the showcase id and not an address; with an empty id a press does
            // nothing.
            if (!showcase_id_.empty()) {
                ui_.rank_showcase_link_pressed.emit(showcase_id_);
            }
        });
    } else {
        link_empty_label_ =
            add_label(actions, ui_.t("TOP3_LINK_EMPTY"), DETAIL_FONT_SIZE, MUTED_COLOR);
        link_empty_label_->set_horizontal_alignment(engine::HAlign::Left);
        link_empty_label_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    }
    // Reporting needs a showcase to report, so an empty one gets no button, and neither do the
    // player's own row and a preview entry. In those cases report_button_ stays null.
    if (!showcase.empty() && !is_self_ && !preview) {
        report_button_ = add_detail_button(actions, ui_.t("REPORT"), REPORT_COLOR);
        report_button_->set_name("Report");
        // Undoes the ellipsis set by add_detail_button, and the next call replaces its zero
        // minimum width with 110 px, so the expanding link beside it can't squeeze the word away.
        report_button_->set_text_overrun_ellipsis(false);
        report_button_->set_custom_minimum_size({REPORT_MIN_WIDTH_PX, DETAIL_BUTTON_HEIGHT_PX});
        report_button_->pressed.connect(this, [this] {
            // A press does nothing when the interface yields no rankings screen.
            if (auto* rankings = ui_.screen_as<RankingsScreen>()) {
                rankings->open_report_dialog(showcase_id_);
            }
        });
    }
}

}  // namespace zenvar
