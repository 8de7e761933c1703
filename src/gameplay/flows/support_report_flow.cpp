/*
 * A submitted report runs as one coroutine that marks the settings screen pending, gathers the
 * diagnostics, awaits the account service and shows the outcome. Submitting does nothing while a
 * request is in flight or when the screen or the online service is missing. A reply that is no
 * longer current only ends the pending state.
 */
#include "src/gameplay/flows/support_report_flow.h"

#include <cmath>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/input/viewport.h"
#include "engine/platform/platform_services.h"
#include "src/services/online_service.h"
#include "src/services/response.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/settings_screen.h"

namespace zenvar {

SupportReportFlow::SupportReportFlow() : OnlineFlow(std::string(NODE_NAME)) {}

void SupportReportFlow::connect_intents(GameUI& ui) {
    ui.support_report_submitted.connect(
        this, [this](const std::string& category, const std::string& message) {
            submit_report(category, message);
        });
}

void SupportReportFlow::submit_report(std::string category, std::string message) {
    if (is_in_flight() || screen() == nullptr || service<OnlineService>() == nullptr) {
        return;
    }
    tree()->spawn(run(std::move(category), std::move(message)), this);
}

engine::Json SupportReportFlow::collect_diagnostics() const {
    engine::Vector2 size;
    if (const auto* view = service<engine::Viewport>()) {
        size = view->size();
    }
    std::string renderer;
    if (const auto* platform = service<engine::PlatformServices>()) {
        renderer = platform->os().renderer_name;
    }
    // Sizes are rounded to whole pixels, halves away from zero, so 719.5 is sent as 720. Without
    // platform services the renderer name stays empty and is sent as "unknown".
    return engine::Json{{"screenWidth", static_cast<int64_t>(std::llround(size.x))},
                        {"screenHeight", static_cast<int64_t>(std::llround(size.y))},
                        {"renderer", renderer.empty() ? std::string(UNKNOWN_RENDERER) : renderer}};
}

engine::Task<void> SupportReportFlow::run(std::string category, std::string message) {
    Request request = begin_request(screen_shown(ScreenId::Settings));
    if (!request.started()) {
        co_return;
    }
    screen()->show_support_report_pending();
    engine::Json diagnostics = collect_diagnostics();
    const Response reply = co_await service<OnlineService>()->accounts().submit_support_report(
        std::move(category), std::move(message), std::move(diagnostics));
    // Looked up again after the wait, since the interface may have changed meanwhile and no
    // pointer from before is relied on.
    SettingsScreen* settings = screen();
    if (settings == nullptr) {
        co_return;
    }
    if (!request.is_current()) {
        // The result is withheld, but the pending state must still end or the form would keep
        // waiting for a finished request.
        settings->end_support_report_pending();
        co_return;
    }
    if (reply.ok) {
        // A reply without a "duplicate" flag counts as a new report.
        settings->show_support_report_result(
            true, "", engine::get_bool(reply.data_or_empty(), "duplicate", false));
    } else {
        settings->show_support_report_result(
            false, reply.error.empty() ? REPORT_FAILED : std::string_view(reply.error));
    }
}

SettingsScreen* SupportReportFlow::screen() const {
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<SettingsScreen>() : nullptr;
}

}  // namespace zenvar
