/*
 * Builds the profile view once and then moves it between loading, loaded and error states by
 * hiding every optional part and showing again what the new state needs. A request stores where
 * back leads, shows the loading state and emits an intent; the answer comes back through
 * show_public_profile or show_public_profile_error. Saving and reacting lock the controls, emit
 * their own intents and stay locked until an answer clears the pending state. The current profile
 * record, its id, the loading flag and the error code are the shared state that the buttons,
 * sharing and language refresh consult.
 */
#include "src/ui/screens/public_profile_screen.h"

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
#include "src/services/reply_numbers.h"
#include "src/ui/game_ui.h"
#include "src/ui/keyed_text.h"
#include "src/ui/mode_definitions.h"
#include "src/ui/portrait/character_portrait.h"
#include "src/ui/screens/rankings_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"
#include "src/ui/widgets/country_flag.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"
#include "src/ui/widgets/supporter_name_shimmer.h"

namespace zenvar {

using engine::Color;
using engine::Json;

namespace {

constexpr Color SCREEN_FILL = rgb_hex(0x050b1e, 0.98f);
constexpr Color BACK_COLOR = rgb_hex(0x7380ad);
constexpr Color GOLD_COLOR = rgb_hex(0xffe286);
constexpr Color SUPPORTER_COLOR = rgb_hex(0xd987ff);
constexpr Color PLAIN_COLOR = rgb_hex(0x6ddbc4);
constexpr Color ERROR_COLOR = rgb_hex(0xff9e9e);
constexpr Color REPORT_COLOR = rgb_hex(0xc17b89);
constexpr Color SAVE_COLOR = rgb_hex(0x67e8ff);
// Matched by index with REACTIONS, so a reaction added or moved there needs its color at the same
// position here.
constexpr std::array<Color, 3> REACTION_COLORS = {rgb_hex(0x6ddbc4), rgb_hex(0xd987ff),
                                                  rgb_hex(0xffe286)};
constexpr int TITLE_FONT_SIZE = 27;
constexpr int NAME_FONT_SIZE = 26;
constexpr int LINE_FONT_SIZE = 18;
constexpr double BACK_BUTTON_WIDTH_PX = 132.0;
constexpr double HEADER_HEIGHT_PX = 56.0;
constexpr double BUTTON_HEIGHT_PX = 54.0;
constexpr double REPORT_MIN_WIDTH_PX = 280.0;
constexpr engine::Vector2 PORTRAIT_SIZE_PX{220.0, 190.0};
constexpr const char* NAME_SEPARATOR = " \u00b7 ";
// Compared with the lowercased status, so "Visible" and "VISIBLE" match as well; keep this
// constant in lower case.
constexpr std::string_view VISIBLE_STATUS = "visible";
// The uppercased status is appended to form the text key: "pending" becomes
// "PROFILE_MODERATION_PENDING". A new status therefore needs a text under such a key.
constexpr std::string_view MODERATION_KEY_PREFIX = "PROFILE_MODERATION_";
constexpr std::string_view KING_CROWN_SUFFIX = "world_king";

// Adds an empty, wrapping label that takes the free width. The returned pointer is a plain handle
// for later text changes; the label itself was handed to the parent.
engine::Label* add_line(engine::Control* parent, std::string name, int size, const Color& color) {
    auto* label = parent->add_child(make_label("", size, color));
    label->set_name(std::move(name));
    label->set_autowrap(true);
    label->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    return label;
}

// Gives a button the common height and cuts long text with an ellipsis, so a long translation or
// host name does not widen the page. A caller that wants another width overrides this afterwards,
// as the report button does.
engine::Button* add_action(engine::Control* parent, std::unique_ptr<engine::Button> button) {
    auto* added = parent->add_child(std::move(button));
    added->set_custom_minimum_size({0.0, BUTTON_HEIGHT_PX});
    added->set_text_overrun_ellipsis(true);
    return added;
}

void set_panel_border(engine::PanelContainer* panel, const Color& accent) {
    panel->add_theme_stylebox_override(engine::ThemeStyle::PANEL, make_feature_panel_style(accent));
}

}  // namespace

// Without a profile screen to prepare, the intent is emitted directly, so the request still goes
// out but no return screen or loading state is recorded.
void open_public_profile(GameUI& ui, const std::string& profile_id) {
    if (profile_id.empty()) {
        return;
    }
    if (auto* screen = ui.screen_as<PublicProfileScreen>()) {
        screen->request_public_profile(profile_id);
    } else {
        ui.public_profile_requested.emit(profile_id);
    }
}

PublicProfileScreen::PublicProfileScreen(GameUI& ui) : UiScreen(ui, ID) {
    build();
}

PublicProfileScreen::~PublicProfileScreen() = default;

// The order of the calls is the order from top to bottom inside the scroll area. The header stays
// outside that area, so back remains in reach while the profile scrolls.
void PublicProfileScreen::build() {
    add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                engine::StyleBox::make_flat(SCREEN_FILL));
    auto* margin = make_child<engine::MarginContainer>("Margin");
    margin->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    margin->set_margins(22, 16, 22, 18);
    auto* column = margin->make_child<engine::VBoxContainer>("Column");
    column->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    auto* header = column->make_child<engine::HBoxContainer>("Header");
    header->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
    back_button_ = header->add_child(make_keyed_button(ui(), "BACK", BACK_COLOR, false));
    back_button_->set_custom_minimum_size({BACK_BUTTON_WIDTH_PX, HEADER_HEIGHT_PX});
    back_button_->pressed.connect(this, [this] { close_public_profile(); });
    auto* title =
        header->add_child(make_keyed_label(ui(), "PLAYER_PROFILE", TITLE_FONT_SIZE, TITLE_COLOR));
    title->set_h_size_flags(engine::SIZE_EXPAND_FILL);

