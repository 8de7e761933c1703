/*
 * Runs the device's session with the game server: it picks the server, loads the identity, keeps
 * an access token and sends requests with it. An authorized request first passes
 * ensure_identity(), which registers or refreshes when no token is held, and then goes through
 * http_request() to the transport. Coroutines suspend while an exchange is out, so each notes the
 * identity generation beforehand and compares it before touching the account. start() has to run
 * before the first request, because it replaces the disabled transport and settles which account
 * and queued runs are still valid.
 */
#include "src/services/online_service.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/file_io.h"
#include "engine/io/paths.h"
#include "engine/io/project_settings.h"
#include "engine/net/url_path.h"
#include "engine/platform/platform_services.h"
#include "src/data/event_table.h"

namespace zenvar {

using engine::HttpMethod;
using engine::Json;

namespace {

constexpr std::string_view SUBMISSIONS_WRITE_FAILURE =
    "OnlineService could not persist pending official submissions.";
constexpr std::string_view VERIFICATIONS_WRITE_FAILURE =
    "OnlineService could not persist pending official verifications.";

// Bodies are built outside the coroutines: GCC cannot keep string literals of a braced JSON
// initializer in a coroutine frame.
Json registration_body(const IdentitySnapshot& identity) {
    return Json{{"installationId", identity.installation_id},
                {"nickname", identity.nickname},
                {"countryCode", identity.country_code}};
}

Json refresh_body(const IdentitySnapshot& identity) {
    return Json{{"installationId", identity.installation_id},
                {"deviceSecret", identity.device_secret}};
}

// Holds a running mark for one scope. The mark also drops when the awaiting flow is cancelled
// and its coroutine destroyed mid-exchange; a mark left set would keep every later caller
// waiting for an exchange that never ends.
class ScopedMark {
  public:
    explicit ScopedMark(bool& mark) : mark_(&mark) { *mark_ = true; }
    ~ScopedMark() { *mark_ = false; }
    // A copy would clear the mark on its own destruction, while the first holder's exchange is
    // still out.
    ScopedMark(const ScopedMark&) = delete;
    ScopedMark& operator=(const ScopedMark&) = delete;

