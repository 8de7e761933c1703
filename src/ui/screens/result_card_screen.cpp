/*
 * Builds the widgets of the end-of-run card once, then refills the same labels and buttons for
 * each run. A run starts with show_game_over, which clears what the last run left, fills the card
 * from the local result and brings the screen up. Notices and the server's verdict then overwrite
 * single lines of it, so they have to come after that call. The verdict steps pass data on through
 * members and label texts: the share step reads the names, state line and goal line that earlier
 * steps wrote. Reward and queue messages also go to the shop or the event home, when those screens
 * exist.
 */
#include "src/ui/screens/result_card_screen.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/panel_container.h"
#include "src/data/event_table.h"
#include "src/services/localization_service.h"
#include "src/services/reply_numbers.h"
#include "src/ui/event_looks.h"
#include "src/ui/game_ui.h"
#include "src/ui/keyed_text.h"
#include "src/ui/mode_definitions.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/public_profile_screen.h"
#include "src/ui/screens/shop_screen.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"
#include "src/ui/widgets/country_flag.h"

namespace zenvar {

namespace {

using engine::Color;
using engine::Json;

constexpr Color SHADE_COLOR = rgb_hex(0x040512, 0.74f);
constexpr Color DETAIL_COLOR = rgb_hex(0xfff0a1);
constexpr Color PROFILE_BUTTON_COLOR = rgb_hex(0x6ddbc4);
constexpr Color HOME_BUTTON_COLOR = rgb_hex(0xa897ff);
constexpr engine::Vector2 PROFILE_BUTTON_SIZE_PX{170.0, 46.0};
constexpr engine::Vector2 VERIFICATION_MIN_SIZE_PX{500.0, 48.0};
constexpr double ACTION_BUTTON_HEIGHT_PX = 64.0;
constexpr double ACTIONS_GAP_PX = 12.0;
constexpr int PROFILE_BUTTON_FONT_SIZE = 13;
constexpr const char* NAME_SEPARATOR = " \u00b7 ";
// Stands for a missing world rank in the share caption and in the card record; the rank line on
// the card has its own wording for that case.
constexpr const char* NO_RANK = "\u2014";
constexpr const char* HTTPS_PREFIX = "https://";
// The error code used when a refusal comes without a reason, both in a verdict and in the result
// of a retry.
constexpr const char* DEFAULT_REJECTION = "validation_failed";

// The run's value and the best after it, as the result of `event` holds them.
struct ResultValues {
    int64_t value = 0;
    int64_t best = 0;
};

// The event names the keys to read. A result that lacks the event's value key falls back to
// "height_m", while the best has no second key to fall back to.
ResultValues result_values(const Json& result, const EventFacts& event) {
    return {engine::get_int(result, event.result_value_key, engine::get_int(result, "height_m")),
            engine::get_int(result, event.result_best_key)};
}

// Searching backwards from position 0 can match at the very start and nowhere else, so this is a
// prefix test. It is case-sensitive, and an empty link fails it.
bool starts_with_https(const std::string& link) {
    return link.rfind(HTTPS_PREFIX, 0) == 0;
}

// Works on its own copy of the code, so the caller's string stays as it was: "a_b" comes back as
// "a b".
std::string spaced_code(std::string code) {
    std::replace(code.begin(), code.end(), '_', ' ');
    return code;
}

// The channels go in as red, green, blue, alpha; whoever reads the record has to take them in that
// order.
Json color_record(const Color& color) {
    return Json::array({color.r, color.g, color.b, color.a});
}

// Ownership passes to the parent, and the returned pointer merely refers to the label. The name is
// set first because the unique_ptr is empty after the move.
engine::Label* add_line(engine::Control* parent, std::string name,
                        std::unique_ptr<engine::Label> label) {
    label->set_name(std::move(name));
    return parent->add_child(std::move(label));
}

}  // namespace

// The other methods use the widget pointers without a null check, so the whole tree has to exist
// before the constructor returns.
ResultCardScreen::ResultCardScreen(GameUI& ui) : UiScreen(ui, ScreenId::GameOver) {
    build();
}

// The order in which children are added to the column is their order on the card, from title to
// buttons. Lines without content yet are hidden at the end.
void ResultCardScreen::build() {
    shade_ = make_child<engine::ColorRect>(SHADE_COLOR, "Shade");
    shade_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The shade takes the mouse input that lands beside the panel, so it does not reach a screen
    // underneath.
    shade_->set_mouse_filter(MouseFilter::Stop);

    // The panel starts at the practice height; show_game_over sets the height again for each run.
    const CentredPanel centred =
        add_centred_panel(*this, "ResultPanel", make_panel_style(),
                          {PANEL_MIN_WIDTH_PX, PRACTICE_PANEL_MIN_HEIGHT_PX}, 8);
    panel_ = centred.panel;
    auto* column = centred.column;
    column->set_alignment(engine::BoxAlignment::Center);

    add_line(column, "Title", make_keyed_label(ui(), "GAME_OVER", 44, Color::WHITE));
    // The key given here is a starting text. show_game_over replaces it, and hides the line when
    // the run has no state to tell.
    state_label_ = add_line(column, "ResultState",
                            make_keyed_label(ui(), "NEW_PERSONAL_RECORD", 23, TITLE_COLOR));
    state_label_->set_custom_minimum_size({0.0, 42.0});
    state_label_->set_autowrap(true);
    height_label_ = add_line(column, "ResultHeight", make_label("", 54, PRIMARY_COLOR));
    best_label_ = add_line(column, "ResultBest", make_label("", 21, MUTED_COLOR));

    // The flag and the name stay hidden until a verified verdict supplies them. The row is hidden
    // as a whole, so its label needs no hiding of its own.
    identity_row_ = column->make_child<engine::HBoxContainer>("IdentityRow");
    auto* identity_row = identity_row_;
    identity_row->set_alignment(engine::BoxAlignment::Center);
    identity_row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 8);
    flag_ = identity_row->make_child<CountryFlag>("ResultFlag");
    flag_->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
    flag_->hide();
    identity_label_ = add_line(identity_row, "ResultIdentity", make_label("", 17, Color::WHITE));
    identity_row_->hide();

