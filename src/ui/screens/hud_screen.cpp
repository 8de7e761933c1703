#include "src/ui/screens/hud_screen.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/panel_container.h"
#include "src/data/event_table.h"
#include "src/services/reply_numbers.h"
#include "src/ui/keyed_text.h"
#include "src/ui/mode_definitions.h"
#include "src/ui/ui_format.h"
#include "src/ui/ui_toolkit.h"

namespace zenvar {

namespace {

using engine::Color;
using engine::Json;

constexpr Color OFFICIAL_COLOR = rgb_hex(0xfff0a1);
constexpr Color PRACTICE_COLOR = rgb_hex(0xc2cff5, 0.55f);
constexpr Color GAP_COLOR = rgb_hex(0xdbf0ff, 0.88f);
constexpr Color HINT_COLOR = rgb_hex(0xbad9ff, 0.24f);
constexpr Color END_RUN_COLOR = rgb_hex(0xff718f);
constexpr Color DIALOG_MESSAGE_COLOR = rgb_hex(0xf4f7ff);
constexpr float END_RUN_BUTTON_OPACITY = 0.82f;
// A dark rim around the texts that lie straight on the playfield, so they stay readable
// over the bright lower sky.
constexpr Color PLAYFIELD_TEXT_OUTLINE_COLOR = rgb_hex(0x071329, 0.62f);
constexpr int PLAYFIELD_TEXT_OUTLINE_PX = 2;
constexpr double TOP_LINES_TOP_PX = 4.0;
constexpr double BANNER_TOP_PX = 238.0;
constexpr double BANNER_PANEL_GAP_PX = 12.0;
constexpr double OVERTAKE_TOAST_TOP_PX = 296.0;
constexpr double EVENT_TOAST_TOP_PX = 340.0;
constexpr double HINTS_HEIGHT_PX = 88.0;
constexpr double HINTS_SIDE_MARGIN_PX = 24.0;
constexpr const char* TARGET_SEPARATOR = " \u00b7 ";
// The region banner's text key: this prefix and the name received.
constexpr std::string_view REGION_KEY_PREFIX = "REGION_";

// The text key of a name a backdrop sends: the prefix, then the name with blanks as
// underscores and letters in capitals ("cloud sea" -> "REGION_CLOUD_SEA").
std::string key_name(std::string_view prefix, std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return std::string(prefix) + out;
}

engine::Label* add_line(engine::Control* parent, std::string name, std::string text, int font_size,
                        const Color& color) {
    auto label = make_label(std::move(text), font_size, color);
    label->set_name(std::move(name));
    return parent->add_child(std::move(label));
}

void outline_on_playfield(engine::Label* label) {
    label->add_theme_color_override(engine::ThemeColor::FONT_OUTLINE_COLOR,
                                    PLAYFIELD_TEXT_OUTLINE_COLOR);
    label->add_theme_constant_override(engine::ThemeConstant::OUTLINE_SIZE,
                                       PLAYFIELD_TEXT_OUTLINE_PX);
}

// A centred line across the screen whose top lies `top_px` below the screen's top.
void place_across(engine::Control* control, double top_px) {
    control->set_anchors_preset(engine::LayoutPreset::TopWide);
    control->set_offset(engine::Side::Left, 0.0);
    control->set_offset(engine::Side::Right, 0.0);
    control->set_offset(engine::Side::Top, top_px);
    control->set_offset(engine::Side::Bottom, top_px);
}

}  // namespace

HudScreen::HudScreen(GameUI& ui) : UiScreen(ui, ScreenId::Hud) {
    set_mouse_filter(MouseFilter::Ignore);
    build();
}

void HudScreen::build() {
    auto* lines = make_child<engine::VBoxContainer>("TopLines");
    place_across(lines, TOP_LINES_TOP_PX);
    lines->set_mouse_filter(MouseFilter::Ignore);
    // The lines' own leading spaces them; without more, the run kind line ends clear of the
    // competition panel's top.
    lines->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 0);
    height_label_ = add_line(lines, "HeightLabel", "0 m", 46, Color::WHITE);
    best_label_ = add_line(lines, "HudBestLabel", "", 19, MUTED_COLOR);
    run_mode_label_ = add_line(lines, "RunModeLabel", "", 16, PRACTICE_COLOR);
    for (engine::Label* line : {height_label_, best_label_, run_mode_label_}) {
        outline_on_playfield(line);
    }