    scroll_ = column->make_child<MobileDragScrollContainer>("ProfileScroll");
    scroll_->set_v_size_flags(engine::SIZE_EXPAND_FILL);
    scroll_->set_scroll_deadzone(GameUI::MOBILE_SCROLL_DEADZONE_PX);
    auto* body = scroll_->make_child<engine::VBoxContainer>("ProfileBody");
    body->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    body->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
    build_hero(body);
    build_share_panel(body);
    message_panel_ = body->make_child<engine::PanelContainer>("MessagePanel");
    message_panel_->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                                make_stat_panel_style(PRIMARY_COLOR));
    message_label_ = add_line(message_panel_, "Message", LINE_FONT_SIZE + 1, Color::WHITE);
    website_button_ = add_action(body, make_keyed_button(ui(), "OPEN_WEBSITE", PLAIN_COLOR, false));
    website_button_->set_name("Website");
    // The intent carries the profile id and not an address, so whoever handles it has to find the
    // link for that id.
    website_button_->pressed.connect(
        this, [this] { ui().public_profile_link_pressed.emit(current_profile_id_); });
    build_reactions(body);
    retry_button_ =
        add_action(body, make_keyed_button(ui(), "RETRY_PROFILE", PRIMARY_COLOR, false));
    retry_button_->pressed.connect(this, [this] { retry(); });
    build_editor(body);
    report_button_ =
        add_action(body, make_keyed_button(ui(), "REPORT_PROFILE", REPORT_COLOR, false));
    report_button_->set_h_size_flags(engine::SIZE_SHRINK_CENTER);
    report_button_->set_text_overrun_ellipsis(false);
    report_button_->set_custom_minimum_size({REPORT_MIN_WIDTH_PX, BUTTON_HEIGHT_PX});
    // The report dialog belongs to the rankings screen. If that screen does not exist, the press
    // does nothing.
    report_button_->pressed.connect(this, [this] {
        if (auto* rankings = ui().screen_as<RankingsScreen>()) {
            rankings->open_profile_report_dialog(current_profile_id_);
        }
    });
    // Has to come last: hide_content dereferences the widgets that the build methods above create,
    // and their pointers are null until then.
    hide_content();
}

