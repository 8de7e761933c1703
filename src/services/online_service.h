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
#include "src/services/cosmetic_catalog.h"
#include "src/services/device_identity.h"
#include "src/services/official_run_queue.h"
#include "src/services/response.h"
#include "src/services/runtime_controls.h"
#include "src/services/server_transport.h"
#include "src/services/storefront_service.h"

namespace engine {
class HttpClient;
class Paths;
class PlatformServices;
class ProjectSettings;
class UrlPath;
}  // namespace engine

namespace zenvar {

// One handled entry of a pass over the pending submissions.
struct SubmissionRetryResult {
    std::string run_id;
    std::string mode_code;
    // The resubmission's reply, or the status request's when that settled the run.
    Response response;
    bool still_pending = false;
};

// One handled entry of a pass over the pending verifications.
struct VerificationRetryResult {
    std::string run_id;
    std::string mode_code;
    Response response;
};

// The game's only client of the game server: one global service node, a child of the tree's
// root named "OnlineService", up before the main scene. Every exchange runs as a coroutine on
// the main thread; a caller awaits the response record while frames go on.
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
    static constexpr std::string_view STOREFRONT_CACHE_FILE = "zenvarup_storefront_cache.json";
    static constexpr double OFFICIAL_RUN_RETRY_DELAY_S = 0.35;
    static constexpr size_t CLIENT_REQUEST_ID_BYTES = 16;
    static constexpr size_t OFFICIAL_LINK_CODE_MIN_CHARS = 20;
    static constexpr std::string_view DEFAULT_MODE_CODE = "UP";
    // A resubmission's success whose body is no run verdict (an HTML page, an empty body, a
    // status the game does not know): the pass answers it as a temporary failure.
    static constexpr std::string_view MALFORMED_SERVER_RESULT = "malformed_server_result";

    // The platform services give the system facts and the secure store; the HTTP client must be
    // polled every frame (HttpClient::attach). All four must outlive the service.
    OnlineService(const engine::Paths& paths, const engine::ProjectSettings& settings,
                  engine::PlatformServices& platform, engine::HttpClient& http);

    // Chooses the server address, loads the identity, resets it for another server and applies
    // the installation defaults; runs once (on entering the tree, or when called first).
    void start();
    void enter_tree() override;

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

    // --- Identity --------------------------------------------------------------------------
    // ok once an access token is held (registering or refreshing as needed); 410
    // "account_deleted" after a local deletion. Concurrent callers share one exchange.
    engine::Task<Response> ensure_identity();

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

    // --- Account-bound caches ----------------------------------------------------------------
    const engine::Json& last_home_state() const { return last_home_state_; }
    void set_last_home_state(engine::Json home_state);
    // Empties the last home state and emits account_caches_forgotten, on which the cached
    // storefronts are deleted from memory and from their file. Called on every change of the
    // active account: switch, official claim, Google link, deletion and server change.
    void forget_account_caches();
    engine::Signal<> account_caches_forgotten;

    // --- Official runs and pending queues ----------------------------------------------------
    // Takes only "UP", "DODGE", "SPRINT", "SKI_JUMP", "ARCHERY"; forgets the last home state.
    void set_active_mode(std::string_view mode_code);
    const std::string& active_mode_code() const { return active_mode_code_; }
    static bool is_event_mode(std::string_view mode_code);
    static std::string_view physics_profile_for(std::string_view mode_code);

    RuntimeControls& runtime_controls() { return runtime_controls_; }
    const RuntimeControls& runtime_controls() const { return runtime_controls_; }
    std::string get_runtime_operation_error(std::string_view operation) const;
    // ok, or the runtime error of official runs (no status); sends nothing.
    Response can_start_official_run() const;

    // Asks the server for a run; a temporary failure is sent once more after
    // OFFICIAL_RUN_RETRY_DELAY_S with the same body, its `clientRequestId` included.
    engine::Task<Response> request_official_run(std::string ad_reward_session_id = "",
                                                std::string quick_start_method = "NONE",
                                                std::string quick_start_ad_session_id = "",
                                                std::string ranked_attempt_method = "AUTO");
    engine::Task<Response> fetch_run_competition(std::string run_id);
    engine::Task<Response> submit_official_run(engine::Json submission);
    engine::Task<Response> fetch_official_run_status(std::string run_id);

    void queue_official_submission(const engine::Json& submission);
    void queue_official_verification(std::string_view run_id, std::string_view mode_code);
    void clear_pending_official_verification(std::string_view run_id);
    // Takes a run out of the pending submissions once the server has taken or refused it.
    void clear_pending_official_submission(std::string_view run_id);
    size_t get_pending_submission_count() const { return pending_submissions_.count(); }
    size_t get_pending_verification_count() const { return pending_verifications_.count(); }
    engine::Task<std::vector<SubmissionRetryResult>> retry_pending_official_submissions();
    engine::Task<std::vector<VerificationRetryResult>> retry_pending_official_verifications();

    // --- Accounts ----------------------------------------------------------------------------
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
    bool has_locally_deleted_account() const { return identity_.active().account_deleted_locally; }
    void prepare_new_account_after_deletion();
    bool google_account_linked() const { return google_account_linked_; }
    bool google_account_available() const { return google_account_available_; }

    // --- Player-facing calls -----------------------------------------------------------------
    // Every query value and path segment is percent-encoded; `mode` is the active event.
    static constexpr int64_t RANKING_LIMIT_DEFAULT = 50;
    static constexpr int64_t RANKING_LIMIT_MAX = 100;
    static constexpr int64_t SEARCH_LIMIT_DEFAULT = 10;
    static constexpr int64_t SEARCH_LIMIT_MAX = 20;
    static constexpr int64_t SUPPORTERS_LIMIT_DEFAULT = 25;
    static constexpr int64_t SUPPORTERS_LIMIT_MAX = 50;