  private:
    bool* mark_;
};

}  // namespace

// The five road clients are declared last in the class, so the transport, identity and queues
// exist when each client receives *this, and they are destroyed only after the clients.
OnlineService::OnlineService(const engine::Paths& paths, const engine::ProjectSettings& settings,
                             engine::PlatformServices& platform, engine::HttpClient& http)
    : Node(std::string(SERVICE_NAME)),
      paths_(&paths),
      settings_(&settings),
      platform_(&platform),
      http_(&http),
      // Until start() has chosen the address, nothing may be sent.
      transport_(std::make_unique<ServerTransport>(http, platform.os(),
                                                   ServerAddress{"", "requests_disabled", ""})),
      identity_(paths.user_path(DeviceIdentity::FILE_NAME), platform.secure_store()),
      pending_submissions_(paths.user_path(PENDING_OFFICIAL_RUNS_FILE),
                           std::string(SUBMISSIONS_WRITE_FAILURE)),
      pending_verifications_(paths.user_path(PENDING_VERIFICATIONS_FILE),
                             std::string(VERIFICATIONS_WRITE_FAILURE)),
      runs_(*this),
      shop_(*this, paths),
      accounts_(*this),
      rankings_(*this),
      live_ops_(*this) {}

void OnlineService::enter_tree() {
    start();
}

void OnlineService::start() {
    if (started_) {
        return;
    }
    // Set before the work, so a call to start() made from any step below returns at once.
    started_ = true;
    ServerAddress address = ServerAddress::choose(*settings_, platform_->os());
    if (!address.requests_enabled()) {
        configuration_issues_.push_back(address.configuration_error_code);
        engine::warn_once(address.configuration_error_code, address.warning);
    }
    // The real transport has to be in place before the identity is loaded: server_base_url() reads
    // from it, and the comparison below would otherwise use the empty address from the
    // constructor.
    transport_ = std::make_unique<ServerTransport>(*http_, platform_->os(), std::move(address));
    const engine::WriteResult folder = paths_->ensure_user_data_dir();
    if (!folder.ok) {
        engine::log_warn("OnlineService could not create the user data folder: " + folder.error);
    }
    // Only a readable file that names another server means another server: a missing or
    // damaged one keeps the queues, the cache and the secrets.
    const std::optional<std::string> stored_server = identity_.load_active();
    if (stored_server && *stored_server != server_base_url()) {
        reset_identity_for_server_change();
    }
    // The queues are checked after a server change has removed their files and before the runs are
    // counted, so the count below covers only entries that are objects with a run id.
    pending_submissions_.check_file();
    pending_verifications_.check_file();
    set_aside_unsendable_submissions();
    shop_.start();
    initialize_installation_defaults();
}

void OnlineService::reset_identity_for_server_change() {
    bump_identity_generation();
    identity_.reset_for_server_change(settings_->has_feature("test"), server_base_url());
    forget_account_caches();
    // Queued runs belong to the server being left. Removing the file empties the queue, since a
    // missing file reads as an empty list.
    for (const OfficialRunQueue* queue : {&pending_submissions_, &pending_verifications_}) {
        const engine::WriteResult removed = engine::remove_file(queue->file_path());
        if (!removed.ok) {
            engine::log_warn("OnlineService could not remove " + queue->file_path() + ": " +
                             removed.error);
        }
    }
}

void OnlineService::set_aside_unsendable_submissions() {
    const IdentitySnapshot& account = identity_.active();
    const size_t queued = pending_submissions_.count();
    // Runs are stranded only when an account is known but both its credentials are gone. With 3
    // runs queued, a user id and neither secret nor token, all 3 are set aside; with either
    // credential left they stay queued, because the account can still send them.
    if (queued == 0 || account.user_id.empty() || account.account_deleted_locally ||
        !account.device_secret.empty() || !account.access_token.empty()) {
        return;
    }
    const engine::WriteResult kept = engine::copy_aside_file(
        pending_submissions_.file_path(), UNSENDABLE_SUFFIX, OfficialRunQueue::QUEUE_FILE_MODE);
    // The queue is cleared only once the copy exists; after a failed copy the runs stay where they
    // are.
    if (!kept.ok) {
        engine::log_warn("OnlineService could not keep the unsendable official runs aside: " +
                         kept.error);
        return;
    }
    pending_submissions_.clear();
    unsendable_run_count_ = queued;
    engine::log_warn("OnlineService has no credentials left for account " + account.user_id +
                     ": its " + std::to_string(queued) +
                     " queued official runs can no longer be sent and are kept in " +
                     pending_submissions_.file_path() + std::string(UNSENDABLE_SUFFIX));
}

size_t OnlineService::take_unsendable_run_count() {
    return std::exchange(unsendable_run_count_, 0);
}

void OnlineService::initialize_installation_defaults() {
    const std::string country = DeviceIdentity::detect_country_code(*settings_, platform_->os());
    if (!identity_.initialize_installation_defaults(country)) {
        engine::log_error("OnlineService could not make an installation id.");
    }
    save_identity();
}

void OnlineService::save_identity() {
    // The server's address is saved with the identity; start() compares it with the chosen server
    // on the next run.
    identity_.save(server_base_url());
}

IdentitySnapshot OnlineService::identity_snapshot() const {
    IdentitySnapshot snapshot = identity_.active();
    snapshot.server_base_url = server_base_url();
    return snapshot;
}

void OnlineService::set_last_home_state(Json home_state) {
    // Anything but an object, such as null or an array, is stored as an empty object, so
    // last_home_state() is always an object.
    last_home_state_ = home_state.is_object() ? std::move(home_state) : Json::object();
}

void OnlineService::forget_account_caches() {
    last_home_state_ = Json::object();
    account_caches_forgotten.emit();
}

void OnlineService::set_google_account(bool linked, bool available) {
    google_account_linked_ = linked;
    google_account_available_ = available;
}

bool OnlineService::is_event_mode(std::string_view mode_code) {
    return find_event(mode_code) != nullptr;
}

void OnlineService::set_active_mode(std::string_view mode_code) {
    // An unknown code changes nothing, not even the home state. Setting the event that is already
    // active still empties the home state.
    if (!is_event_mode(mode_code)) {
        return;
    }
    active_mode_code_ = std::string(mode_code);
    last_home_state_ = Json::object();
}

std::string OnlineService::get_runtime_operation_error(std::string_view operation) const {
    return runtime_controls_.operation_error(operation);
}

void OnlineService::queue_official_submission(const Json& submission) {
    if (submission.is_object()) {
        pending_submissions_.append(submission);
    }
}

void OnlineService::queue_official_verification(std::string_view run_id,
                                                std::string_view mode_code) {
    pending_verifications_.append(
        Json{{"runId", std::string(run_id)}, {"modeCode", std::string(mode_code)}});
}

void OnlineService::clear_pending_official_verification(std::string_view run_id) {
    pending_verifications_.remove(run_id);
}

void OnlineService::clear_pending_official_submission(std::string_view run_id) {
    pending_submissions_.remove(run_id);
}

void OnlineService::complete_local_account_deletion() {
    bump_identity_generation();
    IdentitySnapshot& active = identity_.active();
    // Read before the wipe below, which also resets the role.
    const bool official_deleted = active.is_official();
    // From here ensure_identity() answers 410 and no authorized request is sent, until
    // prepare_new_account_after_deletion() puts another identity in place.
    active.account_deleted_locally = true;
    active.device_secret.clear();
    active.access_token.clear();
    active.user_id.clear();
    active.public_profile_id.clear();
    active.nickname.clear();
    active.country_code.clear();
    active.ranked_profile_complete = false;
    active.account_role = std::string(IdentitySnapshot::ROLE_PLAYER);
    active.official_badge_code.clear();
    set_google_account(false, false);
    forget_account_caches();
    pending_submissions_.clear();
    pending_verifications_.clear();
    if (official_deleted) {
        // The player's own slot keeps its account; only the deleted official one goes.
        identity_.clear_slot(DeviceIdentity::OFFICIAL_SECTION);
        identity_.save(server_base_url(), DeviceIdentity::SlotWrite::NONE);
    } else {
        identity_.save(server_base_url(), DeviceIdentity::SlotWrite::REPLACE);
    }
}

void OnlineService::prepare_new_account_after_deletion() {
    if (!has_locally_deleted_account()) {
        return;
    }
    bump_identity_generation();
    set_google_account(false, false);
    // After the official account was deleted the player's own account is still in its slot;
    // the device goes back to it (its next request refreshes the token) instead of dropping it.
    const std::optional<IdentitySnapshot> personal =
        identity_.read_slot(DeviceIdentity::PERSONAL_SECTION);
    // The slot is used only if it can be refreshed against this server: it needs a secret, an
    // installation id, the same address and no deletion mark. Failing one of these, the device
    // starts over with a blank identity.
    if (personal && !personal->device_secret.empty() && !personal->installation_id.empty() &&
        personal->server_base_url == server_base_url() && !personal->account_deleted_locally) {
        identity_.apply_snapshot(*personal, server_base_url());
        // With the token empty and the secret held, ensure_identity() takes the refresh branch
        // instead of sending the stored token.
        identity_.active().access_token.clear();
        save_identity();
        return;
    }
    identity_.apply_snapshot(IdentitySnapshot{}, server_base_url());
    initialize_installation_defaults();
}

// --- Transport ---------------------------------------------------------------------------------

engine::Task<Response> OnlineService::http_request(HttpMethod method, std::string path, Json body,
                                                   bool with_authorization) {
    // The token is copied before the exchange starts, so an account switch while it is out does
    // not change what was sent.
    std::string token = with_authorization ? identity_.active().access_token : std::string();
    co_return co_await transport_->request(method, std::move(path), std::move(body),
                                           std::move(token));
}

engine::Task<Response> OnlineService::authorized_request(HttpMethod method, engine::UrlPath path,
                                                         Json body) {
    if (!path.valid()) {
        co_return Response::refusal(400, "invalid_request_path");
    }
    co_return co_await authorized_request(method, path.str(), std::move(body));
}

engine::Task<Response> OnlineService::authorized_request(HttpMethod method, std::string path,
                                                         Json body) {
    Response reply = co_await ensure_identity();
    if (reply.ok) {
        // Noted after ensure_identity(), whose wait may itself span an account change; the reply
        // must be matched to the account that sends the request.
        const uint64_t generation = identity_generation_;
        // The body is copied, not moved, because the repeat after a token repair needs it again.
        reply = co_await http_request(method, path, body);
        bool repaired = false;
        // Example: an expired token gives 401, the refresh succeeds, and the same request goes out
        // once more; that second reply is returned even if it is another 401. When the refresh
        // fails, the caller gets the first 401.
        if (reply.status == 401 && reply.error != "account_deleted" &&
            is_current_identity(generation) && holds_device_secret()) {
            repaired = co_await repair_access_token();
        }
        // Checked again because the refresh also suspended; a request made for one account must
        // not be repeated with another's token.
        if (repaired && is_current_identity(generation)) {
            reply = co_await http_request(method, path, body);
        }
        if (reply.error == "account_deleted" && is_current_identity(generation)) {
            complete_local_account_deletion();
        }
    }
    co_return reply;
}

engine::Task<bool> OnlineService::repair_access_token() {
    // If the refresh fails the token stays empty, so the next authorized request tries to refresh
    // again rather than reuse the rejected one.
    identity_.active().access_token.clear();
    const Response refreshed = co_await refresh_identity();
    co_return refreshed.ok;
}

// --- Identity ----------------------------------------------------------------------------------

engine::Task<Response> OnlineService::ensure_identity() {
    Response answer = Response::success();
    if (has_locally_deleted_account()) {
        answer = Response::refusal(410, "account_deleted");
    } else if (holds_access_token()) {
        answer = Response::success();
    } else if (identity_request_active_) {
        // Waiters look once per frame and give up when the node leaves the tree. They judge the
        // result by whether a token is held, so after a failed exchange they get status 0
        // "identity_unavailable", not the server's own error.
        while (identity_request_active_ && tree() != nullptr) {
            co_await tree()->next_frame();
        }
        answer = holds_access_token() ? Response::success()
                                      : Response::refusal(0, "identity_unavailable");
    } else {
        // No suspension lies between the test of the flag and this line, so on the main thread two
        // callers cannot both start an exchange.
        const ScopedMark running(identity_request_active_);
        if (holds_device_secret()) {
            answer = co_await refresh_identity();
        } else {
            answer = co_await register_identity();
        }
    }
    co_return answer;
}

engine::Task<Response> OnlineService::register_identity() {
    const uint64_t generation = identity_generation_;
    Json body = registration_body(identity_.active());
    // Sent through http_request() without a token: authorized_request() would call
    // ensure_identity() again, which would wait for this very exchange.
    Response reply =
        co_await http_request(HttpMethod::Post, "/v1/auth/anonymous", std::move(body), false);
    reply = DeviceIdentity::checked_identity_reply(std::move(reply), true);
    if (reply.ok && is_current_identity(generation)) {
        identity_.apply_identity_response(reply.data, true);
        save_identity();
    }
    co_return reply;
}

engine::Task<Response> OnlineService::refresh_identity() {
    // The generation and the secret in the body are taken together, before the first suspension,
    // so a reply is stored only for the account whose secret was sent.
    const uint64_t generation = identity_generation_;
    Json body = refresh_body(identity_.active());
    Response reply =
        co_await http_request(HttpMethod::Post, "/v1/auth/refresh", std::move(body), false);
    reply = DeviceIdentity::checked_identity_reply(std::move(reply), false);
    if (reply.ok && is_current_identity(generation)) {
        identity_.apply_identity_response(reply.data, false);
        save_identity();
    }
    co_return reply;
}

}  // namespace zenvar
