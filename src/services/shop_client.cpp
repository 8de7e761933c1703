/*
 * Sends the shop's requests through the session and keeps the storefronts they bring back, so the
 * shop can be shown without waiting. Each request notes the event and the account before it waits,
 * then hands the reply to the storefront store with the account it belongs to. The instant view
 * asks that store for the session's current account and event. start() must run before the view
 * can hold rows of the client's own catalog or storefronts from the cache file.
 */
#include "src/services/shop_client.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/paths.h"
#include "engine/net/url_path.h"
#include "src/services/online_service.h"

namespace zenvar {

using engine::HttpMethod;
using engine::Json;
using engine::UrlPath;

namespace {

Json cosmetic_body(std::string cosmetic_id, const std::string& mode_code) {
    Json body = Json::object();
    body["cosmeticId"] = std::move(cosmetic_id);
    body["modeCode"] = mode_code;
    return body;
}

// The account a storefront reply belongs to: the one that asked (the active one after a first
// registration inside the request), or none when the active account changed while the reply was
// on its way, so another account's storefront is never kept.
std::string reply_account(const std::string& asked_as, const std::string& active) {
    // Noted "a" with "a" active gives "a"; noted "a" with "b" active gives an empty id, which
    // StorefrontService::keep() drops; an empty noted id with "b" active gives "b".
    return asked_as.empty() || asked_as == active ? active : std::string();
}

}  // namespace

ShopClient::ShopClient(OnlineService& session, const engine::Paths& paths)
    : session_(&session),
      paths_(&paths),
      storefront_(std::make_unique<StorefrontService>(paths.user_path(STOREFRONT_CACHE_FILE),
                                                      cosmetic_catalog_)) {
    // The lambda reaches storefront_ through this; the connection is declared after storefront_,
    // so it is destroyed first.
    storefront_forget_connection_ = session.account_caches_forgotten.connect(
        [this] { storefront_->delete_storefront_cache(); });
}

void ShopClient::start() {
    load_cosmetic_catalog();
    storefront_->load_storefront_cache(session_->user_id());
}

void ShopClient::load_cosmetic_catalog() {
    const CosmeticCatalogLoad load =
        cosmetic_catalog_.load_file(paths_->data_path(CosmeticCatalog::CATALOG_PATH));
    // A failed load is only logged: start() goes on and still reads the cached storefronts.
    if (!load.ok) {
        engine::log_warn("OnlineService could not load the cosmetic catalog: " + load.error);
    }
    for (const std::string& rejected : load.rejected) {
        engine::log_warn("OnlineService left out a cosmetic catalog row: " + rejected);
    }
}

engine::Task<Response> ShopClient::fetch_storefront() {
    // Both values are copied before the wait, because the session's event or account can change
    // while the request is under way. Reading the event afterwards could file the storefront under
    // the wrong one.
    const std::string mode = session_->active_mode_code();
    const std::string account = session_->user_id();
    UrlPath path("/v1/shop");
    path.query("mode", mode);
    Response reply = co_await session_->authorized_request(HttpMethod::Get, path);
    if (reply.ok) {
        storefront_->remember_fetched_storefront(reply_account(account, session_->user_id()), mode,
                                                 reply.data_or_empty());
    }
    co_return reply;
}

engine::Task<Response> ShopClient::purchase_cosmetic(std::string cosmetic_id) {
    const std::string mode = session_->active_mode_code();
    const std::string account = session_->user_id();
    Response reply =
        co_await session_->authorized_request(HttpMethod::Post, UrlPath("/v1/shop/purchase"),
                                              cosmetic_body(std::move(cosmetic_id), mode));
    // A failed reply is passed on as well: the store checks `ok` and looks for a catalog itself,
    // so a refused purchase leaves the held storefront as it was.
    storefront_->remember_storefront_response(reply_account(account, session_->user_id()), mode,
                                              reply.ok, reply.data);
    co_return reply;
}

engine::Task<Response> ShopClient::equip_cosmetic(std::string cosmetic_id) {
    const std::string mode = session_->active_mode_code();
    const std::string account = session_->user_id();
    Response reply =
        co_await session_->authorized_request(HttpMethod::Post, UrlPath("/v1/cosmetics/equip"),
                                              cosmetic_body(std::move(cosmetic_id), mode));
    storefront_->remember_storefront_response(reply_account(account, session_->user_id()), mode,
                                              reply.ok, reply.data);
    co_return reply;
}

Json ShopClient::get_cached_storefront() const {
    return storefront_->get_cached_storefront(session_->user_id(), session_->active_mode_code());
}

}  // namespace zenvar