    // Keeps the reply as the last home state, takes its switches and profile fields; a reply
    // for an event that is no longer active answers 0 "stale_mode_response" and changes nothing.
    engine::Task<Response> fetch_home_state();
    // Another event's home state for the hub's cards; changes nothing.
    engine::Task<Response> fetch_home_state_for_mode(std::string mode_code);
    engine::Task<Response> fetch_live_operations();
    engine::Task<Response> mark_announcement_seen(std::string announcement_id);
    engine::Task<Response> claim_attendance();
    engine::Task<Response> redeem_coupon(std::string code);
    engine::Task<Response> claim_reward_mail(std::string mail_id);
    engine::Task<Response> fetch_ranked_profile();
    // On success the identity takes the reply's nickname, country and ranked-profile flag.
    engine::Task<Response> update_ranked_profile(std::string next_nickname,
                                                 std::string next_country_code);
    engine::Task<Response> fetch_ranked_access();
    // Limits are clamped to 1..100 and offsets to at least 0.
    engine::Task<Response> fetch_world_ranking(int64_t limit = RANKING_LIMIT_DEFAULT,
                                               int64_t offset = 0);
    // The ranking of the identity's own country.
    engine::Task<Response> fetch_country_ranking(int64_t limit = RANKING_LIMIT_DEFAULT,
                                                 int64_t offset = 0);
    engine::Task<Response> fetch_my_rank_showcases();
    // The body holds only the fields that are given.
    engine::Task<Response> update_rank_showcase(std::string role,
                                                std::optional<std::string> message,
                                                std::optional<std::string> external_url);
    // Link data, handed on only for an https address without user-info whose own host is the
    // reply's `hostname` (answered as the address names it); else 0 "showcase_link_unavailable".
    engine::Task<Response> resolve_rank_showcase_link(std::string showcase_id);
    engine::Task<Response> report_rank_showcase(std::string showcase_id, std::string reason);
    // The player's own profile for an empty id.
    engine::Task<Response> fetch_public_profile(std::string profile_id = "");
    // The query is trimmed; the limit clamped to 1..20.
    engine::Task<Response> search_public_profiles(std::string query,
                                                  int64_t limit = SEARCH_LIMIT_DEFAULT);
    // The limit clamped to 1..50, the offset to at least 0.
    engine::Task<Response> fetch_supporters_hall(int64_t limit = SUPPORTERS_LIMIT_DEFAULT,
                                                 int64_t offset = 0);
    engine::Task<Response> update_public_profile(std::string message, std::string external_url);
    // Checked as resolve_rank_showcase_link; refused with 0 "profile_link_unavailable".
    engine::Task<Response> resolve_public_profile_link(std::string profile_id);
    engine::Task<Response> report_public_profile(std::string profile_id, std::string reason);
    engine::Task<Response> send_profile_reaction(std::string profile_id, std::string reaction);
    engine::Task<Response> submit_support_report(std::string category, std::string message,
                                                 engine::Json diagnostics = engine::Json::object());
    // Refused with 503 and the runtime error while ads are closed.
    engine::Task<Response> create_ad_reward_session(std::string reward_kind,
                                                    std::string reference_key);
    engine::Task<Response> fetch_ad_reward_session(std::string session_id);

    // --- Storefront ----------------------------------------------------------------------------
    // The active event's storefront from the server; a successful reply is cached under the
    // event it was asked for.
    engine::Task<Response> fetch_storefront();
    // Buy a coin item or equip an owned one; a reply holding a storefront is cached.
    engine::Task<Response> purchase_cosmetic(std::string cosmetic_id);
    engine::Task<Response> equip_cosmetic(std::string cosmetic_id);
    // The shop's instant view of the active event, made without any request; storefronts of
    // another account than the active one are never part of it.
    engine::Json get_cached_storefront() const;
    const CosmeticCatalog& cosmetic_catalog() const { return cosmetic_catalog_; }
    const StorefrontService& storefronts() const { return *storefront_; }

  private:
    engine::Task<Response> register_identity();
    engine::Task<Response> refresh_identity();
    // Drops the access token and refreshes it; true when a new one came.
    engine::Task<bool> repair_access_token();
    IdentitySnapshot identity_snapshot() const;
    // The official slot's installation id, or a new "official_" one; empty when no random
    // bytes could be had.
    std::string official_installation_id() const;
    void initialize_installation_defaults();
    void reset_identity_for_server_change();
    void complete_local_account_deletion();

    // Every change of the active account (switch, claim, Google link, deletion, server change)
    // starts a new identity generation. A reply that comes back under an older generation still
    // reaches its caller, but its effects on the identity and the account-bound caches are
    // skipped, so a late reply for one account never lands on another.
    void bump_identity_generation() { ++identity_generation_; }
    bool is_current_identity(uint64_t generation) const {
        return generation == identity_generation_;
    }

    const engine::Paths* paths_;
    const engine::ProjectSettings* settings_;
    engine::PlatformServices* platform_;
    engine::HttpClient* http_;
    std::unique_ptr<ServerTransport> transport_;
    std::vector<std::string> configuration_issues_;
    bool started_ = false;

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

    // Storefronts and the client's own catalog.
    void load_cosmetic_catalog();
    CosmeticCatalog cosmetic_catalog_;
    std::unique_ptr<StorefrontService> storefront_;
    engine::ScopedConnection storefront_forget_connection_;
};

}  // namespace zenvar