    verification_label_ = add_line(column, "Verification", make_label("", 17, MUTED_COLOR));
    verification_label_->set_autowrap(true);
    verification_label_->set_custom_minimum_size(VERIFICATION_MIN_SIZE_PX);
    rank_label_ = add_line(column, "RankResult", make_label("", 18, PRIMARY_COLOR));
    rank_label_->set_autowrap(true);
    overtake_label_ = add_line(column, "OvertakeResult", make_label("", 17, Color::WHITE));
    profiles_box_ = column->make_child<engine::HBoxContainer>("ResultProfiles");
    profiles_box_->set_alignment(engine::BoxAlignment::Center);
    profiles_box_->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 6);
    profiles_box_->hide();
    detail_label_ = add_line(column, "NearMissResult", make_label("", 19, DETAIL_COLOR));
    detail_label_->set_autowrap(true);
    next_goal_label_ = add_line(column, "NextGoalResult", make_label("", 18, TITLE_COLOR));
    next_goal_label_->set_autowrap(true);
    coin_label_ = add_line(column, "CoinResult", make_label("", 18, TITLE_COLOR));
    coin_label_->set_autowrap(true);

    // The buttons stand a little apart from the lines above them.
    auto* actions_gap = column->make_child<engine::Control>("ActionsGap");
    actions_gap->set_custom_minimum_size({0.0, ACTIONS_GAP_PX});
    actions_gap->set_mouse_filter(MouseFilter::Ignore);

    // This button stands in the column above the row of actions and stays hidden until a verdict
    // has brought coins and ads are on offer.
    reward_double_button_ =
        column->add_child(make_keyed_button(ui(), "REWARD_COIN_DOUBLE", DETAIL_COLOR, false));
    reward_double_button_->set_name("RewardDoubleButton");
    reward_double_button_->hide();
    // The signal carries the run id, which tells the receiver which run's coins are meant. Without
    // an id there is nothing to ask for, so the press does nothing.
    reward_double_button_->pressed.connect(this, [this] {
        if (!current_result_run_id_.empty()) {
            ui().rewarded_coin_pressed.emit(current_result_run_id_);
        }
    });

    auto* actions = column->make_child<engine::HBoxContainer>("Actions");
    actions->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    retry_button_ = actions->add_child(make_keyed_button(ui(), "RETRY", PRIMARY_COLOR, true));
    retry_button_->pressed.connect(this, [this] { ui().retry_pressed.emit(); });
    share_button_ = actions->add_child(
        make_keyed_button(ui(), "SHARE_RECORD_CARD", PROFILE_BUTTON_COLOR, false));
    share_button_->hide();
    // The signal has no arguments; the caption and the card data are available through
    // share_text() and share_data(). The caption is empty from show_game_over until a verified
    // verdict, and a press in that time does nothing.
    share_button_->pressed.connect(this, [this] {
        if (!current_result_share_text_.empty()) {
            ui().verified_result_share_pressed.emit();
        }
    });
    home_button_ = actions->add_child(make_keyed_button(ui(), "HOME", HOME_BUTTON_COLOR, false));
    home_button_->pressed.connect(this, [this] { ui().home_pressed.emit(); });
    // The same expand flag and height on all three keeps the buttons even within the row.
    for (engine::Button* button : {retry_button_, share_button_, home_button_}) {
        button->set_h_size_flags(engine::SIZE_EXPAND_FILL);
        button->set_custom_minimum_size({0.0, ACTION_BUTTON_HEIGHT_PX});
    }

    // The value and best lines are left out because every run fills them, and the identity label
    // because its row is already hidden.
    for (engine::Label* line : {state_label_, verification_label_, rank_label_, overtake_label_,
                                detail_label_, next_goal_label_, coin_label_}) {
        line->hide();
    }
}

