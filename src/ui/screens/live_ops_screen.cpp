/*
 * Lays out a scrolling screen of announcements, reward mail, a daily attendance grid and a coupon
 * field, and fills it from JSON records handed in by its callers. Presses go out as signals on the
 * shared GameUI object; the answer comes back through a pending method, which locks a button and
 * shows a waiting line, and then a result method, which settles both. The unclaimed mail count and
 * the attendance flag are shared state: methods that change them then refresh the badges on the
 * hub and settings screens. Popup announcements take their own path through a dialog, guarded by
 * one pending id that is reported as seen when the dialog is confirmed.
 */
#include "src/ui/screens/live_ops_screen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/strings.h"
#include "engine/ui/accept_dialog.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/style_box.h"
#include "src/services/reply_numbers.h"
#include "src/ui/cosmetic_shop_rules.h"
#include "src/ui/dialogs/app_exit_dialog.h"
#include "src/ui/game_ui.h"
#include "src/ui/keyed_text.h"
#include "src/ui/screens/settings_screen.h"
#include "src/ui/screens/world_hub_screen.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"
#include "src/ui/widgets/mobile_drag_scroll_container.h"

namespace zenvar {

using engine::Color;
using engine::Json;

namespace {

constexpr Color BACKDROP_COLOR = rgb_hex(0x050a1c, 0.96f);
constexpr Color ERROR_COLOR = rgb_hex(0xffb9c7);
constexpr Color MAILBOX_FRAME = rgb_hex(0xffd76d);
constexpr Color ATTENDANCE_FRAME = rgb_hex(0x6ddbc4);
constexpr Color COUPON_FRAME = rgb_hex(0xd987ff);
constexpr Color URGENT_FRAME = rgb_hex(0xff718f);
constexpr Color URGENT_HEADING = rgb_hex(0xffb6c5);
constexpr Color NOTICE_FILL = rgb_hex(0x0a1432);
constexpr Color NORMAL_FRAME = rgb_hex(0x75b8ff);
constexpr Color ANNOUNCEMENT_BODY = rgb_hex(0xd8e5ff);
constexpr Color MAIL_HEADING = rgb_hex(0xfff0a5);
constexpr Color MAIL_BODY = rgb_hex(0xdce8ff);
constexpr Color MAIL_REWARD = rgb_hex(0x7df7d2);
constexpr Color CLAIMED_FRAME = rgb_hex(0x63769d);
constexpr Color CLAIMED_HEADING = rgb_hex(0xc7d0e3);
constexpr Color CLAIMED_BODY = rgb_hex(0xabb8d3);
constexpr Color CLAIMED_REWARD = rgb_hex(0x8f9bb5);
constexpr Color MAIL_CLAIM_COLOR = rgb_hex(0xffd76d);
constexpr Color MAIL_CLAIMED_COLOR = rgb_hex(0x64708e);
constexpr Color TILE_CLAIMED_FRAME = rgb_hex(0x61e1a0);
constexpr Color TILE_CLAIMED_TEXT = rgb_hex(0x91f2be);
constexpr Color TILE_OPEN_FRAME = rgb_hex(0x355080);
constexpr Color STATUS_COLOR = rgb_hex(0xffe3a8);
// Used here to narrow the header's spacer, so that the title row allows for the scroll bar beside
// it.
constexpr double SCROLL_BAR_WIDTH_PX = 6.0;
constexpr double SCREEN_MARGIN_PX = 18.0;
constexpr double BACK_BUTTON_WIDTH_PX = 150.0;
constexpr int HEADING_FONT_SIZE = 23;
constexpr int BODY_FONT_SIZE = 17;
constexpr int MAIL_BUTTON_FONT_SIZE = 20;
constexpr engine::Vector2 MAIL_BUTTON_MIN_SIZE_PX{150.0, 52.0};

// Lives as long as the program, so helpers can return a reference to it in place of a missing
// record.
const Json EMPTY_OBJECT = Json::object();

// A missing key, a null, an array or a string all give the empty object, so callers can read
// fields with their defaults and need no checks. The reference points into the given record or to
// EMPTY_OBJECT, so the record must outlive its use.
const Json& object_or_empty(const Json& record, std::string_view key) {
    const Json* found = engine::find_value(record, key);
    return found != nullptr && found->is_object() ? *found : EMPTY_OBJECT;
}

// A record without a readable count gives 0. Values below zero are dealt with where the badge
// total is added up.
int64_t unclaimed_of(const Json& mailbox) {
    return read_amount(mailbox, "unclaimedCount").value_or(0);
}

// Both conditions must hold: a day marked as claimed wins over a claimable flag that is still set,
// and an empty record gives false because claimable defaults to false.
bool claimable_of(const Json& attendance) {
    return !engine::get_bool(attendance, "claimedToday", false) &&
           engine::get_bool(attendance, "claimable", false);
}

// Adds a wrapped, left-aligned label that is hidden when its text is empty, so a mail or
// announcement without a title or body shows no blank line. Labels that start empty and get text
// later have to be shown by the caller.
engine::Label* add_text(engine::Control* parent, std::string text, int size, const Color& color) {
    // Read before the move below, since a moved-from string has no guaranteed content.
    const bool empty = text.empty();
    engine::Label* label = parent->add_child(make_label(std::move(text), size, color));
    label->set_visible(!empty);
    label->set_autowrap(true);
    label->set_horizontal_alignment(engine::HAlign::Left);
    return label;
}

void add_rule(const GameUI& ui, engine::Control* parent, std::string_view key) {
    engine::Label* rule = parent->add_child(make_keyed_label(ui, key, BODY_FONT_SIZE, MUTED_COLOR));
    rule->set_autowrap(true);
    rule->set_horizontal_alignment(engine::HAlign::Left);
}

// Takes the last child until none are left, reading the count again each round. Pointers kept to
// the removed children are not touched here, which is why the mailbox code empties mail_buttons_
// right after calling this.
void clear_children(engine::Control* parent) {
    while (parent->child_count() > 0) {
        parent->remove_child(parent->child(parent->child_count() - 1));
    }
}

}  // namespace

// The widget tree is built once, here; the show and populate methods later change texts and states
// and refill the lists inside it.
LiveOpsScreen::LiveOpsScreen(GameUI& ui) : UiScreen(ui, ID) {
    build();
}

// Sets the widget pointers that the other methods use without null checks, so it has to finish
// before any of them runs. The urgent notice is the exception: its pointer may stay null and is
// tested before use.
void LiveOpsScreen::build() {
    add_overlay_shade(*this, BACKDROP_COLOR, "Backdrop");
    scroll_ = make_child<MobileDragScrollContainer>("LiveOpsScroll");
    scroll_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect, SCREEN_MARGIN_PX);
    scroll_->set_scroll_deadzone(GameUI::MOBILE_SCROLL_DEADZONE_PX);
    auto* column = scroll_->make_child<engine::VBoxContainer>("LiveOpsColumn");
    column->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    column->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 14);

    auto* header = column->make_child<engine::HBoxContainer>("Header");
    back_button_ = header->add_child(make_keyed_button(ui(), "BACK", PRIMARY_COLOR, false));
    back_button_->set_name("LiveOpsBackButton");
    back_button_->set_custom_minimum_size({BACK_BUTTON_WIDTH_PX, 0.0});
    connect_intent(back_button_, ui().live_ops_back_pressed);
    auto* title = header->add_child(make_keyed_label(ui(), "NEWS_AND_REWARDS", 30, TITLE_COLOR));
    title->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    auto* spacer = header->make_child<engine::Control>("Spacer");
    // Balances the back button on the other side of the expanding title: 150 - 6 = 144 px, the 6
    // being the scroll bar's width.
    spacer->set_custom_minimum_size({BACK_BUTTON_WIDTH_PX - SCROLL_BAR_WIDTH_PX, 0.0});
    spacer->set_mouse_filter(MouseFilter::Ignore);

    column->add_child(make_keyed_label(ui(), "ANNOUNCEMENTS", HEADING_FONT_SIZE, TITLE_COLOR));
    announcement_list_ = column->make_child<engine::VBoxContainer>("AnnouncementList");
    announcement_list_->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);

    engine::VBoxContainer* mail = add_panel(column, "MailboxPanel", "MAILBOX", MAILBOX_FRAME);
    add_rule(ui(), mail, "MAILBOX_RULE");
    mailbox_list_ = mail->make_child<engine::VBoxContainer>("MailboxList");
    mailbox_list_->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    mail_status_ = add_text(mail, "", BODY_FONT_SIZE, STATUS_COLOR);
    // add_text hid this label because its text is empty. Later code in this class calls just text
    // setters on it, so it is made visible here; the attendance and coupon status lines need the
    // same.
    mail_status_->show();
    mail_status_->set_name("MailStatus");

    engine::VBoxContainer* attendance =
        add_panel(column, "AttendancePanel", "ATTENDANCE_7_DAY", ATTENDANCE_FRAME);
    add_rule(ui(), attendance, "ATTENDANCE_RULE");
    day_grid_ = attendance->make_child<engine::GridContainer>("DayGrid");
    day_grid_->set_columns(2);
    day_grid_->add_theme_constant_override(engine::ThemeConstant::H_SEPARATION, 10);
    day_grid_->add_theme_constant_override(engine::ThemeConstant::V_SEPARATION, 10);
    attendance_status_ = add_text(attendance, "", BODY_FONT_SIZE, STATUS_COLOR);
    attendance_status_->show();
    attendance_status_->set_name("AttendanceStatus");
    attendance_button_ =
        attendance->add_child(make_keyed_button(ui(), "ATTENDANCE_CLAIM", ATTENDANCE_FRAME, true));
    attendance_button_->set_name("AttendanceClaimButton");
    // Stays locked until populate_attendance reads a record that says today's reward can be
    // claimed.
    attendance_button_->set_disabled(true);
    connect_intent(attendance_button_, ui().attendance_claim_pressed);

    engine::VBoxContainer* coupon = add_panel(column, "CouponPanel", "EVENT_COUPON", COUPON_FRAME);
    auto* coupon_row = coupon->make_child<engine::HBoxContainer>("CouponRow");
    coupon_row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    coupon_field_ = coupon_row->make_child<engine::LineEdit>("CouponField");
    // The upper length limit is enforced while typing, the lower one in on_coupon_redeem_pressed.
    coupon_field_->set_max_length(COUPON_MAX_CHARS);
    coupon_field_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    coupon_field_->set_placeholder(ui().t("COUPON_HINT"));
    redeem_button_ = coupon_row->add_child(make_keyed_button(ui(), "REDEEM", COUPON_FRAME, false));
    redeem_button_->set_name("RedeemButton");
    // Goes through a handler of this class instead of connect_intent, because the typed code must
    // be trimmed and measured before the signal is sent with it.
    redeem_button_->pressed.connect(redeem_button_, [this] { on_coupon_redeem_pressed(); });
    coupon_status_ = add_text(coupon, "", BODY_FONT_SIZE, STATUS_COLOR);
    coupon_status_->show();
    coupon_status_->set_name("CouponStatus");

    // The dialog is set up completely while this function still owns it; the move into add_dialog
    // further down leaves this pointer empty.
    auto notice = std::make_unique<engine::AcceptDialog>("UrgentNotice");
    // Opaque, so the screen below does not show through the notice's text.
    auto notice_style = make_panel_style();
    notice_style->set_bg_color(NOTICE_FILL);
    notice_style->set_border_color(URGENT_FRAME);
    notice->add_theme_stylebox_override(engine::ThemeStyle::PANEL, notice_style);
    notice->set_custom_minimum_size({600.0, 0.0});
    notice->set_always_on_top(true);
    notice->title_label()->add_theme_color_override(engine::ThemeColor::FONT_COLOR, URGENT_HEADING);
    notice->title_label()->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, 25);
    notice->message_label()->add_theme_color_override(engine::ThemeColor::FONT_COLOR,
                                                      ANNOUNCEMENT_BODY);
    notice->set_title(ui().t("URGENT_NOTICE"));
    notice->set_ok_button_text(ui().t("OK"));
    apply_button_palette(notice->ok_button(), URGENT_FRAME, true);
    notice->ok_button()->set_custom_minimum_size(AppExitDialog::BUTTON_MIN_SIZE_PX);
    notice->ok_button()->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE,
                                                      AppExitDialog::BUTTON_FONT_SIZE);
    notice->hide();
    // Ownership passes to the GameUI here and urgent_notice_ is kept as a plain pointer. The cast
    // restores the type the dialog was created with.
    urgent_notice_ = static_cast<engine::AcceptDialog*>(ui().add_dialog(std::move(notice)));
    // Without a registered dialog there is nothing to connect, and open_urgent_notice returns
    // early for the same reason.
    if (urgent_notice_ != nullptr) {
        urgent_notice_->confirmed.connect(urgent_notice_,
                                          [this] { on_urgent_announcement_closed(); });
    }
}