void PublicProfileScreen::build_hero(engine::Control* body) {
    hero_panel_ = body->make_child<engine::PanelContainer>("Hero");
    auto* column = hero_panel_->make_child<engine::VBoxContainer>("HeroColumn");
    column->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 6);
    portrait_ = column->make_child<CharacterPortrait>("Portrait");
    portrait_->set_custom_minimum_size(PORTRAIT_SIZE_PX);
    portrait_->set_h_size_flags(engine::SIZE_SHRINK_CENTER);
    auto* identity = column->make_child<engine::HBoxContainer>("Identity");
    identity->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    flag_ = identity->make_child<CountryFlag>("Flag");
    flag_->set_v_size_flags(engine::SIZE_SHRINK_CENTER);
    name_label_ = add_line(identity, "Name", NAME_FONT_SIZE, Color::WHITE);
    name_label_->set_horizontal_alignment(engine::HAlign::Left);
    // The shimmer is a child of the screen rather than of the hero column, and works on the name
    // label it is given. The label must therefore be created first.
    shimmer_ = make_child<SupporterNameShimmer>(name_label_);
    supporter_mark_ =
        column->add_child(make_keyed_label(ui(), "PREMIUM_SUPPORTER", LINE_FONT_SIZE, GOLD_COLOR));
    official_mark_ =
        column->add_child(make_keyed_label(ui(), "OFFICIAL_ACCOUNT", LINE_FONT_SIZE, GOLD_COLOR));
    stats_line_ = add_line(column, "Stats", LINE_FONT_SIZE, PRIMARY_COLOR);
    career_line_ = add_line(column, "Career", LINE_FONT_SIZE - 1, TITLE_COLOR);
}

void PublicProfileScreen::build_share_panel(engine::Control* body) {
    share_panel_ = body->make_child<engine::PanelContainer>("SharePanel");
    auto* column = share_panel_->make_child<engine::VBoxContainer>("ShareColumn");
    column->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 8);
    share_text_ = add_line(column, "ShareText", LINE_FONT_SIZE - 1, Color::WHITE);
    share_button_ =
        add_action(column, make_keyed_button(ui(), "SHARE_RECORD_CARD", PRIMARY_COLOR, false));
    share_button_->hide();
    // An empty caption means the profile is loading, failed or has no share card, so the press is
    // dropped instead of starting a share with nothing in it.
    share_button_->pressed.connect(this, [this] {
        if (!share_caption().empty()) {
            ui().public_profile_share_pressed.emit();
        }
    });
}

void PublicProfileScreen::build_reactions(engine::Control* body) {
    reactions_line_ = add_line(body, "ReactionsLine", LINE_FONT_SIZE, MUTED_COLOR);
    auto* row = body->make_child<engine::HBoxContainer>("Reactions");
    row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 8);
    reactions_row_ = row;
    // The same index ties together the reaction code, its color and its slot in reaction_buttons_,
    // and reaction_button() relies on that pairing.
    for (size_t i = 0; i < REACTIONS.size(); ++i) {
        auto* button =
            add_action(row, make_button(ui().t(REACTIONS[i]), REACTION_COLORS[i], false));
        button->set_name(std::string(REACTIONS[i]));
        button->set_h_size_flags(engine::SIZE_EXPAND_FILL);
        // Capturing the view by value is enough, since it points to a string literal of the static
        // REACTIONS array and so outlives the button.
        const std::string_view reaction = REACTIONS[i];
        button->pressed.connect(this, [this, reaction] { send_reaction(reaction); });
        reaction_buttons_[i] = button;
    }
}