void ResultCardScreen::show_line(engine::Label* label, std::string text) {
    set_plain_text(label, std::move(text));
    label->show();
}

void ResultCardScreen::hide_line(engine::Label* label) {
    // The text is cleared as well as hidden, because text() can be read from a hidden label: the
    // share step takes the goal line's text without asking whether it is visible.
    set_plain_text(label, "");
    label->hide();
}

void ResultCardScreen::layout_children() {
    // The shade's offsets are set before the base class lays out the children, so that this same
    // pass places the shade by the new values.
    fit_shade_to_view();
    UiScreen::layout_children();
}

// The shade reaches past the screen under the safe-area margins to the view's edges, and no
// further: a shade larger than the view could not be kept as one picture and would be
// rasterised again every frame.
void ResultCardScreen::fit_shade_to_view() {
    const engine::Control* view = ui().root_panel();
    // Without a root panel, or when this screen is itself the root, there is no wider view to
    // reach for, and the shade keeps the offsets it has.
    if (view == nullptr || view == this) {
        return;
    }
    // Offsets are measured from the screen's own edges. With a view of 1000 x 600 at (0, 0) and a
    // screen of 960 x 580 at (20, 10), from is (-20, -10) and to is (-20 + 1000 - 960, -10 + 600 -
    // 580) = (20, 10): the shade grows outwards on all four sides.
    const engine::Vector2 from = view->global_position() - global_position();
    const engine::Vector2 to = from + view->size() - size();
    const std::array<std::pair<engine::Side, double>, 4> offsets = {{
        {engine::Side::Left, from.x},
        {engine::Side::Top, from.y},
        {engine::Side::Right, to.x},
        {engine::Side::Bottom, to.y},
    }};
    // An offset is written only when it differs, so a layout pass with unchanged geometry leaves
    // the shade untouched.
    for (const auto& [side, offset] : offsets) {
        if (shade_->offset(side) != offset) {
            shade_->set_offset(side, offset);
        }
    }
}

// --- Local result ---

void ResultCardScreen::show_game_over(const Json& result) {
    // Raised before anything changes, so a share still waiting on the previous run finds a
    // different number and can tell that it is out of date.
    ++result_serial_;
    const bool official = engine::get_bool(result, "official");
    // An official run gets the taller panel, which leaves room for the lines the verdict adds
    // later.
    panel_->set_custom_minimum_size({PANEL_MIN_WIDTH_PX, official ? OFFICIAL_PANEL_MIN_HEIGHT_PX
                                                                  : PRACTICE_PANEL_MIN_HEIGHT_PX});
    // A result without a mode code is shown as a climb.
    const std::string code = engine::get_string(result, "mode_code", std::string(CLIMB_EVENT_CODE));
    present_value(result, code);

    // An uncompleted run is tested first: where an event can end uncompleted, such a run shows
    // SPRINT_DNF even if the result also claims a new record. With neither case the text stays
    // empty and the line is hidden.
    std::string state;
    if (event_or_climb(code).can_end_uncompleted && !engine::get_bool(result, "completed")) {
        state = ui().t("SPRINT_DNF");
    } else if (engine::get_bool(result, "is_new_record")) {
        state = ui().t("NEW_PERSONAL_RECORD");
    }
    set_plain_text(state_label_, state);
    state_label_->set_visible(!state.empty());

    // Has to run before the steps below, since the practice gap writes the goal line and the
    // competition writes the overtake line. The detail line is missing here because present_detail
    // sets both its text and its visibility for each run.
    for (engine::Label* line :
         {verification_label_, rank_label_, overtake_label_, next_goal_label_, coin_label_}) {
        hide_line(line);
    }
    present_practice_gap(result, code);
    present_detail(result, code);

    // Kept for the verdict, which offers the double-coin button only when this id is not empty.
    current_result_run_id_ = engine::get_string(engine::get_object(result, "submission"), "runId");
    // Resetting the flag as well as hiding the button matters: otherwise
    // set_rewarded_ads_offered(true) could bring the button back for the previous run's coins.
    coin_reward_available_ = false;
    reward_double_button_->hide();
    share_button_->hide();
    flag_->hide();
    identity_row_->hide();
    set_plain_text(identity_label_, "");
    // With the caption empty the share handler does nothing, so the previous run's card cannot be
    // shared from this one.
    current_result_share_text_.clear();
    current_result_share_data_ = Json::object();

    present_competition(engine::get_object(result, "competition"));
    // The screen is brought up last, when its contents already belong to the new run.
    ui().show_only_screen(ScreenId::GameOver);
}

