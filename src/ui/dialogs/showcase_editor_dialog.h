#pragma once

#include <cstddef>
#include <string>

#include "engine/core/math.h"
#include "engine/records/json.h"
#include "engine/ui/accept_dialog.h"

namespace engine {
class Button;
class Label;
class LineEdit;
class OptionButton;
}  // namespace engine

namespace zenvar {

class GameUI;

// Where a player who holds showcase roles (the rank benefits) edits each role's message and
// link, as far as the role allows. Saving reports rank_showcase_save_pressed with the role and
// each field the role may change (typed text as it stands), nothing for a field it may not,
// and closes; the server judges the texts.
class ShowcaseEditorDialog : public engine::AcceptDialog {
  public:
    static constexpr engine::Vector2 SIZE_PX{590.0, 410.0};
    static constexpr size_t MESSAGE_MAX_LENGTH = 80;
    static constexpr size_t LINK_MAX_LENGTH = 2048;
    static constexpr const char* LINK_PLACEHOLDER = "https://example.com";

    explicit ShowcaseEditorDialog(GameUI& ui);

    // Opens on the first role; false (nothing opens) without roles.
    bool open(const engine::Json& roles);
    // Fills the fields from the role at `index`; an index outside the roles does nothing.
    void select_role(int index);
    void save();

    engine::OptionButton* role_choice() const { return role_choice_; }
    engine::LineEdit* message_field() const { return message_field_; }
    engine::LineEdit* link_field() const { return link_field_; }
    engine::Label* status_label() const { return status_label_; }
    engine::Button* save_button() const { return save_button_; }
    engine::Button* close_button() const { return close_button_; }

    void refresh_localization();

  private:
    void fill_roles();
    const engine::Json* selected_role() const;
    bool role_allows(const engine::Json& role, const char* field) const;

    GameUI& ui_;
    engine::Json roles_ = engine::Json::array();
    engine::OptionButton* role_choice_ = nullptr;
    engine::LineEdit* message_field_ = nullptr;
    engine::LineEdit* link_field_ = nullptr;
    engine::Label* status_label_ = nullptr;
    engine::Button* save_button_ = nullptr;
    engine::Button* close_button_ = nullptr;
};

}  // namespace zenvar