void PublicProfileScreen::build_editor(engine::Control* body) {
    auto* editor = body->make_child<engine::VBoxContainer>("Editor");
    editor->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 8);
    editor_ = editor;
    editor->add_child(
        make_keyed_label(ui(), "EDIT_PUBLIC_PROFILE", LINE_FONT_SIZE + 2, TITLE_COLOR));
    message_field_ = editor->make_child<engine::LineEdit>("MessageField");
    message_field_->set_max_length(MESSAGE_MAX_LENGTH);
    message_field_->set_placeholder(ui().t("PROFILE_MESSAGE_HINT"));
    message_field_->set_custom_minimum_size({0.0, BUTTON_HEIGHT_PX});
    link_field_ = editor->make_child<engine::LineEdit>("LinkField");
    link_field_->set_max_length(LINK_MAX_LENGTH);
    link_field_->set_placeholder("https://example.com");
    link_field_->set_custom_minimum_size({0.0, BUTTON_HEIGHT_PX});
    auto* policy = editor->add_child(
        make_keyed_label(ui(), "EXTERNAL_LINK_POLICY_SHORT", LINE_FONT_SIZE - 2, MUTED_COLOR));
    policy->set_autowrap(true);
    save_button_ = add_action(editor, make_keyed_button(ui(), "SAVE", SAVE_COLOR, false));
    save_button_->pressed.connect(this, [this] { save_own_profile(); });
}

// --- Opening and closing ---

void PublicProfileScreen::request_public_profile(const std::string& profile_id) {
    if (profile_id.empty()) {
        return;
    }
    // Must run before the loading state, which hides the primary screens and would erase the
    // evidence of where the player came from. When another profile is requested while this screen
    // is already showing, no branch applies and the earlier target stays: Rankings, profile A,
    // profile B, then back leads to Rankings.
    if (ui().is_screen_visible(ScreenId::GameOver)) {
        return_screen_ = ReturnScreen::GameOver;
    } else if (ui().is_screen_visible(ScreenId::Rankings)) {
        return_screen_ = ReturnScreen::Rankings;
    } else if (!is_visible_in_tree()) {
        return_screen_ = ReturnScreen::Home;
    }
    // The loading state is set before the intent goes out. If a handler answered during the emit,
    // the opposite order would cover the finished profile with the loading state.
    show_public_profile_loading(profile_id);
    ui().public_profile_requested.emit(profile_id);
}

void PublicProfileScreen::retry() {
    // Repeats the request for the stored id and leaves return_screen_ alone, so back still leads
    // to where the profile was first opened from.
    if (current_profile_id_.empty()) {
        return;
    }
    show_public_profile_loading(current_profile_id_);
    ui().public_profile_requested.emit(current_profile_id_);
}

void PublicProfileScreen::close_public_profile() {
    hide();
    // These overlays are hidden too, so that they do not lie over the screen that back reveals.
    for (ScreenId overlay : {ScreenId::RankedAccess, ScreenId::QuickStart}) {
        if (UiScreen* s = ui().screen(overlay)) {
            s->hide();
        }
    }
    // Home is the fallback for any value other than the two tested, so a new ReturnScreen value
    // needs its own branch here.
    const ScreenId back = return_screen_ == ReturnScreen::GameOver   ? ScreenId::GameOver
                          : return_screen_ == ReturnScreen::Rankings ? ScreenId::Rankings
                                                                     : ScreenId::Home;
    if (UiScreen* s = ui().screen(back)) {
        s->show();
    }
}

// --- States ---

void PublicProfileScreen::hide_content() {
    // Common starting point of the states: callers run this first and then show what they need.
    // The hero panel and the name label stay visible, so each caller must set the name text itself
    // or the previous one remains.
    portrait_->hide();
    flag_->hide();
    for (engine::Control* part : std::initializer_list<engine::Control*>{
             supporter_mark_, official_mark_, share_panel_, message_panel_, website_button_,
             reactions_line_, reactions_row_, retry_button_, editor_, report_button_}) {
        part->hide();
    }
    stats_line_->set_text("");
    career_line_->set_text("");
    message_label_->set_text("");
    // Disabled as well as hidden; present_reactions decides again which of them may be pressed
    // once a profile has arrived.
    for (engine::Button* button : reaction_buttons_) {
        button->set_disabled(true);
    }
    // Returns to the neutral colors, so the gold of an official account or the supporter border
    // does not carry over to the next profile.
    set_hero_theme(PLAIN_COLOR, Color::WHITE);
}

