#pragma once

#include <cstdint>
#include <string>

#include "engine/records/json.h"
#include "engine/render/color.h"
#include "engine/ui/panel_container.h"

namespace engine {
class Button;
class Label;
class VBoxContainer;
}  // namespace engine

namespace zenvar {

class CountryFlag;
class GameUI;

// One place of a ranking list: a card with the rank, the ME badge on the player's own row, the
// flag, the name that opens the public profile and the record in the active event's format.
// A detailed row (one of the first three while its family is expanded) adds the showcase
// message, the showcase link and its report button. Built from one ranking entry; a missing
// key takes its default.
class RankingRow : public engine::PanelContainer {
  public:
    static constexpr double DETAILED_MIN_HEIGHT_PX = 176.0;
    static constexpr double PLAIN_MIN_HEIGHT_PX = 62.0;
    static constexpr double RANK_COLUMN_WIDTH_PX = 72.0;
    static constexpr double VALUE_COLUMN_WIDTH_PX = 112.0;
    static constexpr int64_t DETAIL_RANK_LIMIT = 3;

    struct Look {
        engine::Color accent;
        float fill_alpha = 0.08f;
        float border_alpha = 0.42f;
        double border_width_px = 1.0;
    };

    // `position` counts from 0 in its page; `country_list` gives rank 1 its country colour;
    // `details_allowed` whether a top-3 row of this list may show its details now.
    RankingRow(GameUI& ui, const engine::Json& entry, int64_t position, bool country_list,
               bool details_allowed);

    // The accent, fill and border of a row.
    static Look look_for(int64_t rank, bool is_self, bool country_list);

    int64_t rank() const { return rank_; }
    bool is_self() const { return is_self_; }
    bool has_details() const { return details_; }
    const std::string& profile_id() const { return profile_id_; }
    const std::string& showcase_id() const { return showcase_id_; }
    const Look& look() const { return look_; }

    engine::Label* rank_label() const { return rank_label_; }
    engine::Label* me_badge() const { return me_badge_; }
    engine::Button* identity_button() const { return identity_button_; }
    engine::Label* value_label() const { return value_label_; }
    // Null on a row without details; the link line is a button or the muted "no link" text.
    engine::Label* message_label() const { return message_label_; }
    engine::Button* link_button() const { return link_button_; }
    engine::Label* link_empty_label() const { return link_empty_label_; }
    engine::Button* report_button() const { return report_button_; }

  private:
    void build_first_line(const engine::Json& entry);
    void build_details(const engine::Json& showcase, bool preview);

    GameUI& ui_;
    int64_t rank_ = 0;
    bool is_self_ = false;
    bool details_ = false;
    std::string profile_id_;
    std::string showcase_id_;
    Look look_;
    engine::VBoxContainer* column_ = nullptr;
    engine::Label* rank_label_ = nullptr;
    engine::Label* me_badge_ = nullptr;
    CountryFlag* flag_ = nullptr;
    engine::Button* identity_button_ = nullptr;
    engine::Label* value_label_ = nullptr;
    engine::Label* message_label_ = nullptr;
    engine::Button* link_button_ = nullptr;
    engine::Label* link_empty_label_ = nullptr;
    engine::Button* report_button_ = nullptr;
};

}  // namespace zenvar
