#pragma once

#include <string_view>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "src/gameplay/flows/online_flow.h"

namespace zenvar {

class GameUI;
class SettingsScreen;

// Deleting the player's account: one request at a time, from the settings screen after its
// warning and check box. The device forgets the account (identity, pending queues, cached
// storefronts) only once the server confirmed the deletion; a failure changes nothing.
class AccountDeletionFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "AccountDeletionFlow";
    static constexpr std::string_view DELETION_FAILED = "account_deletion_failed";

    AccountDeletionFlow();

    // Ignored while a deletion is out.
    void delete_account();

    // The server deleted the account: Main shows the event home offline and the notice.
    engine::Signal<> account_deleted;

  protected:
    void connect_intents(GameUI& ui) override;

  private:
    engine::Task<void> run();
    SettingsScreen* screen() const;
};

}  // namespace zenvar