// Keeps the border color in a field besides applying it, because hero_border() reports that field
// instead of reading the style back.
void PublicProfileScreen::set_hero_theme(const Color& border, const Color& name_color) {
    hero_border_ = border;
    set_panel_border(hero_panel_, border);
    name_label_->add_theme_color_override(engine::ThemeColor::FONT_COLOR, name_color);
}

void PublicProfileScreen::show_public_profile_loading(const std::string& profile_id) {
    for (ScreenId other : {ScreenId::LiveOps, ScreenId::WorldHub}) {
        if (UiScreen* s = ui().screen(other)) {
            s->hide();
        }
    }
    // The stub holds nothing but the id. Until the answer arrives, is_own_profile() has no isSelf
    // flag to find and there is no share card, so data of the previous profile cannot be saved,
    // shared or taken for the new one.
    current_profile_ = Json{{"profileId", profile_id}};
    // Increased even when the same profile is loaded again, so a share waiting for its image sees
    // that the state it started from has been replaced.
    ++profile_serial_;
    current_profile_id_ = profile_id;
    loading_ = true;
    error_code_.clear();
    ui().hide_all_primary_screens();
    show();
    // An empty record takes the previous profile away from the shimmer, which would otherwise go
    // on working from it while the loading text is shown.
    shimmer_->set_profile(Json::object());
    hide_content();
    name_label_->set_text(ui().t("PROFILE_LOADING"));
}

void PublicProfileScreen::show_public_profile(const Json& profile_value) {
    // Anything but an object is treated as an empty record, so the fields fall back to their
    // defaults, such as "--" for the name. Working on a copy also keeps the input independent of
    // current_profile_, which the language refresh passes in here.
    const Json profile = profile_value.is_object() ? profile_value : Json::object();
    current_profile_ = profile;
    ++profile_serial_;
    // The id is taken from the answer and not from the request. If the answer has none, the id
    // becomes empty, and then send_reaction and retry do nothing.
    current_profile_id_ = engine::get_string(profile, "profileId");
    loading_ = false;
    error_code_.clear();
    ui().hide_all_primary_screens();
    show();
    hide_content();

    const std::string code = engine::get_string(profile, "countryCode", "--");
    flag_->set_country_code(code);
    flag_->show();
    // Country code "KR" and nickname "Mina" give "KR · Mina"; a missing part shows as "--".
    name_label_->set_text(code + NAME_SEPARATOR + engine::get_string(profile, "nickname", "--"));
    const Json supporter = engine::get_object(profile, "premiumSupporter");
    const bool official = engine::get_bool(profile, "isOfficial");
    supporter_mark_->set_visible(engine::get_bool(supporter, "active"));
    official_mark_->set_visible(official);
    // Official wins over supporter when both apply. No final else is needed, because hide_content
    // has already set the neutral theme.
    if (official) {
        set_hero_theme(GOLD_COLOR, GOLD_COLOR);
    } else if (SupporterNameShimmer::is_premium_supporter(profile)) {
        set_hero_theme(SUPPORTER_COLOR, GOLD_COLOR);
    }
    shimmer_->set_profile(profile);
    present_share_card(profile);

    const Json character = engine::get_object(profile, "character");
    // The second argument tests the end of the crown code, so any prefix before "world_king" still
    // counts, while a missing crown gives false.
    portrait_->apply_character(character,
                               engine::get_string(character, "crown").ends_with(KING_CROWN_SUFFIX));
    portrait_->show();
    // A missing rank becomes the dash of rank_text, whereas a missing personal best is formatted
    // as a record of 0.
    stats_line_->set_text(
        ui().t("PUBLIC_PROFILE_STATS",
               {rank_text(profile, "worldRank"), code, rank_text(profile, "countryRank"),
                ui().format_record(read_amount(profile, "personalBestM").value_or(0))}));
    career_line_->set_text(career_text(profile));

    const bool own = is_own_profile();
    const std::string status = engine::get_string(profile, "moderationStatus", "visible");
    const std::string message = engine::get_string(profile, "message");
    // The owner sees the moderation notice in place of the message while the status is not
    // visible. A missing status counts as visible. Other viewers get the message field as it was
    // delivered, or the empty-message text.
    if (own && engine::to_lower_ascii(status) != VISIBLE_STATUS) {
        message_label_->set_text(
            ui().t(std::string(MODERATION_KEY_PREFIX) + engine::to_upper_ascii(status)));
    } else {
        message_label_->set_text(message.empty() ? ui().t("PROFILE_MESSAGE_EMPTY") : message);
    }
    message_panel_->show();
    if (engine::get_bool(profile, "hasLink")) {
        set_plain_text(website_button_,
                       ui().t("VISIT_WEBSITE", {engine::get_string(profile, "linkHostname")}));
        website_button_->show();
    }
    present_reactions(profile);
    editor_->set_visible(own);
    // Neither the player's own profile nor an official account can be reported from here.
    report_button_->set_visible(!own && !official);
    if (own) {
        // The editor is filled from the "editable" record and not from the public message shown
        // above, since the two can differ, for instance while the panel shows a moderation notice.
        const Json editable = engine::get_object(profile, "editable");
        message_field_->set_text(engine::get_string(editable, "message"));
        link_field_->set_text(engine::get_string(editable, "externalUrl"));
        // Hands the owner's link to the result card screen, so that screen has it without opening
        // the profile. The full address comes from the editable record, the host name from the
        // public one.
        if (auto* card = ui().screen_as<ResultCardScreen>()) {
            card->cache_owner_share_link(
                Json{{"shareExternalUrl", engine::get_string(editable, "externalUrl")},
                     {"shareLinkHostname", engine::get_string(profile, "linkHostname")}});
        }
    }
    // Ends the pending state that save_own_profile began; the reaction buttons were already
    // released by present_reactions.
    save_button_->set_disabled(false);
}

