#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/json.h"
#include "engine/render/color.h"
#include "src/ui/ui_screen.h"

namespace engine {
class Button;
class Control;
class Label;
class LineEdit;
class VBoxContainer;
}  // namespace engine

namespace zenvar {

class CountryFlag;
class ExternalLinkDialog;
class MobileDragScrollContainer;
class RankingRow;
class ReportDialog;
class ShowcaseEditorDialog;

// The rankings of the active event: the world and country top lists with the showcases of
// their first three places, the player's own ranked identity with ranks and career, and, for a
// player below the top twenty, the places around the player in each list. It also holds the
// nickname search with its results (and the supporters hall), and owns the showcase editor,
// the external-link question and the report dialog. It makes no server call; every intent
// goes out through the interface's signals.
class RankingsScreen : public UiScreen {
  public:
    static constexpr ScreenId ID = ScreenId::Rankings;
    static constexpr size_t LIST_ROW_LIMIT = 20;
    static constexpr size_t SEARCH_MAX_LENGTH = 24;
    static constexpr size_t SEARCH_MIN_LENGTH = 2;
    static constexpr std::string_view SEARCH_TOO_SHORT = "profile_search_too_short";

    // The four lists, each in its family (world or country).
    enum class List { WorldTop, WorldAround, CountryTop, CountryAround };

    explicit RankingsScreen(GameUI& ui);
    ~RankingsScreen() override;

    // Opens the screen in its loading state for a home state.
    void show_rankings_loading(const engine::Json& home_state);
    // The loaded screen: both top pages, or an error code for both, the own showcase data and
    // the test preview marker. Passes through the loading state first.
    void show_rankings(const engine::Json& home_state, const engine::Json& world_data,
                       const engine::Json& country_data, std::string_view error_code = "",
                       const engine::Json& showcase_data = engine::Json::object(),
                       bool test_preview = false);
    // The places around the player; an empty or missing page hides its part.
    void show_rank_neighborhoods(const engine::Json& world_data, const engine::Json& country_data);
    bool is_rankings_visible() const;
    // The parts of a career record ({entries: [{code, count}]}) joined by bullets; empty
    // without parts.
    static std::string format_career(const engine::Json& career);
    static constexpr const char* CAREER_SEPARATOR = "  \u2022  ";

    // The outcome of a showcase action: in the own rank line while this screen shows, else in
    // the event home's status line (made visible).
    void show_rank_action_error(std::string_view error_code);
    void show_rank_action_message(std::string_view text_key);
    // The external-link question for link data; false when the address fails the link check.
    bool show_external_link_confirmation(const engine::Json& link_data);
    void open_showcase_editor();
    void open_report_dialog(const std::string& showcase_id);
    void open_profile_report_dialog(const std::string& profile_id);

    // The search row: a trimmed query under two characters shows the too-short error and
    // sends nothing; else the button goes pending and the search is reported.
    void submit_search();
    void show_profile_search_pending();
    // The search button idle again, the results left as they are.
    void end_profile_search_pending();
    void show_profile_search_results(const engine::Json& entries_value,
                                     std::string_view error_code = "");
    void show_supporters_hall(const engine::Json& entries_value, std::string_view error_code = "");

    void toggle_world_top3();
    void toggle_country_top3();
    // Scrolls the player's own row of the family into the middle; false when no list of the
    // family holds it.
    bool focus_my_world_rank();
    bool focus_my_country_rank();

    const std::vector<RankingRow*>& rows(List list) const;
    bool is_top3_expanded(bool country) const {
        return country ? country_expanded_ : world_expanded_;
    }
    const engine::Json& showcase_roles() const { return showcase_roles_; }
    const std::string& list_empty_key() const { return empty_key_; }
    const engine::Json& last_home_state() const { return last_home_state_; }