// Returns the column inside the new panel, not the panel itself, so what callers add lands below
// the heading.
engine::VBoxContainer* LiveOpsScreen::add_panel(engine::VBoxContainer* column, const char* name,
                                                std::string_view heading_key, const Color& frame) {
    auto* panel = column->make_child<engine::PanelContainer>(name);
    panel->add_theme_stylebox_override(engine::ThemeStyle::PANEL, make_feature_panel_style(frame));
    auto* inner = panel->make_child<engine::VBoxContainer>("Inner");
    inner->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    inner->add_child(make_keyed_label(ui(), heading_key, HEADING_FONT_SIZE, TITLE_COLOR));
    return inner;
}

// Hides the hub, the primary screens and the quick start before showing this one. Calling show()
// last means that none of the hiding above can take this screen away again. The hub and the quick
// start are looked up each time and skipped if absent.
void LiveOpsScreen::show_this_screen() {
    if (auto* hub = ui().screen_as<WorldHubScreen>()) {
        hub->hide();
    }
    ui().hide_all_primary_screens();
    if (UiScreen* quick_start = ui().screen(ScreenId::QuickStart)) {
        quick_start->hide();
    }
    show();
}

void LiveOpsScreen::add_muted_line(engine::VBoxContainer* list, std::string_view key) {
    list->add_child(make_keyed_label(ui(), key, BODY_FONT_SIZE, MUTED_COLOR));
}

