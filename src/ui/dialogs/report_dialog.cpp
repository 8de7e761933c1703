/*
 * Shows a list of reasons and, on confirmation, sends the chosen reason's code together with the
 * id the dialog was opened for. The two open methods store that id in one of two members and clear
 * the other, and report() uses whichever is filled to pick the signal. The reason travels as item
 * metadata, so it does not depend on the translated text shown in the list.
 */
#include "src/ui/dialogs/report_dialog.h"

#include <utility>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "src/ui/game_ui.h"
#include "src/ui/ui_toolkit.h"

namespace zenvar {

namespace {

constexpr engine::Color REPORT_COLOR = rgb_hex(0xc17b89);
constexpr engine::Color CANCEL_COLOR = rgb_hex(0x7380ad);
constexpr engine::Vector2 BUTTON_MIN_SIZE_PX{200.0, 64.0};
constexpr double REASON_HEIGHT_PX = 56.0;

// Stores the text key on the control as metadata and changes no visible text, so callers set the
// translated text themselves beside it.
void key_control(engine::Control* control, std::string_view key) {
    control->set_meta(std::string(I18N_KEY_META), std::string(key));
}

}  // namespace

ReportDialog::ReportDialog(GameUI& ui) : engine::ConfirmationDialog("ReportDialog"), ui_(ui) {
    add_theme_stylebox_override(engine::ThemeStyle::PANEL, make_panel_style());
    set_custom_minimum_size(SIZE_PX);
    set_title(ui.t("REPORT_CONTENT"));
    key_control(title_label(), "REPORT_CONTENT");
    title_label()->add_theme_color_override(engine::ThemeColor::FONT_COLOR, TITLE_COLOR);
    set_text(ui.t("REPORT_CONTENT_PROMPT"));
    key_control(message_label(), "REPORT_CONTENT_PROMPT");
    ok_button()->set_text(ui.t("REPORT"));
    key_control(ok_button(), "REPORT");
    apply_button_palette(ok_button(), REPORT_COLOR, true);
    ok_button()->set_custom_minimum_size(BUTTON_MIN_SIZE_PX);
    cancel_button()->set_text(ui.t("CANCEL"));
    key_control(cancel_button(), "CANCEL");
    apply_button_palette(cancel_button(), CANCEL_COLOR, false);
    cancel_button()->set_custom_minimum_size(BUTTON_MIN_SIZE_PX);

    reason_choice_ = content_column()->make_child<engine::OptionButton>("ReasonChoice");
    reason_choice_->set_custom_minimum_size({0.0, REASON_HEIGHT_PX});
    reason_choice_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    fill_reasons(REASONS[0].code);
    confirmed.connect(this, [this] { report(); });
}

void ReportDialog::open_for_showcase(std::string showcase_id) {
    pending_showcase_id_ = std::move(showcase_id);
    // At most one id may be pending. report() looks at the showcase id first, so one left over
    // here would win over a profile opened later.
    pending_profile_id_.clear();
    open();
}

void ReportDialog::open_for_profile(std::string profile_id) {
    pending_profile_id_ = std::move(profile_id);
    pending_showcase_id_.clear();
    open();
}

void ReportDialog::open() {
    // A reason picked during an earlier opening is not carried over; the first one is chosen
    // again.
    reason_choice_->select(0);
    set_text(ui_.t("REPORT_CONTENT_PROMPT"));
    popup_centered(SIZE_PX);
}

std::string ReportDialog::selected_reason() const {
    const std::string code = reason_choice_->selected_metadata();
    return code.empty() ? std::string(REASONS[0].code) : code;
}

void ReportDialog::fill_reasons(std::string_view selected_code) {
    reason_choice_->clear();
    // Stays 0 when no code matches, which selects the first reason. For "gambling" the loop sets
    // it to 2.
    int selected = 0;
    for (size_t i = 0; i < REASONS.size(); ++i) {
        reason_choice_->add_item(ui_.t(REASONS[i].key));
        reason_choice_->set_item_metadata(i, std::string(REASONS[i].code));
        if (REASONS[i].code == selected_code) {
            selected = static_cast<int>(i);
        }
    }
    reason_choice_->select(selected);
}

void ReportDialog::refresh_localization() {
    // selected_reason() returns its own string, so the code outlives the clear() at the start of
    // fill_reasons().
    fill_reasons(selected_reason());
}

void ReportDialog::report() {
    const std::string reason = selected_reason();
    // Both ids are emptied before anything is emitted. A second confirmation without a new opening
    // then finds nothing to report, and a listener that opens the dialog again keeps the id it has
    // just set.
    const std::string showcase_id = std::exchange(pending_showcase_id_, {});
    const std::string profile_id = std::exchange(pending_profile_id_, {});
    if (!showcase_id.empty()) {
        ui_.rank_showcase_report_pressed.emit(showcase_id, reason);
    } else if (!profile_id.empty()) {
        ui_.public_profile_report_pressed.emit(profile_id, reason);
    }
}

}  // namespace zenvar