// The profile id is kept, which is what lets retry() repeat the request. The stats line carries
// the error text, because hide_content leaves it visible but empty.
void PublicProfileScreen::show_public_profile_error(std::string_view error_code) {
    loading_ = false;
    error_code_ = std::string(error_code);
    ++profile_serial_;
    shimmer_->set_profile(Json::object());
    hide_content();
    name_label_->set_text(ui().t("PLAYER_PROFILE"));
    stats_line_->set_text(ui().error_text(error_code));
    // Without an id there is nothing to request again, so the button stays hidden.
    retry_button_->set_visible(!current_profile_id_.empty());
}

// For a failed save, reaction or share: the profile stays on show and error_code_ is untouched, so
// the screen does not enter its error state. The text takes the place of the reaction count until
// the profile is presented again.
void PublicProfileScreen::show_public_profile_action_error(std::string_view error_code) {
    set_public_profile_pending(false);
    reactions_line_->set_text(ui().error_text(error_code));
    reactions_line_->add_theme_color_override(engine::ThemeColor::FONT_COLOR, ERROR_COLOR);
    reactions_line_->show();
}

void PublicProfileScreen::show_public_profile_action_message(std::string_view message_key) {
    set_public_profile_pending(false);
    reactions_line_->set_text(ui().t(message_key));
    // Sets the color explicitly, since an earlier action error may have left the line in the error
    // color.
    reactions_line_->add_theme_color_override(engine::ThemeColor::FONT_COLOR, MUTED_COLOR);
    reactions_line_->show();
}

// Saving and reacting share one lock, so neither can start while the other waits for its answer.
// Clearing it does not enable every reaction: refresh_reaction_buttons keeps sent ones disabled.
void PublicProfileScreen::set_public_profile_pending(bool pending) {
    save_button_->set_disabled(pending);
    refresh_reaction_buttons(pending);
}

bool PublicProfileScreen::is_own_profile() const {
    return engine::get_bool(current_profile_, "isSelf");
}

// --- Parts ---

std::string PublicProfileScreen::rank_text(const Json& record, std::string_view key) const {
    const std::optional<int64_t> rank = read_rank(record, key);
    return rank ? format_number(*rank) : std::string(NO_RANK);
}