// Puts waiting lines into the announcements and the mailbox and locks the attendance and redeem
// buttons until show_live_operations brings the answer. The mail count and the attendance flag are
// left alone, so the badges keep their last known number during the wait.
void LiveOpsScreen::show_live_operations_loading() {
    show_this_screen();
    clear_children(announcement_list_);
    add_muted_line(announcement_list_, "LOADING");
    clear_children(mailbox_list_);
    // The map points at buttons in the rows just removed, so it is emptied together with them.
    mail_buttons_.clear();
    add_muted_line(mailbox_list_, "LOADING");
    set_plain_text(mail_status_, "");
    attendance_button_->set_disabled(true);
    redeem_button_->set_disabled(true);
    set_keyed_text(attendance_status_, ui(), "LOADING");
    set_plain_text(coupon_status_, "");
}

// Ends the loading state in one of two ways. With an error code the data is not read: the
// announcements give way to the error text, the mailbox is emptied and attendance stays locked.
// Without one, each section is filled from its part of the record, and a missing part is treated
// as an empty one. The redeem button is unlocked either way.
void LiveOpsScreen::show_live_operations(const Json& data, std::string_view error_code) {
    show_this_screen();
    clear_children(announcement_list_);
    if (!error_code.empty()) {
        add_text(announcement_list_, ui().error_text(error_code), BODY_FONT_SIZE, ERROR_COLOR);
        // Filling from the empty object sets the mail count to 0 and writes the mail status
        // itself, so the online-required text has to be set after this call.
        populate_reward_mailbox(EMPTY_OBJECT);
        set_keyed_text(mail_status_, ui(), "ONLINE_REQUIRED");
        attendance_button_->set_disabled(true);
        set_keyed_text(attendance_status_, ui(), "ONLINE_REQUIRED");
        redeem_button_->set_disabled(false);
        return;
    }
    const Json& record = data.is_object() ? data : EMPTY_OBJECT;
    // Stores the mail count and the attendance flag together before the sections are filled.
    // Otherwise the badge refresh inside populate_reward_mailbox would add the new mail count to
    // the attendance flag of the previous load.
    update_live_operations_summary(record);
    const Json* announcements = engine::find_value(record, "announcements");
    // A missing list becomes an empty array, which ends in the line for no announcements.
    fill_announcements(announcements != nullptr ? *announcements : Json::array());
    populate_reward_mailbox(object_or_empty(record, "mailbox"));
    populate_attendance(object_or_empty(record, "attendance"));
    redeem_button_->set_disabled(false);
}