    build_competition_panel();
    build_toasts();
    resize_competition_panel();

    auto* hints = make_child<engine::HBoxContainer>("MovementHints");
    hints->set_anchors_preset(engine::LayoutPreset::BottomWide);
    hints->set_offset(engine::Side::Left, HINTS_SIDE_MARGIN_PX);
    hints->set_offset(engine::Side::Right, -HINTS_SIDE_MARGIN_PX);
    hints->set_offset(engine::Side::Top, -HINTS_HEIGHT_PX);
    hints->set_offset(engine::Side::Bottom, 0.0);
    hints->set_mouse_filter(MouseFilter::Ignore);
    auto* left = hints->add_child(make_keyed_label(ui(), "HOLD_LEFT", 19, HINT_COLOR));
    left->set_horizontal_alignment(engine::HAlign::Left);
    left->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    auto* right = hints->add_child(make_keyed_label(ui(), "HOLD_RIGHT", 19, HINT_COLOR));
    right->set_horizontal_alignment(engine::HAlign::Right);
    right->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    movement_hints_ = hints;

    // Added last, so it is drawn above every other element.
    run_exit_button_ = add_child(make_keyed_button(ui(), "END_RUN", END_RUN_COLOR, false));
    run_exit_button_->set_name("RunExitButton");
    run_exit_button_->set_anchors_and_offsets_preset(engine::LayoutPreset::TopLeft);
    run_exit_button_->set_custom_minimum_size(END_RUN_BUTTON_SIZE_PX);
    run_exit_button_->set_size(END_RUN_BUTTON_SIZE_PX);
    run_exit_button_->set_modulate(Color(1.0f, 1.0f, 1.0f, END_RUN_BUTTON_OPACITY));
    run_exit_button_->pressed.connect(this, [this] { open_end_run(); });

    build_end_run_dialog();
}

void HudScreen::build_competition_panel() {
    competition_panel_ = make_child<engine::PanelContainer>("CompetitionPanel");
    competition_panel_->add_theme_stylebox_override(engine::ThemeStyle::PANEL,
                                                    make_hud_panel_style());
    competition_panel_->set_mouse_filter(MouseFilter::Ignore);
    competition_panel_->set_anchor(engine::Side::Left, 1.0);
    competition_panel_->set_anchor(engine::Side::Right, 1.0);
    competition_panel_->set_offset(engine::Side::Left, -COMPETITION_PANEL_LEFT_FROM_RIGHT_PX);
    competition_panel_->set_offset(engine::Side::Right, -COMPETITION_PANEL_RIGHT_FROM_RIGHT_PX);
    competition_panel_->set_offset(engine::Side::Top, COMPETITION_PANEL_TOP_PX);
    auto* column = competition_panel_->make_child<engine::VBoxContainer>("Lines");
    column->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 2);
    column->set_mouse_filter(MouseFilter::Ignore);
    live_rank_label_ =
        column->add_child(make_keyed_label(ui(), "WORLD_RANK_CONNECTING", 18, TITLE_COLOR));
    ghost_gap_label_ = add_line(column, "GhostGap", "", 14, GAP_COLOR);
    live_overtake_label_ = add_line(column, "LiveOvertake", "", 13, MUTED_COLOR);
    milestone_label_ = add_line(column, "Milestone", "", 14, PRIMARY_COLOR);
    pace_label_ =
        column->add_child(make_keyed_label(ui(), "AHEAD_ZENVAR_PACE", 15, OFFICIAL_COLOR));
    for (engine::Label* line : {live_rank_label_, ghost_gap_label_, live_overtake_label_,
                                milestone_label_, pace_label_}) {
        line->set_horizontal_alignment(engine::HAlign::Right);
        line->set_text_overrun_ellipsis(true);
    }
    ghost_gap_label_->hide();
    live_overtake_label_->hide();
    milestone_label_->hide();
    pace_label_->hide();
    competition_panel_->hide();
}

