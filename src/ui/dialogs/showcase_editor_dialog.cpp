/*
 * Edits the message and link of one role at a time, working on a copy of the role list handed to
 * open(). That copy and the dropdown run in parallel: item i stands for roles_[i], and the other
 * methods rely on this to get from the selected index to the role. select_role() moves a role's
 * values into the fields, and save() reads the fields back and emits them without writing to
 * roles_. Permissions are read from the role both when the fields are filled and when they are
 * saved.
 */
#include "src/ui/dialogs/showcase_editor_dialog.h"

#include <optional>

#include "engine/core/strings.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "src/ui/game_ui.h"
#include "src/ui/keyed_text.h"
#include "src/ui/ui_toolkit.h"

namespace zenvar {

using engine::Json;

namespace {

constexpr engine::Color SAVE_COLOR = rgb_hex(0xffe286);
constexpr engine::Color CLOSE_COLOR = rgb_hex(0x7380ad);
constexpr engine::Color STATUS_COLOR = rgb_hex(0xffaf79);
constexpr double FIELD_HEIGHT_PX = 54.0;
constexpr std::string_view VISIBLE_STATUS = "VISIBLE";
constexpr std::string_view MODERATION_KEY_PREFIX = "SHOWCASE_MODERATION_";
constexpr std::string_view ROLE_KEY_PREFIX = "ROLE_";

}  // namespace

ShowcaseEditorDialog::ShowcaseEditorDialog(GameUI& ui)
    : engine::AcceptDialog("ShowcaseEditorDialog"), ui_(ui) {
    add_theme_stylebox_override(engine::ThemeStyle::PANEL, make_panel_style());
    set_custom_minimum_size(SIZE_PX);
    set_title(ui.t("RANK_BENEFITS"));
    title_label()->add_theme_color_override(engine::ThemeColor::FONT_COLOR, TITLE_COLOR);
    ok_button()->hide();

    engine::VBoxContainer* column = content_column();
    role_choice_ = column->make_child<engine::OptionButton>("RoleChoice");
    role_choice_->set_custom_minimum_size({0.0, FIELD_HEIGHT_PX});
    role_choice_->item_selected.connect(this, [this](int index) { select_role(index); });
    auto* actions = column->make_child<engine::HBoxContainer>("Actions");
    actions->add_theme_constant_override(engine::ThemeConstant::SEPARATION, 10);
    save_button_ = actions->add_child(make_keyed_button(ui, "SAVE", SAVE_COLOR, false));
    save_button_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    save_button_->pressed.connect(this, [this] { save(); });
    close_button_ = actions->add_child(make_keyed_button(ui, "CLOSE", CLOSE_COLOR, false));
    close_button_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
    close_button_->pressed.connect(this, [this] { hide(); });
    message_field_ = column->make_child<engine::LineEdit>("MessageField");
    message_field_->set_max_length(MESSAGE_MAX_LENGTH);
    message_field_->set_custom_minimum_size({0.0, FIELD_HEIGHT_PX});
    link_field_ = column->make_child<engine::LineEdit>("LinkField");
    link_field_->set_max_length(LINK_MAX_LENGTH);
    link_field_->set_placeholder(LINK_PLACEHOLDER);
    link_field_->set_custom_minimum_size({0.0, FIELD_HEIGHT_PX});
    status_label_ = column->add_child(make_label("", 17, STATUS_COLOR));
    status_label_->set_name("Status");
    status_label_->set_autowrap(true);
    auto* policy =
        column->add_child(make_keyed_label(ui, "EXTERNAL_LINK_POLICY_SHORT", 16, MUTED_COLOR));
    policy->set_autowrap(true);
}

bool ShowcaseEditorDialog::open(const Json& roles) {
    // The list is rebuilt without entries that are not objects, and anything but an array counts
    // as empty. An array of an object, a number and another object gives two roles at indices 0
    // and 1. Filtering before fill_roles() keeps those indices equal to the dropdown's.
    roles_ = Json::array();
    if (roles.is_array()) {
        for (const Json& role : roles) {
            if (role.is_object()) {
                roles_.push_back(role);
            }
        }
    }
    // roles_ has already been replaced here, so after a false return select_role() and save() do
    // nothing until an opening that brings roles.
    if (roles_.empty()) {
        return false;
    }
    fill_roles();
    role_choice_->select(0);
    select_role(0);
    popup_centered(SIZE_PX);
    return true;
}

bool ShowcaseEditorDialog::role_allows(const Json& role, const char* field) const {
    // The flag sits inside the role's "permissions" object, so "link" here is the right to change
    // the link, not the link itself.
    return engine::get_bool(engine::get_object(role, "permissions"), field);
}

void ShowcaseEditorDialog::select_role(int index) {
    if (index < 0 || static_cast<size_t>(index) >= roles_.size()) {
        return;
    }
    const Json& role = roles_[static_cast<size_t>(index)];
    // Both texts are loaded whatever the permissions are, so a locked field still shows its
    // current value. Loading also replaces what was typed for the role selected before, unless it
    // was saved.
    message_field_->set_text(engine::get_string(role, "message"));
    link_field_->set_text(engine::get_string(role, "externalUrl"));
    const bool message_allowed = role_allows(role, "message");
    message_field_->set_editable(message_allowed);
    link_field_->set_editable(role_allows(role, "link"));
    message_field_->set_placeholder(
        ui_.t(message_allowed ? "KING_MESSAGE_PLACEHOLDER" : "MESSAGE_NOT_AVAILABLE"));
    // A role without a moderation status counts as visible, and letter case does not matter.
    // "visible" leaves the status line empty, while "pending" looks up
    // SHOWCASE_MODERATION_PENDING.
    const std::string status =
        engine::to_upper_ascii(engine::get_string(role, "moderationStatus", "visible"));
    status_label_->set_text(status == VISIBLE_STATUS
                                ? std::string()
                                : ui_.t(std::string(MODERATION_KEY_PREFIX) + status));
}

const Json* ShowcaseEditorDialog::selected_role() const {
    const int index = role_choice_->selected();
    if (index < 0 || static_cast<size_t>(index) >= roles_.size()) {
        return nullptr;
    }
    // Points into roles_, so the pointer must not be kept past the next open(), which replaces the
    // list.
    return &roles_[static_cast<size_t>(index)];
}

void ShowcaseEditorDialog::save() {
    const Json* role = selected_role();
    if (role == nullptr) {
        return;
    }
    // An unset value means the role may not change the field, whereas an empty string means the
    // player cleared it. Listeners need the two kept apart.
    std::optional<std::string> message;
    std::optional<std::string> link;
    if (role_allows(*role, "message")) {
        message = message_field_->text();
    }
    if (role_allows(*role, "link")) {
        link = link_field_->text();
    }
    // Copied out, like the two texts, before the signal runs. A listener that calls open()
    // replaces roles_ and would leave `role` dangling.
    const std::string code = engine::get_string(*role, "role");
    hide();
    ui_.rank_showcase_save_pressed.emit(code, message, link);
}

void ShowcaseEditorDialog::refresh_localization() {
    set_title(ui_.t("RANK_BENEFITS"));
    const int selected = role_choice_->selected();
    fill_roles();
    // The same index is still the same role, because fill_roles() adds the items in the order of
    // roles_. select_role() is not called here, since it would reload the fields and discard
    // unsaved typing.
    role_choice_->select(selected);
    // Null before the first opening, when roles_ is still empty; there is no placeholder to choose
    // then.
    if (const Json* role = selected_role()) {
        message_field_->set_placeholder(ui_.t(
            role_allows(*role, "message") ? "KING_MESSAGE_PLACEHOLDER" : "MESSAGE_NOT_AVAILABLE"));
    }
}

void ShowcaseEditorDialog::fill_roles() {
    role_choice_->clear();
    for (size_t i = 0; i < roles_.size(); ++i) {
        const std::string code = engine::get_string(roles_[i], "role");
        // The text key is the prefix followed by the role's code as it stands, so a code "KING"
        // looks up ROLE_KING.
        role_choice_->add_item(ui_.t(std::string(ROLE_KEY_PREFIX) + code));
        role_choice_->set_item_metadata(i, code);
    }
}

}  // namespace zenvar
