#pragma once

#include <string>
#include <string_view>

#include "engine/core/task.h"
#include "engine/records/json.h"
#include "src/services/response.h"

namespace zenvar {

class OnlineService;

// The accounts' road: switching between the player's own account and an official one,
// claiming an official account, the Google link, deleting the account and the player's
// support reports. Every change of the active account goes through the session's identity.
class AccountsClient {
  public:
    static constexpr size_t OFFICIAL_LINK_CODE_MIN_CHARS = 20;

    explicit AccountsClient(OnlineService& session) : session_(&session) {}

    // The account state record (activeRole, isOfficial, personalAvailable, officialAvailable,
    // nickname, officialBadgeCode, googleLinked, googleAvailable); no exchange.
    engine::Json get_account_switch_state() const;
    engine::Task<Response> switch_identity(std::string target_role);
    engine::Task<Response> claim_official_account(std::string code);
    engine::Task<Response> fetch_account_connections();
    engine::Task<Response> request_google_identity_nonce();
    engine::Task<Response> complete_google_identity_link(std::string id_token, std::string nonce);
    engine::Task<Response> disconnect_google_identity();
    engine::Task<Response> delete_account();
    engine::Task<Response> submit_support_report(std::string category, std::string message,
                                                 engine::Json diagnostics = engine::Json::object());

  private:
    // The official slot's installation id, or a new "official_" one; empty when no random
    // bytes could be had.
    std::string official_installation_id() const;

    OnlineService* session_;
};

}  // namespace zenvar
