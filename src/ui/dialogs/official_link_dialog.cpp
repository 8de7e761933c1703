/*
 * Builds a small form around one text field and carries the typed code from that field to a signal
 * on the shared GameUI. Pressing Enter in the field and pressing the link button reach the same
 * handler. It either writes an error to the status line and leaves the dialog up, or wipes the
 * field, hides the dialog and emits. The link button's disabled flag doubles as the "already sent"
 * state: sending sets it and open() clears it, so the dialog has to be shown through open() to
 * accept another code.
 */
#include "src/ui/dialogs/official_link_dialog.h"

#include <utility>

#include "engine/core/strings.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "src/ui/game_ui.h"
#include "src/ui/keyed_text.h"
#include "src/ui/ui_toolkit.h"

namespace zenvar {

namespace {

constexpr engine::Color STATUS_COLOR = rgb_hex(0xffb28b);
constexpr engine::Color FAIRNESS_COLOR = rgb_hex(0xffd76d);
constexpr engine::Color LINK_COLOR = rgb_hex(0x67e8ff);
constexpr engine::Color CLOSE_COLOR = rgb_hex(0x7380ad);
constexpr double DIALOG_WIDTH_PX = 600.0;
constexpr std::string_view LINKING_KEY = "OFFICIAL_ACCOUNT_LINKING";

}  // namespace

OfficialLinkDialog::OfficialLinkDialog(GameUI& ui)
    : engine::AcceptDialog("OfficialLinkDialog"), ui_(ui) {
    style_form_dialog(*this, DIALOG_WIDTH_PX);

    engine::VBoxContainer* content = content_column();
    auto* description = content->add_child(
        make_keyed_label(ui_, "OFFICIAL_ACCOUNT_LINK_DESCRIPTION", 18, MUTED_COLOR));
    description->set_autowrap(true);
    code_field_ = content->make_child<engine::LineEdit>("CodeField");
    code_field_->set_max_length(CODE_MAX_CHARS);
    code_field_->set_alignment(engine::HAlign::Center);
    code_field_->text_submitted.connect(code_field_,
                                        [this](const std::string&) { on_link_confirmed(); });
    status_label_ = content->add_child(make_label("", 17, STATUS_COLOR));
    status_label_->set_name("LinkStatus");
    status_label_->set_autowrap(true);
    auto* row = content->make_child<engine::HBoxContainer>("LinkButtons");
    row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
    link_button_ =
        row->add_child(make_keyed_button(ui_, "OFFICIAL_ACCOUNT_LINK", LINK_COLOR, true));
    link_button_->set_name("LinkButton");
    link_button_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    link_button_->pressed.connect(link_button_, [this] { on_link_confirmed(); });
    close_button_ = row->add_child(make_keyed_button(ui_, "CLOSE", CLOSE_COLOR, false));
    close_button_->set_name("CloseButton");
    close_button_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    // Closing wipes the field as well, so a half-typed code does not stay behind in the hidden
    // dialog.
    close_button_->pressed.connect(close_button_, [this] {
        code_field_->set_text("");
        hide();
    });
    auto* fairness = content->add_child(
        make_keyed_label(ui_, "OFFICIAL_ACCOUNT_RANKED_FAIRNESS", 16, FAIRNESS_COLOR));
    fairness->set_autowrap(true);
    // Needs code_field_ to exist, because it sets the placeholder on it.
    refresh_texts();
}

void OfficialLinkDialog::refresh_texts() {
    set_title(ui_.t("OFFICIAL_ACCOUNT_LINK_TITLE"));
    code_field_->set_placeholder(ui_.t("OFFICIAL_ACCOUNT_LINK_HINT"));
}

void OfficialLinkDialog::open() {
    code_field_->set_text("");
    set_plain_text(status_label_, "");
    link_button_->set_disabled(false);
    popup_centered();
    code_field_->release_focus();
}

void OfficialLinkDialog::on_link_confirmed() {
    // Enter in the field does not pass through the button, so disabling the button would not by
    // itself stop a second submission.
    if (link_button_->is_disabled()) {
        return;
    }
    std::string code = engine::strip_edges(code_field_->text());
    // The length is counted in characters after trimming: 19 characters with three spaces around
    // them still count as 19 and are refused. The text stays in the field for correction. The
    // upper limit is left to the field's maximum length.
    if (engine::utf8_length(code) < CODE_MIN_CHARS) {
        set_plain_text(status_label_, ui_.error_text("official_link_code_invalid"));
        return;
    }
    // The code leaves the field at once: it is not kept on screen or in memory here.
    code_field_->set_text("");
    set_keyed_text(status_label_, ui_, LINKING_KEY);
    link_button_->set_disabled(true);
    hide();
    // Goes out before the code, so that whatever a listener of the submission reports comes after
    // the linking text and is not replaced by it.
    linking_started.emit(std::string(LINKING_KEY));
    ui_.official_account_link_submitted.emit(code);
}

}  // namespace zenvar