// Appends cards without clearing the list, so the caller clears it first. Entries that are not
// objects are skipped, and if none remain, or the value is not an array, a single muted line is
// shown.
void LiveOpsScreen::fill_announcements(const Json& announcements) {
    bool any = false;
    if (announcements.is_array()) {
        for (const Json& entry : announcements) {
            if (!entry.is_object()) {
                continue;
            }
            any = true;
            // Priority decides the colours alone; whether a popup opens depends on popupRequired
            // below. A missing priority counts as normal.
            const bool urgent = engine::get_string(entry, "priority", "NORMAL") == "URGENT";
            auto* card = announcement_list_->make_child<engine::PanelContainer>("Announcement");
            card->add_theme_stylebox_override(
                engine::ThemeStyle::PANEL,
                make_feature_panel_style(urgent ? URGENT_FRAME : NORMAL_FRAME));
            auto* inner = card->make_child<engine::VBoxContainer>("Inner");
            add_text(inner, engine::get_string(entry, "title"), BODY_FONT_SIZE + 3,
                     urgent ? URGENT_HEADING : Color::WHITE);
            add_text(inner, engine::get_string(entry, "body"), BODY_FONT_SIZE, ANNOUNCEMENT_BODY);
            // The pending id lets one notice through at a time. If entries "a" and "b" both
            // require a popup, "a" sets the id and opens the dialog, while "b" finds the id taken
            // and gets just its card.
            if (engine::get_bool(entry, "popupRequired", false) && pending_urgent_id_.empty()) {
                pending_urgent_id_ = engine::get_string(entry, "id");
                open_urgent_notice(entry);
            }
        }
    }
    if (!any) {
        add_muted_line(announcement_list_, "NO_ANNOUNCEMENTS");
    }
}