void ResultCardScreen::present_value(const Json& result, const std::string& code) {
    const EventFacts& event = event_or_climb(code);
    // The formatted value is used again later: the share caption and the card data take the text
    // of height_label_ as it stands, so a change of format here shows there too.
    const ResultValues shown = result_values(result, event);
    set_plain_text(height_label_, format_record_value(event.record_unit, shown.value));
    set_plain_text(best_label_, ui().t(std::string(event.best_text_key),
                                       {format_record_value(event.record_unit, shown.best)}));
}

// How far a practice run stayed from the best: only for a run that could have set one.
void ResultCardScreen::present_practice_gap(const Json& result, const std::string& code) {
    // An official run gets its goal line from the verdict instead, and a new record has no
    // distance left to show.
    if (engine::get_bool(result, "official") || engine::get_bool(result, "is_new_record")) {
        return;
    }
    const EventFacts& event = event_or_climb(code);
    if (event.can_end_uncompleted && !engine::get_bool(result, "completed")) {
        return;
    }
    // The gap is positive when the run was worse than the best, whichever way the event counts.
    // Where lower is better, 65 against a best of 60 gives 5; where higher is better, 80 against
    // 100 gives 20.
    const ResultValues shown = result_values(result, event);
    const int64_t gap =
        event.better == RecordBetter::LOWER ? shown.value - shown.best : shown.best - shown.value;
    // A best of zero or less counts as no best to compare with, and a gap of zero or less means
    // the run reached it. Neither gets a line.
    if (shown.best <= 0 || gap <= 0) {
        return;
    }
    const char* key =
        is_time_unit(event.record_unit) ? "PRACTICE_BEST_TIME_TO_GO" : "PRACTICE_BEST_TO_GO";
    show_line(next_goal_label_,
              ui().t(key, {format_amount(event.record_unit, gap, format_meters)}));
}

void ResultCardScreen::present_detail(const Json& result, const std::string& code) {
    // Each event's looks supply their own function for this text, so a new event needs no change
    // here. An empty text hides the line, which also clears away the previous run's detail.
    const std::string text = event_looks_or_climb(code).result_detail(ui(), result);
    set_plain_text(detail_label_, text);
    detail_label_->set_visible(!text.empty());
}

void ResultCardScreen::present_competition(const Json& competition) {
    // An empty competition record leaves the overtake line hidden, while a record without a
    // readable count shows 0. The profile buttons are refilled in either case, because that call
    // also removes those of the previous run.
    if (!competition.empty()) {
        show_line(
            overtake_label_,
            ui().t("PASSED_PLAYERS", {read_amount(competition, "overtakenCount").value_or(0)}));
    }
    populate_profiles(competition);
}

void ResultCardScreen::populate_profiles(const Json& competition) {
    // Buttons left from the previous run are taken off from the back until none remain, before new
    // ones are added.
    while (profiles_box_->child_count() > 0) {
        profiles_box_->remove_child(profiles_box_->children().back().get());
    }
    struct Entry {
        std::string id;
        std::string country;
        std::string nickname;
    };
    std::vector<Entry> entries;
    // Holds the ids already listed, so a player who is both the target and among the passed
    // appears once.
    std::set<std::string> listed;
    const std::string target_id = engine::get_string(competition, "targetProfileId");
    // The target goes in first and so keeps a place whatever the length of the passed list.
    if (!target_id.empty()) {
        entries.push_back({target_id, engine::get_string(competition, "targetCountry", "--"),
                           engine::get_string(competition, "targetName", "--")});
        listed.insert(target_id);
    }
    // The limit counts the target too. With target "a" and passed "a", "b", "c", "d", the repeated
    // "a" is skipped, "b" and "c" fill the three places and the loop stops before "d".
    for (const Json& passed : engine::get_array(competition, "overtakenProfiles")) {
        if (entries.size() >= MAX_PROFILE_BUTTONS) {
            break;
        }
        // An element that is not an object gets an empty id and is skipped. The empty test comes
        // before the insert, so an empty id never enters the set.
        const std::string id = passed.is_object() ? engine::get_string(passed, "profileId") : "";
        if (id.empty() || !listed.insert(id).second) {
            continue;
        }
        entries.push_back({id, engine::get_string(passed, "countryCode", "--"),
                           engine::get_string(passed, "nickname", "--")});
    }
    for (const Entry& entry : entries) {
        auto* button = profiles_box_->add_child(make_button(
            entry.country + NAME_SEPARATOR + entry.nickname, PROFILE_BUTTON_COLOR, false));
        button->set_custom_minimum_size(PROFILE_BUTTON_SIZE_PX);
        button->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE,
                                             PROFILE_BUTTON_FONT_SIZE);
        button->set_text_overrun_ellipsis(true);
        // The handler captures its own copy of the id, since the entries are gone by the time the
        // button can be pressed.
        const std::string id = entry.id;
        button->pressed.connect(this, [this, id] { open_public_profile(ui(), id); });
    }
    profiles_box_->set_visible(!entries.empty());
}

