/*
 * Collects a category and a message and emits both once the message is long enough.
 * on_text_changed() is the centre of the form: it cuts text that is too long, then derives the
 * counter and the send button's state from what is left. open() runs it directly after emptying
 * the field, and the field's change signal runs it during typing. Lengths are measured in
 * characters rather than bytes, so accented letters and other scripts get the same limits as plain
 * ASCII.
 */
#include "src/ui/dialogs/support_report_dialog.h"

#include <algorithm>
#include <string>

#include "engine/core/strings.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/text_edit.h"
#include "src/ui/game_ui.h"
#include "src/ui/keyed_text.h"
#include "src/ui/ui_toolkit.h"

namespace zenvar {

namespace {

constexpr engine::Color SEND_COLOR = rgb_hex(0x67e8ff);
constexpr engine::Color CLOSE_COLOR = rgb_hex(0x7380ad);
constexpr double DIALOG_WIDTH_PX = 620.0;
constexpr double MESSAGE_HEIGHT_PX = 260.0;
constexpr std::string_view CATEGORY_KEY_PREFIX = "SUPPORT_CATEGORY_";

// The first `count` code points of `text`.
std::string first_code_points(const std::string& text, size_t count) {
    // Steps through the UTF-8 text by the width each lead byte announces, so the cut never splits
    // a complete character. For "aé€" and a count of 2, the widths 1 and 2 bring `bytes` to 3, and
    // the result is "aé".
    size_t bytes = 0;
    size_t seen = 0;
    while (bytes < text.size() && seen < count) {
        const auto lead = static_cast<unsigned char>(text[bytes]);
        size_t width = 1;
        if (lead >= 0xf0) {
            width = 4;
        } else if (lead >= 0xe0) {
            width = 3;
        } else if (lead >= 0xc0) {
            width = 2;
        }
        // A sequence cut off at the end of the text announces more bytes than remain; the minimum
        // keeps `bytes` within the string.
        bytes = std::min(text.size(), bytes + width);
        ++seen;
    }
    return text.substr(0, bytes);
}

}  // namespace

SupportReportDialog::SupportReportDialog(GameUI& ui)
    : engine::AcceptDialog("SupportReportDialog"), ui_(ui) {
    style_form_dialog(*this, DIALOG_WIDTH_PX);

    engine::VBoxContainer* content = content_column();
    auto* intro = content->add_child(
        make_keyed_label(ui_, "SUPPORT_REPORT_FORM_DESCRIPTION", 18, MUTED_COLOR));
    intro->set_autowrap(true);
    category_choice_ = content->make_child<engine::OptionButton>("CategoryChoice");
    auto* row = content->make_child<engine::HBoxContainer>("ReportButtons");
    row->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 12);
    send_button_ = row->add_child(make_keyed_button(ui_, "SEND_REPORT", SEND_COLOR, true));
    send_button_->set_name("SendButton");
    send_button_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    send_button_->set_disabled(true);
    send_button_->pressed.connect(send_button_, [this] { on_send_pressed(); });
    close_button_ = row->add_child(make_keyed_button(ui_, "CLOSE", CLOSE_COLOR, false));
    close_button_->set_name("CloseButton");
    close_button_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    close_button_->pressed.connect(close_button_, [this] { hide(); });
    message_field_ = content->make_child<engine::TextEdit>("MessageField");
    message_field_->set_custom_minimum_size({0.0, MESSAGE_HEIGHT_PX});
    message_field_->text_changed.connect(message_field_, [this] { on_text_changed(); });
    // The limit is written out here, while on_text_changed() builds the same text from
    // MESSAGE_MAX_CHARS, so a new limit has to be entered in both places.
    counter_label_ = content->add_child(make_label("0 / 1000", 16, MUTED_COLOR));
    counter_label_->set_name("Counter");
    counter_label_->set_horizontal_alignment(engine::HAlign::Right);
    // Comes before refresh_texts(), which reads the current choice back from the list and fills it
    // again around that choice.
    fill_categories(DEFAULT_CATEGORY);
    refresh_texts();
}

void SupportReportDialog::refresh_texts() {
    set_title(ui_.t("REPORT_A_PROBLEM"));
    message_field_->set_placeholder(ui_.t("SUPPORT_REPORT_HINT"));
    // The code is returned as a separate string, so it survives the clearing of the list it was
    // read from.
    fill_categories(selected_category());
}

void SupportReportDialog::fill_categories(std::string_view selected_code) {
    category_choice_->clear();
    int selected = 0;
    for (size_t i = 0; i < CATEGORIES.size(); ++i) {
        // "BUG" becomes the text key SUPPORT_CATEGORY_BUG, so a category added to CATEGORIES also
        // needs a text under such a key.
        const std::string key = std::string(CATEGORY_KEY_PREFIX) + std::string(CATEGORIES[i]);
        category_choice_->add_item(ui_.t(key));
        category_choice_->set_item_metadata(i, std::string(CATEGORIES[i]));
        if (CATEGORIES[i] == selected_code) {
            selected = static_cast<int>(i);
        }
    }
    category_choice_->select(selected);
}

std::string SupportReportDialog::selected_category() const {
    if (category_choice_->selected() < 0) {
        return std::string(DEFAULT_CATEGORY);
    }
    return category_choice_->selected_metadata();
}

void SupportReportDialog::open() {
    message_field_->set_text("");
    // Called directly, so the counter and the send button are right whether or not set_text()
    // signals a change.
    on_text_changed();
    popup_centered();
}

void SupportReportDialog::on_text_changed() {
    // Pasted text can pass the limit in one step: 1003 characters are cut to the first 1000. The
    // field is rewritten only when it is over the limit, so if that raises another change signal,
    // the nested call finds 1000 and does not rewrite it again.
    if (engine::utf8_length(message_field_->text()) > MESSAGE_MAX_CHARS) {
        message_field_->set_text(first_code_points(message_field_->text(), MESSAGE_MAX_CHARS));
    }
    const size_t length = engine::utf8_length(message_field_->text());
    set_plain_text(counter_label_,
                   std::to_string(length) + " / " + std::to_string(MESSAGE_MAX_CHARS));
    // The counter includes surrounding spaces, but the button ignores them. Five letters with four
    // spaces on each side show as 13 and still leave sending disabled.
    const size_t trimmed = engine::utf8_length(engine::strip_edges(message_field_->text()));
    send_button_->set_disabled(trimmed < MESSAGE_MIN_CHARS);
}

void SupportReportDialog::on_send_pressed() {
    const std::string message = engine::strip_edges(message_field_->text());
    if (engine::utf8_length(message) < MESSAGE_MIN_CHARS) {
        return;
    }
    // Stays disabled until on_text_changed() next runs and finds enough text.
    send_button_->set_disabled(true);
    hide();
    ui_.support_report_submitted.emit(selected_category(), message);
}

}  // namespace zenvar