// Fills and opens the dialog, or puts the announcement aside while the splash is up. Callers set
// pending_urgent_id_ beforehand, since closing the dialog reports that id.
void LiveOpsScreen::open_urgent_notice(const Json& announcement) {
    if (urgent_notice_ == nullptr) {
        return;
    }
    // The studio splash lies over everything: the notice waits until it is gone.
    if (ui().studio_splash() != nullptr) {
        // Stored as a copy because the argument belongs to the caller's record, which may be gone
        // by the time the splash ends. process() picks it up from here.
        notice_after_splash_ = announcement;
        return;
    }
    // The translated heading stands in when the title is missing or is not a string; a title that
    // is an empty string is used as it is.
    const Json* title = engine::find_value(announcement, "title");
    urgent_notice_->set_title(title != nullptr && title->is_string() ? title->get<std::string>()
                                                                     : ui().t("URGENT_NOTICE"));
    urgent_notice_->set_text(engine::get_string(announcement, "body"));
    urgent_notice_->popup_centered();
}

// Opens a notice that was held back by the splash, on the first frame that finds the splash gone.
void LiveOpsScreen::process(double delta) {
    UiScreen::process(delta);
    if (!notice_after_splash_.is_null() && ui().studio_splash() == nullptr) {
        // The exchange sets the slot back to null before the notice opens, so the following frames
        // do not open it again.
        open_urgent_notice(std::exchange(notice_after_splash_, Json()));
    }
}

// Opens a popup from a record without showing this screen or touching its lists. Does nothing
// while an earlier announcement is still waiting to be confirmed. The first entry that requires a
// popup settles the matter: the search ends there, even if that entry has no id and so no dialog
// opens.
void LiveOpsScreen::show_urgent_announcement_if_needed(const Json& data) {
    const Json* announcements =
        data.is_object() ? engine::find_value(data, "announcements") : nullptr;
    if (!pending_urgent_id_.empty() || announcements == nullptr || !announcements->is_array()) {
        return;
    }
    for (const Json& entry : *announcements) {
        if (!entry.is_object() || !engine::get_bool(entry, "popupRequired", false)) {
            continue;
        }
        pending_urgent_id_ = engine::get_string(entry, "id");
        if (!pending_urgent_id_.empty()) {
            open_urgent_notice(entry);
        }
        return;
    }
}

// Runs when the dialog is confirmed and reports the pending announcement as seen. An empty id
// means there is nothing to report.
void LiveOpsScreen::on_urgent_announcement_closed() {
    if (pending_urgent_id_.empty()) {
        return;
    }
    // The id is taken out before the signal goes out, so a handler that brings in new
    // announcements finds the slot free, and the emitted id is a local that such a handler cannot
    // change.
    const std::string id = std::exchange(pending_urgent_id_, std::string());
    ui().announcement_seen.emit(id);
}

// Rebuilds the rows and the button map from the record. The unclaimed count comes from the
// record's own field and is not counted from the rows, so the two can differ: with no rows and a
// count of 3, the list says there is no mail while the status line still gives the 3.
void LiveOpsScreen::populate_reward_mailbox(const Json& mailbox) {
    clear_children(mailbox_list_);
    mail_buttons_.clear();
    mail_unclaimed_count_ = unclaimed_of(mailbox);
    const Json* items = engine::find_value(mailbox, "items");
    bool any = false;
    if (items != nullptr && items->is_array()) {
        for (const Json& mail : *items) {
            if (mail.is_object()) {
                add_mail_row(mail);
                any = true;
            }
        }
    }
    if (!any) {
        add_muted_line(mailbox_list_, "NO_MAIL");
        // Without rows a count of 0 leaves the status blank; with rows the count is written even
        // when it is 0.
        set_plain_text(mail_status_, mail_unclaimed_count_ > 0
                                         ? ui().t("MAIL_UNCLAIMED_COUNT", {mail_unclaimed_count_})
                                         : std::string());
    } else {
        set_plain_text(mail_status_, ui().t("MAIL_UNCLAIMED_COUNT", {mail_unclaimed_count_}));
    }
    refresh_live_ops_badges();
}