void HudScreen::build_toasts() {
    region_banner_ = add_line(this, "Banner", "", 23, Color::WHITE);
    place_across(region_banner_, BANNER_TOP_PX);
    overtake_toast_ = add_line(this, "OvertakeToast", "", 24, TITLE_COLOR);
    place_across(overtake_toast_, OVERTAKE_TOAST_TOP_PX);
    event_toast_ = add_line(this, "EventToast", "", 30, OFFICIAL_COLOR);
    place_across(event_toast_, EVENT_TOAST_TOP_PX);
    for (engine::Label* toast : {region_banner_, overtake_toast_, event_toast_}) {
        outline_on_playfield(toast);
        toast->set_autowrap(true);
        toast->hide();
    }
}

void HudScreen::build_end_run_dialog() {
    auto dialog = std::make_unique<engine::ConfirmationDialog>("RunExitDialog");
    dialog->add_theme_stylebox_override(engine::ThemeStyle::PANEL, make_panel_style());
    dialog->set_custom_minimum_size(END_RUN_DIALOG_SIZE_PX);
    dialog->title_label()->add_theme_color_override(engine::ThemeColor::FONT_COLOR, TITLE_COLOR);
    engine::Label* message = dialog->message_label();
    message->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, 21);
    message->add_theme_color_override(engine::ThemeColor::FONT_COLOR, DIALOG_MESSAGE_COLOR);
    message->set_autowrap(true);
    apply_button_palette(dialog->ok_button(), END_RUN_COLOR, true);
    apply_button_palette(dialog->cancel_button(), PRIMARY_COLOR, false);
    for (engine::Button* button : {dialog->ok_button(), dialog->cancel_button()}) {
        button->set_custom_minimum_size({200.0, 66.0});
    }
    // The dialog emits `confirmed` before it hides, so a confirmed pause has ended (without
    // a report) by the time the hiding ends any pause still open, with a report.
    dialog->confirmed.connect(this, [this] {
        end_pause(false);
        ui().run_exit_pressed.emit();
    });
    dialog->window_hidden.connect(this, [this] { end_pause(true); });
    run_exit_dialog_ = static_cast<engine::ConfirmationDialog*>(ui().add_dialog(std::move(dialog)));
    set_end_run_dialog_texts();
}

void HudScreen::set_end_run_dialog_texts() {
    run_exit_dialog_->set_title(ui().t("END_RUN"));
    run_exit_dialog_->set_text(ui().t("END_RUN_CONFIRM"));
    run_exit_dialog_->set_ok_button_text(ui().t("END_RUN"));
    run_exit_dialog_->set_cancel_button_text(ui().t("CLOSE"));
}

const HudLooks& HudScreen::active_hud_looks() const {
    return event_looks_or_climb(ui().active_mode_code()).hud;
}

int64_t HudScreen::now_ms() const {
    return ui().tree()->clock().monotonic_ms();
}

// --- Showing and values ---

void HudScreen::show_playing(int64_t current_value, int64_t personal_best, bool official) {
    update_height(current_value, personal_best);
    set_keyed_text(run_mode_label_, ui(), official ? "OFFICIAL_WORLD_RUN" : "PRACTICE_NOT_RANKED");
    run_mode_label_->add_theme_color_override(engine::ThemeColor::FONT_COLOR,
                                              official ? OFFICIAL_COLOR : PRACTICE_COLOR);
    ui().show_only_screen(ScreenId::Hud);

    competition_panel_->set_visible(official);
    set_keyed_text(live_rank_label_, ui(), "WORLD_RANK_CONNECTING");
    for (engine::Label* line : {ghost_gap_label_, live_overtake_label_, milestone_label_}) {
        set_plain_text(line, "");
        line->hide();
    }
    pace_label_->hide();
    resize_competition_panel();
    hide_toasts();
}

void HudScreen::update_height(int64_t current_value, int64_t personal_best) {
    shown_value_ = current_value;
    shown_best_ = personal_best;
    set_plain_text(height_label_, ui().format_record(current_value));
    const EventFacts& event = event_or_climb(ui().active_mode_code());
    set_plain_text(best_label_,
                   ui().t(std::string(event.best_text_key), {ui().format_record(personal_best)}));
}

// --- Competition panel ---