// --- Notices ---

void ResultCardScreen::show_practice_result() {
    // Has to follow show_game_over, which hides this line.
    show_line(verification_label_, ui().t("PRACTICE_NOT_RANKED"));
}

void ResultCardScreen::show_verification_pending() {
    // Replaces any local record message: until the verdict arrives, the state line says that the
    // run is being checked.
    show_line(state_label_, ui().t("VERIFYING_OFFICIAL_RUN"));
    show_line(verification_label_, ui().t("SERVER_CHECK_PROGRESS"));
}

void ResultCardScreen::show_verification_deferred() {
    show_line(state_label_, ui().t("VERIFYING_OFFICIAL_RUN"));
    show_line(verification_label_, ui().t("OFFICIAL_VERIFICATION_SAVED"));
}

// A run kept for sending again is sent on its own: its failure is not the player's to retry.
void ResultCardScreen::show_submission_error(std::string_view error_code, bool saved_for_retry) {
    if (saved_for_retry) {
        // The verification line is hidden here so that a progress text from
        // show_verification_pending does not stay beside the saved message.
        show_line(state_label_, ui().t("OFFICIAL_SUBMISSION_SAVED"));
        hide_line(verification_label_);
        return;
    }
    show_line(state_label_, ui().t("RECORD_REJECTED"));
    show_line(verification_label_, ui().t("SUBMISSION_FAILED", {ui().error_text(error_code)}));
}

// --- Verdict ---

void ResultCardScreen::apply_verified_result(const Json& server_result) {
    // A verdict counts as a change of the card too, so the serial moves on even when the run stays
    // the same.
    ++result_serial_;
    state_label_->show();
    // A refused run stops here. The rank, coin, identity and share parts stay as show_game_over
    // left them, with no caption to share.
    if (!engine::get_bool(server_result, "verified")) {
        set_plain_text(state_label_, ui().t("RECORD_REJECTED"));
        show_line(verification_label_, ui().error_text(engine::get_string(
                                           server_result, "rejectionReason", DEFAULT_REJECTION)));
        return;
    }
    // The highest honour wins, as the state line has room for one: a verdict with both
    // newWorldRecord and newPersonalRecord set shows NEW_WORLD_RECORD.
    const char* state = engine::get_bool(server_result, "newWorldKing") ? "NEW_WORLD_RECORD_KING"
                        : engine::get_bool(server_result, "newWorldRecord") ? "NEW_WORLD_RECORD"
                        : engine::get_bool(server_result, "newPersonalRecord")
                            ? "NEW_PERSONAL_RECORD"
                            : "OFFICIAL_RECORD_VERIFIED";
    set_plain_text(state_label_, ui().t(state));
    show_line(verification_label_, ui().t("SERVER_VERIFIED"));
    // The share step comes last because it reads what the others leave behind: the country and
    // nickname from the identity step, the text of the state line and the text of the goal line.
    // Moved earlier, it would pick up values from before this verdict.
    present_verdict_identity(server_result);
    present_verdict_rank(server_result);
    show_line(overtake_label_,
              ui().t("PASSED_PLAYERS",
                     {format_number(read_amount(server_result, "overtakenCount").value_or(0))}));
    present_verdict_goal(server_result);
    present_verdict_coins(server_result);
    present_verdict_share(server_result);
}

void ResultCardScreen::present_verdict_identity(const Json& server_result) {
    const Json profile = engine::get_object(last_home_state(), "profile");
    // The country is taken from the verdict, then from the home profile, then "--". The nickname
    // comes from the home profile alone. Both are kept in members for the share step.
    verdict_country_ = engine::get_string(server_result, "countryCode",
                                          engine::get_string(profile, "countryCode", "--"));
    verdict_nickname_ = engine::get_string(profile, "nickname", "--");
    flag_->set_country_code(verdict_country_);
    flag_->show();
    identity_row_->show();
    set_plain_text(identity_label_, verdict_country_ + NAME_SEPARATOR + verdict_nickname_);
}

