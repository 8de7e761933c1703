#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/net/http_types.h"
#include "engine/records/json.h"
#include "src/services/accounts_client.h"
#include "src/services/device_identity.h"
#include "src/services/live_ops_client.h"
#include "src/services/official_run_queue.h"
#include "src/services/rankings_client.h"
#include "src/services/response.h"
#include "src/services/runs_client.h"
#include "src/services/runtime_controls.h"
#include "src/services/server_transport.h"
#include "src/services/shop_client.h"

namespace engine {
class HttpClient;
class Paths;
class PlatformServices;
class ProjectSettings;
class UrlPath;
}  // namespace engine

namespace zenvar {

// The game's only client of the game server: one global service node, a child of the tree's
// root named "OnlineService", up before the main scene. It is the session every road shares (the
// device identity and its tokens, the authorized request, the active event, the run-time
// switches and the pending run queues) and holds one client per road: runs(), shop(),
// accounts(), rankings() and live_ops(). Every exchange runs as a coroutine on the main thread;
// a caller awaits the response record while frames go on.
//
// All traffic goes through http_request (one exchange) and authorized_request (the same behind
// the device identity, with one token repair on a 401). The device registers anonymously on its
// first authorized request and from then on trades its device secret for access tokens; secrets
// live in the platform's secure store, never in the identity file or a log.
class OnlineService : public engine::Node {
  public:
    static constexpr std::string_view SERVICE_NAME = "OnlineService";
    static constexpr std::string_view PENDING_OFFICIAL_RUNS_FILE =
        "zenvarup_pending_official_runs.json";
    static constexpr std::string_view PENDING_VERIFICATIONS_FILE =
        "zenvarup_pending_verifications.json";
    static constexpr std::string_view DEFAULT_MODE_CODE = "UP";
    // Where queued runs go that no account on this device can send any more.
    static constexpr std::string_view UNSENDABLE_SUFFIX = ".unsendable";

    // The platform services give the system facts and the secure store; the HTTP client must be
    // polled every frame (HttpClient::attach). All four must outlive the service.
    OnlineService(const engine::Paths& paths, const engine::ProjectSettings& settings,
                  engine::PlatformServices& platform, engine::HttpClient& http);

    // Chooses the server address, loads the identity, resets it for another server and applies
    // the installation defaults; runs once (on entering the tree, or when called first).
    void start();
    void enter_tree() override;

    // --- The roads -------------------------------------------------------------------------
    RunsClient& runs() { return runs_; }
    ShopClient& shop() { return shop_; }
    const ShopClient& shop() const { return shop_; }
    AccountsClient& accounts() { return accounts_; }
    const AccountsClient& accounts() const { return accounts_; }
    RankingsClient& rankings() { return rankings_; }
    LiveOpsClient& live_ops() { return live_ops_; }

    // --- Transport -------------------------------------------------------------------------
    // One exchange. `path` starts with "/" and is already encoded, query included; `body` is
    // ignored for GET. With `with_authorization` the access token is sent when one is held.
    engine::Task<Response> http_request(engine::HttpMethod method, std::string path,
                                        engine::Json body = engine::Json::object(),
                                        bool with_authorization = true);
    // Makes sure an identity exists, sends the request with its token, repairs an expired token
    // once (refresh, then the same request once more), and forgets the account on the device
    // when the server answers "account_deleted". Every server operation but the identity
    // exchanges goes through here. When the active account changed while the request was out,
    // the reply is handed back without repair or wipe: it speaks for the earlier account.
    engine::Task<Response> authorized_request(engine::HttpMethod method, std::string path,
                                              engine::Json body = engine::Json::object());
    // The same with a path built from encoded segments and query values; an invalid path (an
    // empty segment) is refused locally with 400 "invalid_request_path".
    engine::Task<Response> authorized_request(engine::HttpMethod method, engine::UrlPath path,
                                              engine::Json body = engine::Json::object());

    const std::string& server_base_url() const { return transport_->base_url(); }
    bool requests_enabled() const { return transport_->requests_enabled(); }
    const std::string& configuration_error_code() const {
        return transport_->address().configuration_error_code;
    }
    const std::vector<std::string>& configuration_issues() const { return configuration_issues_; }
    const ServerTransport& transport() const { return *transport_; }
    const engine::PlatformServices& platform() const { return *platform_; }

    // --- Identity --------------------------------------------------------------------------
    // ok once an access token is held (registering or refreshing as needed); 410
    // "account_deleted" after a local deletion. Concurrent callers share one exchange.
    engine::Task<Response> ensure_identity();
    // Trades the device secret for a new access token; the identity takes the reply when the
    // active account is still the one that asked.
    engine::Task<Response> refresh_identity();