std::string HudScreen::gap_text(const Json& summary) const {
    const int64_t target_rank = read_rank(summary, "targetRank").value_or(0);
    if (target_rank <= 0) {
        return "";
    }
    const std::string target_name = engine::get_string(summary, "targetName");
    const std::string target_country = engine::get_string(summary, "targetCountry");
    const std::string target =
        target_country.empty() ? target_name : target_country + TARGET_SEPARATOR + target_name;
    const std::string rank = format_number(target_rank);
    const int64_t live_gap = read_offset(summary, "ghostLiveGapM").value_or(0);
    const EventFacts& event = event_or_climb(ui().active_mode_code());
    // A race against the clock is ahead or behind the target's pace.
    if (event.better == RecordBetter::LOWER) {
        const int64_t pace_gap = read_offset(summary, "paceGapMs").value_or(live_gap);
        const std::string size =
            ui().t("TIME_GAP_SECONDS", {format_seconds_hundredths(std::llabs(pace_gap))});
        return ui().t(std::string(pace_gap > 0 ? event.chase_text_key : event.ahead_text_key),
                      {rank, target, size});
    }
    const int64_t size = std::llabs(live_gap);
    const std::string key(live_gap > 0 ? event.chase_text_key : event.ahead_text_key);
    if (event.record_unit == RecordUnit::METRES) {
        return ui().t(key, {rank, target, size});
    }
    return ui().t(key, {rank, target, format_amount(event.record_unit, size, format_number)});
}

std::string HudScreen::milestone_text(const Json& summary) const {
    const int64_t milestone_rank = read_rank(summary, "nextImportantRank").value_or(0);
    const int64_t remaining = read_amount(summary, "milestoneRemainingM").value_or(-1);
    if (milestone_rank <= 0 || remaining < 0) {
        return "";
    }
    const std::string rank = format_number(milestone_rank);
    const EventFacts& event = event_or_climb(ui().active_mode_code());
    return ui().t(std::string(event.milestone_text_key),
                  {rank, format_amount(event.record_unit, remaining, format_number)});
}

void HudScreen::update_competition(const Json& summary) {
    competition_panel_->show();
    const int64_t world_rank = read_rank(summary, "worldRank").value_or(0);
    if (world_rank > 0) {
        set_plain_text(live_rank_label_, ui().t("LIVE_WORLD", {format_number(world_rank)}));
    } else {
        set_keyed_text(live_rank_label_, ui(), "LIVE_WORLD_EMPTY");
    }
    const std::string gap = gap_text(summary);
    set_plain_text(ghost_gap_label_, gap);
    ghost_gap_label_->set_visible(!gap.empty());
    set_plain_text(
        live_overtake_label_,
        ui().t("PASSED", {format_number(read_amount(summary, "overtakenCount").value_or(0))}));
    live_overtake_label_->show();
    const std::string milestone = milestone_text(summary);
    set_plain_text(milestone_label_, milestone);
    milestone_label_->set_visible(!milestone.empty());
    pace_label_->set_visible(engine::get_bool(summary, "zenvarPace"));
    resize_competition_panel();
}

double HudScreen::competition_panel_height() const {
    return competition_panel_->offset(engine::Side::Bottom) -
           competition_panel_->offset(engine::Side::Top);
}

void HudScreen::resize_competition_panel() {
    int lines = 1;
    for (const engine::Label* line :
         {ghost_gap_label_, live_overtake_label_, milestone_label_, pace_label_}) {
        lines += line->is_visible() ? 1 : 0;
    }
    const double height =
        std::max(COMPETITION_PANEL_MIN_HEIGHT_PX,
                 COMPETITION_PANEL_PADDING_PX + COMPETITION_LINE_HEIGHT_PX * lines);
    competition_panel_->set_offset(engine::Side::Bottom, COMPETITION_PANEL_TOP_PX + height);
    place_banner();
}

void HudScreen::place_banner() {
    // A panel of four or five lines reaches below the banner's top: the banner then keeps to
    // the width left of the panel, so the two never cover each other.
    const bool beside_panel = competition_panel_->is_visible() &&
                              competition_panel_->offset(engine::Side::Bottom) > BANNER_TOP_PX;
    region_banner_->set_offset(
        engine::Side::Right,
        beside_panel ? -(COMPETITION_PANEL_LEFT_FROM_RIGHT_PX + BANNER_PANEL_GAP_PX) : 0.0);
}

