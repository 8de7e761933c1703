#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/confirmation_dialog.h"

namespace engine {
class OptionButton;
}  // namespace engine

namespace zenvar {

class GameUI;

// The report of a showcase or a public profile for one of eight reasons. Confirming reports
// what it was opened for (rank_showcase_report_pressed or public_profile_report_pressed); with
// nothing pending it reports nothing.
class ReportDialog : public engine::ConfirmationDialog {
  public:
    static constexpr engine::Vector2 SIZE_PX{560.0, 330.0};
    struct Reason {
        std::string_view code;
        std::string_view key;
    };
    static constexpr std::array<Reason, 8> REASONS = {{
        {"phishing", "REPORT_PHISHING"},
        {"adult", "REPORT_ADULT"},
        {"gambling", "REPORT_GAMBLING"},
        {"illegal", "REPORT_ILLEGAL"},
        {"dangerous_redirect", "REPORT_DANGEROUS_REDIRECT"},
        {"external_digital_sale", "REPORT_EXTERNAL_DIGITAL_SALE"},
        {"harassment", "REPORT_HARASSMENT"},
        {"other", "REPORT_OTHER"},
    }};

    explicit ReportDialog(GameUI& ui);

    void open_for_showcase(std::string showcase_id);
    void open_for_profile(std::string profile_id);

    const std::string& pending_showcase_id() const { return pending_showcase_id_; }
    const std::string& pending_profile_id() const { return pending_profile_id_; }
    engine::OptionButton* reason_choice() const { return reason_choice_; }
    // The code of the chosen reason ("phishing" when none is).
    std::string selected_reason() const;

    // The reasons again in the new language, the chosen one kept.
    void refresh_localization();

  private:
    void open();
    void fill_reasons(std::string_view selected_code);
    void report();

    GameUI& ui_;
    engine::OptionButton* reason_choice_ = nullptr;
    std::string pending_showcase_id_;
    std::string pending_profile_id_;
};

}  // namespace zenvar