    engine::Button* back_button() const { return back_button_; }
    engine::Label* preview_label() const { return preview_label_; }
    engine::Button* identity_button() const { return identity_button_; }
    engine::Label* rank_line() const { return rank_line_; }
    engine::Label* career_line() const { return career_line_; }
    engine::Button* benefits_button() const { return benefits_button_; }
    engine::Button* edit_button() const { return edit_button_; }
    engine::LineEdit* search_field() const { return search_field_; }
    engine::Button* search_button() const { return search_button_; }
    engine::Button* supporters_hall_button() const { return hall_button_; }
    engine::VBoxContainer* search_results() const { return search_box_; }
    engine::Label* country_title() const { return country_title_; }
    engine::Button* world_toggle() const { return world_toggle_; }
    engine::Button* country_toggle() const { return country_toggle_; }
    engine::VBoxContainer* list_box(List list) const;
    engine::Label* around_header(bool country) const;
    engine::Button* my_world_rank_button() const { return my_world_button_; }
    engine::Button* my_country_rank_button() const { return my_country_button_; }
    MobileDragScrollContainer* scroll() const { return scroll_; }
    ShowcaseEditorDialog* showcase_editor() const { return showcase_editor_; }
    ExternalLinkDialog* link_dialog() const { return link_dialog_; }
    ReportDialog* report_dialog() const { return report_dialog_; }

    void refresh_after_locale_change() override;
    void process(double delta) override;

  private:
    void build();
    void build_header(engine::Control* column);
    void build_profile_panel(engine::Control* column);
    void build_search(engine::Control* column);
    void build_lists(engine::Control* content);
    void build_my_rank_bar(engine::Control* column);
    void build_dialogs();

    void show_profile_panel(const engine::Json& home_state);
    void apply_showcase_data(const engine::Json& showcase_data);
    void fill_list(List list, const engine::Json& entries, std::string_view empty_key,
                   bool details_allowed = true);
    void clear_list(List list);
    void clear_neighborhoods();
    void update_top3_toggle_labels();
    bool focus_my_rank(List top, List around);
    void clear_search_box();
    void add_search_line(std::string text, const engine::Color& color);
    void add_profile_result(const engine::Json& entry);
    std::string empty_text(std::string_view key) const;

    engine::Json last_home_state_ = engine::Json::object();
    engine::Json world_entries_ = engine::Json::array();
    engine::Json country_entries_ = engine::Json::array();
    std::string empty_key_ = "RANKING_LOADING";
    bool world_expanded_ = true;
    bool country_expanded_ = true;
    engine::Json showcase_roles_ = engine::Json::array();

    engine::Button* back_button_ = nullptr;
    engine::Label* preview_label_ = nullptr;
    CountryFlag* own_flag_ = nullptr;
    engine::Button* identity_button_ = nullptr;
    std::string own_profile_id_;
    engine::Label* rank_line_ = nullptr;
    engine::Label* career_line_ = nullptr;
    engine::Button* benefits_button_ = nullptr;
    engine::Button* edit_button_ = nullptr;
    engine::LineEdit* search_field_ = nullptr;
    engine::Button* search_button_ = nullptr;
    engine::Button* hall_button_ = nullptr;
    engine::Label* hall_description_ = nullptr;
    MobileDragScrollContainer* scroll_ = nullptr;
    engine::VBoxContainer* search_box_ = nullptr;
    engine::Button* world_toggle_ = nullptr;
    engine::Button* country_toggle_ = nullptr;
    engine::Label* country_title_ = nullptr;
    std::array<engine::VBoxContainer*, 4> lists_{};
    std::array<std::vector<RankingRow*>, 4> rows_;
    engine::Label* world_around_header_ = nullptr;
    engine::Label* country_around_header_ = nullptr;
    engine::Button* my_world_button_ = nullptr;
    engine::Button* my_country_button_ = nullptr;
    ShowcaseEditorDialog* showcase_editor_ = nullptr;
    ExternalLinkDialog* link_dialog_ = nullptr;
    ReportDialog* report_dialog_ = nullptr;
    // Rows taken off a list, freed on the next frame: a row's own button may be the one whose
    // press led to the refill.
    std::vector<std::unique_ptr<engine::Node>> retired_rows_;
};

}  // namespace zenvar