// Joins the career text and the attendance badge, with the separator added when there is career
// text before it. With the badge alone the line is just the badge; with neither it is the
// CAREER_NONE text.
std::string PublicProfileScreen::career_text(const Json& profile) const {
    std::string text = RankingsScreen::format_career(engine::get_object(profile, "career"));
    if (engine::get_bool(engine::get_object(profile, "profileDecorations"), "attendance7Day")) {
        text += (text.empty() ? "" : RankingsScreen::CAREER_SEPARATOR) +
                ui().t("ATTENDANCE_PROFILE_BADGE");
    }
    return text.empty() ? ui().t("CAREER_NONE") : text;
}

void PublicProfileScreen::present_share_card(const Json& profile) {
    const Json card = engine::get_object(profile, "shareCard");
    // Returning early is enough to leave the panel out, because hide_content hid it before this
    // call.
    if (card.empty()) {
        return;
    }
    const bool supporter =
        engine::get_bool(engine::get_object(profile, "premiumSupporter"), "active");
    share_border_ = supporter ? SUPPORTER_COLOR : PLAIN_COLOR;
    set_panel_border(share_panel_, share_border_);
    // The mode code doubles as the event name, with underscores turned into spaces: "SPRING_DASH"
    // reads "SPRING DASH".
    std::string event_name = ui().active_mode_code();
    for (char& c : event_name) {
        c = c == '_' ? ' ' : c;
    }
    share_text_->set_text(
        ui().t(supporter ? "SUPPORTER_SHARE_CARD" : "STANDARD_RECORD_SHARE_CARD",
               {event_name, engine::get_string(card, "nickname", "--"),
                engine::get_string(profile, "countryCode", "--"),
                ui().format_record(read_amount(card, "personalBestM").value_or(0)),
                rank_text(card, "worldRank")}));
    share_panel_->show();
    share_button_->set_visible(share_offered_);
}

// Works in either order with the profile's arrival. The flag is kept for present_share_card, and a
// card already on show gets its button at once.
void PublicProfileScreen::set_share_offered(bool offered) {
    share_offered_ = offered;
    share_button_->set_visible(offered && share_panel_->is_visible());
}

std::string PublicProfileScreen::share_caption() const {
    // The record and share text can outlast a failure, so the state flags are tested as well as
    // the card itself.
    if (loading_ || !error_code_.empty() ||
        engine::get_object(current_profile_, "shareCard").empty()) {
        return "";
    }
    return ResultCardScreen::append_validated_profile_link(share_text_->text(), current_profile_);
}

Json PublicProfileScreen::share_card_data() const {
    const auto* card = ui().screen_as<ResultCardScreen>();
    const Json share = engine::get_object(current_profile_, "shareCard");
    if (card == nullptr || share.empty()) {
        return Json::object();
    }
    std::string nickname = engine::get_string(share, "nickname");
    // The card's own nickname comes first, then the profile's, then "--".
    if (nickname.empty()) {
        nickname = engine::get_string(current_profile_, "nickname", "--");
    }
    // A missing rank is passed as 0 here, not as the dash used in the labels, because this
    // argument is a number.
    return card->build_share_card_data(
        nickname, engine::get_string(current_profile_, "countryCode", "--"),
        ui().format_record(read_amount(share, "personalBestM").value_or(0)),
        read_rank(share, "worldRank").value_or(0), ui().t("OFFICIAL_RECORD_VERIFIED"), "",
        engine::get_string(current_profile_, "linkHostname"));
}

void PublicProfileScreen::show_share_result(bool share_sheet, std::string_view error_code) {
    if (!error_code.empty()) {
        show_public_profile_action_error(error_code);
        return;
    }
    show_public_profile_action_message(share_sheet ? "RECORD_CARD_SHARED" : "RECORD_CARD_COPIED");
}