// --- Toasts and banners ---

void HudScreen::show_timed(TimedToast which, engine::Label* label, std::string text,
                           int64_t duration_ms) {
    set_plain_text(label, std::move(text));
    label->show();
    toasts_[static_cast<size_t>(which)] = {label, now_ms() + duration_ms};
}

int64_t HudScreen::toast_deadline_ms(TimedToast which) const {
    return toasts_[static_cast<size_t>(which)].until_ms;
}

void HudScreen::process(double delta) {
    UiScreen::process(delta);
    expire_toasts(now_ms());
}

// A line that is already hidden is left alone.
void HudScreen::expire_toasts(int64_t now) {
    for (const ToastSlot& slot : toasts_) {
        if (slot.label != nullptr && slot.label->is_visible() && now >= slot.until_ms) {
            slot.label->hide();
        }
    }
}

void HudScreen::show_near_miss(int64_t total, int64_t combo) {
    show_event_toast(active_hud_looks().near_miss_toast, {combo, total});
}

void HudScreen::show_hit(int64_t total) {
    show_event_toast(active_hud_looks().hit_toast, {total});
}

void HudScreen::show_perfect_boost(int64_t total) {
    show_event_toast(active_hud_looks().boost_toast, {total});
}

void HudScreen::show_event_toast(const HudLine& line,
                                 const std::vector<engine::FormatValue>& values) {
    if (!line.text_key.empty()) {
        show_timed(TimedToast::EventToast, event_toast_, ui().t(line.text_key, values),
                   line.duration_ms);
    }
}

void HudScreen::show_overtake(const Json& target) {
    const std::string identity = engine::get_string(target, "countryCode", "--") +
                                 TARGET_SEPARATOR + engine::get_string(target, "nickname", "--");
    show_timed(
        TimedToast::Overtake, overtake_toast_,
        ui().t("PASSED_TARGET", {format_number(read_rank(target, "rank").value_or(0)), identity}),
        OVERTAKE_TOAST_MS);
}

void HudScreen::show_altitude_region(std::string_view region_name) {
    if (ui().is_screen_visible(ScreenId::Hud)) {
        show_timed(TimedToast::Banner, region_banner_,
                   ui().t("ENTERING_REGION", {ui().t(key_name(REGION_KEY_PREFIX, region_name))}),
                   REGION_BANNER_MS);
    }
}

void HudScreen::show_zone(std::string_view zone_name) {
    const HudLooks& looks = active_hud_looks();
    if (ui().is_screen_visible(ScreenId::Hud) && !looks.zone_banner.text_key.empty()) {
        show_timed(TimedToast::Banner, region_banner_,
                   ui().t(looks.zone_banner.text_key,
                          {ui().t(key_name(looks.zone_key_prefix, zone_name))}),
                   looks.zone_banner.duration_ms);
    }
}

void HudScreen::hide_toasts() {
    overtake_toast_->hide();
    event_toast_->hide();
}

// --- End-run dialog and pause ---

engine::Control* HudScreen::end_run_button() const {
    return run_exit_button_;
}

bool HudScreen::is_end_run_active() const {
    return run_exit_dialog_->is_open() || run_exit_pause_started_ms_ >= 0;
}

void HudScreen::open_end_run() {
    if (is_end_run_active()) {
        return;
    }
    run_exit_pause_started_ms_ = now_ms();
    ui().tree()->set_paused(true);
    run_exit_dialog_->popup_centered(END_RUN_DIALOG_SIZE_PX);
}

void HudScreen::end_pause(bool report) {
    if (run_exit_pause_started_ms_ < 0) {
        return;
    }
    const int64_t duration = std::max<int64_t>(now_ms() - run_exit_pause_started_ms_, 0);
    run_exit_pause_started_ms_ = -1;
    ui().tree()->set_paused(false);
    if (report) {
        ui().run_exit_cancelled.emit(duration);
    }
}

// --- Event and language ---

void HudScreen::apply_active_mode(const ModeDefinition& mode) {
    movement_hints_->set_visible(event_looks_or_climb(mode.code).hud.movement_hints);
}

void HudScreen::refresh_after_locale_change() {
    set_end_run_dialog_texts();
    update_height(shown_value_, shown_best_);
}

}  // namespace zenvar