void ResultCardScreen::present_verdict_rank(const Json& server_result) {
    // Without a world rank the run counts as unranked, even if the verdict names a country rank.
    const std::optional<int64_t> world_rank = read_rank(server_result, "worldRank");
    if (!world_rank) {
        show_line(rank_label_, ui().t("UNRANKED"));
        return;
    }
    const std::string world = format_number(*world_rank);
    // Without a country rank the rank line shows "--" in its place.
    const std::optional<int64_t> country_rank = read_rank(server_result, "countryRank");
    const std::string country = country_rank ? format_number(*country_rank) : "--";
    // With a previous rank of 12, a world rank of 9 and no country rank, the line is built from
    // 12, 9 and "--". Without a previous rank the RANK_FIRST text takes just the world and country
    // parts.
    if (const std::optional<int64_t> previous = read_rank(server_result, "previousWorldRank")) {
        show_line(rank_label_, ui().t("RANK_CHANGE", {format_number(*previous), world, country}));
    } else {
        show_line(rank_label_, ui().t("RANK_FIRST", {world, country}));
    }
}

std::string ResultCardScreen::remaining_text(int64_t remaining) const {
    // The unit is that of the active mode, not one read from the verdict, so the active mode must
    // still be that of the run shown.
    return format_amount(event_or_climb(ui().active_mode_code()).record_unit, remaining,
                         format_number);
}

void ResultCardScreen::present_verdict_goal(const Json& server_result) {
    const Json goal = engine::get_object(server_result, "nextGoal");
    const std::optional<int64_t> goal_rank = read_rank(goal, "rank");
    std::string text;
    // A goal without a rank counts as no goal. The wording depends on the unit: time units and the
    // archery rank each have a text of their own, and the other units share one.
    if (goal_rank) {
        const RecordUnit unit = event_or_climb(ui().active_mode_code()).record_unit;
        const char* key = is_time_unit(unit)                 ? "TOP_TIME_TO_GO"
                          : unit == RecordUnit::ARCHERY_RANK ? "ARCHERY_TOP_TO_GO"
                                                             : "TOP_TO_GO";
        // The rank to reach comes first and the distance to it second; a missing distance reads as
        // 0.
        text = ui().t(key, {format_number(*goal_rank),
                            remaining_text(read_amount(goal, "remainingM").value_or(0))});
    } else if (read_rank(server_result, "worldRank") == 1) {
        text = ui().t("ZENVAR_REACHED");
    }
    // Set even when empty, so no earlier goal text remains on the line or gets into the share
    // card.
    set_plain_text(next_goal_label_, text);
    next_goal_label_->set_visible(!text.empty());
}

void ResultCardScreen::present_verdict_coins(const Json& server_result) {
    const int64_t earned = read_amount(server_result, "coinEarned").value_or(0);
    // The balance sits in a record of its own. When that record is missing or is not an object,
    // the line shows 0.
    const Json* balance_record = engine::find_value(server_result, "coinBalance");
    const int64_t balance = balance_record != nullptr && balance_record->is_object()
                                ? read_amount(*balance_record, "balance").value_or(0)
                                : 0;
    std::string text = ui().t("COIN_RESULT", {format_number(earned), format_number(balance)});
    // The rate comes in hundredths of a percent and is divided as an integer, so 1250 is shown as
    // 12. Without a bonus the line is left out.
    const int64_t bonus_bps = read_amount(server_result, "coinBonusBps").value_or(0);
    if (bonus_bps > 0) {
        append_line(
            text,
            ui().t("COIN_BONUS_RESULT",
                   {bonus_bps / 100,
                    format_number(read_amount(server_result, "coinBonusAmount").value_or(0))}));
    }
    // The text gives just the number of unlocked items, not their names.
    const Json unlocked = engine::get_array(server_result, "unlockedCosmetics");
    if (!unlocked.empty()) {
        append_line(text,
                    ui().t("HEIGHT_REWARDS_UNLOCKED", {static_cast<int64_t>(unlocked.size())}));
    }
    show_line(coin_label_, std::move(text));
    // Both parts are needed: coins to double, and the run id that the button's signal carries. The
    // id comes from the local result, so show_game_over must have run for this same run.
    coin_reward_available_ = earned > 0 && !current_result_run_id_.empty();
    // The flag is stored apart from the visibility, so the button can still appear if ads become
    // available after the verdict.
    reward_double_button_->set_visible(coin_reward_available_ && rewarded_ads_offered_);
}

