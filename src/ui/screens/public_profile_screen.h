#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "engine/render/color.h"
#include "src/ui/ui_screen.h"

namespace engine {
class Button;
class Label;
class LineEdit;
class PanelContainer;
}  // namespace engine

namespace zenvar {

class CharacterPortrait;
class CountryFlag;
class MobileDragScrollContainer;
class SupporterNameShimmer;

// Opens a player's public profile from any button of the interface: remembers where back
// returns to, shows the loading state and reports public_profile_requested. An empty id does
// nothing.
void open_public_profile(GameUI& ui, const std::string& profile_id);

// A player's public profile in the active event: the hero panel (portrait, flag and name,
// supporter and official marks, ranks and record, career), the record share card, the message,
// the website link, reactions, and on the player's own profile the editor for message and
// link; otherwise the report button. Loading, loaded and error states; every action goes out
// as an intent, and the main controller answers with the presentation operations below.
class PublicProfileScreen : public UiScreen {
  public:
    static constexpr ScreenId ID = ScreenId::PublicProfile;
    static constexpr size_t MESSAGE_MAX_LENGTH = 80;
    static constexpr size_t LINK_MAX_LENGTH = 2048;
    static constexpr std::array<std::string_view, 3> REACTIONS = {"NICE", "AMAZING", "RESPECT"};
    static constexpr std::string_view CHECK_MARK = "\u2713 ";
    static constexpr std::string_view NO_RANK = "\u2014";

    // Where back returns to.
    enum class ReturnScreen { GameOver, Rankings, Home };

    explicit PublicProfileScreen(GameUI& ui);
    ~PublicProfileScreen() override;

    // The opener of every profile button: the return screen from what shows now, the loading
    // state, then the intent.
    void request_public_profile(const std::string& profile_id);
    void show_public_profile_loading(const std::string& profile_id);
    void show_public_profile(const engine::Json& profile);
    void show_public_profile_error(std::string_view error_code);
    void show_public_profile_action_error(std::string_view error_code);
    void show_public_profile_action_message(std::string_view message_key);
    void set_public_profile_pending(bool pending);

    // The controls' actions.
    // Whether the record card can be shared (the share road is built): the share button shows
    // with the share card then.
    void set_share_offered(bool offered);
    // The record card of the profile on show: its caption (the share text, with the profile's
    // https link on a line of its own) and the data its image is drawn from; empty without a
    // share card.
    std::string share_caption() const;
    engine::Json share_card_data() const;
    // Changes whenever the screen starts showing another profile state, so a share that waited
    // for its image can tell whether the profile is still the one it was made from.
    uint64_t profile_serial() const { return profile_serial_; }
    // The outcome of sharing the card, on the reactions line.
    void show_share_result(bool share_sheet, std::string_view error_code = "");

    void retry();
    void close_public_profile();
    void save_own_profile();
    void send_reaction(std::string_view reaction);

    const engine::Json& current_profile() const { return current_profile_; }
    const std::string& current_profile_id() const { return current_profile_id_; }
    bool is_loading() const { return loading_; }
    const std::string& error_code() const { return error_code_; }
    ReturnScreen return_screen() const { return return_screen_; }
    bool is_own_profile() const;

    CharacterPortrait* portrait() const { return portrait_; }
    CountryFlag* flag() const { return flag_; }
    engine::PanelContainer* hero_panel() const { return hero_panel_; }
    engine::Color hero_border() const { return hero_border_; }
    engine::Label* name_label() const { return name_label_; }
    SupporterNameShimmer* name_shimmer() const { return shimmer_; }
    engine::Label* supporter_mark() const { return supporter_mark_; }
    engine::Label* official_mark() const { return official_mark_; }
    engine::Label* stats_line() const { return stats_line_; }
    engine::Label* career_line() const { return career_line_; }
    engine::PanelContainer* share_panel() const { return share_panel_; }
    engine::Color share_border() const { return share_border_; }
    engine::Label* share_text_label() const { return share_text_; }
    engine::Button* share_button() const { return share_button_; }
    engine::PanelContainer* message_panel() const { return message_panel_; }
    engine::Label* message_label() const { return message_label_; }
    engine::Button* website_button() const { return website_button_; }
    engine::Label* reactions_line() const { return reactions_line_; }
    engine::Button* reaction_button(std::string_view reaction) const;
    engine::Button* retry_button() const { return retry_button_; }
    engine::Control* editor() const { return editor_; }
    engine::LineEdit* message_field() const { return message_field_; }
    engine::LineEdit* link_field() const { return link_field_; }
    engine::Button* save_button() const { return save_button_; }
    engine::Button* report_button() const { return report_button_; }
    engine::Button* back_button() const { return back_button_; }
    MobileDragScrollContainer* scroll() const { return scroll_; }

    void apply_active_mode(const ModeDefinition& mode) override;
    void refresh_after_locale_change() override;

  private:
    void build();
    void build_hero(engine::Control* body);
    void build_share_panel(engine::Control* body);
    void build_reactions(engine::Control* body);
    void build_editor(engine::Control* body);
    void set_hero_theme(const engine::Color& border, const engine::Color& name_color);
    void hide_content();
    void present_share_card(const engine::Json& profile);
    void present_reactions(const engine::Json& profile);
    void refresh_reaction_buttons(bool pending);
    std::string career_text(const engine::Json& profile) const;
    // The rank at `key` of a reply record, or the no-rank mark.
    std::string rank_text(const engine::Json& record, std::string_view key) const;

    engine::Json current_profile_ = engine::Json::object();
    uint64_t profile_serial_ = 0;
    bool share_offered_ = false;
    std::string current_profile_id_;
    bool loading_ = false;
    std::string error_code_;
    ReturnScreen return_screen_ = ReturnScreen::Rankings;
    engine::Color hero_border_;
    engine::Color share_border_;

    engine::Button* back_button_ = nullptr;
    MobileDragScrollContainer* scroll_ = nullptr;
    engine::PanelContainer* hero_panel_ = nullptr;
    CharacterPortrait* portrait_ = nullptr;
    CountryFlag* flag_ = nullptr;
    engine::Label* name_label_ = nullptr;
    SupporterNameShimmer* shimmer_ = nullptr;
    engine::Label* supporter_mark_ = nullptr;
    engine::Label* official_mark_ = nullptr;
    engine::Label* stats_line_ = nullptr;
    engine::Label* career_line_ = nullptr;
    engine::PanelContainer* share_panel_ = nullptr;
    engine::Label* share_text_ = nullptr;
    engine::Button* share_button_ = nullptr;
    engine::PanelContainer* message_panel_ = nullptr;
    engine::Label* message_label_ = nullptr;
    engine::Button* website_button_ = nullptr;
    engine::Label* reactions_line_ = nullptr;
    engine::Control* reactions_row_ = nullptr;
    std::array<engine::Button*, 3> reaction_buttons_{};
    engine::Button* retry_button_ = nullptr;
    engine::Control* editor_ = nullptr;
    engine::LineEdit* message_field_ = nullptr;
    engine::LineEdit* link_field_ = nullptr;
    engine::Button* save_button_ = nullptr;
    engine::Button* report_button_ = nullptr;
};

}  // namespace zenvar
