/*
 * Takes a confirmed account deletion to the server and its outcome back to the settings screen.
 * delete_account ignores a call it cannot serve and otherwise spawns run, which claims the
 * request, marks the screen as pending, waits for the service and then shows an error or emits
 * account_deleted.
 */
#include "src/gameplay/flows/account_deletion_flow.h"

#include "engine/core/scene_tree.h"
#include "src/services/online_service.h"
#include "src/services/response.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/settings_screen.h"

namespace zenvar {

AccountDeletionFlow::AccountDeletionFlow() : OnlineFlow(std::string(NODE_NAME)) {}

void AccountDeletionFlow::connect_intents(GameUI& ui) {
    ui.account_delete_confirmed.connect(this, [this] { delete_account(); });
}

void AccountDeletionFlow::delete_account() {
    if (is_in_flight() || screen() == nullptr || service<OnlineService>() == nullptr) {
        return;
    }
    tree()->spawn(run(), this);
}

engine::Task<void> AccountDeletionFlow::run() {
    Request request = begin_request(screen_shown(ScreenId::Settings));
    if (!request.started()) {
        co_return;
    }
    screen()->set_account_delete_pending(true);
    // The service wipes the account on the device itself, and only after the server's yes.
    const Response reply = co_await service<OnlineService>()->accounts().delete_account();
    // Looked up again, because the screen may have gone during the wait.
    SettingsScreen* settings = screen();
    if (settings == nullptr) {
        co_return;
    }
    // For a request that went stale meanwhile, a failure only ends the pending state and shows no
    // error.
    if (!request.is_current()) {
        if (!reply.ok) {
            settings->end_account_delete_pending();
        }
        co_return;
    }
    if (!reply.ok) {
        settings->show_account_delete_error(reply.error.empty() ? DELETION_FAILED
                                                                : std::string_view(reply.error));
        co_return;
    }
    account_deleted.emit();
}

SettingsScreen* AccountDeletionFlow::screen() const {
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<SettingsScreen>() : nullptr;
}

}  // namespace zenvar