// Any kind other than COIN, including a missing one, is worded as a cosmetic. The fallback name
// passed to the lookup is displayName, or the cosmetic's id when the record has no displayName.
std::string LiveOpsScreen::reward_name(const Json& reward) const {
    if (engine::get_string(reward, "kind") == "COIN") {
        return ui().t("MAIL_REWARD_COIN", {format_number(read_amount(reward, "coin").value_or(0))});
    }
    const std::string id = engine::get_string(reward, "cosmeticId");
    const std::string name =
        cosmetic_name(ui().localization(), id, engine::get_string(reward, "displayName", id));
    return ui().t("MAIL_REWARD_COSMETIC", {name});
}

// Adds one mail as a panel, with muted colours and a locked button if it is already claimed. The
// rest of the class reaches the row's button by mail id through mail_buttons_.
void LiveOpsScreen::add_mail_row(const Json& mail) {
    const bool claimed = engine::get_bool(mail, "claimed", false);
    const std::string id = engine::get_string(mail, "id");
    auto* row = mailbox_list_->make_child<engine::PanelContainer>("MailRow");
    row->add_theme_stylebox_override(
        engine::ThemeStyle::PANEL,
        make_feature_panel_style(claimed ? CLAIMED_FRAME : MAILBOX_FRAME));
    auto* inner = row->make_child<engine::VBoxContainer>("Inner");
    add_text(inner, engine::get_string(mail, "title"), BODY_FONT_SIZE + 2,
             claimed ? CLAIMED_HEADING : MAIL_HEADING);
    add_text(inner, engine::get_string(mail, "body"), BODY_FONT_SIZE,
             claimed ? CLAIMED_BODY : MAIL_BODY);
    add_text(inner, reward_name(object_or_empty(mail, "reward")), BODY_FONT_SIZE,
             claimed ? CLAIMED_REWARD : MAIL_REWARD);
    auto* footer = inner->make_child<engine::HBoxContainer>("Footer");
    auto* expiry = add_text(
        footer, ui().t("MAIL_EXPIRES", {format_utc_date(engine::get_string(mail, "expiresAt"))}),
        BODY_FONT_SIZE - 1, MUTED_COLOR);
    expiry->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    engine::Button* claim = footer->add_child(
        claimed ? make_keyed_button(ui(), "MAIL_CLAIMED", MAIL_CLAIMED_COLOR, false)
                : make_keyed_button(ui(), "MAIL_CLAIM", MAIL_CLAIM_COLOR, true));
    claim->set_name("MailClaimButton");
    claim->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, MAIL_BUTTON_FONT_SIZE);
    claim->set_custom_minimum_size(MAIL_BUTTON_MIN_SIZE_PX);
    // A mail without an id is still listed, but its button stays locked and unconnected, because
    // the claim signal has to name the mail.
    claim->set_disabled(claimed || id.empty());
    if (!id.empty()) {
        connect_intent(claim, ui().mail_claim_pressed, id);
        // If an id occurs twice, the later row's button replaces the earlier one in the map, and
        // mail_button finds the later one.
        mail_buttons_[id] = claim;
    }
}

// Gives null for an id that is not in the current list, for instance after a reload dropped that
// mail, so callers test the result.
engine::Button* LiveOpsScreen::mail_button(std::string_view mail_id) const {
    const auto found = mail_buttons_.find(mail_id);
    return found != mail_buttons_.end() ? found->second : nullptr;
}