void ResultCardScreen::present_verdict_share(const Json& server_result) {
    // A copy of the profile, so filling in the remembered link below does not alter the home
    // state.
    Json owner = engine::get_object(last_home_state(), "profile");
    if (engine::get_string(owner, "shareExternalUrl").empty()) {
        owner["shareExternalUrl"] = own_share_external_url_;
    }
    if (engine::get_string(owner, "shareLinkHostname").empty()) {
        owner["shareLinkHostname"] = own_share_link_hostname_;
    }
    // An unranked run is passed on to the card data as rank 0, which is turned into a dash there;
    // the caption puts in the dash itself.
    const std::optional<int64_t> rank = read_rank(server_result, "worldRank");
    const bool ranked = rank.has_value();
    const int64_t world_rank = rank.value_or(0);
    // The record and the state are taken from the labels, so the caption says what the card shows.
    const std::string caption =
        ui().t("OFFICIAL_RECORD_SHARE_CARD",
               {spaced_code(ui().active_mode_code()), verdict_nickname_, verdict_country_,
                height_label_->text(), ranked ? format_number(world_rank) : std::string(NO_RANK),
                state_label_->text()});
    // Caption and card data are filled before the share button appears, since its handler ignores
    // a press while the caption is empty.
    current_result_share_text_ = append_validated_profile_link(caption, owner);
    current_result_share_data_ = build_share_card_data(
        verdict_nickname_, verdict_country_, height_label_->text(), ranked ? world_rank : 0,
        state_label_->text(), next_goal_label_->text(),
        engine::get_string(owner, "shareLinkHostname"));
    share_button_->show();
}

void ResultCardScreen::show_share_result(bool share_sheet, std::string_view error_code) {
    // An error code takes precedence; share_sheet matters only when the code is empty.
    if (!error_code.empty()) {
        show_line(verification_label_, ui().error_text(error_code));
        return;
    }
    show_line(verification_label_,
              ui().t(share_sheet ? "RECORD_CARD_SHARED" : "RECORD_CARD_COPIED"));
}

// --- Rewards ---

void ResultCardScreen::show_reward_pending() {
    show_reward_line(ui().t("REWARD_PENDING"));
}

void ResultCardScreen::show_reward_result(bool success, std::string_view error_code) {
    // After a failure the button and the flag stay as they are, so the reward can be asked for
    // again. Success clears the flag too, or a later set_rewarded_ads_offered(true) would offer
    // the same coins once more.
    show_reward_line(success ? ui().t("REWARD_VERIFIED") : ui().error_text(error_code));
    if (success) {
        coin_reward_available_ = false;
        reward_double_button_->hide();
    }
}

void ResultCardScreen::show_reward_line(const std::string& text) {
    // Sets the text without showing the line. A verdict that offers the button has already made it
    // visible, and a reward from the shop opens no extra line on the card.
    set_plain_text(verification_label_, text);
    if (auto* shop = ui().screen_as<ShopScreen>()) {
        shop->show_status(text);
    }
}

void ResultCardScreen::set_rewarded_ads_offered(bool offered) {
    // May come before or after the verdict: each side stores its own flag and then works out the
    // visibility from both.
    rewarded_ads_offered_ = offered;
    reward_double_button_->set_visible(coin_reward_available_ && rewarded_ads_offered_);
}

// --- Official queue messages ---

void ResultCardScreen::show_official_queue_status(int64_t submission_count,
                                                  int64_t verification_count) {
    // Without an event home there is no status line to write to, and the null test must come first
    // because the error is read from that same screen.
    const EventHomeScreen* home = ui().screen_as<EventHomeScreen>();
    if (home == nullptr || !home->runtime_operation_error("official_runs").empty()) {
        return;
    }
    show_on_home_status_line(queue_status_text(submission_count, verification_count));
}

void ResultCardScreen::show_official_submission_retry_result(int64_t accepted_count,
                                                             int64_t rejected_count,
                                                             int64_t remaining_count,
                                                             std::string_view rejection_reason) {
    show_on_home_status_line(
        retry_result_text(accepted_count, rejected_count, remaining_count, rejection_reason));
}

void ResultCardScreen::show_official_verification_updated() {
    show_on_home_status_line(ui().t("OFFICIAL_VERIFICATIONS_UPDATED"));
}

void ResultCardScreen::show_official_runs_unsendable(int64_t run_count) {
    show_on_home_status_line(ui().t("OFFICIAL_RUNS_UNSENDABLE", {format_number(run_count)}));
}

void ResultCardScreen::show_on_home_status_line(std::string text) {
    EventHomeScreen* home = ui().screen_as<EventHomeScreen>();
    // An empty text leaves the current status message standing instead of blanking it, so a queue
    // status with both counts at zero changes nothing.
    if (home != nullptr && !text.empty()) {
        home->show_status(std::move(text));
    }
}