void PublicProfileScreen::present_reactions(const Json& profile) {
    const Json reactions = engine::get_object(profile, "reactions");
    const int64_t total = read_amount(reactions, "total").value_or(0);
    // Exactly 1 takes the singular text; 0, which also stands for a missing total, and 2 or more
    // take the other one.
    reactions_line_->set_text(ui().t(total == 1 ? "REACTIONS_RECEIVED_ONE" : "REACTIONS_RECEIVED",
                                     {format_number(total)}));
    reactions_line_->add_theme_color_override(engine::ThemeColor::FONT_COLOR, MUTED_COLOR);
    reactions_line_->show();
    reactions_row_->show();
    const Json counts = engine::get_object(reactions, "counts");
    const Json sent = engine::get_array(reactions, "viewerSent");
    for (size_t i = 0; i < REACTIONS.size(); ++i) {
        const std::string code(REACTIONS[i]);
        const bool was_sent = std::find(sent.begin(), sent.end(), Json(code)) != sent.end();
        // The leading check mark is more than decoration: refresh_reaction_buttons reads it back
        // to know what was sent. A reaction sent by the viewer with a count of 3 reads like "✓
        // Nice  3", an unsent one "Nice  3".
        set_plain_text(reaction_buttons_[i],
                       (was_sent ? std::string(CHECK_MARK) : std::string()) + ui().t(code) + "  " +
                           format_number(read_amount(counts, code).value_or(0)));
    }
    // Has to follow the loop, since it judges the texts just written.
    refresh_reaction_buttons(false);
}

void PublicProfileScreen::refresh_reaction_buttons(bool pending) {
    const bool own = is_own_profile();
    for (engine::Button* button : reaction_buttons_) {
        // The button text is the sole record of a sent reaction here, so changing the prefix in
        // present_reactions without changing this test would make sent reactions pressable again.
        const bool sent = button->text().starts_with(CHECK_MARK);
        // One true condition is enough to disable: own profile, an action in progress, already
        // sent, still loading, or a failed load.
        button->set_disabled(own || pending || sent || loading_ || !error_code_.empty());
    }
}

void PublicProfileScreen::save_own_profile() {
    if (!is_own_profile()) {
        return;
    }
    // Locked before the intent goes out, so an answer given during the emit can unlock again. In
    // the opposite order, the lock would be set after that answer and remain.
    set_public_profile_pending(true);
    ui().public_profile_save_pressed.emit(message_field_->text(), link_field_->text());
}

void PublicProfileScreen::send_reaction(std::string_view reaction) {
    // Guards calls that do not come from a button, since on the player's own profile the buttons
    // are disabled anyway.
    if (current_profile_id_.empty() || is_own_profile()) {
        return;
    }
    set_public_profile_pending(true);
    ui().public_profile_reaction_pressed.emit(current_profile_id_, std::string(reaction));
}

// Needs the exact code, such as "NICE"; the translated label or another letter case gives null.
engine::Button* PublicProfileScreen::reaction_button(std::string_view reaction) const {
    for (size_t i = 0; i < REACTIONS.size(); ++i) {
        if (REACTIONS[i] == reaction) {
            return reaction_buttons_[i];
        }
    }
    return nullptr;
}

// --- Event and language ---

void PublicProfileScreen::apply_active_mode(const ModeDefinition& mode) {
    // The portrait follows the new mode at once. The event name in the share text is read when the
    // card is presented, so it changes with the next presentation.
    portrait_->set_mode(mode.code);
}

void PublicProfileScreen::refresh_after_locale_change() {
    // Done before the visibility test, because the show methods do not set this hint and a hidden
    // screen would otherwise keep it in the old language.
    message_field_->set_placeholder(ui().t("PROFILE_MESSAGE_HINT"));
    // Replaying a state can call show(), which would open a hidden screen. A hidden one needs no
    // replay, as its next opening writes the texts anew.
    if (!is_visible_in_tree()) {
        return;
    }
    // Replays the current state from the stored data without emitting a request. The error is
    // tested first, then loading, and what remains is the loaded profile. Each path also increases
    // profile_serial_, so a share still waiting for its image sees a changed state.
    if (!error_code_.empty()) {
        show_public_profile_error(error_code_);
    } else if (loading_) {
        show_public_profile_loading(current_profile_id_);
    } else {
        show_public_profile(current_profile_);
    }
}

}  // namespace zenvar