// Rebuilds the day tiles, then sets the claim button, the status line and the badges from the same
// record. An empty record leaves no tiles and a locked button.
void LiveOpsScreen::populate_attendance(const Json& attendance) {
    clear_children(day_grid_);
    const Json* days = engine::find_value(attendance, "days");
    if (days != nullptr && days->is_array()) {
        for (const Json& day : *days) {
            if (!day.is_object()) {
                continue;
            }
            const bool claimed = engine::get_bool(day, "claimed", false);
            auto* tile = day_grid_->make_child<engine::PanelContainer>("DayTile");
            tile->set_h_size_flags(engine::SIZE_EXPAND_FILL);
            tile->add_theme_stylebox_override(
                engine::ThemeStyle::PANEL,
                make_stat_panel_style(claimed ? TILE_CLAIMED_FRAME : TILE_OPEN_FRAME));
            std::string text = ui().t("ATTENDANCE_DAY_REWARD",
                                      {read_amount(day, "day").value_or(0),
                                       format_number(read_amount(day, "coin").value_or(0))});
            const Json* decoration = engine::find_value(day, "profileDecoration");
            // The presence of a decoration is enough to add the extra line; its contents are not
            // read.
            if (decoration != nullptr && !decoration->is_null()) {
                text += "\n" + ui().t("ATTENDANCE_PROFILE_REWARD");
            }
            tile->add_child(make_label(std::move(text), BODY_FONT_SIZE,
                                       claimed ? TILE_CLAIMED_TEXT : Color::WHITE));
        }
    }
    const bool claimed_today = engine::get_bool(attendance, "claimedToday", false);
    attendance_claimable_ = claimable_of(attendance);
    // The lock and the wording have different sources. A day that is neither claimed nor claimable
    // shows the normal claim text on a locked button.
    attendance_button_->set_disabled(!attendance_claimable_);
    set_keyed_text(attendance_button_, ui(),
                   claimed_today ? "ATTENDANCE_CLAIMED_TODAY" : "ATTENDANCE_CLAIM");
    std::string status =
        ui().t("ATTENDANCE_SERVER_DATE", {engine::get_string(attendance, "serverDate", "-")});
    if (engine::get_bool(attendance, "profileDecorationOwned", false)) {
        status += "\n" + ui().t("ATTENDANCE_PROFILE_OWNED");
    }
    // Replaces whatever the status line held, so a caller with its own message has to write it
    // after this method returns.
    set_plain_text(attendance_status_, std::move(status));
    refresh_live_ops_badges();
}

// Updates the two values behind the badges without touching the lists or showing the screen. Data
// that is not an object, or lacks a section, counts as nothing pending there.
void LiveOpsScreen::update_live_operations_summary(const Json& data) {
    const Json& record = data.is_object() ? data : EMPTY_OBJECT;
    mail_unclaimed_count_ = unclaimed_of(object_or_empty(record, "mailbox"));
    attendance_claimable_ = claimable_of(object_or_empty(record, "attendance"));
    refresh_live_ops_badges();
}

std::string LiveOpsScreen::badge_text(int64_t pending) {
    // The limit itself is still written as a number; only values above it are shortened.
    return pending > BADGE_MAX_SHOWN ? std::string("99+") : format_number(pending);
}

// Adds the unclaimed mails and one more for a claimable attendance reward, then shows the sum on
// both screens. Three mails and an open reward give 4; a sum of 0 hides the badge. Every change to
// either value has to be followed by this call, since the badges hold finished text.
void LiveOpsScreen::refresh_live_ops_badges() {
    const int64_t pending =
        std::max<int64_t>(0, mail_unclaimed_count_) + (attendance_claimable_ ? 1 : 0);
    auto present = [&](engine::Button* button, engine::Label* badge) {
        if (button != nullptr) {
            set_keyed_text(button, ui(), "NEWS_AND_REWARDS");
        }
        if (badge != nullptr) {
            badge->set_text(badge_text(pending));
            badge->set_visible(pending > 0);
        }
    };
    // Either screen may be absent, and then its part is skipped.
    if (auto* hub = ui().screen_as<WorldHubScreen>()) {
        present(hub->live_ops_button(), hub->live_ops_badge());
    }
    if (auto* settings = ui().screen_as<SettingsScreen>()) {
        present(settings->news_button(), settings->news_badge());
    }
}

// Locks the mail's button while the claim is being checked, so it cannot be pressed twice. The
// status line changes even if the mail has no button in the list.
void LiveOpsScreen::show_mail_pending(std::string_view mail_id) {
    if (engine::Button* button = mail_button(mail_id)) {
        button->set_disabled(true);
    }
    set_keyed_text(mail_status_, ui(), "MAIL_VERIFYING");
}