std::string ResultCardScreen::queue_status_text(int64_t submission_count,
                                                int64_t verification_count) const {
    // The case with both counts comes first, since either single test below would match as well
    // and drop the other number: 2 submissions and 1 verification need the combined text.
    if (submission_count > 0 && verification_count > 0) {
        return ui().t("OFFICIAL_QUEUE_STATUS",
                      {format_number(submission_count), format_number(verification_count)});
    }
    if (submission_count > 0) {
        return ui().t("OFFICIAL_SUBMISSIONS_PENDING", {format_number(submission_count)});
    }
    if (verification_count > 0) {
        return ui().t("OFFICIAL_VERIFICATIONS_PENDING", {format_number(verification_count)});
    }
    return "";
}

std::string ResultCardScreen::retry_result_text(int64_t accepted_count, int64_t rejected_count,
                                                int64_t remaining_count,
                                                std::string_view rejection_reason) const {
    // One message is chosen, with the unfinished work first: 3 accepted, 1 rejected and 2
    // remaining report just the 2 still pending. Rejections come next, and accepted runs are told
    // when nothing else is left to say.
    if (remaining_count > 0) {
        return ui().t("OFFICIAL_SUBMISSIONS_PENDING", {format_number(remaining_count)});
    }
    if (rejected_count > 0) {
        return ui().t(
            "OFFICIAL_SUBMISSIONS_REJECTED",
            {format_number(rejected_count),
             ui().error_text(rejection_reason.empty() ? std::string_view(DEFAULT_REJECTION)
                                                      : rejection_reason)});
    }
    if (accepted_count > 0) {
        return ui().t("OFFICIAL_SUBMISSIONS_SENT", {format_number(accepted_count)});
    }
    return "";
}

// --- Share links and card data ---

// The player's own profile comes with the event home's last home state.
const Json& ResultCardScreen::last_home_state() const {
    // Static, so the reference returned when there is no event home stays valid after the call.
    static const Json NONE = Json::object();
    const EventHomeScreen* home = ui().screen_as<EventHomeScreen>();
    return home != nullptr ? home->last_home_state() : NONE;
}

void ResultCardScreen::cache_owner_share_link(const Json& profile) {
    // A record that does not carry the key says nothing about the link, so the remembered one is
    // kept. A record that carries it with an empty or non-https value clears it.
    if (!engine::has_key(profile, "shareExternalUrl")) {
        return;
    }
    const std::string url = engine::get_string(profile, "shareExternalUrl");
    if (starts_with_https(url)) {
        // Address and hostname are stored and cleared together, so the hostname never belongs to
        // an earlier link.
        own_share_external_url_ = url;
        own_share_link_hostname_ = engine::get_string(profile, "shareLinkHostname");
    } else {
        own_share_external_url_.clear();
        own_share_link_hostname_.clear();
    }
}

std::string ResultCardScreen::append_validated_profile_link(const std::string& caption,
                                                            const Json& profile) {
    // For the player's own profile the editable part serves as a second source when the public
    // link is empty. Both sources pass the same https test; a link that fails it is left out and
    // the caption comes back unchanged.
    std::string link = engine::get_string(profile, "shareExternalUrl");
    if (link.empty() && engine::get_bool(profile, "isSelf")) {
        link = engine::get_string(engine::get_object(profile, "editable"), "externalUrl");
    }
    return starts_with_https(link) ? caption + "\n" + link : caption;
}

Json ResultCardScreen::build_share_card_data(const std::string& nickname,
                                             const std::string& country,
                                             const std::string& record_text, int64_t world_rank,
                                             const std::string& state_text,
                                             const std::string& next_goal_text,
                                             const std::string& link_hostname) const {
    // An active mode without a definition is drawn as a climb. That fallback is used without a
    // further null check, so the climb must keep its definition.
    const ModeDefinition* mode = find_mode_definition(ui().active_mode_code());
    if (mode == nullptr) {
        mode = find_mode_definition(CLIMB_EVENT_CODE);
    }
    // These keys are what the drawing of the card reads, so renaming one means changing the reader
    // as well. A mode without a metric key is labelled HUB_MY_BEST, and a world rank of 0 or less
    // becomes a dash.
    return Json{
        {"mode", std::string(mode->title)},
        {"art_path", std::string(mode->art_path)},
        {"accent", color_record(mode->accent)},
        {"secondary", color_record(mode->secondary)},
        {"verified_label", ui().t("OFFICIAL_RECORD_VERIFIED")},
        {"record_label",
         ui().t(mode->metric_key.empty() ? std::string_view("HUB_MY_BEST") : mode->metric_key)},
        {"record", record_text},
        {"rank_label", ui().t("WORLD_RANKING")},
        {"world_rank", world_rank > 0 ? format_number(world_rank) : std::string(NO_RANK)},
        {"nickname", nickname},
        {"country", country},
        {"state", state_text},
        {"next_goal", next_goal_text},
        {"profile_link_hostname", link_hostname},
    };
}

}  // namespace zenvar
