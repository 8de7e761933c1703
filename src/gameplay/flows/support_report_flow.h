#pragma once

#include <string>
#include <string_view>

#include "engine/core/task.h"
#include "engine/records/json.h"
#include "src/gameplay/flows/online_flow.h"

namespace zenvar {

class GameUI;
class SettingsScreen;

// Sending a support report from the settings screen, one at a time. The report carries the
// player's category and message and only these diagnostics: the visible screen size in
// pixels and the renderer's name; never a token, secret, code or file path.
class SupportReportFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "SupportReportFlow";
    static constexpr std::string_view REPORT_FAILED = "support_report_failed";
    static constexpr std::string_view UNKNOWN_RENDERER = "unknown";

    SupportReportFlow();

    // Ignored while a report is out.
    void submit_report(std::string category, std::string message);

    // {screenWidth, screenHeight, renderer} of this device.
    engine::Json collect_diagnostics() const;

  protected:
    void connect_intents(GameUI& ui) override;

  private:
    engine::Task<void> run(std::string category, std::string message);
    SettingsScreen* screen() const;
};

}  // namespace zenvar