    const std::string& user_id() const { return identity_.active().user_id; }
    const std::string& country_code() const { return identity_.active().country_code; }
    const std::string& nickname() const { return identity_.active().nickname; }
    const std::string& account_role() const { return identity_.active().account_role; }
    const std::string& official_badge_code() const {
        return identity_.active().official_badge_code;
    }
    const std::string& installation_id() const { return identity_.active().installation_id; }
    bool holds_access_token() const { return !identity_.active().access_token.empty(); }
    bool holds_device_secret() const { return !identity_.active().device_secret.empty(); }

    // The active identity and its file, for the calls that copy profile fields into it; call
    // save_identity() after changing it.
    DeviceIdentity& identity() { return identity_; }
    const DeviceIdentity& identity() const { return identity_; }
    void save_identity();
    // The active identity with the server it belongs to.
    IdentitySnapshot identity_snapshot() const;

    // Every change of the active account (switch, claim, Google link, deletion, server change)
    // starts a new identity generation. A reply that comes back under an older generation still
    // reaches its caller, but its effects on the identity and the account-bound caches are
    // skipped, so a late reply for one account never lands on another.
    uint64_t identity_generation() const { return identity_generation_; }
    void bump_identity_generation() { ++identity_generation_; }
    bool is_current_identity(uint64_t generation) const {
        return generation == identity_generation_;
    }

    // The server deleted the active account: the device forgets it (secrets, profile, Google
    // link, account-bound caches and pending runs) and keeps the player's own slot after an
    // official account went.
    void complete_local_account_deletion();
    bool has_locally_deleted_account() const { return identity_.active().account_deleted_locally; }
    void prepare_new_account_after_deletion();

    // What the server last said of the account's Google link; an account change that leaves
    // the device without the account forgets it.
    bool google_account_linked() const { return google_account_linked_; }
    bool google_account_available() const { return google_account_available_; }
    void set_google_account(bool linked, bool available);

    // --- Account-bound caches ----------------------------------------------------------------
    const engine::Json& last_home_state() const { return last_home_state_; }
    void set_last_home_state(engine::Json home_state);
    // Empties the last home state and emits account_caches_forgotten, on which the cached
    // storefronts are deleted from memory and from their file. Called on every change of the
    // active account: switch, official claim, Google link, deletion and server change.
    void forget_account_caches();
    engine::Signal<> account_caches_forgotten;

    // --- Active event, switches and pending queues ---------------------------------------------
    // Takes only "UP", "DODGE", "SPRINT", "SKI_JUMP", "ARCHERY"; forgets the last home state.
    void set_active_mode(std::string_view mode_code);
    const std::string& active_mode_code() const { return active_mode_code_; }
    static bool is_event_mode(std::string_view mode_code);

    RuntimeControls& runtime_controls() { return runtime_controls_; }
    const RuntimeControls& runtime_controls() const { return runtime_controls_; }
    std::string get_runtime_operation_error(std::string_view operation) const;

    void queue_official_submission(const engine::Json& submission);
    void queue_official_verification(std::string_view run_id, std::string_view mode_code);
    void clear_pending_official_verification(std::string_view run_id);
    // Takes a run out of the pending submissions once the server has taken or refused it.
    void clear_pending_official_submission(std::string_view run_id);
    size_t get_pending_submission_count() const { return pending_submissions_.count(); }
    size_t get_pending_verification_count() const { return pending_verifications_.count(); }
    OfficialRunQueue& pending_submissions() { return pending_submissions_; }
    // How many queued runs were found at start that can no longer be sent (their account's
    // credentials are lost and could not be recovered); they are kept in the queue file's
    // UNSENDABLE_SUFFIX copy. The count is handed out once, for the player to be told.
    size_t take_unsendable_run_count();
    OfficialRunQueue& pending_verifications() { return pending_verifications_; }

  private:
    engine::Task<Response> register_identity();
    // Drops the access token and refreshes it; true when a new one came.
    engine::Task<bool> repair_access_token();
    void initialize_installation_defaults();
    void reset_identity_for_server_change();
    // Queued runs of an account whose credentials are gone cannot be sent by the account the
    // next request registers: they are kept aside and counted instead of waiting for ever.
    void set_aside_unsendable_submissions();

    const engine::Paths* paths_;
    const engine::ProjectSettings* settings_;
    engine::PlatformServices* platform_;
    engine::HttpClient* http_;
    std::unique_ptr<ServerTransport> transport_;
    std::vector<std::string> configuration_issues_;
    bool started_ = false;
    size_t unsendable_run_count_ = 0;

    DeviceIdentity identity_;
    bool identity_request_active_ = false;
    uint64_t identity_generation_ = 0;
    bool google_account_linked_ = false;
    bool google_account_available_ = false;

    engine::Json last_home_state_ = engine::Json::object();
    std::string active_mode_code_ = std::string(DEFAULT_MODE_CODE);
    RuntimeControls runtime_controls_;
    OfficialRunQueue pending_submissions_;
    OfficialRunQueue pending_verifications_;

    RunsClient runs_;
    ShopClient shop_;
    AccountsClient accounts_;
    RankingsClient rankings_;
    LiveOpsClient live_ops_;
};

}  // namespace zenvar