// Settles a claim started by show_mail_pending. A failure unlocks the button for another try and
// shows the error; a success keeps it locked, relabels it and lowers the count. The button is
// looked up afresh, so if the list was rebuilt without this mail meanwhile, the count and the
// status are still updated.
void LiveOpsScreen::show_mail_result(std::string_view mail_id, bool success, const Json& data,
                                     std::string_view error_code) {
    engine::Button* button = mail_button(mail_id);
    if (!success) {
        if (button != nullptr) {
            button->set_disabled(false);
        }
        set_plain_text(mail_status_, ui().error_text(error_code));
        return;
    }
    if (button != nullptr) {
        button->set_disabled(true);
        set_keyed_text(button, ui(), "MAIL_CLAIMED");
    }
    // Counted down locally, without waiting for a new mailbox record: 3 becomes 2, and 0 stays 0.
    mail_unclaimed_count_ = std::max<int64_t>(0, mail_unclaimed_count_ - 1);
    refresh_live_ops_badges();
    const Json& reward = object_or_empty(data, "reward");
    if (engine::get_string(reward, "kind") == "COIN") {
        set_plain_text(
            mail_status_,
            ui().t("MAIL_RECEIVED_COIN", {format_number(read_amount(reward, "coin").value_or(0))}));
    } else if (engine::get_bool(reward, "alreadyOwned", false)) {
        set_keyed_text(mail_status_, ui(), "MAIL_ALREADY_OWNED");
    } else {
        set_keyed_text(mail_status_, ui(), "MAIL_RECEIVED_COSMETIC");
    }
}

void LiveOpsScreen::show_attendance_pending() {
    attendance_button_->set_disabled(true);
    set_keyed_text(attendance_status_, ui(), "ATTENDANCE_VERIFYING");
}

// On success the returned attendance record redraws the section; on failure the tiles and the
// badges stay as they were.
void LiveOpsScreen::show_attendance_result(bool success, const Json& data,
                                           std::string_view error_code) {
    if (!success) {
        set_plain_text(attendance_status_, ui().error_text(error_code));
        // Most errors unlock the button for another try. When the reward was already claimed a
        // retry has no use, so the button stays locked.
        attendance_button_->set_disabled(error_code == "attendance_already_claimed");
        return;
    }
    // Has to come before the receipt text below, because populate_attendance writes the server
    // date into the same status line.
    populate_attendance(object_or_empty(data, "attendance"));
    const Json& reward = object_or_empty(data, "reward");
    std::string status =
        ui().t("ATTENDANCE_RECEIVED", {format_number(read_amount(reward, "coin").value_or(0))});
    if (engine::get_bool(reward, "profileDecorationGranted", false)) {
        status += "\n" + ui().t("ATTENDANCE_PROFILE_UNLOCKED");
    }
    set_plain_text(attendance_status_, std::move(status));
}

// Trims the code and turns down one that is too short with a hint, without sending the signal.
// Length is counted in characters, not bytes, so a letter that takes three bytes in UTF-8 counts
// as one.
void LiveOpsScreen::on_coupon_redeem_pressed() {
    const std::string code = engine::strip_edges(coupon_field_->text());
    if (engine::utf8_length(code) < COUPON_MIN_CHARS) {
        set_keyed_text(coupon_status_, ui(), "COUPON_ENTER_CODE");
        return;
    }
    ui().coupon_redeem_pressed.emit(code);
}

void LiveOpsScreen::show_coupon_pending() {
    redeem_button_->set_disabled(true);
    set_keyed_text(coupon_status_, ui(), "COUPON_VERIFYING");
}

// Unlocks the redeem button whatever the outcome. A reward whose kind is not COIN, or is missing,
// gets the cosmetic message.
void LiveOpsScreen::show_coupon_result(bool success, const Json& data,
                                       std::string_view error_code) {
    redeem_button_->set_disabled(false);
    if (!success) {
        set_plain_text(coupon_status_, ui().error_text(error_code));
        return;
    }
    const Json& reward = object_or_empty(data, "reward");
    if (engine::get_string(reward, "kind") == "COIN") {
        set_plain_text(coupon_status_,
                       ui().t("COUPON_REDEEMED_COIN",
                              {format_number(read_amount(reward, "coin").value_or(0))}));
    } else {
        set_keyed_text(coupon_status_, ui(), "COUPON_REDEEMED_COSMETIC");
    }
    // Reached on success alone; after an error the typed code stays in the field and can be
    // corrected.
    coupon_field_->set_text("");
}

// The placeholder and the dialog's button were given finished translations in build(), so they are
// fetched again here. The badge refresh also sets the button texts on the hub and settings screens
// anew.
void LiveOpsScreen::refresh_after_locale_change() {
    coupon_field_->set_placeholder(ui().t("COUPON_HINT"));
    if (urgent_notice_ != nullptr) {
        urgent_notice_->set_ok_button_text(ui().t("OK"));
    }
    refresh_live_ops_badges();
}

}  // namespace zenvar
